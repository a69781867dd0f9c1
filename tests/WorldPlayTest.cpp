// Level play: building and discarding levels with the game state, the play
// input, the play view's picture and order, and the play tick with its
// impacts, hook range and catches, deaths, exits and the easing camera.
#include "Cat.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "Level.h"
#include "LevelFixture.h"
#include "Map.h"
#include "Projectile.h"
#include "Tileset.h"
#include "Viewport.h"
#include "World.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Looked up on each call because makecol packs the components for the colour depth then in force;
// the value can only be compared with getpixel once that depth is set.
int sky()
{
    return makecol(86, 198, 226);
}
int rope()
{
    // The colour the play view gives the hook's rope, compared the same way as sky().
    return makecol(140, 106, 3);
}

// A World over a level picture, brought into play the way a player gets
// there: title, pre-level screen (where the item is handed over), play.
class Play : public LevelWorld
{
public:
    // The order matters. Entering WS_NEXT_LEVEL draws an item for the cat, so the wanted one is
    // handed over after it, and before WS_PLAYING builds the level. The keys are cleared first
    // because Allegro's key array is shared by the whole process and may still hold what another
    // test pressed.
    explicit Play(const std::vector<std::string>& rows, PLAYER_ITEM item = ITEM_SHOVEL) : LevelWorld(rows)
    {
        releaseKeys();
        world().setGameState(WS_START);
        world().setGameState(WS_NEXT_LEVEL);
        cat().setCurItem(item);
        world().setGameState(WS_PLAYING);
    }
    // Leaves no key down in the shared array for the test that runs next.
    ~Play() { releaseKeys(); }

    static void releaseKeys()
    {
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }

    // One frame of input with exactly these keys down.
    void input(std::initializer_list<int> down)
    {
        // Keys of the frame before must go first, or a key left out of the list would still count
        // as held.
        releaseKeys();
        for (int k : down)
            key[k] = 1;
        world().userInput();
    }

    // Runs the play forward without reading the keys, just as input() reads the keys without
    // moving anything. Tests rely on this split to place a key press at an exact tick.
    void ticks(int n)
    {
        for (int i = 0; i < n; i++)
            world().animate();
    }

    // Needs a level, and the reference is good only as long as that level lives. Every state
    // change discards the level, so tests call view() afresh and do not keep the result.
    Viewport& view() { return *world().getLevel()->getViewport(); }

    int pixel(int x, int y) { return getpixel(display(), x, y); }

    // The centre pixel of a tile, counting tiles row by row from the top left. In a sheet 128 wide
    // there are 4 across, so tile 3 is read at (112, 16) and tile 5 at (48, 48).
    int tileColour(IMG_ID sheet, int tile)
    {
        BITMAP* bmp = images().getImg(sheet);
        const int across = bmp->w / 32;
        return getpixel(bmp, (tile % across) * 32 + 16, (tile / across) * 32 + 16);
    }

    // The cat standing on the floor of the picture's cell (col, row).
    void standAt(int col, int row)
    {
        // Positions are the cat's top left corner in map pixels: cell (10, 2) gives (320, 64). The
        // speed is cleared as well, so that no earlier walk or fall carries the cat out of the
        // cell on the next tick.
        cat().setPosition(col * 32, row * 32);
        cat().setSpeed(0, 0);
    }
};

// A level wider and taller than the screen, with a floor and the spawn at (3, 2).
std::vector<std::string> wideLevel()
{
    // 40 by 14 cells are 1280 by 448 pixels. Against a view of 480 by 320 that leaves 800 pixels
    // to scroll across and 128 down, which the camera tests depend on.
    std::vector<std::string> rows(14, std::string(40, '.'));
    rows[2][3] = 'S';
    rows[3] = std::string(40, '#');
    rows[13] = std::string(40, '#');
    return rows;
}

}

