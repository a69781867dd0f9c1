// A screen of the game: the play screen (the World), the title's menu and the
// pause band over it, the options, the controls, the level select, the
// editor. The shell keeps them in a stack and runs the top one in its one
// loop: every displayed frame it hands the screen the ticks that are due and
// then the input, draws it when it has a new picture, and takes it off the
// stack once it is done, showing what was under it. An overlay (the title's
// menu, the pause band) takes the input only: the screen under it runs the
// ticks and draws the picture, the overlay's part with it. The desktop's
// events, the window keys and the sound keys stay with the shell.
#ifndef POUNCE_SCREEN_H
#define POUNCE_SCREEN_H

#include <string>

struct BITMAP;

class Screen
{
public:
    virtual ~Screen() = default;

    // After a stall (a message box, a busy machine) at most this many ticks
    // are run in a row; the rest are dropped, so the game never fast-forwards.
    static constexpr int MAX_TICKS_IN_A_ROW = 4;

    // The ticks the timer counted since the last frame: runs those the
    // screen takes and answers how many ran. Unless the screen paces itself,
    // tick() for each, at most MAX_TICKS_IN_A_ROW.
    virtual int runTicks(int due)
    {
        const int run = due > MAX_TICKS_IN_A_ROW ? MAX_TICKS_IN_A_ROW : due;
        for (int n = 0; n < run; n++)
            tick();
        return run;
    }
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
    // Whether the screen under it runs the ticks and draws the picture.
    virtual bool isOverlay() const { return false; }
};

#endif
