#include "BenchSupport.h"

#include "headless/PlayHarness.h"
#include "TestAllegro.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>

// Every heap allocation of the program, C and C++ alike (operator new comes
// here through malloc), is counted on its way to the C library's allocator.
// Defining these in the program puts them in front of the C library's own.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}

namespace {

std::atomic<long> allocations(0);

const int FRAME_W = 480;
const int FRAME_H = 320;

}

extern "C" void* malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

long allocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

const char* const MEMORY_FLOOR = "MemoryFloor";

PlayHarness* newGame()
{
    std::string res = POUNCE_RES_DIR;
    return new PlayHarness(res.substr(0, res.rfind('/')));
}

bool playUntil(PlayHarness& game, const char* name, bool (*stop)(PlayHarness&))
{
    const InputScript script = InputScript::load(std::string(POUNCE_SOURCE_DIR) + "/tests/frames/" + name + ".txt");
    bool stopped = false;
    game.play(script, [&stopped, stop](PlayHarness& g) { return stopped = stop(g); });
    return stopped;
}

namespace {

void MemoryFloor(benchmark::State& state)
{
    startAllegro();
    BITMAP* picture = create_bitmap(FRAME_W, FRAME_H);
    BITMAP* target = create_bitmap(FRAME_W, FRAME_H);
    clear_to_color(picture, makecol(1, 2, 3));
    const long before = allocationCount();
    for (auto _ : state) {
        clear_to_color(target, makecol(86, 198, 226));
        blit(picture, target, 0, 0, 0, 0, FRAME_W, FRAME_H);
        benchmark::DoNotOptimize(target->line[0][0]);
    }
    state.counters["allocs"] = benchmark::Counter(allocationCount() - before, benchmark::Counter::kAvgIterations);
    destroy_bitmap(target);
    destroy_bitmap(picture);
}
BENCHMARK(MemoryFloor);

// Keeps each benchmark's time per iteration, in microseconds, for the ratios:
// the CPU time, which other programs on a shared machine disturb less than
// the wall-clock time, or the time the benchmark measured itself.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const bool manual = run.run_name.time_type == "manual_time";
            const double seconds = manual ? run.real_accumulated_time : run.cpu_accumulated_time;
            microseconds[run.run_name.function_name] = 1e6 * seconds / run.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> microseconds;
};

}

int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool within = true;
    for (const Ratio& r : ratios) {
        if (!reporter.microseconds.count(r.subject) || !reporter.microseconds.count(r.baseline))
            continue;   // filtered out of this run
        const double subject = reporter.microseconds[r.subject];
        const double ratio = subject / reporter.microseconds[r.baseline];
        std::printf("%s: %.2f us, %.2f x %s", r.subject, subject, ratio, r.baseline);
        if (r.ratioLimit > 0) {
            std::printf(" (limit %.1f x)", r.ratioLimit);
            within = within && ratio <= r.ratioLimit;
        }
        if (r.absoluteLimitUs > 0) {
            std::printf(" (limit %.0f us)", r.absoluteLimitUs);
            within = within && subject <= r.absoluteLimitUs;
        }
        std::printf("\n");
    }
    std::printf("%s\n", within ? "every figure within its limit" : "SOME FIGURE ABOVE ITS LIMIT");
    return 0;
}
