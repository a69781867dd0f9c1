/*
 * Turns level sets into games to set up and remembers which game the title goes back to.
 * readOwnLevels() reads the command line's levels, and a GameChoice keeps them as the line's game.
 * pick() and replayStarts() put another game in their place, and titleBack() then hands the line's
 * game out again, once. Two flags steer this: startOther marks a picked game that waits to start,
 * otherGame one that displaced the line's.
 */
#include "levels/GameChoice.h"

#include "levels/LevelHash.h"
#include "levels/LevelSource.h"
#include "levels/Pack.h"

OwnLevels ownLevelsOf(const LevelSet& set)
{
    OwnLevels levels;
    levels.maps = set.maps;
    levels.tunes = set.tunes;
    levels.hashes = set.hashes;
    levels.progressSet = set.progressName;
    // A set without a progress name gets no packName, so its own name does not pass for a pack's.
    if (!set.isBuiltIn() && !set.progressName.empty())
        levels.packName = set.name;
    return levels;
}

std::vector<LevelSet> offeredSets(const std::string& packFolder, const std::string& dataFolder,
                                  std::vector<std::string>& messages)
{
    std::vector<std::string> roots = {"res/packs"};
    if (!dataFolder.empty())
        roots.push_back(dataFolder + "/packs");
    std::vector<LevelSet> sets = gatherLevelSets(roots, messages);
    if (!packFolder.empty()) {
        Pack pack;
        std::vector<std::string> faults;   // loadPack starts its messages afresh
        if (loadPack(packFolder, pack, faults))
            sets.push_back(packLevelSet(pack));
        messages.insert(messages.end(), faults.begin(), faults.end());
    }
    return sets;
}

bool readOwnLevels(const std::string& packFolder, const std::vector<std::string>& levelFiles, OwnLevels& own,
                   LevelSet& set, std::vector<std::string>& faults, std::string& warning)
{
    set = builtInLevelSet();
    if (!packFolder.empty()) {
        Pack pack;
        // A pack that fails to load leaves set at the built-in levels; the level files are not
        // tried in its place.
        if (loadPack(packFolder, pack, faults)) {
            set = packLevelSet(pack);
            if (!set.proven)
                warning = "the pack '" + set.name + "' is unproven: " + set.unprovenWhy;
            own = ownLevelsOf(set);
        }
    } else if (compileLevelFiles(levelFiles, own.maps, faults) && !own.maps.empty()) {
        // The player's own files make no progress: they are no set.
        set = LevelSet();
        set.name = "your levels";
        set.folder = ".";
        set.maps = own.maps;
        for (size_t n = 0; n < own.maps.size(); n++) {
            own.hashes.push_back(levelHash(own.maps[n]));
            set.levelTitles.push_back(levelFiles[n]);
        }
        set.hashes = own.hashes;
    }
    return faults.empty();
}

GameChoice::GameChoice(const OwnLevels& lineLevels, int item, const LevelSet& set, const std::string& linePack)
    : lineGame(lineLevels), lineItem(item), lineSet(set), pack(linePack), first(lineLevels), played(set)
{}

void GameChoice::replayStarts(const LevelSet& replayPack)
{
    // Raised before the empty check, so titleBack() restores the line's game even after a replay
    // that brought no levels.
    otherGame = true;
    if (replayPack.maps.empty())
        return;
    first = ownLevelsOf(replayPack);
    played = replayPack;
}

GameSetUp GameChoice::pick(const LevelSet& set, int firstLevel, int lastLevel, int item)
{
    GameSetUp setUp;
    setUp.levels = ownLevelsOf(set);
    setUp.first = firstLevel;
    setUp.last = lastLevel;
    setUp.item = item;
    played = set;
    otherGame = true;
    startOther = true;
    return setUp;
}

bool GameChoice::takeStart()
{
    const bool start = startOther;
    startOther = false;
    return start;
}

bool GameChoice::titleBack(GameSetUp& setUp)
{
    // A waiting pick keeps its turn: after pick() this answers false until takeStart() has lowered
    // startOther, then true at the next title.
    if (!otherGame || startOther)
        return false;
    otherGame = false;
    played = lineSet;
    setUp = GameSetUp();
    setUp.levels = lineGame;
    setUp.item = lineItem;
    return true;
}
