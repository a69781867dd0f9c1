#include "shell/TitleScreen.h"

#include "desktop/Controls.h"
#include "levels/GameChoice.h"
#include "shell/PlayScreen.h"
#include "shell/ShellPages.h"

TitleScreen::TitleScreen(PlayScreen& playScreen) : play(playScreen) {}

bool TitleScreen::done() const
{
    return play.done();
}

void TitleScreen::input()
{
    const ShellParts& parts = play.shellParts();
    MenuOutcome outcome = entries.menu().take(play.menuInput());
    // A game the level select chose starts as Play starts the usual one.
    if (play.levelChoice().takeStart())
        outcome = MenuOutcome{MENU_PICKED, TITLE_PLAY, 0};
    const bool picked = outcome.event == MENU_PICKED;
    const unsigned goOn = (1u << BUTTON_JUMP) | (1u << BUTTON_GO_ON);
    unsigned added = 0;
    // Space or Enter that picked Play is seen too, so that, still held, it
    // does not go on from the pre-level screen as well.
    if (picked && outcome.entry == TITLE_PLAY) {
        parts.controls->read();
        added = (1u << BUTTON_JUMP) | (parts.controls->buttonMask() & goOn);
    } else if (picked && outcome.entry == TITLE_HOW_TO_PLAY)
        added = 1u << BUTTON_HELP;
    else if (picked && outcome.entry == TITLE_QUIT)
        added = 1u << BUTTON_QUIT;
    const bool asUsual = outcome.entry == TITLE_PLAY && !picked;
    play.worldInput(asUsual ? 0 : goOn, added);
    // The Space or Enter that opened the help must not close it again at
    // once: the World hears the keys again once they are let go.
    if (picked && outcome.entry == TITLE_HOW_TO_PLAY)
        play.waitForRelease();
    if (picked && parts.world->getGameState() == WS_START)
        open(outcome.entry);
}

void TitleScreen::open(int entry)
{
    switch (entry) {
    case TITLE_OPTIONS: openOptions(play); break;
    case TITLE_LEVELS: openLevelSelect(play); break;
    case TITLE_EDITOR: openEditor(play); break;
    default: break;
    }
}
