// The levels of the packs that ship with the game, each played from its
// source with a recorded route per item, at 1, 2, 3 and 7 input frames to a
// tick like the built-in levels: from the spawn to the exit without losing a
// life. The routes live in tests/replays/PACK/ (tools/levelsearch finds them
// from the level file); one that stops reaching the exit means the level or
// the cat's physics has changed.
#include "FXLib.h"
#include "records/ItemNames.h"
#include "headless/PlayHarness.h"
#include "levels/LevelSource.h"
#include "GameDir.h"
#include "ReplayRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int FRAME_RATES[] = {1, 2, 3, 7};
const char* const SHIPPED_PACKS[] = {"night-prowl"};

std::string packDir(const std::string& pack)
{
    return std::string(POUNCE_SOURCE_DIR) + "/assets/packs/" + pack;
}

std::string trimmed(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

struct ManifestLevel
{
    std::string file;
    std::string tune;   // empty when the line names none
};

// The levels a manifest names, in play order: the file after `level =` up
// to a comma, and the tune after it.
std::vector<ManifestLevel> manifestEntries(const std::string& pack)
{
    std::ifstream in(packDir(pack) + "/pack.cfg");
    std::vector<ManifestLevel> levels;
    for (std::string line; std::getline(in, line);) {
        const std::string::size_type equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)) != "level")
            continue;
        const std::string value = line.substr(equals + 1);
        const std::string::size_type comma = value.find(',');
        levels.push_back(
            {trimmed(value.substr(0, comma)), comma == std::string::npos ? "" : trimmed(value.substr(comma + 1))});
    }
    return levels;
}

std::vector<std::string> manifestLevels(const std::string& pack)
{
    std::vector<std::string> files;
    for (const ManifestLevel& level : manifestEntries(pack))
        files.push_back(level.file);
    return files;
}

// "01-rooftops.txt" -> "01", the routes' prefix.
std::string levelNumber(const std::string& file)
{
    return file.substr(0, file.find('-'));
}

std::string replayPath(const std::string& pack, const std::string& file, PLAYER_ITEM item, int framesPerTick)
{
    std::string dir = std::string(POUNCE_SOURCE_DIR) + "/tests/replays/" + pack + "/";
    if (framesPerTick > 1)
        dir += std::to_string(framesPerTick) + "-frames/";
    return dir + levelNumber(file) + "-" + itemName(item) + ".txt";
}

struct PackCase
{
    std::string pack;
    std::string file;
    PLAYER_ITEM item;
    int framesPerTick;
};

void PrintTo(const PackCase& c, std::ostream* out)
{
    *out << c.pack << "/" << c.file << " with the " << itemName(c.item) << ", " << c.framesPerTick
         << " input frames to a tick";
}

class PackReplayTest : public testing::TestWithParam<PackCase>
{};

TEST_P(PackReplayTest, ReachesTheExitWithoutLosingALife)
{
    const PackCase c = GetParam();
    LevelGrid grid;
    std::vector<std::string> faults;
    ASSERT_TRUE(compileLevelFile(packDir(c.pack) + "/" + c.file, grid, faults)) << faults.front();
    PlayHarness h(gameDir(), 1, encodeMap(grid));
    h.setFramesPerTick(c.framesPerTick);
    h.startLevel(LEVEL_1, c.item);
    ASSERT_EQ(WS_PLAYING, h.world().getGameState());

    const ReplayRun run = playRoute(h, replayPath(c.pack, c.file, c.item, c.framesPerTick));

    EXPECT_FALSE(run.died) << "the cat died\n" << run.trace;
    EXPECT_EQ(WS_YOU_WIN, h.world().getGameState()) << "the route ended before the exit\n" << run.trace;
}

std::vector<PackCase> allCases()
{
    std::vector<PackCase> cases;
    for (const char* pack : SHIPPED_PACKS)
        for (const std::string& file : manifestLevels(pack))
            for (int frames : FRAME_RATES)
                for (PLAYER_ITEM item : {ITEM_SHOVEL, ITEM_ROCKETLAUNCHER, ITEM_HOOK})
                    cases.push_back({pack, file, item, frames});
    return cases;
}

std::string caseName(const testing::TestParamInfo<PackCase>& info)
{
    std::string name = info.param.pack + "_" + info.param.file.substr(0, info.param.file.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + itemName(info.param.item) + "_" + std::to_string(info.param.framesPerTick) + "frames";
}

INSTANTIATE_TEST_SUITE_P(Packs, PackReplayTest, testing::ValuesIn(allCases()), caseName);

// Every shipped pack names its levels, each with one of the game's level
// tunes, and every level has a route for every item at every pace (a level
// added without its routes fails here).
TEST(PackReplayTest, EveryShippedLevelHasItsTuneAndRoutes)
{
    for (const char* pack : SHIPPED_PACKS)
        for (const ManifestLevel& level : manifestEntries(pack))
            EXPECT_NE(MUSIC_NONE, levelTuneNamed(level.tune))
                << pack << "/" << level.file << ": '" << level.tune << "'";
    for (const char* pack : SHIPPED_PACKS) {
        const std::vector<std::string> levels = manifestLevels(pack);
        EXPECT_FALSE(levels.empty()) << pack;
        for (const std::string& file : levels)
            for (int frames : FRAME_RATES)
                for (PLAYER_ITEM item : {ITEM_SHOVEL, ITEM_ROCKETLAUNCHER, ITEM_HOOK})
                    EXPECT_TRUE(std::ifstream(replayPath(pack, file, item, frames)).good())
                        << replayPath(pack, file, item, frames);
    }
}

}   // namespace
