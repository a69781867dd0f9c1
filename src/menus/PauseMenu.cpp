#include "menus/PauseMenu.h"

#include <functional>
#include <string>

namespace {

// In the band across the middle of the play view, right of its title.
const int ROWS_X = 250;
const int ROWS_Y = 138;
const int ROWS_W = 200;
const int ROW_H = 11;

}

PauseMenu::PauseMenu() : entries({"Resume", "Restart level", "Options", "Quit to title"})
{
    entries.place(ROWS_X, ROWS_Y, ROWS_W, ROW_H);
}

unsigned PauseMenu::look() const
{
    return static_cast<unsigned>(std::hash<std::string>()(entries.look()));
}
