#include "ArtTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace {

const double PI = 3.14159265358979323846;
// The game plays every effect once and briefly; a recipe may not run longer.
const double MAX_LENGTH = 0.95;

enum class Wave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

const std::map<std::string, Wave> WAVE_NAMES = {
    {"sine", Wave::SINE}, {"square", Wave::SQUARE}, {"triangle", Wave::TRIANGLE},
    {"saw", Wave::SAW},   {"noise", Wave::NOISE},
};

const std::set<std::string> VOICE_OPTIONS = {
    "start", "length", "freq", "to", "sweep", "duty", "volume", "attack", "decay", "release", "vibrato",
    "vibdepth", "tremolo", "tremdepth", "lowpass", "lowpass_to", "repeat", "every", "seed",
};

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

// A small deterministic generator, so a recipe always gives the same file.
struct Noise
{
    unsigned state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xFFFF) / 32767.5 - 1.0;
    }
};

double sweep(double from, double to, double t, bool exponential)
{
    if (exponential && from > 0 && to > 0)
        return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

const int OVERSAMPLE = 8;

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

void renderVoice(const Voice& v, int rate, std::vector<double>& mix)
{
    int first = static_cast<int>(v.start * rate);
    int count = static_cast<int>(v.length * rate);
    double phase = 0, held = 0, holdPhase = 1, low1 = 0, low2 = 0;
    Noise noise{v.seed * 2654435761u + 12345u};
    double freqTo = v.freqTo < 0 ? v.freq : v.freqTo;
    double lowTo = v.lowpassTo < 0 ? v.lowpass : v.lowpassTo;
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
            double k = 1 - std::exp(-2 * PI * cutoff / rate);
            low1 += k * (s - low1);
            low2 += k * (low1 - low2);
            s = low2;
        }
        double env = v.volume;
        if (v.attack > 0 && t < v.attack)
            env *= t / v.attack;
        if (v.decay > 0)
            env *= std::exp(-t / v.decay);
        double left = v.length - t;
        if (v.release > 0 && left < v.release)
            env *= std::max(0.0, left / v.release);
        if (v.tremolo > 0)
            env *= 1 - v.tremDepth * 0.5 * (1 + std::sin(2 * PI * v.tremolo * t));
        mix[first + i] += s * env;
    }
}

