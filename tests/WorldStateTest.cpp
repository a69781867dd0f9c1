// The World's game flow on its own: construction checks, every transition of
// the state machine, the Space latch, Esc, the blinking prompts and the screens.
#include "Cat.h"
#include "Exception.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "LevelFactory.h"
#include "TestAllegro.h"
#include "World.h"
#include "desktop/Controls.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// recordMessage is a plain function with no test object to write to, so the messages are kept here
// for the whole file. SetUp empties the list so that no test sees another's messages.
std::vector<std::string> shownMessages;
void recordMessage(const char* text)
{
    shownMessages.push_back(text);
}

// Fills the sheet with magenta, Allegro's transparent colour in high and true colour modes, and
// gives each 32 pixel cell a block with a red value of its own: 20, 30, 40 and so on. The block
// leaves a margin at the top and both sides but reaches the cell's bottom row.
void saveSheet(const std::string& path, int w, int h)
{
    BITMAP* sheet = create_bitmap(w, h);
    clear_to_color(sheet, makecol(255, 0, 255));
    for (int i = 0; i < (w / 32) * (h / 32); i++)
        rectfill(sheet, (i % (w / 32)) * 32 + 4, (i / (w / 32)) * 32 + 4, (i % (w / 32)) * 32 + 27,
                 (i / (w / 32)) * 32 + 31, makecol(20 + i * 10, 100, 50));
    save_bmp(path.c_str(), sheet, nullptr);
    destroy_bitmap(sheet);
}

// A World over a folder holding only the cat and item sheets: screens have no
// pictures and no level can be built.
class WorldState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        dir = makeTempDir();
        // save_bmp creates no folders, so res has to exist before the sheets are saved.
        writeFile(dir + "/res/.keep", {});
        saveSheet(dir + "/res/cat.bmp", 96, 192);
        saveSheet(dir + "/res/itemset.bmp", 128, 32);
        // The World looks for its pictures relative to the working directory and refuses to be
        // built without the cat sheet, so the switch comes after saving and before building.
        cwd = new ScopedCwd(dir);
        releaseAllKeys();
        shownMessages.clear();
        // The sink is static and outlives the fixture, which is why TearDown has to put the usual
        // one back.
        LevelFactory::messageSink = recordMessage;
        buffer = create_bitmap(480, 320);
        world = new World(&images, &sounds, buffer);
        world->setControls(&controls);
    }
    void TearDown() override
    {
        // The World goes first because it was given pointers to the buffer, the images and the
        // sounds. The working directory is left before the folder is removed, as some systems will
        // not delete a folder in use.
        delete world;
        destroy_bitmap(buffer);
        LevelFactory::messageSink = LevelFactory::showMessageBox;
        releaseAllKeys();
        delete cwd;
        removeTree(dir);
    }

    static void releaseAllKeys()
    {
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }

    // One frame of input with exactly these keys down.
    void frame(std::initializer_list<int> down)
    {
        releaseAllKeys();
        for (int k : down)
            key[k] = 1;
        // Reads the keys without a tick, so the tick counter and the blinking stay where they are.
        world->userInput();
    }

    // Pixels of the prompt in the prompt area.
    int litPromptPixels(int x, int y)
    {
        // Draws the current screen afresh on black and counts within 150 by 12 pixels from the
        // given corner. It never calls animate(), so looking at a prompt does not shift its phase.
        clear_to_color(buffer, makecol(0, 0, 0));
        world->render();
        // The prompt's white or light grey; the sign under a long prompt
        // stays while the prompt blinks.
        int lit = 0;
        for (int py = y; py < y + 12; py++)
            for (int px = x; px < x + 150; px++) {
                const int c = getpixel(buffer, px, py);
                if (c == makecol(255, 255, 255) || c == makecol(192, 192, 192))
                    lit++;
            }
        return lit;
    }

    std::string dir;
    ScopedCwd* cwd = nullptr;
    ImgLib images;
    FXLib sounds;
    BITMAP* buffer = nullptr;
    Controls controls;
    // Owned by the fixture. A test may delete it and build another, as long as the pointer ends up
    // null or valid for TearDown.
    World* world = nullptr;
};

}

