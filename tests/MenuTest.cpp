// The menus: the menu model's moves, wraps, picks, changes and mouse as
// tables; the presses the menu keys give; the title menu's cursor and note;
// the options screen, each option applied and saved; the controls screen's
// refusals, choices and key capture.
#include "FXLib.h"
#include "desktop/Controls.h"
#include "desktop/Settings.h"
#include "menus/ControlsScreen.h"
#include "menus/Menu.h"
#include "menus/MenuKeys.h"
#include "menus/OptionsScreen.h"
#include "menus/PauseMenu.h"
#include "headless/PlayHarness.h"
#include "GameDir.h"
#include "menus/TitleMenu.h"
#include "Stderr.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds one frame's presses from letters, so a table can hold several keys at once: "UD" is Up
// and Down together, "" is a frame with nothing pressed. The mouse fields keep their defaults.
MenuInput pressed(const std::string& keys)
{
    MenuInput in;
    for (char c : keys) {
        switch (c) {
        case 'U': in.up = true; break;
        case 'D': in.down = true; break;
        case 'L': in.left = true; break;
        case 'R': in.right = true; break;
        case 'P': in.pick = true; break;
        case 'B': in.back = true; break;
        default: break;
        }
    }
    return in;
}

const std::vector<std::string> FOUR = {"one", "two", "three", "four"};

// One frame from a given cursor. The field entry is checked twice, as the entry the outcome names
// and as the cursor afterwards.
struct MoveCase
{
    int from;
    const char* keys;
    MENU_EVENT event;
    int entry;
    int step;
};

// Also fixes which key wins when several come in one frame: Back beats Pick, Pick beats a move
// (from 1, "DP" picks 1, not 2), and opposite keys cancel out. The cursor wraps both ways between
// 0 and 3.
TEST(MenuModel, KeysMoveWrapPickChangeAndGoBack)
{
    // Entry 1 has a value, so Left and Right change it; the others ignore them.
    const MoveCase cases[] = {
        {0, "D", MENU_MOVED, 1, 0},    {1, "D", MENU_MOVED, 2, 0},   {3, "D", MENU_MOVED, 0, 0},
        {0, "U", MENU_MOVED, 3, 0},    {2, "U", MENU_MOVED, 1, 0},   {2, "UD", MENU_NONE, 2, 0},
        {0, "P", MENU_PICKED, 0, 0},   {3, "P", MENU_PICKED, 3, 0},  {2, "B", MENU_BACK, 2, 0},
        {1, "PB", MENU_BACK, 1, 0},    {1, "DP", MENU_PICKED, 1, 0}, {1, "R", MENU_CHANGED, 1, 1},
        {1, "L", MENU_CHANGED, 1, -1}, {1, "LR", MENU_NONE, 1, 0},   {0, "R", MENU_NONE, 0, 0},
        {2, "L", MENU_NONE, 2, 0},     {0, "", MENU_NONE, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.keys);
        // A fresh menu for each case, so the cursor depends on c.from alone.
        Menu menu(FOUR);
        menu.setValue(1, "On");
        menu.setCursor(c.from);
        const MenuOutcome out = menu.take(pressed(c.keys));
        EXPECT_EQ(c.event, out.event);
        EXPECT_EQ(c.entry, out.entry);
        EXPECT_EQ(c.step, out.step);
        EXPECT_EQ(c.entry, menu.cursor());
    }
}

// One frame of the mouse with no key pressed; cursor is where it must stand afterwards.
struct MouseCase
{
    int x;
    int y;
    bool moved;
    bool click;
    MENU_EVENT event;
    int cursor;
};

