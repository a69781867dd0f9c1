/*
 * Passes each frame of the pause menu on to the World, as plain input or as the buttons a pick
 * stands for.
 */
#include "shell/PauseScreen.h"

#include "shell/PlayScreen.h"
#include "shell/ShellPages.h"

PauseScreen::PauseScreen(PlayScreen& playScreen) : play(playScreen) {}

bool PauseScreen::done() const
{
    return play.done();
}

void PauseScreen::input()
{
    const MenuOutcome outcome = entries.menu().take(play.menuInput());
    if (outcome.event != MENU_PICKED) {
        // The World gets its input even without a pick, so its own keys keep working and the frame
        // is recorded.
        play.worldInput(0, 0);
        return;
    }
    // The key that picked must not jump once play goes on.
    play.waitForRelease();
    const unsigned pickButtons = PlayScreen::PICK_BUTTONS;
    const unsigned goOn = 1u << BUTTON_PAUSE;
    switch (outcome.entry) {
    case PAUSE_RESUME: play.worldInput(pickButtons | goOn, goOn); break;
    case PAUSE_RESTART: play.worldInput(pickButtons | goOn, goOn | (1u << BUTTON_RESTART)); break;
    case PAUSE_OPTIONS:
        // The World takes this frame before the options cover the band, without the key that
        // picked.
        play.worldInput(pickButtons, 0);
        openOptions(play);
        break;
    case PAUSE_TO_TITLE: play.worldInputToTitle(); break;
    default: play.worldInput(0, 0); break;
    }
}
