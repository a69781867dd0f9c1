// The keys the game keeps for itself, whatever the player's bindings: one
// table that the controls read Esc, F1 and Pause from and check the player's
// keys against, that the window keys and the sound keys act on, and that the
// help board lists. Owns nothing; the key states are the library's.
#ifndef POUNCE_KEPTKEYS_H
#define POUNCE_KEPTKEYS_H

#include <string>
#include <utility>
#include <vector>

enum KEPT_ACTION
{
    KEPT_QUIT,
    KEPT_HELP,
    KEPT_PAUSE,
    KEPT_WINDOW_LARGER,
    KEPT_WINDOW_SMALLER,
    KEPT_FULLSCREEN,
    KEPT_MUSIC_MUTE,
    KEPT_MUSIC_DOWN,
    KEPT_MUSIC_UP,
    KEPT_FX_DOWN,
    KEPT_FX_UP,
    KEPT_TIMER,
    KEPT_GHOST
};

// Whether any key kept for the action is down in the library's key array.
bool keptKeyDown(KEPT_ACTION action);

// The kept keys' lines of the help board and of --help, after the play
// keys': the keys, and what they do.
std::vector<std::pair<std::string, std::string>> keptKeysHelp();

// Why a key cannot carry a play action ("Esc quits"), or nullptr when it is
// no kept key.
const char* keptFor(int scancode);

#endif
