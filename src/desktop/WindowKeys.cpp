/*
 * Turns key presses and saved settings into calls on the display. A change runs in a fixed order:
 * the display acts, windowChanged() checks that a screen still exists, and then the display's
 * resulting state is stored and saved. A change that leaves no screen therefore exits before it
 * reaches the settings.
 */
#include "desktop/WindowKeys.h"

#include "desktop/CommandLine.h"
#include "desktop/DesktopEvents.h"
#include "desktop/Display.h"
#include "desktop/KeptKeys.h"
#include "desktop/Settings.h"

#include <allegro.h>

#include <cstdlib>

namespace {

const char* const DISPLAY_SECTION = "display";
const char* const SCALE_SETTING = "scale";
const char* const FULLSCREEN_SETTING = "fullscreen";

}

WindowKeys::WindowKeys(Display& display, Settings& settings) : display(display), settings(settings) {}

bool WindowKeys::openWindow(const CommandLine& line)
{
    const int savedScale = settings.getInt(DISPLAY_SECTION, SCALE_SETTING, 1, 1, CommandLine::SCALE_MAX);
    const bool savedFullscreen = settings.getBool(DISPLAY_SECTION, FULLSCREEN_SETTING, false);
    // A scale on the command line beats the saved one and is not stored here; its fullscreen flag
    // can only turn fullscreen on, not override a saved true.
    const int scale = line.scale != CommandLine::SCALE_UNSET ? line.scale : savedScale;
    return display.open(scale, line.fullscreen || savedFullscreen);
}

void WindowKeys::poll()
{
    const bool alt = key[KEY_ALT] || key[KEY_ALTGR];
    // All three latches are fed before any return, so each sees its key on every poll.
    const bool grow = larger.pressed(keptKeyDown(KEPT_WINDOW_LARGER));
    const bool shrink = smaller.pressed(keptKeyDown(KEPT_WINDOW_SMALLER));
    const bool switchMode = fullscreen.pressed(keptKeyDown(KEPT_FULLSCREEN) || (alt && key[KEY_ENTER]));
    if (!grow && !shrink && !switchMode)
        return;

    // One action a poll: fullscreen wins over a size key, and growing wins over shrinking.
    if (switchMode)
        setFullscreen(!display.isFullscreen());
    else
        stepScale(grow ? 1 : -1);
}

void WindowKeys::stepScale(int step)
{
    display.stepScale(step);
    windowChanged();
    settings.setInt(DISPLAY_SECTION, SCALE_SETTING, display.getScale());
    settings.save();
}

void WindowKeys::setFullscreen(bool on)
{
    display.setFullscreen(on);
    windowChanged();
    settings.setBool(DISPLAY_SECTION, FULLSCREEN_SETTING, display.isFullscreen());
    settings.save();
}

void WindowKeys::windowChanged()
{
    if (!screen) {
        allegro_message("The window could not be opened again: %s", allegro_error);
        std::exit(-1);
    }
    // Nothing the player did: the old window went away under the new one.
    DesktopEvents::takeFocusLoss();
}