// The row is (y - 40) / 10, so y 65 is row 2 and y 95 would be row 5, past the last one. Columns
// 20 to 119 belong to the rows: 19 and 125 miss, 119 still hits.
TEST(MenuModel, TheMouseHoversAndClicksRowsButNeverOverridesTheKeys)
{
    // Rows of 10 pixels from (20, 40), 100 wide; the cursor starts on 0.
    const MouseCase cases[] = {
        {25, 65, true, false, MENU_MOVED, 2},   // onto the third row
        {25, 65, false, false, MENU_NONE, 0},   // resting there does not pull the cursor
        {25, 75, true, true, MENU_PICKED, 3},   // a click picks the row under it
        {25, 95, true, true, MENU_NONE, 0},     // below the rows
        {125, 45, true, true, MENU_NONE, 0},    // right of them
        {19, 45, true, false, MENU_NONE, 0},    // left of them
        {119, 49, true, false, MENU_NONE, 0},   // on the cursor's own row already
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Menu menu(FOUR);
        menu.place(20, 40, 100, 10);
        MenuInput in;
        in.mouseX = c.x;
        in.mouseY = c.y;
        in.mouseMoved = c.moved;
        in.click = c.click;
        EXPECT_EQ(c.event, menu.take(in).event);
        EXPECT_EQ(c.cursor, menu.cursor());
    }
    Menu menu(FOUR);
    menu.place(20, 40, 100, 10);
    // The mouse moves onto row 3 in the same frame as Down. The cursor must end on 1, the key's
    // target, so keys and mouse are not both applied.
    MenuInput keysAndMouse = pressed("D");
    keysAndMouse.mouseX = 25;
    keysAndMouse.mouseY = 75;
    keysAndMouse.mouseMoved = true;
    EXPECT_EQ(MENU_MOVED, menu.take(keysAndMouse).event);
    EXPECT_EQ(1, menu.cursor()) << "the key's move comes first";
}

// The look is compared to tell whether a menu would be drawn differently. The value changed here
// is on entry 2 while the cursor stands on 1, so it must cover all rows and not just the chosen
// one.
TEST(MenuModel, TheLookChangesWithTheCursorAndTheValues)
{
    Menu menu(FOUR);
    const std::string first = menu.look();
    menu.take(pressed("D"));
    const std::string moved = menu.look();
    EXPECT_NE(first, moved);
    menu.setValue(2, "50 %");
    EXPECT_NE(moved, menu.look());
}

// Feeds MenuKeys one set of held keys per frame. A press counts only when the key was up in the
// frame before, and the first frame counts everything as held already, so the key that opened a
// menu does not act inside it.
TEST(MenuKeysPresses, APressActsOnceAndKeysHeldAtTheStartWaitForTheirRelease)
{
    startAllegro();
    Controls controls;
    MenuKeys keys(controls);
    // Filled by position: the second field is down and the fifth pick, so reordering the fields of
    // Held would change what this test presses.
    MenuKeys::Held held = {false, true, false, false, true, false, false, -1, -1};
    MenuInput in = keys.take(held);
    EXPECT_FALSE(in.down) << "held when the menu opened";
    EXPECT_FALSE(in.pick);
    // A frame with the keys up has to be seen by take() before the next press can count; that is
    // why its result is dropped.
    held.down = held.pick = false;
    keys.take(held);
    held.down = true;
    EXPECT_TRUE(keys.take(held).down);
    EXPECT_FALSE(keys.take(held).down) << "held, it does not act again";
    // From here a key must be seen up once before it acts again. The empty frame below does that,
    // and the press of Up after it counts.
    keys.holdAll();
    EXPECT_FALSE(keys.take(held).down);
    held.down = false;
    keys.take(held);
    held.up = true;
    EXPECT_TRUE(keys.take(held).up);
}

