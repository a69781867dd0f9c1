#include "files/SafeSave.h"

#include "files/DataFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

SaveStepHook stepHook = nullptr;

bool stepDone(SaveStep step, const std::string& path)
{
    if (!stepHook || stepHook(step, path))
        return true;
    errno = EIO;
    return false;
}

std::string because(const std::string& path, int error)
{
    return path + " cannot be written (" + std::strerror(error) + ")";
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// A rename is on the disk only once its folder is flushed.
bool flushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return flushed;
}

// The umask is read without changing it (umask() would change it for every
// thread a moment); a system without the line is taken as the usual 022.
mode_t currentUmask()
{
    FILE* status = std::fopen("/proc/self/status", "re");
    unsigned mask = 022;
    if (!status)
        return mask;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Umask: %o", &mask) == 1)
            break;
    std::fclose(status);
    return static_cast<mode_t>(mask & 0777);
}

const char* const UNIQUE_PART = "XXXXXX";

std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hidden name beside the target that mkstemp makes unique: made with
// O_CREAT|O_EXCL, so a link planted at it is never followed, and mode 0600.
int makeTemporary(const std::string& path, std::string& temporary)
{
    const std::string folder = folderOf(path);
    const std::string pattern = (folder == "/" ? "" : folder) + "/." + baseName(path) + "." + UNIQUE_PART;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    temporary = buffer.data();
    return fd;
}

}

// The temporary file is made 0600; a file the player names takes the mode
// of the plain file it replaces, else the umask's. The group goes first:
// changing it may clear the set-group bit.
void giveModeOf(const std::string& path, int fd)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (info.st_gid != ::getegid() && ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
            // not a group the player may give: the player's own group stays
        }
        ::fchmod(fd, info.st_mode & 07777);
        return;
    }
    ::fchmod(fd, 0666 & ~currentUmask());
}

bool canSaveOver(const std::string& path, std::string& error)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return true;   // nothing there (or an error the save itself will tell)
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
        return true;
    const char* what = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "not a plain file";
    error = path + " is " + what + ", not a file the game may replace";
    return false;
}

bool saveWhole(const std::string& path, const std::string& text, std::string& error, SaveMode mode)
{
    if (!canSaveOver(path, error))
        return false;
    std::string temporary;
    const int fd = makeTemporary(path, temporary);
    if (fd < 0) {
        error = because(path, errno);
        return false;
    }
    if (mode == SaveMode::PLAYERS)
        giveModeOf(path, fd);
    const auto fail = [&](bool open) {
        const int cause = errno;
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        error = because(path, cause);
        return false;
    };
    if (!stepDone(SaveStep::TEMPORARY_MADE, path) || !writeAll(fd, text) || !stepDone(SaveStep::WRITTEN, path))
        return fail(true);
    if (::fsync(fd) != 0 || !stepDone(SaveStep::FLUSHED, path))
        return fail(true);
    if (::close(fd) != 0)
        return fail(false);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(false);
    // The new file is in place and every reader sees it: from here on the
    // save has happened, and a folder that cannot be flushed only leaves the
    // rename to the system's own next flush.
    stepDone(SaveStep::RENAMED, path);
    flushFolder(folderOf(path));
    stepDone(SaveStep::FOLDER_FLUSHED, path);
    return true;
}

void removeLeftTemporaries(const std::string& path, int untouchedSeconds)
{
    const time_t before = std::time(nullptr) - untouchedSeconds;
    const std::string folder = folderOf(path);
    const std::string prefix = "." + baseName(path) + ".";
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + std::strlen(UNIQUE_PART) && name.compare(0, prefix.size(), prefix) == 0)
            left.push_back((folder == "/" ? "" : folder) + "/" + name);
    }
    ::closedir(listing);
    for (const std::string& name : left) {
        struct stat info;
        if (untouchedSeconds > 0 && (::lstat(name.c_str(), &info) != 0 || info.st_mtime > before))
            continue;
        ::unlink(name.c_str());
    }
}

void setSaveStepHook(SaveStepHook hook)
{
    stepHook = hook;
}
