#include "ArtTool.h"
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Beats are compared with this much slack: a triplet's thirds do not add up
// exactly in binary.
const double BEAT_SLACK = 1e-6;
// The longest tail an echo may leave behind it, in seconds.
const double MAX_ECHO_TAIL = 4.0;
// An echo is followed until it has fallen below this share of the note.
const double ECHO_FLOOR = 0.01;
// A sting fades in and out over these few milliseconds so that it never clicks.
const int STING_FADE_IN_MS = 3;
const int STING_FADE_OUT_MS = 12;

struct Word
{
    std::string text;
    int column;   // from 1
};

// Splits a line at blanks; '|' is a word of its own wherever it stands and
// '#' starts a comment at the start of a word.
std::vector<Word> splitScoreLine(const std::string& line)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            i++;
        } else if (c == '#') {
            break;
        } else if (c == '|') {
            words.push_back({"|", static_cast<int>(i + 1)});
            i++;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '|')
                end++;
            words.push_back({line.substr(i, end - i), static_cast<int>(i + 1)});
            i = end;
        }
    }
    return words;
}

class ScoreReader
{
public:
    explicit ScoreReader(const std::string& file) : file(file) {}

    Score read(const std::vector<std::string>& lines);

private:
    [[noreturn]] void fail(const Word& at, const std::string& what) const
    {
        throw SourceError(file, lineNo, at.column, what);
    }
    double number(const Word& w, const std::string& text, double min, double max) const;
    void statement(const std::vector<Word>& words);
    void voice(const std::vector<Word>& words);
    void notes(ScorePart& part, const std::vector<Word>& words);
    void note(ScorePart& part, const Word& w);
    ScorePart* partNamed(const std::string& name);
    void checkLengths(const std::vector<std::string>& lines);

    std::string file;
    int lineNo = 0;
    Score score;
    // Each part keeps the last written length, so a run of equal notes
    // names it once.
    std::map<std::string, double> lastLength;
};

double ScoreReader::number(const Word& w, const std::string& text, double min, double max) const
{
    double value = 0;
    if (!parseNumber(text, value))
        fail(w, "'" + text + "' is not a number");
    if (value < min || value > max) {
        char range[64];
        std::snprintf(range, sizeof range, "%g and %g", min, max);
        fail(w, "'" + text + "' must lie between " + range);
    }
    return value;
}

ScorePart* ScoreReader::partNamed(const std::string& name)
{
    for (ScorePart& part : score.parts)
        if (part.name == name)
            return &part;
    return nullptr;
}

Score ScoreReader::read(const std::vector<std::string>& lines)
{
    for (size_t n = 0; n < lines.size(); n++) {
        lineNo = static_cast<int>(n + 1);
        std::vector<Word> words = splitScoreLine(lines[n]);
        if (words.empty())
            continue;
        const std::string& first = words[0].text;
        if (first.size() > 1 && first.back() == ':') {
            ScorePart* part = partNamed(first.substr(0, first.size() - 1));
            if (!part)
                fail(words[0], "unknown voice '" + first.substr(0, first.size() - 1) + "'");
            notes(*part, words);
        } else {
            statement(words);
        }
    }
    checkLengths(lines);
    return score;
}

void ScoreReader::statement(const std::vector<Word>& words)
{
    const Word& head = words[0];
    if (head.text == "voice") {
        voice(words);
        return;
    }
    if (head.text != "tempo" && head.text != "meter" && head.text != "rate" && head.text != "peak" &&
        head.text != "loop")
        fail(head, "expected 'tempo', 'meter', 'rate', 'peak', 'loop', 'voice' or 'NAME: notes'");
    if (words.size() != 2)
        fail(head, "'" + head.text + "' takes one value");
    if (!score.parts.empty() && head.text != "loop")
        fail(head, "'" + head.text + "' must come before the first voice");
    const Word& w = words[1];
    if (head.text == "tempo")
        score.tempo = number(w, w.text, 20, 400);
    else if (head.text == "meter")
        score.meter = static_cast<int>(number(w, w.text, 1, 16));
    else if (head.text == "rate")
        score.rate = static_cast<int>(number(w, w.text, 8000, 48000));
    else if (head.text == "peak")
        score.peak = number(w, w.text, 0.1, 0.95);
    else
        score.loopBar = static_cast<int>(number(w, w.text, 1, 1000));
}

