/*
 * Builds the text of a listing of level sets, one line per level with a time for each item and its
 * standing. Each set gets its own Bests, loaded under the names bestNamesOf gives, and those same
 * names then ask the progress what is finished or open. Names, authors, folders and titles pass
 * through printable before they join the text.
 */
#include "records/LevelListing.h"

#include "BestTimes.h"
#include "Cat.h"
#include "files/Printable.h"
#include "records/Bests.h"
#include "records/ItemNames.h"

namespace {

const size_t TITLE_COLUMN = 16;
const size_t TIME_COLUMN = 16;

std::string padded(std::string text, size_t width)
{
    // Text that fills its column still gets one space, so columns don't run together: 6 characters
    // become 16, but 16 become 17.
    text.resize(text.size() < width ? width : text.size() + 1, ' ');
    return text;
}

}

std::vector<std::string> bestNamesOf(const LevelSet& set)
{
    std::vector<std::string> names;
    // Built-in levels are named by place, "l1" for index 0; others by their hash, so moving one
    // within its set keeps its name.
    for (int level = 0; level < set.levelCount(); level++)
        names.push_back(set.isBuiltIn() ? "l" + std::to_string(level + 1) : Bests::ownLevelName(set.hashes[level]));
    return names;
}

void loadSetBests(const LevelSet& set, Bests& bests)
{
    // The names are set before the load; a built-in set keeps those Bests starts with.
    if (!set.isBuiltIn())
        bests.setLevelNames(bestNamesOf(set), "");
    bests.load();
}

std::string levelListing(const std::vector<LevelSet>& sets, const std::string& dataFolder)
{
    std::string text;
    for (const LevelSet& set : sets) {
        Bests bests(dataFolder);
        loadSetBests(set, bests);
        const std::vector<std::string> names = bestNamesOf(set);
        text += printable(set.name);
        if (!set.author.empty())
            text += ", by " + printable(set.author);
        if (!set.isBuiltIn())
            text += " (" + printable(set.folder) + ")";
        text += "\n";
        if (!set.proven)
            text += "  unproven: " + printable(set.unprovenWhy) + "\n";
        for (int level = 0; level < set.levelCount(); level++) {
            std::string line =
                "  " + padded(std::to_string(level + 1) + ". " + printable(set.levelTitles[level]), TITLE_COLUMN);
            for (int item = 0; item < PLAYER_ITEM_COUNT; item++) {
                const int best = bests.levelBest(level, item);
                line += padded(std::string(itemName(item)) + " " +
                                   (best == BestTimes::NONE ? "-" : BestTimes::seconds(best) + " s"),
                               TIME_COLUMN);
            }
            const Progress& progress = bests.getProgress();
            // Finished is asked first, so a finished level is not listed as merely open.
            line += progress.isFinished(set.progressName, names[level]) ? "finished"
                    : progress.isOpen(set.progressName, names, level)   ? "open"
                                                                        : "locked";
            text += line + "\n";
        }
    }
    return text;
}
