#include "Map.h"

#include "Exception.h"
#include "files/ResPath.h"
#include "Tileset.h"

#include <cstdio>

Map::Map(Tileset* tileset, const char* path)
    : tileset(nullptr), mapCols(0), mapRows(0), tileH(0), tileW(0), mapData(nullptr)
{
    takeTileset(tileset);
    // load_map allocates nothing when it fails, so there is nothing to release.
    if (!load_map(path))
        throw Exception("Map", "Couldn't load MAP!");
}

Map::Map(Tileset* tileset, const std::vector<unsigned char>& bytes)
    : tileset(nullptr), mapCols(0), mapRows(0), tileH(0), tileW(0), mapData(nullptr)
{
    takeTileset(tileset);
    if (!load_bytes(bytes.data(), bytes.size()))
        throw Exception("Map", "Couldn't load MAP!");
}

void Map::takeTileset(Tileset* tileset)
{
    if (!tileset)
        throw Exception("Map", "Tileset can't be NULL!");
    this->tileset = tileset;
    tileW = tileset->getTileW();
    tileH = tileset->getTileH();
}

Map::~Map()
{
    delete[] mapData;
}

int Map::getMapW() const
{
    return mapCols * tileW;
}

int Map::getMapH() const
{
    return mapRows * tileH;
}

unsigned char Map::getTileFlag(GRAPHIC_LAYER layer, int x, int y) const
{
    if (!isInside(x, y))
        return 0;
    return tileset->getFlag(mapData[byteIndex(layer, x, y)]);
}

// Erasing writes EMPTY_TILE, which takes only on a sheet of at least 256 tiles:
// a number the sheet does not hold is never stored.
void Map::setTile(unsigned char tile, GRAPHIC_LAYER layer, int x, int y)
{
    if (!isInside(x, y))
        return;
    if (static_cast<int>(tile) >= tileset->getTotalTiles())
        return;
    mapData[byteIndex(layer, x, y)] = tile;
    ++changes;
}

// No clipping against the target here: the caller's clip rectangle (the view)
// cuts what lies outside it. The block is only cut at the map's right and
// bottom edges.
void Map::render_layer(GRAPHIC_LAYER layer, int firstCol, int firstRow, int cols, int rows, BITMAP* target, int x,
                       int y) const
{
    if (firstCol < 0 || firstCol > mapCols || firstRow < 0 || firstRow > mapRows)
        return;
    if (firstCol + cols > mapCols)
        cols = mapCols - firstCol;
    if (firstRow + rows > mapRows)
        rows = mapRows - firstRow;

    // The background covers everything behind it; the other layers let the
    // sheet's mask colour show what lies below.
    bool masked = layer != LAYER_BACKGROUND;
    for (int i = 0; i < rows; i++) {
        const unsigned char* cell = mapData + byteIndex(layer, firstCol, firstRow + i);
        int destY = y + i * tileH;
        for (int j = 0; j < cols; j++)
            tileset->render_tile(cell[j], target, x + j * tileW, destY, masked);
    }
}

int Map::searchMapFlag(unsigned char flag, int startCol, int startRow, int cols, int rows, int skipCol,
                       int skipRow) const
{
    auto flagAt = [this](int c, int r) { return getMapFlag(c, r); };
    return searchFlagCell(flagAt, mapCols, flag, startCol, startRow, cols, rows, skipCol, skipRow);
}

// The map file ("res\l1.map" to "res\l3.map"), all fields single unsigned bytes:
//
//   offset                     size         field
//   0                          1            columns, 1..MAP_MAX_SIDE
//   1                          1            rows, 1..MAP_MAX_SIDE
//   MAP_HEADER_BYTES           rows*cols    plane 0, LAYER_BACKGROUND tile numbers
//   MAP_HEADER_BYTES + 1*n     rows*cols    plane 1, LAYER_SOLID tile numbers
//   MAP_HEADER_BYTES + 2*n     rows*cols    plane 2, LAYER_FOREGROUND tile numbers
//   MAP_HEADER_BYTES + 3*n     rows*cols    plane MAP_FLAG_PLANE, the map flags
//
// with n = rows*cols. Each plane is row-major from the top-left cell, so the
// byte of plane p, row r, column c lies at MAP_HEADER_BYTES + (p*rows + r)*cols + c,
// which is also its place in mapData. No magic number, no version, no
// checksum; bytes after the flag plane are ignored. A short file is accepted:
// every missing byte reads 255, EMPTY_TILE in the tile planes and no flag in
// the flag plane. A count of 0, or a file too short to hold both counts, is
// refused before anything is allocated.
bool Map::load_map(const char* path)
{
    FILE* file = std::fopen(localPath(path).c_str(), "rb");
    if (!file)
        return false;

    // getc gives -1 at the end of the file, which the test below refuses too.
    int header[MAP_HEADER_BYTES];
    for (int& field : header)
        field = std::getc(file);
    int cols = header[0];
    int rows = header[1];
    if (cols <= 0 || rows <= 0) {
        std::fclose(file);
        return false;
    }
    mapCols = cols;
    mapRows = rows;

    int total = MAP_PLANES * mapRows * mapCols;
    mapData = new unsigned char[total];
    ++changes;
    for (int i = 0; i < total; i++)
        mapData[i] = static_cast<unsigned char>(std::getc(file));

    std::fclose(file);
    return true;
}

// The bytes of a map file, by the rules above: a short buffer reads 255 for
// every byte it lacks.
bool Map::load_bytes(const unsigned char* bytes, std::size_t size)
{
    if (size < static_cast<std::size_t>(MAP_HEADER_BYTES) || bytes[0] == 0 || bytes[1] == 0)
        return false;
    mapCols = bytes[0];
    mapRows = bytes[1];

    const std::size_t total = static_cast<std::size_t>(MAP_PLANES) * mapRows * mapCols;
    mapData = new unsigned char[total];
    ++changes;
    for (std::size_t i = 0; i < total; i++) {
        const std::size_t at = MAP_HEADER_BYTES + i;
        mapData[i] = at < size ? bytes[at] : 255;
    }
    return true;
}