TEST(PlaySwitching, EnteringPlayBuildsTheLevelPutsTheCatAtTheSpawnCornerAndSizesTheView)
{
    Play play(wideLevel());
    ASSERT_NE(nullptr, play.world().getLevel());
    EXPECT_EQ(3 * 32, play.cat().getX());
    EXPECT_EQ(2 * 32, play.cat().getY());
    EXPECT_EQ(480, play.view().getViewW());
    EXPECT_EQ(320, play.view().getViewH());
    EXPECT_EQ(0, play.view().getViewX());
    EXPECT_EQ(0, play.view().getViewY());
}

TEST(PlaySwitching, EveryStateChangeDiscardsTheLevel)
{
    for (WORLD_STATE next : {WS_GAME_OVER, WS_YOU_WIN, WS_START, WS_NEXT_LEVEL, WS_QUIT}) {
        SCOPED_TRACE(next);
        Play play(wideLevel());
        // Without this check a level that was never built would pass the test below it.
        ASSERT_NE(nullptr, play.world().getLevel());
        play.world().setGameState(next);
        EXPECT_EQ(nullptr, play.world().getLevel());
    }
}

// A map smaller than the window: the view shrinks to it and stands at the
// window's corner over the sky; asked to, it stands in the window's middle,
// sky over the map and the colour of no level around it, the same picture
// moved.
TEST(PlaySwitching, ASmallMapStandsAtTheCornerOverTheSkyOrInTheMiddleWhenAsked)
{
    Play play({".....", ".S...", "#####"});
    EXPECT_EQ(160, play.view().getViewW());
    EXPECT_EQ(96, play.view().getViewH());
    // Nothing of the window's own over the map.
    play.cat().setLives(0);
    // The life icons, the item display and the cat would all cover map pixels that are compared
    // below. The cat goes to (1000, 1000), far outside a map of 160 by 96, and no tick runs that
    // could react to it.
    play.world().setPlayHud(false);
    play.cat().setPosition(1000, 1000);

    // A colour found nowhere in the picture, so a pixel that render() leaves untouched cannot pass
    // for sky.
    clear_to_color(play.display(), makecol(1, 2, 3));
    play.world().render();
    EXPECT_EQ(play.tileColour(IMG_TILESET, FIXTURE_TILE_PLAIN), play.pixel(4 * 32 + 16, 2 * 32 + 16));
    EXPECT_EQ(sky(), play.pixel(4 * 32 + 16, 1 * 32 + 16));
    // The map covers x 0 to 159 and y 0 to 95. The first two points lie just past its right and
    // bottom edges, the rest in the window's far corners.
    for (const auto& at : {std::make_pair(161, 50), std::make_pair(50, 97), std::make_pair(479, 319),
                           std::make_pair(479, 0), std::make_pair(0, 319)})
        EXPECT_EQ(sky(), play.pixel(at.first, at.second)) << at.first << "," << at.second;
    // The second render draws into the same display, so the map's picture is copied out first to
    // be compared pixel by pixel.
    std::unique_ptr<BITMAP, decltype(&destroy_bitmap)> corner(create_bitmap(160, 96), destroy_bitmap);
    blit(play.display(), corner.get(), 0, 0, 0, 0, 160, 96);

    play.world().setCentreSmallLevels(true);
    play.world().render();
    // The margins come to 160 at the left and 112 at the top.
    const int left = (480 - 160) / 2;
    const int top = (320 - 96) / 2;
    for (int y = 0; y < 96; y++)
        for (int x = 0; x < 160; x++)
            ASSERT_EQ(getpixel(corner.get(), x, y), play.pixel(left + x, top + y)) << x << "," << y;
    // The surrounding colour is not named here: it only has to differ from the sky and be the same
    // on the other sides, so one pixel just left of the map serves as the sample.
    const int outside = play.pixel(left - 1, top + 50);
    EXPECT_NE(sky(), outside);
    for (const auto& at : {std::make_pair(left + 161, 150), std::make_pair(200, top + 97), std::make_pair(479, 319),
                           std::make_pair(0, 0)})
        EXPECT_EQ(outside, play.pixel(at.first, at.second)) << at.first << "," << at.second;
}

