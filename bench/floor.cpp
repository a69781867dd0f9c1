// The least an Allegro 4 game with our window can cost: the same library
// start, the same 480x320 window in the desktop's depth, the same 50 ms timer
// and the keyboard, and a loop that only waits for the retrace. Whatever the
// game uses above this program's figures is the game's own doing. Esc quits.
#include <allegro.h>

namespace {

const int WINDOW_W = 480;
const int WINDOW_H = 320;
const int FALLBACK_COLOUR_DEPTH = 32;
const int TICK_MS = 50;

volatile int ticks = 0;

void countTick()
{
    ticks++;
}
END_OF_FUNCTION(countTick)

}

int main()
{
    if (allegro_init() != 0)
        return 1;
    int depth = desktop_color_depth();
    set_color_depth(depth != 0 ? depth : FALLBACK_COLOUR_DEPTH);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, WINDOW_W, WINDOW_H, 0, 0) != 0)
        return 1;
    install_timer();
    install_keyboard();
    LOCK_VARIABLE(ticks);
    LOCK_FUNCTION(countTick);
    install_int(countTick, TICK_MS);

    while (!key[KEY_ESC])
        vsync();

    remove_int(countTick);
    return 0;
}
END_OF_MAIN()
