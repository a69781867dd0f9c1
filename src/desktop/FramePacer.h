// Paces the main loop to the library's retrace count, the way vsync() does,
// but by sleeping until the count moves on instead of polling it every
// millisecond, and wakes it early for input and ticks. Owns nothing; hooks the library's retrace callback while
// started.
#ifndef POUNCE_FRAMEPACER_H
#define POUNCE_FRAMEPACER_H

class FramePacer
{
public:
    // After install_timer: the library tells each retrace. Without a timer
    // there is no retrace count to wait for and waiting is vsync()'s.
    static void start(bool timerInstalled);
    // Before remove_int: the library no longer calls into this module.
    static void stop();

    // Returns once the retrace count has moved on from its value at the call,
    // as vsync() does. A picture sent to the window since the last wait is
    // first made sure to have reached the display; an unchanged window costs
    // no round trip to the X server.
    // It also returns as soon as input has come (a key or a mouse button
    // went down or up, the close button) or a game tick is due, so that the
    // picture answering them does not wait for the next retrace.
    static void waitForRetrace(bool pictureSent);

    // From any thread: the loop waiting in waitForRetrace goes on at once.
    // A tick is taken a moment later, once the timer thread's round is over.
    static void wakeForInput();
    static void wakeForTick();
};

#endif
