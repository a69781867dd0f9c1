// The cat's tick: the jump arc under gravity, collision against the solid
// layer and the map's edges, the rope pull, and the exit, deadly and
// teleporter cells (a pad reached on the rope ends the pull).
#include "Cat.h"
#include "FXLib.h"
#include "LevelFixture.h"
#include "SequencedSprite.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels per cell side. The cat's box is as large as a cell: flush against a wall at column 10 it
// stands at x = 288 and covers pixels 288 to 319.
const int TILE = 32;

// Flat ground with the spawn at cell (3, 5): the cat stands at (96, 160).
// clang-format off
const std::vector<std::string> FLAT = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...S...........",
    "###############",
};
// clang-format on

}

// The resting state of a cat on the ground: after each tick the vertical speed reads 2, not 0, and
// it does not build up to 4, 6 and so on. Code that asks whether the cat is falling can't go by a
// speed above 0 alone.
TEST(CatMove, StandingStillGravityIsCancelledEveryTick)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    ASSERT_EQ(96, cat.getX());
    ASSERT_EQ(160, cat.getY());
    for (int t = 1; t <= 5; t++) {
        catTick(cat);
        EXPECT_EQ(160, cat.getY());
        EXPECT_EQ(2, cat.getSpeedY());   // gravity of this tick, taken back by the next
    }
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
}

TEST(CatMove, JumpArcOnFlatGround)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    cat.goRight();
    cat.goRight();
    cat.setAction(ACTION_JUMP);
    ASSERT_EQ(ACTION_JUMP, cat.getAction());
    ASSERT_EQ(1, level.fx().getPlayCount(FX_JUMP));

    // Pixels gained per tick; gravity takes 2 off each time. The climb adds up to 11 + 9 + 7 + 5 +
    // 3 + 1 = 36, so the top is y = 124, and the six falling ticks give the same 36 back.
    const int rise[] = {11, 9, 7, 5, 3, 1, -1, -3, -5, -7, -9, -11};
    int y = cat.getY();
    int x = cat.getX();
    for (int t = 1; t <= 12; t++) {
        SCOPED_TRACE("tick " + std::to_string(t));
        catTick(cat);
        EXPECT_EQ(rise[t - 1], y - cat.getY());
        EXPECT_EQ(2, cat.getX() - x);
        EXPECT_EQ(ACTION_JUMP, cat.getAction());
        // Rising shows step 0, falling step 1.
        EXPECT_EQ(t <= 6 ? 0 : 1, cat.getCurrentSequence()->getCurStep());
        y = cat.getY();
        x = cat.getX();
    }
    EXPECT_EQ(160, cat.getY());

    // The cat is back at y = 160 after tick 12 but still counts as jumping. Only the next tick
    // finds it on the ground, ends the jump and clears the sideways speed.
    catTick(cat);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
    EXPECT_EQ(0, cat.getSpeedX());
    EXPECT_EQ(160, cat.getY());
    EXPECT_EQ(0, cat.getActionTicks());
}

TEST(CatMove, AJumpUnderACeilingWaitsThereForGravity)
{
    // clang-format off
    LevelWorld level({
        "...............",
        "...............",
        "...............",
        "###############",
        "...............",
        "...S...........",
        "###############",
    });
    // clang-format on
    Cat& cat = level.cat();
    cat.setAction(ACTION_JUMP);

    // The ceiling's underside is y = 128.
    const int ys[] = {149, 140, 133, 128, 128, 128, 129, 132, 137, 144, 153, 160};
    // Hitting the ceiling does not clear the upward speed. The wanted rises are 11, 9, 7, 5, 3 and
    // 1: the first three lead to 133, the fourth is just enough for 128, and the next two are cut
    // to nothing. Then the fall starts with 1, 3, 5, 7 and 9, down to 153, and the last 11 is cut
    // to 7 by the floor. The jump thus lasts as long as one in the open.
    for (int t = 1; t <= 12; t++) {
        SCOPED_TRACE("tick " + std::to_string(t));
        catTick(cat);
        EXPECT_EQ(ys[t - 1], cat.getY());
        EXPECT_EQ(ACTION_JUMP, cat.getAction());
    }
    catTick(cat);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
}