TEST(PlayInput, RightWinsWhenBothArrowsAreHeld)
{
    Play play(wideLevel());
    // Input alone builds up the speed, no tick is needed. The sign of the 6 is what shows that
    // right won, since walking left would make it negative.
    for (int i = 0; i < 4; i++)
        play.input({KEY_LEFT, KEY_RIGHT});
    EXPECT_EQ(ACTION_WALK, play.cat().getAction());
    EXPECT_EQ(6, play.cat().getSpeedX());
}

TEST(PlayInput, ReleasingTheArrowsStopsAWalkButNotAJump)
{
    Play play(wideLevel());
    play.input({KEY_RIGHT});
    play.input({KEY_RIGHT});
    play.input({});
    EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
    EXPECT_EQ(0, play.cat().getSpeedX());

    play.input({KEY_RIGHT});
    play.input({KEY_RIGHT});
    play.input({KEY_RIGHT, KEY_SPACE});
    ASSERT_EQ(ACTION_JUMP, play.cat().getAction());
    // The same empty frame that brought the walking cat to 0 above must leave the speed of the
    // jumping one as it is.
    play.input({});
    EXPECT_EQ(4, play.cat().getSpeedX());
}

TEST(PlayInput, TheSpaceThatLeavesThePreLevelScreenDoesNotJump)
{
    Play play(wideLevel());
    // Back to the title, which discards the level, so that this time both screens are left by key.
    // The empty frame after it makes sure the Space latch is open before the first press.
    play.world().setGameState(WS_START);
    play.input({});
    play.input({KEY_SPACE});
    play.input({});
    play.input({KEY_SPACE});
    ASSERT_EQ(WS_PLAYING, play.world().getGameState());
    // Space has been down since the press that started play. The latch is still closed, so these
    // frames must not count as a new press.
    for (int i = 0; i < 3; i++)
        play.input({KEY_SPACE});
    EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
    play.input({});
    play.input({KEY_SPACE});
    EXPECT_EQ(ACTION_JUMP, play.cat().getAction());
}

TEST(PlayInput, ASpacePressInTheAirIsSpentAndNeedsANewPressAfterLanding)
{
    Play play(wideLevel());
    play.input({KEY_SPACE});
    ASSERT_EQ(ACTION_JUMP, play.cat().getAction());
    play.ticks(3);
    play.input({});
    play.input({KEY_SPACE});   // refused in the air, and spent
    // The next test finds the cat landed within 14 ticks of its jump, so these 20 on top of the
    // first 3 go well past the landing. Space stays down throughout: if the refused press were
    // still pending, the cat would jump again as soon as it touched the floor.
    for (int i = 0; i < 20; i++) {
        play.world().animate();
        play.input({KEY_SPACE});
    }
    EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
    play.input({});
    play.input({KEY_SPACE});
    EXPECT_EQ(ACTION_JUMP, play.cat().getAction());
}

TEST(PlayInput, TheItemKeyIsSpentEvenWhenTheCatRefusesIt)
{
    Play play(wideLevel(), ITEM_ROCKETLAUNCHER);
    play.input({KEY_SPACE});
    play.input({KEY_C});   // in the air: refused, and spent
    play.ticks(14);
    // The cat has to be back on the floor here. Otherwise the refusal below could be put down to
    // the jump and would say nothing about the spent key.
    ASSERT_EQ(ACTION_IDLE, play.cat().getAction());
    play.input({KEY_C});
    EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
    EXPECT_EQ(0, play.fx().getPlayCount(FX_SHOT));
    play.input({});
    play.input({KEY_C});
    EXPECT_EQ(ACTION_USE_ITEM, play.cat().getAction());
    EXPECT_EQ(1, play.fx().getPlayCount(FX_SHOT));
}

