// The level select as a whole-window screen: the set shown (Left and Right
// change it), the item for practice (drawn at random, or one picked once a
// level is finished), Continue at the furthest level reached, then the set's
// levels, each with the best time per item and a mark for finished or
// locked, and Back. A pick that plays leaves the screen with the pick; one
// that cannot says why. Borrows the level select, the controls (for the
// menu's keys), the font and the backdrop.
#ifndef POUNCE_LEVELSELECTSCREEN_H
#define POUNCE_LEVELSELECTSCREEN_H

#include "menus/LevelSelect.h"
#include "menus/Menu.h"
#include "menus/MenuKeys.h"
#include "menus/Screen.h"

#include <string>

class Controls;

class LevelSelectScreen : public Screen
{
public:
    // The rows before the levels, and Back after them.
    enum ROW
    {
        ROW_SET,
        ROW_ITEM,
        ROW_CONTINUE,
        ROW_FIRST_LEVEL
    };

    LevelSelectScreen(LevelSelect& levels, const Controls& controls, FONT* font, BITMAP* backdrop, int set = 0);

    void input() override;
    // One frame's input as the menu takes it (input() reads the keys).
    void take(const MenuInput& input);
    bool hasNewPicture() const override;
    void draw(BITMAP* buffer) override;
    bool done() const override { return leaving || pick.plays(); }
    void close() override { leaving = true; }

    // What the player chose to play; plays() false when they went back.
    const LevelPick& chosen() const { return pick; }
    int shownSet() const { return set; }
    int chosenItem() const { return item; }
    const Menu& menu() const { return entries; }
    const std::string& getNote() const { return note; }
    std::string look() const;

private:
    void buildRows();
    int backRow() const;

    LevelSelect& levels;
    FONT* font;
    BITMAP* backdrop;
    MenuKeys keys;
    Menu entries;
    int set;
    int item;
    LevelPick pick;
    bool leaving;
    std::string note;
    std::string drawnLook;
};

#endif
