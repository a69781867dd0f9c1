// One play tick, World::animate in steady play (walking, jumping, the
// teleporter, hooks in flight and the rope pull of the level 1 hook
// playthrough), timed tick by tick; against the memory floor and 5 us.
#include "BenchSupport.h"

#include "headless/PlayHarness.h"

#include <allegro.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

void PlayTick(benchmark::State& state)
{
    std::unique_ptr<PlayHarness> game(newGame());
    const InputScript script = InputScript::load(std::string(POUNCE_SOURCE_DIR) + "/tests/frames/l1-hook.txt");
    World& world = game->world();

    // One whole playthrough first, so that every sound and picture it uses
    // is loaded before anything is counted.
    game->startLevel(LEVEL_1, ITEM_HOOK);
    game->play(script);

    size_t run = script.runs.size();
    int inRun = 0;
    long allocations = 0;
    for (auto _ : state) {
        // The keys of this tick, read the way a frame reads them; then the
        // tick alone is timed. At the script's end play starts over.
        if (run == script.runs.size()) {
            game->startLevel(LEVEL_1, ITEM_HOOK);
            run = 0;
            inRun = 0;
        }
        game->frame(script.runs[run].second);
        if (++inRun == script.runs[run].first) {
            run++;
            inRun = 0;
        }

        const long before = allocationCount();
        const auto start = std::chrono::steady_clock::now();
        world.animate();
        const auto end = std::chrono::steady_clock::now();
        allocations += allocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocs"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PlayTick)->UseManualTime();

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {{"PlayTick", MEMORY_FLOOR, 0, 5.0}});
}
