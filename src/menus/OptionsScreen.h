// The options screen: everything a player sets, each change in force at once
// and saved at once in the one settings file: the window's scale (first, so
// that Left and Right grow the window straight away), fullscreen, the
// volumes and the music, the play view's look ahead, item and level display
// and the framing of small levels, the assists (game speed, infinite lives), the controls, and the
// defaults behind a question. Borrows the window, the sound table, the
// controls, the settings, the font and the backdrop; owns the controls
// screen while it is open.
#ifndef POUNCE_OPTIONSSCREEN_H
#define POUNCE_OPTIONSSCREEN_H

#include "menus/Menu.h"
#include "menus/MenuKeys.h"
#include "menus/Screen.h"

#include <memory>
#include <string>

class Controls;
class ControlsScreen;
class FXLib;
class Settings;

// The window as the options change it; the shell's is the real window and
// saves what changes, a test's only counts.
class WindowChoice
{
public:
    virtual ~WindowChoice() = default;
    virtual int scale() const = 0;
    virtual int maxScale() const = 0;
    virtual bool fullscreen() const = 0;
    virtual void stepScale(int step) = 0;
    virtual void setFullscreen(bool on) = 0;
};

enum OPTION_ENTRY
{
    OPTION_SCALE,
    OPTION_FULLSCREEN,
    OPTION_MUSIC_VOLUME,
    OPTION_FX_VOLUME,
    OPTION_MUSIC,
    OPTION_LOOK_AHEAD,
    OPTION_PLAY_HUD,
    OPTION_CENTRE_SMALL,
    OPTION_SPEED,
    OPTION_INFINITE_LIVES,
    OPTION_CONTROLS,
    OPTION_DEFAULTS,
    OPTION_BACK,
    OPTION_COUNT
};

class OptionsScreen : public Screen
{
public:
    // The play settings the options keep, with their ranges.
    static constexpr int SPEED_MIN = 50;
    static constexpr int SPEED_MAX = 100;
    static constexpr int SPEED_STEP = 10;

    OptionsScreen(WindowChoice& window, FXLib& sounds, Controls& controls, Settings& settings, FONT* font,
                  BITMAP* backdrop);
    ~OptionsScreen() override;

    void input() override;
    bool hasNewPicture() const override;
    void draw(BITMAP* buffer) override;
    bool done() const override { return leaving; }
    void close() override;

    // What Left (-1), Right (+1) or a pick (0) does to an entry: the change,
    // applied and saved. A pick of Controls opens its screen, of Defaults
    // asks first, of Back leaves.
    void change(OPTION_ENTRY entry, int step);
    // Every option as the game comes, applied and saved; the keys stay.
    void restoreDefaults();

    Menu& menu() { return entries; }
    bool inControls() const { return controlsScreen != nullptr; }
    bool asking() const { return confirming; }

private:
    void refreshValues();
    void refreshKeyValues();
    void setFlag(const char* section, const char* name, bool on);
    bool flag(const char* section, const char* name, bool fallback) const;
    void changeSound(int entry, int step);
    std::string look() const;

    WindowChoice& window;
    FXLib& sounds;
    Controls& controls;
    Settings& settings;
    FONT* font;
    BITMAP* backdrop;
    Menu entries;
    MenuKeys keys;
    std::unique_ptr<ControlsScreen> controlsScreen;
    bool confirming;
    bool leaving;
    bool controlsShown;   // the last picture drawn was the controls screen's
    std::string note;
    std::string drawnLook;
};

#endif