TEST(CatMove, WalkingIntoAWallStopsFlushAndKeepsTheWalkCycle)
{
    // clang-format off
    LevelWorld level({
        "...............",
        "...............",
        "...............",
        "...............",
        "..........#....",
        "...S......#....",
        "###############",
    });
    // clang-format on
    Cat& cat = level.cat();
    int lastStep = -1;
    bool stepsChanged = true;
    for (int t = 0; t < 60; t++) {
        cat.goRight();
        catTick(cat);
        // Only the last nine ticks count, t 51 to 59, which leaves time to cover the 192 pixels to
        // the wall. Each of them has to show another step than the tick before; a single repeat
        // makes the flag false for good.
        if (t > 50) {
            stepsChanged = stepsChanged && cat.getCurrentSequence()->getCurStep() != lastStep;
        }
        lastStep = cat.getCurrentSequence()->getCurStep();
    }
    EXPECT_EQ(10 * TILE - TILE, cat.getX());   // right edge on pixel 319
    EXPECT_EQ(ACTION_WALK, cat.getAction());
    EXPECT_TRUE(stepsChanged);
    // Already flush, the move is cut to nothing, and that still counts as a cut.
    EXPECT_TRUE(cat.move(6, 0));
    EXPECT_EQ(288, cat.getX());
}

TEST(CatMove, MaxDxAndMaxDyStopAtCellsAndEdges)
{
    // Column 3 solid in rows 0 to 2, the floor at y = 128, the right edge at
    // x = 256.
    // clang-format off
    LevelWorld level({
        "...#....",
        "...#....",
        "...#....",
        "........",
        "########",
    });
    // clang-format on
    Cat& cat = level.cat();

    struct Probe
    {
        const char* what;
        int x, y;
        bool horizontal;
        int d;
        // The distance allowed, which may have the opposite sign of d. From x = 62 the right edge
        // is pixel 93; 4 more would enter column 3 at 96, so 2 remain. From x = 69 the edge is
        // already at 100, so the answer is -5, back to x = 64. Leftwards from 120, the cat is
        // pushed on to 128, which is +8.
        int want;
    };
    const std::vector<Probe> probes = {
        {"right, stops on pixel 95", 62, 0, true, 4, 2},
        {"right, already flush", 64, 0, true, 4, 0},
        {"right, edge at 100 is pushed out", 69, 0, true, 4, -5},
        {"right, free", 160, 0, true, 6, 6},
        {"right, the map's edge is a wall", 222, 96, true, 6, 2},
        {"left, stops on pixel 128", 130, 0, true, -6, -2},
        {"left, reaching into the cell is pushed out", 120, 0, true, -4, 8},
        {"left, free", 160, 0, true, -6, -6},
        {"left, stops at x = 0", 3, 96, true, -6, -3},
        {"down, stops on pixel 127", 160, 70, false, 30, 26},
        {"down, reaching into the floor is pushed out", 160, 100, false, 2, -4},
        {"down, free", 160, 10, false, 30, 30},
        {"up, stops on pixel 96", 96, 100, false, -11, -4},
        {"up, reaching into the cell is pushed out", 96, 90, false, -1, 6},
        {"up, stops at y = 0", 160, 5, false, -11, -5},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        cat.setPosition(p.x, p.y);
        EXPECT_EQ(p.want, p.horizontal ? cat.max_dx(p.d) : cat.max_dy(p.d));
    }

    // move() reports any cut, the stops at 0 included, and leaves the speeds.
    cat.setSpeed(5, 7);
    cat.setPosition(3, 96);
    EXPECT_TRUE(cat.move(-6, 0));
    EXPECT_EQ(0, cat.getX());
    cat.setPosition(160, 5);
    EXPECT_TRUE(cat.move(0, -11));
    EXPECT_EQ(0, cat.getY());
    cat.setPosition(160, 10);
    EXPECT_FALSE(cat.move(6, 30));
    EXPECT_EQ(166, cat.getX());
    EXPECT_EQ(40, cat.getY());
    EXPECT_TRUE(cat.move(0, 60));   // lands on the floor: 40 + 56
    EXPECT_EQ(96, cat.getY());
    EXPECT_FALSE(cat.move(0, 0));
    EXPECT_EQ(5, cat.getSpeedX());
    EXPECT_EQ(7, cat.getSpeedY());
}

