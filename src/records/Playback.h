// Plays a Recording into a World that stands on its title: from the recorded
// start (first and last level, item), the recorded items in place of the
// random ones, and frame by frame the recorded ticks, with lives running out
// or not as they did, then the recorded buttons in place of the player's.
// The recorded quit is not played: the game stays where the player left it.
// The World plays the recording's levels: the shell sets them. Borrows the
// World and the recording, and holds the World's item source and controls
// while it lives.
#ifndef POUNCE_PLAYBACK_H
#define POUNCE_PLAYBACK_H

#include "records/Recording.h"

class World;

// Sets the World's game from the title as the recording's began: its first
// and last level and its item.
void beginAsRecorded(World& world, const Recording& recording);

class Playback
{
public:
    Playback(World& world, const Recording& recording);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Plays the frames whose ticks fit in tickBudget, taking their ticks from
    // it; answers the frames played.
    int play(int& tickBudget);
    // One frame, whatever its ticks.
    void playFrame();
    bool finished() const { return cursor.atEnd(); }
    // The ticks before the next frame; 0 when finished.
    int nextTicks() const { return cursor.atEnd() ? 0 : cursor.nextTicks(); }

private:
    World& world;
    const Recording& recording;
    RecordingCursor cursor;
    bool begun;
};

#endif
