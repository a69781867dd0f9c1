#include "FXLib.h"

#include "ImgLib.h"

#include <allegro.h>

namespace {

const char* const SOUND_FILES[FX_TOTAL] = {
    "res\\sounds\\click.wav",
    "res\\sounds\\death.wav",
    "res\\sounds\\dig.wav",
    "res\\sounds\\explosion.wav",
    "res\\sounds\\jump.wav",
    "res\\sounds\\shot.wav",
    "res\\sounds\\teleport.wav",
};

// Every effect plays at half volume, centred, at its recorded pitch, once.
const int FX_VOLUME = 128;
const int FX_PAN = 128;
const int FX_PITCH = 1000;

}

FXLib::FXLib()
{
    for (int id = 0; id < FX_TOTAL; id++) {
        samples[id] = nullptr;
        playCount[id] = 0;
    }
}

FXLib::~FXLib()
{
    unloadAll();
}

void FXLib::unloadAll()
{
    for (int id = 0; id < FX_TOTAL; id++)
        if (samples[id])
            unloadFx(static_cast<SOUND_FX>(id));
}

void FXLib::playFx(SOUND_FX id)
{
    playCount[id]++;
    if (!samples[id])
        samples[id] = load_sample(ImgLib::localPath(filename_table(id)).c_str());
    if (samples[id])
        play_sample(samples[id], FX_VOLUME, FX_PAN, FX_PITCH, 0);
}

void FXLib::unloadFx(SOUND_FX id)
{
    if (!samples[id])
        return;
    destroy_sample(samples[id]);
    samples[id] = nullptr;
}

const char* FXLib::filename_table(SOUND_FX id) const
{
    return SOUND_FILES[id];
}

int FXLib::getPlayCount(SOUND_FX id) const
{
    return playCount[id];
}
