// The game's own keys, read from the library's key array: the arrows walk and
// Up holds the hook's throw upward, Space jumps and goes on from every screen,
// C uses the item, Esc quits. A World that nobody hands the player's controls
// plays by these. Owns nothing; the key states are the library's.
#ifndef POUNCE_GAMEKEYS_H
#define POUNCE_GAMEKEYS_H

#include "Buttons.h"

#include <string>
#include <utility>
#include <vector>

class GameKeys : public ButtonSource
{
public:
    GameKeys();

    void read() override;
    bool isDown(BUTTON button) const override;
    unsigned buttonMask() const override { return down; }
    void playBack(bool on, unsigned buttons = 0) override;

    std::vector<std::pair<std::string, std::string>> keysInForce() const override;
    // The library's name of the key ("SPACE"); "" for a button no key presses.
    std::string keyName(BUTTON button) const override;

    // The scancode of a button's key; 0 for a button no key presses.
    static int keyOf(BUTTON button);

private:
    unsigned down;
    bool playingBack;
    unsigned playedButtons;
};

#endif
