// The window's own keys and the [display] settings they keep: = and keypad +
// grow the window, - and keypad - shrink it, F11 and Alt+Enter switch
// fullscreen; what the player chooses is saved at once (scale, fullscreen).
// Borrows the display and the settings.
#ifndef POUNCE_WINDOWKEYS_H
#define POUNCE_WINDOWKEYS_H

#include "desktop/PressLatch.h"

class CommandLine;
class Display;
class Settings;

class WindowKeys
{
public:
    WindowKeys(Display& display, Settings& settings);

    // Opens the window as the command line asks, else as the player left it,
    // else at the display's own size. False when no window could be opened
    // (allegro_error says why).
    bool openWindow(const CommandLine& line);

    // Reads the keys from the library's key array, each acting once per
    // press. A window that cannot be opened again after a change ends the
    // game with a message box, as one that cannot be opened at all does.
    void poll();

    // What the keys do, for the options screen: one step of the window's
    // factor, or fullscreen on or off, kept in the settings at once.
    void stepScale(int step);
    void setFullscreen(bool on);

private:
    void windowChanged();

    Display& display;
    Settings& settings;
    PressLatch larger;
    PressLatch smaller;
    PressLatch fullscreen;
};

#endif
