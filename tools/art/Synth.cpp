/*
 * Generates sampled voices and stores them as 16-bit mono WAV. renderVoice runs each sample
 * through a fixed chain of oscillator or held noise, low-pass filter and envelope, and adds the
 * result to a mix that the caller has sized, so several voices can share one buffer. Levels are
 * not limited while mixing; fadeEnds and the caller's own scaling come afterwards, and writeWav
 * clamps whatever still exceeds full scale. No state outlives a call, so equal input gives equal
 * samples.
 */
#include "Synth.h"

#include "Pixmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

// The wave words a recipe may use; compileSound rejects a voice whose wave isn't listed here.
const std::map<std::string, Wave> WAVE_NAMES = {
    {"sine", Wave::SINE}, {"square", Wave::SQUARE}, {"triangle", Wave::TRIANGLE},
    {"saw", Wave::SAW},   {"noise", Wave::NOISE},
};

namespace {

const double PI = 3.14159265358979323846;

// A small deterministic generator, so a recipe always gives the same file.
struct Noise
{
    unsigned state;
    double next()
    {
        // Unsigned arithmetic wraps by definition, which the generator depends on.
        state = state * 1664525u + 1013904223u;
        // Takes 16 of the middle bits and maps 0 to -1 and 65535 to +1.
        return ((state >> 8) & 0xFFFF) / 32767.5 - 1.0;
    }
};

// Gives the value at t between 0 and 1. Halfway from 400 to 100 the exponential form gives 200, an
// even glide in pitch, and the linear one 250. The exponential form needs both ends above 0, so
// otherwise the linear one is used.
double sweep(double from, double to, double t, bool exponential)
{
    if (exponential && from > 0 && to > 0)
        return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

const int OVERSAMPLE = 8;

// Expects phase in [0, 1). The square is high while phase is below duty, so a duty of 0.25 is high
// for a quarter of the cycle. Noise has no phase and is made in renderVoice instead.
double oscillator(const Voice& v, double phase)
{
    switch (v.wave) {
    case Wave::SINE: return std::sin(2 * PI * phase);
    case Wave::SQUARE: return phase < v.duty ? 0.8 : -0.8;
    case Wave::TRIANGLE: return 4 * std::fabs(phase - 0.5) - 1;
    case Wave::SAW: return 2 * phase - 1;
    case Wave::NOISE: break;
    }
    return 0;
}

}

void renderVoice(const Voice& v, int rate, std::vector<double>& mix)
{
    int first = static_cast<int>(v.start * rate);
    int count = static_cast<int>(v.length * rate);
    // holdPhase starts at 1 so that the very first noise sample draws a value instead of holding
    // the initial 0.
    double phase = 0, held = 0, holdPhase = 1, low1 = 0, low2 = 0;
    Noise noise{v.seed * 2654435761u + 12345u};
    // A negative target means none was given, so the frequency stays put; the same goes for the
    // cutoff below.
    double freqTo = v.freqTo < 0 ? v.freq : v.freqTo;
    double lowTo = v.lowpassTo < 0 ? v.lowpass : v.lowpassTo;
    // Stops at the end of the mix, so a voice that runs past it is cut off rather than written out
    // of bounds.
    for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); i++) {
        double t = static_cast<double>(i) / rate;
        double progress = static_cast<double>(i) / count;
        double f = sweep(v.freq, freqTo, progress, v.expSweep);
        if (v.vibrato > 0)
            f *= 1 + v.vibDepth * std::sin(2 * PI * v.vibrato * t);
        double s = 0;
        if (v.wave != Wave::NOISE) {
            // Averaging several points across the sample keeps the sharp
            // waves' upper harmonics from folding back as a whine.
            for (int k = 0; k < OVERSAMPLE; k++) {
                // The phase is accumulated rather than computed from t, so a sweep or vibrato
                // bends the pitch without jumps in the waveform.
                phase += f / rate / OVERSAMPLE;
                phase -= std::floor(phase);
                s += oscillator(v, phase) / OVERSAMPLE;
            }
        }
        switch (v.wave) {
        case Wave::SINE:
        case Wave::SQUARE:
        case Wave::TRIANGLE:
        case Wave::SAW: break;
        case Wave::NOISE:
            // Held noise: a new value at the voice's frequency gives the
            // coarse, crunchy hiss of old sound chips; 0 means every sample.
            holdPhase += f > 0 ? f / rate : 1;
            if (holdPhase >= 1) {
                holdPhase -= std::floor(holdPhase);
                held = noise.next();
            }
            s = held;
            break;
        }
        if (v.lowpass > 0) {
            double cutoff = sweep(v.lowpass, lowTo, progress, true);
            // Two one-pole filters in a row, for a steeper slope than one would give. k is the
            // share of the remaining difference covered per sample: about 0.25 for a cutoff of
            // 1000 Hz at 22050.
            double k = 1 - std::exp(-2 * PI * cutoff / rate);
            low1 += k * (s - low1);
            low2 += k * (low1 - low2);
            s = low2;
        }
        // Attack, decay, release and tremolo each multiply the level, so they may overlap in a
        // short voice. After decay seconds the level has fallen to about 37%.
        double env = v.volume;
        if (v.attack > 0 && t < v.attack)
            env *= t / v.attack;
        if (v.decay > 0)
            env *= std::exp(-t / v.decay);
        // The release is counted back from the end and lies within length: with length 0.1 and
        // release 0.02 it begins at 0.08 s and is at half level at 0.09 s.
        double left = v.length - t;
        if (v.release > 0 && left < v.release)
            env *= std::max(0.0, left / v.release);
        if (v.tremolo > 0)
            env *= 1 - v.tremDepth * 0.5 * (1 + std::sin(2 * PI * v.tremolo * t));
        mix[first + i] += s * env;
    }
}

