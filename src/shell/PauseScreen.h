// The pause band's menu over the World: the World still takes P, Pause, Esc
// and F1 itself; a pick hands it the buttons that do the same (pause to go
// on, and restart), so that a recording plays back the same; Options opens
// its screen over the band. Owns the menu the World draws; borrows the play
// screen.
#ifndef POUNCE_PAUSE_SCREEN_H
#define POUNCE_PAUSE_SCREEN_H

#include "menus/PauseMenu.h"
#include "menus/Screen.h"

class PlayScreen;

class PauseScreen : public Screen
{
public:
    explicit PauseScreen(PlayScreen& play);

    PauseMenu& menu() { return entries; }

    void input() override;
    bool hasNewPicture() const override { return false; }
    void draw(BITMAP*) override {}
    bool done() const override;
    bool isOverlay() const override { return true; }

private:
    PlayScreen& play;
    PauseMenu entries;
};

#endif
