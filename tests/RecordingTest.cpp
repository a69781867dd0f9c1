// The recording's text format: what is written reads back the same (where
// the game began too), equal frames share a run, the cap holds, a text
// written before the start's lines still reads, and every garbled or foreign
// text is refused with a line that says why, leaving nothing half read.
#include "Buttons.h"
#include "LevelFactory.h"
#include "levels/LevelHash.h"
#include "levels/LevelSets.h"
#include "records/Recording.h"
#include "records/RecordTarget.h"
#include "records/RecordsSession.h"
#include "Stderr.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A stand-alone fingerprint of sixteen hex digits. Tests pass it both as the levels a recording
// was made on and as the levels expected, so text round trips need no real level files. The file
// tests also use it as a print that Recording::load must refuse.
const char* const PRINT = "0123456789abcdef";

// The recording most format tests share. Its text is matched and patched literally further down
// ("2 1 -", "ticks 4", "frames 5", "items hook"), so a change to a draw or frame here means
// changing those strings and the counts with them.
Recording sample()
{
    Recording r(PRINT);
    // Draws are item indexes: 2 is written as hook and 0 as shovel, which gives the line "items
    // hook shovel".
    r.addDraw(2);
    r.addDraw(0);
    // A frame may pass no tick at all and still carry buttons, so frames and ticks are counted
    // apart: five frames here, but 0+1+1+0+2 = 4 ticks.
    r.addFrame(0, 1u << BUTTON_JUMP);
    // This frame and the next agree in both ticks and buttons, so they become one run, written "2
    // 1 -".
    r.addFrame(1, 0);
    r.addFrame(1, 0);
    r.addFrame(0, (1u << BUTTON_RIGHT) | (1u << BUTTON_JUMP));
    r.addFrame(2, Recording::FOCUS_LOST | (1u << BUTTON_HELP));
    return r;
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame)
{
    const Recording written = sample();
    const std::string text = written.toText();
    EXPECT_NE(std::string::npos, text.find("items hook shovel\n")) << text;
    // A run line holds how many equal frames there are, the ticks in each, then the button
    // letters, with "-" for none. Two frames of one tick and no button give "2 1 -".
    EXPECT_NE(std::string::npos, text.find("\n2 1 -\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\n1 2 HF\n")) << text;

    Recording read;
    std::string error;
    ASSERT_TRUE(Recording::fromText(text, PRINT, read, error)) << error;
    EXPECT_EQ(written.getDraws(), read.getDraws());
    EXPECT_EQ(written.getRuns(), read.getRuns());
    EXPECT_EQ(4, read.totalTicks());
    EXPECT_EQ(5, read.totalFrames());
}

TEST(RecordingFormat, EqualFramesShareARunAndTheCursorUnrollsThem)
{
    // Five frames go in and four runs come out, since only the two "1 tick, no button" frames are
    // equal neighbours.
    const Recording r = sample();
    ASSERT_EQ(4u, r.getRuns().size());
    RecordingCursor cursor(r);
    std::string frames;
    // The nextTicks and nextButtons calls only look at the current frame. It is advance that moves
    // on, one frame at a time even inside a run, so both must be read before it.
    while (!cursor.atEnd()) {
        frames += std::to_string(cursor.nextTicks()) + Recording::buttonLetters(cursor.nextButtons()) + " ";
        cursor.advance();
    }
    EXPECT_EQ("0S 1- 1- 0RS 2HF ", frames);
    // Draws are handed out apart from the frames: nextDraw moves on by itself, and it still works
    // here although the frames have run out.
    EXPECT_EQ(2, cursor.nextDraw());
    EXPECT_EQ(0, cursor.nextDraw());
    // Two draws were recorded, so the third call has nothing left and yields item 0 instead of
    // failing.
    EXPECT_EQ(0, cursor.nextDraw()) << "past the recorded items";
}

