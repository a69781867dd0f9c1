// The timer and its splits, from recorded games: a run's splits are its
// levels' times (deaths counted, pauses not), a second run splits against
// the first, the sum of the best splits adds up, the victory screen shows
// them; and times made with an assist are kept apart, never replacing the
// plain ones.
#include "BestTimes.h"
#include "headless/PlayHarness.h"
#include "records/Bests.h"
#include "records/PlayAids.h"
#include "records/Recording.h"
#include "records/SplitsFile.h"
#include "records/TitleDemo.h"
#include "GameDir.h"
#include "Stderr.h"
#include "TempFolderTest.h"
#include "TimedTick.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The shipped routes as the player's game from the title to the victory,
// each tick timed by bests; extraIdle ticks of standing still at the start
// of the first level make a slower game.
void playShippedGame(PlayHarness& h, Bests& bests, int extraIdle = 0, SplitsFile* file = nullptr, int pauseTicks = 0)
{
    World& world = h.world();
    const auto input = [&](unsigned buttons) {
        world.getControls()->playBack(true, buttons);
        world.userInput();
        if (file)
            file->look(world, bests);
    };
    Recording game;
    ASSERT_TRUE(TitleDemo::shippedGame(game));
    RecordingCursor draws(game);
    world.setItemSource([&draws]() { return draws.nextDraw(); });
    const auto tick = [&]() {
        bests.beforeTick(world);
        world.animate();
        bests.afterTick(world);
        if (file)
            file->look(world, bests);
    };
    bool idled = false;
    for (RecordingCursor frame(game); !frame.atEnd(); frame.advance()) {
        if (!idled && world.getGameState() == WS_PLAYING) {
            idled = true;
            input(0);
            for (int t = 0; t < extraIdle; t++)
                tick();
            if (pauseTicks) {
                tick();
                input(1u << BUTTON_PAUSE);
                for (int t = 0; t < pauseTicks; t++)
                    tick();
                input(0);
                input(1u << BUTTON_PAUSE);
                input(0);
            }
        }
        for (int t = 0; t < frame.nextTicks(); t++)
            tick();
        input(frame.nextButtons());
    }
    world.getControls()->playBack(false);
    world.setItemSource(nullptr);
}

TEST(TimerClock, TicksAsMinutesSecondsAndHundredths)
{
    EXPECT_EQ("00:00.00", BestTimes::clock(0));
    EXPECT_EQ("00:00.05", BestTimes::clock(1));
    EXPECT_EQ("00:01.00", BestTimes::clock(20));
    EXPECT_EQ("01:02.35", BestTimes::clock(1247));
    EXPECT_EQ("00:00.50", BestTimes::clock(-10));   // a split's lead has its sign apart
}

TEST(Timer, ARunSplitsAtEachLevelAndTheNextRunSplitsAgainstIt)
{
    Bests bests("");
    PlayHarness h(gameDir());
    playShippedGame(h, bests, 20);
    ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
    ASSERT_EQ(3u, bests.runSplits().size());
    const PLAYER_ITEM items[] = {ITEM_HOOK, ITEM_SHOVEL, ITEM_ROCKETLAUNCHER};
    int sum = 0;
    for (int level = 0; level < 3; level++) {
        const Bests::Split split = bests.runSplits()[level];
        EXPECT_EQ(level, split.levelIndex);
        EXPECT_EQ(bests.levelBest(level, items[level]), split.ticks);
        EXPECT_EQ(Bests::NONE, split.bestBefore);
        sum += split.ticks;
    }
    EXPECT_EQ(sum, bests.runTicksNow());
    EXPECT_EQ(sum, bests.sumOfBestSplits());
    const int slowFirst = bests.runSplits()[0].ticks;

    // Back to the title and again, without the idle ticks: ahead on the
    // first split by exactly them, level with the best on the others.
    h.world().getControls()->playBack(true, 1u << BUTTON_JUMP);
    h.world().userInput();
    h.world().getControls()->playBack(true, 0);
    h.world().userInput();
    h.world().getControls()->playBack(false);
    ASSERT_EQ(WS_START, h.world().getGameState());
    playShippedGame(h, bests);
    ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
    ASSERT_EQ(3u, bests.runSplits().size());
    EXPECT_EQ(slowFirst, bests.runSplits()[0].bestBefore);
    EXPECT_EQ(slowFirst - 20, bests.runSplits()[0].ticks);
    EXPECT_EQ(bests.runSplits()[1].bestBefore, bests.runSplits()[1].ticks);
    EXPECT_EQ(sum - 20, bests.sumOfBestSplits());
}

