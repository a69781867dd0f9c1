// Best times: a level played to its exit through the real game is timed in
// ticks (pauses left out), a faster one replaces it, a slower or an equal one
// does not; each new best is saved with the game's recording and read back;
// missing, garbled and unwritable saves cost one line at most and never the
// game.
#include "records/Bests.h"
#include "headless/PlayHarness.h"
#include "records/Recording.h"
#include "records/TitleDemo.h"
#include "GameDir.h"
#include "Stderr.h"
#include "TimedTick.h"
#include "TestAllegro.h"
#include "files/FileLock.h"
#include "files/SafeSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
class BestsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("pounce-bests-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        folder = (root / "pounce").string();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Level 1 with the hook along its proven route, after idle ticks (and
    // as many more paused ones); answers the ticks played in the level.
    int playLevel1(Bests& bests, int idle, int paused = 0)
    {
        PlayHarness h(gameDir());
        h.startLevel(LEVEL_1, ITEM_HOOK);
        const auto tick = [&](const std::string& keys) { timedTick(h, bests, keys); };
        for (int i = 0; i < idle; i++)
            tick("");
        if (paused) {
            tick("P");
            for (int i = 0; i < paused; i++)
                tick("");
            tick("P");
        }
        const InputScript script = InputScript::load(routePath("l1-hook.txt"));
        int played = idle + (paused ? 2 : 0);
        for (const auto& run : script.runs)
            for (int i = 0; i < run.first && h.world().getGameState() == WS_PLAYING; i++, played++)
                tick(run.second);
        EXPECT_EQ(WS_PRELEVEL, h.world().getGameState()) << "the route did not reach the exit";
        return played;
    }

    std::filesystem::path root;
    std::string folder;
};

Recording aGame(int frames)
{
    Recording game;
    for (int i = 0; i < frames; i++)
        game.addFrame(1, 0);
    return game;
}

TEST_F(BestsTest, ANewBestIsSavedWithItsRecordingAndASlowerRunIsNot)
{
    {
        Bests bests(folder);
        bests.load();
        EXPECT_EQ(Bests::NONE, bests.levelBest(0, ITEM_HOOK));
        const int ticks = playLevel1(bests, 0);
        EXPECT_EQ(ticks, bests.levelBest(0, ITEM_HOOK));
        EXPECT_EQ(Bests::NONE, bests.levelBest(0, ITEM_SHOVEL));
        bests.gameEnded(aGame(3));
    }
    Bests read(folder);
    read.load();
    const int best = read.levelBest(0, ITEM_HOOK);
    EXPECT_GT(best, 0);
    Recording saved;
    std::string error;
    ASSERT_TRUE(Recording::load(Bests::recordingPath(folder, "l1-hook"), saved, error)) << error;
    EXPECT_EQ(3, saved.totalFrames());

    struct Later
    {
        const char* what;
        int idle;
        int paused;
    };
    const Later laterRuns[] = {
        {"slower by ten ticks, and a pause that does not count", 10, 30},
        {"as fast as the best", 0, 0},
    };
    for (const Later& later : laterRuns) {
        SCOPED_TRACE(later.what);
        playLevel1(read, later.idle, later.paused);
        EXPECT_EQ(best, read.levelBest(0, ITEM_HOOK));
        read.gameEnded(aGame(9));
        ASSERT_TRUE(Recording::load(Bests::recordingPath(folder, "l1-hook"), saved, error)) << error;
        EXPECT_EQ(3, saved.totalFrames()) << "the best's recording was replaced";
    }

    Bests again(folder);
    again.load();
    EXPECT_EQ(best, again.levelBest(0, ITEM_HOOK));
}

TEST_F(BestsTest, PausedTicksAreNotTimed)
{
    Bests straight("");
    const int played = playLevel1(straight, 0);
    Bests paused("");
    playLevel1(paused, 0, 30);
    // Of the pause only the tick after the key that ends it is play: the cat
    // idles in it.
    EXPECT_EQ(straight.levelBest(0, ITEM_HOOK) + 1, paused.levelBest(0, ITEM_HOOK));
    EXPECT_EQ(played, straight.levelBest(0, ITEM_HOOK));
}

struct BadSave
{
    const char* name;
    const char* content;   // of bests.cfg; nullptr: no file
    int lines;             // on stderr
};

TEST_F(BestsTest, MissingOrGarbledSavesAreNoBestsAndSayOneLineAtMost)
{
    const BadSave cases[] = {
        {"missing", nullptr, 0},
        {"garbled value", "[bests]\nl1-hook = soon\n", 1},
        {"negative value", "[bests]\nl1-hook = -5\nrun = 0\n", 2},
        {"binary", "\x01\x02\xff\xfe\x00garbage", 0},
    };
    for (const BadSave& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.content)
            std::ofstream(folder + "/bests.cfg") << c.content;
        testing::internal::CaptureStderr();
        Bests bests(folder);
        bests.load();
        EXPECT_EQ(Bests::NONE, bests.levelBest(0, ITEM_HOOK));
        EXPECT_EQ(Bests::NONE, bests.runBest());
        bests.levelBest(0, ITEM_HOOK);   // asked again: nothing said again
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.lines, std::count(said.begin(), said.end(), '\n')) << said;
    }
}

