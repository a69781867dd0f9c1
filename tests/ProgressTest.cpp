// The player's progress through a set of levels and the bests of levels that
// are not built in: what opens what, a pack level played through the real
// game keeping its best and its finish under its content's name, a garbled
// or unreadable progress file that costs nothing else, and the listing of
// pounce --list-levels.
#include "TempFolderTest.h"

#include "GameDir.h"
#include "LevelSources.h"
#include "TestAllegro.h"
#include "TimedTick.h"
#include "headless/PlayHarness.h"
#include "levels/LevelHash.h"
#include "levels/LevelSets.h"
#include "levels/LevelSource.h"
#include "records/Bests.h"
#include "records/LevelListing.h"
#include "records/Progress.h"
#include "records/Recording.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The tests run progress, bests and the level listing against real files in a pounce folder inside
// each test's temporary folder. They write progress.cfg and bests.cfg by hand, or let gameEnded or
// saveUnderLock store what was played, then usually load a second object from the same folder, so
// the checks see what reached the disk and not what the first object remembers. A Bests is given
// its level names and progress set before load, then a played or offered time, and last gameEnded
// with the one-frame recording made here.
Recording aGame()
{
    Recording game("0123456789abcdef");
    game.addFrame(1, 0);
    return game;
}

// A level after the first is open only when the one just before it is finished; being finished
// itself does not open it. So "mb" alone opens a and c but leaves b locked.
struct OpenCase
{
    const char* finished;   // the set's line in progress.cfg
    bool open[4];           // of the levels a b c d
    // The highest open index, counted from 0 and passing over locked levels between: "mc ma" gives
    // 3 though c is locked. With all four finished it stays 3, the last level.
    int furthest;
};

// clang-format off
const OpenCase OPENS[] = {
    {"",              {true, false, false, false}, 0},
    {"ma",            {true, true,  false, false}, 1},
    {"ma mb",         {true, true,  true,  false}, 2},
    {"mb",            {true, false, true,  false}, 2},   // finished with a later copy of the pack
    {"ma mb mc md",   {true, true,  true,  true},  3},
    {"mc ma",         {true, true,  false, true},  3},
    {"mz",            {true, false, false, false}, 0},   // a level changed since: its old name
};
// clang-format on

class ProgressTest : public TempFolderTest
{
protected:
    std::string folder() { return dir + "/pounce"; }
    void SetUp() override
    {
        // The base class goes first: mkdir makes only the last folder of a path, so dir has to
        // exist by then.
        TempFolderTest::SetUp();
        mkdir(folder().c_str(), 0700);
    }
};

TEST_F(ProgressTest, TheFirstLevelIsOpenAndEachFinishedOneOpensTheNext)
{
    const std::vector<std::string> levels = {"ma", "mb", "mc", "md"};
    for (const OpenCase& row : OPENS) {
        writeText(folder() + "/progress.cfg", std::string("[finished]\nset = ") + row.finished + "\n");
        Progress progress(folder());
        progress.load();
        for (int level = 0; level < 4; level++)
            EXPECT_EQ(progress.isOpen("set", levels, level), row.open[level]) << row.finished << " level " << level;
        EXPECT_EQ(progress.furthestOpen("set", levels), row.furthest) << row.finished;
        // Finishes count per set: a set without a line in the file keeps its second level locked,
        // even with the same level names.
        EXPECT_FALSE(progress.isOpen("other", levels, 1)) << row.finished;
    }
}

// The one-level pack's level walked along to its exit with the hook, timed
// by bests; answers the ticks played.
int walkCorridor(const std::vector<unsigned char>& map, Bests& bests)
{
    PlayHarness h(gameDir());
    // Set before startLevel, so that LEVEL_1 is the given map and not the built-in level.
    h.world().setOwnLevels({map});
    h.startLevel(LEVEL_1, ITEM_HOOK);
    int played = 0;
    // The limit of 200 ticks ends a walk that never reaches the exit, so the check below fails
    // instead of the test hanging.
    while (h.world().getGameState() == WS_PLAYING && played < 200) {
        timedTick(h, bests, "R");
        played++;
    }
    EXPECT_EQ(h.world().getGameState(), WS_YOU_WIN);
    return played;
}

