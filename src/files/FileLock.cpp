#include "files/FileLock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const long TRY_EVERY_MS = 20;

}

FileLock::FileLock(const std::string& folder, int waitMs) : fd(-1)
{
    const std::string path = folder + "/.lock";
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Tried again and again rather than waited on, so that the wait has an
    // end; a signal cuts a pause short and the loop goes on counting.
    int waited = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || waited >= waitMs) {
            waitedOut = errno == EWOULDBLOCK;
            ::close(fd);
            fd = -1;
            return;
        }
        const timespec pause = {0, TRY_EVERY_MS * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
        waited += TRY_EVERY_MS;
    }
}

FileLock::~FileLock()
{
    if (fd >= 0)
        ::close(fd);
}
