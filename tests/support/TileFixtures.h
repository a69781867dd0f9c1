// Tiny tile sheets whose every pixel tells where it came from, and map files
// written byte by byte, for the tile-world suites.
#ifndef POUNCE_TILE_FIXTURES_H
#define POUNCE_TILE_FIXTURES_H

#include <memory>
#include <string>
#include <vector>

struct BITMAP;

// Bitmaps made by a test are destroyed with it.
struct BitmapDeleter
{
    void operator()(BITMAP* bitmap) const;
};
using BitmapPtr = std::unique_ptr<BITMAP, BitmapDeleter>;

// The colour of pixel (localX, localY) of tile n: red is the tile number, green
// and blue the place inside the tile, so one drawn pixel names both the tile and
// the source rectangle. Tiles up to 32 × 32 pixels; never the mask colour.
int tilePixel(int tile, int localX, int localY);

// Pixels right of the last whole column or below the last whole row.
int leftoverPixel();

// A sheet of w × h pixels cut into tiles of tileW × tileH, numbered row-major;
// each tile painted with tilePixel and, when holes is set, the mask colour at
// its local pixel (1, 0) so that masked and opaque drawing differ there.
BITMAP* makeTileSheet(int w, int h, int tileW, int tileH, bool holes = false);

// What a drawn pixel says about its origin; tile is -1 for anything that is not
// a tile pixel (the background, the leftover, the mask colour).
struct TileOrigin
{
    int tile;
    int localX;
    int localY;
    bool operator==(const TileOrigin& other) const
    {
        return tile == other.tile && localX == other.localX && localY == other.localY;
    }
};
TileOrigin originOf(BITMAP* bitmap, int x, int y);

// A target filled with one colour that no tile uses.
BITMAP* makeTileTarget(int w, int h);
int backgroundPixel();
// True when no pixel of the target differs from the background colour.
bool isBlank(BITMAP* target);

// The map file's bytes: the two counts, then the four planes as given.
std::vector<unsigned char> mapFileBytes(int cols, int rows, const std::vector<unsigned char>& planes);

// A whole four-plane map: plane p, cell (c, r) at bytes[(p * rows + r) * cols + c].
// The tile planes start filled with one tile number, the flag plane with 0.
struct MapPlanes
{
    int cols;
    int rows;
    std::vector<unsigned char> bytes;

    MapPlanes(int cols, int rows, unsigned char fill);
    unsigned char& at(int plane, int col, int row);
    std::vector<unsigned char> file() const;
};

#endif
