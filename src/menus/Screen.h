// A screen that takes the whole window for a while instead of the World: the
// options, the controls, the level select, the editor. The shell runs it in
// its own round of the loop: every displayed frame it hands the screen the
// ticks that are due and then the input, draws it when it has a new picture,
// and returns to what was before once the screen is done. The desktop's
// events, the window keys and the sound keys stay with the shell.
#ifndef POUNCE_SCREEN_H
#define POUNCE_SCREEN_H

#include <string>

struct BITMAP;

class Screen
{
public:
    virtual ~Screen() = default;

    // One game tick has passed: for blinking and for anything that moves.
    virtual void tick() {}
    // The keys, the pad and the mouse as they are at this frame.
    virtual void input() = 0;
    // Whether draw() would now draw a picture other than the one it drew
    // last; true before the first drawing.
    virtual bool hasNewPicture() const = 0;
    // The whole picture, at the game's size, into buffer.
    virtual void draw(BITMAP* buffer) = 0;
    // Whether the player has left the screen.
    virtual bool done() const = 0;
    // The window is closing or the game was told to end: leave at the next
    // frame, keeping what must be kept.
    virtual void close() {}
    // After close(): a line for the player about what was kept, or "".
    virtual std::string closingNote() const { return ""; }
    // The window went to the background: whatever plays holds.
    virtual void focusLost() {}
};

#endif
