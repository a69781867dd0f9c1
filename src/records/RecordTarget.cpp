#include "records/RecordTarget.h"

#include "files/DataFolders.h"
#include "files/SafeSave.h"

#include <cstdio>
#include <sys/stat.h>

bool recordTargetUsable(const std::string& path)
{
    if (path.empty())
        return true;
    std::string error;
    struct stat info;
    const std::string folder = folderOf(path);
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        error = "folder " + folder + " is not there";
    else if (path.back() == '/')
        error = path + " names a folder";
    else
        canSaveOver(path, error);
    if (error.empty())
        return true;
    std::fprintf(stderr, "pounce: --record: %s\n", error.c_str());
    return false;
}
