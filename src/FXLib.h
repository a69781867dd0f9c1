// The sound table: one slot per sound effect, loaded from res on first use and
// kept until unloaded. Owns every sample in it. A sound whose file is missing
// is simply silent.
#ifndef POUNCE_FXLIB_H
#define POUNCE_FXLIB_H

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

class FXLib
{
public:
    FXLib();
    ~FXLib();
    FXLib(const FXLib&) = delete;
    FXLib& operator=(const FXLib&) = delete;

    // Starts the effect afresh (loading it on first use); silent when the file
    // cannot be read, and then the next request tries again.
    void playFx(SOUND_FX id);
    // Unloads every slot that holds something.
    void unloadAll();
    void unloadFx(SOUND_FX id);
    const char* filename_table(SOUND_FX id) const;

    // How often the effect has been asked for since the table was made,
    // heard or not: lets the game's sounds be checked on a machine without a
    // sound card.
    int getPlayCount(SOUND_FX id) const;

private:
    SAMPLE* samples[FX_TOTAL];
    int playCount[FX_TOTAL];
};

#endif
