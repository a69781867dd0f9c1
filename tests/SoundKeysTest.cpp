// The player's sound controls: M and F5 to F8 change the sound table once per
// press and save the [sound] section at once; --mute starts with the music
// muted; the help lists them.
#include "desktop/CommandLine.h"
#include "FXLib.h"
#include "headless/PlayHarness.h"
#include "desktop/Settings.h"
#include "desktop/SoundKeys.h"
#include "desktop/SoundSettings.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SoundKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        dir = makeTempDir();
        settings.reset(new Settings(dir + "/pounce.cfg"));
        keys.reset(new SoundKeys(sounds, *settings));
        PlayHarness::releaseAllKeys();
        keys->poll();
    }
    void TearDown() override
    {
        PlayHarness::releaseAllKeys();
        removeTree(dir);
    }

    // One press: the key down for a poll, then up for a poll.
    bool press(int scancode)
    {
        key[scancode] = 1;
        const bool changed = keys->poll();
        key[scancode] = 0;
        keys->poll();
        return changed;
    }

    Settings saved()
    {
        Settings file(dir + "/pounce.cfg");
        file.load();
        return file;
    }

    std::string dir;
    FXLib sounds;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<SoundKeys> keys;
};

}

TEST_F(SoundKeysTest, EachKeyChangesItsSettingAndSavesIt)
{
    struct Row
    {
        int scancode;
        int music, fx;
        bool muted;
    };
    const std::vector<Row> rows = {
        {KEY_M, DEFAULT_MUSIC_VOLUME, DEFAULT_FX_VOLUME, true},
        {KEY_M, DEFAULT_MUSIC_VOLUME, DEFAULT_FX_VOLUME, false},
        {KEY_F5, DEFAULT_MUSIC_VOLUME - VOLUME_STEP, DEFAULT_FX_VOLUME, false},
        {KEY_F6, DEFAULT_MUSIC_VOLUME, DEFAULT_FX_VOLUME, false},
        {KEY_F6, DEFAULT_MUSIC_VOLUME + VOLUME_STEP, DEFAULT_FX_VOLUME, false},
        {KEY_F7, DEFAULT_MUSIC_VOLUME + VOLUME_STEP, DEFAULT_FX_VOLUME - VOLUME_STEP, false},
        {KEY_F8, DEFAULT_MUSIC_VOLUME + VOLUME_STEP, DEFAULT_FX_VOLUME, false},
    };
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        EXPECT_TRUE(press(row.scancode));
        EXPECT_EQ(row.music, sounds.getMusicVolume());
        EXPECT_EQ(row.fx, sounds.getFxVolume());
        EXPECT_EQ(row.muted, sounds.isMusicMuted());
        // Read back as the game reads it: a value never changed is not
        // written and stays the default.
        Settings file = saved();
        EXPECT_EQ(row.music, file.getInt("sound", "music_volume", DEFAULT_MUSIC_VOLUME, 0, 100));
        EXPECT_EQ(row.fx, file.getInt("sound", "fx_volume", DEFAULT_FX_VOLUME, 0, 100));
        EXPECT_EQ(row.muted, file.getBool("sound", "music_muted", false));
    }
}

// What the screen says a moment after each press: the setting as it is now.
TEST_F(SoundKeysTest, EachPressLeavesANoteOfTheNewSetting)
{
    EXPECT_EQ("", keys->lastNote());
    struct Row
    {
        int scancode;
        const char* note;
    };
    const std::vector<Row> rows = {
        {KEY_M, "Music off"},      {KEY_F6, "Music 70 % (off)"}, {KEY_M, "Music on"},      {KEY_F5, "Music 60 %"},
        {KEY_F5, "Music 50 %"},    {KEY_F7, "Effects 70 %"},     {KEY_F8, "Effects 80 %"}, {KEY_F8, "Effects 90 %"},
        {KEY_F8, "Effects 100 %"}, {KEY_F8, "Effects 100 %"},   // at the top the note still answers the press
    };
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(i);
        press(rows[i].scancode);
        EXPECT_EQ(rows[i].note, keys->lastNote());
    }
}

TEST_F(SoundKeysTest, AHeldKeyActsOnceAndVolumesStopAtTheirEnds)
{
    key[KEY_F8] = 1;
    for (int i = 0; i < 20; i++)
        keys->poll();
    key[KEY_F8] = 0;
    keys->poll();
    EXPECT_EQ(DEFAULT_FX_VOLUME + VOLUME_STEP, sounds.getFxVolume());

    for (int i = 0; i < 20; i++)
        press(KEY_F5);
    EXPECT_EQ(0, sounds.getMusicVolume());
    EXPECT_TRUE(press(KEY_F6));
    EXPECT_EQ(VOLUME_STEP, sounds.getMusicVolume());
    EXPECT_FALSE(keys->poll()) << "no key, no change, nothing saved";
}

TEST_F(SoundKeysTest, AKeyDownAtTheStartWaitsToBeLetGo)
{
    key[KEY_M] = 1;
    SoundKeys fresh(sounds, *settings);
    EXPECT_FALSE(fresh.poll());
    EXPECT_FALSE(sounds.isMusicMuted());
    key[KEY_M] = 0;
    fresh.poll();
    key[KEY_M] = 1;
    EXPECT_TRUE(fresh.poll());
    EXPECT_TRUE(sounds.isMusicMuted());
}

// --mute is for its run: a volume key saves the volume, never the mute, and
// the player's own comments and lines stay in the file.
TEST_F(SoundKeysTest, AMuteOfTheCommandLineIsNotSavedByAVolumeKey)
{
    writeText(dir + "/pounce.cfg", "# mine\n[sound]\nmusic_muted = no\n[keys]\njump = SPACE\n");
    settings->load();
    readSoundSettings(*settings, sounds);
    sounds.setMusicMuted(true);   // what --mute does
    EXPECT_TRUE(press(KEY_F5));
    Settings file = saved();
    EXPECT_FALSE(file.getBool("sound", "music_muted", true));
    EXPECT_EQ(DEFAULT_MUSIC_VOLUME - VOLUME_STEP, file.getInt("sound", "music_volume", -1, 0, 100));
    EXPECT_EQ("# mine\n[sound]\nmusic_muted = no\nmusic_volume = " +
                  std::to_string(DEFAULT_MUSIC_VOLUME - VOLUME_STEP) + "\n[keys]\njump = SPACE\n",
              readText(dir + "/pounce.cfg"));
}

TEST(SoundOptions, MuteOnTheCommandLineAndTheKeysInTheHelp)
{
    const char* const muted[] = {"pounce", "--mute"};
    const char* const plain[] = {"pounce"};
    EXPECT_TRUE(CommandLine::parse(2, muted).mute);
    EXPECT_FALSE(CommandLine::parse(1, plain).mute);
    const char* const valued[] = {"pounce", "--mute=yes"};
    EXPECT_FALSE(CommandLine::parse(2, valued).error.empty());
    const std::string help = CommandLine::helpText();
    for (const char* part : {"--mute", "  M ", "F5, F6", "F7, F8"})
        EXPECT_NE(std::string::npos, help.find(part)) << part;
}
