/*
 * Reads through one descriptor from the checks to the last byte, so the file examined is the file
 * read, even if the path is replaced meanwhile. The size is tested twice: first as the system
 * reports it, then as the bytes arrive. Every refusal sets the error and leaves the text empty.
 */
#include "files/BoundedRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a plain file";
}

}

// Uses a larger unit only when it divides evenly, so no limit is rounded: 65536 gives "64 KB",
// 1536 stays "1536 bytes".
std::string sizeInWords(size_t bytes)
{
    const size_t KB = 1024;
    if (bytes >= KB * KB && bytes % (KB * KB) == 0)
        return std::to_string(bytes / (KB * KB)) + " MB";
    if (bytes >= KB && bytes % KB == 0)
        return std::to_string(bytes / KB) + " KB";
    return std::to_string(bytes) + " bytes";
}

ReadOutcome readBounded(const std::string& path, size_t limit, const std::string& what, std::string& text,
                        std::string& error)
{
    text.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an outcome of its own, and error keeps whatever it held.
        if (errno == ENOENT)
            return ReadOutcome::MISSING;
        error = path + " cannot be read (" + std::strerror(errno) + ")";
        return ReadOutcome::REFUSED;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        error = path + " cannot be read (" + std::strerror(errno) + ")";
        ::close(fd);
        return ReadOutcome::REFUSED;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + " is " + kindOf(info.st_mode) + ", not " + what;
        ::close(fd);
        return ReadOutcome::REFUSED;
    }
    const std::string tooLarge = path + " is larger than the " + sizeInWords(limit) + " " + what + " may be";
    // Spares reading a file already known to be too large; a file of exactly limit bytes passes.
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        error = tooLarge;
        ::close(fd);
        return ReadOutcome::REFUSED;
    }
    // The file may grow while it is read: one byte past the limit is enough
    // to know.
    char block[8192];
    while (true) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = path + " cannot be read (" + std::strerror(errno) + ")";
            ::close(fd);
            text.clear();
            return ReadOutcome::REFUSED;
        }
        if (got == 0)
            break;
        text.append(block, static_cast<size_t>(got));
        // Checked after each block, so text overshoots the limit by at most 8192 bytes before it
        // is dropped.
        if (text.size() > limit) {
            error = tooLarge;
            ::close(fd);
            text.clear();
            return ReadOutcome::REFUSED;
        }
    }
    ::close(fd);
    return ReadOutcome::READ;
}
