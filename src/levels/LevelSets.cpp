/*
 * Builds the list of playable level sets: the built-in one first, then a set copied from each pack
 * that loads, in the order of the roots.
 */
#include "levels/LevelSets.h"

#include "Level.h"
#include "levels/LevelHash.h"

namespace {

const char* const BUILT_IN_NAME = "Pounce";
}

const char* const BUILT_IN_PROGRESS_NAME = "pounce";

int LevelSet::levelCount() const
{
    return static_cast<int>(levelTitles.size());
}

LevelSet builtInLevelSet()
{
    LevelSet set;
    set.name = BUILT_IN_NAME;
    set.progressName = BUILT_IN_PROGRESS_NAME;
    for (int level = 0; level < BUILT_IN_LEVEL_COUNT; level++)
        set.levelTitles.push_back("Level " + std::to_string(level + 1));
    return set;
}

LevelSet packLevelSet(const Pack& pack)
{
    LevelSet set;
    set.name = pack.manifest.name;
    set.folder = pack.folder;
    set.author = pack.manifest.author;
    set.proven = pack.proven;
    set.unprovenWhy = pack.unprovenWhy;
    set.maps = pack.maps;
    set.hashes = pack.hashes;
    for (const PackLevel& level : pack.manifest.levels) {
        // Drops the last four characters as the extension: "cave.txt" is shown as "cave".
        set.levelTitles.push_back(level.file.substr(0, level.file.size() - 4));
        set.tunes.push_back(level.tune);
    }
    // Hashes the pack's name, not its maps, so progress keeps its key when levels change, and
    // packs of equal name share one.
    set.progressName = "p" + levelHash(std::vector<unsigned char>(set.name.begin(), set.name.end()));
    return set;
}

std::vector<LevelSet> gatherLevelSets(const std::vector<std::string>& packRoots, std::vector<std::string>& messages)
{
    std::vector<LevelSet> sets(1, builtInLevelSet());
    for (const std::string& root : packRoots)
        for (const std::string& folder : packFoldersIn(root)) {
            Pack pack;
            std::vector<std::string> faults;
            // A pack that fails adds its faults and nothing else; the loop goes on to the next
            // folder.
            if (loadPack(folder, pack, faults))
                sets.push_back(packLevelSet(pack));
            else
                messages.insert(messages.end(), faults.begin(), faults.end());
        }
    return sets;
}
