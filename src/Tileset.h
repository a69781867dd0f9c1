// A tile sheet cut into a grid of equal, numbered tiles, with one flag byte per
// tile. Owns its flag bytes and what it has learnt of each tile's mask pixels;
// borrows the sheet from the image table.
#ifndef POUNCE_TILESET_H
#define POUNCE_TILESET_H

struct BITMAP;

// The empty cell: never drawn, whatever the sheet holds at this number.
const unsigned char EMPTY_TILE = 255;

// Tile flags are whole values, not bit sets.
const unsigned char TILEFLAG_EXPLODABLE = 6;
const unsigned char TILEFLAG_DIGGABLE = 7;
const unsigned char TILEFLAG_HOOKABLE = 8;

class Tileset
{
public:
    Tileset(BITMAP* sheet, int tileW, int tileH);
    ~Tileset();
    Tileset(const Tileset&) = delete;
    Tileset& operator=(const Tileset&) = delete;

    int getTileW() const { return tileW; }
    int getTileH() const { return tileH; }
    int getTotalTiles() const { return totalTiles; }
    unsigned char getFlag(int tile) const;

    void render_tile(int tile, BITMAP* target, int x, int y, bool masked) const;
    bool load_flags_file(const char* path);

private:
    // What a masked drawing of a tile amounts to, worked out from its pixels
    // the first time it is drawn masked: nothing at all, a plain copy, or the
    // pixel-by-pixel masked copy.
    enum TileCover : unsigned char
    {
        COVER_UNKNOWN = 0,
        COVER_NONE,
        COVER_FULL,
        COVER_PARTIAL
    };
    TileCover coverOf(int tile, int sourceX, int sourceY) const;

    BITMAP* sheet;
    unsigned char* flags;
    // One TileCover per tile; the sheet's pixels never change, so a tile's
    // cover, once known, stays true.
    mutable unsigned char* covers;
    int tileW;
    int tileH;
    int tilesPerRow;
    int tilesPerCol;
    int totalTiles;
};

#endif
