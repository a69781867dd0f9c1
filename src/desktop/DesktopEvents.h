// What the desktop tells the game besides keys: the window's close button, a
// signal to end (Ctrl+C, SIGTERM, SIGHUP), the loss of focus, and the loss of
// the display connection. The library calls its callbacks on its own threads
// and signals can come on any thread, so these only set flags that the main
// loop reads; only the lost display acts at once, since nothing can be drawn
// or released on a display that is gone. Owns nothing.
#ifndef POUNCE_DESKTOPEVENTS_H
#define POUNCE_DESKTOPEVENTS_H

class DesktopEvents
{
public:
    // After allegro_init: our own handlers of SIGINT, SIGTERM and SIGHUP in
    // place of the library's, which crash, and the close button's callback.
    static void installQuitHandlers();
    // After every set_gfx_mode: the window's title and class (instance, class).
    static void nameWindow(const char* title, const char* instance, const char* className);
    // After every set_gfx_mode: focus loss is reported and play goes on in
    // the background until the game pauses itself; a broken connection to
    // the X server, or the window destroyed from outside, ends the process
    // with one line and status 1.
    static void installWindowHandlers();

    // The close button was pressed since the last call.
    static bool takeCloseRequest();
    // The number of the first ending signal received, 0 when none.
    static int endingSignal();
    // The window lost focus since the last call.
    static bool takeFocusLoss();

    static const char* signalName(int number);
};

#endif
