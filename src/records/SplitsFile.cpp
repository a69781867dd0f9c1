/*
 * Turns the state of the World and the bests into lines of text by comparing each look with the
 * one before: whether a run is going, whether it is held, and how many splits are already out. A
 * negative descriptor means closed, and every method copes with that, so callers need not care
 * whether the stream has failed.
 */
#include "records/SplitsFile.h"

#include "World.h"
#include "records/Bests.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SplitsFile::~SplitsFile()
{
    if (out >= 0)
        ::close(out);
}

// Opened without blocking, so a FIFO with no reader is refused at once
// instead of holding the game before its window; a link is never followed,
// so the file it points to is never emptied.
bool SplitsFile::open(const std::string& path, std::string& error)
{
    // This test gives the clear message; O_NOFOLLOW below still refuses a link that appears
    // between the two calls.
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        error = path + " is a symbolic link; the splits are not written through one";
        return false;
    }
    out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (out < 0) {
        error = path + ": " + (errno == ENXIO ? "a FIFO that no one reads" : std::strerror(errno));
        return false;
    }
    this->path = path;
    return true;
}

void SplitsFile::line(const std::string& text)
{
    if (out < 0)
        return;
    const std::string whole = text + "\n";
    size_t done = 0;
    // A write may take only part of the line, so the rest is sent from where it stopped; one
    // interrupted by a signal is simply tried again.
    while (done < whole.size()) {
        const ssize_t wrote = ::write(out, whole.data() + done, whole.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int cause = wrote < 0 ? errno : EIO;
            std::fprintf(stderr, "pounce: the splits are no longer written to %s (%s)\n", path.c_str(),
                         cause == EAGAIN ? "its reader does not keep up" : std::strerror(cause));
            ::close(out);
            // Marks the file closed, so later calls return at once and the message comes only
            // once.
            out = -1;
            return;
        }
        done += static_cast<size_t>(wrote);
    }
}

void SplitsFile::look(const World& world, const Bests& bests)
{
    if (out < 0)
        return;
    const WORLD_STATE state = world.getGameState();
    const std::string ticks = std::to_string(bests.runTicksNow());
    // Only a run from the first level counts, and only once its clock has moved.
    if (!running && bests.levelTimed() == 0 && bests.runTicksNow() > 0 && state == WS_PLAYING) {
        running = true;
        held = false;
        splitsWritten = 0;
        line("start 0");
    }
    if (!running)
        return;
    const auto& splits = bests.runSplits();
    for (; splitsWritten < splits.size(); splitsWritten++) {
        const Bests::Split& split = splits[splitsWritten];
        // Level index 0 finished in 300 ticks, seen at run tick 300, gives "split 1 300 300".
        line("split " + std::to_string(split.levelIndex + 1) + " " + std::to_string(split.ticks) + " " + ticks);
    }
    // Holding needs WS_PLAYING, so a run left from a pause writes its resume line before its end
    // line.
    const bool holding = state == WS_PLAYING && (world.isPaused() || world.isHelpShown());
    if (holding != held) {
        held = holding;
        line((held ? "pause " : "resume ") + ticks);
    }
    const char* end = state == WS_YOU_WIN                     ? "victory"
                      : state == WS_GAME_OVER                 ? "gameover"
                      : state == WS_QUIT || state == WS_START ? "quit"
                                                              : nullptr;
    // Comes last, so the split of the final level is out before the run is closed.
    if (end) {
        running = false;
        line("end " + ticks + " " + end);
    }
}
