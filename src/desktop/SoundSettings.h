// The [sound] section of the player's settings (music_volume, fx_volume,
// music_muted): the sound table is handed its volumes from here and they are
// written back from it. Borrows both.
#ifndef POUNCE_SOUNDSETTINGS_H
#define POUNCE_SOUNDSETTINGS_H

class FXLib;
class Settings;

// A value out of range is left for the table's default.
void readSoundSettings(const Settings& settings, FXLib& sounds);
void writeSoundSettings(const FXLib& sounds, Settings& settings);

#endif
