/*
 * Shows the options as a menu and puts each change into force at once. input() refreshes the
 * values that can change from outside, lets the menu judge the frame, and sends changes and picks
 * to change(), which tells them apart by the step: 0 for a pick, -1 or +1 for Left or Right. While
 * controlsScreen exists, it has the input and the drawing to itself. Sound, view and play options
 * are stored in the settings and saved after a change; the window options go to the window object
 * alone.
 */
#include "menus/OptionsScreen.h"

#include "FXLib.h"
#include "desktop/Settings.h"
#include "desktop/SoundSettings.h"
#include "menus/Board.h"
#include "menus/ControlsScreen.h"

#include <allegro.h>

namespace {

const char* const VIEW_SECTION = "view";
const char* const LOOK_AHEAD = "look_ahead";
const char* const PLAY_HUD = "play_hud";
const char* const CENTRE_SMALL = "centre_small_levels";
const char* const PLAY_SECTION = "play";
const char* const SPEED = "speed";
const char* const INFINITE_LIVES = "infinite_lives";

const bool LOOK_AHEAD_DEFAULT = false;
const bool PLAY_HUD_DEFAULT = true;
const bool CENTRE_SMALL_DEFAULT = false;
const bool INFINITE_LIVES_DEFAULT = false;

const char* const HINT = "Up/Down: choose  Left/Right: change  Esc: back";
const char* const ASK_DEFAULTS = "Every option back as it came? Space/Enter: yes  Esc: no";

const char* onOff(bool on)
{
    return on ? "On" : "Off";
}

std::string percent(int value)
{
    return std::to_string(value) + " %";
}

int clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

}

OptionsScreen::OptionsScreen(WindowChoice& window, FXLib& sounds, Controls& controls, Settings& settings, FONT* font,
                             BITMAP* backdrop)
    : window(window), sounds(sounds), controls(controls), settings(settings), font(font), backdrop(backdrop),
      entries({"Window scale", "Fullscreen", "Music volume", "Effects volume", "Music", "Look ahead",
               "Item and level display", "Centre small levels", "Game speed", "Infinite lives", "Controls", "Defaults",
               "Back"}),
      keys(controls), confirming(false), leaving(false), controlsShown(false)
{
    entries.place(board::LEFT, board::ROWS_TOP, board::WIDTH, board::ROW_H);
    refreshValues();
}

OptionsScreen::~OptionsScreen() = default;

bool OptionsScreen::flag(const char* section, const char* name, bool fallback) const
{
    return settings.getBool(section, name, fallback);
}

void OptionsScreen::setFlag(const char* section, const char* name, bool on)
{
    settings.setBool(section, name, on);
    settings.save();
}

// The values the window and sound keys can change while the screen is up.
void OptionsScreen::refreshKeyValues()
{
    entries.setValue(OPTION_SCALE, std::to_string(window.scale()) + "x");
    entries.setValue(OPTION_FULLSCREEN, onOff(window.fullscreen()));
    entries.setValue(OPTION_MUSIC_VOLUME, percent(sounds.getMusicVolume()));
    entries.setValue(OPTION_FX_VOLUME, percent(sounds.getFxVolume()));
    entries.setValue(OPTION_MUSIC, onOff(!sounds.isMusicMuted()));
}

// Read from the settings only when the screen opens and after a change: a
// garbled value is told once, not every frame.
void OptionsScreen::refreshValues()
{
    refreshKeyValues();
    entries.setValue(OPTION_LOOK_AHEAD, onOff(flag(VIEW_SECTION, LOOK_AHEAD, LOOK_AHEAD_DEFAULT)));
    entries.setValue(OPTION_PLAY_HUD, onOff(flag(VIEW_SECTION, PLAY_HUD, PLAY_HUD_DEFAULT)));
    entries.setValue(OPTION_CENTRE_SMALL, onOff(flag(VIEW_SECTION, CENTRE_SMALL, CENTRE_SMALL_DEFAULT)));
    // The division drops the remainder, so a speed between two steps shows as the lower one: were
    // the step 10, 87 would show as 80. change() rounds the same way and so steps from the value
    // the player sees.
    entries.setValue(OPTION_SPEED, percent(settings.getInt(PLAY_SECTION, SPEED, SPEED_MAX, SPEED_MIN, SPEED_MAX) /
                                           SPEED_STEP * SPEED_STEP));
    entries.setValue(OPTION_INFINITE_LIVES, onOff(flag(PLAY_SECTION, INFINITE_LIVES, INFINITE_LIVES_DEFAULT)));
}