// Deaths are on the level's clock and pauses are not.
TEST(Timer, TheLevelClockCountsDeathsAndLeavesPausesOut)
{
    Bests bests("");
    PlayHarness h(gameDir());
    h.startLevel(LEVEL_1, ITEM_HOOK);
    const auto tick = [&](const std::string& keys) { timedTick(h, bests, keys); };
    int played = 0;
    for (; played < 10; played++)
        tick("");
    tick("X");   // a restart: a death, and the level built again
    played++;
    for (int i = 0; i < 40; i++, played++)
        tick("");
    ASSERT_EQ(2, h.cat().getLives());
    EXPECT_EQ(played, bests.levelTicksNow());
    tick("P");
    for (int i = 0; i < 30; i++)
        tick("");
    ASSERT_TRUE(h.world().isPaused());
    EXPECT_EQ(played, bests.levelTicksNow());
    EXPECT_EQ(played, bests.runTicksNow());
}

class AssistedBests : public TempFolderTest
{};

// An assisted game's times go under their own names: a faster assisted
// level never takes the place of the plain best, and is shown apart.
TEST_F(AssistedBests, AreKeptApartAndNeverReplaceThePlainOnes)
{
    const std::string folder = dir + "/pounce";
    {
        Bests plain(folder);
        plain.load();
        PlayHarness h(gameDir());
        playShippedGame(h, plain, 20);
        plain.gameEnded(Recording());
    }
    Bests bests(folder);
    bests.load();
    const int plainLevel = bests.levelBest(0, ITEM_HOOK);
    const int plainRun = bests.runBest();
    ASSERT_NE(Bests::NONE, plainLevel);
    {
        PlayHarness h(gameDir());
        h.world().setAssists(50, false);
        playShippedGame(h, bests);
        ASSERT_TRUE(bests.runIsAssisted());
        bests.gameEnded(Recording());
    }
    Bests again(folder);
    again.load();
    EXPECT_EQ(plainLevel, again.levelBest(0, ITEM_HOOK));
    EXPECT_EQ(plainRun, again.runBest());
    EXPECT_EQ(plainLevel - 20, again.assistedLevelBest(0, ITEM_HOOK));
    std::ifstream table(folder + "/bests.cfg");
    std::stringstream text;
    text << table.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("assist-run = "));
    EXPECT_NE(std::string::npos, text.str().find("assist-split-l1 = "));
    EXPECT_NE(std::string::npos, text.str().find("split-l3 = "));
}

// With the timer on, the victory screen shows the run's splits and sum of
// best in its top left corner; with it off, the screen is as it was.
TEST(Timer, TheVictoryScreenShowsTheSplitsWhenTheTimerIsOn)
{
    Bests bests("");
    PlayHarness h(gameDir());
    PlayAids aids(bests);
    h.world().setOverlay(&aids);
    playShippedGame(h, bests);
    ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
    h.world().render();
    BITMAP* plain = create_bitmap(480, 320);
    blit(h.screen(), plain, 0, 0, 0, 0, 480, 320);
    aids.showTimer(true);
    EXPECT_TRUE(h.world().hasNewPicture());
    h.world().render();
    int differ = 0;
    for (int y = 0; y < 320; y++)
        for (int x = 0; x < 480; x++)
            if (getpixel(plain, x, y) != getpixel(h.screen(), x, y)) {
                differ++;
                ASSERT_TRUE(x < 240 && y < 120) << x << "," << y;
            }
    EXPECT_GT(differ, 0);
    destroy_bitmap(plain);
    h.world().setOverlay(nullptr);
}

}

namespace {

class SplitsFileTest : public TempFolderTest
{};

// A whole run, paused once in level 1: the file says so line by line, and
// its splits add up to the run's time.
TEST_F(SplitsFileTest, AWholeRunIsWrittenEventByEvent)
{
    const std::string path = dir + "/splits.txt";
    Bests bests("");
    PlayHarness h(gameDir());
    {
        SplitsFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        playShippedGame(h, bests, 0, &file, 30);
        ASSERT_EQ(WS_YOU_WIN, h.world().getGameState());
    }
    const std::vector<Bests::Split>& splits = bests.runSplits();
    ASSERT_EQ(3u, splits.size());
    const int run = bests.runTicksNow();
    std::ostringstream expected;
    expected << "start 0\n"
             << "pause 1\n"
             << "resume 1\n";
    int sum = 0;
    for (const Bests::Split& split : splits) {
        sum += split.ticks;
        expected << "split " << split.levelIndex + 1 << " " << split.ticks << " " << sum << "\n";
    }
    expected << "end " << run << " victory\n";
    EXPECT_EQ(sum, run);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(expected.str(), text.str());
}

TEST_F(SplitsFileTest, AFileThatCannotBeWrittenIsOneLine)
{
    SplitsFile file;
    std::string error;
    EXPECT_FALSE(file.open(dir + "/no/such/folder/splits.txt", error));
    EXPECT_NE(std::string::npos, error.find("no/such/folder"));
    EXPECT_EQ(std::string::npos, error.find('\n'));
}

}

