// The music from score to speaker: the score reader and its faults, the
// rendering (pitch, the loop's seam, the stings' ends), the rendered tunes in
// res read back with the library's loader, the music slots of the sound
// table with their settings, and the tune that follows the game's state.
#include "FXLib.h"
#include "headless/PlayHarness.h"
#include "Score.h"
#include "desktop/Settings.h"
#include "desktop/SoundSettings.h"
#include "TestAllegro.h"
#include "World.h"
#include "GameDir.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The name given here heads the fault messages, which is why the expected texts below begin with
// t.tune.
Score scoreOf(const std::string& text)
{
    return parseScore(linesOf(text), "t.tune");
}

// Turns a thrown fault into its text so that a table row can compare it. A score that reads well
// gives a text that matches no expected message, so the row fails with a readable difference
// instead of passing unnoticed.
std::string faultOf(const std::string& text)
{
    try {
        scoreOf(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(read without a fault)";
}

// Counts steps from below zero to zero or above, which is one for each cycle of a plain wave and
// none for silence. The sample at from serves just as the first neighbour, and to is left out:
// -0.1, 0, 0.2 counts once, while a start at exactly 0 that rises counts nothing.
int upwardCrossings(const std::vector<double>& s, size_t from, size_t to)
{
    int count = 0;
    for (size_t i = from + 1; i < to; i++)
        count += s[i - 1] < 0 && s[i] >= 0;
    return count;
}

}

TEST(ScoreReading, NotesLengthsAndPitches)
{
    // A length stays in force until another is written: c#4 and d4 take the /12 of bb3. A quarter
    // note is one beat, so /12 is 4/12 of a beat and a dotted eighth is 0.5 * 1.5 = 0.75. The
    // first bar adds up to 1 + 1 + 0.75 + 0.25 = 3 beats, as the meter asks.
    Score score = scoreOf(
        "# a comment\n"
        "tempo 90   # beats a minute\n"
        "meter 3\n"
        "loop 1\n"
        "voice lead square duty=0.25 gate=0.5 echo=0.2 freq=100\n"
        "lead: a4/4 r c5/8. x/16 | bb3/12 c#4 d4 e4/2\n");
    EXPECT_DOUBLE_EQ(90, score.tempo);
    EXPECT_EQ(3, score.meter);
    EXPECT_EQ(1, score.loopBar);
    ASSERT_EQ(1u, score.parts.size());
    const ScorePart& lead = score.parts[0];
    EXPECT_DOUBLE_EQ(0.25, lead.voice.duty);
    EXPECT_DOUBLE_EQ(0.5, lead.gate);
    EXPECT_DOUBLE_EQ(0.2, lead.echo);
    // beat is where the note starts, counted from the start of the tune and not of its bar; beats
    // is how long it lasts. A freq of 0 stands for a rest.
    struct Row
    {
        double beat, beats, freq;
    };
    const std::vector<Row> rows = {
        {0, 1, 440},             // a4, a quarter note
        {1, 1, 0},               // a rest keeps the length before it
        {2, 0.75, 523.251},      // dotted eighth
        {2.75, 0.25, 100},       // a hit at the voice's own freq
        {3, 1.0 / 3, 233.082},   // triplets
        {10.0 / 3, 1.0 / 3, 277.183},
        {11.0 / 3, 1.0 / 3, 293.665},
        {4, 2, 329.628},
    };
    // This has to stop the test on a mismatch, because the loop indexes the notes by the number of
    // rows.
    ASSERT_EQ(rows.size(), lead.notes.size());
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(i);
        // Starts and lengths are sums and fractions, so they may differ by rounding alone. The
        // pitches in the table are rounded to three decimals and get a wider margin.
        EXPECT_NEAR(rows[i].beat, lead.notes[i].beat, 1e-9);
        EXPECT_NEAR(rows[i].beats, lead.notes[i].beats, 1e-9);
        EXPECT_NEAR(rows[i].freq, lead.notes[i].freq, 0.01);
    }
    // Two bars of three beats: the last note starts at beat 4 and lasts 2.
    EXPECT_DOUBLE_EQ(6, score.beats());
}