TEST(CatMove, AOneTileGapSwallowsTheCatOverTwentyPixels)
{
    // The gap is column 7, x 224 to 255.
    // clang-format off
    LevelWorld level({
        "...............",
        "...............",
        "...S...........",
        "...............",
        "#######.#######",
        "...............",
    });
    // clang-format on
    Cat& cat = level.cat();
    for (int x = 7 * TILE - 12; x <= 7 * TILE + 11; x++) {
        SCOPED_TRACE("x " + std::to_string(x));
        cat.setPosition(x, 3 * TILE);
        // Gravity leaves a speed behind after each round, so it has to be reset for every x to
        // start alike.
        cat.setSpeed(0, 0);
        for (int t = 0; t < 4; t++)
            catTick(cat);
        // The cat is as wide as the gap but need not be lined up with it. At x = 214 it still
        // covers 10 pixels of the left block (214 to 223), at x = 233 it covers 9 of the right one
        // (256 to 264), and it falls in both cases. One pixel further out, at 213 or 234, the
        // ground holds it.
        bool falls = x >= 7 * TILE - 10 && x <= 7 * TILE + 9;
        EXPECT_EQ(falls, cat.getY() > 3 * TILE);
        EXPECT_EQ(x, cat.getX());
    }
}

TEST(CatMove, TheRopePullsEightPixelsATickUntilFlush)
{
    // Walls at columns 0 and 11 of the cat's row; a ceiling with its
    // underside at y = 96.
    // clang-format off
    const std::vector<std::string> box = {
        "...............",
        "...............",
        "###############",
        "...............",
        "...............",
        "#..S.......#...",
        "###############",
    };
    // clang-format on
    struct Pull
    {
        const char* what;
        bool up;
        bool left;
        int ticks;
        int endX;
        int endY;
    };
    // The pull ends in the first tick whose move is cut. Right: 130 pixels to x = 320 are 16 full
    // ticks and a rest of 2, so 17. Left: 158 pixels to x = 32 are 19 full ticks and a rest of 6,
    // so 20. Up: 64 pixels are exactly 8 full ticks, and a ninth is needed to find the way
    // blocked.
    const std::vector<Pull> pulls = {
        {"right", false, false, 17, 320, 160},
        {"left", false, true, 20, 32, 160},
        {"up", true, false, 9, 190, 96},
    };
    for (const Pull& p : pulls) {
        SCOPED_TRACE(p.what);
        LevelWorld level(box);
        Cat& cat = level.cat();
        cat.setPosition(190, 160);
        if (p.left) {
            cat.setSpeed(-2, 0);
            cat.setSequencesDirection();
            cat.setSpeed(0, 0);
        }
        cat.setCurItem(ITEM_HOOK);
        cat.setUPPressed(p.up);
        cat.setAction(ACTION_USE_ITEM);
        // The hook is caught right where it was launched, at x = 222 for the pull to the right.
        // The cat is nevertheless pulled on to 320, so it is the wall that ends the pull and not
        // the rope's target.
        cat.stopHook(true);
        ASSERT_EQ(ACTION_ROPE, cat.getAction());

        for (int t = 1; t < p.ticks; t++) {
            int x = cat.getX();
            int y = cat.getY();
            catTick(cat);
            ASSERT_EQ(ACTION_ROPE, cat.getAction()) << "tick " << t;
            EXPECT_EQ(p.up ? 0 : (p.left ? -8 : 8), cat.getX() - x);
            EXPECT_EQ(p.up ? -8 : 0, cat.getY() - y);
        }
        catTick(cat);
        EXPECT_EQ(ACTION_IDLE, cat.getAction());
        EXPECT_EQ(0, cat.getSpeedX());
        EXPECT_EQ(p.endX, cat.getX());
        EXPECT_EQ(p.endY, cat.getY());
    }
}

