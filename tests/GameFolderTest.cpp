// Where the game finds res/: the installed data folder relative to the
// executable first, else the folder the player started in; when neither holds
// it, a message naming both and how to start the game.
#include "desktop/GameFolder.h"

#include "TempFolderTest.h"

#include <filesystem>
#include <string>

namespace {

class GameFolderTest : public TempFolderTest
{
protected:
    // A folder under the test's own, with a res/ in it when asked.
    std::string folder(const std::string& name, bool withRes)
    {
        const std::filesystem::path path = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(withRes ? path / "res" : path);
        return path.string();
    }
};

TEST_F(GameFolderTest, TheInstalledDataWinsOverTheStartingFolder)
{
    struct Case
    {
        bool installedRes;
        bool startRes;
        const char* dataFromProgram;
        const char* found;   // "data", "start" or "" for none
    };
    const Case cases[] = {
        {true, true, "../share/games/pounce", "data"},   {true, false, "../share/games/pounce", "data"},
        {false, true, "../share/games/pounce", "start"}, {true, true, "", "start"},
        {false, false, "../share/games/pounce", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string root = "case" + std::to_string(n++);
        const std::string program = folder(root + "/usr/games", false);
        const std::string data = folder(root + "/usr/share/games/pounce", c.installedRes);
        const std::string start = folder(root + "/home/player", c.startRes);
        const GameFolder found = GameFolder::find(program, c.dataFromProgram, start);
        const std::string expected = std::string(c.found) == "data"    ? data
                                     : std::string(c.found) == "start" ? start
                                                                       : "";
        EXPECT_EQ(expected, found.path);
    }
}

TEST_F(GameFolderTest, NoResNamesEveryFolderLookedInAndHowToStart)
{
    const std::string program = folder("usr/lib/pounce", false);
    const std::string start = folder("elsewhere", false);
    const GameFolder found = GameFolder::find(program, "../../share/pounce/", start);
    EXPECT_EQ("", found.path);
    const std::string text = found.missingText();
    EXPECT_NE(std::string::npos, text.find(dir + "/usr/share/pounce (its installed data folder)")) << text;
    EXPECT_NE(std::string::npos, text.find(start + " (the folder it was started from)")) << text;
    EXPECT_NE(std::string::npos, text.find("cd build && ./pounce")) << text;
}

TEST_F(GameFolderTest, TheProgramFolderIsTheTestsOwn)
{
    const std::string self = GameFolder::programFolder();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(self) / "pounce_tests"));
}

}
