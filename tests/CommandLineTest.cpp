// The command line: options into fields, every mistake into one line, and a
// help text that names every option, key group and exit status.
#include "desktop/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs short word lists through CommandLine::parse and checks either the fields it fills or the
// error text it leaves. Every test goes through parseWords, which takes its list by value, so
// putting a program name in front leaves the table rows as they were. Accepted lines must leave
// error empty, while refused ones are matched on a fragment of the message. Parsing keeps file
// names as typed; tests that care about the starting folder call anchorPaths afterwards, which
// rewrites the names inside the parsed object.
CommandLine parseWords(std::vector<const char*> words)
{
    words.insert(words.begin(), "pounce");
    // The count includes the name just inserted: {"--scale", "3"} gives 3, and an empty list gives
    // 1. Unlike the argv of main, this array has no null pointer after its last word, so the
    // parser has to stop by the count.
    return CommandLine::parse(static_cast<int>(words.size()), words.data());
}

// Each row states all the fields, so it also checks that an option leaves the others at their
// unset values.
struct Understood
{
    std::vector<const char*> words;
    bool help;
    bool version;
    int scale;
    bool fullscreen;
};

TEST(CommandLineTest, UnderstoodLinesSetTheirFields)
{
    // A value may be the next word or follow an equals sign. The rows with 1 and 16 are the ends
    // of the accepted scale range; 0 and 17 are refused in the next test.
    const Understood cases[] = {
        {{}, false, false, CommandLine::SCALE_UNSET, false},
        {{"--help"}, true, false, CommandLine::SCALE_UNSET, false},
        {{"--version"}, false, true, CommandLine::SCALE_UNSET, false},
        {{"--scale", "3"}, false, false, 3, false},
        {{"--scale=2"}, false, false, 2, false},
        {{"--scale", "16"}, false, false, 16, false},
        {{"--fullscreen", "--scale", "1"}, false, false, 1, true},
        {{"--scale", "2", "--scale", "4"}, false, false, 4, false},   // the last one counts
    };
    for (const Understood& c : cases) {
        const CommandLine line = parseWords(c.words);
        // The first row has no words, so words[0] may only be read after the empty check.
        SCOPED_TRACE(c.words.empty() ? "(nothing)" : c.words[0]);
        EXPECT_EQ("", line.error);
        EXPECT_EQ(c.help, line.showHelp);
        EXPECT_EQ(c.version, line.showVersion);
        EXPECT_EQ(c.scale, line.scale);
        EXPECT_EQ(c.fullscreen, line.fullscreen);
    }
}

// errorPart is a fragment to be found anywhere in the error, so a row can pin only the words that
// matter to it.
struct Refused
{
    std::vector<const char*> words;
    const char* errorPart;
};

TEST(CommandLineTest, MistakesGiveOneLineNamingTheWord)
{
    // A missing value and an empty one differ: "--scale" at the end of the line wants a value,
    // while "--scale=" has one and is refused as ''. The row ending in --what shows that a good
    // option before a mistake does not hide it.
    const Refused cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"level1"}, "unknown option 'level1'"},
        {{"--scale"}, "--scale wants a value"},
        {{"--scale", "0"}, "not '0'"},
        {{"--scale", "17"}, "not '17'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale="}, "not ''"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--scale", "2", "--what"}, "unknown option '--what'"},
        {{"--speed", "40"}, "--speed wants a whole number from 50 to 100, not '40'"},
        {{"--speed", "101"}, "not '101'"},
        {{"--speed=fast"}, "not 'fast'"},
        {{"--speed"}, "--speed wants a value"},
        {{"--record", "a.rec", "--replay", "b.rec"}, "--record and --replay do not go together"},
    };
    for (const Refused& c : cases) {
        const CommandLine line = parseWords(c.words);
        SCOPED_TRACE(c.words[0]);
        EXPECT_NE(std::string::npos, line.error.find(c.errorPart)) << line.error;
        // Not even a closing newline is allowed in the error.
        EXPECT_EQ(std::string::npos, line.error.find('\n'));
    }
}

