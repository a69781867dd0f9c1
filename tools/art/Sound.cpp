/*
 * Compiles a text recipe into a short mono WAV effect. compileSound first reads the whole recipe
 * into a list of voices, with repeats already expanded into separate copies, and only then
 * measures the total length, lets renderVoice add each voice to one shared mix, fades the ends,
 * normalises and writes. Because rendering waits for the last line, rate and peak apply to the
 * whole sound wherever they stand.
 */
#include "ArtTool.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The game plays every effect once and briefly; a recipe may not run longer.
const double MAX_LENGTH = 0.95;

// Must stay in step with the chain of comparisons in compileSound: a name listed here but not
// handled there would be accepted and then ignored.
const std::set<std::string> VOICE_OPTIONS = {
    "start",   "length",   "freq",    "to",        "sweep",   "duty",       "volume", "attack", "decay", "release",
    "vibrato", "vibdepth", "tremolo", "tremdepth", "lowpass", "lowpass_to", "repeat", "every",  "seed",
};

// Turns parseNumber's plain false into an error that names the recipe line.
double number(const std::string& text, const std::string& file, int line)
{
    double value = 0;
    if (parseNumber(text, value))
        return value;
    throw SourceError(file, line, "'" + text + "' is not a number");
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
    int rate = DEFAULT_SAMPLE_RATE;
    double peak = 0.9;
    std::vector<Voice> voices;
    for (size_t n = 0; n < lines.size(); n++) {
        int lineNo = static_cast<int>(n + 1);
        std::vector<std::string> words = splitWords(lines[n]);
        if (words.empty())
            continue;
        // A rate or peak line with the wrong number of words falls through to the general error
        // below. When either is given twice, the last one counts.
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
        // Each voice line starts from a fresh Voice, so options never carry over from the line
        // before.
        Voice v;
        v.wave = wave->second;
        // These two belong to the recipe rather than to Voice: they are used up below when the
        // copies are made.
        int repeat = 1;
        double every = 0;
        for (size_t i = 2; i < words.size(); i++) {
            size_t eq = words[i].find('=');
            std::string key = words[i].substr(0, eq);
            // Without '=', eq is npos and key is the whole word, so this test has to come before
            // the value is cut out at eq + 1.
            if (eq == std::string::npos || !VOICE_OPTIONS.count(key))
                throw SourceError(recipePath, lineNo, "unknown voice option '" + words[i] + "'");
            std::string text = words[i].substr(eq + 1);
            // The one option whose value is a word, so it is dealt with before the text is parsed
            // as a number.
            if (key == "sweep") {
                if (text != "exp" && text != "lin")
                    throw SourceError(recipePath, lineNo, "sweep is exp or lin");
                v.expSweep = text == "exp";
                continue;
            }
            double value = number(text, recipePath, lineNo);
            if (key == "start")
                v.start = value;
            else if (key == "length")
                v.length = value;
            else if (key == "freq")
                v.freq = value;
            else if (key == "to")
                v.freqTo = value;
            else if (key == "duty")
                v.duty = value;
            else if (key == "volume")
                v.volume = value;
            else if (key == "attack")
                v.attack = value;
            else if (key == "decay")
                v.decay = value;
            else if (key == "release")
                v.release = value;
            else if (key == "vibrato")
                v.vibrato = value;
            else if (key == "vibdepth")
                v.vibDepth = value;
            else if (key == "tremolo")
                v.tremolo = value;
            else if (key == "tremdepth")
                v.tremDepth = value;
            else if (key == "lowpass")
                v.lowpass = value;
            else if (key == "lowpass_to")
                v.lowpassTo = value;
            else if (key == "repeat")
                repeat = static_cast<int>(value);
            else if (key == "every")
                every = value;
            else if (key == "seed")
                v.seed = static_cast<unsigned>(value);
        }
        if (v.length <= 0)
            throw SourceError(recipePath, lineNo, "a voice needs length > 0");
        // Each copy starts one interval later: start=0 repeat=3 every=0.2 gives voices at 0, 0.2
        // and 0.4 s. The seed goes up with each copy so that repeated noise bursts differ from one
        // another. A repeat of 0 adds no voice at all.
        for (int r = 0; r < repeat; r++) {
            Voice copy = v;
            copy.start = v.start + r * every;
            copy.seed = v.seed + static_cast<unsigned>(r);
            voices.push_back(copy);
        }
    }
    if (voices.empty())
        throw SourceError(recipePath, static_cast<int>(lines.size()), "no voice");

    // The sound ends with the voice that finishes last, not the one listed last: the three copies
    // above with length=0.1 make 0.5 s.
    double length = 0;
    for (const Voice& v : voices)
        length = std::max(length, v.start + v.length);
    if (length > MAX_LENGTH)
        throw SourceError(recipePath, 0,
                          "the sound lasts " + std::to_string(length) + " s, more than " + std::to_string(MAX_LENGTH) +
                              " s");
    // Rounded up so a final fraction of a sample still has a place. The mix starts at silence
    // because renderVoice adds to what is there.
    std::vector<double> mix(static_cast<size_t>(std::ceil(length * rate)), 0.0);
    for (const Voice& v : voices)
        renderVoice(v, rate, mix);

    // Fade first, then normalise, so the loudest sample that remains sets the level.
    fadeEnds(mix, rate * 3 / 1000, rate * 12 / 1000);
    double loudest = 0;
    for (double s : mix)
        loudest = std::max(loudest, std::fabs(s));
    // Also keeps the division below from dividing by zero.
    if (loudest <= 0)
        throw SourceError(recipePath, 0, "the recipe is silent");
    // One gain for the whole mix: with a loudest sample of 1.8 and a peak of 0.9, everything is
    // halved. Volumes in a recipe therefore only balance voices against each other; raising the
    // volume of a lone voice changes nothing.
    for (double& s : mix)
        s *= peak / loudest;
    writeWav(mix, rate, wavPath);
}