bool parseNumber(const std::string& text, double& value)
{
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // The whole text must be consumed, so "12x" is refused. value may have been changed even
        // when the result is false.
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

void writeWav(const std::vector<double>& samples, int rate, const std::string& path, const WavLoop* loop)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw SourceError(path, 0, "cannot write");
    // WAV fields are little-endian; writing byte by byte gives the same file on any host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            std::fputc((v >> (8 * i)) & 0xFF, out);
    };
    auto u16 = [&](uint16_t v) {
        std::fputc(v & 0xFF, out);
        std::fputc(v >> 8, out);
    };
    // The sampler chunk: nine words of header, then one loop of six words.
    const uint32_t SAMPLER_BYTES = 36 + 24;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    uint32_t extraBytes = loop ? 8 + SAMPLER_BYTES : 0;
    std::fputs("RIFF", out);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. A loop adds its 8-byte chunk header and 60 bytes of content.
    u32(36 + dataBytes + extraBytes);
    std::fputs("WAVEfmt ", out);
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    std::fputs("data", out);
    u32(dataBytes);
    for (double s : samples) {
        // Scaling by 32767 on both sides keeps the range symmetric, and the clamp prevents a
        // sample above full scale from wrapping to the opposite sign.
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // loop->end is one past the last looped sample, so the loop has to hold at least one sample
    // for the subtraction below to make sense.
    if (loop) {
        std::fputs("smpl", out);
        u32(SAMPLER_BYTES);
        u32(0);                                            // manufacturer
        u32(0);                                            // product
        u32(static_cast<uint32_t>(1000000000.0 / rate));   // sample period, ns
        u32(60);                                           // unity note
        u32(0);                                            // pitch fraction
        u32(0);                                            // SMPTE format
        u32(0);                                            // SMPTE offset
        u32(1);                                            // one loop
        u32(0);                                            // no sampler data
        u32(0);                                            // cue point
        u32(0);                                            // forward loop
        u32(static_cast<uint32_t>(loop->start));
        u32(static_cast<uint32_t>(loop->end - 1));   // the format counts the last sample in
        u32(0);                                      // fraction
        u32(0);                                      // forever
    }
    // Buffered data may not reach the disk until here, so a full disk can first show up as a
    // failed close.
    if (std::fclose(out) != 0)
        throw SourceError(path, 0, "cannot write");
}

// Scales the first and last samples linearly so that the first and the last become exactly 0.
// Lengths are in samples, and 0 skips that fade without dividing by it. In a mix shorter than both
// fades together, the samples in the overlap are scaled twice.
void fadeEnds(std::vector<double>& mix, int fadeIn, int fadeOut)
{
    const int total = static_cast<int>(mix.size());
    for (int i = 0; i < total; i++) {
        if (i < fadeIn)
            mix[i] *= static_cast<double>(i) / fadeIn;
        if (total - 1 - i < fadeOut)
            mix[i] *= static_cast<double>(total - 1 - i) / fadeOut;
    }
}