void ScoreReader::voice(const std::vector<Word>& words)
{
    if (words.size() < 3)
        fail(words[0], "expected 'voice NAME WAVE options'");
    ScorePart part;
    part.name = words[1].text;
    part.line = lineNo;
    if (partNamed(part.name))
        fail(words[1], "voice '" + part.name + "' is already declared");
    auto wave = WAVE_NAMES.find(words[2].text);
    if (wave == WAVE_NAMES.end())
        fail(words[2], "unknown wave '" + words[2].text + "'");
    part.voice.wave = wave->second;
    for (size_t i = 3; i < words.size(); i++) {
        const Word& w = words[i];
        size_t eq = w.text.find('=');
        if (eq == std::string::npos)
            fail(w, "expected option=value, not '" + w.text + "'");
        std::string key = w.text.substr(0, eq);
        std::string text = w.text.substr(eq + 1);
        Voice& v = part.voice;
        if (key == "duty")
            v.duty = number(w, text, 0.05, 0.95);
        else if (key == "volume")
            v.volume = number(w, text, 0, 2);
        else if (key == "attack")
            v.attack = number(w, text, 0, 2);
        else if (key == "decay")
            v.decay = number(w, text, 0, 10);
        else if (key == "release")
            v.release = number(w, text, 0, 2);
        else if (key == "vibrato")
            v.vibrato = number(w, text, 0, 30);
        else if (key == "vibdepth")
            v.vibDepth = number(w, text, 0, 0.1);
        else if (key == "tremolo")
            v.tremolo = number(w, text, 0, 30);
        else if (key == "tremdepth")
            v.tremDepth = number(w, text, 0, 1);
        else if (key == "lowpass")
            v.lowpass = number(w, text, 0, 20000);
        else if (key == "lowpass_to")
            v.lowpassTo = number(w, text, 0, 20000);
        else if (key == "freq")
            v.freq = number(w, text, 0, 20000);
        else if (key == "seed")
            v.seed = static_cast<unsigned>(number(w, text, 0, 1e9));
        else if (key == "gate")
            part.gate = number(w, text, 0.05, 1);
        else if (key == "echo")
            part.echo = number(w, text, 0, 2);
        else if (key == "feedback")
            part.feedback = number(w, text, 0, 0.8);
        else
            fail(w, "unknown voice option '" + key + "'");
    }
    score.parts.push_back(part);
    lastLength[part.name] = 1;
}

void ScoreReader::notes(ScorePart& part, const std::vector<Word>& words)
{
    for (size_t i = 1; i < words.size(); i++) {
        const Word& w = words[i];
        if (w.text != "|") {
            note(part, w);
            continue;
        }
        double bars = part.beats / score.meter;
        if (std::fabs(bars - std::round(bars)) > BEAT_SLACK) {
            char where[96];
            std::snprintf(where, sizeof where, "bar line after %g beats, not on a bar of %d", part.beats, score.meter);
            fail(w, where);
        }
    }
}

// A note is PITCH[/LENGTH[.]]: PITCH a note name (c4 is middle C, a4 440 Hz,
// '#' sharpens and 'b' flattens), 'r' a rest or 'x' a hit at the voice's own
// freq; LENGTH the note value (1 whole, 2 half, 4 quarter = one beat, 8, 16,
// 3, 6 and 12 for triplets), each dot adding half again. A note without a
// length keeps the voice's previous one.
void ScoreReader::note(ScorePart& part, const Word& w)
{
    size_t slash = w.text.find('/');
    std::string pitch = w.text.substr(0, slash);
    double freq = 0;
    if (pitch == "x")
        freq = part.voice.freq;
    else if (pitch != "r" && (freq = noteFrequency(pitch)) <= 0)
        fail(w, "unknown note '" + pitch + "'");

    double& length = lastLength[part.name];
    if (slash != std::string::npos) {
        std::string value = w.text.substr(slash + 1);
        int dots = 0;
        while (!value.empty() && value.back() == '.') {
            value.pop_back();
            dots++;
        }
        static const int VALUES[] = {1, 2, 3, 4, 6, 8, 12, 16, 32};
        double den = 0;
        if (!parseNumber(value, den) || std::find(std::begin(VALUES), std::end(VALUES), den) == std::end(VALUES))
            fail(w, "unknown length '/" + w.text.substr(slash + 1) + "'");
        length = 4.0 / den;
        double add = length;
        for (int d = 0; d < dots; d++) {
            add /= 2;
            length += add;
        }
    }
    part.notes.push_back({part.beats, length, freq});
    part.beats += length;
}

void ScoreReader::checkLengths(const std::vector<std::string>& lines)
{
    lineNo = static_cast<int>(lines.size());
    const Word end = {"", 1};
    double longest = score.beats();
    if (longest <= 0)
        fail(end, "the score has no notes");
    if (!score.loops())
        return;
    // A loop goes round whole bars of every voice, or the voices would drift
    // apart at each turn.
    for (const ScorePart& part : score.parts) {
        if (std::fabs(part.beats - longest) > BEAT_SLACK) {
            lineNo = part.line;
            char what[128];
            std::snprintf(what, sizeof what, "voice '%s' lasts %g beats, the tune %g", part.name.c_str(), part.beats,
                          longest);
            fail(end, what);
        }
    }
    double bars = longest / score.meter;
    if (std::fabs(bars - std::round(bars)) > BEAT_SLACK)
        fail(end, "a looping tune must last whole bars");
    if (score.loopBar > std::round(bars))
        fail(end, "the loop starts at bar " + std::to_string(score.loopBar) + ", after the tune's end");
}

