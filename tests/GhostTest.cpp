// The ghost of a best game follows its recording exactly: played beside a
// live cat that dies and starts again, its cat is where the recorded game's
// cat was, tick by tick of the level's clock, for games recorded at one,
// three and seven input frames to a tick; it never touches the live level,
// and it goes at its exit. A best of a level the level select started at
// begins there.
#include "headless/PlayHarness.h"
#include "Level.h"
#include "Map.h"
#include "Viewport.h"
#include "records/Bests.h"
#include "records/Ghost.h"
#include "records/PlayAids.h"
#include "records/RecordsSession.h"
#include "records/TitleDemo.h"
#include "TempFolderTest.h"
#include "records/ItemNames.h"
#include "records/Recorder.h"
#include "records/Recording.h"
#include "GameDir.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

struct Recorded
{
    Recording game;
    int item;
    std::vector<std::pair<int, int>> path;   // the cat after each tick of level 1's clock
    bool reachedExit;
    int pausedTicks = 0;
};

// A game from the title into a level (level 1, else the one the level
// select starts at, with the item chosen or drawn) along its route for the
// item, recorded as the game's loop records it: per tick the tick, then the
// input frames, the keys down in the last of them.
// With pauseAt, the game is paused for a while after that tick of the route.
Recorded recordLevel(int framesPerTick, int first = 0, int item = World::ITEM_RANDOM, int pauseAt = -1)
{
    PlayHarness h(gameDir(), 5);
    World& world = h.world();
    // A chosen item is the level select's practice: that level alone.
    world.setLevelRange(first, item == World::ITEM_RANDOM ? -1 : first);
    world.setItemChoice(item);
    Recorder recorder(world);
    Bests clock("");
    Recorded out;
    bool started = false;
    const auto tick = [&](const std::string& keys) {
        if (started) {
            clock.beforeTick(world);
            const bool timed = clock.isCounting() && clock.levelTimed() == first;
            world.animate();
            clock.afterTick(world);
            out.pausedTicks += world.isPaused();
            if (timed)
                out.path.push_back({h.cat().getX(), h.cat().getY()});
        }
        for (int f = 0; f < framesPerTick; f++) {
            recorder.beforeInput();
            h.frame(f == framesPerTick - 1 ? keys : "");
            recorder.afterInput(f == 0 && started ? 1 : 0, false);
            started = true;
        }
    };
    tick("S");
    tick("");
    tick("S");
    out.item = h.cat().getCurItem();
    const InputScript route =
        InputScript::load(routePath("l" + std::to_string(first + 1) + "-" + itemName(out.item) + ".txt"));
    int routeTick = 0;
    for (const auto& run : route.runs)
        for (int i = 0; i < run.first && world.getGameState() == WS_PLAYING; i++, routeTick++) {
            if (routeTick != pauseAt) {
                tick(run.second);
                continue;
            }
            tick(run.second + "P");
            for (int paused = 0; paused < 25; paused++)
                tick(run.second);
            tick(run.second + "P");
        }
    for (int i = 0; i < 2 && world.getGameState() == WS_PLAYING; i++)
        tick("");
    out.reachedExit = world.getGameState() == WS_PRELEVEL || world.getGameState() == WS_YOU_WIN;
    tick("E");
    recorder.endOfGame();
    out.game = recorder.takeGame();
    return out;
}

