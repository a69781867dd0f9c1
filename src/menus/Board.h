// The look the menu screens share with the help board: the title picture
// behind, a dark board with a brass edge, the screen's name in gold and a
// line of hints at the foot. Draws only; owns nothing.
#ifndef POUNCE_BOARD_H
#define POUNCE_BOARD_H

#include <string>

struct BITMAP;
struct FONT;

namespace board {

// Where the rows of a screen's menu start and how far apart they are.
const int LEFT = 18;
const int ROWS_TOP = 46;
const int ROW_H = 14;
const int VALUE_X = 230;   // the values' column, from the rows' left edge
const int WIDTH = 444;

// backdrop may be null (black behind the board).
void draw(BITMAP* target, BITMAP* backdrop, FONT* font, const std::string& title, const std::string& hint);
// A message line above the hints (a refusal, a question), in light grey.
void message(BITMAP* target, FONT* font, const std::string& text);

int gold();

}

#endif