TEST(RecordingFormat, AFullRecordingStopsAndSaysSoOnce)
{
    Recording r(PRINT);
    testing::internal::CaptureStderr();
    long added = 0;
    // The largest frame allowed reaches the tick cap in the fewest calls. The loop ends only
    // because addFrame turns false, and the refused frame is not counted in added.
    while (r.addFrame(Recording::MAX_TICKS_PER_FRAME, 0))
        added++;
    // Once full, the recording refuses even a frame that adds no tick, so nothing can be appended
    // after a gap.
    EXPECT_FALSE(r.addFrame(0, 1));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.isFull());
    EXPECT_EQ(Recording::MAX_TICKS / Recording::MAX_TICKS_PER_FRAME, added);
    // All the accepted frames are equal, so this cap is reached with a single run. The cap on runs
    // is a separate one, tried below.
    EXPECT_EQ(1u, r.getRuns().size());
    // Two calls were refused, the one that ended the loop and the one after it, yet only one line
    // was printed.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;

    Recording many(PRINT);
    testing::internal::CaptureStderr();
    // Buttons alternate between 0 and 1, so no two neighbours are equal and each frame needs a run
    // of its own. The loop offers MAX_RUNS + 1 of them, one more than fits.
    for (std::size_t i = 0; i <= Recording::MAX_RUNS; i++)
        many.addFrame(0, i % 2);
    // The text is dropped, but the call is still needed: it ends the capture, and googletest
    // allows only one stderr capture at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Recording::MAX_RUNS, many.getRuns().size());
}

// Each start writes the lines it needs, no others, and reads back the same.
struct StartCase
{
    const char* name;
    // In order: the pack's name, the first level, the last level and the chosen item. Levels count
    // from 0 here and from 1 in the text; -1 means no last level or no chosen item.
    Recording::Start start;
    const char* lines;   // between the levels line and the items line
};