TEST(WorldConstruction, RefusesMissingPartsInItsOrder)
{
    startAllegro();
    ImgLib images;
    FXLib sounds;
    BITMAP* buffer = create_bitmap(480, 320);
    struct Case
    {
        ImgLib* images;
        BITMAP* target;
        FXLib* sounds;
        const char* desc;
    };
    // The rows leave out more than one part on purpose: with everything null the images are
    // reported, and with both display and sound missing the display is. That fixes the order of
    // the checks as well as their texts.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "No image library = No World. Period."},
        {nullptr, buffer, &sounds, "No image library = No World. Period."},
        {&images, nullptr, nullptr, "Target Display can't be NULL"},
        {&images, nullptr, &sounds, "Target Display can't be NULL"},
        {&images, buffer, nullptr, "A world without sound is not a real World."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        try {
            // The constructor takes the sounds before the display, the other way round from the
            // fields of Case.
            World world(c.images, c.sounds, c.target);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ("World", e.getName());
            EXPECT_STREQ(c.desc, e.getDesc());
        }
    }
    destroy_bitmap(buffer);
}

TEST(WorldConstruction, WithoutTheCatSheetTheWorldIsNotBuilt)
{
    startAllegro();
    std::string dir = makeTempDir();
    {
        // The inner block ends before removeTree, so the working directory is given back before
        // the folder goes.
        ScopedCwd cwd(dir);
        ImgLib images;
        FXLib sounds;
        BITMAP* buffer = create_bitmap(480, 320);
        try {
            World world(&images, &sounds, buffer);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ("Bitmap can't be NULL", e.getDesc());
        }
        destroy_bitmap(buffer);
    }
    removeTree(dir);
}

TEST_F(WorldState, OpensOnTheTitleWithNoLevelAndThreeLives)
{
    EXPECT_EQ(WS_START, world->getGameState());
    // -1 stands for no level chosen yet, so the first WS_NEXT_LEVEL arrives at 0.
    EXPECT_EQ(-1, world->getLevelIndex());
    EXPECT_EQ(0, world->getTickCounter());
    EXPECT_EQ(nullptr, world->getLevel());
    EXPECT_EQ(3, world->getCat()->getLives());
}

TEST_F(WorldState, EveryTransitionOfTheGameFlow)
{
    // What is asked for and what comes of it differ for WS_NEXT_LEVEL: it turns into the pre-level
    // screen, or into victory once the index is 2. The index changes only there and on the return
    // to the title.
    struct Step
    {
        WORLD_STATE request;
        WORLD_STATE result;
        int levelIndex;
    };
    // One whole game: three levels, a restart, the victory, a new game.
    const Step steps[] = {
        {WS_NEXT_LEVEL, WS_PRELEVEL, 0}, {WS_PLAYING, WS_PLAYING, 0},
        {WS_PLAYING, WS_PLAYING, 0},   // a death with lives left
        {WS_NEXT_LEVEL, WS_PRELEVEL, 1}, {WS_PLAYING, WS_PLAYING, 1},
        {WS_NEXT_LEVEL, WS_PRELEVEL, 2}, {WS_PLAYING, WS_PLAYING, 2},
        {WS_NEXT_LEVEL, WS_YOU_WIN, 2},   // after the third level
        {WS_NEXT_LEVEL, WS_YOU_WIN, 2},  {WS_START, WS_START, -1},
        {WS_NEXT_LEVEL, WS_PRELEVEL, 0}, {WS_PLAYING, WS_PLAYING, 0},
        {WS_GAME_OVER, WS_GAME_OVER, 0}, {WS_YOU_WIN, WS_YOU_WIN, 0},
        {WS_START, WS_START, -1},        {WS_QUIT, WS_QUIT, -1},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        // Moves the counter off 0 first, or the check that each change resets it could not fail.
        world->animate();
        world->setGameState(s.request);
        EXPECT_EQ(s.result, world->getGameState());
        EXPECT_EQ(s.levelIndex, world->getLevelIndex());
        EXPECT_EQ(0, world->getTickCounter());
        EXPECT_EQ(nullptr, world->getLevel());   // no level files in this folder
    }
}

