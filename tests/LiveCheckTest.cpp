// The proof behind the editor: what it answers for a level, and the rule that
// an answer is only ever given for the revision it was made for.
#include "files/ResPath.h"
#include "headless/HeadlessGame.h"
#include "headless/LiveCheck.h"
#include "levels/LevelSource.h"
#include "GameDir.h"
#include "LevelSources.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The exit behind a wall the cat cannot climb: the cat walks about for
// ever, trapped.
const char* const WALLED =
    "grid\n"
    "SSSSSSSS\n"
    "S...S..S\n"
    "S...S..S\n"
    "S...S..S\n"
    "S@..S.ES\n"
    "SSSSSSSS\n";

struct Answer
{
    const char* name;
    const char* source;
    bool finishable;
    bool trapped;
};

TEST(LiveCheckTest, AnswersPerItem)
{
    startAllegro();
    LiveCheck check(gameDir());
    const Answer answers[] = {{"corridor", CORRIDOR_LEVEL, true, false}, {"walled", WALLED, false, true}};
    unsigned revision = 0;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        check.submit(++revision, compiledMap(a.source));
        ASSERT_TRUE(check.waitUntilIdle(120));
        CheckReport report;
        ASSERT_TRUE(check.reportFor(revision, report));
        EXPECT_FALSE(report.levelHasFaults);
        for (const ItemCheck& item : report.items) {
            EXPECT_TRUE(item.finished);
            EXPECT_EQ(a.finishable, item.finishable);
            EXPECT_EQ(a.trapped, item.trapped);
            EXPECT_EQ(a.finishable, item.routeTicks > 0);
            EXPECT_EQ(a.finishable, !item.routeKeys.empty());
            EXPECT_EQ(a.trapped, !item.trapWhere.empty());
        }
        const std::string line = describeCheck(report);
        EXPECT_NE(std::string::npos, line.find(a.finishable ? "hook: ends" : "hook: NO EXIT")) << line;
    }
}

// A proof that outgrows the editor's budget says so, for its item alone,
// and never gives a verdict it did not reach: once, a shovel whose memory ran
// out was shown as "NO EXIT, TRAP" on a level the shovel finishes.
TEST(LiveCheckTest, AProofPastItsBudgetIsNotProvenAndSaysSo)
{
    startAllegro();
    LevelProof::Budget budget;
    budget.bytes = std::size_t(8) << 20;
    LiveCheck check(gameDir(), budget);
    check.submit(1, compiledMap("grid\n"
                                "..........\n"
                                "@........E\n"
                                "%%%%%%%%%%\n"
                                "%%%%%%%%%%\n"
                                "%%%%%%%%%%\n"
                                "SSSSSSSSSS\n"));
    ASSERT_TRUE(check.waitUntilIdle(120));
    CheckReport report;
    ASSERT_TRUE(check.reportFor(1, report));
    const ItemCheck& shovel = report.items[ITEM_SHOVEL];
    EXPECT_TRUE(shovel.finished);
    EXPECT_TRUE(shovel.gaveUp);
    EXPECT_FALSE(shovel.trapped);
    EXPECT_FALSE(shovel.finishable);
    EXPECT_EQ(0u, shovel.gaveUpWhy.find("not proven: the search is too large (")) << shovel.gaveUpWhy;
    for (int item : {ITEM_ROCKETLAUNCHER, ITEM_HOOK}) {
        EXPECT_FALSE(report.items[item].gaveUp);
        EXPECT_TRUE(report.items[item].finishable);
    }
    // The line holds every item's answer, so it is short; T or R on the
    // shovel says why in full.
    const std::string line = describeCheck(report);
    EXPECT_EQ(0u, line.find("shovel: not proven | rocket: ends ")) << line;
    EXPECT_EQ(std::string::npos, line.find("TRAP")) << line;
    EXPECT_EQ(std::string::npos, line.find("NO EXIT")) << line;
}

// A finished check is never given for a level changed since: not for the
// revision after it, and not once a newer one has been submitted, even
// while that one is still being proven.
TEST(LiveCheckTest, NeverAnswersForAnotherRevision)
{
    startAllegro();
    LiveCheck check(gameDir());
    CheckReport report;
    EXPECT_FALSE(check.reportFor(0, report));

    check.submit(1, compiledMap(CORRIDOR_LEVEL));
    ASSERT_TRUE(check.waitUntilIdle(120));
    ASSERT_TRUE(check.reportFor(1, report));
    EXPECT_TRUE(report.items[ITEM_HOOK].finishable);
    EXPECT_FALSE(check.reportFor(2, report));

    // The level changes: the answer for revision 1 is gone at once.
    check.submit(2, compiledMap(WALLED));
    EXPECT_FALSE(check.reportFor(1, report));
    // And a third change before the second is proven: only the third's
    // answer ever comes, and it is the walled level's.
    check.submit(3, compiledMap(WALLED));
    EXPECT_FALSE(check.reportFor(2, report));
    ASSERT_TRUE(check.waitUntilIdle(120));
    EXPECT_FALSE(check.reportFor(1, report));
    EXPECT_FALSE(check.reportFor(2, report));
    ASSERT_TRUE(check.reportFor(3, report));
    for (const ItemCheck& item : report.items) {
        EXPECT_TRUE(item.finished);
        EXPECT_FALSE(item.finishable);
    }

    // A level with faults is not proven, and says so.
    check.submit(4, {});
    ASSERT_TRUE(check.waitUntilIdle(120));
    ASSERT_TRUE(check.reportFor(4, report));
    EXPECT_TRUE(report.levelHasFaults);
    EXPECT_FALSE(report.items[0].finished);
}

// The games of a proof read the data folder they are given and never enter
// it: the game runs them beside its window, whose other threads open files
// relative to the folder it is in.
TEST(LiveCheckTest, TheHeadlessGameNeverEntersAFolder)
{
    startAllegro();
    const std::filesystem::path here = std::filesystem::current_path();
    {
        HeadlessGame game(gameDir());
        EXPECT_EQ(here, std::filesystem::current_path());
        EXPECT_EQ(gameDir(), dataFolder());
        game.startLevel(LEVEL_1, ITEM_HOOK);
        EXPECT_NE(nullptr, game.world().getLevel());
    }
    EXPECT_EQ(here, std::filesystem::current_path());
    EXPECT_EQ("", dataFolder());
}

TEST(LiveCheckTest, KeyScriptsBecomeFrames)
{
    EXPECT_EQ((std::vector<std::string>{"R", "R", "RS", "", ""}), LiveCheck::framesOf("2 R\n1 RS\n2 -\n"));
    EXPECT_TRUE(LiveCheck::framesOf("").empty());
}

}
