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

#endif
