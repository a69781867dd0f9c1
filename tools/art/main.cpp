// pounce_artc: compiles one text source under assets/ into one res file.
//   pounce_artc sheet  MANIFEST OUT.bmp [FLAGS.tsf]
//   pounce_artc font   GLYPHS   OUT.bmp
//   pounce_artc screen SCRIPT   RESDIR OUT.bmp
//   pounce_artc sound  RECIPE   OUT.wav
//   pounce_artc music  SCORE    OUT.wav
#include "ArtTool.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s sheet|font|screen|sound|music SOURCE ... OUT\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "%s: the library would not start\n", argv[0]);
        return 1;
    }
    set_color_depth(32);
    std::string mode = argv[1];
    try {
        if (mode == "sheet")
            compileSheet(argv[2], argv[3], argc > 4 ? argv[4] : "");
        else if (mode == "font")
            compileFont(argv[2], argv[3]);
        else if (mode == "screen" && argc > 4)
            compileScreen(argv[2], argv[3], argv[4]);
        else if (mode == "sound")
            compileSound(argv[2], argv[3]);
        else if (mode == "music")
            compileMusic(argv[2], argv[3]);
        else {
            std::fprintf(stderr, "%s: unknown mode '%s' or missing argument\n", argv[0], argv[1]);
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