// Only what this change changes is saved: a --mute of the command line stays
// its run's own.
void OptionsScreen::changeSound(int entry, int step)
{
    // The sound state is written down once before the setters and once after them. takeChanges()
    // gets both, so that the value changed here can be told from those that merely differ from the
    // settings.
    Settings before("");
    writeSoundSettings(sounds, before);
    // A pick, with step 0, counts as one step up. The volume stops at 0 and 100 and does not come
    // round.
    if (entry == OPTION_MUSIC_VOLUME)
        sounds.setMusicVolume(clamp(sounds.getMusicVolume() + (step ? step : 1) * VOLUME_STEP, 0, 100));
    else if (entry == OPTION_FX_VOLUME)
        sounds.setFxVolume(clamp(sounds.getFxVolume() + (step ? step : 1) * VOLUME_STEP, 0, 100));
    else
        sounds.setMusicMuted(!sounds.isMusicMuted());
    Settings after("");
    writeSoundSettings(sounds, after);
    settings.takeChanges(before, after);
    settings.save();
}

void OptionsScreen::change(OPTION_ENTRY entry, int step)
{
    switch (entry) {
    case OPTION_SCALE: {
        // A pick steps up and comes round to 1x after the largest.
        const int wanted = step != 0 ? window.scale() + step : (window.scale() % window.maxScale()) + 1;
        if (window.fullscreen())
            note = "The window scale is for the window, not fullscreen";
        else if (wanted >= 1 && wanted <= window.maxScale() && wanted != window.scale())
            window.stepScale(wanted - window.scale());
        break;
    }
    case OPTION_FULLSCREEN: window.setFullscreen(!window.fullscreen()); break;
    case OPTION_MUSIC_VOLUME:
    case OPTION_FX_VOLUME:
    case OPTION_MUSIC: changeSound(entry, step); break;
    case OPTION_LOOK_AHEAD:
        setFlag(VIEW_SECTION, LOOK_AHEAD, !flag(VIEW_SECTION, LOOK_AHEAD, LOOK_AHEAD_DEFAULT));
        break;
    case OPTION_PLAY_HUD: setFlag(VIEW_SECTION, PLAY_HUD, !flag(VIEW_SECTION, PLAY_HUD, PLAY_HUD_DEFAULT)); break;
    case OPTION_CENTRE_SMALL:
        setFlag(VIEW_SECTION, CENTRE_SMALL, !flag(VIEW_SECTION, CENTRE_SMALL, CENTRE_SMALL_DEFAULT));
        break;
    case OPTION_SPEED: {
        const int now = settings.getInt(PLAY_SECTION, SPEED, SPEED_MAX, SPEED_MIN, SPEED_MAX) / SPEED_STEP * SPEED_STEP;
        // A pick steps down and comes round to full speed after the slowest.
        int next = now + (step != 0 ? step : -1) * SPEED_STEP;
        // Only a pick comes round. Left at the slowest speed also falls below SPEED_MIN, but the
        // clamp holds it there.
        if (step == 0 && next < SPEED_MIN)
            next = SPEED_MAX;
        settings.setInt(PLAY_SECTION, SPEED, clamp(next, SPEED_MIN, SPEED_MAX));
        settings.save();
        break;
    }
    case OPTION_INFINITE_LIVES:
        setFlag(PLAY_SECTION, INFINITE_LIVES, !flag(PLAY_SECTION, INFINITE_LIVES, INFINITE_LIVES_DEFAULT));
        break;
    case OPTION_CONTROLS:
        // Controls, Defaults and Back are given no value, so the menu reports no Left or Right on
        // them; the step tests hold them to picks in any case. The new screen takes over from the
        // next input().
        if (step == 0)
            controlsScreen.reset(new ControlsScreen(controls, settings, font, backdrop));
        break;
    case OPTION_DEFAULTS:
        if (step != 0)
            break;
        // The first pick only asks, and a second one with the question still open restores. Moving
        // the cursor or going back closes the question, in input().
        if (confirming) {
            confirming = false;
            restoreDefaults();
        } else {
            confirming = true;
            note = ASK_DEFAULTS;
        }
        break;
    case OPTION_BACK:
        if (step == 0)
            leaving = true;
        break;
    default: break;
    }
    // The rows are read back from their sources, not set to the wanted value, so a scale step that
    // was turned down does not show as made.
    refreshValues();
}

