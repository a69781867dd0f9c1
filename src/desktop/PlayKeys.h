// The play aids' keys: T shows and hides the timer, G the ghost of the
// level's best game. Each press acts once, however long the key is held, and
// is saved at once in the [play] section of the settings file. Borrows the
// options and the settings.
#ifndef POUNCE_PLAYKEYS_H
#define POUNCE_PLAYKEYS_H

#include "desktop/PressLatch.h"

struct PlayOptions;
class Settings;

class PlayKeys
{
public:
    PlayKeys(PlayOptions& options, Settings& settings);
    // Reads the keys from the library's key array; answers whether an aid
    // was switched.
    bool poll();

private:
    PlayOptions& options;
    Settings& settings;
    PressLatch timerLatch;
    PressLatch ghostLatch;
};

#endif
