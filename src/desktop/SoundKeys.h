// The player's sound keys: M mutes and unmutes the music, F5 and F6 lower and
// raise its volume, F7 and F8 the effects'. Each press acts once, however
// long the key is held, and every change is saved at once in the [sound]
// section of the settings file. Borrows the sound table and the settings.
#ifndef POUNCE_SOUNDKEYS_H
#define POUNCE_SOUNDKEYS_H

#include "desktop/PressLatch.h"

class FXLib;
class Settings;

class SoundKeys
{
public:
    SoundKeys(FXLib& sounds, Settings& settings);

    // Reads the keys from the library's key array; answers whether a setting changed.
    bool poll();

private:
    static const int KEY_COUNT = 5;

    FXLib& sounds;
    Settings& settings;
    PressLatch latches[KEY_COUNT];
};

#endif