TEST(ScoreReading, NoteNamesAreEqualTemperedFromA440)
{
    // The octave number goes with the letter and not with the sound: cb4 is a half step below c4,
    // which is the b of octave 3 at 246.942. Zero is the answer for whatever is no pitch: an
    // unknown letter, a missing or two-digit octave, a capital, and the hit and rest signs.
    const std::vector<std::pair<const char*, double>> rows = {
        {"a4", 440},  {"c4", 261.626}, {"a#4", 466.164}, {"bb4", 466.164}, {"cb4", 246.942},
        {"a0", 27.5}, {"c8", 4186.01}, {"e2", 82.407},   {"h4", 0},        {"c", 0},
        {"c44", 0},   {"A4", 0},       {"x", 0},         {"r", 0},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(row.second, noteFrequency(row.first), 0.01) << row.first;
}

TEST(ScoreReading, FaultsNameFileLineAndColumn)
{
    // Lines and columns both count from 1, and the column is that of the faulty word: in "a: c4
    // h4" the h4 starts at column 7. In the bar line row, c4/4 and c4/2 make 1 + 2 = 3 beats
    // against a meter of 4 that the score does not set itself. Faults of the whole tune have no
    // such word and point at column 1 of a line, for the short voice b the line that declares it.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"bpm 90", "t.tune:1:1: expected 'tempo', 'meter', 'rate', 'peak', 'loop', 'voice' or 'NAME: notes'"},
        {"tempo fast", "t.tune:1:7: 'fast' is not a number"},
        {"tempo 1000", "t.tune:1:7: '1000' must lie between 20 and 400"},
        {"tempo", "t.tune:1:1: 'tempo' takes one value"},
        {"voice a sine\ntempo 90", "t.tune:2:1: 'tempo' must come before the first voice"},
        {"voice a organ", "t.tune:1:9: unknown wave 'organ'"},
        {"voice a sine  wobble=2", "t.tune:1:15: unknown voice option 'wobble'"},
        {"voice a sine gate", "t.tune:1:14: expected option=value, not 'gate'"},
        {"voice a sine duty=2", "t.tune:1:14: '2' must lie between 0.05 and 0.95"},
        {"voice a sine\nvoice a saw", "t.tune:2:7: voice 'a' is already declared"},
        {"voice a sine\nb: c4", "t.tune:2:1: unknown voice 'b'"},
        {"voice a sine\na: c4 h4", "t.tune:2:7: unknown note 'h4'"},
        {"voice a sine\na: c4/5", "t.tune:2:4: unknown length '/5'"},
        {"voice a sine\na:   c4/4 c4/2| c4", "t.tune:2:15: bar line after 3 beats, not on a bar of 4"},
        {"voice a sine", "t.tune:1:1: the score has no notes"},
        {"loop 1\nvoice a sine\nvoice b sine\na: c4/1\nb: c4/2", "t.tune:3:1: voice 'b' lasts 2 beats, the tune 4"},
        {"loop 1\nvoice a sine\na: c4/2.", "t.tune:3:1: a looping tune must last whole bars"},
        {"loop 2\nvoice a sine\na: c4/1", "t.tune:3:1: the loop starts at bar 2, after the tune's end"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.second, faultOf(row.first)) << row.first;
}

TEST(ScoreRendering, EveryWaveSoundsAtItsNotesPitch)
{
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        // One second of a4 at 60 beats a minute: 440 cycles.
        Score score = scoreOf(std::string("tempo 60\nvoice a ") + wave + " gate=1\na: a4/4\n");
        RenderedTune tune = renderScore(score);
        // The count runs over the middle half second, away from the note's start and end. 440
        // cycles a second give 220 there, and one more or less depends on where in a cycle the
        // window is cut. The size is checked first so that the window lies inside the samples.
        const size_t rate = static_cast<size_t>(score.rate);
        ASSERT_GE(tune.samples.size(), rate);
        EXPECT_NEAR(220, upwardCrossings(tune.samples, rate / 4, rate * 3 / 4), 1);
    }
}

