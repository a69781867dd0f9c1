// What the level select offers and what a pick plays, apart from its keys and
// its drawing: the sets of levels, each level's best time per item and
// whether it is finished, open or locked (the player's progress: in a set the
// first level is open and each finished level opens the next), where a
// continue starts, and the game a pick asks for. Owns the sets and what it
// read of the bests and the progress.
#ifndef POUNCE_LEVELSELECT_H
#define POUNCE_LEVELSELECT_H

#include "Cat.h"
#include "levels/LevelSets.h"

#include <string>
#include <vector>

// The game a pick asks for: the set's levels from first to last (last -1:
// on to the set's end) with the item (ITEM_RANDOM: drawn before each level as
// in the game); no game (set -1) with a refusal saying why.
struct LevelPick
{
    static constexpr int ITEM_RANDOM = -1;
    int set = -1;
    int first = 0;
    int last = -1;
    int item = ITEM_RANDOM;
    std::string refusal;
    bool plays() const { return set >= 0; }
};

struct LevelRow
{
    std::string title;
    int best[PLAYER_ITEM_COUNT];   // BestTimes::NONE when none
    bool finished;
    bool open;
};

class LevelSelect
{
public:
    // dataFolder "" reads no bests and no progress.
    LevelSelect(const std::vector<LevelSet>& sets, const std::string& dataFolder);

    // Reads the bests and the progress again (after a game).
    void refresh();

    int setCount() const { return static_cast<int>(sets.size()); }
    const LevelSet& set(int n) const { return sets[n]; }
    const std::vector<LevelRow>& rows(int set) const { return table[set]; }
    // The furthest open level of the set.
    int furthest(int set) const;

    // A level picked: with ITEM_RANDOM, played from there on with drawn
    // items; with an item, practised alone, once it is finished.
    LevelPick pickLevel(int set, int level, int item) const;
    // The furthest level reached, with fresh lives and drawn items.
    LevelPick continueAt(int set) const;

private:
    std::vector<LevelSet> sets;
    std::string dataFolder;
    std::vector<std::vector<LevelRow>> table;
};

#endif
