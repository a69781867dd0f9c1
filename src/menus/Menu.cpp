/*
 * Keeps a cursor on a list of labelled rows and draws them. take() turns one frame's input into a
 * single outcome, and the order of its checks is their rank: back, pick, up or down, left or
 * right, then the mouse. place() must have run before the mouse can hit a row, as the width starts
 * at 0; entryAt() and draw() share that layout.
 */
#include "menus/Menu.h"

#include <allegro.h>

namespace {

const char* const CURSOR_MARK = ">";
const int LABEL_INDENT = 12;   // room for the cursor's mark

// Worked out at each call, since makecol() depends on the colour depth in force at the time.
int highlight()
{
    return makecol(255, 214, 64);
}

int plain()
{
    return makecol(255, 255, 255);
}

}

Menu::Menu(const std::vector<std::string>& labels)
    : labels(labels), values(labels.size()), at(0), left(0), top(0), width(0), rowH(1)
{}

void Menu::setCursor(int entry)
{
    if (entry >= 0 && entry < size())
        at = entry;
}

MenuOutcome Menu::take(const MenuInput& input)
{
    // With no entries there is no row to index and the wrap below would divide by zero, so only
    // back counts.
    if (size() == 0)
        return {input.back ? MENU_BACK : MENU_NONE, -1, 0};
    if (input.back)
        return {MENU_BACK, at, 0};
    if (input.pick)
        return {MENU_PICKED, at, 0};
    if (input.up || input.down) {
        // Both at once cancel out, as they would on a pad's d-pad.
        if (input.up != input.down) {
            // Up adds size() - 1 instead of taking 1 away, which avoids a negative remainder:
            // among 5 entries, up from 0 gives 4 % 5 = 4.
            at = (at + (input.down ? 1 : size() - 1)) % size();
            return {MENU_MOVED, at, 0};
        }
        return {MENU_NONE, at, 0};
    }
    if ((input.left != input.right) && !values[at].empty())
        return {MENU_CHANGED, at, input.right ? 1 : -1};

    const int pointed = entryAt(input.mouseX, input.mouseY);
    if (pointed < 0)
        return {MENU_NONE, at, 0};
    if (input.click) {
        at = pointed;
        return {MENU_PICKED, at, 0};
    }
    // Only a pointer that moves takes the cursor: one resting over a row
    // must not pull it back from where the keys put it.
    if (input.mouseMoved && pointed != at) {
        at = pointed;
        return {MENU_MOVED, at, 0};
    }
    return {MENU_NONE, at, 0};
}

void Menu::place(int x, int y, int w, int h)
{
    left = x;
    top = y;
    width = w;
    rowH = h > 0 ? h : 1;
}

int Menu::entryAt(int x, int y) const
{
    // The test against top is needed because the division rounds toward zero: with rows 10 high, a
    // point 5 above the first would otherwise land in row 0.
    if (x < left || x >= left + width || y < top)
        return -1;
    const int row = (y - top) / rowH;
    return row < size() ? row : -1;
}

void Menu::draw(BITMAP* target, FONT* font, int valueX) const
{
    for (int i = 0; i < size(); i++) {
        const int y = top + i * rowH;
        const int colour = i == at ? highlight() : plain();
        if (i == at)
            textout_ex(target, font, CURSOR_MARK, left, y, colour, -1);
        textout_ex(target, font, labels[i].c_str(), left + LABEL_INDENT, y, colour, -1);
        if (values[i].empty())
            continue;
        const int x = valueX > 0 ? left + valueX : left + LABEL_INDENT + text_length(font, labels[i].c_str()) + 8;
        textout_ex(target, font, values[i].c_str(), x, y, colour, -1);
    }
}

std::string Menu::look() const
{
    std::string text = std::to_string(at);
    for (int i = 0; i < size(); i++)
        text += "\n" + labels[i] + "\t" + values[i];
    return text;
}
