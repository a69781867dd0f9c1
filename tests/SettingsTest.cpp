// The settings file: its place under the XDG folders, values read by the
// library's configuration rules, and a save that is whole or nothing and
// changes only the values set.
#include "desktop/PlayOptions.h"
#include "desktop/Settings.h"
#include "files/FileLock.h"
#include "files/SafeSave.h"
#include "Stderr.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Puts the process's variables back as they were after each test.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        hadOld = old != nullptr;
        if (old)
            oldValue = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (hadOld)
            setenv(name, oldValue.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool hadOld = false;
    std::string oldValue;
};

class SettingsTest : public TempFolderTest
{};

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}

TEST(SettingsPath, FollowsTheXdgFoldersThenHome)
{
    struct Case
    {
        const char* xdgConfig;
        const char* xdgData;
        const char* home;
        const char* settings;
        const char* data;
        const char* said;   // what will not be kept, said once at the start
    };
    const Case cases[] = {
        {"/x/conf", "/x/data", "/home/p", "/x/conf/pounce/pounce.cfg", "/x/data/pounce", ""},
        {nullptr, nullptr, "/home/p", "/home/p/.config/pounce/pounce.cfg", "/home/p/.local/share/pounce", ""},
        // A relative XDG folder is not one: the home folder's default serves.
        {"conf", "data", "/home/p", "/home/p/.config/pounce/pounce.cfg", "/home/p/.local/share/pounce", ""},
        {"", "", "/home/p", "/home/p/.config/pounce/pounce.cfg", "/home/p/.local/share/pounce", ""},
        {nullptr, nullptr, nullptr, "", "", "nothing will be kept"},
        {"/x/conf", nullptr, nullptr, "/x/conf/pounce/pounce.cfg", "", "best times and progress will not be kept"},
        {nullptr, "/x/data", nullptr, "", "/x/data/pounce", "settings will not be kept"},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfig);
        ScopedEnv data("XDG_DATA_HOME", c.xdgData);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(c.settings, Settings::defaultPath()) << (c.xdgConfig ? c.xdgConfig : "(unset)");
        EXPECT_EQ(c.data, Settings::dataFolder()) << (c.xdgData ? c.xdgData : "(unset)");
        const std::string said = Settings::nowhereToKeep();
        EXPECT_EQ(c.said[0] == '\0', said.empty()) << said;
        EXPECT_NE(std::string::npos, said.find(c.said)) << said;
    }
}

TEST_F(SettingsTest, SavedValuesComeBackInAFreshObject)
{
    const std::string path = dir + "/deep/er/pounce.cfg";
    Settings written(path);
    written.setInt("display", "scale", 3);
    written.setBool("display", "fullscreen", true);
    written.setString("keys", "jump", "SPACE");
    ASSERT_TRUE(written.save());

    Settings read(path);
    ASSERT_TRUE(read.load());
    EXPECT_EQ(3, read.getInt("display", "scale", 1, 1, 8));
    EXPECT_TRUE(read.getBool("display", "fullscreen", false));
    EXPECT_EQ("SPACE", read.getString("keys", "jump", "x"));
    EXPECT_FALSE(read.has("keys", "left"));
    EXPECT_EQ("LEFT", read.getString("keys", "left", "LEFT"));

    // No temporary file is left behind.
    struct stat info;
    EXPECT_NE(0, stat((path + ".new").c_str(), &info));
}

TEST_F(SettingsTest, AHandWrittenFileIsReadByTheLibrarysRules)
{
    const std::string path = dir + "/pounce.cfg";
    writeText(path, "# my settings\n[display]\nscale = 2\n\n[sound]\nmusic_volume=128\n");
    Settings settings(path);
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(2, settings.getInt("display", "scale", 1, 1, 8));
    Settings otherCase(dir + "/other.cfg");
    writeText(dir + "/other.cfg", "[Display]\nScale = 3\n");
    ASSERT_TRUE(otherCase.load());
    EXPECT_EQ(3, otherCase.getInt("display", "scale", 1, 1, 8));
    EXPECT_EQ(128, settings.getInt("sound", "music_volume", 255, 0, 255));
}

TEST_F(SettingsTest, AMissingFileIsQuietAndLeavesTheDefaults)
{
    Settings settings(dir + "/none/pounce.cfg");
    const std::string said = stderrOf([&] { EXPECT_FALSE(settings.load()); });
    EXPECT_EQ("", said);
    EXPECT_EQ(1, settings.getInt("display", "scale", 1, 1, 8));
}

TEST_F(SettingsTest, FaultyFilesLeaveTheDefaultsWithOneLine)
{
    struct Case
    {
        const char* name;
        std::function<std::string(const std::string&)> make;   // answers the path to load
    };
    const Case cases[] = {
        {"a folder",
         [](const std::string& d) {
             std::string p = d + "/folder.cfg";
             mkdir(p.c_str(), 0755);
             return p;
         }},
        {"too large",
         [](const std::string& d) {
             std::string p = d + "/large.cfg";
             writeText(p, std::string(100000, 'x'));
             return p;
         }},
    };
    for (const Case& c : cases) {
        Settings settings(c.make(dir));
        const std::string said = stderrOf([&] { EXPECT_FALSE(settings.load()) << c.name; });
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << c.name << ": " << said;
        EXPECT_EQ(2, settings.getInt("display", "scale", 2, 1, 8)) << c.name;
    }
}

