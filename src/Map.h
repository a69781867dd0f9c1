// A level's grid of cells in four planes: three tile layers and the flag plane.
// Owns its cell bytes; borrows the Tileset.
#ifndef POUNCE_MAP_H
#define POUNCE_MAP_H

#include <cstddef>
#include <vector>

struct BITMAP;
class Tileset;

enum GRAPHIC_LAYER
{
    LAYER_BACKGROUND = 0,
    LAYER_SOLID = 1,
    LAYER_FOREGROUND = 2
};

// Map flags, held by the flag plane and compared as whole bytes.
const unsigned char MAPFLAG_SPAWN = 1;
const unsigned char MAPFLAG_EXIT = 2;
const unsigned char MAPFLAG_TELEPORT_A = 3;
const unsigned char MAPFLAG_TELEPORT_B = 4;
const unsigned char MAPFLAG_TELEPORT_C = 5;
const unsigned char MAPFLAG_DEADLY = 10;

// The map file's layout is described above Map::load_map; the game, the level
// compiler and the map inspector share these constants and the two rules below.
const int MAP_HEADER_BYTES = 2;
const int MAP_PLANES = 4;
const int MAP_FLAG_PLANE = 3;
const int MAP_MAX_SIDE = 255;

// Where a cell's byte of a plane lies among the planes (past the two size
// bytes in the file): planes one after the other, each row-major.
inline std::size_t mapPlaneOffset(int plane, int col, int row, int cols, int rows)
{
    return (static_cast<std::size_t>(plane) * rows + row) * cols + col;
}

// The first cell of the block whose flag is flag, other than the skipped one:
// columns outside, rows inside, so the leftmost column with a match wins, and
// the topmost cell within it. This is how a teleporter pad finds its partner.
// A skip of (-1, -1) lies outside every map and so excludes nothing. Answers
// the cell index (col + row * mapCols), or -1.
template <typename FlagAt>
int searchFlagCell(const FlagAt& flagAt, int mapCols, unsigned char flag, int startCol, int startRow, int cols,
                   int rows, int skipCol, int skipRow)
{
    for (int c = startCol; c < startCol + cols; c++)
        for (int r = startRow; r < startRow + rows; r++)
            if (flagAt(c, r) == flag && !(c == skipCol && r == skipRow))
                return c + r * mapCols;
    return -1;
}

class Map
{
public:
    Map(Tileset* tileset, const char* path);
    // A map from the bytes of a map file held in memory (a level compiled in
    // the game), read by the same rules as the file.
    Map(Tileset* tileset, const std::vector<unsigned char>& bytes);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    int getMapW() const;
    int getMapH() const;
    int getMapCols() const { return mapCols; }
    int getMapRows() const { return mapRows; }
    Tileset* getTileset() const { return tileset; }

    // Cells outside the map answer tile 0, a real tile and not EMPTY_TILE, so
    // the right and bottom edges stop the cat like walls. Asked for every
    // cell the cat touches in every tick, so kept where callers inline them.
    unsigned char getTile(GRAPHIC_LAYER layer, int x, int y) const
    {
        return isInside(x, y) ? mapData[byteIndex(layer, x, y)] : 0;
    }
    unsigned char getTileFlag(GRAPHIC_LAYER layer, int x, int y) const;
    unsigned char getMapFlag(int x, int y) const
    {
        return isInside(x, y) ? mapData[byteIndex(MAP_FLAG_PLANE, x, y)] : 0;
    }
    void setTile(unsigned char tile, GRAPHIC_LAYER layer, int x, int y);
    // How many times a cell was set or the map read: one who remembers it
    // knows, by asking again, whether any cell may have changed since.
    unsigned long getChanges() const { return changes; }

    void render_layer(GRAPHIC_LAYER layer, int firstCol, int firstRow, int cols, int rows, BITMAP* target, int x,
                      int y) const;
    int searchMapFlag(unsigned char flag, int startCol, int startRow, int cols, int rows, int skipCol,
                      int skipRow) const;

    bool load_map(const char* path);
    bool load_bytes(const unsigned char* bytes, std::size_t size);

private:
    void takeTileset(Tileset* tileset);
    bool isInside(int x, int y) const { return x >= 0 && x < mapCols && y >= 0 && y < mapRows; }
    int byteIndex(int plane, int x, int y) const
    {
        return static_cast<int>(mapPlaneOffset(plane, x, y, mapCols, mapRows));
    }

    Tileset* tileset;
    int mapCols;
    int mapRows;
    int tileH;
    int tileW;
    unsigned char* mapData;
    unsigned long changes = 0;
};

#endif
