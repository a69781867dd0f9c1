// Small playable levels drawn as ASCII pictures, for the suites that need a
// World with a current level: a scratch res folder with every file a level
// needs, and a World standing in it with LEVEL_1 built from the picture.
#ifndef POUNCE_LEVEL_FIXTURE_H
#define POUNCE_LEVEL_FIXTURE_H

#include "TestAllegro.h"
#include "desktop/Controls.h"

#include <string>
#include <vector>

struct BITMAP;
class Cat;
class FXLib;
class ImgLib;
class Map;
class World;

// Tile numbers the pictures use, with the flags res/tileflag.tsf gives them.
const unsigned char FIXTURE_TILE_PLAIN = 1;        // no flag
const unsigned char FIXTURE_TILE_DIGGABLE = 6;     // TILEFLAG_DIGGABLE
const unsigned char FIXTURE_TILE_EXPLODABLE = 7;   // TILEFLAG_EXPLODABLE
const unsigned char FIXTURE_TILE_HOOKABLE = 16;    // TILEFLAG_HOOKABLE

// Legend of the level pictures: one character per cell, one string per row,
// all rows as long as the first. Cells are 32 x 32 pixels.
//
//   '.'  empty cell
//   '#'  solid tile FIXTURE_TILE_PLAIN, no tile flag
//   'D'  solid tile FIXTURE_TILE_DIGGABLE (the shovel takes it)
//   'X'  solid tile FIXTURE_TILE_EXPLODABLE (a rocket takes it)
//   'H'  hook anchor: FIXTURE_TILE_HOOKABLE in the foreground, nothing solid
//   'S'  spawn cell (MAPFLAG_SPAWN)
//   'E'  exit cell (MAPFLAG_EXIT)
//   'A', 'B', 'C'  teleporter cells (MAPFLAG_TELEPORT_A, _B, _C)
//   '!'  deadly cell (MAPFLAG_DEADLY)
//
// The flag cells and 'H' hold nothing solid. The background plane is empty.
// Any other character is a mistake in the test and throws.
std::vector<unsigned char> mapFileBytes(const std::vector<std::string>& rows);

// Writes dir/res with cat.bmp (96 x 192: 3 x 6 frames of 32 x 32, each its own
// colour with a mark in its top-left corner), itemset.bmp (128 x 32),
// tileset.bmp (512 x 512, 256 tiles), tileflag.tsf (256 bytes) and l1.map
// drawn from rows. Needs startAllegro().
void writeLevelRes(const std::string& dir, const std::vector<std::string>& rows);

// The cat's share of one play tick: its own update, then gravity.
void catTick(Cat& cat);

// A scratch folder made current, fresh image and sound tables, a 480 x 320
// memory bitmap and a World on them playing LEVEL_1 drawn from rows, with the
// World's cat at the spawn cell. Everything goes, folder included, with the
// object.
class LevelWorld
{
public:
    explicit LevelWorld(const std::vector<std::string>& rows);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    World& world();
    Cat& cat();
    Map& map();   // of the current level; throws when there is none
    FXLib& fx();
    ImgLib& images();
    BITMAP* display();   // the 480 x 320 back buffer the World draws into
    const std::string& dir() const;

private:
    struct Folder
    {
        explicit Folder(const std::vector<std::string>& rows);
        ~Folder();
        std::string path;
    };

    Folder folder;
    ScopedCwd cwd;
    Controls controls;
    ImgLib* imgLib;
    FXLib* fxLib;
    BITMAP* target;
    World* gameWorld;
};

#endif
