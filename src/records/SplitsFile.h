// The run's events, a line each, for external split timers to follow as the
// game goes: every line is written and flushed at once. Lines, with the
// run's ticks of 50 ms (pauses and help left out, deaths counted):
//
//     start 0                       a run from level 1 begins
//     split LEVEL LEVELTICKS RUNTICKS   a level is finished (LEVEL from 1)
//     pause RUNTICKS                play holds (pause, a lost focus, the help)
//     resume RUNTICKS               play goes on
//     end RUNTICKS victory|gameover|quit
//
// Owns its open file; reads the World and the bests when told to look.
// Nothing is ever written through a symbolic link, and nothing waits: a
// FIFO with no reader is refused, and a stream that fails during play (a
// reader gone, a full disk) is said once and given up.
#ifndef POUNCE_SPLITSFILE_H
#define POUNCE_SPLITSFILE_H

#include <cstddef>
#include <string>

class Bests;
class World;

class SplitsFile
{
public:
    SplitsFile() = default;
    ~SplitsFile();
    SplitsFile(const SplitsFile&) = delete;
    SplitsFile& operator=(const SplitsFile&) = delete;

    // Opens (empties) the file; false with one line in error when it
    // cannot: a symbolic link, a folder, a FIFO no one reads, a path that
    // cannot be written.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return out >= 0; }

    // After every tick and every input frame: writes what happened since
    // the last look.
    void look(const World& world, const Bests& bests);

private:
    void line(const std::string& text);

    int out = -1;
    std::string path;
    bool running = false;
    bool held = false;
    std::size_t splitsWritten = 0;
};

#endif