TEST(RecordingFormat, WhereTheGameBeganReadsBackTheSame)
{
    // An example: {"", 2, 2, 1} gives "first 3", "last 3" and "item rocket". A first level of 0 is
    // the default and writes no line, while a last level of 0 does write "last 1", because there
    // the value for "not set" is -1.
    const StartCase cases[] = {
        {"the title's game", {"", 0, -1, -1}, ""},
        {"a built-in level picked", {"", 1, -1, -1}, "first 2\n"},
        {"a pack's level picked", {"Night Prowl", 4, -1, -1}, "pack Night Prowl\nfirst 5\n"},
        {"a pack from its first level", {"Night Prowl", 0, -1, -1}, "pack Night Prowl\n"},
        {"practice with an item", {"", 2, 2, 1}, "first 3\nlast 3\nitem rocket\n"},
        {"practice of the first level", {"", 0, 0, 0}, "last 1\nitem shovel\n"},
        {"an item chosen for the whole game", {"", 0, -1, 2}, "item hook\n"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recording written = sample();
        written.setStart(c.start);
        const std::string text = written.toText();
        // The expected lines are joined to the levels line before them and the items line after
        // them, so a start line too many, missing or out of order makes the search fail.
        const std::string head = std::string("levels ") + PRINT + "\n" + c.lines + "items ";
        EXPECT_NE(std::string::npos, text.find(head)) << text;

        Recording read;
        std::string error;
        ASSERT_TRUE(Recording::fromText(text, PRINT, read, error)) << error;
        EXPECT_TRUE(read.getStart() == c.start);
        EXPECT_EQ(written.getDraws(), read.getDraws());
        EXPECT_EQ(written.getRuns(), read.getRuns());

        // The same file saved with CRLF line ends names the same pack.
        std::string crlf;
        // A pack name can hold spaces and runs to the end of its line, so a carriage return left
        // on would become part of the name and the pack would no longer match.
        for (const char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        Recording readCrlf;
        ASSERT_TRUE(Recording::fromText(crlf, PRINT, readCrlf, error)) << error;
        // Compared on its own before the whole start, so that a failure prints both names; the
        // check below can only say false.
        EXPECT_EQ(c.start.pack, readCrlf.getStart().pack);
        EXPECT_TRUE(readCrlf.getStart() == c.start);
    }
}

TEST(RecordingFormat, FramesWithLivesThatNeverRunOutReadBackTheSame)
{
    // LIVES_KEPT is stored among a frame's button bits and written as the letter I, after the
    // buttons and after F for lost focus. It takes part in comparing frames: the last three frames
    // all have one tick, but their flags differ, so each keeps its own run.
    Recording written(PRINT);
    written.addFrame(0, (1u << BUTTON_JUMP) | Recording::LIVES_KEPT);
    written.addFrame(1, Recording::LIVES_KEPT);
    written.addFrame(1, Recording::LIVES_KEPT | Recording::FOCUS_LOST);
    written.addFrame(1, 0);
    const std::string text = written.toText();
    EXPECT_NE(std::string::npos, text.find("\n1 0 SI\n1 1 I\n1 1 FI\n1 1 -\n")) << text;
    Recording read;
    std::string error;
    ASSERT_TRUE(Recording::fromText(text, PRINT, read, error)) << error;
    EXPECT_EQ(written.getRuns(), read.getRuns());
}

// A recording written before the start's lines existed: the title's game on
// the first level, items drawn, lives counted.
TEST(RecordingFormat, AnOlderTextStillReads)
{
    // Spelled out by hand instead of taken from toText, so a change to what is written cannot slip
    // through by changing both sides of the comparison.
    const std::string older = std::string("pounce-recording 1\nlevels ") + PRINT +
                              "\nitems hook shovel\nticks 4\nframes 5\n1 0 S\n2 1 -\n1 0 RS\n1 2 HF\nend\n";
    Recording read;
    std::string error;
    ASSERT_TRUE(Recording::fromText(older, PRINT, read, error)) << error;
    EXPECT_TRUE(read.getStart() == Recording::Start());
    EXPECT_EQ(sample().getRuns(), read.getRuns());
    EXPECT_EQ(sample().getDraws(), read.getDraws());
    // A default start writes no lines of its own, which is why a recording without one comes out
    // byte for byte as the older text.
    EXPECT_EQ(older, read.toText()) << "written back the same";
}

// This reader takes no expected fingerprint. It hands back the one in the text, and the caller has
// to compare it, but a levels line without any is still an error.
TEST(RecordingFormat, AnyLevelsReadsTheFingerprintForTheCallerToCheck)
{
    Recording read;
    std::string error;
    ASSERT_TRUE(Recording::fromTextAnyLevels(sample().toText(), read, error)) << error;
    EXPECT_EQ(PRINT, read.getFingerprint());
    EXPECT_FALSE(Recording::fromTextAnyLevels("pounce-recording 1\nlevels\n", read, error));
    EXPECT_NE(std::string::npos, error.find("fingerprint")) << error;
}

struct Garbled
{
    const char* name;
    std::string text;
    // A piece of the message to look for, not the whole of it.
    const char* says;
};

// Changes only the first match. If the pattern is not there the text comes back untouched, so a
// row whose pattern no longer fits the format still reads well and fails its test instead of
// passing unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::string::size_type at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(RecordingFormat, GarbledOrForeignTextsAreRefusedWithOneLine)
{
    const std::string good = sample().toText();
    // One item more than a game of the longest level pack hands out.
    std::string manyHooks = "items";
    // The bound is inclusive, giving MAX_DRAWS + 1 hooks. The sample's own shovel still follows
    // them once they replace "items hook".
    for (std::size_t n = 0; n <= Recording::MAX_DRAWS; n++)
        manyHooks += " hook";
    // Most rows spoil one spot of a good text, so the refusal can be pinned to that spot. The
    // counts work against the sample's 5 frames and 4 ticks: "3 1 -" makes 6 frames, "1 1 -" makes
    // 4, and removing "1 0 RS" leaves 4 frames while the ticks still add up to 4. Cutting four
    // characters takes off the closing "end" line.
    const Garbled cases[] = {
        {"empty", "", "not a Pounce recording"},
        {"another file", "[display]\nscale = 2\n", "not a Pounce recording"},
        {"newer format", replaced(good, "pounce-recording 1", "pounce-recording 2"), "another version"},
        {"format not a number", replaced(good, "pounce-recording 1", "pounce-recording x"), "another version"},
        {"other levels", replaced(good, PRINT, "fedcba9876543210"), "other levels"},
        {"no fingerprint", replaced(good, std::string("levels ") + PRINT, "levels"), "fingerprint"},
        {"unknown item", replaced(good, "items hook", "items sword"), "'sword' is no item"},
        {"more items than a game has levels", replaced(good, "items hook", manyHooks), "too many items"},
        {"no tick count", replaced(good, "ticks 4", "ticks many"), "count of ticks"},
        {"negative frames", replaced(good, "2 1 -", "-2 1 -"), "expected"},
        {"unknown button", replaced(good, "2 1 -", "2 1 Q"), "expected"},
        {"extra field", replaced(good, "2 1 -", "2 1 - 7"), "expected"},
        {"too many ticks in a frame", replaced(good, "2 1 -", "2 1000 -"), "expected"},
        {"more frames than counted", replaced(good, "2 1 -", "3 1 -"), "more frames"},
        {"fewer frames than counted", replaced(good, "2 1 -", "1 1 -"), "fewer frames"},
        // Frames of no tick leave the tick count whole when they go.
        {"frame count short, ticks adding up", replaced(good, "frames 5", "frames 4"), "more frames"},
        {"a frame of no tick gone", replaced(good, "\n1 0 RS\n", "\n"), "fewer frames"},
        {"cut short", good.substr(0, good.size() - 4), "cut short"},
        {"after the end", good + "1 1 -\n", "after the end"},
        {"after a blank line after the end", good + "\n\n1 1 -\n", "after the end"},
        {"huge count", replaced(good, "frames 5", "frames 99999999999999999999"), "count of frames"},
        {"unknown frame letter", replaced(good, "2 1 -", "2 1 Z"), "expected"},
        {"pack without a name", replaced(good, "items hook", "pack   \nitems hook"), "expected 'pack"},
        {"pack name past a line's length",
         replaced(good, "items hook", "pack " + std::string(201, 'n') + "\nitems hook"), "expected 'pack"},
        {"first level 0", replaced(good, "items hook", "first 0\nitems hook"), "expected 'first"},
        {"first level not a number", replaced(good, "items hook", "first two\nitems hook"), "expected 'first"},
        {"first level past a pack's most", replaced(good, "items hook", "first 100\nitems hook"), "expected 'first"},
        {"first level with more after it", replaced(good, "items hook", "first 2 3\nitems hook"), "expected 'first"},
        {"last before the first", replaced(good, "items hook", "first 3\nlast 2\nitems hook"), "expected 'last"},
        {"unknown chosen item", replaced(good, "items hook", "item sword\nitems hook"), "expected 'item"},
        {"chosen item missing", replaced(good, "items hook", "item\nitems hook"), "expected 'item"},
        {"start lines out of order", replaced(good, "items hook", "item hook\nfirst 2\nitems hook"),
         "out of its place"},
        {"a start line twice", replaced(good, "items hook", "first 2\nfirst 2\nitems hook"), "out of its place"},
        {"pack after the first level", replaced(good, "items hook", "first 2\npack P\nitems hook"), "out of its place"},
        {"unknown line before the items", replaced(good, "items hook", "start 2\nitems hook"), "items are missing"},
        {"ends after the start lines", replaced(good, good.substr(good.find("items hook")), "first 2\n"),
         "items are missing"},
    };
    for (const Garbled& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out filled, so the checks for emptiness below prove that a refused text clears
        // what the recording held before, and not merely that nothing was added.
        Recording read = sample();
        std::string error;
        EXPECT_FALSE(Recording::fromText(c.text, PRINT, read, error));
        EXPECT_NE(std::string::npos, error.find(c.says)) << error;
        // The message carries no line end of its own; whoever prints it adds one.
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(read.getDraws().empty());
    }
}

// Gives each test a fresh folder of its own and removes it afterwards, even when the test changed
// its permissions or stopped early.
class RecordingFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        // The process id keeps test programs running side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("pounce-recording-" + std::to_string(::getpid()));
        // An earlier run with the same process id may have left its folder behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Must come before the removal: a test may have taken away the write permission, and files
        // cannot be deleted from a folder that is not writable.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(RecordingFiles, ASavedRecordingLoadsOnTheSameLevelsOnly)
{
    const std::string path = (folder / "run.rec").string();
    // Unlike fromText, load takes no fingerprint from its caller, so the recording has to carry
    // the built-in levels' real one to be accepted.
    Recording r(Recording::levelFingerprint());
    r.addDraw(1);
    r.addFrame(0, 1u << BUTTON_JUMP);
    std::string error;
    ASSERT_TRUE(r.save(path, error)) << error;
    // No side file with the ending .new may remain beside the recording after a save that worked.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    Recording read(PRINT);
    ASSERT_TRUE(Recording::load(path, read, error)) << error;
    EXPECT_EQ(r.getRuns(), read.getRuns());

    Recording foreign(PRINT);
    foreign.addFrame(0, 0);
    ASSERT_TRUE(foreign.save(path, error)) << error;
    EXPECT_FALSE(Recording::load(path, read, error));
    EXPECT_NE(std::string::npos, error.find(path + ": line 2: made on other levels")) << error;

    EXPECT_FALSE(Recording::load((folder / "missing.rec").string(), read, error));
    // On some systems a folder can be opened like a file, so opening alone would not be proof of a
    // recording.
    EXPECT_FALSE(Recording::load(folder.string(), read, error)) << "a folder";
}

TEST_F(RecordingFiles, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string path = (folder / "run.rec").string();
    const Recording old = sample();
    std::string error;
    ASSERT_TRUE(old.save(path, error)) << error;
    // Without write permission no file can be created or renamed in the folder, but run.rec itself
    // could still be opened and overwritten. The test therefore fails if save writes straight over
    // the old file.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root passes permission checks, so the save would succeed and the test would prove nothing.
    // TearDown still runs after a skip.
    if (::access(folder.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as a user every folder is writable to";
    // Holds no frames and no draws, so its text differs from the old one and an overwrite would
    // show in the comparison.
    Recording other(PRINT);
    EXPECT_FALSE(other.save(path, error));
    EXPECT_NE(std::string::npos, error.find("cannot be written")) << error;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old.toText(), text);
}

// What --record names is checked before the window: each row is where the
// recording would go and the one line that refuses it ("" for taken).
TEST_F(RecordingFiles, ARecordTargetIsCheckedBeforeThePlay)
{
    const std::string shut = (folder / "shut").string();
    std::filesystem::create_directories(shut);
    std::filesystem::permissions(shut, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // For root the folder stays writable whatever its mode says. The row for it then expects the
    // target to be taken instead of refused.
    const bool shutStays = ::access(shut.c_str(), W_OK) != 0;
    struct Row
    {
        std::string path;
        std::string said;
    };
    const Row rows[] = {
        {(folder / "run.rec").string(), ""},
        {folder.string(), "is a folder"},
        {(folder / "none/run.rec").string(), "is not there"},
        {shut + "/run.rec", shutStays ? "folder " + shut + " cannot be written" : ""},
        {"/dev/null", "is a device"},
        {"/proc/self/run.rec", "folder /proc/self cannot be written"},   // even for root
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        bool usable = false;
        const std::string said = stderrOf([&] { usable = recordTargetUsable(row.path); });
        // A target is usable exactly when its row names no complaint.
        EXPECT_EQ(row.said.empty(), usable);
        if (!row.said.empty()) {
            EXPECT_EQ(0u, said.find("pounce: --record: ")) << said;
            EXPECT_NE(std::string::npos, said.find(row.said)) << said;
            // The first line end is also the last character, so exactly one whole line was
            // printed.
            EXPECT_EQ(said.size() - 1, said.find('\n')) << said;
        }
    }
    // TearDown gives permissions back to the outer folder only, so this inner one is reopened
    // here.
    std::filesystem::permissions(shut, std::filesystem::perms::owner_all);
}

// A replay's levels: the game's own, or the installed pack the recording
// names, found by its levels; a pack not installed (or changed since) and a
// start past the levels' end are refused with one line.
struct ReplayCase
{
    const char* name;
    // Chooses the fingerprint the recording carries. It is set apart from the pack name in start,
    // so a row can have the pack's levels without naming the pack.
    bool ofThePack;   // else the built-in levels
    Recording::Start start;
    bool packInstalled;
    // Changes one level's hash in the installed copy while the name stays the same.
    bool packChanged;
    const char* says;   // "": played
};

TEST_F(RecordingFiles, AReplayFindsTheLevelsItBeganOnOrSaysWhyNot)
{
    // An invented pack of four levels. The hashes are short made-up strings and the maps one byte
    // each, since no level is played here.
    LevelSet pack;
    pack.name = "Test Pack";
    pack.folder = "packs/test";
    pack.progressName = "ptest";
    pack.hashes = {"aa", "bb", "cc", "dd"};
    pack.maps.assign(4, std::vector<unsigned char>(1, 0));
    // The levelsHash function takes byte lists, so each level's hash text is passed as bytes. The
    // pack's fingerprint is thus made from its hashes, and changing a single one gives another
    // fingerprint.
    std::vector<std::vector<unsigned char>> named;
    for (const std::string& hash : pack.hashes)
        named.emplace_back(hash.begin(), hash.end());
    const std::string packPrint = levelsHash(named);
    // Levels count from 0, so builtIn - 1 is the last one that exists and builtIn the first past
    // the end.
    const int builtIn = static_cast<int>(LevelFactory::builtInFiles().size());

    // Both ends of the range are checked: practice from level 0 is refused if its last level lies
    // past the end. Messages count from 1, so index 4 in the pack of four is reported as level 5.
    // In the last row the matching pack is installed but not named, and it is refused all the
    // same.
    const ReplayCase cases[] = {
        {"the built-in levels from the last", false, {"", builtIn - 1, -1, -1}, false, false, ""},
        {"the built-in levels past their end", false, {"", builtIn, -1, -1}, false, false, "it plays level"},
        {"practice past the end", false, {"", 0, builtIn, 2}, false, false, "it plays level"},
        {"an installed pack's level", true, {"Test Pack", 3, -1, -1}, true, false, ""},
        {"a pack not installed", true, {"Test Pack", 1, -1, -1}, false, false, "'Test Pack', which is not installed"},
        {"a pack changed since", true, {"Test Pack", 1, -1, -1}, true, true, "'Test Pack', which is not installed"},
        {"a pack's level past its end", true, {"Test Pack", 4, -1, -1}, true, false, "it plays level 5"},
        {"other levels, no pack named", true, {"", 0, -1, -1}, true, false, "other levels"},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recording game(c.ofThePack ? packPrint : Recording::levelFingerprint());
        game.setStart(c.start);
        game.addDraw(1);
        game.addFrame(0, 1u << BUTTON_JUMP);
        const std::string path = (folder / "game.rec").string();
        std::string error;
        ASSERT_TRUE(game.save(path, error)) << error;

        // A copy for each row, so the changed hash does not carry over into the next one.
        LevelSet installed = pack;
        if (c.packChanged)
            installed.hashes.back() = "ee";
        // The sets are passed as a function that builds the list when called. It refers to this
        // row's locals, so it must not be used after the row ends.
        const auto sets = [&]() {
            std::vector<LevelSet> all(1, builtInLevelSet());
            if (c.packInstalled)
                all.push_back(installed);
            return all;
        };
        RecordsSession session("");
        LevelSet found;
        testing::internal::CaptureStderr();
        const bool read = session.readReplay(path, sets, found);
        const std::string said = testing::internal::GetCapturedStderr();
        if (*c.says == 0) {
            EXPECT_TRUE(read) << said;
            EXPECT_EQ("", said);
            // For the built-in levels found stays without name and hashes, although the list does
            // hold a built-in set. Only a pack's replay fills it in.
            EXPECT_EQ(c.ofThePack ? "Test Pack" : "", found.name);
            EXPECT_EQ(c.ofThePack ? pack.hashes : std::vector<std::string>(), found.hashes);
        } else {
            EXPECT_FALSE(read);
            // The message has to start with this, so nothing else may be printed before it.
            EXPECT_EQ(0u, said.find("pounce: cannot replay " + path + ": ")) << said;
            EXPECT_NE(std::string::npos, said.find(c.says)) << said;
            EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        }
    }
}

}
