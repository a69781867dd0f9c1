// levelproof: proves a built-in level free of traps with one item (the
// search itself is LevelProof's).
//
//   levelproof GAME_DIR LEVEL ITEM [FRAMES_PER_TICK]
//
// GAME_DIR holds the res folder (the build folder), LEVEL is 1..3, ITEM is
// shovel, rocket or hook, FRAMES_PER_TICK how many times the keys are read
// between two ticks (1 by default; a 60 Hz display gives 3). It prints the
// states searched, the seconds and memory it took and, for a trap, the
// shortest key script to it; the exit status is 0 when the spawn can reach
// the exit and nothing is a trap.
#include "records/ItemNames.h"
#include "headless/LevelProof.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    const int item = argc > 3 ? itemNamed(argv[3]) : -1;
    int number = argc > 2 ? std::atoi(argv[2]) : 0;
    int framesPerTick = argc > 4 ? std::atoi(argv[4]) : 1;
    if (argc < 4 || argc > 5 || number < 1 || number > 3 || item < 0 || framesPerTick < 1 ||
        framesPerTick > LevelProof::MAX_FRAMES_PER_TICK) {
        std::cerr << "usage: levelproof GAME_DIR LEVEL(1-3) shovel|rocket|hook [FRAMES_PER_TICK]\n";
        return 2;
    }
    const LEVEL_ENUM level = static_cast<LEVEL_ENUM>(number - 1);
    const auto began = std::chrono::steady_clock::now();
    LevelProof proof(argv[1], level, static_cast<PLAYER_ITEM>(item), framesPerTick);
    if (!proof.run()) {
        std::cout << "level " << number << " with the " << argv[3] << ": " << proof.gaveUpWords() << "\n";
        return 3;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    struct rusage usage;
    const long peakKB = getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", seconds);
    std::cout << "level " << number << " with the " << argv[3] << ", " << framesPerTick
              << " input frame(s) per tick: " << proof.stateCount() << " states searched, " << proof.edgeCount()
              << " moves, " << proof.clearedSetCount() << " sets of cleared cells, " << proof.exitCount()
              << " states can still reach the exit; " << took << " s, peak memory " << (peakKB + 512) / 1024 << " MB\n";
    bool good = true;
    if (!proof.spawnReachesExit()) {
        std::cout << "the exit cannot be reached from the spawn\n";
        good = false;
    }
    std::string why;
    int trap = proof.firstTrap(why);
    if (trap >= 0) {
        std::cout << "trap: " << why << "\n  at " << proof.describe(trap) << "\n"
                  << "  keys from the spawn, one line per run of input frames (" << framesPerTick << " to a tick):\n"
                  << proof.script(trap);
        good = false;
    }
    if (good)
        std::cout << "no trap\n";
    return good ? 0 : 1;
}