TEST(ScoreRendering, ALoopEndsWhereItsStartGoesOnAndNeverClips)
{
    // The last note's echoes ring past the end: they belong over the start.
    Score score = scoreOf(
        "tempo 60\nloop 1\n"
        "voice a sine release=0.2 gate=1 echo=0.25 feedback=0.6\n"
        "voice b triangle volume=2\n"
        "a: r/4 r r a4\n"
        "b: r/4 c3 r r\n");
    // Four beats at 60 a minute are four seconds, so the loop must be exactly 4 * rate samples
    // long. The sample count equals the loop's end, which means that nothing is kept behind the
    // loop and whatever rings on has to be laid over its start.
    RenderedTune tune = renderScore(score);
    const std::vector<double>& s = tune.samples;
    ASSERT_EQ(static_cast<long>(s.size()), tune.loop.end);
    EXPECT_EQ(0, tune.loop.start);
    EXPECT_EQ(4 * score.rate, tune.loop.end);

    double loudest = 0;
    for (double v : s)
        loudest = std::max(loudest, std::fabs(v));
    // The loudest sample lands on the score's peak although voice b asks for a volume of 2, so the
    // level of the result is set on the finished mix.
    EXPECT_NEAR(score.peak, loudest, 1e-9);

    // The echoes of a4 are heard in the first second, where nothing else
    // plays, and the seam is no larger a step than the wave takes around it.
    EXPECT_NEAR(440 * 0.45, upwardCrossings(s, score.rate / 20, score.rate / 2), 2);
    // Collects the largest step between neighbours among the first samples and among the last
    // ones. The step across the seam, from end - 1 to the start, is not part of it, so it can be
    // measured against this value.
    double localStep = 0;
    for (long i = 1; i < 32; i++)
        localStep = std::max(
            {localStep, std::fabs(s[i] - s[i - 1]), std::fabs(s[tune.loop.end - i] - s[tune.loop.end - i - 1])});
    // Two silent edges would also pass the seam check below, so sound has to be there at the
    // start. Two samples are added because one alone could lie on a zero crossing.
    EXPECT_GT(std::fabs(s[0]) + std::fabs(s[1]), 0.001);
    EXPECT_LE(std::fabs(s[0] - s[tune.loop.end - 1]), localStep * 1.5);
}

TEST(ScoreRendering, AnIntroPlaysOnceAndTheLoopGoesBackToItsBar)
{
    // One bar of intro, then a bar that loops; the echo past the end is laid
    // over the second bar, and the intro stays silent where it was silent.
    Score score = scoreOf(
        "tempo 60\nmeter 1\nloop 2\n"
        "voice a sine gate=1 echo=0.25 feedback=0.6\n"
        "a: r/4 | a4/4\n");
    // With a meter of 1 a bar is one beat, here one second. Bars count from 1, so loop 2 starts
    // after one second, at sample rate, and ends at 2 * rate.
    RenderedTune tune = renderScore(score);
    EXPECT_EQ(score.rate, tune.loop.start);
    EXPECT_EQ(2 * score.rate, tune.loop.end);
    // An echo laid over sample 0 instead of the loop's start would show up here as crossings in
    // the silent bar.
    EXPECT_EQ(0, upwardCrossings(tune.samples, 0, score.rate - 1));
    const std::vector<double>& s = tune.samples;
    double localStep = 0;
    for (long i = 1; i < 32; i++)
        localStep = std::max({localStep, std::fabs(s[tune.loop.start + i] - s[tune.loop.start + i - 1]),
                              std::fabs(s[tune.loop.end - i] - s[tune.loop.end - i - 1])});
    EXPECT_LE(std::fabs(s[tune.loop.start] - s[tune.loop.end - 1]), localStep * 1.5);
}

