// The title's menu over the World: it has each frame's keys before the
// World. With the cursor on Play the World takes them as it always has
// (Space starts the game); elsewhere the jump button (and Space and Enter
// beside it) waits, and a pick hands the World the button that does it (jump
// to play, F1's help, Esc's quit), the way a replay hands it recorded ones,
// so that a recording starts with the same press. Levels, Editor and Options
// open their screens over it. Owns the menu the World draws; borrows the
// play screen.
#ifndef POUNCE_TITLE_SCREEN_H
#define POUNCE_TITLE_SCREEN_H

#include "menus/Screen.h"
#include "menus/TitleMenu.h"

class PlayScreen;

class TitleScreen : public Screen
{
public:
    explicit TitleScreen(PlayScreen& play);

    TitleMenu& menu() { return entries; }

    void input() override;
    bool hasNewPicture() const override { return false; }
    void draw(BITMAP*) override {}
    bool done() const override;
    bool isOverlay() const override { return true; }

private:
    // A pick that opens a screen over the title.
    void open(int entry);

    PlayScreen& play;
    TitleMenu entries;
};

#endif