TEST(Ghost, FollowsItsRecordingTickByTickBesideALiveCatThatDies)
{
    // The last game was paused on its way: the ghost's clock, as the
    // bests', skips the ticks it spent paused.
    const std::pair<int, int> rows[] = {{1, -1}, {3, -1}, {7, -1}, {1, 40}};
    for (const auto& row : rows) {
        const int framesPerTick = row.first;
        SCOPED_TRACE(std::to_string(framesPerTick) + " frames per tick, paused at " + std::to_string(row.second));
        const Recorded recorded = recordLevel(framesPerTick, 0, World::ITEM_RANDOM, row.second);
        ASSERT_GT(recorded.path.size(), 50u);
        EXPECT_EQ(row.second < 0 ? 0 : 26, recorded.pausedTicks);
        if (framesPerTick == 1) {
            EXPECT_TRUE(recorded.reachedExit);
        }

        PlayHarness live(gameDir(), 9);
        live.startLevel(LEVEL_1, static_cast<PLAYER_ITEM>(recorded.item));
        Ghost ghost(live.images(), recorded.game);
        ASSERT_TRUE(ghost.reach(0, recorded.item));
        Bests clock("");
        World& world = live.world();
        const std::vector<unsigned char> levelBefore = [&] {
            std::vector<unsigned char> cells;
            Map* map = world.getLevel()->getMap();
            for (int r = 0; r < map->getMapRows(); r++)
                for (int c = 0; c < map->getMapCols(); c++)
                    cells.push_back(static_cast<unsigned char>(map->getTile(LAYER_SOLID, c, r)));
            return cells;
        }();
        std::size_t followed = 0;
        int deaths = 0;
        for (int t = 0; t < static_cast<int>(recorded.path.size()) + 20 && ghost.isRunning(); t++) {
            // The live cat stands, and twice restarts (a death each time).
            const std::string keys = t == 30 || t == 120 ? "X" : "";
            for (int f = 0; f < framesPerTick; f++)
                live.frame(keys);
            clock.beforeTick(world);
            const bool timed = clock.isCounting();
            const int lives = live.cat().getLives();
            world.animate();
            clock.afterTick(world);
            deaths += live.cat().getLives() < lives;
            if (!timed)
                continue;
            ghost.step();
            if (!ghost.isRunning())
                break;
            ASSERT_LT(followed, recorded.path.size());
            ASSERT_EQ(recorded.path[followed].first, ghost.catX()) << "level tick " << followed + 1;
            ASSERT_EQ(recorded.path[followed].second, ghost.catY()) << "level tick " << followed + 1;
            followed++;
        }
        EXPECT_GE(deaths, 1);
        // At its exit the ghost goes: it was seen for every tick but the
        // last, in which its level ended.
        if (recorded.reachedExit) {
            EXPECT_EQ(recorded.path.size() - 1, followed);
            EXPECT_FALSE(ghost.isRunning());
        }
        Map* map = world.getLevel()->getMap();
        std::vector<unsigned char> levelAfter;
        for (int r = 0; r < map->getMapRows(); r++)
            for (int c = 0; c < map->getMapCols(); c++)
                levelAfter.push_back(static_cast<unsigned char>(map->getTile(LAYER_SOLID, c, r)));
        EXPECT_EQ(levelBefore, levelAfter);
    }
}

}

