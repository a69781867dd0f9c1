// Recorded input scripts played through the real game: every level can be
// finished with every item, from its spawn cell to its exit without losing a
// life, and the whole game can be played from the title to the victory screen.
// The scripts live in tests/replays (tools/levelsearch finds them); a script
// that stops reaching the exit means a level or the cat's physics has changed.
#include "PlayHarness.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// How many ticks of the cat's state a failure shows.
const std::size_t TRACE_TICKS = 40;

std::string gameDir()
{
    // The harness wants the folder that holds res/, as the game does.
    return std::filesystem::path(POUNCE_RES_DIR).parent_path().string();
}

const char* itemName(PLAYER_ITEM item)
{
    switch (item) {
    case ITEM_SHOVEL: return "shovel";
    case ITEM_ROCKETLAUNCHER: return "rocket";
    case ITEM_HOOK: return "hook";
    }
    return "none";
}

std::string replayPath(LEVEL_ENUM level, PLAYER_ITEM item, const std::string& detour = "")
{
    return std::string(POUNCE_SOURCE_DIR) + "/tests/replays/l" + std::to_string(level + 1) + "-" +
           itemName(item) + detour + ".txt";
}

std::vector<std::string> keysPerTick(const InputScript& script)
{
    std::vector<std::string> keys;
    for (const auto& run : script.runs)
        keys.insert(keys.end(), run.first, run.second.empty() ? "-" : run.second);
    return keys;
}

// What one level's replay did, with the last ticks of the cat's state.
struct LevelRun
{
    int played = 0;
    bool died = false;
    std::string trace;
};

// Plays the level's script from the current tick until the game leaves play
// or the cat starts dying.
LevelRun playLevel(PlayHarness& h, LEVEL_ENUM level, PLAYER_ITEM item, const std::string& detour = "")
{
    const InputScript script = InputScript::load(replayPath(level, item, detour));
    const std::vector<std::string> keys = keysPerTick(script);
    std::deque<std::string> last;
    LevelRun run;
    const int first = h.ticks();
    run.played = h.play(script, [&](PlayHarness& p) {
        last.push_back(keys[p.ticks() - first - 1] + "\t" + p.catState());
        if (last.size() > TRACE_TICKS)
            last.pop_front();
        run.died = run.died || p.cat().getAction() == ACTION_DYING || p.cat().getLives() < 3;
        return run.died || p.world().getGameState() != WS_PLAYING;
    });
    std::ostringstream out;
    out << "last ticks of " << replayPath(level, item, detour) << " (keys, then the cat after the tick):\n";
    for (const std::string& line : last)
        out << "  " << line << "\n";
    run.trace = out.str();
    return run;
}

struct ReplayCase
{
    LEVEL_ENUM level;
    PLAYER_ITEM item;
};

void PrintTo(const ReplayCase& c, std::ostream* out)
{
    *out << "level " << c.level + 1 << " with the " << itemName(c.item);
}

class LevelReplayTest : public testing::TestWithParam<ReplayCase>
{
};

TEST_P(LevelReplayTest, ReachesTheExitWithoutLosingALife)
{
    const ReplayCase c = GetParam();
    PlayHarness h(gameDir());
    h.startLevel(c.level, c.item);
    ASSERT_EQ(WS_PLAYING, h.world().getGameState());

    const LevelRun run = playLevel(h, c.level, c.item);

    EXPECT_FALSE(run.died) << "the cat died\n" << run.trace;
    EXPECT_EQ(3, h.cat().getLives()) << run.trace;
    if (c.level == LEVEL_3) {
        EXPECT_EQ(WS_YOU_WIN, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
    } else {
        EXPECT_EQ(WS_PRELEVEL, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
        EXPECT_EQ(c.level + 1, h.world().getLevelIndex());
    }
}

const ReplayCase CASES[] = {
    {LEVEL_1, ITEM_SHOVEL}, {LEVEL_1, ITEM_ROCKETLAUNCHER}, {LEVEL_1, ITEM_HOOK},
    {LEVEL_2, ITEM_SHOVEL}, {LEVEL_2, ITEM_ROCKETLAUNCHER}, {LEVEL_2, ITEM_HOOK},
    {LEVEL_3, ITEM_SHOVEL}, {LEVEL_3, ITEM_ROCKETLAUNCHER}, {LEVEL_3, ITEM_HOOK},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ReplayCase>& info) {
                             return "L" + std::to_string(info.param.level + 1) + "_" + itemName(info.param.item);
                         });

// The rope pull that once never ended: thrown left from the cracked rock in
// the lake hall, the hook pulls the cat onto one pad of the lava lake and, from
// where it lands, into the other, which sent it back. The teleport ends the
// pull, and the run goes on to the exit.
TEST(LevelReplayTest, ARopePullOverThePadsOfTheLakeHallEnds)
{
    PlayHarness h(gameDir());
    h.startLevel(LEVEL_3, ITEM_HOOK);

    const LevelRun run = playLevel(h, LEVEL_3, ITEM_HOOK, "-rope-over-pads");

    EXPECT_FALSE(run.died) << run.trace;
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
}

// Through the screens like a player: Space on the title and on each pre-level
// screen (let go before the next press), each level with the replay of the
// item the game handed out, and Space on the victory screen back to the title.
// With this seed the C library hands out three different items.
TEST(GameReplayTest, TitleThroughTheThreeLevelsToVictory)
{
    const unsigned SEED = 25;
    PlayHarness h(gameDir(), SEED);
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
        const LevelRun run = playLevel(h, level, item);
        ASSERT_FALSE(run.died) << run.trace;
        ASSERT_NE(WS_PLAYING, h.world().getGameState()) << "the script ended before the exit\n" << run.trace;
    }
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState());
    EXPECT_EQ(3, h.cat().getLives());

    h.step("S");
    EXPECT_EQ(WS_START, h.world().getGameState());
}

} // namespace
