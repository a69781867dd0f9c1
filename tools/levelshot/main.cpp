// levelshot: draws each whole level as the game would show it with a view as
// large as the map (sky, background, solid layer, the cat standing at its spawn
// cell, foreground) and saves it as OUT_DIR/levelN.bmp.
//
//   levelshot GAME_DIR OUT_DIR
//
// GAME_DIR holds the res folder the game reads (the build folder). The
// pictures are documentation: tools/levelshots.sh turns them into docs/*.png.
#include "ImgLib.h"
#include "Level.h"
#include "LevelFactory.h"
#include "LevelShot.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void tellOnStderr(const char* text)
{
    std::fprintf(stderr, "levelshot: %s\n", text);
}

bool drawLevel(ImgLib& images, LEVEL_ENUM number, const std::string& path)
{
    LevelFactory factory(&images);
    std::unique_ptr<Level> level(factory.createLevel(number));
    if (!level)
        return false;
    const bool saved = saveLevelPicture(images, *level, path);
    if (!saved)
        std::fprintf(stderr, "levelshot: cannot write %s\n", path.c_str());
    return saved;
}

}   // namespace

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