TEST(PlayInput, ArrowsAreIgnoredWhileTheCatUsesItsItem)
{
    Play play(wideLevel(), ITEM_SHOVEL);
    play.input({KEY_C});
    ASSERT_EQ(ACTION_USE_ITEM, play.cat().getAction());
    // Right is held for two frames, which is enough to walk in the tests above, yet neither the
    // speed nor the action may change.
    play.input({KEY_RIGHT});
    play.input({KEY_RIGHT});
    EXPECT_EQ(0, play.cat().getSpeedX());
    EXPECT_EQ(ACTION_USE_ITEM, play.cat().getAction());
}

TEST(PlayView, SkyThenLayersThenTheCatThenTheForeground)
{
    std::vector<std::string> rows = wideLevel();
    rows[2][6] = 'H';
    Play play(rows);
    play.world().render();
    // The cat's own colour is not fixed by the test; differing from the sky is enough to show that
    // it was drawn.
    const int catColour = play.pixel(3 * 32 + 16, 2 * 32 + 16);
    EXPECT_NE(sky(), catColour);
    EXPECT_EQ(sky(), play.pixel(5 * 32 + 16, 2 * 32 + 16));
    EXPECT_EQ(play.tileColour(IMG_TILESET, FIXTURE_TILE_PLAIN), play.pixel(3 * 32 + 16, 3 * 32 + 16));

    // Under the anchor cell the foreground covers the cat.
    play.standAt(6, 2);
    play.world().render();
    EXPECT_EQ(play.tileColour(IMG_TILESET, FIXTURE_TILE_HOOKABLE), play.pixel(6 * 32 + 16, 2 * 32 + 16));
    // The cell the cat has left shows sky again, so each render repaints the view and does not
    // draw over the last picture.
    EXPECT_EQ(sky(), play.pixel(3 * 32 + 16, 2 * 32 + 16));
}

TEST(PlayView, LifeIconsStandAtTenFortyTwoAndSeventyFour)
{
    Play play(wideLevel());
    const int life = play.tileColour(IMG_ITEMSET, 3);
    for (int lives = 0; lives <= 3; lives++) {
        SCOPED_TRACE(lives);
        play.cat().setLives(lives);
        play.world().render();
        // The icons' corners are at x 10, 42 and 74, so their centres are read at 26, 58 and 90.
        // The map's top row is empty there, which is why a life that is gone must show plain sky.
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(i < lives ? life : sky(), play.pixel(10 + 32 * i + 16, 10 + 16));
    }
}

TEST(PlayView, ThePreLevelScreenShowsTheItemIcon)
{
    Play play(wideLevel());
    for (PLAYER_ITEM item : {ITEM_SHOVEL, ITEM_ROCKETLAUNCHER, ITEM_HOOK}) {
        SCOPED_TRACE(item);
        // Each round goes through the title again, and the item is set after WS_NEXT_LEVEL, as
        // that step would replace it with a drawn one.
        play.world().setGameState(WS_START);
        play.world().setGameState(WS_NEXT_LEVEL);
        play.cat().setCurItem(item);
        play.world().render();
        EXPECT_EQ(play.tileColour(IMG_ITEMSET, item), play.pixel(224 + 16, 160 + 16));
        // The icon takes up y 160 to 191. A point at 200, just under it, must not show the same
        // colour, which catches an icon drawn too low or too large.
        EXPECT_NE(play.tileColour(IMG_ITEMSET, item), play.pixel(224 + 16, 160 + 40));
    }
}

