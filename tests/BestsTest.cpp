// Best times: a level played to its exit through the real game is timed in
// ticks (pauses left out), a faster one replaces it, a slower one does not;
// each new best is saved with the game's recording and read back; missing,
// garbled and unwritable saves cost one line at most and never the game.
#include "records/Bests.h"
#include "headless/PlayHarness.h"
#include "records/Recording.h"
#include "records/TitleDemo.h"
#include "GameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
        const auto tick = [&](const std::string& keys) {
            h.frame(keys);
            bests.beforeTick(h.world());
            h.world().animate();
            bests.afterTick(h.world());
        };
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
    ASSERT_TRUE(Recording::load(folder + "/best-l1-hook.rec", saved, error)) << error;
    EXPECT_EQ(3, saved.totalFrames());

    // Slower by ten ticks, and a pause that does not count.
    playLevel1(read, 10, 30);
    EXPECT_EQ(best, read.levelBest(0, ITEM_HOOK));
    read.gameEnded(aGame(9));
    ASSERT_TRUE(Recording::load(folder + "/best-l1-hook.rec", saved, error)) << error;
    EXPECT_EQ(3, saved.totalFrames()) << "the best's recording was replaced";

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

// A whole game from the title along the shipped routes, timed: the run's
// time is the three levels' together, a first one is a best, and the
// victory screen shows it beside its prompt. A game that did not start at
// level 1 is no run.
TEST_F(BestsTest, AWholeRunIsTimedAndTheVictoryScreenShowsIt)
{
    Bests bests("");
    PlayHarness h(gameDir());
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
