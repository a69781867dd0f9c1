// pounce_musicvoice: the sound table's music through the library's real
// mixer and ALSA driver, on a machine without a sound card: the end-to-end
// script points ALSA's default device at a file, and this program checks
// what the music voice does and, once the sound is down, that the mix in the
// file never touched full scale.
//   pounce_musicvoice MIX.raw     (run where res/ is; needs a display)
// Prints one line per check; exits 1 at the first that fails.
#include "FXLib.h"
#include "desktop/SoundDevice.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok)
        failures++;
}

void wait(int ms)
{
    usleep(ms * 1000);
}

int position(const FXLib& sounds)
{
    return sounds.getMusicVoice() < 0 ? -1 : voice_get_position(sounds.getMusicVoice());
}

// Polls until the test answers true, for up to a minute.
template <typename Test> bool within(Test test)
{
    for (int i = 0; i < 6000; i++) {
        if (test())
            return true;
        wait(10);
    }
    return false;
}

void playEveryEffect(FXLib& sounds)
{
    for (int id = 0; id < FX_TOTAL; id++)
        sounds.playFx(static_cast<SOUND_FX>(id));
    wait(1200);
}

// The most that play together in a game: a jump into a rocket's explosion.
void playJumpIntoExplosion(FXLib& sounds)
{
    sounds.playFx(FX_EXPLOSION);
    sounds.playFx(FX_JUMP);
    wait(1200);
}

long fileSize(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// The mixer's output as the file holds it from byte from to byte to: 16-bit
// samples, unsigned when silence sits at half scale. Answers how many
// reached either end.
long samplesAtFullScale(const char* path, long from, long to, double& loudest)
{
    FILE* in = std::fopen(path, "rb");
    if (!in)
        return -1;
    std::vector<unsigned short> samples;
    unsigned short s;
    std::fseek(in, from & ~1L, SEEK_SET);
    for (long at = from & ~1L; at < to && std::fread(&s, sizeof s, 1, in) == 1; at += 2)
        samples.push_back(s);
    std::fclose(in);
    double sum = 0;
    for (unsigned short v : samples)
        sum += v;
    const bool isUnsigned = !samples.empty() && sum / samples.size() > 16384;
    long railed = 0;
    loudest = 0;
    for (unsigned short v : samples) {
        const int centred = isUnsigned ? v - 0x8000 : static_cast<short>(v);
        railed += centred <= -32767 || centred >= 32767;
        loudest = std::max(loudest, std::abs(centred) / 32768.0);
    }
    return samples.empty() ? -1 : railed;
}

}

int main(int argc, char** argv)
{
    if (argc != 2 || allegro_init() != 0) {
        std::fprintf(stderr, "usage: %s MIX.raw (with a display)\n", argv[0]);
        return 2;
    }
    FXLib sounds;
    sounds.playMusic(MUSIC_MEADOW);
    check(position(sounds) < 0, "no voice is taken before the sound is up");
    const bool heard = SoundDevice::install();
    sounds.startSound(heard);
    check(heard, "the sound comes up on ALSA's default device");
    check(sounds.getMusicVoice() >= 0, "the tune asked for before gets its voice");
    check(within([&] { return position(sounds) > 0; }), "the tune plays");

    const int beforePause = position(sounds);
    sounds.pauseMusic();
    wait(1000);
    sounds.resumeMusic();
    const int afterPause = position(sounds);
    check(afterPause >= beforePause && afterPause - beforePause < 11025,
          "a pause holds the tune where it was and it goes on from there");

    const int beforeAgain = position(sounds);
    sounds.playMusic(MUSIC_MEADOW);
    check(position(sounds) >= beforeAgain, "asking for the same tune again does not restart it");

    sounds.setMusicMuted(true);
    check(voice_get_volume(sounds.getMusicVoice()) == 0, "muted, the tune plays on at volume 0");
    sounds.setMusicMuted(false);
    check(voice_get_volume(sounds.getMusicVoice()) == FXLib::libraryVolume(DEFAULT_MUSIC_VOLUME),
          "unmuted, it is back at its volume");

    int last = position(sounds);
    check(within([&] {
              const int now = position(sounds);
              const bool wrapped = now >= 0 && now < last;
              last = now;
              return wrapped;
          }),
          "at its end the tune goes round its loop and plays on");

    const long defaultsFrom = fileSize(argv[1]);
    playEveryEffect(sounds);
    check(position(sounds) >= 0, "the music plays on under every effect at once");

    sounds.setMusicVolume(100);
    sounds.setFxVolume(100);
    const long loudestFrom = fileSize(argv[1]);
    playJumpIntoExplosion(sounds);
    const long loudestTo = fileSize(argv[1]);

    sounds.playMusic(MUSIC_GAME_OVER);
    check(within([&] { return position(sounds) < 0; }), "a sting plays once and ends");
    sounds.pauseMusic();
    sounds.resumeMusic();
    wait(200);
    check(position(sounds) < 0, "a sting that has ended does not play again after a pause");

    sounds.playMusic(MUSIC_TITLE);
    check(within([&] { return position(sounds) > 0; }), "the next tune plays after a sting");
    sounds.stopMusic();
    check(sounds.getMusicVoice() < 0, "stopped, the music gives its voice back");
    sounds.unloadAll();
    remove_sound();

    double loudest = 0;
    long railed = samplesAtFullScale(argv[1], defaultsFrom, loudestFrom, loudest);
    std::printf("mix at the default volumes: loudest %.2f of full scale, %ld at full scale\n", loudest, railed);
    check(railed == 0, "the music and every effect at once at the default volumes stay below full scale");
    railed = samplesAtFullScale(argv[1], loudestFrom, loudestTo, loudest);
    std::printf("mix at the loudest volumes: loudest %.2f of full scale, %ld at full scale\n", loudest, railed);
    check(railed == 0, "the music, an explosion and a jump at the loudest volumes stay below full scale");
    return failures ? 1 : 0;
}
END_OF_MAIN()
