#include "records/Bests.h"

#include "Cat.h"
#include "records/ItemNames.h"

#include "files/BoundedRead.h"
#include "files/DataFolders.h"
#include "files/FileLock.h"

#include <cerrno>
#include <dirent.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const SECTION = "bests";
const char* const FILE_NAME = "bests.cfg";
const size_t LARGEST_TABLE = 64 * 1024;   // as large as a settings file may be
const char* const TABLE_WORDS = "a table of bests";
const char* const LOST_WORDS = "best times";

std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? "" : folder + "/" + name;
}

bool levelEnded(WORLD_STATE state)
{
    return state == WS_PRELEVEL || state == WS_YOU_WIN;
}

// A best's recording carries its ticks in its name, so that a new best's
// recording never takes the place of the old one's: the table names the
// best, the best names its file, and a crash between the two writes leaves
// the table with the recording that goes with it.
std::string recordingName(const std::string& key, int ticks)
{
    return "best-" + key + "-" + std::to_string(ticks) + ".rec";
}

std::string legacyRecordingName(const std::string& key)
{
    return "best-" + key + ".rec";
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The ticks in the table, quietly NONE when absent or not a best.
int savedTicks(const Settings& table, const std::string& key)
{
    const std::string text = table.getString(SECTION, key.c_str(), "");
    char* end = nullptr;
    errno = 0;
    const long ticks = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || ticks < 1 || ticks > INT_MAX)
        return Bests::NONE;
    return static_cast<int>(ticks);
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// A split's best is a figure only: the game it was made in is kept with the
// level's and the run's bests.
bool keepsRecording(const std::string& key)
{
    return key.find("split-") == std::string::npos;
}

// Under the folder's lock, with the table just saved: the recordings of
// replaced bests or of bests the table no longer has, and what a crash left of a save (a recording the table
// never came to name, a hidden temporary file), since every save into the
// folder happens under the lock.
void removeLeftovers(const std::string& folder, const Settings& table)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const bool temporary = startsWith(name, ".best-");
        bool replaced = false;
        if (startsWith(name, "best-") && name.size() >= 9 && name.compare(name.size() - 4, 4, ".rec") == 0) {
            const std::string stem = name.substr(5, name.size() - 9);   // key, or key-ticks
            const size_t dash = stem.rfind('-');
            if (savedTicks(table, stem) != Bests::NONE) {
                // From before the ticks were in the name: replaced once the
                // best's own recording is there.
                replaced = exists(inFolder(folder, recordingName(stem, savedTicks(table, stem))));
            } else if (dash != std::string::npos && dash + 1 < stem.size() &&
                       stem.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
                // A best the table does not name (any more) has no use.
                const int ticks = savedTicks(table, stem.substr(0, dash));
                replaced = ticks == Bests::NONE || name != recordingName(stem.substr(0, dash), ticks);
            }
        }
        if (temporary || replaced)
            leftovers.push_back(inFolder(folder, name));
    }
    closedir(listing);
    for (const std::string& path : leftovers)
        unlink(path.c_str());
}

}

const char* const Bests::RUN_KEY = "run";

Bests::Bests(const std::string& folder)
    : folder(folder), runKey(RUN_KEY), progress(folder), table(inFolder(folder, FILE_NAME), TABLE_WORDS, LOST_WORDS),
      counting(false), timedLevel(-1), timedItem(0), levelTicks(0), runTicks(0), runFromFirstLevel(false),
      lastRun(NONE), lastRunBest(false)
{}

