// The cat's three items: the shovel's cells, the rocket and the two hook
// throws with their launch points, and the end of a hook's flight.
#include "Cat.h"
#include "FXLib.h"
#include "LevelFixture.h"
#include "SequencedSprite.h"
#include "Map.h"
#include "Projectile.h"
#include "Tileset.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels per cell side: cell (5, 3) begins at (160, 96).
const int TILE = 32;

// Turns the cat without moving it. setSequencesDirection() takes the side from the sign of the
// current speed, so it has to run while the speed is still -2. The speed then goes back to 0 and
// the cat keeps facing left.
void faceLeft(Cat& cat)
{
    cat.setSpeed(-2, 0);
    cat.setSequencesDirection();
    cat.setSpeed(0, 0);
}

// The solid plane around cell (col, row) as three strings, '.' for empty
// and the picture's letter for the fixture's tiles.
std::vector<std::string> around(Map& map, int col, int row)
{
    // Rows run from top to bottom, so the result compares directly with a picture. The indexes are
    // not clamped here: pass a cell that has neighbours on all sides.
    std::vector<std::string> rows;
    for (int r = row - 1; r <= row + 1; r++) {
        std::string line;
        for (int c = col - 1; c <= col + 1; c++) {
            unsigned char tile = map.getTile(LAYER_SOLID, c, r);
            line += tile == EMPTY_TILE                ? '.'
                    : tile == FIXTURE_TILE_DIGGABLE   ? 'D'
                    : tile == FIXTURE_TILE_EXPLODABLE ? 'X'
                                                      : '#';
        }
        rows.push_back(line);
    }
    return rows;
}

// Flat ground with the spawn at cell (5, 5): the cat stands at (160, 160).
// clang-format off
const std::vector<std::string> FLAT = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".....S.........",
    "###############",
};
// clang-format on

}

