// A tune's score: tempo, bars, voices from the synthesiser and the notes each
// voice plays, read from a text file under assets/music/, and its rendering
// into one mix that loops without a seam. The format is described above
// parseScore in Score.cpp.
#ifndef POUNCE_ART_SCORE_H
#define POUNCE_ART_SCORE_H

#include "Synth.h"

#include <string>
#include <vector>

struct ScoreNote
{
    double beat;    // where it starts
    double beats;   // how long it lasts as written
    double freq;    // 0 for a rest
};

struct ScorePart
{
    std::string name;
    Voice voice;
    double gate = 0.9;        // share of a note's length that it sounds
    double echo = 0;          // seconds between echoes; 0 for none
    double feedback = 0.35;   // each echo's level against the one before
    std::vector<ScoreNote> notes;
    double beats = 0;   // length of the part so far
    int line = 0;       // where it was declared
};

struct Score
{
    double tempo = 120;
    int meter = 4;
    int rate = DEFAULT_SAMPLE_RATE;
    double peak = 0.7;
    int loopBar = 0;   // the bar the loop goes back to (from 1); 0: played once
    std::vector<ScorePart> parts;

    double beats() const;
    bool loops() const { return loopBar > 0; }
};

// Throws SourceError naming file:line:column for any fault.
Score parseScore(const std::vector<std::string>& lines, const std::string& file);

struct RenderedTune
{
    std::vector<double> samples;   // normalised to the score's peak
    WavLoop loop;                  // meaningful when the score loops
};

RenderedTune renderScore(const Score& score);

// The frequency of a note name such as "a4" (440 Hz), "c#5" or "eb3"; 0 when
// the text is no note name.
double noteFrequency(const std::string& name);

#endif