// Level files are kept in the order given; the item is a PLAYER_ITEM number.
TEST(CommandLineTest, OwnLevelsInOrderAndTheItem)
{
    const CommandLine none = parseWords({});
    EXPECT_TRUE(none.levelFiles.empty());
    // -1 stands for no item named, since 0 is already the shovel.
    EXPECT_EQ(-1, none.item);

    const CommandLine line = parseWords({"--level", "b.txt", "--item", "hook", "--level=a.txt"});
    EXPECT_EQ("", line.error);
    // The names are out of alphabetical order and use both spellings, so sorting them or grouping
    // them by spelling would fail here.
    EXPECT_EQ((std::vector<std::string>{"b.txt", "a.txt"}), line.levelFiles);
    EXPECT_EQ(2, line.item);
    EXPECT_EQ(0, parseWords({"--item", "shovel"}).item);
    EXPECT_EQ(1, parseWords({"--item=rocket"}).item);

    const Refused refused[] = {
        {{"--item", "spoon"}, "--item wants shovel, rocket or hook, not 'spoon'"},
        {{"--item"}, "--item wants a value"},
        {{"--level"}, "--level wants a value"},
        {{"--level="}, "--level wants the name of a level source file"},
    };
    for (const Refused& c : refused) {
        const CommandLine bad = parseWords(c.words);
        // Rows here share their first word, so the last one tells them apart in a failure.
        SCOPED_TRACE(c.words.back());
        EXPECT_NE(std::string::npos, bad.error.find(c.errorPart)) << bad.error;
    }
    const std::string help = CommandLine::helpText();
    EXPECT_NE(std::string::npos, help.find("--level FILE"));
    EXPECT_NE(std::string::npos, help.find("--item NAME"));
}

// A pack to play, the listing of the sets, and what does not go together.
TEST(CommandLineTest, PacksListingAndTheirCompanions)
{
    const CommandLine pack = parseWords({"--pack", "night", "--record", "a.rec"});
    EXPECT_EQ("", pack.error);
    EXPECT_EQ("night", pack.packFolder);
    EXPECT_FALSE(pack.listLevels);
    // anchorPaths changes the object it is called on, so the const result is copied first.
    CommandLine anchored = pack;
    anchored.anchorPaths("/home/p");
    EXPECT_EQ("/home/p/night", anchored.packFolder);
    EXPECT_TRUE(parseWords({"--list-levels"}).listLevels);
    EXPECT_EQ("", parseWords({"--level", "a.txt", "--replay", "a.rec"}).error);
    // A repeated flag is no mistake, and a repeated --level adds a file where a repeated --scale
    // replaces the value.
    EXPECT_EQ("", parseWords({"--mute", "--mute", "--level", "a.txt", "--level", "b.txt"}).error);

    const Refused refused[] = {
        {{"--pack="}, "--pack wants the folder of a level pack"},
        {{"--pack", "p", "--level", "a.txt"}, "--level and --pack do not go together"},
        {{"--item", "hook", "--record", "a.rec"}, "--record and --replay go with random items, not with --item"},
        {{"--list-levels=yes"}, "--list-levels takes no value"},
    };
    for (const Refused& c : refused) {
        const CommandLine bad = parseWords(c.words);
        SCOPED_TRACE(c.words.front());
        EXPECT_NE(std::string::npos, bad.error.find(c.errorPart)) << bad.error;
    }
    const std::string help = CommandLine::helpText();
    EXPECT_NE(std::string::npos, help.find("--pack DIR"));
    EXPECT_NE(std::string::npos, help.find("--list-levels"));
}

