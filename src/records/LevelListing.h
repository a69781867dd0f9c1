// What `pounce --list-levels` prints: each set of levels by its name (a pack
// without a valid certificate marked unproven, with why), its levels in play
// order with the player's best time per item and whether each is finished,
// open or locked. Reads the player's bests and progress; owns nothing.
#ifndef POUNCE_LEVEL_LISTING_H
#define POUNCE_LEVEL_LISTING_H

#include "levels/LevelSets.h"

#include <string>
#include <vector>

class Bests;

// The names of a set's levels in the bests table and the progress.
std::vector<std::string> bestNamesOf(const LevelSet& set);

// A Bests that reads (never saves) the set's levels from the data folder.
void loadSetBests(const LevelSet& set, Bests& bests);

std::string levelListing(const std::vector<LevelSet>& sets, const std::string& dataFolder);

#endif
