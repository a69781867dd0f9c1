#include "FXLib.h"

#include "files/ResPath.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// clang-format off
const char* const SOUND_FILES[FX_TOTAL] = {
    "res\\sounds\\click.wav",
    "res\\sounds\\death.wav",
    "res\\sounds\\dig.wav",
    "res\\sounds\\explosion.wav",
    "res\\sounds\\jump.wav",
    "res\\sounds\\shot.wav",
    "res\\sounds\\teleport.wav",
};
// clang-format on

// clang-format off
const char* const MUSIC_FILES[MUSIC_TOTAL] = {
    "res\\music\\title.wav",
    "res\\music\\meadow.wav",
    "res\\music\\caves.wav",
    "res\\music\\deep.wav",
    "res\\music\\gameover.wav",
    "res\\music\\victory.wav",
    "res\\music\\prowl.wav",
    "res\\music\\mine.wav",
    "res\\music\\embers.wav",
    "res\\music\\lake.wav",
};
// clang-format on

struct LevelTune
{
    MUSIC_ID id;
    const char* name;
};
const LevelTune LEVEL_TUNE_NAMES[] = {
    {MUSIC_MEADOW, "meadow"}, {MUSIC_CAVES, "caves"},   {MUSIC_DEEP, "deep"}, {MUSIC_PROWL, "prowl"},
    {MUSIC_MINE, "mine"},     {MUSIC_EMBERS, "embers"}, {MUSIC_LAKE, "lake"},
};

// Every effect plays centred, at its recorded pitch, once.
const int FX_PAN = 128;
const int FX_PITCH = 1000;
const int MUSIC_PAN = 128;

// The mixer, at its default scale, gives a centred voice of the library's
// full volume half of full scale. The effects peak at 0.9 of their files and
// the tunes at 0.7, so at the loudest volume here a tune (0.22) under an
// explosion and a jump (0.28 each) stays below full scale, where 255 would
// clip; at the default volumes the tune and all seven effects at once do.
const int LOUDEST_LIBRARY_VOLUME = 160;

int clampPercent(int percent)
{
    return std::clamp(percent, 0, 100);
}

uint32_t littleEndian32(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}

FXLib::FXLib()
    : soundStarted(false), silent(false), music(MUSIC_NONE), musicVoice(-1), musicPaused(false), musicFinished(false),
      musicVolume(DEFAULT_MUSIC_VOLUME), fxVolume(DEFAULT_FX_VOLUME), musicMuted(false)
{
    for (int id = 0; id < FX_TOTAL; id++) {
        samples[id] = nullptr;
        playCount[id] = 0;
    }
    for (int id = 0; id < MUSIC_TOTAL; id++) {
        tunes[id] = nullptr;
        musicStarts[id] = 0;
    }
}

FXLib::~FXLib()
{
    unloadAll();
}

void FXLib::startSound(bool heard)
{
    soundStarted = true;
    silent = !heard;
    if (music != MUSIC_NONE)
        startMusicVoice();
}

void FXLib::unloadAll()
{
    releaseMusicVoice();
    for (int id = 0; id < FX_TOTAL; id++)
        if (samples[id])
            unloadFx(static_cast<SOUND_FX>(id));
    for (int id = 0; id < MUSIC_TOTAL; id++) {
        if (tunes[id])
            destroy_sample(tunes[id]);
        tunes[id] = nullptr;
    }
}

