// One play frame: World::render of a scrolled view over level 1 with the cat,
// a hook in flight and its rope, against the memory floor.
#include "BenchSupport.h"

#include "headless/PlayHarness.h"
#include "Viewport.h"

#include <allegro.h>

#include <memory>

namespace {

// The hook thrown right at the gate, a few ticks into its flight: the view
// has scrolled, and the cat, the hook and the rope are all in it.
bool hookWellUnderWay(PlayHarness& game)
{
    const Projectile* hook = game.cat().getProjectile();
    return hook && hook->getType() == MISSILE_HOOK && hook->getSpeedX() != 0 && hook->getX() - hook->getOrigX() >= 40;
}

void PlayFrame(benchmark::State& state)
{
    std::unique_ptr<PlayHarness> game(newGame());
    game->startLevel(LEVEL_1, ITEM_HOOK);
    if (!playUntil(*game, "l1-hook", hookWellUnderWay)) {
        state.SkipWithError("the hook was never in flight");
        return;
    }
    const Viewport* view = game->world().getLevel()->getViewport();
    if (view->getViewX() == 0 || view->getViewY() == 0) {
        state.SkipWithError("the view has not scrolled");
        return;
    }
    World& world = game->world();
    world.render();   // images loaded before the count starts
    const long before = allocationCount();
    for (auto _ : state) {
        world.render();
        benchmark::DoNotOptimize(game->screen()->line[0][0]);
    }
    state.counters["allocs"] = benchmark::Counter(allocationCount() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PlayFrame);

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {{"PlayFrame", MEMORY_FLOOR, 3.0, 0}});
}
