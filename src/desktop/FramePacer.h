// Paces the main loop to the library's retrace count, the way vsync() does,
// but by sleeping until the count moves on instead of polling it every
// millisecond. Owns nothing; hooks the library's retrace callback while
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
    static void waitForRetrace(bool pictureSent);
};

#endif
