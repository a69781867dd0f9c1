#include "LevelFactory.h"

#include "Exception.h"
#include "ImgLib.h"

#include <allegro.h>

#include <iterator>

namespace {

// Every level shares the one tile sheet of 32 x 32 tiles and the one flag file.
const int LEVEL_TILE_W = 32;
const int LEVEL_TILE_H = 32;
const char* const LEVEL_FLAGS_FILE = "res\\tileflag.tsf";

// clang-format off
const char* const LEVEL_MAP_FILES[BUILT_IN_LEVEL_COUNT] = {
    "res\\l1.map",
    "res\\l2.map",
    "res\\l3.map",
};
// clang-format on

}

LevelFactory::MessageSink LevelFactory::messageSink = LevelFactory::showMessageBox;

// The text is data, never a format.
void LevelFactory::showMessageBox(const char* text)
{
    allegro_message("%s", text);
}

LevelFactory::LevelFactory(ImgLib* imgLib) : imgLib(nullptr)
{
    if (!imgLib)
        throw Exception("LevelFactory", "Image Library can't be null");
    this->imgLib = imgLib;
}

LevelFactory::~LevelFactory() {}

std::vector<const char*> LevelFactory::builtInFiles()
{
    std::vector<const char*> files(std::begin(LEVEL_MAP_FILES), std::end(LEVEL_MAP_FILES));
    files.push_back(LEVEL_FLAGS_FILE);
    return files;
}

int LevelFactory::levelCount() const
{
    return ownMaps.empty() ? BUILT_IN_LEVEL_COUNT : static_cast<int>(ownMaps.size());
}

Level* LevelFactory::createLevel(LEVEL_ENUM level)
{
    // A number that names no level builds nothing and says nothing.
    int number = static_cast<int>(level);
    if (number < LEVEL_1 || number >= levelCount())
        return nullptr;
    const char* mapFile = ownMaps.empty() ? LEVEL_MAP_FILES[number] : nullptr;

    // A Level whose part throws frees itself before the exception arrives here,
    // and new frees the Level's own memory; nothing of it remains.
    try {
        BITMAP* sheet = imgLib->getImg(IMG_TILESET);
        if (!mapFile)
            return new Level(ownMaps[number], sheet, LEVEL_TILE_W, LEVEL_TILE_H, LEVEL_FLAGS_FILE);
        return new Level(mapFile, sheet, LEVEL_TILE_W, LEVEL_TILE_H, LEVEL_FLAGS_FILE);
    } catch (Exception e) {
        messageSink(e.getDesc());
        return nullptr;
    }
}
