// The sets of levels the game offers, in the order the player sees them: the
// built-in three, then each level pack installed with the game (res/packs/),
// then each in the player's own packs folder, each lot in name order. Owns
// its sets, each its compiled maps.
#ifndef POUNCE_LEVEL_SETS_H
#define POUNCE_LEVEL_SETS_H

#include "FXLib.h"
#include "levels/Pack.h"

#include <string>
#include <vector>

struct LevelSet
{
    std::string name;
    std::string folder;   // the pack's; "" for the built-in levels
    std::string author;
    bool proven = true;
    std::string unprovenWhy;
    std::vector<std::string> levelTitles;           // as the player reads them
    std::vector<std::vector<unsigned char>> maps;   // none for the built-in levels (read from res/)
    std::vector<std::string> hashes;                // of each map; none for the built-in levels
    std::vector<MUSIC_ID> tunes;                    // per level; none: the built-in tunes in turn
    // The set's name in the player's progress: "pounce" for the built-in
    // levels, "p" and the hash of a pack's name for a pack.
    std::string progressName;

    bool isBuiltIn() const { return folder.empty(); }
    int levelCount() const;
};

// The built-in set's name in the player's progress.
extern const char* const BUILT_IN_PROGRESS_NAME;

LevelSet builtInLevelSet();
LevelSet packLevelSet(const Pack& pack);

// The built-in set, then the packs in the folders under each root in turn; a
// pack that cannot be played is left out, and its messages added.
std::vector<LevelSet> gatherLevelSets(const std::vector<std::string>& packRoots, std::vector<std::string>& messages);

#endif