TEST(CatMove, ExitAndDeadlyCellsWaitUntilTheCatIsFree)
{
    // The exit is cell (4, 5), the deadly cell (7, 5).
    // clang-format off
    const std::vector<std::string> cells = {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...SE..!.......",
        "###############",
    };
    // clang-format on
    struct Case
    {
        const char* what;
        int col;
        bool jump;
        // The tick in which the action ends: 13 for a jump on flat ground, 7 for an item's use.
        int freeTick;
        CAT_ACTION busy;
        CAT_ACTION then;
    };
    const std::vector<Case> cases = {
        {"exit after a jump", 4, true, 13, ACTION_JUMP, ACTION_EXIT},
        {"deadly cell after a jump", 7, true, 13, ACTION_JUMP, ACTION_DYING},
        {"exit after a shovel use", 4, false, 7, ACTION_USE_ITEM, ACTION_EXIT},
        {"deadly cell after a shovel use", 7, false, 7, ACTION_USE_ITEM, ACTION_DYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld level(cells);
        Cat& cat = level.cat();
        cat.setPosition(c.col * TILE, 5 * TILE);
        cat.setCurItem(ITEM_SHOVEL);
        // The cat already stands on the cell, so the action has to start before the first tick; an
        // idle cat would be taken by the cell at once. The jump goes straight up and comes down on
        // the same cell.
        cat.setAction(c.jump ? ACTION_JUMP : ACTION_USE_ITEM);
        for (int t = 1; t < c.freeTick; t++) {
            catTick(cat);
            ASSERT_EQ(c.busy, cat.getAction()) << "tick " << t;
        }
        // The cell acts in the very tick that frees the cat, so no idle state is seen in between.
        catTick(cat);
        EXPECT_EQ(c.then, cat.getAction());
        EXPECT_EQ(c.then == ACTION_DYING ? 1 : 0, level.fx().getPlayCount(FX_DEATH));
    }
}

TEST(CatMove, DyingLastsTwentyOneTicksAndTakesALife)
{
    // clang-format off
    LevelWorld level({
        "........",
        "...!....",
        "########",
    });
    // clang-format on
    Cat& cat = level.cat();
    cat.setPosition(3 * TILE, TILE);
    catTick(cat);
    ASSERT_EQ(ACTION_DYING, cat.getAction());
    EXPECT_EQ(0, cat.getCurrentSequence()->getCurStep());
    // The tick that touched the cell only started the dying. Twenty more ticks hold the pose with
    // all three lives still there, and the one after them takes the life and makes the cat dead.
    for (int t = 1; t <= 20; t++) {
        catTick(cat);
        ASSERT_EQ(ACTION_DYING, cat.getAction()) << "tick " << t;
        EXPECT_EQ(1, cat.getCurrentSequence()->getCurStep());   // the final pose holds
    }
    EXPECT_EQ(3, cat.getLives());
    catTick(cat);
    EXPECT_EQ(ACTION_DEAD, cat.getAction());
    EXPECT_EQ(2, cat.getLives());
    EXPECT_EQ(1, level.fx().getPlayCount(FX_DEATH));

    // Dead, the cat has no box and stays where it is.
    EXPECT_EQ(0, cat.getW());
    EXPECT_EQ(0, cat.getH());
    for (int t = 0; t < 5; t++)
        catTick(cat);
    EXPECT_EQ(ACTION_DEAD, cat.getAction());
    EXPECT_EQ(TILE, cat.getY());
}

TEST(CatMove, TeleportersSendTheCatRightOfTheFirstOtherCellColumnByColumn)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        int col, row;       // where the cat stands
        // One cell to the right of the target pad, on the pad's own row: pad (6, 2) gives column
        // 7, row 2.
        int wantX, wantY;   // where it is after one tick
    };
    // Three cells: (2, 5), (6, 2) and (9, 5). Read row by row, (6, 2) would
    // come first for every one of them.
    // clang-format off
    const std::vector<std::string> three = {
        "............",
        "............",
        "......A.....",
        "......#.....",
        "............",
        "..A......A..",
        "############",
    };
    // clang-format on
    // clang-format off
    const std::vector<std::string> two = {
        "............",
        "............",
        "............",
        "............",
        "............",
        "..B......B..",
        "############",
    };
    // clang-format on
    // clang-format off
    const std::vector<std::string> one = {
        "............",
        "............",
        "............",
        "............",
        "............",
        ".....C......",
        "############",
    };
    // clang-format on
    const std::vector<Case> cases = {
        {"first of three goes to the second", three, 2, 5, 7 * TILE, 2 * TILE},
        {"second of three goes to the first", three, 6, 2, 3 * TILE, 5 * TILE},
        {"third of three goes to the first", three, 9, 5, 3 * TILE, 5 * TILE},
        {"first of two goes to the other", two, 2, 5, 10 * TILE, 5 * TILE},
        {"second of two goes to the other", two, 9, 5, 3 * TILE, 5 * TILE},
        {"a lone cell goes nowhere", one, 5, 5, 5 * TILE, 5 * TILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld level(c.rows);
        Cat& cat = level.cat();
        cat.setPosition(c.col * TILE, c.row * TILE);
        // One tick only, because a pad acts at once and the arrival cell may have no floor: at (7,
        // 2) there is nothing below, and further ticks would let the cat fall.
        catTick(cat);
        EXPECT_EQ(c.wantX, cat.getX());
        EXPECT_EQ(c.wantY, cat.getY());
        bool moved = c.wantX != c.col * TILE || c.wantY != c.row * TILE;
        EXPECT_EQ(moved ? 1 : 0, level.fx().getPlayCount(FX_TELEPORT));
        EXPECT_EQ(ACTION_IDLE, cat.getAction());
    }

    // Standing right of the partner, the cat is not sent back.
    LevelWorld level(two);
    Cat& cat = level.cat();
    cat.setPosition(2 * TILE, 5 * TILE);
    for (int t = 0; t < 3; t++)
        catTick(cat);
    EXPECT_EQ(10 * TILE, cat.getX());
    EXPECT_EQ(1, level.fx().getPlayCount(FX_TELEPORT));
}