TEST_F(BestsTest, AnUnwritableFolderCostsOneLineAndTheGamePlaysOn)
{
    // The data folder's place is taken by a file: nothing can be made there.
    std::ofstream(root / "pounce") << "a file";
    Bests bests(folder);
    bests.load();
    playLevel1(bests, 0);
    testing::internal::CaptureStderr();
    bests.gameEnded(aGame(2));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("best times not saved")) << said;
    EXPECT_GT(bests.levelBest(0, ITEM_HOOK), 0) << "kept for this session";
}

TEST(BestsText, SecondsWithOneDecimal)
{
    const std::pair<int, const char*> rows[] = {{1, "0.1"}, {274, "13.7"}, {20, "1.0"}, {3, "0.2"}, {1201, "60.1"}};
    for (const auto& row : rows)
        EXPECT_EQ(row.second, Bests::seconds(row.first)) << row.first << " ticks";
    EXPECT_EQ("l2-rocket", Bests::levelKey(1, ITEM_ROCKETLAUNCHER));
}

}

namespace {

// The shipped routes as the player's game from the title to the victory, on
// h's World showing the times of bests, which times every tick.
void playShippedGame(PlayHarness& h, Bests& bests)
{
    World& world = h.world();
    world.setBests(&bests);
    Recording game;
    ASSERT_TRUE(TitleDemo::shippedGame(game));
    RecordingCursor draws(game);
    world.setItemSource([&draws]() { return draws.nextDraw(); });
    for (RecordingCursor frame(game); !frame.atEnd(); frame.advance()) {
        for (int t = 0; t < frame.nextTicks(); t++) {
            bests.beforeTick(world);
            world.animate();
            bests.afterTick(world);
        }
        world.getControls()->playBack(true, frame.nextButtons());
        world.userInput();
    }
    world.getControls()->playBack(false);
    world.setItemSource(nullptr);
}

// A whole game from the title along the shipped routes, timed: the run's
// time is the three levels' together, a first one is a best, and the
// victory screen shows it beside its prompt. A game that did not start at
// level 1 is no run.
TEST_F(BestsTest, AWholeRunIsTimedAndTheVictoryScreenShowsIt)
{
    Bests bests(folder);
    PlayHarness h(gameDir());
    World& world = h.world();
    playShippedGame(h, bests);
    ASSERT_EQ(WS_YOU_WIN, world.getGameState());
    const int levels =
        bests.levelBest(0, ITEM_HOOK) + bests.levelBest(1, ITEM_SHOVEL) + bests.levelBest(2, ITEM_ROCKETLAUNCHER);
    EXPECT_EQ(levels, bests.lastRunTicks());
    EXPECT_TRUE(bests.lastRunWasBest());
    EXPECT_EQ(levels, bests.runBest());

    world.render();
    BITMAP* withTime = create_bitmap(480, 320);
    blit(h.screen(), withTime, 0, 0, 0, 0, 480, 320);
    world.setBests(nullptr);
    world.render();
    int differ = 0;
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 480; x++)
            if (getpixel(withTime, x, y) != getpixel(h.screen(), x, y)) {
                differ++;
                EXPECT_TRUE(x < 260 && y >= 290) << "the time covers the picture at " << x << "," << y;
            }
    destroy_bitmap(withTime);
    EXPECT_GT(differ, 0) << "no time on the victory screen";

    Bests partial("");
    PlayHarness later(gameDir());
    later.startLevel(LEVEL_3, ITEM_ROCKETLAUNCHER);
    const InputScript script = InputScript::load(routePath("l3-rocket.txt"));
    for (const auto& run : script.runs)
        for (int i = 0; i < run.first && later.world().getGameState() == WS_PLAYING; i++) {
            later.frame(run.second);
            partial.beforeTick(later.world());
            later.world().animate();
            partial.afterTick(later.world());
        }
    ASSERT_EQ(WS_YOU_WIN, later.world().getGameState());
    EXPECT_GT(partial.levelBest(2, ITEM_ROCKETLAUNCHER), 0);
    EXPECT_EQ(Bests::NONE, partial.lastRunTicks());
    EXPECT_EQ(Bests::NONE, partial.runBest());
}

