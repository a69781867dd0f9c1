#include "records/Recording.h"

#include "Buttons.h"
#include "LevelFactory.h"
#include "files/ResPath.h"
#include "records/InputScript.h"
#include "records/ItemNames.h"
#include "files/BoundedRead.h"
#include "files/SafeSave.h"
#include "files/WordReader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The text file, one line each:
//
//     pounce-recording 1          the format's name and version
//     levels 3f9a0c2e71d4b856     the levels' fingerprint
//     pack Night Prowl            only for a level pack's game: its name
//     first 4                     only when play began past the first level
//     last 4                      only when it stopped before the last (practice)
//     item hook                   only when the item was chosen for every level
//     items hook rocket           the items handed out, in order
//     ticks 5423                  the ticks and frames of all runs together
//     frames 16012
//     12 1 R                      runs: <frames> <ticks before each> <buttons>
//     3 0 RS
//     ...
//     end
//
// Buttons are the letters of input scripts (records/InputScript), F the
// window lost the focus and I lives never ran out in the frame's ticks; "-"
// for none. The pack, first, last and item lines come in this order when
// they come; a recording without them began at the first level of the
// built-in levels (or of the command line's own) with items drawn, as every
// recording did before the level select.
namespace {

const char* const MAGIC = "pounce-recording";
const char FOCUS_LETTER = 'F';
const char LIVES_LETTER = 'I';
// A level pack's name is one line of its manifest; a longer one is no name.
const size_t LONGEST_PACK_NAME = 200;
// Levels are counted from 1 in the text, as the player counts them.
const long MOST_LEVELS = static_cast<long>(Recording::MAX_DRAWS);
// A recording file is a few megabytes at the very most.
const size_t LARGEST_FILE = 64UL * 1024 * 1024;

std::string hex16(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A whole number of the line, nothing after it.
bool readNumber(WordReader& fields, long min, long max, long& value)
{
    std::string word;
    if (!(fields >> word) || word.empty() || word.size() > 12)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    value = std::stol(word);
    return value >= min && value <= max;
}

}

const unsigned Recording::FOCUS_LOST = 1u << BUTTON_COUNT;
const unsigned Recording::LIVES_KEPT = 1u << (BUTTON_COUNT + 1);

Recording::Recording() : Recording(levelFingerprint()) {}

Recording::Recording(const std::string& fingerprint) : fingerprint(fingerprint), ticks(0), frames(0), full(false) {}

void Recording::clear()
{
    start = Start();
    draws.clear();
    runs.clear();
    ticks = 0;
    frames = 0;
    full = false;
}

void Recording::addDraw(int item)
{
    if (draws.size() < MAX_DRAWS)
        draws.push_back(item);
}

bool Recording::addFrame(int frameTicks, unsigned buttons)
{
    if (full)
        return false;
    const bool joins = !runs.empty() && runs.back().ticks == frameTicks && runs.back().buttons == buttons;
    if ((!joins && runs.size() >= MAX_RUNS) || ticks + frameTicks > MAX_TICKS) {
        full = true;
        std::fprintf(stderr, "pounce: this game is too long to record; the recording stops here\n");
        return false;
    }
    if (joins)
        runs.back().frames++;
    else
        runs.push_back({1, frameTicks, buttons});
    ticks += frameTicks;
    frames++;
    return true;
}

std::string Recording::buttonLetters(unsigned buttons)
{
    std::string letters = buttonsLetters(buttons & ~(FOCUS_LOST | LIVES_KEPT));
    if (buttons & FOCUS_LOST)
        letters += FOCUS_LETTER;
    if (buttons & LIVES_KEPT)
        letters += LIVES_LETTER;
    return letters.empty() ? "-" : letters;
}

bool Recording::letterButtons(const std::string& letters, unsigned& buttons)
{
    buttons = 0;
    if (letters == "-")
        return true;
    if (letters.empty())
        return false;
    for (char c : letters) {
        const int button = letterButton(c);
        if (button >= 0)
            buttons |= 1u << button;
        else if (c == FOCUS_LETTER)
            buttons |= FOCUS_LOST;
        else if (c == LIVES_LETTER)
            buttons |= LIVES_KEPT;
        else
            return false;
    }
    return true;
}

std::string Recording::toText() const
{
    using std::to_string;
    std::string out = std::string(MAGIC) + ' ' + to_string(FORMAT_VERSION) + '\n' + "levels " + fingerprint + '\n';
    if (!start.pack.empty())
        out += "pack " + start.pack + '\n';
    if (start.first > 0)
        out += "first " + to_string(start.first + 1) + '\n';
    if (start.last >= 0)
        out += "last " + to_string(start.last + 1) + '\n';
    if (start.item >= 0)
        out += std::string("item ") + itemName(start.item, "?") + '\n';
    out += "items";
    for (int item : draws)
        out += std::string(" ") + itemName(item, "?");
    out += "\nticks " + to_string(ticks) + "\nframes " + to_string(frames) + '\n';
    for (const Run& run : runs)
        out += to_string(run.frames) + ' ' + to_string(run.ticks) + ' ' + buttonLetters(run.buttons) + '\n';
    out += "end\n";
    return out;
}

bool Recording::fromText(const std::string& text, const std::string& fingerprint, Recording& out, std::string& error)
{
    return parse(text, &fingerprint, out, error);
}

bool Recording::fromTextAnyLevels(const std::string& text, Recording& out, std::string& error)
{
    return parse(text, nullptr, out, error);
}

bool Recording::parse(const std::string& text, const std::string* expected, Recording& out, std::string& error)
{
    const std::string expectedFingerprint = expected ? *expected : "";
    out = Recording(expectedFingerprint);
    WordReader lines(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        out = Recording(expectedFingerprint);
        error = number ? "line " + std::to_string(number) + ": " + why : why;
        return false;
    };
    const auto next = [&](WordReader& fields, const char* word) {
        if (!getline(lines, line))
            return false;
        number++;
        fields.clear();
        fields.str(line);
        std::string first;
        return static_cast<bool>(fields >> first) && first == word;
    };

    WordReader fields;
    long value = 0;
    if (!next(fields, MAGIC))
        return fail("not a Pounce recording");
    if (!readNumber(fields, 0, 1000000, value) || value != FORMAT_VERSION)
        return fail("made by another version of Pounce (format " + line.substr(std::strlen(MAGIC)) +
                    ", this one reads " + std::to_string(FORMAT_VERSION) + ")");
    std::string print;
    if (!next(fields, "levels") || !(fields >> print))
        return fail("the levels' fingerprint is missing");
    if (expected && print != *expected)
        return fail("made on other levels than these");
    out.fingerprint = print;

    // The start's lines, each in its place or not at all.
    if (!getline(lines, line))
        return fail("the items are missing");
    number++;
    fields.clear();
    fields.str(line);
    std::string word;
    fields >> word;
    const auto nextLine = [&]() {
        word.clear();
        if (!getline(lines, line))
            return;
        number++;
        fields.clear();
        fields.str(line);
        fields >> word;
    };
    if (word == "pack") {
        std::string name;
        getline(fields, name);
        const std::string::size_type from = name.find_first_not_of(" \t");
        const std::string::size_type to = name.find_last_not_of(" \t\r");
        if (from == std::string::npos || to - from + 1 > LONGEST_PACK_NAME)
            return fail("expected 'pack <the pack's name>'");
        out.start.pack = name.substr(from, to - from + 1);
        nextLine();
    }
    std::string extra;
    long level = 0;
    if (word == "first") {
        if (!readNumber(fields, 1, MOST_LEVELS, level) || (fields >> extra))
            return fail("expected 'first <level from 1>'");
        out.start.first = static_cast<int>(level - 1);
        nextLine();
    }
    if (word == "last") {
        if (!readNumber(fields, out.start.first + 1, MOST_LEVELS, level) || (fields >> extra))
            return fail("expected 'last <level from 1, not before the first>'");
        out.start.last = static_cast<int>(level - 1);
        nextLine();
    }
    if (word == "item") {
        std::string name;
        const int item = (fields >> name) ? itemNamed(name) : -1;
        if (item < 0 || (fields >> extra))
            return fail("expected 'item shovel|rocket|hook'");
        out.start.item = item;
        nextLine();
    }
    if (word == "pack" || word == "first" || word == "last" || word == "item")
        return fail("'" + word + "' out of its place (pack, first, last, item, then items)");
    if (word != "items")
        return fail("the items are missing");
    std::string name;
    while (fields >> name) {
        const int item = itemNamed(name);
        if (item < 0 || out.draws.size() >= MAX_DRAWS)
            return fail(item < 0 ? "'" + name + "' is no item" : "too many items");
        out.draws.push_back(item);
    }

    long wantTicks = 0;
    long wantFrames = 0;
    if (!next(fields, "ticks") || !readNumber(fields, 0, MAX_TICKS, wantTicks))
        return fail("the count of ticks is missing or wrong");
    if (!next(fields, "frames") || !readNumber(fields, 0, MAX_TICKS * MAX_TICKS_PER_FRAME, wantFrames))
        return fail("the count of frames is missing or wrong");

    while (true) {
        if (!getline(lines, line))
            return fail("cut short: no end line");
        number++;
        fields.clear();
        fields.str(line);
        std::string first;
        fields >> first;
        if (first == "end")
            break;
        fields.clear();
        fields.str(line);
        long frames = 0;
        long runTicks = 0;
        std::string letters;
        unsigned buttons = 0;
        std::string extra;
        if (!readNumber(fields, 1, wantFrames, frames) || !readNumber(fields, 0, MAX_TICKS_PER_FRAME, runTicks) ||
            !(fields >> letters) || !letterButtons(letters, buttons) || (fields >> extra))
            return fail("expected '<frames> <ticks> <buttons>'");
        if (out.runs.size() >= MAX_RUNS || out.frames + frames > wantFrames ||
            out.ticks + frames * runTicks > wantTicks)
            return fail("more frames or ticks than the counts say");
        out.runs.push_back({frames, static_cast<int>(runTicks), buttons});
        out.frames += frames;
        out.ticks += frames * runTicks;
    }
    if (out.frames != wantFrames || out.ticks != wantTicks)
        return fail("fewer frames or ticks than the counts say");
    // Nothing but blank lines may follow the end line.
    while (getline(lines, line)) {
        number++;
        if (line.find_first_not_of(" \t\r\n") != std::string::npos)
            return fail("something after the end line");
    }
    error.clear();
    return true;
}

bool Recording::save(const std::string& path, std::string& error, SaveMode mode) const
{
    if (!saveWhole(path, toText(), error, mode)) {
        error = "recording not saved: " + error;
        return false;
    }
    return true;
}

bool Recording::load(const std::string& path, Recording& out, std::string& error)
{
    return load(path, levelFingerprint(), out, error);
}

bool Recording::load(const std::string& path, const std::string& fingerprint, Recording& out, std::string& error)
{
    return loadFile(path, &fingerprint, out, error);
}

bool Recording::loadAnyLevels(const std::string& path, Recording& out, std::string& error)
{
    return loadFile(path, nullptr, out, error);
}

bool Recording::loadFile(const std::string& path, const std::string* expected, Recording& out, std::string& error)
{
    std::string text;
    const ReadOutcome read = readBounded(path, LARGEST_FILE, "a Pounce recording", text, error);
    if (read == ReadOutcome::MISSING)
        error = path + ": " + std::strerror(ENOENT);
    if (read != ReadOutcome::READ)
        return false;
    if (!parse(text, expected, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// FNV-1a over each file's bytes, its length between them, so that a byte
// moved from one file to the next changes it too. A missing file counts as
// empty: such levels do not load anyway.
std::string Recording::levelFingerprint()
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const char* name : LevelFactory::builtInFiles()) {
        // Read with the C library: every game makes a fingerprint, and the
        // C++ streams would bring their locale machinery into memory for it.
        std::string bytes;
        if (FILE* file = std::fopen(localPath(name).c_str(), "rb")) {
            char block[4096];
            size_t got;
            while ((got = std::fread(block, 1, sizeof block, file)) > 0)
                bytes.append(block, got);
            std::fclose(file);
        }
        for (char c : bytes)
            mix(static_cast<unsigned char>(c));
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<unsigned char>(bytes.size() >> shift));
    }
    return hex16(hash);
}

RecordingCursor::RecordingCursor(const Recording& recording) : recording(recording), run(0), frameInRun(0), draw(0) {}

bool RecordingCursor::atEnd() const
{
    return run >= recording.getRuns().size();
}

int RecordingCursor::nextTicks() const
{
    return recording.getRuns()[run].ticks;
}

unsigned RecordingCursor::nextButtons() const
{
    return recording.getRuns()[run].buttons;
}

void RecordingCursor::advance()
{
    if (atEnd())
        return;
    if (++frameInRun >= recording.getRuns()[run].frames) {
        run++;
        frameInRun = 0;
    }
}

int RecordingCursor::nextDraw()
{
    const std::vector<int>& draws = recording.getDraws();
    return draw < draws.size() ? draws[draw++] : 0;
}
