// The keys, the pad and the mouse as a menu reads them: the arrows (and the
// player's own left, right and up keys), the pad's stick or d-pad, Space,
// Enter and the jump key or button to pick, Esc or the pad's item button to
// go back, and the mouse's moves and clicks. Each press acts once however
// long it is held. Borrows the player's controls for their bindings; the key,
// pad and mouse states are the library's.
#ifndef POUNCE_MENUKEYS_H
#define POUNCE_MENUKEYS_H

#include "desktop/PressLatch.h"
#include "menus/Menu.h"

class Controls;

class MenuKeys
{
public:
    // Turns a window position into one in the game's picture; false when it
    // lies outside the picture. The shell puts in the display's; without one
    // the mouse is not read.
    typedef bool (*PointerMap)(int windowX, int windowY, int& x, int& y);
    static void setPointerMap(PointerMap map) { pointerMap = map; }

    // A key or button already down when the menu opens acts only once it
    // has been let go.
    explicit MenuKeys(const Controls& controls);

    // This frame's presses, from the library's states.
    MenuInput read();
    // Which presses a frame with these states gives: the part of read()
    // that does not look at the library.
    struct Held
    {
        bool up, down, left, right, pick, back, click;
        int mouseX, mouseY;
    };
    MenuInput take(const Held& held);

    // Whether a key or button that picks or goes back is down now.
    bool pickOrBackHeld() const;

    // Every key, pad button and mouse button as seen up: for a menu that
    // opens in the same frame as the press that opened it.
    void holdAll();

    // Whether the pad's stick or d-pad is pushed that way (-1 up or left,
    // +1 down or right), for the keys' readers; read from joy[].
    static bool padPushed(int axis, int sign);
    static bool padButtonDown(int button);

private:
    Held now() const;

    static PointerMap pointerMap;
    const Controls& controls;
    PressLatch up;
    PressLatch down;
    PressLatch left;
    PressLatch right;
    PressLatch pick;
    PressLatch back;
    PressLatch click;
    int lastX;
    int lastY;
    const BITMAP* lastScreen;
};

#endif
