/*
 * Paints the frame the menu screens share; draw paints over the target, so message and a screen's
 * rows must come after it.
 */
#include "menus/Board.h"

#include <allegro.h>

namespace {

const int MARGIN = 8;
const int TITLE_Y = 22;
const int HINT_FROM_FOOT = 22;
const int MESSAGE_FROM_FOOT = 40;

}

int board::gold()
{
    // Worked out per call, since makecol's value depends on the colour depth in use.
    return makecol(255, 214, 64);
}

void board::draw(BITMAP* target, BITMAP* backdrop, FONT* font, const std::string& title, const std::string& hint)
{
    if (backdrop)
        blit(backdrop, target, 0, 0, 0, 0, target->w, target->h);
    else
        clear_to_color(target, makecol(0, 0, 0));
    // rectfill includes its corners: at width 480 right is 471, leaving 8 columns on each side.
    const int right = target->w - MARGIN - 1;
    const int bottom = target->h - MARGIN - 1;
    rectfill(target, MARGIN, MARGIN, right, bottom, makecol(40, 30, 34));
    rect(target, MARGIN, MARGIN, right, bottom, makecol(140, 106, 3));
    textout_ex(target, font, title.c_str(), LEFT, TITLE_Y, gold(), -1);
    textout_ex(target, font, hint.c_str(), LEFT, target->h - HINT_FROM_FOOT, makecol(192, 192, 192), -1);
}

void board::message(BITMAP* target, FONT* font, const std::string& text)
{
    textout_ex(target, font, text.c_str(), LEFT, target->h - MESSAGE_FROM_FOOT, makecol(255, 255, 255), -1);
}