double number(const std::string& text, const std::string& file, int line)
{
    try {
        size_t used = 0;
        double value = std::stod(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    throw SourceError(file, line, "'" + text + "' is not a number");
}

void writeWav(const std::vector<double>& samples, int rate, const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw SourceError(path, 0, "cannot write");
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            std::fputc((v >> (8 * i)) & 0xFF, out);
    };
    auto u16 = [&](uint16_t v) {
        std::fputc(v & 0xFF, out);
        std::fputc(v >> 8, out);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fputs("RIFF", out);
    u32(36 + dataBytes);
    std::fputs("WAVEfmt ", out);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    std::fputs("data", out);
    u32(dataBytes);
    for (double s : samples) {
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    if (std::fclose(out) != 0)
        throw SourceError(path, 0, "cannot write");
}

}

// Sound recipe, one statement a line ('# ' starts a comment):
//   rate HZ               sample rate (22050 when not given)
//   peak P                loudest sample after normalising (0.9)
//   voice WAVE opt=value...   WAVE: sine, square, triangle, saw, noise
// Voice options (seconds, hertz, factors): start length freq to sweep=exp|lin
// duty volume attack decay (exponential time constant) release vibrato vibdepth
// tremolo tremdepth lowpass lowpass_to repeat every seed. The mix is
// normalised and faded in and out over a few milliseconds, so no effect clicks.
void compileSound(const std::string& recipePath, const std::string& wavPath)
{
    std::vector<std::string> lines = readLines(recipePath);
    int rate = 22050;
    double peak = 0.9;
    std::vector<Voice> voices;
    for (size_t n = 0; n < lines.size(); n++) {
        int lineNo = static_cast<int>(n + 1);
        std::vector<std::string> words = splitWords(lines[n]);
        if (words.empty())
            continue;
        if (words[0] == "rate" && words.size() == 2) {
            rate = static_cast<int>(number(words[1], recipePath, lineNo));
            if (rate < 8000 || rate > 48000)
                throw SourceError(recipePath, lineNo, "rate must lie between 8000 and 48000");
            continue;
        }
        if (words[0] == "peak" && words.size() == 2) {
            peak = number(words[1], recipePath, lineNo);
            continue;
        }
        if (words[0] != "voice" || words.size() < 2)
            throw SourceError(recipePath, lineNo, "expected 'rate', 'peak' or 'voice WAVE options'");
        auto wave = WAVE_NAMES.find(words[1]);
        if (wave == WAVE_NAMES.end())
            throw SourceError(recipePath, lineNo, "unknown wave '" + words[1] + "'");
        Voice v;
        v.wave = wave->second;
        int repeat = 1;
        double every = 0;
        for (size_t i = 2; i < words.size(); i++) {
            size_t eq = words[i].find('=');
            std::string key = words[i].substr(0, eq);
            if (eq == std::string::npos || !VOICE_OPTIONS.count(key))
                throw SourceError(recipePath, lineNo, "unknown voice option '" + words[i] + "'");
            std::string text = words[i].substr(eq + 1);
            if (key == "sweep") {
                if (text != "exp" && text != "lin")
                    throw SourceError(recipePath, lineNo, "sweep is exp or lin");
                v.expSweep = text == "exp";
                continue;
            }
            double value = number(text, recipePath, lineNo);
            if (key == "start") v.start = value;
            else if (key == "length") v.length = value;
            else if (key == "freq") v.freq = value;
            else if (key == "to") v.freqTo = value;
            else if (key == "duty") v.duty = value;
            else if (key == "volume") v.volume = value;
            else if (key == "attack") v.attack = value;
            else if (key == "decay") v.decay = value;
            else if (key == "release") v.release = value;
            else if (key == "vibrato") v.vibrato = value;
            else if (key == "vibdepth") v.vibDepth = value;
            else if (key == "tremolo") v.tremolo = value;
            else if (key == "tremdepth") v.tremDepth = value;
            else if (key == "lowpass") v.lowpass = value;
            else if (key == "lowpass_to") v.lowpassTo = value;
            else if (key == "repeat") repeat = static_cast<int>(value);
            else if (key == "every") every = value;
            else if (key == "seed") v.seed = static_cast<unsigned>(value);
        }
        if (v.length <= 0)
            throw SourceError(recipePath, lineNo, "a voice needs length > 0");
        for (int r = 0; r < repeat; r++) {
            Voice copy = v;
            copy.start = v.start + r * every;
            copy.seed = v.seed + static_cast<unsigned>(r);
            voices.push_back(copy);
        }
    }
    if (voices.empty())
        throw SourceError(recipePath, static_cast<int>(lines.size()), "no voice");

    double length = 0;
    for (const Voice& v : voices)
        length = std::max(length, v.start + v.length);
    if (length > MAX_LENGTH)
        throw SourceError(recipePath, 0, "the sound lasts " + std::to_string(length) + " s, more than " +
                                             std::to_string(MAX_LENGTH) + " s");
    std::vector<double> mix(static_cast<size_t>(std::ceil(length * rate)), 0.0);
    for (const Voice& v : voices)
        renderVoice(v, rate, mix);

    // Fade first, then normalise, so the loudest sample that remains sets the level.
    int fadeIn = rate * 3 / 1000;
    int fadeOut = rate * 12 / 1000;
    int total = static_cast<int>(mix.size());
    for (int i = 0; i < total; i++) {
        if (i < fadeIn)
            mix[i] *= static_cast<double>(i) / fadeIn;
        if (total - 1 - i < fadeOut)
            mix[i] *= static_cast<double>(total - 1 - i) / fadeOut;
    }
    double loudest = 0;
    for (double s : mix)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0)
        throw SourceError(recipePath, 0, "the recipe is silent");
    for (double& s : mix)
        s *= peak / loudest;
    writeWav(mix, rate, wavPath);
}
