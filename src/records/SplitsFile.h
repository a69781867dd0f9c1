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
#ifndef POUNCE_SPLITSFILE_H
#define POUNCE_SPLITSFILE_H

#include <cstddef>
#include <cstdio>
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
    // cannot.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return out != nullptr; }

    // After every tick and every input frame: writes what happened since
    // the last look.
    void look(const World& world, const Bests& bests);

private:
    void line(const std::string& text);

    std::FILE* out = nullptr;
    bool running = false;
    bool held = false;
    std::size_t splitsWritten = 0;
};

#endif