TEST_F(WorldState, ANewGameGivesBackThreeLives)
{
    world->getCat()->setLives(0);
    world->setGameState(WS_GAME_OVER);
    world->setGameState(WS_START);
    EXPECT_EQ(3, world->getCat()->getLives());
}

TEST_F(WorldState, EachNewLevelDrawsAnItemAndARestartKeepsIt)
{
    std::set<int> drawn;
    // The item is drawn by chance, so the test plays enough games to see all three. If each is
    // equally likely, 60 draws miss one of them less than once in a billion runs.
    for (int game = 0; game < 60; game++) {
        world->setGameState(WS_START);
        world->setGameState(WS_NEXT_LEVEL);
        const PLAYER_ITEM item = world->getCat()->getCurItem();
        ASSERT_GE(item, ITEM_SHOVEL);
        ASSERT_LE(item, ITEM_HOOK);
        drawn.insert(item);
        // The first request enters play and the second is the restart after a death. Neither may
        // draw a new item.
        world->setGameState(WS_PLAYING);
        world->setGameState(WS_PLAYING);
        EXPECT_EQ(item, world->getCat()->getCurItem());
    }
    EXPECT_EQ(3u, drawn.size());
}

TEST_F(WorldState, AHeldSpaceActsOnceAndMustBeReleasedBeforeActingAgain)
{
    frame({KEY_SPACE});
    EXPECT_EQ(WS_PRELEVEL, world->getGameState());
    for (int i = 0; i < 5; i++)
        frame({KEY_SPACE});
    EXPECT_EQ(WS_PRELEVEL, world->getGameState());

    frame({});
    frame({KEY_SPACE});
    EXPECT_EQ(WS_PLAYING, world->getGameState());
}

TEST_F(WorldState, SpaceOnTheEndScreensReturnsToTheTitleAndThenToTheFirstLevel)
{
    for (WORLD_STATE end : {WS_GAME_OVER, WS_YOU_WIN}) {
        SCOPED_TRACE(end);
        // Two steps take the index to 1, so finding 0 at the end shows a new count and not one
        // that never moved.
        world->setGameState(WS_NEXT_LEVEL);
        world->setGameState(WS_NEXT_LEVEL);
        world->setGameState(end);
        // Opens the latch. In the second round Space is still held from the end of the first, and
        // the next press would otherwise be ignored.
        frame({});
        frame({KEY_SPACE});
        EXPECT_EQ(WS_START, world->getGameState());
        EXPECT_EQ(-1, world->getLevelIndex());
        frame({});
        frame({KEY_SPACE});
        EXPECT_EQ(WS_PRELEVEL, world->getGameState());
        EXPECT_EQ(0, world->getLevelIndex());
    }
}

TEST_F(WorldState, EscQuitsFromEveryStateEvenWithSpaceDown)
{
    for (WORLD_STATE state : {WS_START, WS_PRELEVEL, WS_PLAYING, WS_GAME_OVER, WS_YOU_WIN}) {
        SCOPED_TRACE(state);
        world->setGameState(WS_START);
        // WS_PRELEVEL is reached by asking for WS_NEXT_LEVEL, which also chooses a level for play
        // to start from. The two end screens are entered straight from the title.
        if (state == WS_PRELEVEL || state == WS_PLAYING)
            world->setGameState(WS_NEXT_LEVEL);
        if (state != WS_START && state != WS_PRELEVEL)
            world->setGameState(state);
        frame({KEY_ESC, KEY_SPACE, KEY_C});
        EXPECT_EQ(WS_QUIT, world->getGameState());
        frame({KEY_SPACE});
        EXPECT_EQ(WS_QUIT, world->getGameState());
    }
}

