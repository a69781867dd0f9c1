// A World that nobody hands the player's controls plays by the game's own
// keys, read from the library's key array: Esc quits from every state, Space
// goes on from every screen and jumps, the arrows walk, C uses the item and
// Up with C throws the hook up. With the game's keys every screen says its
// own prompt in its own place and colour; with the jump on another key the
// prompt names it.
#include "Cat.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "LevelFixture.h"
#include "Projectile.h"
#include "World.h"
#include "headless/PlayHarness.h"
#include "GameDir.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> FLAT = {
    "...............", "...............", "...............", "...............",
    "...............", "...S...........", "###############",
};

void releaseAllKeys()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
}

// A World standing in a folder with one flat level, given no controls.
class OwnKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        dir = makeTempDir();
        writeLevelRes(dir, FLAT);
        cwd.reset(new ScopedCwd(dir));
        releaseAllKeys();
        buffer = create_bitmap(480, 320);
        world.reset(new World(&images, &sounds, buffer));
    }
    void TearDown() override
    {
        world.reset();
        destroy_bitmap(buffer);
        releaseAllKeys();
        cwd.reset();
        removeTree(dir);
    }

    // One frame of input with exactly these keys down.
    void frame(const std::vector<int>& down)
    {
        releaseAllKeys();
        for (int k : down)
            key[k] = 1;
        world->userInput();
    }

    // The state as the game reaches it, with every key let go.
    void reach(WORLD_STATE state)
    {
        world->setGameState(WS_START);
        if (state == WS_PRELEVEL || state == WS_PLAYING)
            world->setGameState(WS_NEXT_LEVEL);
        if (state != WS_START && state != WS_PRELEVEL)
            world->setGameState(state);
        frame({});
    }

    std::string dir;
    std::unique_ptr<ScopedCwd> cwd;
    ImgLib images;
    FXLib sounds;
    BITMAP* buffer = nullptr;
    std::unique_ptr<World> world;
};

}

