// Recorded input scripts played through the real game: every level can be
// finished with every item, from its spawn cell to its exit without losing a
// life, and the whole game can be played from the title to the victory screen,
// each at 1, 2, 3 and 7 input frames to a tick, the paces of the real loop.
// The scripts live in tests/replays and assets/demos (tools/levelsearch finds them); a script
// that stops reaching the exit means a level or the cat's physics has changed.
#include "records/ItemNames.h"
#include "headless/PlayHarness.h"
#include "GameDir.h"
#include "ReplayRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Input frames to a tick: one (the harness's own pace), 2 (the loop under a
// virtual X server, about 40 Hz), 3 (a 60 Hz display) and 7 (144 Hz).
const int FRAME_RATES[] = {1, 2, 3, 7};

std::string replayName(LEVEL_ENUM level, PLAYER_ITEM item)
{
    return "l" + std::to_string(level + 1) + "-" + itemName(item);
}

// The scripts for one input frame to a tick are the routes (routePath),
// those for more lie in a folder of their own: a held arrow gives its walking
// impulse in every frame, so the cat gets up to speed sooner and a press
// falls elsewhere.
std::string replayPath(const std::string& name, int framesPerTick)
{
    if (framesPerTick == 1)
        return routePath(name + ".txt");
    return std::string(POUNCE_SOURCE_DIR) + "/tests/replays/" + std::to_string(framesPerTick) + "-frames/" + name +
           ".txt";
}

// The level's script, by name, at the pace.
ReplayRun playLevel(PlayHarness& h, const std::string& name, int framesPerTick = 1)
{
    return playRoute(h, replayPath(name, framesPerTick));
}

struct ReplayCase
{
    LEVEL_ENUM level;
    PLAYER_ITEM item;
    int framesPerTick;
};

void PrintTo(const ReplayCase& c, std::ostream* out)
{
    *out << "level " << c.level + 1 << " with the " << itemName(c.item) << ", " << c.framesPerTick
         << " input frames to a tick";
}

class LevelReplayTest : public testing::TestWithParam<ReplayCase>
{};

TEST_P(LevelReplayTest, ReachesTheExitWithoutLosingALife)
{
    const ReplayCase c = GetParam();
    PlayHarness h(gameDir());
    h.setFramesPerTick(c.framesPerTick);
    h.startLevel(c.level, c.item);
    ASSERT_EQ(WS_PLAYING, h.world().getGameState());

    const ReplayRun run = playLevel(h, replayName(c.level, c.item), c.framesPerTick);

    EXPECT_FALSE(run.died) << "the cat died\n" << run.trace;
    EXPECT_EQ(3, h.cat().getLives()) << run.trace;
    if (c.level == LEVEL_3) {
        EXPECT_EQ(WS_YOU_WIN, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
    } else {
        EXPECT_EQ(WS_PRELEVEL, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
        EXPECT_EQ(c.level + 1, h.world().getLevelIndex());
    }
}

std::vector<ReplayCase> allCases()
{
    std::vector<ReplayCase> cases;
    for (int frames : FRAME_RATES)
        for (LEVEL_ENUM level : {LEVEL_1, LEVEL_2, LEVEL_3})
            for (PLAYER_ITEM item : {ITEM_SHOVEL, ITEM_ROCKETLAUNCHER, ITEM_HOOK})
                cases.push_back({level, item, frames});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayTest, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<ReplayCase>& info) {
                             return "L" + std::to_string(info.param.level + 1) + "_" + itemName(info.param.item) + "_" +
                                    std::to_string(info.param.framesPerTick) + "frames";
                         });

// The rope pull that once never ended: thrown left from the cracked rock in
// the lake hall, the hook pulls the cat onto one pad of the lava lake and, from
// where it lands, into the other, which sent it back. The teleport ends the
// pull, and the run goes on to the exit.
TEST(LevelReplayTest, ARopePullOverThePadsOfTheLakeHallEnds)
{
    PlayHarness h(gameDir());
    h.startLevel(LEVEL_3, ITEM_HOOK);

    const ReplayRun run = playLevel(h, "l3-hook-rope-over-pads");

    EXPECT_FALSE(run.died) << run.trace;
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
}

// Through the screens like a player: Space on the title and on each pre-level
// screen (let go before the next press), each level with the replay of the
// item the game handed out, and Space on the victory screen back to the title.
// With this seed the C library hands out three different items.
class GameReplayTest : public testing::TestWithParam<int>
{};

TEST_P(GameReplayTest, TitleThroughTheThreeLevelsToVictory)
{
    const unsigned SEED = 25;
    const int framesPerTick = GetParam();
    PlayHarness h(gameDir(), SEED);
    h.setFramesPerTick(framesPerTick);
    ASSERT_EQ(WS_START, h.world().getGameState());

    h.step("S");
    h.step("");
    for (int n = 0; n < 3; ++n) {
        const LEVEL_ENUM level = static_cast<LEVEL_ENUM>(n);
        ASSERT_EQ(WS_PRELEVEL, h.world().getGameState()) << "before level " << n + 1;
        ASSERT_EQ(n, h.world().getLevelIndex());
        const PLAYER_ITEM item = h.cat().getCurItem();
        SCOPED_TRACE(std::string("level ") + std::to_string(n + 1) + " with the " + itemName(item));

        h.step("S");
        ASSERT_EQ(WS_PLAYING, h.world().getGameState());
        h.step("");
        const ReplayRun run = playLevel(h, replayName(level, item), framesPerTick);
        ASSERT_FALSE(run.died) << run.trace;
        ASSERT_NE(WS_PLAYING, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
    }
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState());
    EXPECT_EQ(3, h.cat().getLives());

    h.step("S");
    EXPECT_EQ(WS_START, h.world().getGameState());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GameReplayTest, testing::ValuesIn(FRAME_RATES),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "frames"; });

}   // namespace
