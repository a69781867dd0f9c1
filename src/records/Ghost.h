// The ghost of a best game: its recording played in a World of its own
// (silent, with its own level, its own buttons and the recorded items, never
// touching the random generator), brought to the start of play on one level
// with one item, then moved one tick each time the player's level clock
// moves, so that it runs beside the cat in lock-step. It never touches the
// player's level; it is drawn as a see-through cat and goes when its level
// ends. Owns its World, sound table, controls, back buffer and recording;
// borrows the image table.
#ifndef POUNCE_GHOST_H
#define POUNCE_GHOST_H

#include "FXLib.h"
#include "desktop/Controls.h"
#include "records/Recording.h"

struct BITMAP;
class ImgLib;
class Viewport;
class World;

class Ghost
{
public:
    Ghost(ImgLib& images, const Recording& game);
    ~Ghost();
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;

    // Plays the game up to the first tick of play on the level with the
    // item; false when the game never gets there (the ghost then stays
    // still and unseen).
    bool reach(int levelIndex, int item);
    // One tick of the ghost's level clock: the ghost's game runs until a
    // tick of its level's play has run (its pauses are not on the clock).
    void step();
    // Still in its level: seen, and moving.
    bool isRunning() const { return running; }
    // Where its cat is, in the level's pixels.
    int catX() const;
    int catY() const;

    // Its cat, see-through, where the view shows it.
    void draw(BITMAP* target, const Viewport& view) const;
    // A number that changes whenever its picture does.
    unsigned look() const;

private:
    bool onTheClock() const;
    void takeDueInput();
    bool runOneTick();
    void beginFrame();

    Recording game;
    FXLib silence;
    Controls recordedKeys;
    BITMAP* buffer;
    World* world;
    RecordingCursor cursor;
    int ticksBeforeInput;   // of the frame under the cursor
    int levelIndex;
    bool running;
};

#endif
