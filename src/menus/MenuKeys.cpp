#include "menus/MenuKeys.h"

#include "desktop/Controls.h"

#include <allegro.h>

namespace {

// As for play: only past half-way does a stick count as pushed, and on pads
// with four sticks the last one is the d-pad (with fewer it may be a trigger).
const int STICK_DEAD_ZONE = 64;
const int STICKS_WITH_A_DPAD = 4;

bool padsFresh()
{
    return num_joysticks > 0 && poll_joystick() == 0;
}

}

MenuKeys::PointerMap MenuKeys::pointerMap = nullptr;

MenuKeys::MenuKeys(const Controls& controls)
    : controls(controls), up(true), down(true), left(true), right(true), pick(true), back(true), click(true), lastX(-1),
      lastY(-1)
{}

bool MenuKeys::padPushed(int axis, int sign)
{
    if (!padsFresh())
        return false;
    for (int n = 0; n < num_joysticks && n < MAX_JOYSTICKS; n++) {
        const int sticks = joy[n].num_sticks < MAX_JOYSTICK_STICKS ? joy[n].num_sticks : MAX_JOYSTICK_STICKS;
        for (int s = 0; s < sticks; s++) {
            const bool walkingStick = s == 0 || (s == sticks - 1 && sticks >= STICKS_WITH_A_DPAD);
            if (!walkingStick || joy[n].stick[s].num_axis <= axis)
                continue;
            if (joy[n].stick[s].axis[axis].pos * sign > STICK_DEAD_ZONE)
                return true;
        }
    }
    return false;
}

bool MenuKeys::padButtonDown(int button)
{
    if (!padsFresh())
        return false;
    for (int n = 0; n < num_joysticks && n < MAX_JOYSTICKS; n++)
        if (button < joy[n].num_buttons && button < MAX_JOYSTICK_BUTTONS && joy[n].button[button].b)
            return true;
    return false;
}

MenuKeys::Held MenuKeys::now() const
{
    Held held;
    held.up = key[KEY_UP] || key[controls.getBinding(BUTTON_UP)] || padPushed(1, -1);
    held.down = key[KEY_DOWN] || padPushed(1, 1);
    held.left = key[KEY_LEFT] || key[controls.getBinding(BUTTON_LEFT)] || padPushed(0, -1);
    held.right = key[KEY_RIGHT] || key[controls.getBinding(BUTTON_RIGHT)] || padPushed(0, 1);
    // Alt+Enter is the fullscreen key, no pick.
    const bool alt = key[KEY_ALT] || key[KEY_ALTGR];
    held.pick = key[KEY_SPACE] || (!alt && (key[KEY_ENTER] || key[KEY_ENTER_PAD])) ||
                key[controls.getBinding(BUTTON_JUMP)] || padButtonDown(controls.getPadJump());
    held.back = key[KEY_ESC] || padButtonDown(controls.getPadItem());
    held.click = false;
    held.mouseX = -1;
    held.mouseY = -1;
    int x = 0;
    int y = 0;
    if (pointerMap && mouse_driver && pointerMap(mouse_x, mouse_y, x, y)) {
        held.click = (mouse_b & 1) != 0;
        held.mouseX = x;
        held.mouseY = y;
    }
    return held;
}

bool MenuKeys::pickOrBackHeld() const
{
    const Held held = now();
    return held.pick || held.back;
}

MenuInput MenuKeys::read()
{
    // A new window puts the library's pointer in its middle: that is no move
    // of the player's, and must not take the cursor.
    if (screen != lastScreen) {
        lastScreen = screen;
        lastX = lastY = -1;
    }
    return take(now());
}

MenuInput MenuKeys::take(const Held& held)
{
    MenuInput input;
    input.up = up.pressed(held.up);
    input.down = down.pressed(held.down);
    input.left = left.pressed(held.left);
    input.right = right.pressed(held.right);
    input.pick = pick.pressed(held.pick);
    input.back = back.pressed(held.back);
    input.click = click.pressed(held.click);
    input.mouseX = held.mouseX;
    input.mouseY = held.mouseY;
    input.mouseMoved = held.mouseX != lastX || held.mouseY != lastY;
    // The first look only learns where the pointer rests.
    if (lastX == -1 && lastY == -1)
        input.mouseMoved = false;
    lastX = held.mouseX;
    lastY = held.mouseY;
    return input;
}

void MenuKeys::holdAll()
{
    up = down = left = right = pick = back = click = PressLatch(true);
}
