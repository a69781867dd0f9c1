// A recorded route played through the harness for the replay suites: from
// the current tick until the game leaves play or the cat starts dying, with
// the last ticks of the cat's state for a failure to show. Borrows the
// harness it plays on.
#ifndef POUNCE_REPLAY_RUN_H
#define POUNCE_REPLAY_RUN_H

#include <string>

class PlayHarness;

// What one level's replay did.
struct ReplayRun
{
    bool died = false;
    std::string trace;   // the last ticks: keys, then the cat after the tick
};

// Plays the input script at path on h, at the harness's pace.
ReplayRun playRoute(PlayHarness& h, const std::string& path);

#endif