TEST_F(SettingsTest, GarbledValuesAreIgnoredOneLineEach)
{
    const std::string path = dir + "/pounce.cfg";
    writeText(path, std::string("[display]\nscale = huge\nfullscreen = maybe\n[sound]\nfx_volume = 999\n"
                                "music_volume = 12abc\n") +
                        std::string("\x01\xff\x00garbage", 10) + "\n");
    Settings settings(path);
    settings.load();
    const std::string said = stderrOf([&] {
        EXPECT_EQ(1, settings.getInt("display", "scale", 1, 1, 8));
        EXPECT_FALSE(settings.getBool("display", "fullscreen", false));
        EXPECT_EQ(255, settings.getInt("sound", "fx_volume", 255, 0, 255));
        EXPECT_EQ(255, settings.getInt("sound", "music_volume", 255, 0, 255));
    });
    EXPECT_EQ(4, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("display/scale")) << said;
    EXPECT_NE(std::string::npos, said.find("sound/fx_volume")) << said;
}

TEST_F(SettingsTest, AFailedSaveKeepsTheOldFile)
{
    const std::string path = dir + "/pounce.cfg";
    Settings old(path);
    old.setInt("display", "scale", 2);
    ASSERT_TRUE(old.save());

    // Each step before the new file takes the old one's place fails in turn,
    // as a full disk or a failed flush would, even for root.
    for (const SaveStep failing : {SaveStep::TEMPORARY_MADE, SaveStep::WRITTEN, SaveStep::FLUSHED}) {
        static SaveStep failAt;
        failAt = failing;
        setSaveStepHook([](SaveStep step, const std::string&) { return step != failAt; });
        Settings changed(path);
        changed.setInt("display", "scale", 4);
        const std::string said = stderrOf([&] { EXPECT_FALSE(changed.save()); });
        setSaveStepHook(nullptr);
        EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
        Settings reread(path);
        reread.load();
        EXPECT_EQ(2, reread.getInt("display", "scale", 1, 1, 8));
        EXPECT_EQ(filesIn(dir), std::vector<std::string>({".lock", "pounce.cfg"})) << "a temporary file was left";
    }
}

TEST_F(SettingsTest, ASaveWhereNoFolderCanBeMadeSaysSoAndFails)
{
    // A plain file stands where the folder should be.
    writeText(dir + "/blocker", "x");
    Settings settings(dir + "/blocker/pounce/pounce.cfg");
    settings.setInt("display", "scale", 2);
    const std::string said = stderrOf([&] { EXPECT_FALSE(settings.save()); });
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
}

TEST_F(SettingsTest, NoPathMeansNoFile)
{
    Settings settings("");
    settings.setInt("display", "scale", 2);
    EXPECT_FALSE(settings.load());
    EXPECT_FALSE(settings.save());
}

// Each row: the file on disk before, the values this window sets, and the
// file after a save. What the window did not set stays as it was, comments,
// unknown lines and order included.
TEST_F(SettingsTest, ASaveChangesOnlyTheValuesSetAndKeepsEveryOtherLine)
{
    struct Row
    {
        const char* before;
        std::vector<std::array<const char*, 3>> set;   // section, name, value
        const char* after;
    };
    const Row rows[] = {
        {"", {{"display", "scale", "2"}}, "[display]\nscale = 2\n"},
        {"# my keys\n[keys]\njump = SPACE   # not a comment\n\n[display]\nscale=3\n",
         {{"display", "scale", "2"}},
         "# my keys\n[keys]\njump = SPACE   # not a comment\n\n[display]\nscale = 2\n"},
        {"[sound]\nfx_volume = 10\n\n# later\n[keys]\nleft = A\n",
         {{"sound", "music_volume", "40"}, {"display", "fullscreen", "yes"}},
         "[sound]\nfx_volume = 10\nmusic_volume = 40\n\n# later\n[keys]\nleft = A\n\n[display]\nfullscreen = yes\n"},
        {"[sound]\nunknown line\n[mine]\nanything = goes\n",
         {{"sound", "music_muted", "no"}},
         "[sound]\nunknown line\nmusic_muted = no\n[mine]\nanything = goes\n"},
        {"[display]\nscale = 3\nscale = 4\n", {{"display", "scale", "1"}}, "[display]\nscale = 1\nscale = 4\n"},
        // A file written with CRLF keeps its CRs; a name in another case is
        // the same setting.
        {"[display]\r\nscale = 3\r\n", {{"display", "scale", "2"}}, "[display]\r\nscale = 2\r\n"},
        {"[Display]\nScale = 3\n", {{"display", "scale", "2"}}, "[Display]\nscale = 2\n"},
    };
    const std::string path = dir + "/pounce.cfg";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        writeText(path, row.before);
        Settings settings(path);
        settings.load();
        for (const auto& value : row.set)
            settings.setString(value[0], value[1], value[2]);
        ASSERT_TRUE(settings.save());
        EXPECT_EQ(row.after, readText(path));
    }
}

