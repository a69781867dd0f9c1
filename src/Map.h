// A level's grid of cells in four planes: three tile layers and the flag plane.
// Owns its cell bytes; borrows the Tileset.
#ifndef POUNCE_MAP_H
#define POUNCE_MAP_H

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

// The map file, shared with the level compiler in tools/:
//
//   offset               size         field
//   0                    1            columns, 1..255
//   1                    1            rows, 1..255
//   2                    rows*cols    plane 0, LAYER_BACKGROUND tile numbers
//   2 + rows*cols        rows*cols    plane 1, LAYER_SOLID tile numbers
//   2 + 2*rows*cols      rows*cols    plane 2, LAYER_FOREGROUND tile numbers
//   2 + 3*rows*cols      rows*cols    plane 3, the flag plane
//
// Each plane is row-major from the top-left cell. No header, no checksum.
const int MAP_HEADER_BYTES = 2;
const int MAP_PLANES = 4;
const int MAP_FLAG_PLANE = 3;
const int MAP_MAX_SIDE = 255;

class Map
{
public:
    Map(Tileset* tileset, const char* path);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    int getMapW() const;
    int getMapH() const;
    int getMapCols() const;
    int getMapRows() const;
    Tileset* getTileset() const;

    unsigned char getTile(GRAPHIC_LAYER layer, int x, int y) const;
    unsigned char getTileFlag(GRAPHIC_LAYER layer, int x, int y) const;
    unsigned char getMapFlag(int x, int y) const;
    void setTile(unsigned char tile, GRAPHIC_LAYER layer, int x, int y);

    void render_layer(GRAPHIC_LAYER layer, int firstCol, int firstRow, int cols, int rows,
                      BITMAP* target, int x, int y) const;
    int searchMapFlag(unsigned char flag, int startCol, int startRow, int cols, int rows,
                      int skipCol, int skipRow) const;

    bool load_map(const char* path);

private:
    bool isInside(int x, int y) const;
    int byteIndex(int plane, int x, int y) const;

    Tileset* tileset;
    int mapCols;
    int mapRows;
    int tileH;
    int tileW;
    unsigned char* mapData;
};

#endif
