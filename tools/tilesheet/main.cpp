// tilesheet: the game's tile sheet as a level maker reads it, every tile
// that holds a picture with the number that "bg N", "solid N" and "fg N"
// take, over the play view's sky (docs/levels.md shows it).
//
//   tilesheet GAME_DIR OUT.bmp|.pcx|.tga
#include "files/ResPath.h"
#include "ImgLib.h"
#include "Tileset.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int TILE = 32;
const int PER_ROW = 12;
const int SLOT_W = 40;
const int SLOT_H = 46;

// Whether a tile of the sheet holds anything but the mask colour.
bool holdsPicture(BITMAP* sheet, int tile)
{
    const int perRow = sheet->w / TILE;
    const int x0 = (tile % perRow) * TILE;
    const int y0 = (tile / perRow) * TILE;
    for (int y = y0; y < y0 + TILE; ++y)
        for (int x = x0; x < x0 + TILE; ++x)
            if (getpixel(sheet, x, y) != bitmap_mask_color(sheet))
                return true;
    return false;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilesheet GAME_DIR OUT.bmp\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "tilesheet: cannot start the library\n");
        return 1;
    }
    set_color_depth(32);
    setDataFolder(argv[1]);
    ImgLib images;
    BITMAP* sheet = images.getImg(IMG_TILESET);
    if (!sheet) {
        std::fprintf(stderr, "tilesheet: no tile sheet under %s/res\n", argv[1]);
        return 1;
    }
    Tileset tiles(sheet, TILE, TILE);
    std::vector<int> shown;
    for (int tile = 0; tile < tiles.getTotalTiles() && tile < EMPTY_TILE; ++tile)
        if (holdsPicture(sheet, tile))
            shown.push_back(tile);
    const int rows = (static_cast<int>(shown.size()) + PER_ROW - 1) / PER_ROW;
    BITMAP* out = create_bitmap(PER_ROW * SLOT_W + 4, rows * SLOT_H + 4);
    clear_to_color(out, makecol(36, 36, 44));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int x = 4 + static_cast<int>(i % PER_ROW) * SLOT_W;
        const int y = 4 + static_cast<int>(i / PER_ROW) * SLOT_H;
        rectfill(out, x, y, x + TILE - 1, y + TILE - 1, makecol(86, 198, 226));
        tiles.render_tile(shown[i], out, x, y, true);
        textprintf_centre_ex(out, font, x + TILE / 2, y + TILE + 3, makecol(255, 255, 255), -1, "%d", shown[i]);
    }
    const bool saved = save_bitmap(argv[2], out, nullptr) == 0;
    if (!saved)
        std::fprintf(stderr, "tilesheet: cannot write %s\n", argv[2]);
    destroy_bitmap(out);
    images.unloadAll();
    return saved ? 0 : 1;
}
END_OF_MAIN()