TEST_F(OwnKeys, EscQuitsAndSpaceGoesOnFromEveryScreen)
{
    const struct
    {
        const char* what;
        WORLD_STATE from;
        std::vector<int> keys;
        WORLD_STATE to;
    } cases[] = {
        {"Esc on the title", WS_START, {KEY_ESC}, WS_QUIT},
        {"Esc before a level", WS_PRELEVEL, {KEY_ESC}, WS_QUIT},
        {"Esc in play, with Space and C", WS_PLAYING, {KEY_ESC, KEY_SPACE, KEY_C}, WS_QUIT},
        {"Esc on game over", WS_GAME_OVER, {KEY_ESC}, WS_QUIT},
        {"Esc on victory", WS_YOU_WIN, {KEY_ESC, KEY_SPACE}, WS_QUIT},
        {"Space on the title", WS_START, {KEY_SPACE}, WS_PRELEVEL},
        {"Space before a level", WS_PRELEVEL, {KEY_SPACE}, WS_PLAYING},
        {"Space on game over", WS_GAME_OVER, {KEY_SPACE}, WS_START},
        {"Space on victory", WS_YOU_WIN, {KEY_SPACE}, WS_START},
        // Only the game's own keys: no other key goes on.
        {"Enter on the title", WS_START, {KEY_ENTER}, WS_START},
        {"C before a level", WS_PRELEVEL, {KEY_C}, WS_PRELEVEL},
        {"an arrow on game over", WS_GAME_OVER, {KEY_RIGHT}, WS_GAME_OVER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reach(c.from);
        ASSERT_EQ(c.from, world->getGameState());
        frame(c.keys);
        EXPECT_EQ(c.to, world->getGameState());
    }
    ASSERT_NE(nullptr, world->getControls());
}

TEST_F(OwnKeys, TheArrowsWalkTheCatAndSpaceJumps)
{
    reach(WS_PLAYING);
    ASSERT_NE(nullptr, world->getLevel());
    Cat& cat = *world->getCat();
    for (int t = 0; t < 10; t++) {
        frame({});
        world->animate();
    }
    const struct
    {
        int key;
        int way;   // of x
    } walks[] = {{KEY_RIGHT, 1}, {KEY_LEFT, -1}};
    for (const auto& walk : walks) {
        for (int t = 0; t < 10; t++) {
            frame({});
            world->animate();
        }
        const int x = cat.getX();
        for (int t = 0; t < 8; t++) {
            frame({walk.key});
            world->animate();
        }
        EXPECT_EQ(walk.way, (cat.getX() > x) - (cat.getX() < x)) << walk.key;
    }
    frame({});
    world->animate();
    frame({KEY_SPACE});
    EXPECT_EQ(ACTION_JUMP, cat.getAction());
}

TEST_F(OwnKeys, CUsesTheItemAndUpWithCThrowsTheHookUp)
{
    enum Flight
    {
        NONE,
        AHEAD,
        UP
    };
    const struct
    {
        const char* what;
        PLAYER_ITEM item;
        std::vector<int> keys;
        Flight flight;
    } cases[] = {
        {"the shovel digs", ITEM_SHOVEL, {KEY_C}, NONE},
        {"a rocket flies ahead", ITEM_ROCKETLAUNCHER, {KEY_C}, AHEAD},
        {"the hook flies ahead", ITEM_HOOK, {KEY_C}, AHEAD},
        {"Up with C throws the hook up", ITEM_HOOK, {KEY_UP, KEY_C}, UP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A cat of its own: nothing flies on from the case before.
        world.reset();
        world.reset(new World(&images, &sounds, buffer));
        reach(WS_PLAYING);
        ASSERT_NE(nullptr, world->getLevel());
        Cat& cat = *world->getCat();
        cat.setCurItem(c.item);
        for (int t = 0; t < 10; t++) {
            frame({});
            world->animate();
        }
        frame(c.keys);
        EXPECT_EQ(ACTION_USE_ITEM, cat.getAction());
        const Projectile* flying = cat.getProjectile();
        ASSERT_EQ(c.flight != NONE, flying != nullptr);
        if (c.flight == AHEAD) {
            EXPECT_GT(flying->getSpeedX(), 0);
        }
        if (c.flight == UP) {
            EXPECT_EQ(0, flying->getSpeedX());
            EXPECT_LT(flying->getSpeedY(), 0);
        }
    }
}

namespace {

struct Prompt
{
    WORLD_STATE state;
    const char* words;
    int x;
    int y;
    int grey;
    bool centred;
};

void reachScreen(World& world, WORLD_STATE state)
{
    world.setGameState(WS_START);
    if (state == WS_PRELEVEL)
        world.setGameState(WS_NEXT_LEVEL);
    else if (state != WS_START)
        world.setGameState(state);
}

// What the blinking adds to the screen's picture is exactly the prompt's
// letters, in its colour at its place: the picture with the prompt showing
// (the first tick of the screen) against the same picture with it hidden.
void expectBlinkingPrompt(World& world, BITMAP* screen, const Prompt& p)
{
    SCOPED_TRACE(p.words);
    reachScreen(world, p.state);
    world.render();
    std::unique_ptr<BITMAP, decltype(&destroy_bitmap)> shown(create_bitmap(screen->w, screen->h), destroy_bitmap);
    blit(screen, shown.get(), 0, 0, 0, 0, screen->w, screen->h);
    for (int t = 0; t < 6; t++)
        world.animate();
    ASSERT_EQ(p.state, world.getGameState());
    world.render();

    std::unique_ptr<BITMAP, decltype(&destroy_bitmap)> letters(create_bitmap(screen->w, screen->h), destroy_bitmap);
    clear_to_color(letters.get(), 0);
    const int colour = makecol(p.grey, p.grey, p.grey);
    const int ink = makecol(255, 255, 255);
    if (p.centred)
        textprintf_centre_ex(letters.get(), world.getFont(), p.x, p.y, ink, -1, "%s", p.words);
    else
        textprintf_ex(letters.get(), world.getFont(), p.x, p.y, ink, -1, "%s", p.words);
    int inked = 0;
    for (int y = 0; y < screen->h; y++)
        for (int x = 0; x < screen->w; x++) {
            if (getpixel(letters.get(), x, y) == ink) {
                inked++;
                ASSERT_EQ(colour, getpixel(shown.get(), x, y)) << "letter pixel at " << x << "," << y;
            } else {
                ASSERT_EQ(getpixel(screen, x, y), getpixel(shown.get(), x, y))
                    << "not the prompt's at " << x << "," << y;
            }
        }
    EXPECT_GT(inked, 100);
}

const Prompt OWN_PROMPTS[] = {
    {WS_START, "[Press Space]", 270, 295, 255, false},
    {WS_PRELEVEL, "[Press it Again]", 120, 245, 192, false},
    {WS_GAME_OVER, "[AGAIN!!]", 270, 295, 255, false},
    {WS_YOU_WIN, "[TAKE THAT!]", 270, 295, 192, false},
};

}

TEST(ScreenPrompts, WithTheGamesKeysEachScreenSaysItsOwnWordsInItsPlaceAndColour)
{
    PlayHarness game(gameDir());
    game.setDrawing(true);
    for (bool ownKeys : {true, false}) {
        SCOPED_TRACE(ownKeys ? "no controls given" : "the player's controls as they come");
        game.world().setControls(ownKeys ? nullptr : &game.controls());
        for (const Prompt& p : OWN_PROMPTS)
            expectBlinkingPrompt(game.world(), game.screen(), p);
    }
}

TEST(ScreenPrompts, WithTheJumpOnAnotherKeyThePromptNamesIt)
{
    PlayHarness game(gameDir());
    game.controls().setBinding(BUTTON_JUMP, KEY_Z);
    const Prompt named[] = {
        {WS_START, "[Space or Z] to go on", 318, 295, 255, true},
        {WS_PRELEVEL, "[Space or Z] to go on", 110, 245, 192, false},
        {WS_GAME_OVER, "[Space or Z] to go on", 318, 295, 255, true},
        {WS_YOU_WIN, "[Space or Z] to go on", 318, 295, 192, true},
    };
    for (const Prompt& p : named)
        expectBlinkingPrompt(game.world(), game.screen(), p);
}
