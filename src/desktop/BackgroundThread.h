// The library's background thread on Unix, which every 10 ms reads the X
// events (keys, focus, the close button) and feeds the sound and the
// gamepad. The library's own thread looks at the clock every millisecond
// to find those 10 ms; this one sleeps until the next round is due. Owns
// that thread; the library keeps calling it through its background manager.
#ifndef POUNCE_BACKGROUNDTHREAD_H
#define POUNCE_BACKGROUNDTHREAD_H

class BackgroundThread
{
public:
    // Before allegro_init, which starts the background thread; on systems
    // without the library's threaded manager nothing changes.
    static void replaceLibraryThread();
};

#endif
