/*
 * Copies three values, two volumes from 0 to 100 and the music's mute flag, between the settings
 * and the sound table, under the same names both ways.
 */
#include "desktop/SoundSettings.h"

#include "FXLib.h"
#include "desktop/Settings.h"

namespace {

const char* const SOUND_SECTION = "sound";

}

void readSoundSettings(const Settings& settings, FXLib& sounds)
{
    sounds.setMusicVolume(settings.getInt(SOUND_SECTION, "music_volume", DEFAULT_MUSIC_VOLUME, 0, 100));
    sounds.setFxVolume(settings.getInt(SOUND_SECTION, "fx_volume", DEFAULT_FX_VOLUME, 0, 100));
    sounds.setMusicMuted(settings.getBool(SOUND_SECTION, "music_muted", false));
}

// Changes the settings object without calling save(), which is left to the caller.
void writeSoundSettings(const FXLib& sounds, Settings& settings)
{
    settings.setInt(SOUND_SECTION, "music_volume", sounds.getMusicVolume());
    settings.setInt(SOUND_SECTION, "fx_volume", sounds.getFxVolume());
    settings.setBool(SOUND_SECTION, "music_muted", sounds.isMusicMuted());
}
