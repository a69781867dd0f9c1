/*
 * Ties the keys the game keeps for itself to their actions in one table, searched both ways: from
 * an action to its keys, and from a key to the reason it is taken. The help is a separate list, so
 * a changed key must be changed in both.
 */
#include "desktop/KeptKeys.h"

#include <allegro.h>

namespace {

struct KeptKey
{
    int scancode;
    KEPT_ACTION action;
    const char* why;
};

// An action may have several rows, as = and keypad + do; a scancode needs just one, since keptFor
// stops at the first match.
const KeptKey KEPT_KEYS[] = {
    {KEY_ESC, KEPT_QUIT, "Esc quits"},
    {KEY_F1, KEPT_HELP, "F1 shows the help"},
    {KEY_PAUSE, KEPT_PAUSE, "Pause always pauses"},
    {KEY_EQUALS, KEPT_WINDOW_LARGER, "= makes the window larger"},
    {KEY_PLUS_PAD, KEPT_WINDOW_LARGER, "keypad + makes the window larger"},
    {KEY_MINUS, KEPT_WINDOW_SMALLER, "- makes the window smaller"},
    {KEY_MINUS_PAD, KEPT_WINDOW_SMALLER, "keypad - makes the window smaller"},
    {KEY_F11, KEPT_FULLSCREEN, "F11 switches fullscreen"},
    {KEY_M, KEPT_MUSIC_MUTE, "M mutes the music"},
    {KEY_F5, KEPT_MUSIC_DOWN, "F5 turns the music down"},
    {KEY_F6, KEPT_MUSIC_UP, "F6 turns the music up"},
    {KEY_F7, KEPT_FX_DOWN, "F7 turns the effects down"},
    {KEY_F8, KEPT_FX_UP, "F8 turns the effects up"},
    {KEY_T, KEPT_TIMER, "T shows the timer"},
    {KEY_G, KEPT_GHOST, "G shows the ghost"},
};

}

std::vector<std::pair<std::string, std::string>> keptKeysHelp()
{
    return {
        {"ESC", "quit"},
        {"F1", "this help"},
        {"= / -", "window larger / smaller"},
        {"F11 / ALT+ENTER", "fullscreen"},
        {"M", "music on / off"},
        {"F5 / F6", "music quieter / louder"},
        {"F7 / F8", "effects quieter / louder"},
        {"T", "timer on / off"},
        {"G", "ghost of your best on / off"},
    };
}

// Reads Allegro's live key array, so the answer stays true for as long as a key is held, not once
// per press.
bool keptKeyDown(KEPT_ACTION action)
{
    for (const KeptKey& k : KEPT_KEYS)
        if (k.action == action && key[k.scancode])
            return true;
    return false;
}

// Null means that the key is not in the table.
const char* keptFor(int scancode)
{
    for (const KeptKey& k : KEPT_KEYS)
        if (k.scancode == scancode)
            return k.why;
    return nullptr;
}