// Each value is checked once, here: a wrong one is told once and is no best.
void Bests::load()
{
    progress.load();
    table.load();
    times.clear();
    std::vector<std::string> keys = {RUN_KEY};
    if (!runKey.empty() && runKey != RUN_KEY)
        keys.push_back(runKey);
    const int levels = levelNames.empty() ? BUILT_IN_LEVEL_COUNT : static_cast<int>(levelNames.size());
    for (int level = 0; level < levels; level++) {
        keys.push_back(gameSplitKey(level));
        for (int item = 0; item < PLAYER_ITEM_COUNT; item++)
            keys.push_back(gameLevelKey(level, item));
    }
    const std::size_t plain = keys.size();
    for (std::size_t k = 0; k < plain; k++)
        keys.push_back(assistedKey(keys[k]));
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

void Bests::setLevelNames(const std::vector<std::string>& names, const std::string& runName)
{
    levelNames = names;
    runKey = runName;
}

std::string Bests::ownLevelName(const std::string& hash)
{
    return "m" + hash;
}

std::string Bests::levelName(int levelIndex) const
{
    if (levelNames.empty() || levelIndex < 0 || levelIndex >= static_cast<int>(levelNames.size()))
        return "l" + std::to_string(levelIndex + 1);
    return levelNames[levelIndex];
}

std::string Bests::gameLevelKey(int levelIndex, int item) const
{
    if (levelNames.empty() || levelIndex < 0 || levelIndex >= static_cast<int>(levelNames.size()))
        return levelKey(levelIndex, item);
    return levelNames[levelIndex] + "-" + itemName(item, "none");
}

std::string Bests::gameSplitKey(int levelIndex) const
{
    return "split-" + levelName(levelIndex);
}

std::string Bests::splitKey(int levelIndex)
{
    return "split-l" + std::to_string(levelIndex + 1);
}

std::string Bests::assistedKey(const std::string& key)
{
    return "assist-" + key;
}

// The key a time of the game being timed goes under: apart when assisted.
std::string Bests::ofThisRun(const std::string& key) const
{
    return runAssisted ? assistedKey(key) : key;
}

int Bests::assistedLevelBest(int levelIndex, int item) const
{
    return best(assistedKey(gameLevelKey(levelIndex, item)));
}

int Bests::sumOfBestSplits() const
{
    if (splits.empty())
        return NONE;
    int sum = 0;
    for (const Split& split : splits) {
        const int splitBest = best(ofThisRun(gameSplitKey(split.levelIndex)));
        if (splitBest == NONE)
            return NONE;
        sum += splitBest;
    }
    return sum;
}

int Bests::best(const std::string& key) const
{
    const auto found = times.find(key);
    return found == times.end() ? NONE : found->second;
}

int Bests::levelBest(int levelIndex, int item) const
{
    return best(gameLevelKey(levelIndex, item));
}

int Bests::runBest() const
{
    return runKey.empty() ? NONE : best(runKey);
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
        levelAssisted = false;
        if (timedLevel <= 0) {
            runTicks = 0;
            runFromFirstLevel = timedLevel == 0;
            runAssisted = false;
            splits.clear();
        }
    }
    // An assist in any tick of a level or a run makes it an assisted one.
    if (counting && world.isAssisted()) {
        levelAssisted = true;
        runAssisted = true;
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

    const std::string level = gameLevelKey(timedLevel, timedItem);
    offer(levelAssisted ? assistedKey(level) : level, levelTicks);
    progress.markFinished(progressSet, levelName(timedLevel));
    if (runFromFirstLevel) {
        const std::string split = ofThisRun(gameSplitKey(timedLevel));
        splits.push_back({timedLevel, levelTicks, best(split)});
        offer(split, levelTicks);
    }
    // A run that started past level 1 (a continue) is no run; one with a
    // chosen item is timed but no best; a best is only called one when it
    // is kept.
    if (state == WS_YOU_WIN && runFromFirstLevel) {
        const std::string run = ofThisRun(runKey);
        lastRun = runTicks;
        lastRunBest = !runKey.empty() && !folder.empty() && (best(run) == NONE || runTicks < best(run));
        if (!runKey.empty())
            offer(run, runTicks);
    }
    counting = false;
}

void Bests::offer(const std::string& key, int ticks)
{
    const int old = best(key);
    if (old != NONE && ticks >= old)
        return;
    times[key] = ticks;
    unsaved.insert(key);
    gameOf.erase(key);
}

std::string Bests::recordingPath(const std::string& folder, const std::string& key)
{
    // Asked at every title demo: a table that cannot be read was told of
    // once, at the load, and is quietly no best here.
    std::string text;
    std::string error;
    if (folder.empty() ||
        readBounded(inFolder(folder, FILE_NAME), LARGEST_TABLE, TABLE_WORDS, text, error) != ReadOutcome::READ)
        return "";
    Settings saved(inFolder(folder, FILE_NAME), TABLE_WORDS, LOST_WORDS);
    saved.load();
    const int ticks = savedTicks(saved, key);
    if (ticks == NONE)
        return "";
    const std::string named = inFolder(folder, recordingName(key, ticks));
    return exists(named) ? named : inFolder(folder, legacyRecordingName(key));
}

// Under the folder's lock, for each new best: the table on disk now is read
// again, and a best saved meanwhile by another window that is as fast or
// faster wins. Ours is saved in three steps, so that a crash at any moment
// leaves the table with a best and that best's recording: the recording
// under its own new name, then the table, then the old best's recording is
// removed.
void Bests::gameEnded(const Recording& game)
{
    timedLevel = -1;
    // The bests this game made go with its recording, even when they are
    // saved at a later game's end.
    std::shared_ptr<const Recording> ours;
    for (const std::string& key : unsaved)
        if (!gameOf.count(key)) {
            if (!ours)
                ours = std::make_shared<const Recording>(game);
            gameOf[key] = ours;
        }
    if ((unsaved.empty() && !progress.hasUnsaved()) || folder.empty()) {
        unsaved.clear();
        gameOf.clear();
        progress.saveUnderLock();
        return;
    }
    const auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "pounce: best times not saved: %s\n", why.c_str());
        unsaved.clear();
        gameOf.clear();
    };
    if (!makeFolders(folder)) {
        fail("folder " + folder + " cannot be made (" + std::strerror(errno) + ")");
        return;
    }
    FileLock lock(folder);
    if (lock.busy()) {
        std::fprintf(stderr,
                     "pounce: best times and progress not saved this time: another program has held the folder %s "
                     "too long; they are saved at the next game's end\n",
                     folder.c_str());
        return;
    }
    // The levels finished are saved first and apart: a progress file that
    // cannot be read costs the bests nothing, nor the other way round.
    progress.saveUnderLock();
    Settings disk(inFolder(folder, FILE_NAME), TABLE_WORDS, LOST_WORDS);
    disk.load();
    if (disk.refused()) {
        fail(inFolder(folder, FILE_NAME) + " could not be read; it is kept as it is");
        return;
    }

    std::vector<std::string> written;
    std::string error;
    bool changedTable = false;
    for (const std::string& key : unsaved) {
        const int theirs = savedTicks(disk, key);
        if (theirs != NONE && theirs <= times[key]) {
            times[key] = theirs;
            continue;
        }
        if (!keepsRecording(key)) {
            disk.setInt(SECTION, key.c_str(), times[key]);
            changedTable = true;
            continue;
        }
        const std::string path = inFolder(folder, recordingName(key, times[key]));
        if (!gameOf.at(key)->save(path, error)) {
            for (const std::string& orphan : written)
                unlink(orphan.c_str());
            fail(error);
            return;
        }
        written.push_back(path);
        disk.setInt(SECTION, key.c_str(), times[key]);
        changedTable = true;
    }
    unsaved.clear();
    gameOf.clear();
    if (!changedTable)
        return;
    if (!disk.saveUnderLock()) {
        for (const std::string& orphan : written)
            unlink(orphan.c_str());
        return;
    }
    removeLeftovers(folder, disk);
}
