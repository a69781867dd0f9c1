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
    // Waits for the lock on folder/.lock (made, mode 0600, when missing).
    // A folder where no lock can be taken (a file system without locks)
    // leaves the save unlocked rather than lost.
    explicit FileLock(const std::string& folder);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd >= 0; }

private:
    int fd;
};

#endif