TEST(PlayView, TheHooksRopeIsDrawnOverTheHook)
{
    Play play(wideLevel(), ITEM_HOOK);
    // A plain red hook makes it possible to tell its pixels from the rope's. The file is saved
    // before the item key is pressed, so it is there when a hook has to be drawn.
    BITMAP* hook = create_bitmap(16, 8);
    clear_to_color(hook, makecol(250, 20, 20));
    save_bmp((play.dir() + "/res/hook.bmp").c_str(), hook, nullptr);
    destroy_bitmap(hook);

    play.input({KEY_C});
    play.ticks(3);
    Projectile* p = play.cat().getProjectile();
    ASSERT_NE(nullptr, p);
    play.world().render();
    const int vx = play.view().MapX_to_ViewX(p->getX());
    const int vy = play.view().MapY_to_ViewY(p->getY());
    // The hook's own corner pixel shows the rope, while a pixel further inside shows red. Only
    // drawing the rope after the hook gives both.
    EXPECT_EQ(rope(), play.pixel(vx, vy));
    EXPECT_EQ(makecol(250, 20, 20), play.pixel(vx + 5, vy + 2));
    const int ox = play.view().MapX_to_ViewX(p->getOrigX());
    const int oy = play.view().MapY_to_ViewY(p->getOrigY());
    // Halfway between the start and the hook's corner, where the hook's picture does not reach.
    EXPECT_EQ(rope(), play.pixel((ox + vx) / 2, oy));
}

TEST(PlayTick, TheCameraCoversAQuarterOfTheExcessBeyondTheCentralHalf)
{
    Play play(wideLevel());
    // Targets are given relative to the view, and the moves are what one call should add to the
    // view's position. The free zone is x 120 to 360 and y 80 to 240. The camera moves a quarter
    // of the excess, rounded toward zero: 400 is 40 too far and gives 10, while 363 is 3 too far
    // and gives 0.
    struct Case
    {
        int viewX;
        int targetViewX;
        int targetViewY;
        int movedX;
        int movedY;
    };
    const Case cases[] = {
        {0, 400, 160, 10, 0},       // 40 beyond the free zone's right edge at 360
        {0, 363, 160, 0, 0},        // an excess of 3 scrolls nothing
        {0, 200, 160, 0, 0},        // inside the free zone
        {200, 80, 160, -10, 0},     // 40 left of the zone's left edge at 120
        {200, 200, 300, 0, 15},     // 60 below the zone's bottom at 240
        {200, 200, 0, 0, -20},      // 80 above the zone's top at 80
        {200, 200, -200, 0, -64},   // up at most to the map's top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetViewX);
        // Starting at y 64 leaves 64 pixels of scroll both up and down. The last case asks for 280
        // / 4 = 70 upward and is held at 64 by the map's edge.
        play.view().setViewXY(c.viewX, 64);
        play.world().camFollows(c.viewX + c.targetViewX, 64 + c.targetViewY);
        EXPECT_EQ(c.viewX + c.movedX, play.view().getViewX());
        EXPECT_EQ(64 + c.movedY, play.view().getViewY());
    }
}

TEST(PlayTick, TheCameraEasesTowardTheCatFromTheMapCornerAfterAStart)
{
    std::vector<std::string> rows = wideLevel();
    rows[2][3] = '.';
    rows[2][35] = 'S';
    Play play(rows);
    // The view opens at the map's corner although the cat stands at x 1120; it is the ticks that
    // bring it there.
    EXPECT_EQ(0, play.view().getViewX());
    int previous = 0;
    // The first excess is 1120 - 360 = 760. By the quarter rule it shrinks to 570, 428, 321 and so
    // on, reaching 3 after 21 ticks, where a quarter rounds to nothing. Thirty ticks are therefore
    // enough, and the end near 760 is short of the scroll limit of 800.
    for (int i = 0; i < 30; i++) {
        play.ticks(1);
        EXPECT_GE(play.view().getViewX(), previous);
        previous = play.view().getViewX();
    }
    // It settles where the cat is at most 3 pixels beyond the free zone.
    EXPECT_GE(play.view().getViewX(), 35 * 32 - 363);
    EXPECT_LE(play.view().getViewX(), 35 * 32 - 360);
}

