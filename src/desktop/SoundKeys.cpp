#include "desktop/SoundKeys.h"

#include "FXLib.h"
#include "desktop/KeptKeys.h"
#include "desktop/Settings.h"
#include "desktop/SoundSettings.h"

#include <allegro.h>

namespace {

struct SoundKey
{
    KEPT_ACTION action;
    void (*press)(FXLib& sounds);
};

const SoundKey SOUND_KEYS[] = {
    {KEPT_MUSIC_MUTE, [](FXLib& s) { s.setMusicMuted(!s.isMusicMuted()); }},
    {KEPT_MUSIC_DOWN, [](FXLib& s) { s.setMusicVolume(s.getMusicVolume() - VOLUME_STEP); }},
    {KEPT_MUSIC_UP, [](FXLib& s) { s.setMusicVolume(s.getMusicVolume() + VOLUME_STEP); }},
    {KEPT_FX_DOWN, [](FXLib& s) { s.setFxVolume(s.getFxVolume() - VOLUME_STEP); }},
    {KEPT_FX_UP, [](FXLib& s) { s.setFxVolume(s.getFxVolume() + VOLUME_STEP); }},
};

}

SoundKeys::SoundKeys(FXLib& sounds, Settings& settings) : sounds(sounds), settings(settings)
{
    static_assert(sizeof SOUND_KEYS / sizeof SOUND_KEYS[0] == KEY_COUNT, "one latch per key");
    // A key already down when the game starts acts only once it has been let go.
    for (PressLatch& latch : latches)
        latch = PressLatch(true);
}

// The volumes say muted music too, so that a player turning it up while it
// is off learns why nothing is heard.
std::string SoundKeys::noteOf(KEPT_ACTION action, const FXLib& sounds)
{
    const std::string music = "Music " + std::to_string(sounds.getMusicVolume()) + " %";
    switch (action) {
    case KEPT_MUSIC_MUTE: return sounds.isMusicMuted() ? "Music off" : "Music on";
    case KEPT_MUSIC_DOWN:
    case KEPT_MUSIC_UP: return sounds.isMusicMuted() ? music + " (off)" : music;
    case KEPT_FX_DOWN:
    case KEPT_FX_UP: return "Effects " + std::to_string(sounds.getFxVolume()) + " %";
    default: return "";
    }
}

bool SoundKeys::poll()
{
    bool changed = false;
    // Only what a key changes is the player's to keep: a --mute of the command
    // line is for its run alone.
    Settings before("");
    for (int i = 0; i < KEY_COUNT; i++) {
        if (latches[i].pressed(keptKeyDown(SOUND_KEYS[i].action))) {
            if (!changed)
                writeSoundSettings(sounds, before);
            SOUND_KEYS[i].press(sounds);
            note = noteOf(SOUND_KEYS[i].action, sounds);
            changed = true;
        }
    }
    if (changed) {
        Settings after("");
        writeSoundSettings(sounds, after);
        settings.takeChanges(before, after);
        settings.save();
    }
    return changed;
}
