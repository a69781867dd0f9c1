/*
 * Runs the menu that binds keys and pad buttons to actions. input() works in two modes: normally
 * it feeds the menu, and while waitingFor names a button it hands over to capture(). A captured
 * press goes through chooseKey or choosePadButton, which check it, change Controls, save the
 * settings and refresh the rows. waitingFor equal to BUTTON_COUNT means no capture is under way. A
 * refusal leaves bindings and settings alone, and the capture goes on.
 */
#include "menus/ControlsScreen.h"

#include "desktop/Controls.h"
#include "desktop/KeptKeys.h"
#include "desktop/Settings.h"
#include "menus/Board.h"

#include <allegro.h>

namespace {

const char* const KEYS_SECTION = "keys";
const char* const HINT = "Space/Enter: change  Esc: back";

// The rows after the actions.
const int DEFAULTS_ROW = BINDABLE_BUTTONS;
// Above these two rows a row's index doubles as its BUTTON value, so the labels in the constructor
// must keep the order of BUTTON, with these two last.
const int BACK_ROW = BINDABLE_BUTTONS + 1;

// Null for an action without a pad setting. choosePadButton passes the answer on unchecked and so
// relies on padRefusal turning those actions down first.
const char* padSettingOf(BUTTON button)
{
    switch (button) {
    case BUTTON_JUMP: return "pad_jump";
    case BUTTON_ITEM: return "pad_item";
    case BUTTON_PAUSE: return "pad_pause";
    default: return nullptr;
    }
}

std::string labelOf(BUTTON button)
{
    std::string name = Controls::nameOf(button);
    // Works for names that start with a small ASCII letter: 'j' - 'a' + 'A' is 'J'.
    if (!name.empty())
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// The first key down, 0 for none.
int keyDown()
{
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            return k;
    return 0;
}

// The first pad button down, -1 for none.
int padButtonDown()
{
    for (int b = 0; b < MAX_JOYSTICK_BUTTONS; b++)
        if (MenuKeys::padButtonDown(b))
            return b;
    return -1;
}

}

ControlsScreen::ControlsScreen(Controls& controls, Settings& settings, FONT* font, BITMAP* backdrop)
    : controls(controls), settings(settings), font(font), backdrop(backdrop),
      entries({labelOf(BUTTON_LEFT), labelOf(BUTTON_RIGHT), labelOf(BUTTON_UP), labelOf(BUTTON_JUMP),
               labelOf(BUTTON_ITEM), labelOf(BUTTON_PAUSE), labelOf(BUTTON_RESTART), "Default keys", "Back"}),
      keys(controls), waitingFor(BUTTON_COUNT), captureArmed(false), confirming(false), leaving(false)
{
    entries.place(board::LEFT, board::ROWS_TOP, board::WIDTH, board::ROW_H);
    refreshValues();
}

// An empty answer allows the key. The action's own present key is allowed too, since the search
// skips button itself.
std::string ControlsScreen::refusal(const Controls& controls, BUTTON button, int scancode)
{
    if (const char* why = keptFor(scancode))
        return why;
    for (int b = 0; b < BINDABLE_BUTTONS; b++)
        if (b != button && controls.getBinding(static_cast<BUTTON>(b)) == scancode)
            return Controls::nameOfKey(scancode) + " is already " + Controls::nameOf(static_cast<BUTTON>(b));
    // The settings store a key by its name, so one without a name could not be stored.
    if (Controls::nameOfKey(scancode).empty())
        return "that key cannot be named in the settings";
    return "";
}

std::string ControlsScreen::padRefusal(const Controls& controls, BUTTON button, int padButton)
{
    if (button == BUTTON_RESTART)
        return "restart has no pad button";
    // A negative pad button marks an action that has none to change.
    if (controls.getPadButton(button) < 0)
        return std::string(Controls::nameOf(button)) + " stays on the stick";
    for (BUTTON other : {BUTTON_JUMP, BUTTON_ITEM, BUTTON_PAUSE})
        if (other != button && controls.getPadButton(other) == padButton)
            return "button " + std::to_string(padButton) + " is already " + Controls::nameOf(other);
    return "";
}

bool ControlsScreen::chooseKey(BUTTON button, int scancode)
{
    const std::string why = refusal(controls, button, scancode);
    if (!why.empty()) {
        note = "Refused: " + why + ". Another key, or Esc";
        return false;
    }
    controls.setBinding(button, scancode);
    settings.setString(KEYS_SECTION, Controls::nameOf(button), Controls::nameOfKey(scancode));
    settings.save();
    note = std::string(Controls::nameOf(button)) + " is now " + Controls::nameOfKey(scancode);
    refreshValues();
    return true;
}

bool ControlsScreen::choosePadButton(BUTTON button, int padButton)
{
    const std::string why = padRefusal(controls, button, padButton);
    if (!why.empty()) {
        note = "Refused: " + why + ". Another one, or Esc";
        return false;
    }
    controls.setPadButton(button, padButton);
    settings.setInt(KEYS_SECTION, padSettingOf(button), padButton);
    settings.save();
    note = std::string(Controls::nameOf(button)) + " is now pad button " + std::to_string(padButton);
    refreshValues();
    return true;
}

// Sets the bindings without asking refusal(): midway, a default may still belong to an action not
// yet reached, for instance when two keys were swapped. The one save after the loop writes the
// finished set.
void ControlsScreen::restoreDefaults()
{
    for (int b = 0; b < BINDABLE_BUTTONS; b++) {
        const BUTTON button = static_cast<BUTTON>(b);
        controls.setBinding(button, Controls::defaultBinding(button));
        settings.setString(KEYS_SECTION, Controls::nameOf(button),
                           Controls::nameOfKey(Controls::defaultBinding(button)));
        if (const char* pad = padSettingOf(button)) {
            controls.setPadButton(button, Controls::defaultPadButton(button));
            settings.setInt(KEYS_SECTION, pad, Controls::defaultPadButton(button));
        }
    }
    settings.save();
    note = "Every key is back as it came";
    refreshValues();
}

void ControlsScreen::refreshValues()
{
    for (int b = 0; b < BINDABLE_BUTTONS; b++) {
        const BUTTON button = static_cast<BUTTON>(b);
        const int pad = controls.getPadButton(button);
        std::string value = Controls::nameOfKey(controls.getBinding(button));
        if (pad >= 0)
            value += "   pad button " + std::to_string(pad);
        else if (button != BUTTON_RESTART)
            value += "   pad stick";
        // Comes last to replace the whole value, pad part included.
        if (button == waitingFor)
            value = "press a key or pad button...";
        entries.setValue(b, value);
    }
}

void ControlsScreen::input()
{
    if (waitingFor != BUTTON_COUNT) {
        capture();
        return;
    }
    const MenuOutcome outcome = entries.take(keys.read());
    // The question holds only while the player stays on the row; after a move, Space/Enter there
    // asks again.
    if (outcome.event == MENU_MOVED)
        confirming = false;
    if (outcome.event == MENU_BACK) {
        // Esc first answers an open question with no; only the next one leaves the screen.
        if (confirming) {
            confirming = false;
            note.clear();
        } else {
            leaving = true;
        }
        return;
    }
    if (outcome.event != MENU_PICKED)
        return;
    if (outcome.entry == BACK_ROW) {
        leaving = true;
    } else if (outcome.entry == DEFAULTS_ROW) {
        if (confirming) {
            confirming = false;
            restoreDefaults();
        } else {
            confirming = true;
            note = "Every key back as it came? Space/Enter: yes  Esc: no";
        }
    } else {
        waitingFor = static_cast<BUTTON>(outcome.entry);
        // The key that picked the row may still be down and must not be taken as the new one.
        captureArmed = false;
        note = "Press the new key or pad button; Esc keeps it as it is";
        refreshValues();
    }
}

// The key or pad button that goes down once everything held at the pick has
// been let go.
void ControlsScreen::capture()
{
    const int scancode = keyDown();
    const int pad = padButtonDown();
    if (!captureArmed) {
        captureArmed = scancode == 0 && pad < 0;
        return;
    }
    if (scancode == 0 && pad < 0)
        return;
    // Disarmed after every press, so a refused key that stays held is not judged again each round;
    // it must be let go first.
    captureArmed = false;
    const BUTTON button = waitingFor;
    // Esc ends the capture without a change. With a key and a pad button down together, the key
    // wins.
    if (scancode == KEY_ESC) {
        note = std::string("Refused: ") + keptFor(KEY_ESC) + ". " + Controls::nameOf(button) + " stays on " +
               Controls::nameOfKey(controls.getBinding(button));
    } else if (!(scancode ? chooseKey(button, scancode) : choosePadButton(button, pad))) {
        return;   // refused: the next key is taken
    }
    // Cleared before refreshValues, which would otherwise write the prompt into the row again.
    waitingFor = BUTTON_COUNT;
    refreshValues();
    // The key just taken must not act on the menu when it is let go.
    keys.holdAll();
}

std::string ControlsScreen::look() const
{
    return entries.look() + "\n" + note;
}

void ControlsScreen::draw(BITMAP* buffer)
{
    // Kept at the time of drawing, so that it matches what this picture shows.
    drawnLook = look();
    board::draw(buffer, backdrop, font, "Controls", HINT);
    entries.draw(buffer, font, board::VALUE_X);
    if (!note.empty())
        board::message(buffer, font, note);
}
