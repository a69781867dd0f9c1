// Which levels a game plays, without a window: the command line's levels
// (built-in, level files, a pack), the sets offered beside them, and a pick
// or a continue played for one game before the command line's game comes
// back on the title.
#include "LevelSources.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"

#include "levels/GameChoice.h"
#include "levels/LevelHash.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Exercises the choice of levels in two halves. readOwnLevels and offeredSets work on level files
// and packs written under the fixture's temporary folder, while GameChoice is driven with sets
// built in memory. GameChoice holds state between calls, so the order matters: pick hands out a
// set-up and leaves a start pending, takeStart uses that start up once, and titleBack then gives
// the line's game back, also once. ROOM and CORRIDOR_LEVEL are the two levels that compile, so
// maps and hashes can be told apart by which of them they came from.
const char* const ROOM =
    "grid\n"
    "SSSSSS\n"
    "S@..ES\n"
    "SSSSSS\n";

// No spawn: the compiler refuses it.
const char* const BROKEN = "grid\nSSSS\nS.ES\nSSSS\n";

class GameChoiceTest : public TempFolderTest
{
protected:
    // Returns the full path, because the titles of loose level files are later compared with these
    // paths.
    std::string level(const std::string& name, const std::string& source)
    {
        const std::string path = dir + "/" + name;
        writeText(path, source);
        return path;
    }
    // Makes one level of parent only, so the folder above it must exist already. The results of
    // mkdir are ignored, which lets two packs share a parent. Both level files are written
    // whatever the manifest says, so the manifest alone decides what the pack plays.
    std::string makePack(const std::string& parent, const std::string& name, const std::string& manifest)
    {
        mkdir(parent.c_str(), 0700);
        const std::string folder = parent + "/" + name;
        mkdir(folder.c_str(), 0700);
        writeText(folder + "/pack.cfg", manifest);
        writeText(folder + "/room.txt", ROOM);
        writeText(folder + "/corridor.txt", CORRIDOR_LEVEL);
        return folder;
    }
};

// One command line and what reading it must give. A refused row is checked for its faults and
// warning only, so its maps, setName and makesProgress are never compared.
struct LineCase
{
    const char* what;
    bool pack;
    std::vector<std::string> files;   // sources, written as a.txt, b.txt, ...
    bool read;
    // Counts the maps in OwnLevels, where 0 on a row that reads well means the built-in set.
    size_t maps;
    const char* setName;
    bool makesProgress;
    bool unprovenWarning;
};

TEST_F(GameChoiceTest, TheCommandLinesLevelsAreCompiledBeforeAnyWindow)
{
    // clang-format off
    const LineCase cases[] = {
        {"nothing: the built-in three", false, {}, true, 0, "", true, false},
        {"two level files", false, {ROOM, CORRIDOR_LEVEL}, true, 2, "your levels", false, false},
        {"a file with a fault", false, {ROOM, BROKEN}, false, 0, "", false, false},
        {"a pack without a certificate", true, {}, true, 2, "Night", true, true},
    };
    // clang-format on
    for (const LineCase& row : cases) {
        std::vector<std::string> paths;
        // Files are lettered by position: n = 1 gives b.txt, so BROKEN in the third row lands in
        // the file that the fault must name.
        for (size_t n = 0; n < row.files.size(); n++)
            paths.push_back(level(std::string(1, char('a' + n)) + ".txt", row.files[n]));
        const std::string packFolder =
            row.pack ? makePack(dir + "/packs", "night", "name = Night\nlevel = room.txt\nlevel = corridor.txt\n") : "";
        // Fresh for each row, so no map, fault or warning carries over from the row before.
        OwnLevels own;
        LevelSet set;
        std::vector<std::string> faults;
        std::string warning;
        EXPECT_EQ(readOwnLevels(packFolder, paths, own, set, faults, warning), row.read) << row.what;
        EXPECT_EQ(faults.empty(), row.read) << row.what;
        EXPECT_EQ(warning.empty(), !row.unprovenWarning) << row.what;
        if (!row.read) {
            EXPECT_NE(faults[0].find("b.txt"), std::string::npos) << row.what << ": " << faults[0];
            continue;
        }
        ASSERT_EQ(own.maps.size(), row.maps) << row.what;
        EXPECT_EQ(own.hashes.size(), row.maps) << row.what;
        // Hashes run parallel to the maps: entry n belongs to map n.
        for (size_t n = 0; n < own.maps.size(); n++)
            EXPECT_EQ(own.hashes[n], levelHash(own.maps[n])) << row.what;
        // Progress is kept either under a named progress set or by the built-in set; loose level
        // files have neither.
        EXPECT_EQ(!own.progressSet.empty() || set.isBuiltIn(), row.makesProgress) << row.what;
        if (row.maps == 0) {
            EXPECT_TRUE(set.isBuiltIn()) << row.what;
            continue;
        }
        EXPECT_EQ(set.name, row.setName) << row.what;
        // A pack's games carry its name; the player's own files are no pack.
        EXPECT_EQ(own.packName, row.pack ? row.setName : "") << row.what;
        if (!row.pack) {
            EXPECT_EQ(set.levelTitles, paths) << row.what;
        }
    }
}