// Only a faster run is "a new best!": the same game again ties the best, says
// so on the victory screen, and keeps the best's recordings.
TEST_F(BestsTest, ARunAsFastAsTheBestIsNoNewBestAndKeepsItsRecordings)
{
    const auto timeBand = [](PlayHarness& h) {
        h.world().render();
        std::vector<int> band;
        for (int y = 290; y < 320; y++)
            for (int x = 0; x < 260; x++)
                band.push_back(getpixel(h.screen(), x, y));
        return band;
    };
    Bests bests(folder);
    bests.load();
    std::vector<int> firstTime;
    {
        PlayHarness h(gameDir());
        playShippedGame(h, bests);
        ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
        firstTime = timeBand(h);
    }
    ASSERT_TRUE(bests.lastRunWasBest());
    const int best = bests.runBest();
    bests.gameEnded(aGame(3));

    {
        PlayHarness h(gameDir());
        playShippedGame(h, bests);
        ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
        EXPECT_EQ(best, bests.lastRunTicks());
        EXPECT_FALSE(bests.lastRunWasBest());
        EXPECT_EQ(best, bests.runBest());
        EXPECT_NE(firstTime, timeBand(h)) << "the tie is shown as a new best";
    }
    bests.gameEnded(aGame(9));
    for (const char* name : {"run", "l1-hook", "l2-shovel", "l3-rocket"}) {
        Recording saved;
        std::string error;
        ASSERT_TRUE(Recording::load(Bests::recordingPath(folder, name), saved, error)) << name << ": " << error;
        EXPECT_EQ(3, saved.totalFrames()) << name << " was replaced";
    }
}

}

namespace {

// A game the player took over from a replay is not timed, up to the title.
TEST_F(BestsTest, AGameTakenOverFromAReplayIsNotTimed)
{
    Bests bests("");
    bests.skipGameUnderWay();
    playLevel1(bests, 0);
    EXPECT_EQ(Bests::NONE, bests.levelBest(0, ITEM_HOOK));
}

}

namespace {

// The saved best of l1-hook and the frames of its recording (a game of as
// many frames as ticks is saved with each best here, so the two must agree).
std::pair<int, int> savedBest(const std::string& folder)
{
    Bests bests(folder);
    bests.load();
    Recording game;
    std::string error;
    const int frames = Recording::load(Bests::recordingPath(folder, "l1-hook"), game, error) ? game.totalFrames() : -1;
    return {bests.levelBest(0, ITEM_HOOK), frames};
}

void offerAndSave(Bests& bests, int ticks)
{
    bests.offer("l1-hook", ticks);
    bests.gameEnded(aGame(ticks));
}

// Two windows opened on the same folder, each saving ever better times many
// times over, one always slower than the other: the faster's best is never
// lost, the table a reader sees is never empty, torn or worse than before,
// and at the end the best is the fastest time with its own recording.
TEST_F(BestsTest, TwoWindowsSavingAtOnceKeepTheBetterBestWithItsRecording)
{
    const int ROUNDS = 120;
    const int FAST = 1000;
    const int SLOW = 3000;
    std::filesystem::create_directories(folder);
    std::vector<pid_t> windows;
    for (const int start : {SLOW, FAST}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Bests bests(folder);
            bests.load();
            for (int i = 0; i < ROUNDS; i++)
                offerAndSave(bests, start - i);
            _exit(testing::Test::HasFailure() ? 1 : 0);
        }
        windows.push_back(child);
    }
    int seen = INT_MAX;
    int reads = 0;
    for (int running = 2; running > 0;) {
        std::ifstream file(folder + "/bests.cfg", std::ios::binary);
        if (file) {   // once opened, the file must be whole
            const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const size_t at = table.find("l1-hook = ");
            ASSERT_NE(std::string::npos, at) << "a torn or empty table:\n" << table;
            const int best = std::atoi(table.c_str() + at + 10);
            ASSERT_GT(best, 0) << table;
            ASSERT_LE(best, seen) << "a best got worse";
            seen = best;
            reads++;
        }
        running = 0;
        for (pid_t& window : windows)
            if (window > 0) {
                int status = 0;
                if (waitpid(window, &status, WNOHANG) == window) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                    window = 0;
                } else {
                    running++;
                }
            }
    }
    EXPECT_GT(reads, 0);
    const int fastest = FAST - ROUNDS + 1;
    EXPECT_EQ(std::make_pair(fastest, fastest), savedBest(folder));
    // Only the best's recording is left of all those saved.
    int recordings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        recordings += entry.path().extension() == ".rec";
    EXPECT_EQ(1, recordings);
}