TEST(CatMove, APadReachedOnTheRopeEndsThePull)
{
    // Two pads on the cat's row, (2, 5) and (8, 5): pulled over either, the
    // cat arrives right of the other one, standing, and the pull is over.
    // Left of (8, 5) it would otherwise be pulled straight into (2, 5) and
    // sent back, for ever.
    // clang-format off
    const std::vector<std::string> row = {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..A.....A......",
        "###############",
    };
    // clang-format on
    struct Pull
    {
        const char* what;
        bool left;
        int fromCol;
        int wantCol;
    };
    const std::vector<Pull> pulls = {
        {"left over the right pad", true, 12, 3},
        {"right over the left pad", false, 0, 9},
    };
    for (const Pull& p : pulls) {
        SCOPED_TRACE(p.what);
        LevelWorld level(row);
        Cat& cat = level.cat();
        cat.setPosition(p.fromCol * TILE, 5 * TILE);
        // Only the sign matters: it sets the side the cat faces, and with it the direction of the
        // throw and of the pull.
        cat.setSpeed(p.left ? -2 : 2, 0);
        cat.setSequencesDirection();
        cat.setSpeed(0, 0);
        cat.setCurItem(ITEM_HOOK);
        cat.setUPPressed(false);
        cat.setAction(ACTION_USE_ITEM);
        cat.stopHook(true);
        ASSERT_EQ(ACTION_ROPE, cat.getAction());

        // The limit of 40 makes a pull that never ends fail the checks below instead of hanging
        // the test. The longer way, from column 12 to the pad at column 8, is 128 pixels or about
        // 16 ticks.
        for (int t = 0; t < 40 && cat.getAction() == ACTION_ROPE; t++)
            catTick(cat);
        EXPECT_EQ(ACTION_IDLE, cat.getAction());
        EXPECT_EQ(0, cat.getSpeedX());
        EXPECT_EQ(1, level.fx().getPlayCount(FX_TELEPORT));
        // Some further ticks show that the cat stays where it arrived and that no second teleport
        // follows.
        for (int t = 0; t < 5; t++)
            catTick(cat);
        EXPECT_EQ(p.wantCol * TILE, cat.getX());
        EXPECT_EQ(5 * TILE, cat.getY());
        EXPECT_EQ(1, level.fx().getPlayCount(FX_TELEPORT));
    }
}