TEST(CatItem, TheShovelDigsBelowAndInFrontOnlyWhatIsDiggable)
{
    struct Case
    {
        const char* what;
        bool left;
        std::vector<std::string> ring;
        // The same nine cells after one use. Facing right, three cells can go: the one in front
        // (6, 3), the one below (5, 4) and the one diagonally between them (6, 4). Facing left is
        // the mirror image. What lies above and behind stays.
        std::vector<std::string> after;
    };
    // The cat stands in the middle cell of each 3 x 3 ring, cell (5, 3).
    const std::vector<Case> cases = {
        {"facing right", false, {"DDD", "D.D", "DDD"}, {"DDD", "D..", "D.."}},
        {"facing left", true, {"DDD", "D.D", "DDD"}, {"DDD", "..D", "..D"}},
        {"only diggable tiles go", false, {"...", "..X", ".#D"}, {"...", "..X", ".#."}},
        {"nothing to dig", false, {"...", "..#", ".#X"}, {"...", "..#", ".#X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // clang-format off
        std::vector<std::string> rows = {
            "...............",
            "...............",
            "....___........",
            "....___........",
            "....___........",
            "...............",
            "###############",
        };
        // clang-format on
        for (int r = 0; r < 3; r++)
            rows[2 + r].replace(4, 3, c.ring[r]);
        LevelWorld level(rows);
        Cat& cat = level.cat();
        // These pictures have no 'S', so the cat is put into the ring by hand, and before the use,
        // because the shovel picks its cells from the cat's position and side.
        cat.setPosition(5 * TILE, 3 * TILE);
        if (c.left)
            faceLeft(cat);
        cat.setCurItem(ITEM_SHOVEL);
        // The use takes effect within this call: the map and the sound count are checked below
        // without a tick in between.
        cat.setAction(ACTION_USE_ITEM);
        ASSERT_EQ(ACTION_USE_ITEM, cat.getAction());
        EXPECT_EQ(c.after, around(level.map(), 5, 3));
        // One sound per use, not per cell: the first case clears three cells, the last one none,
        // and both count 1.
        EXPECT_EQ(1, level.fx().getPlayCount(FX_DIG));
        EXPECT_EQ(nullptr, cat.getProjectile());
    }
}

TEST(CatItem, TheShovelNeedsALevelTheLaunchersDoNot)
{
    LevelWorld level(FLAT);
    level.world().destroyCurLevel();
    Cat& cat = level.cat();
    // Called directly and not through setAction(), so the check shows what useShovel() itself
    // does: without a level it requests no sound, while a launch gets by with the cat alone.
    cat.useShovel();
    EXPECT_EQ(0, level.fx().getPlayCount(FX_DIG));
    cat.useRocketlauncher();
    ASSERT_NE(nullptr, cat.getProjectile());
    EXPECT_EQ(MISSILE_ROCKET, cat.getProjectile()->getType());
    EXPECT_EQ(1, level.fx().getPlayCount(FX_SHOT));
}

TEST(CatItem, LaunchPointsAndSpeeds)
{
    struct Case
    {
        const char* what;
        PLAYER_ITEM item;
        bool up;
        bool left;
        MISSILE_TYPE type;
        // Offsets count from the cat's top left corner, y downwards. The rocket and the sideways
        // hook start at the right edge (32) or the left edge (0). The upward hook starts at 24 or
        // 8, mirrored about the cat's middle at 16.
        int dx, dy, sx, sy;   // launch point relative to the cat, speed
        // -1 means not checked, as for the rockets.
        int trackingMode;
        int shots;   // FX_SHOT requests
    };
    const std::vector<Case> cases = {
        {"rocket right", ITEM_ROCKETLAUNCHER, false, false, MISSILE_ROCKET, 32, 12, 12, -8, -1, 1},
        {"rocket left", ITEM_ROCKETLAUNCHER, false, true, MISSILE_ROCKET, 0, 12, -12, -8, -1, 1},
        {"hook right", ITEM_HOOK, false, false, MISSILE_HOOK, 32, 19, 12, 0, TRACK_RIGHT, 0},
        {"hook left", ITEM_HOOK, false, true, MISSILE_HOOK, 0, 19, -12, 0, TRACK_LEFT, 0},
        {"hook up facing right", ITEM_HOOK, true, false, MISSILE_HOOK, 24, 12, 0, -12, TRACK_UP, 0},
        {"hook up facing left", ITEM_HOOK, true, true, MISSILE_HOOK, 8, 12, 0, -12, TRACK_UP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld level(FLAT);
        Cat& cat = level.cat();
        if (c.left)
            faceLeft(cat);
        cat.setCurItem(c.item);
        // Side, item and up key all have to be set before the use begins, since setAction()
        // launches at once with what it finds.
        cat.setUPPressed(c.up);
        cat.setAction(ACTION_USE_ITEM);
        ASSERT_EQ(ACTION_USE_ITEM, cat.getAction());
        Projectile* p = cat.getProjectile();
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.type, p->getType());
        EXPECT_EQ(160 + c.dx, p->getX());
        EXPECT_EQ(160 + c.dy, p->getY());
        EXPECT_EQ(c.sx, p->getSpeedX());
        EXPECT_EQ(c.sy, p->getSpeedY());
        if (c.trackingMode >= 0) {
            EXPECT_EQ(c.trackingMode, cat.getTrackingMode());
        }
        EXPECT_EQ(c.shots, level.fx().getPlayCount(FX_SHOT));
        for (SOUND_FX other : {FX_CLICK, FX_DEATH, FX_DIG, FX_EXPLOSION, FX_JUMP, FX_TELEPORT})
            EXPECT_EQ(0, level.fx().getPlayCount(other)) << "sound " << other;

        // The throw's pose: the sideways and the upward hook show different
        // frames once the animation has moved on.
        if (c.item == ITEM_HOOK) {
            cat.animate();
            EXPECT_EQ(c.up ? 10 : 9, cat.getCurrentSequence()->getSprite()->getCurFrame());
        }
    }
}

TEST(CatItem, NoSecondRocketWhileOneFlies)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    cat.setCurItem(ITEM_ROCKETLAUNCHER);
    cat.setAction(ACTION_USE_ITEM);
    Projectile* first = cat.getProjectile();
    ASSERT_NE(nullptr, first);
    // The use ends on the seventh tick, but the rocket outlasts it: the cat is idle again while
    // getProjectile() still returns the same object.
    for (int t = 1; t <= 7; t++)
        catTick(cat);
    ASSERT_EQ(ACTION_IDLE, cat.getAction());
    ASSERT_EQ(first, cat.getProjectile());

    // With a rocket out, setAction() turns the new use down completely: the action stays idle, the
    // projectile is not replaced and no second shot is requested.
    cat.setAction(ACTION_USE_ITEM);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
    EXPECT_EQ(first, cat.getProjectile());
    EXPECT_EQ(1, level.fx().getPlayCount(FX_SHOT));

    cat.destroyProjectile();
    EXPECT_EQ(nullptr, cat.getProjectile());
    cat.destroyProjectile();   // nothing left to discard
    cat.setAction(ACTION_USE_ITEM);
    EXPECT_EQ(ACTION_USE_ITEM, cat.getAction());
    EXPECT_NE(nullptr, cat.getProjectile());
    EXPECT_EQ(2, level.fx().getPlayCount(FX_SHOT));
}

TEST(CatItem, ACaughtHookLeavesTheRopeData)
{
    struct Case
    {
        const char* what;
        bool up;
        int catX, catY;     // where the cat is when the hook catches
        int hookX, hookY;   // where the hook caught
        int sx, sy;
        // Thrown upwards, the offset is the hook's x less the cat's x and the target is the hook's
        // y: 200 - 180 = 20 and 64. Thrown sideways, the axes swap: the offset is 179 - 160 = 19
        // and the target is the hook's x, 260.
        int wantOffset, wantTarget;
    };
    const std::vector<Case> cases = {
        {"thrown upwards", true, 180, 160, 200, 64, 0, -12, 20, 64},
        {"thrown sideways", false, 100, 160, 260, 179, 12, 0, 19, 260},
        {"thrown to the left", false, 300, 160, 100, 179, -12, 0, 19, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld level(FLAT);
        Cat& cat = level.cat();
        cat.setCurItem(ITEM_HOOK);
        cat.setUPPressed(c.up);
        cat.setAction(ACTION_USE_ITEM);
        ASSERT_EQ(ACTION_USE_ITEM, cat.getAction());
        // The hook has flown on to where it catches.
        cat.setPosition(c.catX, c.catY);
        // The launch point is relative to the cat's new position, so subtracting that position
        // puts the hook exactly at (hookX, hookY): 180 + (200 - 180) = 200.
        cat.setProjectile(MISSILE_HOOK, c.hookX - c.catX, c.hookY - c.catY, c.sx, c.sy);

        cat.stopHook(true);
        EXPECT_EQ(nullptr, cat.getProjectile());
        EXPECT_EQ(ACTION_ROPE, cat.getAction());
        EXPECT_EQ(c.wantOffset, cat.getRopeOffset());
        EXPECT_EQ(c.wantTarget, cat.getRopeTarget());
        EXPECT_EQ(0, cat.getActionTicks());
    }
}

TEST(CatItem, AMissedHookEndsTheUseAndARocketIsNotAHook)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    cat.setCurItem(ITEM_HOOK);
    cat.setUPPressed(false);
    cat.setAction(ACTION_USE_ITEM);
    // Gives stopHook(false) a speed to clear; from 0 the check below would prove nothing.
    cat.setSpeed(4, 0);
    cat.stopHook(false);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());
    EXPECT_EQ(0, cat.getSpeedX());
    EXPECT_EQ(nullptr, cat.getProjectile());

    // Without a projectile there is nothing to stop.
    cat.stopHook(true);
    EXPECT_EQ(ACTION_IDLE, cat.getAction());

    // Rope data from a caught hook, then a rocket: stopHook leaves both alone.
    cat.setAction(ACTION_USE_ITEM);
    cat.setProjectile(MISSILE_HOOK, 40, 19, 12, 0);
    cat.stopHook(true);
    cat.setAction(ACTION_ROPE_END);
    int offset = cat.getRopeOffset();
    int target = cat.getRopeTarget();
    int mode = cat.getTrackingMode();

    cat.setCurItem(ITEM_ROCKETLAUNCHER);
    cat.setAction(ACTION_USE_ITEM);
    Projectile* rocket = cat.getProjectile();
    ASSERT_NE(nullptr, rocket);
    // One tick brings the action ticks to 1, so a stopHook() that restarted the action would show
    // up as 0.
    catTick(cat);
    for (bool anchored : {true, false}) {
        cat.stopHook(anchored);
        EXPECT_EQ(rocket, cat.getProjectile());
        EXPECT_EQ(ACTION_USE_ITEM, cat.getAction());
        EXPECT_EQ(1, cat.getActionTicks());
        EXPECT_EQ(offset, cat.getRopeOffset());
        EXPECT_EQ(target, cat.getRopeTarget());
        EXPECT_EQ(mode, cat.getTrackingMode());
    }
}

TEST(CatItem, ANewProjectileReplacesTheOldOne)
{
    LevelWorld level(FLAT);
    Cat& cat = level.cat();
    cat.setPosition(50, 60);
    // The two launches differ in every value, so anything left over from the rocket would show.
    // The hook's start is 50 + 10 = 60 and 60 + 20 = 80, and its origin is that same point.
    cat.setProjectile(MISSILE_ROCKET, 1, 2, 3, 4);
    cat.setProjectile(MISSILE_HOOK, 10, 20, 5, 6);
    Projectile* p = cat.getProjectile();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(MISSILE_HOOK, p->getType());
    EXPECT_EQ(60, p->getX());
    EXPECT_EQ(80, p->getY());
    EXPECT_EQ(60, p->getOrigX());
    EXPECT_EQ(80, p->getOrigY());
    EXPECT_EQ(5, p->getSpeedX());
    EXPECT_EQ(6, p->getSpeedY());
}
