// Builds a Level by number from the shared tile sheet, the level's map file and
// the tile-flag file; a level that cannot be built becomes a message box and
// no level. Borrows the image table.
#ifndef POUNCE_LEVELFACTORY_H
#define POUNCE_LEVELFACTORY_H

#include "Level.h"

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

    // Where the player is told that a level could not be built. The game uses
    // the library's message box; tests put their own recorder here.
    typedef void (*MessageSink)(const char* text);
    static MessageSink messageSink;
    static void showMessageBox(const char* text);

private:
    ImgLib* imgLib;
};

#endif
