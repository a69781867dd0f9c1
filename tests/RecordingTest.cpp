// The recording's text format: what is written reads back the same, equal
// frames share a run, the cap holds, and every garbled or foreign text is
// refused with a line that says why, leaving nothing half read.
#include "Buttons.h"
#include "records/Recording.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const char* const PRINT = "0123456789abcdef";

Recording sample()
{
    Recording r(PRINT);
    r.addDraw(2);
    r.addDraw(0);
    r.addFrame(0, 1u << BUTTON_JUMP);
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
    const Recording r = sample();
    ASSERT_EQ(4u, r.getRuns().size());
    RecordingCursor cursor(r);
    std::string frames;
    while (!cursor.atEnd()) {
        frames += std::to_string(cursor.nextTicks()) + Recording::buttonLetters(cursor.nextButtons()) + " ";
        cursor.advance();
    }
    EXPECT_EQ("0S 1- 1- 0RS 2HF ", frames);
    EXPECT_EQ(2, cursor.nextDraw());
    EXPECT_EQ(0, cursor.nextDraw());
    EXPECT_EQ(0, cursor.nextDraw()) << "past the recorded items";
}

TEST(RecordingFormat, AFullRecordingStopsAndSaysSoOnce)
{
    Recording r(PRINT);
    testing::internal::CaptureStderr();
    long added = 0;
    while (r.addFrame(Recording::MAX_TICKS_PER_FRAME, 0))
        added++;
    EXPECT_FALSE(r.addFrame(0, 1));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.isFull());
    EXPECT_EQ(Recording::MAX_TICKS / Recording::MAX_TICKS_PER_FRAME, added);
    EXPECT_EQ(1u, r.getRuns().size());
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;

    Recording many(PRINT);
    testing::internal::CaptureStderr();
    for (std::size_t i = 0; i <= Recording::MAX_RUNS; i++)
        many.addFrame(0, i % 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Recording::MAX_RUNS, many.getRuns().size());
}

struct Garbled
{
    const char* name;
    std::string text;
    const char* says;
};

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
    for (std::size_t n = 0; n <= Recording::MAX_DRAWS; n++)
        manyHooks += " hook";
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
    };
    for (const Garbled& c : cases) {
        SCOPED_TRACE(c.name);
        Recording read = sample();
        std::string error;
        EXPECT_FALSE(Recording::fromText(c.text, PRINT, read, error));
        EXPECT_NE(std::string::npos, error.find(c.says)) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(read.getDraws().empty());
    }
}

class RecordingFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        folder = std::filesystem::temp_directory_path() / ("pounce-recording-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(RecordingFiles, ASavedRecordingLoadsOnTheSameLevelsOnly)
{
    const std::string path = (folder / "run.rec").string();
    Recording r(Recording::levelFingerprint());
    r.addDraw(1);
    r.addFrame(0, 1u << BUTTON_JUMP);
    std::string error;
    ASSERT_TRUE(r.save(path, error)) << error;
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
    EXPECT_FALSE(Recording::load(folder.string(), read, error)) << "a folder";
}

TEST_F(RecordingFiles, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string path = (folder / "run.rec").string();
    const Recording old = sample();
    std::string error;
    ASSERT_TRUE(old.save(path, error)) << error;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(folder.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as a user every folder is writable to";
    Recording other(PRINT);
    EXPECT_FALSE(other.save(path, error));
    EXPECT_NE(std::string::npos, error.find("cannot be written")) << error;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old.toText(), text);
}

}
