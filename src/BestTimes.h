// The best times the pre-level and victory screens show. The player's records
// keep them; the World only reads them through this, and never learns where
// or how they are kept.
#ifndef POUNCE_BESTTIMES_H
#define POUNCE_BESTTIMES_H

#include <string>
#include <vector>

class BestTimes
{
public:
    static constexpr int NONE = 0;

    virtual ~BestTimes() = default;

    // The best ticks of a level with an item, and of a whole run; or NONE.
    virtual int levelBest(int levelIndex, int item) const = 0;
    virtual int runBest() const = 0;
    // The last run to victory: its ticks (NONE before one) and whether it
    // was a new best.
    virtual int lastRunTicks() const = 0;
    virtual bool lastRunWasBest() const = 0;

    // The best of a level with an item made with an assist on (kept apart:
    // it never replaces the plain one), or NONE.
    virtual int assistedLevelBest(int levelIndex, int item) const
    {
        (void)levelIndex;
        (void)item;
        return NONE;
    }

    // "13.7": ticks of 50 ms as seconds with one decimal.
    static std::string seconds(int ticks);
    // "01:02.35": ticks of 50 ms as minutes, seconds and hundredths.
    static std::string clock(int ticks);
};

#endif