TEST_F(WorldState, PlayWithoutALevelToldThePlayerAndOnlyEscLeaves)
{
    frame({KEY_SPACE});
    frame({});
    frame({KEY_SPACE});
    ASSERT_EQ(WS_PLAYING, world->getGameState());
    // The failed build is reported once, and the state still changes to play, only without a
    // level.
    ASSERT_EQ(1u, shownMessages.size());
    EXPECT_EQ("NULL BITMAP!!!", shownMessages[0]);

    // The pre-level picture stays: play draws nothing without a level.
    clear_to_color(buffer, makecol(1, 2, 3));
    world->render();
    EXPECT_EQ(makecol(1, 2, 3), getpixel(buffer, 240, 160));

    // Space and right take turns, so each Space is a fresh press and not a held one. Neither these
    // keys, the item key nor the ticks may leave play or stumble over the absent level.
    for (int i = 0; i < 30; i++) {
        frame({i % 2 ? KEY_SPACE : KEY_RIGHT, KEY_C});
        world->animate();
    }
    EXPECT_EQ(WS_PLAYING, world->getGameState());
    frame({KEY_ESC});
    EXPECT_EQ(WS_QUIT, world->getGameState());
}

TEST_F(WorldState, PromptsBlinkSixTicksOnSixOffAndEveryScreenOpensVisible)
{
    struct Screen
    {
        WORLD_STATE state;
        int x;
        int y;
    };
    const Screen screens[] = {
        {WS_START, 258, 295}, {WS_PRELEVEL, 110, 245}, {WS_GAME_OVER, 258, 295}, {WS_YOU_WIN, 258, 295}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.state);
        // Each change of state sets the counter to 0, so every screen is measured from the start
        // of its own blink.
        world->setGameState(WS_START);
        if (s.state == WS_PRELEVEL)
            world->setGameState(WS_NEXT_LEVEL);
        else if (s.state != WS_START)
            world->setGameState(s.state);
        // 24 ticks are two full cycles of 12 and stay well below the counter's wrap at 100.
        for (int tick = 0; tick < 24; tick++) {
            SCOPED_TRACE(tick);
            const bool visible = tick % 12 < 6;
            EXPECT_EQ(visible, litPromptPixels(s.x, s.y) > 0);
            world->animate();
        }
    }
}

TEST_F(WorldState, TheTickCounterWrapsAtOneHundredSoOneVisiblePhaseLastsTenTicks)
{
    // 96 is 8 cycles of 12, so the recording starts just as a visible phase begins.
    for (int tick = 0; tick < 96; tick++)
        world->animate();
    std::vector<bool> visible;
    for (int tick = 96; tick < 110; tick++) {
        visible.push_back(litPromptPixels(270, 295) > 0);
        world->animate();
    }
    // 96..99 then 0..5 visible, 6..9 hidden.
    const std::vector<bool> expected = {true, true, true, true,  true,  true,  true,
                                        true, true, true, false, false, false, false};
    EXPECT_EQ(expected, visible);
    // 96 + 14 = 110 ticks have run, and the wrap at 100 leaves 10.
    EXPECT_EQ(10, world->getTickCounter());
}

TEST_F(WorldState, AScreenWithoutItsPictureIsBlackWithItsPrompt)
{
    // Grey beforehand, so that the black corners can only come from render().
    clear_to_color(buffer, makecol(90, 90, 90));
    world->render();
    EXPECT_EQ(makecol(0, 0, 0), getpixel(buffer, 5, 5));
    EXPECT_EQ(makecol(0, 0, 0), getpixel(buffer, 479, 319));
    EXPECT_GT(litPromptPixels(270, 295), 0);
}

TEST_F(WorldState, TheBuiltInFontOutlivesTheWorld)
{
    delete world;
    world = nullptr;
    BITMAP* page = create_bitmap(100, 20);
    clear_to_color(page, 0);
    // Draws with Allegro's global font and a transparent background, so any pixel that is not 0
    // belongs to a letter. A World that had freed that font, or left the pointer on one of its
    // own, would fail here.
    textprintf_ex(page, font, 0, 0, makecol(255, 255, 255), -1, "%s", "still here");
    int lit = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 100; x++)
            lit += getpixel(page, x, y) != 0;
    EXPECT_GT(lit, 0);
    destroy_bitmap(page);
    // Puts the fixture back as SetUp left it, controls included.
    world = new World(&images, &sounds, buffer);
    world->setControls(&controls);
}
