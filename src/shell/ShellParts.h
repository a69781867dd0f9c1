// What the shell's screens share: the World, the window and the back buffer,
// the player's settings, keys and records, the notes over the picture. The
// shell owns each part and hands this table to its screens; the screens
// borrow.
#ifndef POUNCE_SHELL_PARTS_H
#define POUNCE_SHELL_PARTS_H

struct BITMAP;
class Controls;
class Display;
class FXLib;
class ImgLib;
class MenuKeys;
class RecordsSession;
class ScreenNotes;
class Settings;
class WindowKeys;
class World;
struct PlayOptions;

struct ShellParts
{
    World* world = nullptr;
    BITMAP* buffer = nullptr;
    ImgLib* images = nullptr;
    FXLib* sounds = nullptr;
    Display* display = nullptr;
    Settings* settings = nullptr;
    Controls* controls = nullptr;
    WindowKeys* windowKeys = nullptr;
    MenuKeys* menuKeys = nullptr;
    RecordsSession* records = nullptr;
    ScreenNotes* notes = nullptr;
    PlayOptions* playOptions = nullptr;
    // --speed, over the saved speed for this run; 0: none given.
    int lineSpeed = 0;
    // Paces the ticks for a game speed (percent).
    void (*paceTicks)(int speed) = nullptr;
};

#endif
