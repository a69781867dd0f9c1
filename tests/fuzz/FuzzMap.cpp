// Fuzz target: any bytes as a level's map file. The Map loads or refuses them,
// every cell is read, the view is moved and drawn over the whole map, and the
// game plays on the level the bytes make.
#include "FuzzGame.h"

#include "Exception.h"
#include "Map.h"
#include "Tileset.h"
#include "Viewport.h"

#include <allegro.h>

namespace {

std::array<FuzzSheet, FUZZ_SHEETS> sheets;
BITMAP* target = nullptr;

// The largest file that still holds anything new: both counts at 255 and four
// full planes; the loader ignores what follows.
const size_t LARGEST_USEFUL = MAP_HEADER_BYTES + MAP_PLANES * 255 * 255 + 1;

// Every cell is read with the real sheet; the other sheets change only what
// the tile flags answer, so their maps are read along the edges.
void exercise(Tileset& tiles, const std::string& path, bool everyCell)
{
    Map map(&tiles, path.c_str());
    const int cols = map.getMapCols();
    const int rows = map.getMapRows();
    fuzzCheck(cols >= 1 && cols <= MAP_MAX_SIDE && rows >= 1 && rows <= MAP_MAX_SIDE,
              "a loaded map has 1 to 255 columns and rows");

    unsigned sum = 0;
    for (int r = -1; r <= rows; r++)
        for (int c = -1; c <= cols; c++) {
            if (!everyCell && r > 0 && r < rows - 1 && c > 0 && c < cols - 1)
                continue;
            sum += map.getTile(LAYER_BACKGROUND, c, r) + map.getTile(LAYER_SOLID, c, r) +
                   map.getTile(LAYER_FOREGROUND, c, r) + map.getMapFlag(c, r) + map.getTileFlag(LAYER_SOLID, c, r);
        }
    const unsigned char flags[] = {MAPFLAG_SPAWN, MAPFLAG_EXIT, MAPFLAG_TELEPORT_A, MAPFLAG_DEADLY};
    for (unsigned char flag : flags) {
        const int found = map.searchMapFlag(flag, 0, 0, cols, rows, -1, -1);
        fuzzCheck(found >= -1 && found < cols * rows, "a found flag lies inside the map");
        if (found >= 0)
            fuzzCheck(map.searchMapFlag(flag, 0, 0, cols, rows, found % cols, found / cols) != found,
                      "the skipped cell is never found");
    }

    Viewport view(&map);
    view.setViewSize(480, 320);
    const unsigned corners[][2] = {{0, 0}, {1000000, 1000000}, {static_cast<unsigned>(map.getMapW() / 2), 37}};
    for (const auto& corner : corners) {
        view.setViewXY(corner[0], corner[1]);
        fuzzCheck(view.getViewX() + view.getViewW() <= map.getMapW() &&
                      view.getViewY() + view.getViewH() <= map.getMapH(),
                  "the view stays inside the map");
        view.render_view_layer(LAYER_BACKGROUND, target, 0, 0);
        view.render_view_layer(LAYER_SOLID, target, 0, 0);
        view.render_view_layer(LAYER_FOREGROUND, target, 0, 0);
    }

    map.setTile(EMPTY_TILE, LAYER_SOLID, cols - 1, rows - 1);
    map.setTile(0, LAYER_FOREGROUND, 0, 0);
    map.setTile(EMPTY_TILE, LAYER_SOLID, cols, rows);
    if (sum == 0xffffffffu)
        target->line[0][0] = 1;   // keeps the reads from being left out
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStart();
    sheets = fuzzSheets(512, 512, 32, 16);   // tiles that are not square
    target = create_bitmap(480, 320);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_USEFUL)
        return 0;
    const std::string path = fuzzWrite("res/l1.map", data, size);
    for (size_t i = 0; i < sheets.size(); i++) {
        Tileset tiles(sheets[i].picture, sheets[i].tileW, sheets[i].tileH);
        try {
            exercise(tiles, path, i == 0);
        } catch (const Exception&) {
            // "Couldn't load MAP!": the refusal the game turns into a message box.
        }
    }
    fuzzPlay(false);
    return 0;
}
