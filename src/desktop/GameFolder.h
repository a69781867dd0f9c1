// Where the game's data is: the folder whose res/ the game reads, found
// before the library starts. The game opens its files by names under res/ in
// its working folder; a built game runs in the folder it was started from, an
// installed one enters its data folder, found relative to its own executable.
// Owns nothing but its strings.
#ifndef POUNCE_GAMEFOLDER_H
#define POUNCE_GAMEFOLDER_H

#include <string>
#include <vector>

struct GameFolder
{
    std::string path;                    // the folder holding res/; "" when none does
    std::vector<std::string> lookedIn;   // every folder looked in, in order, each with what it is

    // programFolder: the executable's folder ("" when unknown);
    // dataFromProgram: the installed data folder relative to it ("" for a
    // game that is not installed); startFolder: where the player started it.
    // The installed data folder wins, so that a res/ of something else in the
    // player's folder is never read as the game's.
    static GameFolder find(const std::string& programFolder, const std::string& dataFromProgram,
                           const std::string& startFolder);

    // The executable's folder as the system tells it; "" when it cannot.
    static std::string programFolder();

    // For a player when no folder holds res/: where the game looked and how
    // to start it.
    std::string missingText() const;
};

struct CommandLine;

// The game reads res/ in its working folder. An installed game enters its
// data folder (dataFromGame: relative to the executable), so the command
// line's file names are first taken from the folder the player started in:
// "--record game.rec" lands there. Without a data folder the game ends with
// the reason on stderr and in a message box.
void enterGameFolder(CommandLine& line, const std::string& dataFromGame);

#endif
