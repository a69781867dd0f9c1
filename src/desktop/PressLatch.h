// A key that acts as it goes down, not while it is held: the latch remembers
// whether the key was down at the last look. Owns nothing.
#ifndef POUNCE_PRESSLATCH_H
#define POUNCE_PRESSLATCH_H

class PressLatch
{
public:
    // A latch made held acts only once its key has been seen up.
    explicit PressLatch(bool held = false) : held(held) {}

    // Whether the key went down since the last look.
    bool pressed(bool down)
    {
        const bool now = down && !held;
        held = down;
        return now;
    }

private:
    bool held;
};

#endif