TEST_F(GameChoiceTest, AMissingPackIsRefused)
{
    OwnLevels own;
    LevelSet set;
    std::vector<std::string> faults;
    std::string warning;
    // A named pack that is not there fails the read, rather than falling back to the built-in
    // levels.
    EXPECT_FALSE(readOwnLevels(dir + "/nowhere", {}, own, set, faults, warning));
    ASSERT_FALSE(faults.empty());
    EXPECT_TRUE(own.maps.empty());
}

TEST_F(GameChoiceTest, TheSetsOfferedAreTheBuiltInThePlayersPacksAndTheNamedOneLast)
{
    const std::string data = dir + "/data";
    // Must come before makePack, which would not create the data folder above packs.
    mkdir(data.c_str(), 0700);
    makePack(data + "/packs", "mine", "name = Mine\nlevel = room.txt\n");
    const std::string named = makePack(dir + "/elsewhere", "named", "name = Named\nlevel = corridor.txt\n");
    std::vector<std::string> messages;
    const std::vector<LevelSet> sets = offeredSets(named, data, messages);
    // Only a lower bound, as further sets may stand between the built-in one and Mine; the two
    // packs are therefore looked up from the end.
    ASSERT_GE(sets.size(), 3u);
    EXPECT_TRUE(sets.front().isBuiltIn());
    EXPECT_EQ(sets[sets.size() - 2].name, "Mine");
    EXPECT_EQ(sets.back().name, "Named");
    EXPECT_EQ(sets.back().folder, named);

    // A named pack that cannot be played is said and left out.
    const std::string broken = makePack(dir + "/elsewhere", "broken", "level = room.txt\n");
    // Emptied so that the message checked below can only come from the second call. The manifest
    // there has no name line.
    messages.clear();
    const std::vector<LevelSet> without = offeredSets(broken, data, messages);
    EXPECT_EQ(without.size(), sets.size() - 1);
    EXPECT_EQ(without.back().name, "Mine");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("pack.cfg"), std::string::npos) << messages.back();
}

// Builds a set without touching the disk; its folder is only a string. Levels alternate, so three
// of them are ROOM, CORRIDOR_LEVEL, ROOM. The progress name gets a "p" in front so that a mix-up
// with the set's name shows.
LevelSet packSet(const std::string& name, size_t levels)
{
    LevelSet set;
    set.name = name;
    set.folder = "/packs/" + name;
    set.progressName = "p" + name;
    for (size_t n = 0; n < levels; n++) {
        set.maps.push_back(compiledMap(n % 2 ? CORRIDOR_LEVEL : ROOM));
        set.hashes.push_back(levelHash(set.maps.back()));
        set.levelTitles.push_back(name + std::to_string(n));
    }
    return set;
}

