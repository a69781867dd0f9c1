// The folder that holds the build's generated res/, where the unit suites
// start the real game from, as a player starts it from its own folder.
// POUNCE_RES_DIR is defined for the unit suite by the build.
#ifndef POUNCE_GAME_DIR_H
#define POUNCE_GAME_DIR_H

#include <filesystem>
#include <string>

inline std::string gameDir()
{
    return std::filesystem::path(POUNCE_RES_DIR).parent_path().string();
}

// A proven route of one input frame to a tick, by file name: the three the
// title's demo plays ship with the game in assets/demos/, the others are the
// tests' own in tests/replays/. POUNCE_SOURCE_DIR is defined with the other.
inline std::string routePath(const std::string& file)
{
    const std::string shipped = std::string(POUNCE_SOURCE_DIR) + "/assets/demos/" + file;
    return std::filesystem::exists(shipped) ? shipped : std::string(POUNCE_SOURCE_DIR) + "/tests/replays/" + file;
}

#endif
