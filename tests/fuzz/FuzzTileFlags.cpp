// Fuzz target: any bytes as the tile-flag file. Sheets of several sizes read
// them, every flag and tile is asked for, and the real levels are played with
// whatever the bytes make dig-, blast- or hookable.
#include "FuzzGame.h"

#include "Tileset.h"

#include <allegro.h>

namespace {

std::array<FuzzSheet, FUZZ_SHEETS> sheets;
BITMAP* target = nullptr;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStart();
    sheets = fuzzSheets(64, 2048, 32, 8);   // a tall sheet of flat tiles
    target = create_bitmap(64, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWrite("res/tileflag.tsf", data, size);
    for (size_t i = 0; i < sheets.size(); i++) {
        Tileset tiles(sheets[i].picture, sheets[i].tileW, sheets[i].tileH);
        fuzzCheck(tiles.load_flags_file(path.c_str()), "an existing flag file opens");
        const int total = tiles.getTotalTiles();
        for (int t = 0; t < total; t++) {
            const unsigned char expected = static_cast<size_t>(t) < size ? data[t] : 255;
            fuzzCheck(tiles.getFlag(t) == expected, "tile t has byte t of the file, or 255 past its end");
        }
        fuzzCheck(tiles.getFlag(-1) == 0 && tiles.getFlag(total) == 0, "flags outside the sheet are 0");
        for (int t = -1; t <= total && t < 300; t++)
            tiles.render_tile(t, target, 16, 16, (t & 1) != 0);
    }
    fuzzPlay(true);
    return 0;
}
