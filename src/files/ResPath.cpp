/*
 * Keeps one process-wide data folder, with no lock around it, and joins it to relative paths.
 */
#include "files/ResPath.h"

#include <allegro.h>

#include <vector>

namespace {

std::string& folderOfData()
{
    static std::string folder;
    return folder;
}

}

void setDataFolder(const std::string& folder)
{
    folderOfData() = folder;
}

const std::string& dataFolder()
{
    return folderOfData();
}

std::string localPath(const char* path)
{
    // The library turns both separators into the host's own.
    std::vector<char> buffer(path, path + std::char_traits<char>::length(path) + 1);
    fix_filename_slashes(buffer.data());
    const std::string& folder = folderOfData();
    // A rooted path skips the folder, and an empty folder must leave here because back() below
    // needs a character.
    if (folder.empty() || buffer[0] == '/')
        return std::string(buffer.data());
    // Both "data" and "data/" turn "res\a" into "data/res/a".
    return folder + (folder.back() == '/' ? "" : "/") + buffer.data();
}