namespace {

// The best of a level practised from the level select: its ghost begins
// where that game began, with its item, and runs its route to the exit.
TEST(Ghost, FollowsAGameTheLevelSelectStartedFurtherOn)
{
    const Recorded recorded = recordLevel(1, 1, ITEM_HOOK);
    ASSERT_TRUE(recorded.reachedExit);
    ASSERT_GT(recorded.path.size(), 20u);
    PlayHarness live(gameDir(), 9);
    live.startLevel(LEVEL_2, ITEM_HOOK);
    Ghost ghost(live.images(), recorded.game);
    ASSERT_TRUE(ghost.reach(1, ITEM_HOOK));
    std::size_t followed = 0;
    for (; followed < recorded.path.size(); followed++) {
        ghost.step();
        if (!ghost.isRunning())
            break;
        ASSERT_EQ(recorded.path[followed].first, ghost.catX()) << "level tick " << followed + 1;
        ASSERT_EQ(recorded.path[followed].second, ghost.catY()) << "level tick " << followed + 1;
    }
    EXPECT_EQ(recorded.path.size() - 1, followed);
}

// Drawn, the ghost is a see-through cat where its cat is: the level shows
// through it, and nothing else of the picture changes.
TEST(Ghost, IsDrawnSeeThroughWhereItsCatIs)
{
    const Recorded recorded = recordLevel(1);
    PlayHarness live(gameDir(), 9);
    live.startLevel(LEVEL_1, static_cast<PLAYER_ITEM>(recorded.item));
    Ghost ghost(live.images(), recorded.game);
    ASSERT_TRUE(ghost.reach(0, recorded.item));
    // Far enough along that it no longer stands on the live cat, which
    // stands while the camera comes to it.
    for (int t = 0; t < 40; t++) {
        live.step("");
        ghost.step();
    }
    ASSERT_TRUE(ghost.isRunning());
    ASSERT_NE(live.cat().getX(), ghost.catX());

    Bests none("");
    PlayAids aids(none);
    World& world = live.world();
    world.setOverlay(&aids);
    world.render();
    BITMAP* plain = create_bitmap(480, 320);
    blit(live.screen(), plain, 0, 0, 0, 0, 480, 320);
    aids.setGhost(&ghost);
    ASSERT_TRUE(world.hasNewPicture());
    world.render();
    const Viewport* view = world.getLevel()->getViewport();
    const int gx = view->MapX_to_ViewX(ghost.catX());
    const int gy = view->MapY_to_ViewY(ghost.catY());
    int changed = 0;
    bool blended = false;
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 480; x++) {
            const int before = getpixel(plain, x, y);
            const int after = getpixel(live.screen(), x, y);
            if (before == after)
                continue;
            changed++;
            ASSERT_TRUE(x >= gx && x < gx + 64 && y >= gy && y < gy + 64) << x << "," << y;
            // Half of each: never the cat's own colour over the sky.
            blended = blended || (getr(after) != 0 && getr(after) != 255 && getr(after) != getr(before));
        }
    EXPECT_GT(changed, 20);
    EXPECT_TRUE(blended);
    world.setOverlay(nullptr);
    destroy_bitmap(plain);
}

}

namespace {

class GhostInTheGame : public TempFolderTest
{};

// The player's records bring the ghost on their own: with G on and a best
// of level 1 with the hook saved, play on that level shows it from the
// level's first tick on; with G off, the picture is the plain one.
TEST_F(GhostInTheGame, TheRecordsBringTheBestGameOfTheLevel)
{
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string kept = before ? before : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    std::vector<std::uint64_t> shown[2];
    for (int on = 0; on < 2; on++) {
        PlayHarness h(gameDir());
        Recording best;
        ASSERT_TRUE(TitleDemo::shippedGame(best));
        std::string error;
        std::filesystem::create_directories(dir + "/pounce");
        ASSERT_TRUE(best.save(dir + "/pounce/best-l1-hook-300.rec", error)) << error;
        std::ofstream(dir + "/pounce/bests.cfg") << "[bests]\nl1-hook = 300\n";
        RecordsSession records("");
        records.start(h.world(), h.images(), h.screen(), false);
        records.showAids(false, on == 1);
        h.startLevel(LEVEL_1, ITEM_HOOK);
        for (int t = 0; t < 30; t++) {
            h.frame("");
            records.beforeTick();
            h.world().animate();
            records.afterTick();
            h.world().render();
            std::uint64_t hash = 14695981039346656037ull;
            for (int y = 0; y < 320; y++)
                for (int x = 0; x < 480; x++) {
                    hash ^= static_cast<std::uint32_t>(getpixel(h.screen(), x, y));
                    hash *= 1099511628211ull;
                }
            shown[on].push_back(hash);
        }
        records.stop();
    }
    if (before)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The ghost walks off along its route while the live cat stands.
    int differ = 0;
    for (std::size_t t = 0; t < shown[0].size(); t++)
        differ += shown[0][t] != shown[1][t];
    EXPECT_GT(differ, 10);
}

}
