// The player's best times: each level's with each item (ticks from the
// level's start to its exit, pauses and help left out, deaths counted) and
// the whole run's from level 1 to victory (its levels' times together). The
// shell times the game it plays tick by tick; when the game ends, every new
// best is saved in the data folder with the game's recording:
// bests.cfg ([bests] l1-hook = ticks ..., run = ticks) and, for each, the
// recording best-l1-hook-TICKS.rec, best-run-TICKS.rec (best-l1-hook.rec
// from before the ticks were in the name). A run from level 1 also keeps
// each level's split and its best (split-l1 = ticks ..., no recording),
// whatever the item. Times made with an assist on are kept apart under
// assist- names (assist-l1-hook, assist-run, assist-split-l1) and never
// replace the others. Two windows save in turn, each keeping the better of
// each best. Owns its table; reads the World only while timing.
#ifndef POUNCE_BESTS_H
#define POUNCE_BESTS_H

#include "BestTimes.h"
#include "records/Progress.h"
#include "records/Recording.h"
#include "desktop/Settings.h"
#include "World.h"

#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>
#include <vector>

class Bests : public BestTimes
{
public:
    // folder "" keeps the bests of this session only.
    explicit Bests(const std::string& folder);
    // The game's levels, when they are not the built-in three: each level's
    // name in the table (its content hash, levels/LevelHash, after "m", so
    // that a changed level starts afresh), and the run's name ("" when a run
    // of this game is no best: a chosen item). Before load.
    void setLevelNames(const std::vector<std::string>& names, const std::string& runName);
    // "m" and the hash: a level's name in the table.
    static std::string ownLevelName(const std::string& hash);
    // "l1", or the name given: a level of this game in the table.
    std::string levelName(int levelIndex) const;
    // The set of levels whose progress this game makes (records/Progress):
    // each level finished is saved with the bests. "" (the default): none.
    void setProgressSet(const std::string& name) { progressSet = name; }
    const Progress& getProgress() const { return progress; }
    // Reads bests.cfg; a missing file is no best yet, a garbled or unreadable
    // one says so in one line and counts as none.
    void load();

    // The best ticks, or NONE.
    int levelBest(int levelIndex, int item) const override;
    int runBest() const override;
    int assistedLevelBest(int levelIndex, int item) const override;

    // The game being timed: its level's and its run's ticks so far (pauses
    // and help left out, deaths counted), and whether an assist was on in
    // any of the run's ticks.
    int levelTicksNow() const { return levelTicks; }
    int runTicksNow() const { return runTicks; }
    bool runIsAssisted() const { return runAssisted; }
    bool isCounting() const { return counting; }
    // The level and the item being timed (or last timed).
    int levelTimed() const { return timedLevel; }
    int itemTimed() const { return timedItem; }

    // A level finished in a run from level 1: its ticks and the best split
    // of that level before it (NONE for a first one), of the kind the run is
    // (assisted or not).
    struct Split
    {
        int levelIndex;
        int ticks;
        int bestBefore;
    };
    // The splits of the run under way or just won, in order.
    const std::vector<Split>& runSplits() const { return splits; }
    // The sum of the best splits of the levels the run has split, of its
    // kind; NONE while one of them has none.
    int sumOfBestSplits() const;

    // Around every tick of the game the player plays (never a replay's or the
    // title demo's).
    void beforeTick(const World& world);
    void afterTick(const World& world);

    // The game under way was not the player's from its start (a replay that
    // ended in it): it is not timed, up to the next title.
    void skipGameUnderWay() { untimed = true; }

    // A finished level's or run's time: a best when faster than the best
    // known (a time as fast is not), to be saved when the game ends.
    void offer(const std::string& key, int ticks);

    // The game has ended: its new bests are saved with its recording, merged
    // under the folder's lock with what another window saved meanwhile (the
    // better of each stays). A failed save is one line on stderr; the old
    // best stays as it was, with its recording.
    void gameEnded(const Recording& game);

    // The recording of a saved best in folder ("" when there is none).
    static std::string recordingPath(const std::string& folder, const std::string& key);

    // The last run to victory: its ticks (NONE before one) and whether it
    // was a new best.
    int lastRunTicks() const override { return lastRun; }
    bool lastRunWasBest() const override { return lastRunBest; }

    // "l1-hook" and "run": the names in bests.cfg and of the recordings of
    // the built-in levels; the game's own with setLevelNames.
    static std::string levelKey(int levelIndex, int item);
    std::string gameLevelKey(int levelIndex, int item) const;
    static std::string splitKey(int levelIndex);
    // The name an assisted time of a key is kept under.
    static std::string assistedKey(const std::string& key);
    // A split's name for the levels of the game being played.
    std::string gameSplitKey(int levelIndex) const;
    static const char* const RUN_KEY;

private:
    int best(const std::string& key) const;
    std::string ofThisRun(const std::string& key) const;

    std::string folder;
    std::vector<std::string> levelNames;   // none: the built-in levels
    std::string runKey;
    std::string progressSet;
    Progress progress;
    Settings table;
    std::map<std::string, int> times;   // read from the table once
    std::set<std::string> unsaved;
    // The game each unsaved best was made in.
    std::map<std::string, std::shared_ptr<const Recording>> gameOf;
    // The game being timed.
    bool counting;
    int timedLevel;
    int timedItem;
    int levelTicks;
    int runTicks;
    bool runFromFirstLevel;   // a run is timed from level 1 only
    bool levelAssisted = false;
    bool runAssisted = false;
    std::vector<Split> splits;
    bool untimed = false;
    int lastRun;
    bool lastRunBest;
};

#endif
