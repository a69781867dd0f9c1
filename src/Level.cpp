#include "Level.h"

#include "Map.h"
#include "Tileset.h"
#include "Viewport.h"

#include <memory>

Level::Level(const char* mapFile, BITMAP* tileSheet, int tileW, int tileH, const char* flagsFile)
    : tileset(nullptr), map(nullptr), viewport(nullptr), spawnX(0), spawnY(0)
{
    build(mapFile, nullptr, tileSheet, tileW, tileH, flagsFile);
}

Level::Level(const std::vector<unsigned char>& mapBytes, BITMAP* tileSheet, int tileW, int tileH, const char* flagsFile)
    : tileset(nullptr), map(nullptr), viewport(nullptr), spawnX(0), spawnY(0)
{
    build(nullptr, &mapBytes, tileSheet, tileW, tileH, flagsFile);
}

// The map comes from mapBytes when given, else from mapFile.
void Level::build(const char* mapFile, const std::vector<unsigned char>* mapBytes, BITMAP* tileSheet, int tileW,
                  int tileH, const char* flagsFile)
{
    // A part that throws has freed its own memory, and the local owners free
    // the parts built before it; the fields take them over once all exist.
    auto ownTileset = std::make_unique<Tileset>(tileSheet, tileW, tileH);
    auto ownMap = mapBytes ? std::make_unique<Map>(ownTileset.get(), *mapBytes)
                           : std::make_unique<Map>(ownTileset.get(), mapFile);
    auto ownViewport = std::make_unique<Viewport>(ownMap.get());
    tileset = ownTileset.release();
    map = ownMap.release();
    viewport = ownViewport.release();

    // A missing flag file leaves every flag at 0: nothing can be dug, blown up
    // or hooked, and the level is still played.
    if (flagsFile)
        tileset->load_flags_file(flagsFile);

    // Without a spawn flag the cat starts at cell (0, 0). The search runs
    // column by column, so the leftmost spawn cell wins, the topmost within
    // its column.
    int cols = map->getMapCols();
    int index = map->searchMapFlag(MAPFLAG_SPAWN, 0, 0, cols, map->getMapRows(), -1, -1);
    if (index >= 0) {
        spawnX = index % cols;
        spawnY = (index - spawnX) / cols;
    }
}

// The Map goes first, then the Tileset it refers to, then the Viewport, which
// holds the map's pointer but never uses it once it is being released.
Level::~Level()
{
    delete map;
    delete tileset;
    delete viewport;
}

// Levels have nothing of their own to move yet; the World calls this once per
// tick all the same.
void Level::animate() {}
