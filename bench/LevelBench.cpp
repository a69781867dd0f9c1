// The level rebuild after a death: setGameState(WS_PLAYING) discards the
// level and builds it again from its files; against the memory floor and 1 ms.
#include "BenchSupport.h"

#include "headless/PlayHarness.h"

#include <memory>

namespace {

void LevelRebuild(benchmark::State& state)
{
    std::unique_ptr<PlayHarness> game(newGame());
    game->startLevel(LEVEL_1, ITEM_HOOK);
    World& world = game->world();
    const long before = allocationCount();
    for (auto _ : state) {
        world.setGameState(WS_PLAYING);
        benchmark::DoNotOptimize(world.getLevel());
    }
    state.counters["allocs"] = benchmark::Counter(allocationCount() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelRebuild);

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {{"LevelRebuild", MEMORY_FLOOR, 0, 1000.0}});
}
