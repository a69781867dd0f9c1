// Fuzz target: any text as a level source for the level compiler. A refused
// source names a place and a reason for every fault; an accepted one encodes
// into a map file the game loads at the same size, and the game plays the
// compiled bytes from memory, as pounce --level does.
#include "FuzzGame.h"

#include "Exception.h"
#include "levels/LevelSource.h"
#include "Map.h"
#include "Tileset.h"

#include <allegro.h>

namespace {

BITMAP* sheet = nullptr;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStart();
    sheet = create_bitmap(512, 512);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelGrid grid;
    std::vector<LevelError> errors;
    if (!compileLevelSource(text, grid, errors)) {
        fuzzCheck(!errors.empty(), "a refusal has a fault");
        for (const LevelError& error : errors) {
            fuzzCheck(error.line >= 1 && error.col >= 1 && !error.message.empty(),
                      "a refusal names a line, a column and a reason");
            fuzzCheck(!formatLevelError("l.txt", error).empty(), "a refusal formats");
        }
        return 0;
    }

    fuzzCheck(grid.cols >= 1 && grid.cols <= MAP_MAX_SIDE && grid.rows >= 1 && grid.rows <= MAP_MAX_SIDE,
              "a compiled level has 1 to 255 columns and rows");
    const std::vector<unsigned char> bytes = encodeMap(grid);
    fuzzCheck(bytes.size() == static_cast<size_t>(MAP_HEADER_BYTES + MAP_PLANES * grid.cols * grid.rows),
              "the map file holds the two counts and four whole planes");

    const std::string path = fuzzWrite("res/l1.map", bytes.data(), bytes.size());
    Tileset tiles(sheet, 32, 32);
    try {
        Map map(&tiles, path.c_str());
        fuzzCheck(map.getMapCols() == grid.cols && map.getMapRows() == grid.rows,
                  "the game reads the size the compiler wrote");
        for (int plane = 0; plane < MAP_PLANES; plane++)
            for (int r = 0; r < grid.rows; r++)
                for (int c = 0; c < grid.cols; c++) {
                    const unsigned char cell = plane == MAP_FLAG_PLANE
                                                   ? map.getMapFlag(c, r)
                                                   : map.getTile(static_cast<GRAPHIC_LAYER>(plane), c, r);
                    fuzzCheck(cell == grid.at(plane, c, r), "the game reads every cell the compiler wrote");
                }
    } catch (const Exception&) {
        fuzzCheck(false, "the game refuses a map the compiler wrote");
    }
    fuzzPlay(true, bytes);
    return 0;
}