// Writes straight into Allegro's global key array, so each key set must be cleared again, or later
// cases and tests would find it held.
TEST(MenuKeysPresses, TheKeyArrayGivesTheArrowsSpaceEnterTheJumpKeyAndEsc)
{
    startAllegro();
    Controls controls;
    // Moved off Space on purpose: Z can then only pick through the binding, while Space must go on
    // picking although it is no longer the jump key.
    controls.setBinding(BUTTON_JUMP, KEY_Z);
    struct KeyCase
    {
        int scancode;
        bool MenuInput::*press;
    } cases[] = {
        {KEY_UP, &MenuInput::up},       {KEY_DOWN, &MenuInput::down},  {KEY_LEFT, &MenuInput::left},
        {KEY_RIGHT, &MenuInput::right}, {KEY_SPACE, &MenuInput::pick}, {KEY_ENTER, &MenuInput::pick},
        {KEY_Z, &MenuInput::pick},      {KEY_ESC, &MenuInput::back},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.scancode);
        // A new reader for each case. Its first read() sees no key down, so the key set after that
        // is a fresh press and not one held from the start.
        MenuKeys keys(controls);
        keys.read();
        key[c.scancode] = 1;
        const MenuInput in = keys.read();
        key[c.scancode] = 0;
        EXPECT_TRUE(in.*c.press);
    }
    MenuKeys keys(controls);
    keys.read();
    // Both go down in the same frame, and Enter alone would have picked, as the table shows.
    key[KEY_ALT] = key[KEY_ENTER] = 1;
    EXPECT_FALSE(keys.read().pick) << "Alt+Enter is the fullscreen key";
    key[KEY_ALT] = key[KEY_ENTER] = 0;
}

TEST(TitleMenuEntries, InTheirOrderWithTheCursorBackOnPlayAndANoteThatGoes)
{
    TitleMenu title;
    const std::vector<std::string> order = {"Play", "Levels", "Editor", "Options", "How to play", "Quit"};
    // ASSERT, because a longer menu would make the loop index past the end of order.
    ASSERT_EQ(static_cast<int>(order.size()), title.menu().size());
    for (int i = 0; i < title.menu().size(); i++)
        EXPECT_EQ(order[i], title.menu().label(i));
    EXPECT_EQ(TITLE_PLAY, title.menu().cursor());
    title.menu().take(pressed("D"));
    title.menu().take(pressed("D"));
    // Taken after the cursor moves, so that only the note can account for a difference.
    const unsigned before = title.look();
    title.showNote("not yet");
    EXPECT_NE(before, title.look());
    // The note disappears after exactly this many ticks or sooner, and the cursor, two steps down
    // on Editor, is left alone by it.
    for (int t = 0; t < TitleMenu::NOTE_TICKS; t++)
        title.tick();
    EXPECT_EQ("", title.getNote());
    EXPECT_EQ(TITLE_EDITOR, title.menu().cursor());
    title.reset();
    EXPECT_EQ(TITLE_PLAY, title.menu().cursor());
}

// Draws the pause menu over a real level and compares one row of pixels before and after. The menu
// is declared before the game that is given its address, so it is destroyed after it.
TEST(PauseMenuEntries, TheBandOffersItsFourEntriesAndRedrawsWhenTheCursorMoves)
{
    PauseMenu pause;
    const std::vector<std::string> order = {"Resume", "Restart level", "Options", "Quit to title"};
    ASSERT_EQ(static_cast<int>(order.size()), pause.menu().size());
    for (int i = 0; i < pause.menu().size(); i++)
        EXPECT_EQ(order[i], pause.menu().label(i));

    PlayHarness game(gameDir());
    game.startLevel(LEVEL_1, ITEM_HOOK);
    World& world = game.world();
    world.render();
    // The length is given explicitly because pixel bytes can be zero, which would otherwise end
    // the string early. Four bytes a pixel: the screen is 32 bits deep.
    const std::string bare(reinterpret_cast<const char*>(game.screen()->line[150]), game.screen()->w * 4);
    world.setPauseOverlay(&pause);
    world.setPaused(true);
    world.render();
    // Rendering used up the new picture, and a paused world with an unmoved cursor has no other to
    // offer.
    EXPECT_FALSE(world.hasNewPicture());
    pause.menu().take(pressed("D"));
    EXPECT_TRUE(world.hasNewPicture()) << "a move of the cursor is a new picture";
    pause.reset();
    EXPECT_EQ(PAUSE_RESUME, pause.menu().cursor());
    // The overlay stays set; lifting the pause alone must take the band away. Nothing has ticked
    // the world meanwhile, so the row must match byte for byte.
    world.setPaused(false);
    world.render();
    const std::string after(reinterpret_cast<const char*>(game.screen()->line[150]), game.screen()->w * 4);
    EXPECT_EQ(bare, after) << "play goes on without the band";
}

