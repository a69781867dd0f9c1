// The player's controls: once per input frame the keyboard, read through the
// player's key bindings, and any gamepads, read through the library's
// joystick state, become one set of logical buttons the World acts on. Owns
// nothing but its bindings; the key and joystick states are the library's.
#ifndef POUNCE_CONTROLS_H
#define POUNCE_CONTROLS_H

#include "Buttons.h"

#include <string>
#include <utility>
#include <vector>

class Settings;

class Controls : public ButtonSource
{
public:
    // The game's own keys (the defaults) and the library's joystick poll.
    Controls();

    // Takes the [keys] section of the settings. A name that is not a key,
    // names a key the game keeps for itself (Esc, F1, the window and sound
    // keys) or a key another action already has leaves that action on its
    // default, with one line on stderr.
    void loadBindings(const Settings& settings);
    int getBinding(BUTTON button) const;
    // A key chosen on the controls screen, in force at once; the screen has
    // refused kept keys and keys another action has.
    void setBinding(BUTTON button, int scancode);
    static int defaultBinding(BUTTON button);

    // The pad buttons that jump, use the item and pause.
    int getPadJump() const { return padJump; }
    int getPadItem() const { return padItem; }
    int getPadPause() const { return padPause; }
    // The pad button of jump, item or pause; -1 for the actions the stick
    // does. Setting one of the others does nothing.
    int getPadButton(BUTTON button) const;
    void setPadButton(BUTTON button, int padButton);
    static int defaultPadButton(BUTTON button);

    // Reads the keyboard and the pads into the buttons; once per frame.
    void read() override;
    bool isDown(BUTTON button) const override;

    // A replay's buttons stand in for the keys and the pads.
    unsigned buttonMask() const override;
    void playBack(bool on, unsigned buttons = 0) override;

    // Whether a pad answered the last read (no pad, or one unplugged, is no
    // error: the keyboard goes on alone).
    bool padSeen() const { return padAnswered; }

    // The joystick poll; the library's poll_joystick unless a test puts its
    // own in. Answers 0 when the pads' state is fresh.
    typedef int (*PadPoll)();
    void setPadPoll(PadPoll poll) { pollPads = poll; }

    // The settings name of a button ("left", "jump", ...), "" for quit.
    static const char* nameOf(BUTTON button);
    // The scancode of a key name ("LEFT", "space", "F3", "KEY_A"); 0 when the
    // name is no key.
    static int keyNamed(const std::string& name);
    // The readable name of a scancode ("LEFT"); "" for none.
    static std::string nameOfKey(int scancode);

    // Any key or pad button down (the library's key and joystick states):
    // it ends the title's demo.
    static bool anyInputDown();
    // The keys in force as --help lists them, the player's own from the
    // settings file among them; "" when the library cannot start without a
    // display, which its configuration routines need.
    static std::string playerKeysText();

    // Every key in force and what it does, one pair per line, for the help
    // screen and --help.
    std::vector<std::pair<std::string, std::string>> keysInForce() const override;
    std::string keysInForceText() const;
    std::string keyName(BUTTON button) const override { return nameOfKey(getBinding(button)); }

private:
    void readPads();

    int bindings[BINDABLE_BUTTONS];
    int padJump;
    int padItem;
    int padPause;
    bool down[BUTTON_COUNT];
    bool padAnswered;
    PadPoll pollPads;
    bool playingBack;
    unsigned playedButtons;
};

#endif