TEST_F(GameChoiceTest, APickPlaysOnceFromTheTitleAndTheLinesGameComesBack)
{
    const LevelSet line = builtInLevelSet();
    GameChoice choice(OwnLevels(), -1, line, "");
    GameSetUp setUp;
    EXPECT_FALSE(choice.titleBack(setUp)) << "the line's game is under way";
    EXPECT_FALSE(choice.startPending());

    const LevelSet night = packSet("night", 3);
    // First and last are both 1, so a single level is to be played, yet the set-up still carries
    // all three maps.
    const GameSetUp picked = choice.pick(night, 1, 1, 2);
    EXPECT_EQ(picked.levels.maps, night.maps);
    EXPECT_EQ(picked.levels.packName, "night");
    EXPECT_EQ(picked.levels.progressSet, "pnight");
    EXPECT_EQ(picked.first, 1);
    EXPECT_EQ(picked.last, 1);
    EXPECT_EQ(picked.item, 2);
    EXPECT_EQ(choice.playedSet().name, "night");
    // The title frame that starts it has not come: the title keeps it.
    EXPECT_FALSE(choice.titleBack(setUp));
    // The first call uses up the pending start, so the second finds none. From here on the title
    // may take the line's game back.
    EXPECT_TRUE(choice.takeStart());
    EXPECT_FALSE(choice.takeStart());

    // Back on the title after it: the line's game, and a continue continues
    // the line's set, not the one picked before.
    ASSERT_TRUE(choice.titleBack(setUp));
    // The line's OwnLevels were empty, and empty maps stand for the built-in levels. The item is
    // again the -1 given to the constructor, not the picked 2.
    EXPECT_TRUE(setUp.levels.maps.empty());
    EXPECT_EQ(setUp.first, 0);
    EXPECT_EQ(setUp.last, -1);
    EXPECT_EQ(setUp.item, -1);
    EXPECT_TRUE(choice.playedSet().isBuiltIn());
    EXPECT_FALSE(choice.titleBack(setUp));
}

TEST_F(GameChoiceTest, AContinueOfThePlayedSetKeepsIt)
{
    const LevelSet mine = packSet("mine", 2);
    GameChoice choice(ownLevelsOf(mine), 1, mine, mine.folder);
    // A copy, so the argument stays as it is while pick changes the played set.
    const LevelSet played = choice.playedSet();
    choice.pick(played, 1, -1, -1);
    EXPECT_EQ(choice.playedSet().name, "mine");
    EXPECT_TRUE(choice.takeStart());
    GameSetUp setUp;
    ASSERT_TRUE(choice.titleBack(setUp));
    EXPECT_EQ(setUp.levels.maps, mine.maps);
    // The item comes from the line's game, 1, and not from the continue, which passed -1.
    EXPECT_EQ(setUp.item, 1);
}

TEST_F(GameChoiceTest, AReplayPlaysItsPackFirstAndTheLinesGameAfter)
{
    const LevelSet line = builtInLevelSet();
    GameChoice choice(OwnLevels(), -1, line, "");
    const LevelSet recorded = packSet("recorded", 2);
    choice.replayStarts(recorded);
    EXPECT_EQ(choice.firstLevels().maps, recorded.maps);
    EXPECT_EQ(choice.playedSet().name, "recorded");
    GameSetUp setUp;
    // No takeStart is needed first: a replay counts as already started, unlike a pick.
    ASSERT_TRUE(choice.titleBack(setUp));
    EXPECT_TRUE(setUp.levels.maps.empty());

    // A replay of the line's own levels plays them.
    GameChoice same(OwnLevels(), -1, line, "");
    // An empty set means that the recording used the line's own levels, so the played set stays
    // built-in. titleBack still answers true once the replay is over.
    same.replayStarts(LevelSet());
    EXPECT_TRUE(same.firstLevels().maps.empty());
    EXPECT_TRUE(same.playedSet().isBuiltIn());
    EXPECT_TRUE(same.titleBack(setUp));
}

}
