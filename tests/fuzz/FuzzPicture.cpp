// Fuzz target: any bytes as a picture file. The image table loads or refuses
// them the way it loads every sheet and screen, and what it hands out is cut
// into tiles and sprite frames and drawn, plain, masked, mirrored and turned.
#include "FuzzGame.h"

#include "Exception.h"
#include "ImgLib.h"
#include "Sprite.h"
#include "Tileset.h"

#include <allegro.h>

namespace {

BITMAP* target = nullptr;

// The library's loader reads every row the header promises even when the
// file has ended: a header of 20000 x 20000 takes seconds and gigabytes to
// load. Sizes past this only make the run slow, so they are left out.
const long long LARGEST_TRIED = 4096LL * 4096LL;

// The size a BMP header declares, read as the library's loader reads it (an
// OS/2 header of 12 bytes holds 16-bit sizes); 0 when there is no header.
long long declaredPixels(const uint8_t* data, size_t size)
{
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return 0;
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(data[at] | data[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    long long w, h;
    if (u32(14) == 12) {
        w = u16(18);
        h = u16(20);
    } else {
        w = static_cast<int32_t>(u32(18));
        h = static_cast<int32_t>(u32(22));
    }
    return (w < 0 ? -w : w) * (h < 0 ? -h : h);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStart();
    target = create_bitmap(96, 96);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20 || declaredPixels(data, size) > LARGEST_TRIED)
        return 0;
    const std::string path = fuzzWrite("res/hook.bmp", data, size);
    BITMAP* picture = ImgLib::loadPicture(path.c_str());
    if (!picture)
        return 0;
    fuzzCheck(picture->w > 0 && picture->h > 0, "a picture handed out has a size");
    Tileset tiles(picture, 8, 8);
    for (int t = -1; t <= tiles.getTotalTiles() && t < 64; t++)
        tiles.render_tile(t, target, 40, 40, (t & 1) != 0);
    Sprite frames(picture, 16, 16);
    for (int f = 0; f < 4; f++) {
        frames.nextFrame();
        frames.draw(target, -5, 70);
        frames.draw(target, 60, -3, f & 1, (f & 2) != 0, f * 64 * 65536);
    }
    destroy_bitmap(picture);
    return 0;
}
