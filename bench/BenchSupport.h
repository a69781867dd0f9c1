// What the benchmark programs share: a count of every heap allocation the
// program makes, the memory floor every figure is compared with, a game
// started in the generated res/, and a main that prints each benchmark's
// ratio to its baseline measured in the same run.
#ifndef POUNCE_BENCH_SUPPORT_H
#define POUNCE_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <vector>

class PlayHarness;

// Heap allocations (malloc, calloc, realloc, and so every operator new) made
// since the program started.
long allocationCount();

// The name of the baseline benchmark: one clear_to_color and one full
// 480x320 blit between memory bitmaps of the game's colour depth, the least
// a frame of any game with our window costs.
extern const char* const MEMORY_FLOOR;

// A game started in the build's res folder, on the memory back buffer of the
// play harness.
PlayHarness* newGame();
// Plays the playthrough tests/frames/<name>.txt on the game until it ends or
// until stop answers true after a tick; returns whether stop answered true.
bool playUntil(PlayHarness& game, const char* name, bool (*stop)(PlayHarness&));

// A figure printed after the run: subject's time divided by baseline's, and
// the subject's time against an absolute limit when one is given.
struct Ratio
{
    const char* subject;
    const char* baseline;
    double ratioLimit;        // 0: none
    double absoluteLimitUs;   // 0: none
};

int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios);

#endif
