// What the desktop tells the game besides keys: the window's close button, a
// signal to end (Ctrl+C, SIGTERM, SIGHUP), the loss of focus, and the loss of
// the display connection or of the window. The library calls its callbacks
// on its own threads and signals can come on any thread, so these only set
// flags that the main loop reads. A lost display cannot wait for the loop:
// nothing can be drawn or released on a display that is gone, and the thread
// that finds it may hold the display's lock the main thread is waiting for.
// Then the player's work is kept once, by the shell's keeper, on whichever
// thread can do it without the other changing what it keeps, and the process
// ends with status 1. Owns nothing.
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
    // the X server, or the window destroyed from outside, is a lost display.
    static void installWindowHandlers();

    // What an ending signal keeps, kept for a lost display too: the shell's
    // function, called at most once, from any thread, while the main thread
    // stands still.
    static void setWorkKeeper(void (*keeper)());
    // The main thread keeps the player's work on its way out (an ending
    // signal, the close button): once; a display lost meanwhile waits for it.
    static void keepWork();
    // The main thread, at the top of every round of its loops: on a lost
    // display the work is kept and the process ends with status 1.
    static void endIfDisplayLost();
    // The window is looked at: when it was destroyed from outside, that is
    // a lost display (found at the next round). A screen that draws nothing
    // new would otherwise never learn of it.
    static void lookForWindow();

    // Around every call of the main thread that may wait for the display's
    // lock: a lost display found on another thread meanwhile keeps the
    // work there, since the main thread may never come back from the call.
    class DisplayCall
    {
    public:
        DisplayCall();
        ~DisplayCall();
        DisplayCall(const DisplayCall&) = delete;
        DisplayCall& operator=(const DisplayCall&) = delete;
    };

    // The close button was pressed since the last call.
    static bool takeCloseRequest();
    // The number of the first ending signal received, 0 when none.
    static int endingSignal();
    // The window lost focus since the last call.
    static bool takeFocusLoss();

    static const char* signalName(int number);
};

#endif