TEST(ScoreRendering, AStingRingsOutAndFadesToSilence)
{
    // Without a loop line the tune is a sting. At 120 beats a minute the quarter note lasts half a
    // second, so a length above rate / 2 + rate / 10 proves at least a tenth of a second of
    // ringing after it.
    Score score = scoreOf("tempo 120\nvoice a square release=0.3 gate=1 echo=0.1 feedback=0.5\na: c5/4\n");
    RenderedTune tune = renderScore(score);
    EXPECT_GT(tune.samples.size(), static_cast<size_t>(score.rate / 2 + score.rate / 10))
        << "the release and the echoes ring on after the note";
    // Both ends must be exactly zero, not merely quiet, so that the sting neither starts nor stops
    // with a jump.
    EXPECT_EQ(0, tune.samples.front());
    EXPECT_EQ(0, tune.samples.back());
}

namespace {

// What a rendered tune has to be: whether its file carries a loop, and the shortest and longest
// playing time, both bounds included.
struct TuneCase
{
    MUSIC_ID id;
    bool loops;
    double minSeconds, maxSeconds;
};

// Both ResMusic tests walk this table, so a new tune is checked there once it has a row here.
const std::vector<TuneCase> TUNES = {
    {MUSIC_TITLE, true, 8, 20},     {MUSIC_MEADOW, true, 8, 20},  {MUSIC_CAVES, true, 8, 20}, {MUSIC_DEEP, true, 8, 20},
    {MUSIC_GAME_OVER, false, 1, 6}, {MUSIC_VICTORY, false, 1, 6}, {MUSIC_PROWL, true, 8, 20}, {MUSIC_MINE, true, 8, 20},
    {MUSIC_EMBERS, true, 8, 20},    {MUSIC_LAKE, true, 8, 20},
};

// The library keeps 16-bit samples unsigned, centred on half scale.
int sampleAt(const SAMPLE* s, unsigned long i)
{
    // Moves the middle to zero: 0 becomes -32768, 0x8000 becomes 0 and 0xFFFF becomes 32767. The
    // index is a moment in time as long as the sample is 16 bits wide and mono, which the first
    // ResMusic test expects of the tunes.
    return static_cast<int>(static_cast<const unsigned short*>(s->data)[i]) - 0x8000;
}

// Maps a path as the game writes it onto the test's resource directory: res\music\lake.wav becomes
// music/lake.wav below it. The path must start with the four characters that are skipped.
std::string resFile(const char* gamePath)
{
    std::string path = std::string(POUNCE_RES_DIR) + "/" + (gamePath + 4);   // past "res\"
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}

TEST(ResMusic, EveryTuneIsAMonoSampleOfTheEffectsRateNeitherFaintNorClipped)
{
    // The library has to be up before samples are loaded. The sound table is used for its file
    // names, so the test reads the same files the game asks for.
    startAllegro();
    FXLib table;
    // One effect is loaded just for its sample rate and freed again; that rate is then the measure
    // for the tunes.
    SAMPLE* effect = load_sample(resFile(table.filename_table(FX_JUMP)).c_str());
    ASSERT_TRUE(effect);
    const int effectRate = effect->freq;
    destroy_sample(effect);
    for (const TuneCase& c : TUNES) {
        const std::string path = resFile(table.music_filename(c.id));
        SCOPED_TRACE(path);
        SAMPLE* tune = load_sample(path.c_str());
        ASSERT_TRUE(tune);
        EXPECT_EQ(16, tune->bits);
        EXPECT_EQ(0, tune->stereo);
        EXPECT_EQ(effectRate, tune->freq);
        const double seconds = static_cast<double>(tune->len) / tune->freq;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);

        int loudest = 0;
        double power = 0;
        for (unsigned long i = 0; i < tune->len; i++) {
            const int v = sampleAt(tune, i);
            loudest = std::max(loudest, std::abs(v));
            // The sum is a double because a single square can reach 2 to the 30th, and two of
            // those would already overflow an int.
            power += static_cast<double>(v) * v;
        }
        // The root of the mean square as a share of full scale. It tells how loud the whole tune
        // is, where the peak tells just about its loudest moment: a steady sine with a peak of 0.5
        // comes to about 0.35.
        const double rms = std::sqrt(power / tune->len) / 32768;
        EXPECT_LT(loudest, 32767 * 0.8) << "headroom left for the effects";
        EXPECT_GT(loudest, 32767 * 0.5);
        EXPECT_GT(rms, 0.1) << "too faint";
        EXPECT_LT(rms, 0.35) << "too loud for a background";
        destroy_sample(tune);
    }
}