// A game that leaves the folder it was started from takes every file name of
// its line from there; names already absolute stay as given.
TEST(CommandLineTest, FileNamesAreTakenFromTheStartingFolder)
{
    // An empty record or replay means the option was not given; it must stay empty after anchoring
    // and not turn into the bare folder.
    struct Anchored
    {
        std::vector<const char*> words;
        const char* folder;
        std::vector<std::string> levels;
        const char* record;
        const char* replay;
    };
    // Folder and name are joined with exactly one slash, whether or not the folder ends in one:
    // "/home/p/" and "sub/a.txt" give "/home/p/sub/a.txt", and "/" gives no double slash. The
    // parts "." and ".." are kept as typed, not resolved.
    const Anchored cases[] = {
        {{"--level", "my.txt", "--level=/abs/b.txt"}, "/home/p", {"/home/p/my.txt", "/abs/b.txt"}, "", ""},
        {{"--level", "sub/a.txt"}, "/home/p/", {"/home/p/sub/a.txt"}, "", ""},
        {{"--record", "rel.rec"}, "/home/p", {}, "/home/p/rel.rec", ""},
        {{"--record=/tmp/x.rec"}, "/home/p", {}, "/tmp/x.rec", ""},
        {{"--replay", "../my.rec"}, "/home/p/games", {}, "", "/home/p/games/../my.rec"},
        {{"--replay", "./a b.rec"}, "/", {}, "", "/./a b.rec"},
        {{"--scale", "2"}, "/home/p", {}, "", ""},
    };
    for (const Anchored& c : cases) {
        CommandLine line = parseWords(c.words);
        SCOPED_TRACE(c.words.back());
        // A refused line ends the test here, as its paths would say nothing about anchoring.
        ASSERT_EQ("", line.error);
        line.anchorPaths(c.folder);
        EXPECT_EQ(c.levels, line.levelFiles);
        EXPECT_EQ(c.record, line.recordPath);
        EXPECT_EQ(c.replay, line.replayPath);
    }
}

// The game's speed for this run only, from half to full; unset, the saved one.
TEST(CommandLineTest, TheSpeedIsAPercentFromHalfToFull)
{
    EXPECT_EQ(CommandLine::SPEED_UNSET, parseWords({}).speed);
    EXPECT_EQ(50, parseWords({"--speed", "50"}).speed);
    EXPECT_EQ(70, parseWords({"--speed=70"}).speed);
    EXPECT_EQ(100, parseWords({"--speed", "100"}).speed);
    EXPECT_NE(std::string::npos, CommandLine::helpText().find("--speed PERCENT"));
}

// --edit names one level source, taken from the starting folder, and opens
// the editor alone.
TEST(CommandLineTest, EditOpensOneFileAlone)
{
    // Alone does not rule out --scale, which is accepted beside --edit.
    CommandLine line = parseWords({"--edit", "mine.txt", "--scale", "2"});
    EXPECT_EQ("", line.error);
    line.anchorPaths("/home/p");
    EXPECT_EQ("/home/p/mine.txt", line.editPath);
    EXPECT_EQ("/abs/l.txt", parseWords({"--edit=/abs/l.txt"}).editPath);

    // The last row puts --edit second, so the clash must be found in either order.
    const Refused refused[] = {
        {{"--edit"}, "--edit wants a value"},
        {{"--edit="}, "--edit wants a file name"},
        {{"--edit", "a.txt", "--level", "b.txt"}, "--edit opens the editor alone"},
        {{"--edit", "a.txt", "--record", "b.rec"}, "--edit opens the editor alone"},
        {{"--item", "hook", "--edit", "a.txt"}, "--edit opens the editor alone"},
    };
    for (const Refused& c : refused) {
        const CommandLine bad = parseWords(c.words);
        SCOPED_TRACE(c.words.back());
        EXPECT_NE(std::string::npos, bad.error.find(c.errorPart)) << bad.error;
    }
    EXPECT_NE(std::string::npos, CommandLine::helpText().find("--edit FILE"));
}

TEST(CommandLineTest, HelpNamesEveryOptionKeyAndStatus)
{
    const std::string help = CommandLine::helpText();
    for (const char* part : {"Usage: pounce", "--help", "--version", "--scale N", "--fullscreen", "Esc", "P, Pause",
                             "F11", "pounce.cfg", "Exit status", "128+N", "255"})
        EXPECT_NE(std::string::npos, help.find(part)) << part;
    // Position 0 means the version text begins with the name and a space, not merely contains
    // them.
    EXPECT_EQ(0u, CommandLine::versionText().find("pounce "));
}

}