// The window as a test sees it: the steps and switches asked for.
class CountingWindow : public WindowChoice
{
public:
    int scale() const override { return factor; }
    int maxScale() const override { return 3; }
    bool fullscreen() const override { return full; }
    // Does not clamp: a step past the largest scale would show as 4, so the limit has to come from
    // the options screen.
    void stepScale(int step) override { factor += step; }
    void setFullscreen(bool on) override { full = on; }
    int factor = 1;
    bool full = false;
};

// An options screen over a settings file in a temporary folder, with the window replaced by a
// counter. Tests drive it through change(), or through input() and the key array, then read the
// file back with saved().
class OptionsTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        path = dir + "/pounce.cfg";
        // Never loaded, and the folder is new, so each test starts from the defaults.
        settings.reset(new Settings(path));
        options.reset(new OptionsScreen(window, sounds, controls, *settings, font, nullptr));
    }
    void TearDown() override
    {
        // Members outlive TearDown, so without this the screen would still exist while the base
        // class clears up the folder.
        options.reset();
        TempFolderTest::TearDown();
    }
    // The file as the next start of the game reads it.
    Settings saved()
    {
        // A separate object that reads the disk: the fixture's own settings would also show values
        // that were never written.
        Settings fresh(path);
        fresh.load();
        return fresh;
    }

    std::string path;
    CountingWindow window;
    FXLib sounds;
    Controls controls;
    // Declared before the screen, which is built on *settings, so it is destroyed after it.
    std::unique_ptr<Settings> settings;
    std::unique_ptr<OptionsScreen> options;
};

TEST_F(OptionsTest, TheWindowScaleComesFirstAndLeftRightChangeItAtOnce)
{
    EXPECT_EQ(OPTION_SCALE, options->menu().cursor());
    EXPECT_EQ("Window scale", options->menu().label(0));
    options->change(OPTION_SCALE, 1);
    EXPECT_EQ(2, window.factor);
    // Two more steps from 2 ask for 4; the window's maximum of 3 stops the second one.
    options->change(OPTION_SCALE, 1);
    options->change(OPTION_SCALE, 1);
    EXPECT_EQ(3, window.factor) << "bounded by the desktop";
    options->change(OPTION_SCALE, -1);
    EXPECT_EQ(2, window.factor);
    EXPECT_EQ("2x", options->menu().value(OPTION_SCALE));
    // For an on/off entry a step of 0 flips it, the way a pick does not need a direction.
    options->change(OPTION_FULLSCREEN, 0);
    EXPECT_TRUE(window.full);
    EXPECT_EQ("On", options->menu().value(OPTION_FULLSCREEN));
}

struct SavedCase
{
    OPTION_ENTRY entry;
    int step;
    const char* section;
    const char* name;
    const char* value;
};

// The cases share one screen, so their order counts: each starts from what the last one left.
// Speed goes from 100 to 90, 80 and back to 90, and the music volume from 60 to 50 and back to 60.
TEST_F(OptionsTest, EachOptionIsAppliedAndSavedAtOnce)
{
    const SavedCase cases[] = {
        {OPTION_MUSIC_VOLUME, -1, "sound", "music_volume", "50"},
        {OPTION_MUSIC_VOLUME, 1, "sound", "music_volume", "60"},
        {OPTION_FX_VOLUME, 1, "sound", "fx_volume", "90"},
        {OPTION_MUSIC, 0, "sound", "music_muted", "yes"},
        {OPTION_LOOK_AHEAD, 1, "view", "look_ahead", "yes"},
        {OPTION_PLAY_HUD, 0, "view", "play_hud", "no"},
        {OPTION_CENTRE_SMALL, 1, "view", "centre_small_levels", "yes"},
        {OPTION_CENTRE_SMALL, 0, "view", "centre_small_levels", "no"},
        {OPTION_SPEED, -1, "play", "speed", "90"},
        {OPTION_SPEED, -1, "play", "speed", "80"},
        {OPTION_SPEED, 1, "play", "speed", "90"},
        {OPTION_INFINITE_LIVES, 0, "play", "infinite_lives", "yes"},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.name + " " + c.value);
        options->change(c.entry, c.step);
        // "absent" is the fallback, so an option that was applied but not written fails with that
        // word.
        EXPECT_EQ(c.value, saved().getString(c.section, c.name, "absent"));
    }
    EXPECT_EQ(60, sounds.getMusicVolume());
    EXPECT_EQ(90, sounds.getFxVolume());
    EXPECT_TRUE(sounds.isMusicMuted());
    // The file stores whether the music is muted, the menu whether it is on, so "yes" in one is
    // "Off" in the other.
    EXPECT_EQ("Off", options->menu().value(OPTION_MUSIC));
    EXPECT_EQ("90 %", options->menu().value(OPTION_SPEED));
}

