// The synthesiser shared by the effects and the music: one voice is one
// oscillator or noise source with a pitch sweep, an envelope and a low-pass
// filter, rendered into a mix of samples; a finished mix is written as a
// 16-bit mono WAV.
#ifndef POUNCE_ART_SYNTH_H
#define POUNCE_ART_SYNTH_H

#include <map>
#include <string>
#include <vector>

const int DEFAULT_SAMPLE_RATE = 22050;

enum class Wave
{
    SINE,
    SQUARE,
    TRIANGLE,
    SAW,
    NOISE
};

extern const std::map<std::string, Wave> WAVE_NAMES;

struct Voice
{
    Wave wave = Wave::SINE;
    double start = 0, length = 0;
    double freq = 440, freqTo = -1;
    bool expSweep = true;
    double duty = 0.5, volume = 1;
    double attack = 0.002, decay = 0, release = 0.01;
    double vibrato = 0, vibDepth = 0, tremolo = 0, tremDepth = 0;
    double lowpass = 0, lowpassTo = -1;
    unsigned seed = 1;
};

// Adds the voice into the mix from its start for its length; whatever would
// fall past the end of the mix is dropped.
void renderVoice(const Voice& v, int rate, std::vector<double>& mix);

// Fades the first fadeIn samples in and the last fadeOut out, linearly, so a
// sound starts and ends without a click.
void fadeEnds(std::vector<double>& mix, int fadeIn, int fadeOut);

// The whole text as a number, or false.
bool parseNumber(const std::string& text, double& value);

// A loop in a WAV file, in samples: playing goes on from start once it
// reaches end (exclusive). Written as the file's standard sampler chunk.
struct WavLoop
{
    long start = 0;
    long end = 0;
};

// Writes samples in [-1, 1] as 16-bit mono PCM; a loop, when given, follows
// the sound data so that readers that know nothing of it still read the sound.
void writeWav(const std::vector<double>& samples, int rate, const std::string& path, const WavLoop* loop = nullptr);

#endif