TEST(ResMusic, TunesLoopWithoutASeamAndStingsStartAndEndInSilence)
{
    startAllegro();
    FXLib table;
    for (const TuneCase& c : TUNES) {
        const std::string path = resFile(table.music_filename(c.id));
        SCOPED_TRACE(path);
        SAMPLE* tune = load_sample(path.c_str());
        ASSERT_TRUE(tune);
        unsigned long start = 0, end = 0;
        // The file must say the same about looping as the table does. The check stops the test on
        // a mismatch, since the branch below uses the two positions that the call fills in.
        ASSERT_EQ(c.loops, FXLib::readLoop(path.c_str(), start, end));
        if (c.loops) {
            ASSERT_LT(start, end);
            // The end is one past the last sample of the loop, so it may equal the length of the
            // file.
            ASSERT_LE(end, tune->len);
            // Going round, the sample after the loop's last is its first: the
            // step between them must be one the wave takes anyway near them.
            int localStep = 0;
            for (unsigned long i = 1; i < 32; i++)
                localStep = std::max({localStep, std::abs(sampleAt(tune, start + i) - sampleAt(tune, start + i - 1)),
                                      std::abs(sampleAt(tune, end - i) - sampleAt(tune, end - i - 1))});
            // Half as much again as the largest step nearby, plus 64 counts so that a very smooth
            // passage does not make the limit too strict: a local step of 100 allows 214.
            EXPECT_LE(std::abs(sampleAt(tune, start) - sampleAt(tune, end - 1)), localStep * 3 / 2 + 64);
        } else {
            // Silence here means within 64 counts of the middle, about 0.2 percent of full scale,
            // a looser rule than the exact zero asked of a freshly rendered sting.
            EXPECT_LE(std::abs(sampleAt(tune, 0)), 64);
            EXPECT_LE(std::abs(sampleAt(tune, tune->len - 1)), 64);
        }
        destroy_sample(tune);
    }
}

TEST(MusicTable, TunesAreCountedWhenTheyStartAndNotWhenAskedForAgain)
{
    FXLib table;
    EXPECT_EQ(MUSIC_NONE, table.getMusic());
    // The second call asks for the tune that is already on and must leave the count at 1. Once
    // another tune has come between, the same request is a new start and makes it 2.
    table.playMusic(MUSIC_TITLE);
    table.playMusic(MUSIC_TITLE);
    EXPECT_EQ(MUSIC_TITLE, table.getMusic());
    EXPECT_EQ(1, table.getMusicStartCount(MUSIC_TITLE));
    table.playMusic(MUSIC_CAVES);
    table.playMusic(MUSIC_TITLE);
    EXPECT_EQ(2, table.getMusicStartCount(MUSIC_TITLE));
    EXPECT_EQ(1, table.getMusicStartCount(MUSIC_CAVES));
    table.stopMusic();
    EXPECT_EQ(MUSIC_NONE, table.getMusic());
    // The pause is a state of its own: it can be set and lifted although the music has just been
    // stopped.
    table.pauseMusic();
    EXPECT_TRUE(table.isMusicPaused());
    table.resumeMusic();
    EXPECT_FALSE(table.isMusicPaused());
}