// How far the view reaches past the cat the way it faces, after walking
// that way for a while.
int walkAndLookAhead(Play& play, int key, int ticks)
{
    // Inside this function key is the parameter and hides Allegro's array of that name, so the
    // array is reached only through input(). Each round reads the keys once and then runs one
    // tick.
    int maxStep = 0;
    for (int i = 0; i < ticks; i++) {
        const int before = play.view().getViewX();
        play.input({key});
        play.ticks(1);
        const int step = std::abs(play.view().getViewX() - before);
        maxStep = std::max(maxStep, step);
    }
    // The camera still eases: no tick moves it more than a quarter of the
    // widest excess a walking cat can make.
    EXPECT_LE(maxStep, 60);
    const Cat& cat = play.cat();
    const Viewport& view = play.view();
    // Measured from the cat's leading edge to the view's edge on that side: its right edge when
    // walking right, its left edge when walking left.
    return key == KEY_RIGHT ? view.getViewX() + view.getViewW() - (cat.getX() + cat.getW())
                            : cat.getX() - view.getViewX();
}

TEST(PlayTick, LookingAheadAWalkingCatSeesMoreThanTwoTilesAheadEitherWay)
{
    struct Case
    {
        bool lookAhead;
        // A maximum of 480 is the whole width of the view and so sets no real limit.
        int minRight, maxRight;   // what the view shows right of a cat walking right
        int minLeft;              // and left of one walking left
    };
    // Without it a cat walking right sees two tiles and a little ahead: the
    // edge of a pit comes into view too late to stop.
    const Case cases[] = {
        {false, 2 * 32, 3 * 32 - 1, 3 * 32},
        {true, 4 * 32 - 8, 480, 5 * 32 - 8},
    };
    // The bounds without look-ahead follow from the camera's lag. To keep up with 6 pixels a tick,
    // a quarter of the excess must be 6, so the excess is about 24. Walking right that leaves 480
    // - 360 - 24 - 32 = 64 ahead of a cat 32 wide, and walking left 120 - 24 = 96.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookAhead);
        Play play(wideLevel());
        play.world().setLookAhead(c.lookAhead);
        const int right = walkAndLookAhead(play, KEY_RIGHT, 100);
        EXPECT_GE(right, c.minRight);
        EXPECT_LE(right, c.maxRight);
        // Goes on with the same Play, so the view still leads to the right when the cat turns
        // round, and the 60 ticks have to cover the swing as well.
        EXPECT_GE(walkAndLookAhead(play, KEY_LEFT, 60), c.minLeft);
    }
}

TEST(PlayView, TheItemAndTheLevelStandBesideTheLivesUnlessTurnedOff)
{
    for (PLAYER_ITEM item : {ITEM_SHOVEL, ITEM_ROCKETLAUNCHER, ITEM_HOOK}) {
        SCOPED_TRACE(item);
        Play play(wideLevel(), item);
        EXPECT_TRUE(play.world().getPlayHud()) << "on unless turned off";
        play.world().render();
        // The item's icon right of the room of three lives.
        EXPECT_EQ(play.tileColour(IMG_ITEMSET, item), play.pixel(10 + 3 * 32 + 6 + 16, 10 + 16));
        play.world().setPlayHud(false);
        // Turning the display off has to count as a change of picture by itself, as no tick has
        // run that could cause one.
        EXPECT_TRUE(play.world().hasNewPicture());
        play.world().render();
        EXPECT_EQ(sky(), play.pixel(10 + 3 * 32 + 6 + 16, 10 + 16));
    }
}

