// A play tick as the game's loop runs it while the player's bests time the
// game, for the suites on times and progress. Borrows the harness and the
// bests.
#ifndef POUNCE_TIMED_TICK_H
#define POUNCE_TIMED_TICK_H

#include <string>

class Bests;
class PlayHarness;

// The frame's keys, then the tick between the bests' looks before and after.
void timedTick(PlayHarness& h, Bests& bests, const std::string& keys);

#endif
