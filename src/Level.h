// One playable level: its tile sheet with flags, its map and its camera, and
// the spawn cell. Owns the Tileset, Map and Viewport; borrows the sheet bitmap.
#ifndef POUNCE_LEVEL_H
#define POUNCE_LEVEL_H

#include <vector>

struct BITMAP;
class Tileset;
class Map;
class Viewport;

// Backed by int so that any number may be asked for: one that names no level
// is a defined value that the factory refuses, not undefined behaviour.
enum LEVEL_ENUM : int
{
    LEVEL_1 = 0,
    LEVEL_2 = 1,
    LEVEL_3 = 2
};

// How many levels the game ships with.
const int BUILT_IN_LEVEL_COUNT = LEVEL_3 + 1;

class Level
{
public:
    // flagsFile may be null: then every tile flag stays 0.
    Level(const char* mapFile, BITMAP* tileSheet, int tileW, int tileH, const char* flagsFile);
    // The same from the bytes of a map file held in memory.
    Level(const std::vector<unsigned char>& mapBytes, BITMAP* tileSheet, int tileW, int tileH, const char* flagsFile);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    Viewport* getViewport() const { return viewport; }
    Map* getMap() const { return map; }
    int getSpawnX() const { return spawnX; }
    int getSpawnY() const { return spawnY; }
    void animate();

private:
    void build(const char* mapFile, const std::vector<unsigned char>* mapBytes, BITMAP* tileSheet, int tileW, int tileH,
               const char* flagsFile);

    Tileset* tileset;
    Map* map;
    Viewport* viewport;
    int spawnX;
    int spawnY;
};

#endif