void FXLib::playFx(SOUND_FX id)
{
    playCount[id]++;
    if (silent)
        return;
    if (!samples[id])
        samples[id] = load_sample(localPath(filename_table(id)).c_str());
    if (samples[id])
        play_sample(samples[id], libraryVolume(fxVolume), FX_PAN, FX_PITCH, 0);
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

// Unlike the effects, a tune is let go when another takes its place: a tune
// is large, and only one plays at a time.
void FXLib::playMusic(MUSIC_ID id)
{
    if (id == music)
        return;
    releaseMusicVoice();
    if (music != MUSIC_NONE && tunes[music]) {
        destroy_sample(tunes[music]);
        tunes[music] = nullptr;
    }
    music = id;
    musicFinished = false;
    if (id == MUSIC_NONE)
        return;
    musicStarts[id]++;
    startMusicVoice();
}

void FXLib::stopMusic()
{
    playMusic(MUSIC_NONE);
}

// The music has a voice of its own rather than play_sample's, so that it can
// be held and go on from the same place. Voices are only taken once the
// library's sound is up: it clears every voice when it starts.
void FXLib::startMusicVoice()
{
    if (!soundStarted || silent || music == MUSIC_NONE || musicVoice >= 0)
        return;
    SAMPLE*& tune = tunes[music];
    unsigned long loopStart = 0, loopEnd = 0;
    const bool loops = readLoop(localPath(MUSIC_FILES[music]).c_str(), loopStart, loopEnd);
    if (!tune) {
        tune = load_sample(localPath(MUSIC_FILES[music]).c_str());
        if (!tune)
            return;
        if (loops && loopStart < loopEnd && loopEnd <= tune->len) {
            tune->loop_start = loopStart;
            tune->loop_end = loopEnd;
        }
    }
    musicVoice = allocate_voice(tune);
    if (musicVoice < 0)
        return;
    voice_set_playmode(musicVoice, loops ? PLAYMODE_LOOP : PLAYMODE_PLAY);
    voice_set_volume(musicVoice, musicLevel());
    voice_set_pan(musicVoice, MUSIC_PAN);
    if (!musicPaused)
        voice_start(musicVoice);
}

void FXLib::releaseMusicVoice()
{
    if (musicVoice < 0)
        return;
    deallocate_voice(musicVoice);
    musicVoice = -1;
}

void FXLib::pauseMusic()
{
    if (musicPaused)
        return;
    musicPaused = true;
    if (musicVoice < 0)
        return;
    // A sting that has played out answers no position; it stays over.
    musicFinished = voice_get_position(musicVoice) < 0;
    voice_stop(musicVoice);
}

void FXLib::resumeMusic()
{
    if (!musicPaused)
        return;
    musicPaused = false;
    if (musicVoice >= 0 && !musicFinished)
        voice_start(musicVoice);
}

int FXLib::getMusicStartCount(MUSIC_ID id) const
{
    return musicStarts[id];
}

const char* FXLib::music_filename(MUSIC_ID id) const
{
    return MUSIC_FILES[id];
}

int FXLib::libraryVolume(int percent)
{
    return (clampPercent(percent) * LOUDEST_LIBRARY_VOLUME + 50) / 100;
}

int FXLib::musicLevel() const
{
    return musicMuted ? 0 : libraryVolume(musicVolume);
}

void FXLib::setMusicVolume(int percent)
{
    musicVolume = clampPercent(percent);
    if (musicVoice >= 0)
        voice_set_volume(musicVoice, musicLevel());
}

void FXLib::setFxVolume(int percent)
{
    fxVolume = clampPercent(percent);
}

// A muted tune plays on unheard, so that it comes back where it would be.
void FXLib::setMusicMuted(bool muted)
{
    musicMuted = muted;
    if (musicVoice >= 0)
        voice_set_volume(musicVoice, musicLevel());
}

// A WAV file is a RIFF header ("RIFF", size, "WAVE") and chunks, each an id
// of four letters, a 32-bit little-endian size and as many bytes (padded to
// an even count). The sampler chunk "smpl":
//   0   nine 32-bit words: manufacturer, product, sample period, unity note,
//       pitch fraction, SMPTE format, SMPTE offset, loop count, data size
//   36  each loop, six words: cue id, type, start, last sample (inclusive),
//       fraction, play count
bool FXLib::readLoop(const char* path, unsigned long& start, unsigned long& end)
{
    const size_t LOOP_COUNT_AT = 28;
    const size_t FIRST_LOOP_AT = 36;
    const size_t LOOP_BYTES = 24;
    FILE* in = std::fopen(path, "rb");
    if (!in)
        return false;
    unsigned char header[12];
    bool found = false;
    if (std::fread(header, 1, sizeof header, in) == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (!found && std::fread(chunk, 1, sizeof chunk, in) == sizeof chunk) {
            const uint32_t size = littleEndian32(chunk + 4);
            if (std::memcmp(chunk, "smpl", 4) != 0 || size < FIRST_LOOP_AT + LOOP_BYTES) {
                if (std::fseek(in, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0)
                    break;
                continue;
            }
            unsigned char sampler[FIRST_LOOP_AT + LOOP_BYTES];
            if (std::fread(sampler, 1, sizeof sampler, in) != sizeof sampler)
                break;
            if (littleEndian32(sampler + LOOP_COUNT_AT) == 0)
                break;
            start = littleEndian32(sampler + FIRST_LOOP_AT + 8);
            end = littleEndian32(sampler + FIRST_LOOP_AT + 12) + 1ul;
            found = start < end;
        }
    }
    std::fclose(in);
    return found;
}

MUSIC_ID levelTuneNamed(const std::string& name)
{
    for (const LevelTune& tune : LEVEL_TUNE_NAMES)
        if (name == tune.name)
            return tune.id;
    return MUSIC_NONE;
}

const char* levelTuneName(MUSIC_ID id)
{
    for (const LevelTune& tune : LEVEL_TUNE_NAMES)
        if (id == tune.id)
            return tune.name;
    return nullptr;
}