TEST_F(ProgressTest, APackLevelPlayedKeepsItsBestAndItsFinishUnderItsContent)
{
    const std::vector<unsigned char> map = compiledMap(CORRIDOR_LEVEL);
    const std::string name = Bests::ownLevelName(levelHash(map));
    Bests bests(folder());
    // Index 0 now stands for the content's name, so levelBest(0, ...) reads and writes that name's
    // entries.
    bests.setLevelNames({name}, "run-pack");
    bests.setProgressSet("pnight");
    bests.load();
    const int played = walkCorridor(map, bests);
    EXPECT_EQ(bests.levelBest(0, ITEM_HOOK), played);
    EXPECT_EQ(bests.lastRunTicks(), played);
    EXPECT_TRUE(bests.lastRunWasBest());
    bests.gameEnded(aGame());

    Bests again(folder());
    again.setLevelNames({name}, "run-pack");
    again.load();
    EXPECT_EQ(again.levelBest(0, ITEM_HOOK), played);
    EXPECT_EQ(again.levelBest(0, ITEM_SHOVEL), Bests::NONE);
    // This object was given no progress set; isFinished is asked for one by name, so the finish is
    // found all the same.
    EXPECT_TRUE(again.getProgress().isFinished("pnight", name));
    EXPECT_NE(readText(folder() + "/bests.cfg").find(name + "-hook = " + std::to_string(played)), std::string::npos);
    EXPECT_FALSE(Bests::recordingPath(folder(), name + "-hook").empty());

    // The same level changed by one cell is another level: nothing of it.
    std::string changed = CORRIDOR_LEVEL;
    // Turns the first dot of the match into S, one character for another, so the text keeps its
    // length and only the content's hash, and with it the name, differs.
    changed[changed.find("....E")] = 'S';
    Bests other(folder());
    other.setLevelNames({Bests::ownLevelName(levelHash(compiledMap(changed)))}, "run-pack");
    other.load();
    EXPECT_EQ(other.levelBest(0, ITEM_HOOK), Bests::NONE);
}

// The victory screen calls a run "a new best!" only when it is kept: not
// without a data folder, not with a chosen item.
TEST_F(ProgressTest, ARunIsANewBestOnlyWhenItIsKept)
{
    const std::vector<unsigned char> map = compiledMap(CORRIDOR_LEVEL);
    const std::string name = Bests::ownLevelName(levelHash(map));
    const struct
    {
        std::string folder;
        std::string runName;
        bool best;
    } rows[] = {
        {folder(), "run-x", true},
        {"", "run-x", false},
        {folder(), "", false},
    };
    for (const auto& row : rows) {
        Bests bests(row.folder);
        bests.setLevelNames({name}, row.runName);
        bests.load();
        const int played = walkCorridor(map, bests);
        EXPECT_EQ(bests.lastRunTicks(), played) << row.folder << " " << row.runName;
        EXPECT_EQ(bests.lastRunWasBest(), row.best) << row.folder << " " << row.runName;
        // The run's best depends on the run having a name, not on the folder: the second row still
        // gives the ticks played, though lastRunWasBest is false there.
        EXPECT_EQ(bests.runBest(), row.runName.empty() ? Bests::NONE : played);
    }
}

TEST_F(ProgressTest, AGarbledProgressFileLosesNothingElse)
{
    writeText(folder() + "/bests.cfg", "[bests]\nl1-hook = 300\n");
    // Covers junk before the first section, stray words and a bad byte among good names, a section
    // header left open and a line without an equals sign. The good names on both set lines must
    // survive; L2 in capitals does not count as a name.
    writeText(folder() + "/progress.cfg",
              "\x01\x02 garbage ]]]\n[finished]\npounce = l1 %%% L2 \xff\nother = ma mb\n"
              "[finished\nbroken line\n");
    Bests bests(folder());
    bests.setProgressSet("pounce");
    bests.load();
    EXPECT_EQ(bests.levelBest(0, ITEM_HOOK), 300);
    EXPECT_TRUE(bests.getProgress().isFinished("pounce", "l1"));
    EXPECT_FALSE(bests.getProgress().isFinished("pounce", "L2"));
    EXPECT_TRUE(bests.getProgress().isFinished("other", "mb"));

    // Level indices start at 0, so this is the second level's key. Saving it must leave the older
    // best and the finishes in place.
    bests.offer(Bests::levelKey(1, ITEM_SHOVEL), 250);
    bests.gameEnded(aGame());
    Bests again(folder());
    again.load();
    EXPECT_EQ(again.levelBest(0, ITEM_HOOK), 300);
    EXPECT_EQ(again.levelBest(1, ITEM_SHOVEL), 250);
    EXPECT_TRUE(again.getProgress().isFinished("other", "ma"));
    EXPECT_TRUE(again.getProgress().isFinished("pounce", "l1"));
}

TEST_F(ProgressTest, AnUnreadableProgressFileCostsTheBestsNothing)
{
    // A folder under the file's name can be neither read nor written as a file, so loading and
    // saving both meet the failure.
    mkdir((folder() + "/progress.cfg").c_str(), 0700);
    Bests bests(folder());
    bests.setProgressSet("pounce");
    testing::internal::CaptureStderr();
    bests.load();
    bests.offer(Bests::levelKey(0, ITEM_HOOK), 123);
    Progress progress(folder());
    progress.markFinished("pounce", "l1");
    EXPECT_FALSE(progress.saveUnderLock());
    bests.gameEnded(aGame());
    // Ends the capture begun before load, so the text holds whatever load, the failed save and
    // gameEnded printed.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("progress.cfg"), std::string::npos) << said;
    Bests again(folder());
    again.load();
    EXPECT_EQ(again.levelBest(0, ITEM_HOOK), 123);
}

