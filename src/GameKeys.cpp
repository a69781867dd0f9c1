/*
 * Turns the library's live key array into one mask of held buttons, a bit per button, through a
 * single table that also supplies scancodes and names. read() takes the snapshot and isDown()
 * answers from it, so answers stay the same until the next read(). During playback the mask comes
 * from the caller instead of the keyboard.
 */
#include "GameKeys.h"

#include <allegro.h>

namespace {

struct GameKey
{
    BUTTON button;
    int scancode;
    const char* name;
};

// clang-format off
const GameKey GAME_KEYS[] = {
    {BUTTON_LEFT,  KEY_LEFT,  "LEFT"},
    {BUTTON_RIGHT, KEY_RIGHT, "RIGHT"},
    {BUTTON_UP,    KEY_UP,    "UP"},
    {BUTTON_JUMP,  KEY_SPACE, "SPACE"},
    {BUTTON_ITEM,  KEY_C,     "C"},
    {BUTTON_QUIT,  KEY_ESC,   "ESC"},
};
// clang-format on

const GameKey* gameKey(BUTTON button)
{
    for (const GameKey& k : GAME_KEYS)
        if (k.button == button)
            return &k;
    return nullptr;
}

}

GameKeys::GameKeys() : down(0), playingBack(false), playedButtons(0) {}

void GameKeys::read()
{
    if (playingBack) {
        down = playedButtons;
        return;
    }
    down = 0;
    for (const GameKey& k : GAME_KEYS)
        if (key[k.scancode])
            down |= 1u << k.button;
}

bool GameKeys::isDown(BUTTON button) const
{
    // The range is tested first because shifting by a negative or too large count is undefined.
    return button >= 0 && button < BUTTON_COUNT && (down & (1u << button)) != 0;
}

void GameKeys::playBack(bool on, unsigned buttons)
{
    // Takes effect at the next read(); until then down keeps its old buttons.
    playingBack = on;
    playedButtons = buttons;
}

int GameKeys::keyOf(BUTTON button)
{
    const GameKey* k = gameKey(button);
    return k ? k->scancode : 0;
}

std::string GameKeys::keyName(BUTTON button) const
{
    const GameKey* k = gameKey(button);
    return k ? k->name : "";
}

std::vector<std::pair<std::string, std::string>> GameKeys::keysInForce() const
{
    return {
        {keyName(BUTTON_LEFT) + " / " + keyName(BUTTON_RIGHT), "walk"},
        {keyName(BUTTON_UP), "held: the hook goes up"},
        {keyName(BUTTON_JUMP), "jump; go on from a screen"},
        {keyName(BUTTON_ITEM), "use the item"},
        {keyName(BUTTON_QUIT), "quit"},
    };
}
