/*
 * Plays one tick: keys first, then animate between the bests' two looks.
 */
#include "TimedTick.h"

#include "headless/PlayHarness.h"
#include "records/Bests.h"

void timedTick(PlayHarness& h, Bests& bests, const std::string& keys)
{
    h.frame(keys);
    bests.beforeTick(h.world());
    h.world().animate();
    bests.afterTick(h.world());
}
