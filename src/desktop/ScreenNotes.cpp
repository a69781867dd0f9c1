#include "desktop/ScreenNotes.h"

#include <allegro.h>

namespace {

// The note in a small board near the top, centred, under the row of the
// lives, the item and the level; the mark in the top right corner. Both in
// the colours of the help board.
const int NOTE_Y = 50;
const int MARK_MARGIN = 6;
const int PADDING_X = 6;
const int PADDING_Y = 4;

void board(BITMAP* target, FONT* font, int left, int top, const std::string& text, int textColour)
{
    const int w = text_length(font, text.c_str()) + 2 * PADDING_X;
    const int h = text_height(font) + 2 * PADDING_Y;
    rectfill(target, left, top, left + w - 1, top + h - 1, makecol(40, 30, 34));
    rect(target, left, top, left + w - 1, top + h - 1, makecol(140, 106, 3));
    textprintf_ex(target, font, left + PADDING_X, top + PADDING_Y, textColour, -1, "%s", text.c_str());
}

}

void ScreenNotes::showNote(const std::string& text, int ticks)
{
    dirty = dirty || text != noteText || noteTicksLeft == 0;
    noteText = text;
    noteTicksLeft = ticks;
}

void ScreenNotes::setMark(const std::string& text)
{
    if (text == markText)
        return;
    markText = text;
    dirty = true;
}

void ScreenNotes::tick()
{
    if (noteTicksLeft == 0)
        return;
    if (--noteTicksLeft == 0) {
        noteText.clear();
        dirty = true;
    }
}

void ScreenNotes::draw(BITMAP* target, FONT* font)
{
    dirty = false;
    if (!noteText.empty()) {
        const int w = text_length(font, noteText.c_str()) + 2 * PADDING_X;
        board(target, font, (target->w - w) / 2, NOTE_Y, noteText, makecol(255, 255, 255));
    }
    if (!markText.empty()) {
        const int w = text_length(font, markText.c_str()) + 2 * PADDING_X;
        board(target, font, target->w - w - MARK_MARGIN, MARK_MARGIN, markText, makecol(255, 214, 64));
    }
}