TEST_F(OptionsTest, TheSpeedStaysBetweenHalfAndFull)
{
    // Eight steps of 10 would go from 100 to 20, and back up from 50 to 130; both ends must hold
    // at the limit.
    for (int i = 0; i < 8; i++)
        options->change(OPTION_SPEED, -1);
    EXPECT_EQ(50, saved().getInt("play", "speed", 0, 0, 100));
    for (int i = 0; i < 8; i++)
        options->change(OPTION_SPEED, 1);
    EXPECT_EQ(100, saved().getInt("play", "speed", 0, 0, 100));
}

TEST_F(OptionsTest, DefaultsAskFirstThenPutEveryOptionBack)
{
    options->change(OPTION_SCALE, 1);
    options->change(OPTION_MUSIC, 0);
    options->change(OPTION_SPEED, -1);
    options->change(OPTION_LOOK_AHEAD, 0);
    options->change(OPTION_CENTRE_SMALL, 0);
    // The first call only opens the question; the second one, with the question open, is the
    // answer yes.
    options->change(OPTION_DEFAULTS, 0);
    EXPECT_TRUE(options->asking());
    EXPECT_EQ(2, window.factor) << "nothing changes before the answer";
    options->change(OPTION_DEFAULTS, 0);
    EXPECT_FALSE(options->asking());
    EXPECT_EQ(1, window.factor);
    EXPECT_FALSE(sounds.isMusicMuted());
    const Settings file = saved();
    // Every fallback here differs from the value expected, so a setting missing from the file
    // fails. That includes play_hud, which this test never changed: restoring writes it as well.
    EXPECT_EQ(100, file.getInt("play", "speed", 0, 0, 100));
    EXPECT_FALSE(file.getBool("view", "look_ahead", true));
    EXPECT_TRUE(file.getBool("view", "play_hud", false));
    EXPECT_FALSE(file.getBool("view", "centre_small_levels", true));
    EXPECT_FALSE(file.getBool("sound", "music_muted", true));
}

TEST_F(OptionsTest, EscWithTheQuestionOpenAnswersNoAndEscAgainLeaves)
{
    startAllegro();
    options->menu().setCursor(OPTION_DEFAULTS);
    // Enter is already down in the first frame, so it must not count. Had it counted, the second
    // Enter would have answered the question, and asking() would be false below.
    key[KEY_ENTER] = 1;
    options->input();
    key[KEY_ENTER] = 0;
    options->input();
    options->input();   // the key held when the screen opened is let go first
    key[KEY_ENTER] = 1;
    options->input();
    key[KEY_ENTER] = 0;
    EXPECT_TRUE(options->asking());
    key[KEY_ESC] = 1;
    options->input();
    key[KEY_ESC] = 0;
    EXPECT_FALSE(options->asking());
    EXPECT_FALSE(options->done());
    // A frame without keys, so that the next Esc is a new press and not the one that closed the
    // question.
    options->input();
    key[KEY_ESC] = 1;
    options->input();
    key[KEY_ESC] = 0;
    EXPECT_TRUE(options->done());
}

