/*
 * Checks from the folder inward and stops at the first failure, so a single reason is printed. An
 * empty path passes before anything is looked up.
 */
#include "records/RecordTarget.h"

#include "files/DataFolders.h"
#include "files/SafeSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool recordTargetUsable(const std::string& path)
{
    if (path.empty())
        return true;
    std::string error;
    struct stat info;
    const std::string folder = folderOf(path);
    // stat follows symbolic links, so a link to a folder passes as one.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        error = "folder " + folder + " is not there";
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
        error = "folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
    else if (path.back() == '/')
        error = path + " names a folder";
    else
        canSaveOver(path, error);
    // The verdict rests on error alone; canSaveOver's own result is not looked at.
    if (error.empty())
        return true;
    std::fprintf(stderr, "pounce: --record: %s\n", error.c_str());
    return false;
}
