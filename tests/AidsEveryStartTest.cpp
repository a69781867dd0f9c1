// The timer and the ghost as the settings say, in a game started every way
// the game starts one (the title's Play, a practice from the level select, a
// level select's run, a continue, --level, --pack, a replay), each with the
// aids on and off: the records are handed the settings once, as the shell
// does at its start, and the game the player then plays shows them; the
// first T then takes the timer off the picture.
#include "GameDir.h"
#include "LevelSources.h"
#include "TempFolderTest.h"

#include "headless/PlayHarness.h"
#include "levels/LevelHash.h"
#include "levels/LevelSets.h"
#include "records/Recording.h"
#include "records/RecordsSession.h"
#include "records/TitleDemo.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum StartWay
{
    FROM_TITLE,
    PRACTICE,
    LEVEL_SELECT_RUN,
    CONTINUE,
    LINE_LEVEL,
    LINE_PACK,
    LEVEL_SELECT_PACK,
    REPLAY
};

struct Way
{
    const char* name;
    StartWay way;
    bool ownLevel;   // plays a level of the player's, not the built-in first
};

// clang-format off
const Way WAYS[] = {
    {"the title's Play",          FROM_TITLE,        false},
    {"a practice",                PRACTICE,          false},
    {"a run from the level select", LEVEL_SELECT_RUN, false},
    {"a continue",                CONTINUE,          false},
    {"--level",                   LINE_LEVEL,        true},
    {"--pack",                    LINE_PACK,         true},
    {"a pack from the level select", LEVEL_SELECT_PACK, true},
    {"the game after a replay", REPLAY,            false},
};
// clang-format on

std::uint64_t pictureHash(BITMAP* picture)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < picture->h; y++)
        for (int x = 0; x < picture->w; x++) {
            hash ^= static_cast<std::uint32_t>(getpixel(picture, x, y));
            hash *= 1099511628211ull;
        }
    return hash;
}

class AidsEveryStartTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        const char* before = std::getenv("XDG_DATA_HOME");
        hadData = before != nullptr;
        keptData = before ? before : "";
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        // A best of the first level with the hook: its ghost runs off while
        // the player's cat stands.
        // The shipped game is read from the game's data, as the harness finds it.
        PlayHarness h(gameDir());
        Recording best;
        ASSERT_TRUE(TitleDemo::shippedGame(best));
        std::filesystem::create_directories(dir + "/pounce");
        std::string error;
        ASSERT_TRUE(best.save(dir + "/pounce/best-l1-hook-300.rec", error)) << error;
        std::ofstream(dir + "/pounce/bests.cfg") << "[bests]\nl1-hook = 300\n";
        replayPath = dir + "/replay.rec";
        ASSERT_TRUE(best.save(replayPath, error)) << error;
    }
    void TearDown() override
    {
        if (hadData)
            setenv("XDG_DATA_HOME", keptData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }

    // The records as the shell sets them for a game started that way, the
    // settings' aids handed over at the start; then the level played and
    // the picture of each tick, and after the first T the pictures again.
    struct Shown
    {
        bool timer, ghost;
        std::vector<std::uint64_t> pictures;
        std::vector<std::uint64_t> afterT;
    };
    Shown play(const Way& way, bool timer, bool ghost, bool pressT = true)
    {
        const std::vector<unsigned char> own = compiledMap(CORRIDOR_LEVEL);
        const std::vector<std::string> hashes = {levelHash(own)};
        PlayHarness h(gameDir(), 1, way.ownLevel ? own : std::vector<unsigned char>());
        RecordsSession records("");
        if (way.way == LINE_LEVEL)
            records.setOwnLevels(hashes, "");
        if (way.way == LINE_PACK)
            records.setOwnLevels(hashes, "pnight", "Night");
        if (way.way == REPLAY) {
            LevelSet pack;
            EXPECT_TRUE(records.readReplay(
                replayPath, [] { return std::vector<LevelSet>(); }, pack));
        }
        records.start(h.world(), h.images(), h.screen(), false);
        records.showAids(timer, ghost);
        switch (way.way) {
        case PRACTICE: records.switchLevels({}, BUILT_IN_PROGRESS_NAME, true); break;
        case LEVEL_SELECT_RUN:
        case CONTINUE: records.switchLevels({}, BUILT_IN_PROGRESS_NAME, false); break;
        case LEVEL_SELECT_PACK: records.switchLevels(hashes, "pnight", false, "Night"); break;
        case REPLAY:
            // The game the replay hands over is not timed; the player's next
            // one, from the title, is.
            records.replayOver();
            h.world().setGameState(WS_START);
            records.beforeTick();
            records.afterTick();
            break;
        default: break;
        }
        Shown shown{records.isTimerShown(), records.isGhostShown(), {}, {}};
        h.startLevel(LEVEL_1, ITEM_HOOK);
        const auto run = [&](std::vector<std::uint64_t>& pictures) {
            for (int t = 0; t < 20; t++) {
                h.frame("");
                records.beforeTick();
                h.world().animate();
                records.afterTick();
                h.world().render();
                pictures.push_back(pictureHash(h.screen()));
            }
        };
        run(shown.pictures);
        // T: the timer goes (or comes), the ghost stays as it was.
        records.showAids(pressT ? !timer : timer, ghost);
        h.startLevel(LEVEL_1, ITEM_HOOK);
        run(shown.afterT);
        records.stop();
        return shown;
    }

    bool hadData = false;
    std::string keptData;
    std::string replayPath;
};

int differing(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b)
{
    int count = 0;
    for (size_t n = 0; n < a.size() && n < b.size(); n++)
        count += a[n] != b[n];
    return count;
}

TEST_F(AidsEveryStartTest, TheSettingsAidsShowInEveryWayAGameStarts)
{
    for (const Way& way : WAYS) {
        const Shown plain = play(way, false, false, false);
        for (int timer = 0; timer < 2; timer++)
            for (int ghost = 0; ghost < 2; ghost++) {
                const Shown shown = play(way, timer == 1, ghost == 1);
                const std::string what = std::string(way.name) + (timer ? ", timer" : "") + (ghost ? ", ghost" : "");
                EXPECT_EQ(shown.timer, timer == 1) << what;
                EXPECT_EQ(shown.ghost, ghost == 1) << what;
                if (!timer && !ghost) {
                    EXPECT_EQ(shown.pictures, plain.pictures) << what;
                    continue;
                }
                // Every picture of play shows the timer; the ghost, which
                // walks off, most of them.
                if (timer && !ghost) {
                    EXPECT_EQ(differing(shown.pictures, plain.pictures), 20) << what;
                }
                // The ghost's World plays the built-in levels only.
                if (ghost && !timer && !way.ownLevel) {
                    EXPECT_GT(differing(shown.pictures, plain.pictures), 10) << what;
                }
                // The first T takes the visible timer off: the picture is the
                // one without it.
                if (timer && !ghost) {
                    EXPECT_EQ(shown.afterT, plain.afterT) << what;
                }
            }
    }
}

}