TEST(MusicTable, VolumesStayWithinZeroAndAHundred)
{
    FXLib table;
    EXPECT_EQ(DEFAULT_MUSIC_VOLUME, table.getMusicVolume());
    EXPECT_EQ(DEFAULT_FX_VOLUME, table.getFxVolume());
    // Values outside the range are moved to its nearer end, not refused: -10 is stored as 0 and
    // 110 as 100.
    const std::vector<std::pair<int, int>> rows = {{-10, 0}, {0, 0}, {35, 35}, {100, 100}, {110, 100}};
    for (const auto& row : rows) {
        table.setMusicVolume(row.first);
        table.setFxVolume(row.first);
        EXPECT_EQ(row.second, table.getMusicVolume()) << row.first;
        EXPECT_EQ(row.second, table.getFxVolume()) << row.first;
    }
    // The effects' default is the library's half volume, as it always was;
    // the loudest stays well short of the library's full volume, which
    // would clip a tune under two loud effects.
    const std::vector<std::pair<int, int>> library = {
        {0, 0}, {DEFAULT_FX_VOLUME, 128}, {60, 96}, {100, 160}, {-5, 0}, {120, 160}};
    // The rows lie on a line of 1.6 library steps for each percent: 60 gives 96 and 100 gives 160.
    // The conversion limits its own argument too, so -5 and 120 come out like 0 and 100.
    for (const auto& row : library)
        EXPECT_EQ(row.second, FXLib::libraryVolume(row.first)) << row.first;
}

TEST(MusicTable, SoundSettingsGoThroughTheSoundSection)
{
    startAllegro();
    const std::string dir = makeTempDir();
    {
        // The writing table and settings end with this block, so what is read afterwards has come
        // from the saved file.
        FXLib table;
        table.setMusicVolume(70);
        table.setFxVolume(20);
        table.setMusicMuted(true);
        Settings settings(dir + "/pounce.cfg");
        writeSoundSettings(table, settings);
        ASSERT_TRUE(settings.save());
    }
    Settings settings(dir + "/pounce.cfg");
    ASSERT_TRUE(settings.load());
    // The fallback of -1 lies outside the allowed range, so a missing key cannot be taken for a
    // stored value. Asking by name also fixes the section and key under which the volume is saved.
    EXPECT_EQ(70, settings.getInt("sound", "music_volume", -1, 0, 100));
    FXLib table;
    readSoundSettings(settings, table);
    EXPECT_EQ(70, table.getMusicVolume());
    EXPECT_EQ(20, table.getFxVolume());
    EXPECT_TRUE(table.isMusicMuted());

    // A value out of range is left for the default.
    writeText(dir + "/odd.cfg", "[sound]\nmusic_volume = 400\nfx_volume = loud\n");
    // One value is a number out of range and the other no number at all. Both must leave the
    // table's defaults as they are, and the mute setting, absent from the file, must stay off.
    Settings odd(dir + "/odd.cfg");
    odd.load();
    FXLib fresh;
    readSoundSettings(odd, fresh);
    EXPECT_EQ(DEFAULT_MUSIC_VOLUME, fresh.getMusicVolume());
    EXPECT_EQ(DEFAULT_FX_VOLUME, fresh.getFxVolume());
    EXPECT_FALSE(fresh.isMusicMuted());
    removeTree(dir);
}