TEST_F(OptionsTest, AGarbledSettingIsToldOnceNotEveryFrame)
{
    writeText(path, "[play]\nspeed = fast\n");
    Settings garbled(path);
    garbled.load();
    std::unique_ptr<OptionsScreen> screen;
    // The complaint is expected while the screen is being built. The pointer lives outside the
    // lambda, so the same screen can be run for the silent frames afterwards.
    const std::string opening =
        stderrOf([&] { screen.reset(new OptionsScreen(window, sounds, controls, garbled, font, nullptr)); });
    EXPECT_NE(std::string::npos, opening.find("speed")) << opening;
    // An unreadable speed falls back to full speed.
    EXPECT_EQ("100 %", screen->menu().value(OPTION_SPEED));
    const std::string frames = stderrOf([&] {
        for (int i = 0; i < 5; i++)
            screen->input();
    });
    EXPECT_EQ("", frames);
}

struct RefusalCase
{
    BUTTON button;
    int scancode;
    const char* reason;   // "" when taken
};

// Judged against the default keys: jump on Space, item on C, left on Left. A key with a fixed use
// is refused for any action, a bound key only for the others, so Space is fine for jump and not
// for item.
TEST(ControlsCapture, KeptKeysAndKeysOfOtherActionsAreRefusedWithTheReason)
{
    startAllegro();
    Controls controls;
    const RefusalCase cases[] = {
        {BUTTON_JUMP, KEY_ESC, "Esc quits"},
        {BUTTON_JUMP, KEY_F1, "F1 shows the help"},
        {BUTTON_ITEM, KEY_M, "M mutes the music"},
        {BUTTON_LEFT, KEY_EQUALS, "= makes the window larger"},
        {BUTTON_JUMP, KEY_C, "C is already item"},
        {BUTTON_ITEM, KEY_SPACE, "SPACE is already jump"},
        {BUTTON_RESTART, KEY_LEFT, "LEFT is already left"},
        {BUTTON_JUMP, KEY_SPACE, ""},   // its own key again
        {BUTTON_JUMP, KEY_Z, ""},
        {BUTTON_LEFT, KEY_A, ""},
        {BUTTON_PAUSE, KEY_ENTER, ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::string(Controls::nameOf(c.button)) + " " + Controls::nameOfKey(c.scancode));
        EXPECT_EQ(c.reason, ControlsScreen::refusal(controls, c.button, c.scancode));
    }
}

// By default jump is on pad button 0 and item on 1. Button 3 is free, so left and restart are
// refused because of the action, not the button.
TEST(ControlsCapture, PadButtonsOfOtherActionsAndActionsOfTheStickAreRefused)
{
    startAllegro();
    Controls controls;
    EXPECT_EQ("button 1 is already item", ControlsScreen::padRefusal(controls, BUTTON_JUMP, 1));
    EXPECT_EQ("button 0 is already jump", ControlsScreen::padRefusal(controls, BUTTON_PAUSE, 0));
    EXPECT_EQ("left stays on the stick", ControlsScreen::padRefusal(controls, BUTTON_LEFT, 3));
    EXPECT_EQ("restart has no pad button", ControlsScreen::padRefusal(controls, BUTTON_RESTART, 3));
    EXPECT_EQ("", ControlsScreen::padRefusal(controls, BUTTON_JUMP, 2));
}

// A controls screen with default bindings, driven frame by frame through the key array. Checks go
// to the controls in memory and, through loadedAgain(), to the file.
class ControlsScreenTest : public TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        path = dir + "/pounce.cfg";
        settings.reset(new Settings(path));
        screen.reset(new ControlsScreen(controls, *settings, font, nullptr));
    }
    void TearDown() override
    {
        screen.reset();
        TempFolderTest::TearDown();
    }
    // One frame with exactly this key down (0: none).
    void frame(int scancode)
    {
        // The key is cleared after the frame, but the screen only notices that in its next
        // input(). Two calls in a row with the same key are therefore one long press; put frame(0)
        // between them for two presses.
        if (scancode)
            key[scancode] = 1;
        screen->input();
        if (scancode)
            key[scancode] = 0;
    }
    Controls loadedAgain()
    {
        // Starts from fresh default controls and only the file's bindings, so a key that changed
        // in memory alone is not found here.
        Settings file(path);
        file.load();
        Controls fresh;
        fresh.loadBindings(file);
        return fresh;
    }

    std::string path;
    Controls controls;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ControlsScreen> screen;
};

