/*
 * Paints a level into a memory bitmap and saves it to a file. saveLevelPicture asks isPictureName
 * first, so an unsupported name costs no drawing. It then sizes the bitmap from the map and its
 * tileset, paints back to front, and frees the bitmap whether or not the save worked.
 */
#include "LevelShot.h"

#include "IDLESequence.h"
#include "ImgLib.h"
#include "Level.h"
#include "Map.h"
#include "Tileset.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>

namespace {

// The play view's sky, behind every layer.
const int SKY_R = 86, SKY_G = 198, SKY_B = 226;

std::string extensionOf(const std::string& path)
{
    const std::string::size_type dot = path.rfind('.');
    // A slash after the last dot puts that dot in a folder name: out.d/level has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return "";
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

}   // namespace

bool isPictureName(const std::string& path)
{
    const std::string ext = extensionOf(path);
    return ext == "bmp" || ext == "pcx" || ext == "tga";
}

bool saveLevelPicture(ImgLib& images, const Level& level, const std::string& path)
{
    if (!isPictureName(path))
        return false;
    Map* map = level.getMap();
    const int cols = map->getMapCols();
    const int rows = map->getMapRows();
    const int tileW = map->getTileset()->getTileW();
    const int tileH = map->getTileset()->getTileH();

    // A map of 20 x 15 cells with 32-pixel tiles needs 640 x 480 pixels.
    BITMAP* picture = create_bitmap(cols * tileW, rows * tileH);
    if (!picture)
        return false;
    clear_to_color(picture, makecol(SKY_R, SKY_G, SKY_B));
    map->render_layer(LAYER_BACKGROUND, 0, 0, cols, rows, picture, 0, 0);
    map->render_layer(LAYER_SOLID, 0, 0, cols, rows, picture, 0, 0);
    {
        IDLESequence cat(images.getImg(IMG_CAT), 32, 32, DIR_RIGHT);
        cat.render(picture, level.getSpawnX() * tileW, level.getSpawnY() * tileH);
    }
    map->render_layer(LAYER_FOREGROUND, 0, 0, cols, rows, picture, 0, 0);

    const bool saved = save_bitmap(path.c_str(), picture, nullptr) == 0;
    destroy_bitmap(picture);
    return saved;
}
