// The command line: what the player asked for when starting the game, parsed
// from argv into plain fields before the library starts, so that --help and
// a mistyped option need no display. Owns nothing but its strings.
//
// Adding an option: a field in CommandLine, one row in the table of
// CommandLine.cpp (name, value word, help line, what it sets), nothing else;
// an option naming a file also goes into anchorPaths.
#ifndef POUNCE_COMMANDLINE_H
#define POUNCE_COMMANDLINE_H

#include <string>
#include <vector>

struct CommandLine
{
    static constexpr int SCALE_UNSET = 0;
    static constexpr int SCALE_MAX = 16;
    static constexpr int RANDOM_ITEM = -1;
    static constexpr int SPEED_UNSET = 0;

    bool showHelp = false;
    bool showVersion = false;
    int scale = SCALE_UNSET;   // whole factor of the window; unset: the saved one
    bool fullscreen = false;
    bool mute = false;                     // the music starts muted, as after M
    std::vector<std::string> levelFiles;   // level sources to play in order; none: the built-ins
    std::string packFolder;                // a level pack to play; "" none
    bool listLevels = false;               // print the sets, their levels and bests, and quit
    int item = RANDOM_ITEM;                // a PLAYER_ITEM before every level, or the usual random one
    std::string recordPath;                // where each game's recording is written; "" none
    std::string replayPath;                // a recording to play back; "" none
    std::string splitsPath;                // where the run's events go as they happen; "" none
    int speed = SPEED_UNSET;               // percent of the game's speed; unset: the saved one
    std::string editPath;                  // a level source to open in the editor; "" none

    // "" when the line was understood, else the one line to print.
    std::string error;

    static CommandLine parse(int argc, const char* const* argv);

    // Every relative file name of the line taken from `folder`, for a game
    // that leaves the folder the player started it from.
    void anchorPaths(const std::string& folder);

    // The whole --help text: usage, options, keys, files, exit statuses.
    // keysInForce, when given, lists the keys (one "  KEY  what" line each)
    // in place of the game's own.
    static std::string helpText(const std::string& keysInForce = std::string());
    static std::string versionText();
};

// Exit statuses of the program, as --help and the manual page list them.
enum EXIT_STATUS
{
    EXIT_QUIT = 0,
    EXIT_DISPLAY_GONE = 1,
    EXIT_USAGE = 2,
    EXIT_START_FAILED = 255,
    EXIT_SIGNAL_BASE = 128
};

#endif
