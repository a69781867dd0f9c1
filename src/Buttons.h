// The player's logical buttons, and what the World asks of whatever reads
// them: the buttons down in each input frame, and the words the help board
// and the pause band show for them. The World never sees a key binding or a
// settings file; the desktop's Controls reads the keys and pads behind this.
#ifndef POUNCE_BUTTONS_H
#define POUNCE_BUTTONS_H

#include <string>
#include <utility>
#include <vector>

enum BUTTON
{
    BUTTON_LEFT = 0,
    BUTTON_RIGHT,
    BUTTON_UP,
    BUTTON_JUMP,   // also moves on from a screen
    BUTTON_ITEM,
    BUTTON_PAUSE,
    BUTTON_RESTART,
    BUTTON_QUIT,   // Esc, never rebound
    BUTTON_HELP,   // F1, never rebound
    // Space and Enter when they are not the jump key: they go on from every
    // screen, as the jump button does. Never rebound; nothing in play.
    BUTTON_GO_ON,
    BUTTON_COUNT
};

// The buttons a player may put on keys of their own, in the order of the
// settings file; BUTTON_QUIT is not among them.
const int BINDABLE_BUTTONS = BUTTON_QUIT;

class ButtonSource
{
public:
    virtual ~ButtonSource() = default;

    // Reads the buttons of this input frame; the World calls it once at the
    // start of every userInput.
    virtual void read() = 0;
    virtual bool isDown(BUTTON button) const = 0;

    // The buttons of the last read as a mask, bit n for button n, for a
    // recording. A replay puts its recorded buttons in place of the player's:
    // every read() then gives exactly these, until playBack(false).
    virtual unsigned buttonMask() const = 0;
    virtual void playBack(bool on, unsigned buttons = 0) = 0;

    // Every key in force and what it does, one pair per line of the help
    // board; the readable name of the key that presses a button.
    virtual std::vector<std::pair<std::string, std::string>> keysInForce() const = 0;
    virtual std::string keyName(BUTTON button) const = 0;
};

#endif
