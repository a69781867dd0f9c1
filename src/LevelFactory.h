// Builds a Level by number from the shared tile sheet, the level's map file and
// the tile-flag file, or, once the player's own levels are given, from their
// compiled maps held in memory; a level that cannot be built becomes a message box and
// no level. Borrows the image table.
#ifndef POUNCE_LEVELFACTORY_H
#define POUNCE_LEVELFACTORY_H

#include "Level.h"

#include <vector>

class ImgLib;

class LevelFactory
{
public:
    explicit LevelFactory(ImgLib* imgLib);
    ~LevelFactory();
    LevelFactory(const LevelFactory&) = delete;
    LevelFactory& operator=(const LevelFactory&) = delete;

    // A new Level the caller owns, or null (after telling the player why).
    Level* createLevel(LEVEL_ENUM level);

    // The player's own levels, as map file bytes, in the order they are
    // played; they take the place of the built-in ones. None: the built-ins.
    void setOwnLevels(const std::vector<std::vector<unsigned char>>& maps) { ownMaps = maps; }
    // How many levels a game has: the built-in three or the player's own.
    int levelCount() const;
    // The files the built-in levels are built from, as "res\\name" paths:
    // each level's map, in order, then the tile flags.
    static std::vector<const char*> builtInFiles();

    // Where the player is told that a level could not be built. The game uses
    // the library's message box; tests put their own recorder here.
    typedef void (*MessageSink)(const char* text);
    static MessageSink messageSink;
    static void showMessageBox(const char* text);

private:
    ImgLib* imgLib;
    std::vector<std::vector<unsigned char>> ownMaps;
};

#endif
