/*
 * Draws the title's rows on a fixed board with a timed note beside one of them; showNote starts
 * the note, tick runs it out, and draw and look read what is left.
 */
#include "menus/TitleMenu.h"

#include <allegro.h>

#include <functional>

namespace {

// A board left of the title's own, over the sky and clear of the cat.
const int BOARD_X = 6;
const int BOARD_Y = 100;
const int BOARD_W = 132;
const int MARGIN = 5;
const int ROW_H = 11;
const int NOTE_X = 74;   // from the rows' left edge, past the longest label it stands beside

}

TitleMenu::TitleMenu()
    : entries({"Play", "Levels", "Editor", "Options", "How to play", "Quit"}), note(), noteEntry(0), noteTicks(0)
{
    entries.place(BOARD_X + MARGIN, BOARD_Y + MARGIN, BOARD_W - 2 * MARGIN, ROW_H);
}

void TitleMenu::reset()
{
    entries.setCursor(TITLE_PLAY);
    note.clear();
    noteTicks = 0;
}

void TitleMenu::tick()
{
    // The first test holds the counter at 0 when no note is up; a note set with 60 goes on the
    // 60th tick.
    if (noteTicks > 0 && --noteTicks == 0)
        note.clear();
}

void TitleMenu::showNote(const std::string& text)
{
    note = text;
    // The row is kept from this moment, so the note stays put when the cursor moves on.
    noteEntry = entries.cursor();
    noteTicks = NOTE_TICKS;
}

void TitleMenu::draw(BITMAP* target, FONT* font) const
{
    // Six rows give 6 * 11 + 10 = 76, so y runs from 100 to 175; the corners are inclusive, hence
    // each - 1.
    const int boardH = entries.size() * ROW_H + 2 * MARGIN;
    rectfill(target, BOARD_X, BOARD_Y, BOARD_X + BOARD_W - 1, BOARD_Y + boardH - 1, makecol(40, 30, 34));
    rect(target, BOARD_X, BOARD_Y, BOARD_X + BOARD_W - 1, BOARD_Y + boardH - 1, makecol(140, 106, 3));
    entries.draw(target, font);
    if (!note.empty())
        textout_ex(target, font, note.c_str(), BOARD_X + MARGIN + NOTE_X, BOARD_Y + MARGIN + noteEntry * ROW_H,
                   makecol(192, 192, 192), -1);
}

unsigned TitleMenu::look() const
{
    return static_cast<unsigned>(std::hash<std::string>()(entries.look() + "\n" + note));
}