TEST_F(ControlsScreenTest, APickedActionTakesTheNextKeyPressedAndKeepsItInTheSettings)
{
    screen->menu().setCursor(BUTTON_JUMP);
    // Uses up the first frame, in which keys count as held from before the screen opened.
    frame(0);
    frame(KEY_ENTER);
    EXPECT_EQ(BUTTON_JUMP, screen->capturing());
    frame(KEY_ENTER);   // still the picking key: not taken until it is let go
    frame(0);
    frame(KEY_Z);
    // BUTTON_COUNT stands for no action, so the wait is over.
    EXPECT_EQ(BUTTON_COUNT, screen->capturing());
    EXPECT_EQ(KEY_Z, controls.getBinding(BUTTON_JUMP));
    EXPECT_EQ(KEY_Z, loadedAgain().getBinding(BUTTON_JUMP));
    EXPECT_EQ("jump is now Z", screen->message());
}

TEST_F(ControlsScreenTest, ARefusedKeySaysWhyAndTheNextKeyIsTakenEscKeepsTheOldOne)
{
    screen->menu().setCursor(BUTTON_ITEM);
    frame(0);
    frame(KEY_SPACE);
    frame(0);
    // Space both picks and is the jump key. The first press started the wait; this second one is
    // offered as the new key for item and refused.
    frame(KEY_SPACE);
    EXPECT_EQ(BUTTON_ITEM, screen->capturing()) << "still waiting";
    // Searched for rather than compared, since the message may hold more than the reason.
    EXPECT_NE(std::string::npos, screen->message().find("SPACE is already jump"));
    EXPECT_EQ(KEY_C, controls.getBinding(BUTTON_ITEM));
    frame(0);
    frame(KEY_F1);
    EXPECT_NE(std::string::npos, screen->message().find("F1 shows the help"));
    frame(0);
    // While waiting, Esc gives up the wait and is not treated as a key to bind.
    frame(KEY_ESC);
    EXPECT_EQ(BUTTON_COUNT, screen->capturing());
    EXPECT_EQ(KEY_C, controls.getBinding(BUTTON_ITEM));
    EXPECT_FALSE(screen->done()) << "the Esc that ended the wait does not also leave";
    // With no empty frame since the last Esc this is still the same press; the frame(0) that
    // follows makes the next one count.
    frame(KEY_ESC);
    frame(0);
    frame(KEY_ESC);
    EXPECT_TRUE(screen->done());
}

TEST_F(ControlsScreenTest, PadButtonsAreChosenAndDefaultKeysComeBackAfterTheQuestion)
{
    // Calls the choices directly, without a capture; true means the button was taken.
    EXPECT_TRUE(screen->choosePadButton(BUTTON_JUMP, 3));
    EXPECT_EQ(3, controls.getPadJump());
    EXPECT_TRUE(screen->chooseKey(BUTTON_LEFT, KEY_A));
    // Read back before the defaults return, to show that each choice was written at once.
    EXPECT_EQ(3, loadedAgain().getPadJump());
    EXPECT_EQ(KEY_A, loadedAgain().getBinding(BUTTON_LEFT));
    screen->restoreDefaults();
    // The file and the live controls are both checked, because restoring has to reach the two of
    // them.
    EXPECT_EQ(KEY_LEFT, loadedAgain().getBinding(BUTTON_LEFT));
    EXPECT_EQ(0, loadedAgain().getPadJump());
    EXPECT_EQ(KEY_LEFT, controls.getBinding(BUTTON_LEFT));
}

}
