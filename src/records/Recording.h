// A recorded game: where it began (the level pack, the first and last level,
// an item chosen for every level), the items handed out before each level
// and, for every input frame from the title's Space to the game's end, the
// ticks run before it and the buttons down in it. The frames are kept as runs of equal frames
// and are capped, so a long evening of play never grows without limit. Owns
// its lists; reads and writes its own text format.
#ifndef POUNCE_RECORDING_H
#define POUNCE_RECORDING_H

#include "Level.h"
#include "files/SafeSave.h"

#include <cstddef>
#include <string>
#include <vector>

class Recording
{
public:
    static constexpr int FORMAT_VERSION = 1;
    // One bit per logical button (bit n is button n), and one more that says
    // the window lost the focus (and play paused) just before the frame.
    static const unsigned FOCUS_LOST;
    // And one that says lives never ran out in the frame's ticks (the
    // infinite lives assist): the player may switch it in the middle of a
    // game, from the pause menu's options.
    static const unsigned LIVES_KEPT;
    // At most this many runs of equal frames (12 bytes each) and ticks, some
    // five hours of play; a recording that reaches either stops there.
    static constexpr std::size_t MAX_RUNS = 500000;
    static constexpr long MAX_TICKS = 5L * 3600 * 20;
    // The most ticks a frame of the game's loop can have run before it.
    static constexpr int MAX_TICKS_PER_FRAME = 100;
    // A game hands out one item per level; a level pack has at most 99.
    static constexpr std::size_t MAX_DRAWS = 99;

    struct Run
    {
        long frames;
        int ticks;
        unsigned buttons;
        bool operator==(const Run& other) const
        {
            return frames == other.frames && ticks == other.ticks && buttons == other.buttons;
        }
    };

    // Where the game began, so that a replay begins there too. A game of the
    // title's Space has them all as they stand here; the level select's and
    // a continue's may start further on, stop early (practice) or choose the
    // item.
    struct Start
    {
        std::string pack;   // the level pack's name; "": the built-in levels or the command line's
        int first = 0;      // the first level played, from 0
        int last = -1;      // the last one; -1: on to the set's end
        int item = -1;      // the item before every level; -1: drawn before each
        bool operator==(const Start& other) const
        {
            return pack == other.pack && first == other.first && last == other.last && item == other.item;
        }
    };

    // Empty, with the fingerprint of the levels installed now.
    Recording();
    explicit Recording(const std::string& fingerprint);

    // Empties the recording, its start too.
    void clear();
    void setStart(const Start& begun) { start = begun; }
    const Start& getStart() const { return start; }
    void addDraw(int item);
    // Answers false once the recording is full; the first such frame says so
    // on stderr, once.
    bool addFrame(int ticks, unsigned buttons);
    bool isFull() const { return full; }

    const std::vector<int>& getDraws() const { return draws; }
    const std::vector<Run>& getRuns() const { return runs; }
    long totalTicks() const { return ticks; }
    long totalFrames() const { return frames; }
    const std::string& getFingerprint() const { return fingerprint; }
    bool empty() const { return runs.empty(); }

    // The recording as its text file.
    std::string toText() const;
    // Reads a recording's text. A text that is not one, is cut short, or was
    // made for other levels (fingerprint) answers false with one line in
    // error, and out is left empty.
    static bool fromText(const std::string& text, const std::string& fingerprint, Recording& out, std::string& error);
    // The same for a recording of any levels: the caller finds them by its
    // fingerprint.
    static bool fromTextAnyLevels(const std::string& text, Recording& out, std::string& error);

    // Writes the file whole or not at all (files/SafeSave.h): a folder, a
    // device or a FIFO at path is refused. A file the player named is saved
    // as SaveMode::PLAYERS.
    bool save(const std::string& path, std::string& error, SaveMode mode = SaveMode::PRIVATE) const;
    // Reads a file made for the levels installed now (or for the levels of
    // that fingerprint); only a plain file up to the largest a recording can
    // be is read.
    static bool load(const std::string& path, Recording& out, std::string& error);
    static bool load(const std::string& path, const std::string& fingerprint, Recording& out, std::string& error);
    static bool loadAnyLevels(const std::string& path, Recording& out, std::string& error);

    // A checksum of the level maps and the tile flags the game reads, as 16
    // hex digits: a recording plays back only on the levels it was made on.
    static std::string levelFingerprint();

    // The readable letters of a frame's buttons ("RS", "-" for none) and back;
    // letterButtons answers false for a letter that is no button.
    static std::string buttonLetters(unsigned buttons);
    static bool letterButtons(const std::string& letters, unsigned& buttons);

private:
    // expected: the fingerprint the recording must carry; null: any.
    static bool parse(const std::string& text, const std::string* expected, Recording& out, std::string& error);
    static bool loadFile(const std::string& path, const std::string* expected, Recording& out, std::string& error);

    std::string fingerprint;
    Start start;
    std::vector<int> draws;
    std::vector<Run> runs;
    long ticks;
    long frames;
    bool full;
};

// Plays a recording back frame by frame: the runs unrolled, the items in
// order. Borrows the recording, which must outlive it.
class RecordingCursor
{
public:
    explicit RecordingCursor(const Recording& recording);
    bool atEnd() const;
    // The next frame's ticks and buttons; only when not at the end.
    int nextTicks() const;
    unsigned nextButtons() const;
    void advance();
    // The next item handed out; ITEM 0 once the recorded ones are spent.
    int nextDraw();

private:
    const Recording& recording;
    std::size_t run;
    long frameInRun;
    std::size_t draw;
};

#endif
