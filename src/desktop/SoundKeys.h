// The player's sound keys: M mutes and unmutes the music, F5 and F6 lower and
// raise its volume, F7 and F8 the effects'. Each press acts once, however
// long the key is held, and every change is saved at once in the [sound]
// section of the settings file. Borrows the sound table and the settings.
#ifndef POUNCE_SOUNDKEYS_H
#define POUNCE_SOUNDKEYS_H

#include "desktop/KeptKeys.h"
#include "desktop/PressLatch.h"

#include <string>

class FXLib;
class Settings;

class SoundKeys
{
public:
    SoundKeys(FXLib& sounds, Settings& settings);

    // Reads the keys from the library's key array; answers whether a setting changed.
    bool poll();
    // What the last key that acted did, as the screen says it a moment:
    // "Music off", "Music 60 %", "Effects 40 %"; "" before any.
    const std::string& lastNote() const { return note; }
    // The note of a sound key's action, with the sound as it is now.
    static std::string noteOf(KEPT_ACTION action, const FXLib& sounds);

private:
    static constexpr int KEY_COUNT = 5;

    FXLib& sounds;
    Settings& settings;
    PressLatch latches[KEY_COUNT];
    std::string note;
};

#endif