TEST(TuneChoice, EachStateAndLevelHasItsTune)
{
    struct Row
    {
        WORLD_STATE state;
        int level;
        MUSIC_ID tune;
    };
    // Levels count from 0, and -1 means that no level is set, which leaves the playing state
    // without a tune. The pre-level screen and the level itself share a tune, so the music can run
    // through the change between them.
    const std::vector<Row> rows = {
        {WS_START, -1, MUSIC_TITLE},    {WS_PRELEVEL, 0, MUSIC_MEADOW}, {WS_PLAYING, 0, MUSIC_MEADOW},
        {WS_PRELEVEL, 1, MUSIC_CAVES},  {WS_PLAYING, 1, MUSIC_CAVES},   {WS_PRELEVEL, 2, MUSIC_DEEP},
        {WS_PLAYING, 2, MUSIC_DEEP},    {WS_PLAYING, -1, MUSIC_NONE},   {WS_GAME_OVER, 1, MUSIC_GAME_OVER},
        {WS_YOU_WIN, 2, MUSIC_VICTORY}, {WS_QUIT, 1, MUSIC_NONE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.tune, tuneFor(row.state, row.level)) << "state " << row.state << ", level " << row.level;
}

// A pack names its levels' tunes by their scores' names; the title's and the
// end screens' tunes are not for levels, and a name is written exactly.
TEST(TuneChoice, LevelTunesGoByTheNamesOfTheirScores)
{
    struct Row
    {
        const char* name;
        MUSIC_ID tune;
    };
    // The name is checked in both directions, from name to tune and back, and against the file the
    // sound table plays for it. Rows without a tune stop after the first check, as they have no
    // name or file to compare.
    const std::vector<Row> rows = {
        {"meadow", MUSIC_MEADOW}, {"caves", MUSIC_CAVES},   {"deep", MUSIC_DEEP}, {"prowl", MUSIC_PROWL},
        {"mine", MUSIC_MINE},     {"embers", MUSIC_EMBERS}, {"lake", MUSIC_LAKE}, {"title", MUSIC_NONE},
        {"victory", MUSIC_NONE},  {"gameover", MUSIC_NONE}, {"Lake", MUSIC_NONE}, {"", MUSIC_NONE},
    };
    FXLib table;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.tune, levelTuneNamed(row.name));
        if (row.tune == MUSIC_NONE)
            continue;
        EXPECT_STREQ(row.name, levelTuneName(row.tune));
        EXPECT_EQ(std::string("res\\music\\") + row.name + ".wav", table.music_filename(row.tune));
    }
    // A tune that is not for levels has no level name, so code that uses the result must be ready
    // for a null pointer.
    EXPECT_EQ(nullptr, levelTuneName(MUSIC_TITLE));
    EXPECT_EQ(nullptr, levelTuneName(MUSIC_NONE));
}

namespace {

// Ticks until the game leaves the state, at most a few seconds of play.
void tickUntilStateChanges(PlayHarness& game)
{
    // Gives up quietly after 100 steps, so the tests check the state themselves after the call.
    const WORLD_STATE before = game.world().getGameState();
    for (int i = 0; i < 100 && game.world().getGameState() == before; i++)
        game.step("");
}

}