TEST(CatMove, TeleportersIgnoreACatInTheAir)
{
    // A cell (5, 2) to fall through, a cell (5, 4) to jump through; their
    // partner is (10, 5).
    // clang-format off
    LevelWorld level({
        "...............",
        "...............",
        ".....A.........",
        "...............",
        ".....A.........",
        "..........A....",
        "###############",
    });
    // clang-format on
    Cat& cat = level.cat();
    // Dropped from the top of column 5, the cat passes both pads and lands at y = 160, on the
    // floor below them.
    cat.setPosition(5 * TILE, 0);
    for (int t = 0; t < 20; t++)
        catTick(cat);
    EXPECT_EQ(5 * TILE, cat.getX());
    EXPECT_EQ(5 * TILE, cat.getY());

    cat.setAction(ACTION_JUMP);
    bool passedThrough = false;
    for (int t = 0; t < 13; t++) {
        catTick(cat);
        // Uses the row of the cat's middle. It starts at 176, in row 5, and a jump rises 36 pixels
        // to 140, which is row 4. Without this check the test could pass with a jump that never
        // reached the pad.
        passedThrough = passedThrough || (cat.getY() + 16) / TILE == 4;
    }
    EXPECT_TRUE(passedThrough);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
    EXPECT_EQ(5 * TILE, cat.getX());
    EXPECT_EQ(5 * TILE, cat.getY());
    EXPECT_EQ(0, level.fx().getPlayCount(FX_TELEPORT));
}

TEST(CatMove, WithoutALevelTheCatStaysPutButTheTicksCount)
{
    LevelWorld level(FLAT);
    level.world().destroyCurLevel();
    Cat& cat = level.cat();
    EXPECT_FALSE(cat.isTouchingGround());
    EXPECT_EQ(0, cat.max_dx(6));
    EXPECT_EQ(0, cat.max_dy(6));
    // With no map the allowed distance is 0 both ways, so a move counts as cut, just as against a
    // wall.
    EXPECT_TRUE(cat.move(6, 6));
    EXPECT_EQ(96, cat.getX());
    EXPECT_EQ(160, cat.getY());

    cat.goRight();
    cat.goRight();
    // The walk goes on and its ticks are counted although the position can't change. The count
    // runs from 0 to 9999, and the next call takes it back to 0 without ending the action.
    for (int t = 1; t <= 9999; t++)
        cat.animate();
    EXPECT_EQ(9999, cat.getActionTicks());
    EXPECT_EQ(96, cat.getX());
    EXPECT_EQ(160, cat.getY());
    cat.animate();
    EXPECT_EQ(0, cat.getActionTicks());   // the count wraps
    EXPECT_EQ(ACTION_WALK, cat.getAction());
}
