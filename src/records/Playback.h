// Plays a Recording into a World that stands on its title: the recorded
// items in place of the random ones, and frame by frame the recorded ticks,
// then the recorded buttons in place of the player's. The recorded quit is
// not played: the game stays where the player left it. Borrows the World and
// the recording, and holds the World's item source and controls while it
// lives.
#ifndef POUNCE_PLAYBACK_H
#define POUNCE_PLAYBACK_H

#include "records/Recording.h"

class World;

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
    RecordingCursor cursor;
};

#endif
