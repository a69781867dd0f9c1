// The sound table: one slot per sound effect and one per tune, each loaded
// from res on first use; an effect is kept until unloaded, a tune until
// another one plays. Owns every sample in it and the one voice the music
// plays on. A sound whose file is missing is simply silent. Also holds the
// volumes the caller gives it: the music's and the effects', and whether the
// music is muted.
#ifndef POUNCE_FXLIB_H
#define POUNCE_FXLIB_H

#include <string>

struct SAMPLE;

enum SOUND_FX
{
    FX_CLICK = 0,
    FX_DEATH = 1,
    FX_DIG = 2,
    FX_EXPLOSION = 3,
    FX_JUMP = 4,
    FX_SHOT = 5,
    FX_TELEPORT = 6
};

const int FX_TOTAL = 7;

enum MUSIC_ID
{
    MUSIC_NONE = -1,   // silence
    MUSIC_TITLE = 0,
    MUSIC_MEADOW = 1,
    MUSIC_CAVES = 2,
    MUSIC_DEEP = 3,
    MUSIC_GAME_OVER = 4,
    MUSIC_VICTORY = 5,
    // The moods of the levels that come after the built-in three.
    MUSIC_PROWL = 6,
    MUSIC_MINE = 7,
    MUSIC_EMBERS = 8,
    MUSIC_LAKE = 9
};

const int MUSIC_TOTAL = 10;

// The tunes a level can be played to, by the names a pack's manifest gives
// them (the names of their scores: "meadow", "caves", "deep", "prowl", ...):
// MUSIC_NONE for a name that is not one of them. The title's and the end
// screens' tunes are not level tunes.
MUSIC_ID levelTuneNamed(const std::string& name);
// The name of a level tune, or nullptr for another id.
const char* levelTuneName(MUSIC_ID id);

// Volumes are percentages of the loudest the game plays; the effects'
// default is the library's half volume they have always played at.
const int DEFAULT_FX_VOLUME = 80;
const int DEFAULT_MUSIC_VOLUME = 60;
const int VOLUME_STEP = 10;

class FXLib
{
public:
    FXLib();
    ~FXLib();
    FXLib(const FXLib&) = delete;
    FXLib& operator=(const FXLib&) = delete;

    // Called once the caller has brought up the library's sound, with
    // whether it is heard: without a sound device nothing is loaded and every
    // request is only counted. Starts the tune asked for so far. Until this
    // has run no tune is loaded or played, only counted.
    void startSound(bool heard);

    // Nothing is played from now on, only counted: for a search over the
    // game that runs many thousands of ticks a second with no one to hear.
    void silence() { silent = true; }

    // Starts the effect afresh (loading it on first use); silent when the file
    // cannot be read, and then the next request tries again.
    void playFx(SOUND_FX id);
    // Unloads every slot that holds something, stopping the music first.
    void unloadAll();
    void unloadFx(SOUND_FX id);
    const char* filename_table(SOUND_FX id) const;

    // How often the effect has been asked for since the table was made,
    // heard or not: lets the game's sounds be checked on a machine without a
    // sound card.
    int getPlayCount(SOUND_FX id) const;

    // Plays the tune from its start, round its loop for as long as it is not
    // changed (a tune without a loop plays once). Asking for the tune that is
    // already on leaves it playing where it is; MUSIC_NONE stops the music.
    void playMusic(MUSIC_ID id);
    void stopMusic();
    // Holds the music where it is, and lets it go on from there.
    void pauseMusic();
    void resumeMusic();
    MUSIC_ID getMusic() const { return music; }
    bool isMusicPaused() const { return musicPaused; }
    // How often each tune has been started from its beginning, heard or not.
    int getMusicStartCount(MUSIC_ID id) const;
    const char* music_filename(MUSIC_ID id) const;
    // The library's voice the music plays on, -1 while none: for checks of
    // the real playback.
    int getMusicVoice() const { return musicVoice; }

    // Percentages, kept within 0..100.
    void setMusicVolume(int percent);
    int getMusicVolume() const { return musicVolume; }
    void setFxVolume(int percent);
    int getFxVolume() const { return fxVolume; }
    void setMusicMuted(bool muted);
    bool isMusicMuted() const { return musicMuted; }

    // A percentage as the library's volume (0..255): 80 % is its half volume.
    static int libraryVolume(int percent);

    // The loop a WAV file marks in its sampler chunk, in samples (end
    // exclusive); false when it marks none.
    static bool readLoop(const char* path, unsigned long& start, unsigned long& end);

private:
    void startMusicVoice();
    void releaseMusicVoice();
    int musicLevel() const;

    SAMPLE* samples[FX_TOTAL];
    int playCount[FX_TOTAL];
    SAMPLE* tunes[MUSIC_TOTAL];
    int musicStarts[MUSIC_TOTAL];
    bool soundStarted;
    // No sound device: nothing can be heard, so no sound or tune is loaded;
    // the requests are still counted.
    bool silent;
    MUSIC_ID music;
    int musicVoice;   // -1 while no voice plays the music
    bool musicPaused;
    bool musicFinished;   // a tune without a loop has played to its end
    int musicVolume;
    int fxVolume;
    bool musicMuted;
};

#endif
