// The controls screen: every play action with its key and pad button. Pick
// one, then press the key or the pad button it is to have. A key the game
// keeps for itself, or one another action already has, is refused on the
// spot with the reason, and the screen waits for another key; Esc leaves
// the action as it was. What is chosen is in force at once and saved in the
// [keys] section. Borrows the controls, the settings, the font and the
// backdrop.
#ifndef POUNCE_CONTROLSSCREEN_H
#define POUNCE_CONTROLSSCREEN_H

#include "Buttons.h"
#include "menus/Menu.h"
#include "menus/MenuKeys.h"
#include "menus/Screen.h"

#include <string>

class Controls;
class Settings;

class ControlsScreen : public Screen
{
public:
    ControlsScreen(Controls& controls, Settings& settings, FONT* font, BITMAP* backdrop);

    void input() override;
    bool hasNewPicture() const override { return look() != drawnLook; }
    void draw(BITMAP* buffer) override;
    bool done() const override { return leaving; }
    void close() override { leaving = true; }

    // Why the key cannot go on the button, "" when it can.
    static std::string refusal(const Controls& controls, BUTTON button, int scancode);
    // The same for a pad button.
    static std::string padRefusal(const Controls& controls, BUTTON button, int padButton);

    // The choices, as the screen makes them once a key or button is pressed:
    // false (and the reason in message()) when refused.
    bool chooseKey(BUTTON button, int scancode);
    bool choosePadButton(BUTTON button, int padButton);
    // Every key and pad button back to the game's own, saved.
    void restoreDefaults();

    Menu& menu() { return entries; }
    // The button waiting for its key, BUTTON_COUNT when none.
    BUTTON capturing() const { return waitingFor; }
    const std::string& message() const { return note; }

private:
    void refreshValues();
    void capture();
    void save(BUTTON button);
    std::string look() const;

    Controls& controls;
    Settings& settings;
    FONT* font;
    BITMAP* backdrop;
    Menu entries;
    MenuKeys keys;
    BUTTON waitingFor;
    bool captureArmed;   // every key has been let go since the pick
    bool confirming;
    bool leaving;
    std::string note;
    std::string drawnLook;
};

#endif