TEST(MusicPlay, TheTuneFollowsTheGameAndADeathDoesNotRestartIt)
{
    PlayHarness game(gameDir());
    // A reference to the harness's own table, so the start counts below add up over the whole
    // game.
    FXLib& fx = game.sounds();
    EXPECT_EQ(MUSIC_TITLE, fx.getMusic());

    game.step("S");
    EXPECT_EQ(WS_PRELEVEL, game.world().getGameState());
    EXPECT_EQ(MUSIC_MEADOW, fx.getMusic());
    // A step with no key down lets go of S, so that the next S is a new press and not the old one
    // held.
    game.step("");
    game.step("S");
    ASSERT_EQ(WS_PLAYING, game.world().getGameState());
    EXPECT_EQ(MUSIC_MEADOW, fx.getMusic());
    EXPECT_EQ(1, fx.getMusicStartCount(MUSIC_MEADOW)) << "the pre-level screen's tune plays on into the level";

    game.cat().setAction(ACTION_DYING);
    // With lives left the state stays on playing, so this uses up all its 100 steps, time enough
    // for the death to run out and cost a life.
    tickUntilStateChanges(game);
    ASSERT_EQ(2, game.cat().getLives());
    EXPECT_EQ(WS_PLAYING, game.world().getGameState());
    EXPECT_EQ(MUSIC_MEADOW, fx.getMusic());
    EXPECT_EQ(1, fx.getMusicStartCount(MUSIC_MEADOW)) << "a death restarted the level's tune";

    const std::vector<MUSIC_ID> levelTunes = {MUSIC_CAVES, MUSIC_DEEP};
    // Each round starts inside a level, ends it by the exit action, and goes through the pre-level
    // screen into the next one. The count of 1 at the end shows that the tune begun on that screen
    // was not started again by the level.
    for (MUSIC_ID tune : levelTunes) {
        game.step("");
        game.cat().setAction(ACTION_EXIT);
        tickUntilStateChanges(game);
        ASSERT_EQ(WS_PRELEVEL, game.world().getGameState());
        EXPECT_EQ(tune, fx.getMusic());
        game.step("S");
        ASSERT_EQ(WS_PLAYING, game.world().getGameState());
        EXPECT_EQ(1, fx.getMusicStartCount(tune));
    }
    game.step("");
    game.cat().setAction(ACTION_EXIT);
    tickUntilStateChanges(game);
    ASSERT_EQ(WS_YOU_WIN, game.world().getGameState());
    EXPECT_EQ(MUSIC_VICTORY, fx.getMusic());

    game.step("");
    game.step("S");
    EXPECT_EQ(MUSIC_TITLE, fx.getMusic());
    // The first start was on the opening screen, the second is this return after the victory.
    EXPECT_EQ(2, fx.getMusicStartCount(MUSIC_TITLE));
}

TEST(MusicPlay, TheLastLifeLostPlaysTheGameOverSting)
{
    PlayHarness game(gameDir());
    game.startLevel(LEVEL_2, ITEM_SHOVEL);
    EXPECT_EQ(MUSIC_CAVES, game.sounds().getMusic());
    for (int life = 3; life > 0; life--) {
        game.step("");
        game.cat().setAction(ACTION_DYING);
        // Ticks until this death has taken its life. The limit is on the harness's running tick
        // count, shared by all three lives, so a death that does not finish ends the loop instead
        // of hanging the test.
        while (game.cat().getLives() == life && game.ticks() < 1000)
            game.step("");
    }
    tickUntilStateChanges(game);
    EXPECT_EQ(WS_GAME_OVER, game.world().getGameState());
    EXPECT_EQ(MUSIC_GAME_OVER, game.sounds().getMusic());
    // Two of the three deaths left lives to play on with, and neither of them may have started the
    // level's tune anew.
    EXPECT_EQ(1, game.sounds().getMusicStartCount(MUSIC_CAVES));
}

TEST(MusicPlay, APauseHoldsTheTuneAndGoingOnLetsItPlayOn)
{
    PlayHarness game(gameDir());
    game.startLevel(LEVEL_1, ITEM_HOOK);
    FXLib& fx = game.sounds();
    // No step is taken between the call and the check: the world has to pass the pause on to the
    // music at once, not at its next tick.
    game.world().setPaused(true);
    EXPECT_TRUE(fx.isMusicPaused());
    game.world().setPaused(false);
    EXPECT_FALSE(fx.isMusicPaused());
    EXPECT_EQ(MUSIC_MEADOW, fx.getMusic());
    EXPECT_EQ(1, fx.getMusicStartCount(MUSIC_MEADOW)) << "going on is no new start";

    // A change of state ends the pause, and the music's with it.
    game.world().setPaused(true);
    // The state is changed while the pause still holds. The title tune must come up running, or
    // the start screen would stay silent.
    game.world().setGameState(WS_START);
    EXPECT_FALSE(fx.isMusicPaused());
    EXPECT_EQ(MUSIC_TITLE, fx.getMusic());
}
