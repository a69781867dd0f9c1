#include "Tileset.h"

#include "Exception.h"
#include "files/ResPath.h"

#include <allegro.h>

#include <cstdio>

Tileset::Tileset(BITMAP* sheet, int tileW, int tileH)
    : sheet(nullptr), flags(nullptr), covers(nullptr), tileW(0), tileH(0), tilesPerRow(0), tilesPerCol(0), totalTiles(0)
{
    // The size is tested first, so a null sheet with a bad size reports the size.
    if (tileW <= 0 || tileH <= 0)
        throw Exception("Tileset", "Invalid tile size!");
    if (!sheet)
        throw Exception("Tileset", "NULL BITMAP!!!");

    this->sheet = sheet;
    this->tileW = tileW;
    this->tileH = tileH;
    // Pixels right of the last whole column or below the last whole row belong
    // to no tile.
    tilesPerRow = sheet->w / tileW;
    tilesPerCol = sheet->h / tileH;
    totalTiles = tilesPerRow * tilesPerCol;

    flags = new unsigned char[totalTiles];
    for (int i = 0; i < totalTiles; i++)
        flags[i] = 0;
    covers = new unsigned char[totalTiles];
    for (int i = 0; i < totalTiles; i++)
        covers[i] = COVER_UNKNOWN;
}

Tileset::~Tileset()
{
    delete[] covers;
    delete[] flags;
}

unsigned char Tileset::getFlag(int tile) const
{
    if (tile < 0 || tile >= totalTiles)
        return 0;
    return flags[tile];
}

void Tileset::render_tile(int tile, BITMAP* target, int x, int y, bool masked) const
{
    // The range test comes before the division: a sheet smaller than one tile
    // has no tiles and a tilesPerRow of 0.
    if (tile < 0 || tile >= totalTiles)
        return;
    // The empty cell is never drawn, even when the sheet holds a picture there.
    if (tile == EMPTY_TILE)
        return;

    int column = tile % tilesPerRow;
    int row = (tile - column) / tilesPerRow;
    int sourceX = column * tileW;
    int sourceY = row * tileH;

    if (!masked) {
        blit(sheet, target, sourceX, sourceY, x, y, tileW, tileH);
        return;
    }
    // A masked copy of a tile without mask-coloured pixels is a plain copy,
    // and one of a tile made only of them draws nothing; the plain copy moves
    // whole rows where the masked one tests every pixel.
    switch (coverOf(tile, sourceX, sourceY)) {
    case COVER_NONE: break;
    case COVER_FULL: blit(sheet, target, sourceX, sourceY, x, y, tileW, tileH); break;
    default: masked_blit(sheet, target, sourceX, sourceY, x, y, tileW, tileH); break;
    }
}

Tileset::TileCover Tileset::coverOf(int tile, int sourceX, int sourceY) const
{
    if (covers[tile] != COVER_UNKNOWN)
        return static_cast<TileCover>(covers[tile]);
    const int mask = bitmap_mask_color(sheet);
    int maskPixels = 0;
    for (int y = sourceY; y < sourceY + tileH; y++)
        for (int x = sourceX; x < sourceX + tileW; x++)
            maskPixels += getpixel(sheet, x, y) == mask;
    TileCover cover = COVER_PARTIAL;
    if (maskPixels == 0)
        cover = COVER_FULL;
    else if (maskPixels == tileW * tileH)
        cover = COVER_NONE;
    covers[tile] = cover;
    return cover;
}

// The tile-flag file "res\tileflag.tsf", one file for every level:
//
//   offset   size   field
//   0        1      flag value of tile 0
//   1        1      flag value of tile 1
//   i        1      flag value of tile i, for every i below totalTiles
//
// No header, no magic number, no length field, no checksum. Exactly totalTiles
// bytes are read and the rest ignored; a short file gives 255, the end-of-file
// result cut to a byte, which is no flag at all.
bool Tileset::load_flags_file(const char* path)
{
    FILE* file = std::fopen(localPath(path).c_str(), "rb");
    if (!file)
        return false;
    for (int i = 0; i < totalTiles; i++)
        flags[i] = static_cast<unsigned char>(std::getc(file));
    std::fclose(file);
    return true;
}