TEST_F(ProgressTest, TwoWindowsFinishingLevelsKeepBoth)
{
    Progress first(folder());
    Progress second(folder());
    first.load();
    // Both load before either saves, so second never saw "ma". Its save has to merge with what the
    // file holds by then; writing only its own memory would drop first's finish.
    second.load();
    first.markFinished("set", "ma");
    second.markFinished("set", "mb");
    second.markFinished("new", "mc");
    EXPECT_TRUE(first.saveUnderLock());
    EXPECT_TRUE(second.saveUnderLock());
    Progress read(folder());
    read.load();
    EXPECT_TRUE(read.isFinished("set", "ma"));
    EXPECT_TRUE(read.isFinished("set", "mb"));
    EXPECT_TRUE(read.isFinished("new", "mc"));
}

TEST_F(ProgressTest, TheListingShowsEverySetItsLevelsBestsAndProgress)
{
    Pack pack;
    pack.folder = "/packs/night";
    pack.manifest.name = "Night";
    pack.manifest.author = "Ann";
    pack.manifest.levels = {PackLevel{"first.txt", MUSIC_NONE, 2}, PackLevel{"second.txt", MUSIC_CAVES, 3}};
    pack.maps = {compiledMap(CORRIDOR_LEVEL), compiledMap(CORRIDOR_LEVEL)};
    // Chosen by hand because both levels have the same map: hashes made from the content would be
    // equal and the two would share bests and finishes.
    pack.hashes = {"00000000000000aa", "00000000000000bb"};
    pack.unprovenWhy = "no certificate (pounce-levelcheck --pack writes one)";
    const LevelSet night = packLevelSet(pack);
    // Times are kept in ticks and listed in seconds at 20 ticks each: 300 gives 15.0 s, 98 gives
    // 4.9 s. Level 2 has a best but no finish, so it is listed as open, not finished.
    writeText(folder() + "/bests.cfg", "[bests]\nl1-hook = 300\nl2-shovel = 40\nm00000000000000aa-rocket = 98\n");
    writeText(folder() + "/progress.cfg", "[finished]\npounce = l1\n" + night.progressName + " = m00000000000000aa\n");

    const std::string listing = levelListing({builtInLevelSet(), night}, folder());
    const std::string expected =
        "Pounce\n"
        "  1. Level 1      shovel -        rocket -        hook 15.0 s     finished\n"
        "  2. Level 2      shovel 2.0 s    rocket -        hook -          open\n"
        "  3. Level 3      shovel -        rocket -        hook -          locked\n"
        "Night, by Ann (/packs/night)\n"
        "  unproven: no certificate (pounce-levelcheck --pack writes one)\n"
        "  1. first        shovel -        rocket 4.9 s    hook -          finished\n"
        "  2. second       shovel -        rocket -        hook -          open\n";
    EXPECT_EQ(listing, expected);
}

// Names read from a pack are printed with their control characters escaped:
// a terminal is never told to clear itself, retitle or rewrite a line.
TEST_F(ProgressTest, TheListingEscapesControlCharactersInNames)
{
    Pack pack;
    pack.folder = "/packs/n\x1b[2J";
    pack.manifest.name = "Ni\rght\x9b";   // a lone byte that is not UTF-8 stays
    // The bytes C2 9B are one UTF-8 control character, so both are escaped, unlike the lone 9B in
    // the name above.
    pack.manifest.author = "A\xc2\x9bnn\x7f";
    pack.manifest.levels = {PackLevel{"fi\nrst.txt", MUSIC_NONE, 2}};
    pack.maps = {compiledMap(CORRIDOR_LEVEL)};
    pack.hashes = {"00000000000000aa"};
    pack.unprovenWhy = "certificate.txt: line 2: \x1b]0;owned\x07";
    const std::string listing = levelListing({packLevelSet(pack)}, folder());
    // Columns are padded by the escaped text's length: fi\x0Arst takes nine characters and gets
    // four spaces, which keeps the items aligned with other listings.
    const std::string expected =
        "Ni\\x0Dght\x9b, by A\\xC2\\x9Bnn\\x7F (/packs/n\\x1B[2J)\n"
        "  unproven: certificate.txt: line 2: \\x1B]0;owned\\x07\n"
        "  1. fi\\x0Arst    shovel -        rocket -        hook -          open\n";
    EXPECT_EQ(listing, expected);
}

}
