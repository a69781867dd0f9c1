// What the editor asks of the proof that runs behind it while a level is
// drawn: it is told of every new revision of the level and answers, per
// item, whether the level can be finished, whether the cat can be trapped,
// the shortest route, and the keys into the trap and along the route. A
// finished check is only ever given for the revision it was made for, so the
// editor never shows an answer for a level that has changed since. The
// desktop makes one over the headless game (headless/LiveCheck); the editor
// only borrows this face of it.
#ifndef POUNCE_LEVEL_CHECK_H
#define POUNCE_LEVEL_CHECK_H

#include "Cat.h"

#include <string>
#include <vector>

struct ItemCheck
{
    bool finished = false;                // the search of this item has ended, at every pace
    bool finishable = false;              // the spawn reaches the exit at every pace
    bool trapped = false;                 // a trap at some pace
    int routeTicks = -1;                  // the shortest route, at one input frame a tick; -1 none
    std::vector<std::string> routeKeys;   // its input frames, keysPerTick a tick
    std::vector<std::string> trapKeys;    // the input frames into the trap, trapKeysPerTick a tick
    std::string trapWhere;                // where the cat is trapped, in words
    int keysPerTick = 1;
    int trapKeysPerTick = 1;
    // The proof gave up at some pace (its budget spent, or a level it cannot
    // take): no verdict was reached, and gaveUpWhy says so in words.
    bool gaveUp = false;
    std::string gaveUpWhy;
};

struct CheckReport
{
    bool levelHasFaults = false;   // nothing to prove until the compiler is content
    ItemCheck items[PLAYER_ITEM_COUNT];
};

class LevelCheck
{
public:
    virtual ~LevelCheck() = default;
    // A new revision of the level, as map bytes (empty: it has faults). What
    // runs for an older revision is given up.
    virtual void submit(unsigned revision, const std::vector<unsigned char>& map) = 0;
    // The report for this revision as far as the check has come; false when
    // it holds none for it (only for another revision).
    virtual bool reportFor(unsigned revision, CheckReport& report) const = 0;
    // Whether anything was learnt since the last call: the picture is new.
    virtual bool takeNews() = 0;
};

// One line on a report: per item, finishable or not, trapped or not, and
// the route's length; "checking" for an item not done yet, "not proven" for
// one whose proof gave up.
std::string describeCheck(const CheckReport& report);

#endif