TEST(PlayTick, RocketsEndOnSolidCellsAndBlowUpOnlyExplodableOnes)
{
    struct Case
    {
        char front;
        bool erased;
    };
    const Case cases[] = {{'X', true}, {'#', false}, {'D', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        // The rocket rises out of the cat's row into the one above: a wall two
        // cells high two cells ahead is met in its upper cell.
        std::vector<std::string> rows = wideLevel();
        rows[1][5] = c.front;
        rows[2][5] = c.front;
        Play play(rows, ITEM_ROCKETLAUNCHER);
        play.input({KEY_C});
        ASSERT_NE(nullptr, play.cat().getProjectile());
        const unsigned char before = play.map().getTile(LAYER_SOLID, 5, 1);
        // The rocket starts at the cat's right edge, x 128, and flies 12 a tick. After two ticks
        // it is at 152, still in column 4; the third takes it to 164, inside the wall's column,
        // which begins at 160.
        play.ticks(2);
        ASSERT_NE(nullptr, play.cat().getProjectile());
        play.ticks(1);
        EXPECT_EQ(nullptr, play.cat().getProjectile());
        EXPECT_EQ(1, play.fx().getPlayCount(FX_EXPLOSION));
        // The explosion is heard for each kind of wall, but only 'X' loses a cell, and only the
        // one that was hit: the cell below it stays.
        EXPECT_EQ(c.erased ? EMPTY_TILE : before, play.map().getTile(LAYER_SOLID, 5, 1));
        EXPECT_EQ(before, play.map().getTile(LAYER_SOLID, 5, 2));
    }
}

TEST(PlayTick, ARocketLeavingTheMapEndsAsOnASolidCell)
{
    std::vector<std::string> rows = {"........", "S.......", "########"};
    Play play(rows, ITEM_ROCKETLAUNCHER);
    play.input({KEY_C});
    int ticks = 0;
    // The limit of 40 ends the loop if the rocket never does. After 18 ticks it is at 248, still
    // inside a map 256 wide.
    while (play.cat().getProjectile() && ticks < 40) {
        play.ticks(1);
        ticks++;
    }
    EXPECT_EQ(nullptr, play.cat().getProjectile());
    EXPECT_EQ(1, play.fx().getPlayCount(FX_EXPLOSION));
    EXPECT_EQ(19, ticks);   // x = 32 + 12 * 19 = 260 is past the eighth column
}

TEST(PlayTick, AHookFliesOnAtExactlyTheRangeAndEndsOnePixelBeyond)
{
    // 960 pixels each way with a floor only under the cat, so a hook thrown 320 pixels lands on an
    // empty cell inside the map and nothing but the range can end it.
    std::vector<std::string> rows(30, std::string(30, '.'));
    rows[0][0] = 'S';
    rows[1] = "##" + std::string(28, '.');
    struct Case
    {
        int dx;
        int dy;
        bool flying;
    };
    const Case cases[] = {{320, 320, true}, {321, 0, false}, {0, 321, false}, {-1, 320, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Play play(rows, ITEM_HOOK);
        play.input({KEY_C});
        Projectile* hook = play.cat().getProjectile();
        ASSERT_NE(nullptr, hook);
        // The speed is the whole way covered in the next tick, so one tick puts the hook at
        // exactly this distance. That (320, 320) flies on shows that each axis is measured by
        // itself and not the diagonal.
        hook->setSpeed(c.dx, c.dy);
        play.ticks(1);
        EXPECT_EQ(c.flying, play.cat().getProjectile() != nullptr);
        EXPECT_EQ(c.flying ? ACTION_USE_ITEM : ACTION_IDLE, play.cat().getAction());
    }
}

TEST(PlayTick, AHookCatchesOnAnAnchorClicksAndPullsTheCatToTheWall)
{
    std::vector<std::string> rows = wideLevel();
    rows[2] = "...S......H.#" + std::string(27, '.');
    Play play(rows, ITEM_HOOK);
    play.input({KEY_C});
    int ticks = 0;
    // The loop also ends if the hook is lost, so the check for ACTION_ROPE after it tells a catch
    // from a miss. The anchor's column starts at 320, which the hook reaches in (320 - 128) / 12 =
    // 16 ticks.
    while (play.cat().getAction() == ACTION_USE_ITEM && ticks < 20) {
        play.ticks(1);
        ticks++;
    }
    ASSERT_EQ(ACTION_ROPE, play.cat().getAction());
    EXPECT_EQ(1, play.fx().getPlayCount(FX_CLICK));
    EXPECT_EQ(nullptr, play.cat().getProjectile());
    for (int i = 0; i < 40 && play.cat().getAction() == ACTION_ROPE; i++)
        play.ticks(1);
    EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
    // The pull does not stop at the anchor in column 10 but at the wall in column 12, with the
    // cat's right edge against it.
    EXPECT_EQ(12 * 32 - 32, play.cat().getX());
}

TEST(PlayTick, AHookEndsOnTheFirstSolidCellWithoutCatching)
{
    std::vector<std::string> rows = wideLevel();
    rows[2] = "...S....#.H." + std::string(28, '.');
    Play play(rows, ITEM_HOOK);
    play.input({KEY_C});
    // Ten ticks bring the hook to 128 + 120 = 248, just short of the wall at 256. The anchor two
    // columns behind the wall must never be reached.
    play.ticks(10);
    ASSERT_NE(nullptr, play.cat().getProjectile());
    play.ticks(1);   // x = 128 + 12 * 11 = 260 is in the wall's column
    EXPECT_EQ(nullptr, play.cat().getProjectile());
    EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
    EXPECT_EQ(0, play.fx().getPlayCount(FX_CLICK));
}

TEST(PlayTick, ADeathRebuildsTheLevelFromItsFileUntilTheLastLifeEndsTheGame)
{
    std::vector<std::string> rows = wideLevel();
    rows[2][10] = '!';
    rows[3][20] = 'X';
    Play play(rows, ITEM_HOOK);
    for (int life = 3; life >= 1; life--) {
        SCOPED_TRACE(life);
        // Blasts a hole in the floor by hand. Only a level read again from its file has the cell
        // back after the death; one that was merely reset would keep the hole.
        play.map().setTile(EMPTY_TILE, LAYER_SOLID, 20, 3);
        play.standAt(10, 2);
        int ticks = 0;
        while (play.world().getGameState() == WS_PLAYING && play.cat().getLives() == life && ticks < 40) {
            play.ticks(1);
            ticks++;
        }
        // The life is not taken on contact but 22 ticks later, and the count is the same for each
        // life.
        EXPECT_EQ(22, ticks);
        EXPECT_EQ(life - 1, play.cat().getLives());
        // After the last death there is no level left, so its map and view may be looked at only
        // while lives remain.
        if (life > 1) {
            ASSERT_EQ(WS_PLAYING, play.world().getGameState());
            EXPECT_EQ(FIXTURE_TILE_EXPLODABLE, play.map().getTile(LAYER_SOLID, 20, 3));
            EXPECT_EQ(3 * 32, play.cat().getX());
            EXPECT_EQ(2 * 32, play.cat().getY());
            EXPECT_EQ(ITEM_HOOK, play.cat().getCurItem());
            EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
            EXPECT_EQ(0, play.view().getViewX());
        }
    }
    EXPECT_EQ(WS_GAME_OVER, play.world().getGameState());
    EXPECT_EQ(nullptr, play.world().getLevel());
}

TEST(PlayTick, TheExitLeadsToTheNextPreLevelScreenAndAfterTheThirdToVictory)
{
    std::vector<std::string> rows = wideLevel();
    rows[2][8] = 'E';
    Play play(rows);
    // The fixture provides the first level only. The other two get the same picture, so the exit
    // is in the same cell on each.
    writeFile(play.dir() + "/res/l2.map", mapFileBytes(rows));
    writeFile(play.dir() + "/res/l3.map", mapFileBytes(rows));
    const WORLD_STATE after[] = {WS_PRELEVEL, WS_PRELEVEL, WS_YOU_WIN};
    for (int level = 0; level < 3; level++) {
        SCOPED_TRACE(level);
        ASSERT_EQ(level, play.world().getLevelIndex());
        ASSERT_NE(nullptr, play.world().getLevel());
        play.standAt(8, 2);
        play.ticks(1);
        EXPECT_EQ(after[level], play.world().getGameState());
        EXPECT_EQ(ACTION_IDLE, play.cat().getAction());
        // The index moves on as soon as the pre-level screen opens, and stays at 2 after the last
        // level instead of running past it.
        EXPECT_EQ(level < 2 ? level + 1 : 2, play.world().getLevelIndex());
        if (level < 2)
            play.world().setGameState(WS_PLAYING);
    }
}
