// The scaled frame's stretch: the library's stretch_blit against
// Display::stretch, the 480x320 picture at 2x and 3x into a memory bitmap of
// the game's depth (the window's own rows, as far as the stretch goes).
// Under callgrind (valgrind --tool=callgrind --toggle-collect='*Stretch*')
// the instruction counts of the two are repeatable on a busy machine too.
#include "BenchSupport.h"

#include "desktop/Display.h"
#include "TestAllegro.h"

#include <allegro.h>

namespace {

const int FRAME_W = 480;
const int FRAME_H = 320;

template <bool Library> void Stretch(benchmark::State& state)
{
    startAllegro();
    const int factor = static_cast<int>(state.range(0));
    BITMAP* picture = create_bitmap(FRAME_W, FRAME_H);
    for (int y = 0; y < FRAME_H; y++)
        for (int x = 0; x < FRAME_W; x++)
            putpixel(picture, x, y, makecol(x & 255, y & 255, (x ^ y) & 255));
    BITMAP* window = create_bitmap(FRAME_W * factor, FRAME_H * factor);
    for (auto _ : state) {
        if (Library)
            stretch_blit(picture, window, 0, 0, FRAME_W, FRAME_H, 0, 0, window->w, window->h);
        else
            Display::stretch(picture, window, factor, 0, 0);
        benchmark::DoNotOptimize(window->line[window->h - 1][0]);
    }
    destroy_bitmap(window);
    destroy_bitmap(picture);
}

void LibraryStretch(benchmark::State& state)
{
    Stretch<true>(state);
}

void OurStretch(benchmark::State& state)
{
    Stretch<false>(state);
}

BENCHMARK(LibraryStretch)->Arg(2)->Arg(3);
BENCHMARK(OurStretch)->Arg(2)->Arg(3);

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, {});
}
