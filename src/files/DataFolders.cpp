/*
 * Builds a folder path from the root side down, one mkdir at a time, and stops at the first part
 * that fails.
 */
#include "files/DataFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

const mode_t PRIVATE_FOLDER = 0700;

bool makeOne(const std::string& folder)
{
    if (mkdir(folder.c_str(), PRIVATE_FOLDER) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // Something stands there: only a folder (or a link to one) will do.
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    // Replaces the EEXIST of mkdir, or whatever stat left, so the caller learns that no folder
    // stands there.
    errno = ENOTDIR;
    return false;
}

}

bool makeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    // The search starts at 1 to skip a root slash: "/a/b" makes "/a" here and "/a/b" below.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (!makeOne(folder.substr(0, slash)))
            return false;
    return makeOne(folder);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
