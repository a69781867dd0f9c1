// The library's background thread on Unix, which every 10 ms reads the X
// events (keys, focus, the close button) and feeds the sound and the
// gamepad. The library's own thread looks at the clock every millisecond
// to find those 10 ms; this one sleeps until the next round is due, or until
// the X connection has something to read: then it reads every event waiting
// at once (the library takes at most fifty a pass), so that a key is seen
// as it comes and a flood of pointer motion never keeps it waiting. Owns
// that thread; the library keeps calling it through its background manager.
#ifndef POUNCE_BACKGROUNDTHREAD_H
#define POUNCE_BACKGROUNDTHREAD_H

class BackgroundThread
{
public:
    // Before allegro_init, which starts the background thread; on systems
    // without the library's threaded manager nothing changes.
    static void replaceLibraryThread();
    // Called from the background thread after a key or mouse button went down
    // or up; null (the default) for nothing.
    static void onInput(void (*callback)());
    // From any thread: X events were read into Xlib's queue outside the
    // background thread; it takes them now rather than at its next round.
    static void inputWaiting();
};

#endif
