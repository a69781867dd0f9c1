// The title's menu beside its blinking prompt: Play, Levels, Editor,
// Options, How to play, Quit, in a small board drawn in the game's own style.
// Its cursor rests on Play whenever the title comes back, so Space starts
// the game at once as it always has. A short note can stand beside the
// entry under the cursor for a few seconds. Owns its menu; the World draws it through the
// MenuOverlay it is.
#ifndef POUNCE_TITLEMENU_H
#define POUNCE_TITLEMENU_H

#include "World.h"
#include "menus/Menu.h"

#include <string>

enum TITLE_ENTRY
{
    TITLE_PLAY,
    TITLE_LEVELS,
    TITLE_EDITOR,
    TITLE_OPTIONS,
    TITLE_HOW_TO_PLAY,
    TITLE_QUIT,
    TITLE_ENTRY_COUNT
};

class TitleMenu : public MenuOverlay
{
public:
    // How long a note stays: three seconds.
    static constexpr int NOTE_TICKS = 60;

    TitleMenu();

    Menu& menu() { return entries; }
    const Menu& menu() const { return entries; }
    // The title is shown afresh: the cursor goes back to Play, a note away.
    void reset();
    // One tick of the title: a note counts down.
    void tick();
    void showNote(const std::string& text);
    const std::string& getNote() const { return note; }

    void draw(BITMAP* target, FONT* font) const override;
    unsigned look() const override;

private:
    Menu entries;
    std::string note;
    int noteEntry;
    int noteTicks;
};

#endif