// Adds each echo of the voice on top of itself, every delay, each one
// feedback times the one before.
void addEcho(std::vector<double>& voice, int delay, double feedback)
{
    for (size_t i = static_cast<size_t>(delay); i < voice.size(); i++)
        voice[i] += feedback * voice[i - delay];
}

double echoTail(const ScorePart& part)
{
    if (part.echo <= 0 || part.feedback <= 0)
        return 0;
    double repeats = std::ceil(std::log(ECHO_FLOOR) / std::log(part.feedback));
    return std::min(MAX_ECHO_TAIL, repeats * part.echo);
}

}

double Score::beats() const
{
    double longest = 0;
    for (const ScorePart& part : parts)
        longest = std::max(longest, part.beats);
    return longest;
}

double noteFrequency(const std::string& name)
{
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};   // a b c d e f g from c
    if (name.size() < 2 || name.size() > 3 || name[0] < 'a' || name[0] > 'g')
        return 0;
    int semitone = SEMITONES[name[0] - 'a'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        i++;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return 0;
    int octave = name[i] - '0';
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// Tune score, one statement a line ('#' starts a comment):
//   tempo BPM        beats (quarter notes) a minute (120)
//   meter N          beats a bar (4); bar lines '|' in the notes must fall on whole bars
//   rate HZ          sample rate (22050)
//   peak P           loudest sample after normalising (0.7, headroom for the effects)
//   loop BAR         the tune loops back to the start of this bar (from 1)
//                    when it ends; without it the tune is a sting, played once
//   voice NAME WAVE option=value...
//                    a voice of the synthesiser (WAVE sine, square, triangle,
//                    saw or noise; options duty volume attack decay release
//                    vibrato vibdepth tremolo tremdepth lowpass lowpass_to freq
//                    seed as in the effects' recipes) and, for the music only,
//                    gate (share of each note that sounds, 0.9), echo (seconds
//                    between echoes) and feedback (each echo's level, 0.35)
//   NAME: notes...   the notes the voice plays next, see ScoreReader::note
// A looping tune's voices all last the same whole number of bars.
Score parseScore(const std::vector<std::string>& lines, const std::string& file)
{
    return ScoreReader(file).read(lines);
}

// Every voice is rendered on past the tune's end for as long as its last
// notes and echoes ring; for a loop that overhang is laid over the start of
// the loop, where it would sound when the tune goes round, so the end runs
// on into the loop start without a seam.
RenderedTune renderScore(const Score& score)
{
    const double secondsPerBeat = 60.0 / score.tempo;
    const long end = std::lround(score.beats() * secondsPerBeat * score.rate);
    double tail = 0;
    for (const ScorePart& part : score.parts)
        tail = std::max(tail, part.voice.release + echoTail(part));
    std::vector<double> mix(static_cast<size_t>(end + std::lround(tail * score.rate) + 1), 0.0);

    for (const ScorePart& part : score.parts) {
        std::vector<double> voice(mix.size(), 0.0);
        unsigned n = 0;
        for (const ScoreNote& note : part.notes) {
            n++;
            if (note.freq <= 0)
                continue;
            Voice v = part.voice;
            v.start = note.beat * secondsPerBeat;
            v.length = note.beats * secondsPerBeat * part.gate;
            v.freq = note.freq;
            v.seed = part.voice.seed + n;
            renderVoice(v, score.rate, voice);
        }
        if (part.echo > 0)
            addEcho(voice, static_cast<int>(std::lround(part.echo * score.rate)), part.feedback);
        for (size_t i = 0; i < mix.size(); i++)
            mix[i] += voice[i];
    }

    RenderedTune tune;
    if (score.loops()) {
        tune.loop.start = std::lround((score.loopBar - 1) * score.meter * secondsPerBeat * score.rate);
        tune.loop.end = end;
        const long length = tune.loop.end - tune.loop.start;
        for (long i = end; i < static_cast<long>(mix.size()); i++)
            mix[tune.loop.start + (i - end) % length] += mix[i];
        mix.resize(static_cast<size_t>(end));
    } else {
        fadeEnds(mix, score.rate * STING_FADE_IN_MS / 1000, score.rate * STING_FADE_OUT_MS / 1000);
    }

    double loudest = 0;
    for (double s : mix)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (double& s : mix)
            s *= score.peak / loudest;
    tune.samples = mix;
    return tune;
}

void compileMusic(const std::string& scorePath, const std::string& wavPath)
{
    Score score = parseScore(readLines(scorePath), scorePath);
    RenderedTune tune = renderScore(score);
    writeWav(tune.samples, score.rate, wavPath, score.loops() ? &tune.loop : nullptr);
}
