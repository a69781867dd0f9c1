// levelshot: draws each whole level as the game would show it with a view as
// large as the map (sky, background, solid layer, the cat standing at its spawn
// cell, foreground) and saves it as OUT_DIR/levelN.bmp.
//
//   levelshot GAME_DIR OUT_DIR
//
// GAME_DIR holds the res folder the game reads (the build folder). The
// pictures are documentation: tools/levelshots.sh turns them into docs/*.png.
#include "IDLESequence.h"
#include "ImgLib.h"
#include "Level.h"
#include "LevelFactory.h"
#include "Map.h"
#include "Tileset.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// The play view's sky, behind every layer.
const int SKY_R = 86, SKY_G = 198, SKY_B = 226;

void tellOnStderr(const char* text)
{
    std::fprintf(stderr, "levelshot: %s\n", text);
}

bool drawLevel(ImgLib& images, LEVEL_ENUM number, const std::string& path)
{
    LevelFactory factory(&images);
    Level* level = factory.createLevel(number);
    if (!level)
        return false;
    Map* map = level->getMap();
    const int cols = map->getMapCols();
    const int rows = map->getMapRows();
    const int tileW = map->getTileset()->getTileW();
    const int tileH = map->getTileset()->getTileH();

    BITMAP* picture = create_bitmap(cols * tileW, rows * tileH);
    clear_to_color(picture, makecol(SKY_R, SKY_G, SKY_B));
    map->render_layer(LAYER_BACKGROUND, 0, 0, cols, rows, picture, 0, 0);
    map->render_layer(LAYER_SOLID, 0, 0, cols, rows, picture, 0, 0);
    {
        IDLESequence cat(images.getImg(IMG_CAT), 32, 32, DIR_RIGHT);
        cat.render(picture, level->getSpawnX() * tileW, level->getSpawnY() * tileH);
    }
    map->render_layer(LAYER_FOREGROUND, 0, 0, cols, rows, picture, 0, 0);

    bool saved = save_bmp(path.c_str(), picture, nullptr) == 0;
    destroy_bitmap(picture);
    delete level;
    if (!saved)
        std::fprintf(stderr, "levelshot: cannot write %s\n", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelshot GAME_DIR OUT_DIR\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[2]).string();
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "levelshot: cannot start the library\n");
        return 1;
    }
    set_color_depth(32);
    // The game reads "res\..." from the current folder.
    std::filesystem::current_path(argv[1]);
    LevelFactory::messageSink = tellOnStderr;

    ImgLib images;
    bool ok = true;
    for (int n = 0; n < 3; ++n)
        ok = drawLevel(images, static_cast<LEVEL_ENUM>(n), out + "/level" + std::to_string(n + 1) + ".bmp") && ok;
    images.unloadAll();
    return ok ? 0 : 1;
}
END_OF_MAIN()
