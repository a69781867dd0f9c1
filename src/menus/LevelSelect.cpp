/*
 * Turns the level sets and the saved bests and progress into a table of rows, and answers a pick
 * with a game to play or a refusal. refresh() fills the table, at construction and whenever it is
 * called again. furthest() and pickLevel() read only that table, so a level finished since then
 * opens nothing here until the next refresh().
 */
#include "menus/LevelSelect.h"

#include "BestTimes.h"
#include "records/Bests.h"
#include "records/LevelListing.h"

LevelSelect::LevelSelect(const std::vector<LevelSet>& sets, const std::string& dataFolder)
    : sets(sets), dataFolder(dataFolder)
{
    refresh();
}

void LevelSelect::refresh()
{
    // Rows are appended below, so each set starts from an empty list; otherwise a second refresh()
    // would double the levels.
    table.assign(sets.size(), {});
    for (size_t n = 0; n < sets.size(); n++) {
        const LevelSet& levels = sets[n];
        Bests bests(dataFolder);
        loadSetBests(levels, bests);
        const std::vector<std::string> names = bestNamesOf(levels);
        for (int level = 0; level < levels.levelCount(); level++) {
            LevelRow row;
            row.title = levels.levelTitles[level];
            for (int item = 0; item < PLAYER_ITEM_COUNT; item++)
                row.best[item] = bests.levelBest(level, item);
            row.finished = bests.getProgress().isFinished(levels.progressName, names[level]);
            row.open = bests.getProgress().isOpen(levels.progressName, names, level);
            table[n].push_back(row);
        }
    }
}

int LevelSelect::furthest(int set) const
{
    // The highest open index wins, even past a locked level. With no open level the answer is 0,
    // and pickLevel() then does the refusing.
    int furthest = 0;
    for (int level = 0; level < static_cast<int>(table[set].size()); level++)
        if (table[set][level].open)
            furthest = level;
    return furthest;
}

LevelPick LevelSelect::pickLevel(int set, int level, int item) const
{
    LevelPick pick;
    if (set < 0 || set >= setCount() || level < 0 || level >= static_cast<int>(table[set].size())) {
        pick.refusal = "no such level";
        return pick;
    }
    const LevelRow& row = table[set][level];
    if (!row.open) {
        pick.refusal = row.title + " is locked: finish the level before it";
        return pick;
    }
    if (item != LevelPick::ITEM_RANDOM && !row.finished) {
        pick.refusal = "finish " + row.title + " first to practise it with an item";
        return pick;
    }
    pick.set = set;
    pick.first = level;
    pick.last = item == LevelPick::ITEM_RANDOM ? -1 : level;
    pick.item = item;
    return pick;
}

LevelPick LevelSelect::continueAt(int set) const
{
    return pickLevel(set, furthest(set), LevelPick::ITEM_RANDOM);
}
