// The pause band's menu: Resume, Restart level, Options, Quit to title, in
// rows on the band's right, the cursor on Resume each time play pauses.
// Owns its menu; the World draws it through the MenuOverlay it is.
#ifndef POUNCE_PAUSEMENU_H
#define POUNCE_PAUSEMENU_H

#include "World.h"
#include "menus/Menu.h"

enum PAUSE_ENTRY
{
    PAUSE_RESUME,
    PAUSE_RESTART,
    PAUSE_OPTIONS,
    PAUSE_TO_TITLE,
    PAUSE_ENTRY_COUNT
};

class PauseMenu : public MenuOverlay
{
public:
    PauseMenu();

    Menu& menu() { return entries; }
    void reset() { entries.setCursor(PAUSE_RESUME); }

    void draw(BITMAP* target, FONT* font) const override { entries.draw(target, font); }
    unsigned look() const override;

private:
    Menu entries;
};

#endif