void OptionsScreen::restoreDefaults()
{
    // Fullscreen is left first, as the scale belongs to the window; change() does not step it in
    // fullscreen either.
    if (window.fullscreen())
        window.setFullscreen(false);
    if (window.scale() != 1)
        window.stepScale(1 - window.scale());
    Settings before("");
    writeSoundSettings(sounds, before);
    sounds.setMusicVolume(DEFAULT_MUSIC_VOLUME);
    sounds.setFxVolume(DEFAULT_FX_VOLUME);
    sounds.setMusicMuted(false);
    Settings after("");
    writeSoundSettings(sounds, after);
    settings.takeChanges(before, after);
    settings.setBool(VIEW_SECTION, LOOK_AHEAD, LOOK_AHEAD_DEFAULT);
    settings.setBool(VIEW_SECTION, PLAY_HUD, PLAY_HUD_DEFAULT);
    settings.setBool(VIEW_SECTION, CENTRE_SMALL, CENTRE_SMALL_DEFAULT);
    settings.setInt(PLAY_SECTION, SPEED, SPEED_MAX);
    settings.setBool(PLAY_SECTION, INFINITE_LIVES, INFINITE_LIVES_DEFAULT);
    settings.save();
    note = "Every option is back as it came";
    refreshValues();
}

void OptionsScreen::input()
{
    // The frame ends in this branch even when the controls screen has just closed, so one press
    // cannot act on both screens.
    if (controlsScreen) {
        controlsScreen->input();
        if (controlsScreen->done()) {
            controlsScreen.reset();
            // The key that left the controls must not act here too.
            keys.holdAll();
            // Both are reset to get a fresh picture: controlsShown for the next time the controls
            // open, and drawnLook because look() is never empty, so the options are drawn again
            // over the controls.
            controlsShown = false;
            drawnLook.clear();
        }
        return;
    }
    // The sound and window keys may have changed a value since the last frame.
    refreshKeyValues();
    const MenuOutcome outcome = entries.take(keys.read());
    switch (outcome.event) {
    case MENU_MOVED:
        if (confirming)
            note.clear();
        confirming = false;
        break;
    case MENU_CHANGED: change(static_cast<OPTION_ENTRY>(outcome.entry), outcome.step); break;
    case MENU_PICKED: change(static_cast<OPTION_ENTRY>(outcome.entry), 0); break;
    case MENU_BACK:
        // Esc at the question takes back only the question; it needs another Esc to leave the
        // screen.
        if (confirming) {
            confirming = false;
            note.clear();
        } else {
            leaving = true;
        }
        break;
    default: break;
    }
}

void OptionsScreen::close()
{
    if (controlsScreen)
        controlsScreen->close();
    leaving = true;
}

std::string OptionsScreen::look() const
{
    return entries.look() + "\n" + note;
}

bool OptionsScreen::hasNewPicture() const
{
    // A controls screen just opened has not been drawn yet and the options are still on show, so
    // its first picture is due whatever it reports itself.
    if (controlsScreen)
        return !controlsShown || controlsScreen->hasNewPicture();
    return look() != drawnLook;
}

void OptionsScreen::draw(BITMAP* buffer)
{
    if (controlsScreen) {
        controlsScreen->draw(buffer);
        controlsShown = true;
        return;
    }
    drawnLook = look();
    board::draw(buffer, backdrop, font, "Options", HINT);
    entries.draw(buffer, font, board::VALUE_X);
    if (!note.empty())
        board::message(buffer, font, note);
}
