// An advisory lock on a folder, held for the object's life, so that two
// windows of the game saving into the same folder take turns: each reads
// what is on disk, merges and writes while the other waits. Owns the
// descriptor of the folder's lock file.
#ifndef POUNCE_FILE_LOCK_H
#define POUNCE_FILE_LOCK_H

#include <string>

class FileLock
{
public:
    // How long a save waits for another window to let go of the folder.
    static constexpr int WAIT_MS = 1500;

    // Waits for the lock on folder/.lock (made, mode 0600, when missing; a
    // link planted there is never followed), at most waitMs: a holder that
    // keeps it longer (a stuck window, another program) never freezes the
    // game; the save is then skipped and busy() says so. A folder where no
    // lock can be taken (a file system without locks) leaves the save
    // unlocked rather than lost.
    explicit FileLock(const std::string& folder, int waitMs = WAIT_MS);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd >= 0; }
    // Another holder kept the lock for the whole wait.
    bool busy() const { return waitedOut; }

private:
    int fd;
    bool waitedOut = false;
};

#endif