namespace {

// What stands at the path before: the splits go to what may take them
// without waiting, and nothing is written through a link.
TEST_F(SplitsFileTest, ALinkOrAFifoWithNoReaderIsRefusedAtOnce)
{
    struct Row
    {
        const char* before;
        std::function<void(const std::string& path)> make;
        bool opened;
        const char* said;
    };
    const std::string other = dir + "/other";
    const Row rows[] = {
        {"nothing", [](const std::string&) {}, true, ""},
        {"a link to the player's file", [&](const std::string& p) { symlink(other.c_str(), p.c_str()); }, false,
         "is a symbolic link"},
        {"a dangling link", [&](const std::string& p) { symlink((dir + "/nowhere").c_str(), p.c_str()); }, false,
         "is a symbolic link"},
        {"a FIFO with no reader", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, false,
         "a FIFO that no one reads"},
        {"a folder", [](const std::string& p) { mkdir(p.c_str(), 0700); }, false, "splits"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        const std::string path = dir + "/splits";
        std::filesystem::remove_all(path);
        std::ofstream(other) << "the player's";
        row.make(path);
        SplitsFile file;
        std::string error;
        EXPECT_EQ(row.opened, file.open(path, error)) << error;
        EXPECT_NE(std::string::npos, error.find(row.said)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n'));
        std::ifstream in(other);
        std::string kept;
        std::getline(in, kept);
        EXPECT_EQ("the player's", kept);
        EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere"));
    }
}

// A stream that fails during play is said once, and play goes on.
TEST_F(SplitsFileTest, AStreamThatFailsDuringPlayIsOneLine)
{
    Bests bests("");
    PlayHarness h(gameDir());
    SplitsFile file;
    std::string error;
    ASSERT_TRUE(file.open("/dev/full", error)) << error;
    const std::string said = stderrOf([&] { playShippedGame(h, bests, 0, &file, 30); });
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState());
    EXPECT_EQ("pounce: the splits are no longer written to /dev/full (No space left on device)\n", said);
    EXPECT_FALSE(file.isOpen());
}

}

namespace {

// The help board holds play as a pause does, and a game over ends the run
// then, not later as a quit.
TEST_F(SplitsFileTest, TheHelpIsAPauseAndAGameOverEndsTheRun)
{
    const std::string path = dir + "/splits.txt";
    Bests bests("");
    PlayHarness h(gameDir());
    h.startLevel(LEVEL_1, ITEM_HOOK);
    {
        SplitsFile file;
        std::string error;
        ASSERT_TRUE(file.open(path, error)) << error;
        // As the game's loop looks: after the input frame and after the tick.
        const auto tick = [&](const std::string& keys) {
            h.frame(keys);
            file.look(h.world(), bests);
            bests.beforeTick(h.world());
            h.world().animate();
            bests.afterTick(h.world());
            file.look(h.world(), bests);
        };
        for (int t = 0; t < 5; t++)
            tick("");
        tick("H");
        for (int t = 0; t < 5; t++)
            tick("");
        tick("H");
        for (int t = 0; t < 2000 && h.world().getGameState() != WS_GAME_OVER; t++)
            tick(t % 2 ? "" : "X");
        ASSERT_EQ(WS_GAME_OVER, h.world().getGameState());
        for (int t = 0; t < 200 && h.world().getGameState() != WS_START; t++)
            tick(t % 2 ? "" : "S");
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("start 0", lines[0]);
    EXPECT_EQ(0u, lines[1].rfind("pause ", 0)) << lines[1];
    EXPECT_EQ(0u, lines[2].rfind("resume ", 0)) << lines[2];
    EXPECT_EQ(lines[1].substr(6), lines[2].substr(7)) << "the help was timed";
    EXPECT_EQ(4u, lines.size()) << lines.back();
    EXPECT_NE(std::string::npos, lines[3].find(" gameover")) << lines[3];
}

}
