#include "records/Bests.h"

#include "Cat.h"
#include "records/ItemNames.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

const char* const SECTION = "bests";
const char* const FILE_NAME = "bests.cfg";

std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? "" : folder + "/" + name;
}

bool levelEnded(WORLD_STATE state)
{
    return state == WS_PRELEVEL || state == WS_YOU_WIN;
}

}

const char* const Bests::RUN_KEY = "run";

Bests::Bests(const std::string& folder)
    : folder(folder), table(inFolder(folder, FILE_NAME)), counting(false), timedLevel(-1), timedItem(0), levelTicks(0),
      runTicks(0), runFromFirstLevel(false), lastRun(NONE), lastRunBest(false)
{}

// Each value is checked once, here: a wrong one is told once and is no best.
void Bests::load()
{
    table.load();
    times.clear();
    std::vector<std::string> keys = {RUN_KEY};
    for (int level = 0; level < BUILT_IN_LEVEL_COUNT; level++)
        for (int item = 0; item < PLAYER_ITEM_COUNT; item++)
            keys.push_back(levelKey(level, item));
    for (const std::string& key : keys) {
        const int ticks = table.getInt(SECTION, key.c_str(), NONE, 1, INT_MAX);
        if (ticks != NONE)
            times[key] = ticks;
    }
}

std::string Bests::levelKey(int levelIndex, int item)
{
    return "l" + std::to_string(levelIndex + 1) + "-" + itemName(item, "none");
}

int Bests::best(const std::string& key) const
{
    const auto found = times.find(key);
    return found == times.end() ? NONE : found->second;
}

int Bests::levelBest(int levelIndex, int item) const
{
    return best(levelKey(levelIndex, item));
}

int Bests::runBest() const
{
    return best(RUN_KEY);
}

void Bests::beforeTick(const World& world)
{
    const WORLD_STATE state = world.getGameState();
    if (state == WS_START)
        untimed = false;
    counting = state == WS_PLAYING && !world.isPaused() && !world.isHelpShown() && !untimed;
    // A new level starts its clock (a death does not); the first level the
    // run's.
    if (world.getLevelIndex() != timedLevel) {
        timedLevel = world.getLevelIndex();
        levelTicks = 0;
        if (timedLevel <= 0) {
            runTicks = 0;
            runFromFirstLevel = timedLevel == 0;
        }
    }
    if (state == WS_PRELEVEL || state == WS_PLAYING)
        timedItem = world.getCat()->getCurItem();
}

void Bests::afterTick(const World& world)
{
    if (!counting)
        return;
    levelTicks++;
    runTicks++;
    const WORLD_STATE state = world.getGameState();
    if (!levelEnded(state))
        return;

    const std::string key = levelKey(timedLevel, timedItem);
    const int old = best(key);
    if (old == NONE || levelTicks < old) {
        table.setInt(SECTION, key.c_str(), levelTicks);
        times[key] = levelTicks;
        unsaved.insert(key);
    }
    if (state == WS_YOU_WIN && runFromFirstLevel) {
        lastRun = runTicks;
        lastRunBest = runBest() == NONE || runTicks < runBest();
        if (lastRunBest) {
            table.setInt(SECTION, RUN_KEY, runTicks);
            times[RUN_KEY] = runTicks;
            unsaved.insert(RUN_KEY);
        }
    }
    counting = false;
}

void Bests::gameEnded(const Recording& game)
{
    timedLevel = -1;
    if (unsaved.empty() || folder.empty()) {
        unsaved.clear();
        return;
    }
    // The recordings first, and a failure stops there with one line: a time
    // in the table has its run beside it, or the run of an older best.
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    std::string error;
    for (const std::string& key : unsaved)
        if (!game.save(inFolder(folder, "best-" + key + ".rec"), error)) {
            std::fprintf(stderr, "pounce: best times not saved: %s\n", error.c_str());
            unsaved.clear();
            return;
        }
    table.save();
    unsaved.clear();
}
