#include "files/ResPath.h"

#include <allegro.h>

#include <vector>

std::string localPath(const char* path)
{
    // The library turns both separators into the host's own.
    std::vector<char> buffer(path, path + std::char_traits<char>::length(path) + 1);
    fix_filename_slashes(buffer.data());
    return std::string(buffer.data());
}