// A crash at each step of saving a new best (the recording's save, then the
// table's): the table keeps a best, old or new, and that best's recording;
// the next save clears what the crash left.
TEST_F(BestsTest, ACrashAtAnyStepOfANewBestKeepsTheTableWithItsRecording)
{
    const int STEPS_PER_SAVE = 5;
    const int OLD = 300;
    const int NEW = 200;
    for (const bool legacyName : {false, true}) {
        for (int crashAt = 0; crashAt <= 2 * STEPS_PER_SAVE; crashAt++) {
            SCOPED_TRACE(std::string(legacyName ? "best-l1-hook.rec" : "best-l1-hook-300.rec") + ", step " +
                         std::to_string(crashAt));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            if (legacyName) {
                std::ofstream(folder + "/bests.cfg") << "[bests]\nl1-hook = " << OLD << "\n";
                std::string error;
                ASSERT_TRUE(aGame(OLD).save(folder + "/best-l1-hook.rec", error)) << error;
            } else {
                Bests first(folder);
                offerAndSave(first, OLD);
            }
            ASSERT_EQ(std::make_pair(OLD, OLD), savedBest(folder));

            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                static int stepsLeft;
                stepsLeft = crashAt;
                setSaveStepHook([](SaveStep, const std::string&) {
                    if (stepsLeft-- == 0)
                        _exit(0);
                    return true;
                });
                Bests window(folder);
                window.load();
                offerAndSave(window, NEW);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            const std::pair<int, int> best = savedBest(folder);
            EXPECT_EQ(best.first, best.second) << "the table names another game's recording";
            EXPECT_TRUE(best.first == OLD || best.first == NEW) << best.first;
            if (crashAt == 2 * STEPS_PER_SAVE) {
                EXPECT_EQ(NEW, best.first);
            }

            // The next best clears what the crash left.
            Bests later(folder);
            later.load();
            offerAndSave(later, NEW / 2);
            EXPECT_EQ(std::make_pair(NEW / 2, NEW / 2), savedBest(folder));
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, std::vector<std::string>({".lock", "best-l1-hook-100.rec", "bests.cfg"}));
        }
    }
}

// A time as fast as the best is not a new best, in this window or merged
// with another's.
TEST_F(BestsTest, ATimeAsFastAsTheBestIsNotANewOne)
{
    Bests first(folder);
    first.load();
    Bests second(folder);
    second.load();
    offerAndSave(first, 150);
    second.offer("l1-hook", 150);
    second.gameEnded(aGame(7));
    EXPECT_EQ(std::make_pair(150, 150), savedBest(folder));
    first.offer("l1-hook", 150);
    EXPECT_EQ(150, first.levelBest(0, ITEM_HOOK));
}

// A table that could not be read is never saved over, nor its recordings.
TEST_F(BestsTest, ATableThatCouldNotBeReadIsKept)
{
    std::filesystem::create_directories(folder + "/bests.cfg");
    testing::internal::CaptureStderr();
    Bests bests(folder);
    bests.load();
    offerAndSave(bests, 100);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("best times not saved")) << said;
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/bests.cfg"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/best-l1-hook-100.rec"));
}

// A folder held by another program for longer than a save waits: the save
// is skipped with one line, and the next game's end saves the first game's
// best with the first game's recording.
TEST_F(BestsTest, ABestNotSavedForAHeldFolderIsSavedWithItsGameAtTheNextEnd)
{
    std::filesystem::create_directories(folder);
    Bests bests(folder);
    bests.load();
    std::string said;
    {
        FileLock holder(folder);
        ASSERT_TRUE(holder.held());
        said = stderrOf([&] { offerAndSave(bests, 120); });
    }
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("not saved this time")) << said;
    EXPECT_EQ(std::make_pair(static_cast<int>(Bests::NONE), -1), savedBest(folder));
    bests.gameEnded(aGame(5));
    EXPECT_EQ(std::make_pair(120, 120), savedBest(folder));
}

// A table save that fails takes back the recordings it would have named;
// a best's recording the table no longer names and a temporary file a
// crash left go at the next save.
TEST_F(BestsTest, ATableSaveThatFailsLeavesNoNewRecordingAndLitterIsCleared)
{
    Bests first(folder);
    first.load();
    offerAndSave(first, 300);
    setSaveStepHook([](SaveStep step, const std::string& path) {
        return step != SaveStep::WRITTEN || path.find("bests.cfg") == std::string::npos;
    });
    Bests second(folder);
    second.load();
    const std::string said = stderrOf([&] { offerAndSave(second, 200); });
    setSaveStepHook(nullptr);
    EXPECT_NE(std::string::npos, said.find("best times not saved")) << said;
    EXPECT_EQ(std::make_pair(300, 300), savedBest(folder));
    EXPECT_FALSE(std::filesystem::exists(folder + "/best-l1-hook-200.rec"));

    std::string error;
    ASSERT_TRUE(aGame(1).save(folder + "/best-l2-rocket-150.rec", error)) << error;   // no such best
    std::ofstream(folder + "/.best-l1-hook-250.rec.a1B2c3") << "torn";
    Bests later(folder);
    later.load();
    offerAndSave(later, 100);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({".lock", "best-l1-hook-100.rec", "bests.cfg"}));
}

}
