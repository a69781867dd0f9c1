// The level proof on the built-in levels: one item at one pace, as the level
// editor asks while a level is drawn, from the game's start to the marks of
// every state, on one game per core. Timed by the clock on the wall, since
// the processor time of the main thread leaves the others out. Counters: the
// states searched, states per second and the process's peak memory so far.
#include "BenchSupport.h"

#include "headless/LevelProof.h"

#include <string>
#include <sys/resource.h>

namespace {

std::string gameDir()
{
    std::string res = POUNCE_RES_DIR;
    return res.substr(0, res.rfind('/'));
}

void Proof(benchmark::State& state, LEVEL_ENUM level, PLAYER_ITEM item, int framesPerTick)
{
    std::size_t states = 0;
    for (auto _ : state) {
        LevelProof proof(gameDir(), level, item, framesPerTick);
        proof.run();
        states = proof.stateCount();
        benchmark::DoNotOptimize(proof.spawnReachesExit());
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peakMB"] = usage.ru_maxrss / 1024.0;
}

// Small first, so that the peak memory of each is its own or a smaller
// one's.
BENCHMARK_CAPTURE(Proof, L1_shovel_1frame, LEVEL_1, ITEM_SHOVEL, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Proof, L1_shovel_3frames, LEVEL_1, ITEM_SHOVEL, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Proof, L3_hook_1frame, LEVEL_3, ITEM_HOOK, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Proof, L3_shovel_1frame, LEVEL_3, ITEM_SHOVEL, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// The largest a level maker's check of one item at one pace has met.
BENCHMARK_CAPTURE(Proof, L3_rocket_1frame, LEVEL_3, ITEM_ROCKETLAUNCHER, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {});
}