// Two windows started with the same file: each one's change survives the
// other's later save, and a value written as it was read undoes nothing.
TEST_F(SettingsTest, TwoWindowsKeepEachOthersChanges)
{
    const std::string path = dir + "/pounce.cfg";
    writeText(path, "[sound]\nfx_volume = 50\nmusic_muted = no\n");
    Settings first(path);
    Settings second(path);
    first.load();
    second.load();
    first.setInt("sound", "fx_volume", 30);
    ASSERT_TRUE(first.save());
    second.setBool("sound", "music_muted", true);
    second.setInt("sound", "fx_volume", 50);   // as it read it: not a change
    ASSERT_TRUE(second.save());
    Settings read(path);
    read.load();
    EXPECT_EQ(30, read.getInt("sound", "fx_volume", 0, 0, 100));
    EXPECT_TRUE(read.getBool("sound", "music_muted", false));
}

// Two windows on a fresh file: one turns the timer on, the other the ghost;
// a key the second never read is not its change, so the timer stays on.
TEST_F(SettingsTest, TwoWindowsOnAFreshFileKeepEachOthersAids)
{
    const std::string path = dir + "/pounce.cfg";
    Settings first(path);
    Settings second(path);
    first.load();
    second.load();
    PlayOptions firstOptions = PlayOptions::read(first, 0);
    PlayOptions secondOptions = PlayOptions::read(second, 0);
    const PlayOptions firstBefore = firstOptions;
    firstOptions.timer = true;
    firstOptions.writeAids(first, firstBefore);
    ASSERT_TRUE(first.save());
    const PlayOptions secondBefore = secondOptions;
    secondOptions.ghost = true;
    secondOptions.writeAids(second, secondBefore);
    ASSERT_TRUE(second.save());
    Settings read(path);
    read.load();
    const PlayOptions after = PlayOptions::read(read, 0);
    EXPECT_TRUE(after.timer);
    EXPECT_TRUE(after.ghost);
}

// Another program holding the folder's lock longer than a save waits: that
// save is skipped with one line, and the next one saves the change.
TEST_F(SettingsTest, ASaveKeptWaitingTooLongIsMadeAtTheNextSave)
{
    const std::string path = dir + "/pounce.cfg";
    Settings settings(path);
    settings.setInt("display", "scale", 2);
    std::string said;
    {
        FileLock holder(dir);
        ASSERT_TRUE(holder.held());
        said = stderrOf([&] { EXPECT_FALSE(settings.save()); });
    }
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("settings not saved this time")) << said;
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(settings.save());
    Settings read(path);
    read.load();
    EXPECT_EQ(2, read.getInt("display", "scale", 1, 1, 8));
}

// Each table of the game names itself when it is too large or not saved.
TEST_F(SettingsTest, EachTableNamesItselfInItsLines)
{
    const std::string path = dir + "/bests.cfg";
    writeText(path, std::string(100000, '#'));
    Settings table(path, "a table of bests", "best times");
    const std::string read = stderrOf([&] { table.load(); });
    EXPECT_NE(std::string::npos, read.find("a table of bests may be")) << read;
    EXPECT_EQ(std::string::npos, read.find("settings")) << read;
    table.setInt("bests", "run", 100);
    const std::string saved = stderrOf([&] { table.save(); });
    EXPECT_EQ(0u, saved.find("pounce: best times not saved")) << saved;
}

// A file that could not be read is the player's still: never saved over.
TEST_F(SettingsTest, AFileThatCouldNotBeReadIsNeverSavedOver)
{
    const std::string path = dir + "/pounce.cfg";
    const std::string large = "[keys]\njump = SPACE\n" + std::string(100000, '#');
    writeText(path, large);
    Settings settings(path);
    stderrOf([&] { settings.load(); });
    EXPECT_TRUE(settings.refused());
    settings.setInt("display", "scale", 2);
    const std::string said = stderrOf([&] { EXPECT_FALSE(settings.save()); });
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find("kept as it is")) << said;
    EXPECT_EQ(large, readText(path));
}

// Paths are bytes: a folder whose name is not UTF-8 takes the settings as
// any other.
TEST_F(SettingsTest, APathThatIsNotUtf8IsSavedThere)
{
    const std::string path = dir + "/caf\xe9/pounce.cfg";
    Settings settings(path);
    settings.setInt("display", "scale", 3);
    ASSERT_TRUE(settings.save());
    Settings read(path);
    ASSERT_TRUE(read.load());
    EXPECT_EQ(3, read.getInt("display", "scale", 1, 1, 8));
}
