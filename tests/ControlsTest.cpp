// The player's controls: key names, the [keys] bindings with their refusals,
// the gamepad's sticks and buttons with the dead zone and an unplugged pad,
// the latches for buttons as for keys, and the restart key in play.
#include "desktop/Controls.h"
#include "desktop/KeptKeys.h"
#include "Map.h"
#include "Tileset.h"
#include "headless/PlayHarness.h"
#include "desktop/Settings.h"
#include "Stderr.h"
#include "TestAllegro.h"
#include "GameDir.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
int linesIn(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Controls over the given [keys] lines, read from a settings file of their
// own; what the loading said on stderr goes to said.
Controls controlsFrom(const std::string& keysSection, std::string* said = nullptr)
{
    startAllegro();
    const std::string dir = makeTempDir();
    const std::string path = dir + "/pounce.cfg";
    writeText(path, "[keys]\n" + keysSection);
    Settings settings(path);
    settings.load();
    Controls controls;
    const std::string out = stderrOf([&] { controls.loadBindings(settings); });
    if (said)
        *said = out;
    removeTree(dir);
    return controls;
}

std::vector<int> bindingsOf(const Controls& controls)
{
    std::vector<int> keys;
    for (int b = 0; b < BINDABLE_BUTTONS; b++)
        keys.push_back(controls.getBinding(static_cast<BUTTON>(b)));
    return keys;
}

const std::vector<int> DEFAULTS = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE, KEY_C, KEY_P, KEY_R};

}

TEST(KeyNames, ReadableNamesAreTheLibrarysWithoutTheirPrefix)
{
    struct Case
    {
        const char* name;
        int scancode;
    };
    const Case cases[] = {
        {"LEFT", KEY_LEFT},
        {"left", KEY_LEFT},
        {" Space ", KEY_SPACE},
        {"KEY_A", KEY_A},
        {"z", KEY_Z},
        {"0", KEY_0},
        {"9", KEY_9},
        {"F12", KEY_F12},
        {"ENTER", KEY_ENTER},
        {"TAB", KEY_TAB},
        {"LSHIFT", KEY_LSHIFT},
        {"RCONTROL", KEY_RCONTROL},
        {"ALT", KEY_ALT},
        {"5_PAD", KEY_5_PAD},
        {"ENTER_PAD", KEY_ENTER_PAD},
        {"DOWN", KEY_DOWN},
        {"BANANA", 0},
        {"", 0},
        {"F13", 0},
        {"KEY_", 0},
        {"LEFT RIGHT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.scancode, Controls::keyNamed(c.name));
        if (c.scancode) {
            EXPECT_EQ(c.scancode, Controls::keyNamed(Controls::nameOfKey(c.scancode)));
        }
    }
}

TEST(KeyBindings, ThePlayersKeysOrTheDefaultWithOneLinePerRefusal)
{
    struct Case
    {
        const char* what;
        const char* section;
        std::vector<int> keys;   // left right up jump item pause restart
        int lines;
        const char* mentions;   // in what was said, when anything
    };
    const Case cases[] = {
        {"nothing set", "", DEFAULTS, 0, ""},
        {"all moved",
         "left = A\nright = D\nup = W\njump = K\nitem = L\npause = O\nrestart = BACKSPACE\n",
         {KEY_A, KEY_D, KEY_W, KEY_K, KEY_L, KEY_O, KEY_BACKSPACE},
         0,
         ""},
        {"lower case", "jump = lcontrol\n", {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_LCONTROL, KEY_C, KEY_P, KEY_R}, 0, ""},
        {"unknown name", "jump = BANANA\n", DEFAULTS, 1, "jump = BANANA"},
        {"empty name", "item =\n", DEFAULTS, 1, "item"},
        {"Esc is quit", "item = ESC\n", DEFAULTS, 1, "Esc quits"},
        {"keys of the other features", "restart = F1\npause = F11\njump = M\nleft = F5\nright = EQUALS\nup = PAUSE\n",
         DEFAULTS, 6, "F11"},
        {"another action's default", "jump = C\n", DEFAULTS, 1, "already item"},
        {"the ghost's and the timer's keys", "item = G\njump = T\n", DEFAULTS, 2, "G shows the ghost"},
        {"the restart key", "jump = R\n", DEFAULTS, 1, "already restart"},
        {"the moved one goes back", "left = SPACE\n", DEFAULTS, 1, "left = SPACE"},
        {"two moved onto one key",
         "left = X\nright = X\n",
         {KEY_X, KEY_RIGHT, KEY_UP, KEY_SPACE, KEY_C, KEY_P, KEY_R},
         1,
         "right = X"},
        {"a swap is no clash",
         "jump = C\nitem = SPACE\n",
         {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_C, KEY_SPACE, KEY_P, KEY_R},
         0,
         ""},
        {"freed default taken",
         "up = W\njump = UP\n",
         {KEY_LEFT, KEY_RIGHT, KEY_W, KEY_UP, KEY_C, KEY_P, KEY_R},
         0,
         ""},
        {"a swap", "left = SPACE\njump = LEFT\n", {KEY_SPACE, KEY_RIGHT, KEY_UP, KEY_LEFT, KEY_C, KEY_P, KEY_R}, 0, ""},
        {"back to a default that clashes too", "left = SPACE\njump = C\n", DEFAULTS, 2, "left = SPACE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string said;
        const Controls controls = controlsFrom(c.section, &said);
        EXPECT_EQ(c.keys, bindingsOf(controls));
        EXPECT_EQ(c.lines, linesIn(said)) << said;
        EXPECT_NE(std::string::npos, said.find(c.mentions)) << said;
    }
}

// Each kept key acts for its feature whatever the player binds, and no
// play action may take it.
TEST(KeyBindings, TheKeptKeysActAndCannotBeBound)
{
    startAllegro();
    const std::pair<int, KEPT_ACTION> kept[] = {
        {KEY_ESC, KEPT_QUIT}, {KEY_F1, KEPT_HELP}, {KEY_M, KEPT_MUSIC_MUTE},
        {KEY_T, KEPT_TIMER},  {KEY_G, KEPT_GHOST}, {KEY_F11, KEPT_FULLSCREEN},
    };
    for (const auto& row : kept) {
        SCOPED_TRACE(Controls::nameOfKey(row.first));
        EXPECT_NE(nullptr, keptFor(row.first));
        EXPECT_FALSE(keptKeyDown(row.second));
        key[row.first] = 1;
        EXPECT_TRUE(keptKeyDown(row.second));
        key[row.first] = 0;
    }
    EXPECT_EQ(nullptr, keptFor(KEY_Z));
}

TEST(KeyBindings, PadButtonsCanMoveButNotOntoOneAnother)
{
    struct Case
    {
        const char* section;
        int jump, item, pause;
        int lines;
    };
    const Case cases[] = {
        {"", 0, 1, 7, 0},
        {"pad_pause = 9\n", 0, 1, 9, 0},
        {"pad_jump = 2\npad_item = 3\n", 2, 3, 7, 0},
        {"pad_pause = 32\n", 0, 1, 7, 1},
        // Every pair of the three on one button: all three go back.
        {"pad_item = 0\n", 0, 1, 7, 1},
        {"pad_jump = 1\n", 0, 1, 7, 1},
        {"pad_item = 7\n", 0, 1, 7, 1},
        {"pad_pause = 1\n", 0, 1, 7, 1},
        {"pad_jump = 7\n", 0, 1, 7, 1},
        {"pad_pause = 0\n", 0, 1, 7, 1},
        {"pad_jump = 4\npad_item = 4\n", 0, 1, 7, 1},
        {"pad_item = 5\npad_pause = 5\n", 0, 1, 7, 1},
        {"pad_jump = 6\npad_pause = 6\n", 0, 1, 7, 1},
        {"pad_jump = 3\npad_item = 3\npad_pause = 3\n", 0, 1, 7, 1},
        {"pad_jump = 1\npad_item = 0\n", 1, 0, 7, 0},   // a swap is no clash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        std::string said;
        const Controls controls = controlsFrom(c.section, &said);
        EXPECT_EQ(c.jump, controls.getPadJump());
        EXPECT_EQ(c.item, controls.getPadItem());
        EXPECT_EQ(c.pause, controls.getPadPause());
        EXPECT_EQ(c.lines, linesIn(said)) << said;
    }
}

TEST(KeyBindings, TheKeysInForceNameThePlayersKeys)
{
    const Controls controls = controlsFrom("jump = K\nrestart = BACKSPACE\n");
    const std::string text = controls.keysInForceText();
    for (const char* shown : {"LEFT / RIGHT", "K ", "BACKSPACE", "ESC", "F1", "F11", "F5 / F6", "M "})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in\n" << text;
    // Space no longer jumps; it still goes on from the screens, with Enter.
    EXPECT_EQ(std::string::npos, text.find("  SPACE   ")) << text;
    EXPECT_NE(std::string::npos, text.find("  SPACE / ENTER       go on from a screen")) << text;
}

// The pad as the harness shows it to the game: four sticks (left stick,
// right stick, triggers, d-pad last) and eleven buttons, as on Xbox-style pads.
class Gamepad : public testing::Test
{
protected:
    Gamepad() : game(gameDir()) {}

    // The buttons Controls reads from the pads alone.
    std::string buttonsNow()
    {
        PlayHarness::releaseAllKeys();
        Controls& controls = game.controls();
        controls.read();
        std::string down;
        const char letters[] = "LRUSCPX";
        for (int b = 0; b < BINDABLE_BUTTONS; b++)
            if (controls.isDown(static_cast<BUTTON>(b)))
                down += letters[b];
        return down;
    }

    // The player's [keys] lines, read from a settings file of their own.
    void bindKeys(const std::string& keysSection)
    {
        const std::string dir = makeTempDir();
        writeText(dir + "/pounce.cfg", "[keys]\n" + keysSection);
        Settings settings(dir + "/pounce.cfg");
        settings.load();
        game.controls().loadBindings(settings);
        removeTree(dir);
    }

    // One frame of the real loop with just these keys down.
    void frameWith(std::initializer_list<int> keys)
    {
        PlayHarness::releaseAllKeys();
        for (int k : keys)
            key[k] = 1;
        game.world().userInput();
        game.world().animate();
    }

    PlayHarness game;
};

TEST_F(Gamepad, SticksDpadAndButtonsBecomeTheLogicalButtons)
{
    struct Case
    {
        const char* what;
        int sticks;
        int buttons;
        int stick;
        int x, y;
        int button;         // -1 none
        const char* down;   // L left, R right, U up, S jump, C item, P pause
    };
    const Case cases[] = {
        {"resting stick", 4, 11, 0, 0, 0, -1, ""},
        {"drifting stick", 4, 11, 0, -40, 30, -1, ""},
        {"half-way is still rest", 4, 11, 0, -64, -64, -1, ""},
        {"just past half-way", 4, 11, 0, -65, 0, -1, "L"},
        {"stick right", 4, 11, 0, 128, 0, -1, "R"},
        {"stick up and left", 4, 11, 0, -100, -100, -1, "LU"},
        {"stick down is nothing", 4, 11, 0, 0, 128, -1, ""},
        {"d-pad left", 4, 11, 3, -128, 0, -1, "L"},
        {"d-pad up", 4, 11, 3, 0, -128, -1, "U"},
        {"right stick walks not", 4, 11, 1, 128, -128, -1, ""},
        {"trigger at rest walks not", 4, 11, 2, -128, -128, -1, ""},
        {"no d-pad on three sticks", 3, 11, 2, -128, -128, -1, ""},
        {"one-stick pad", 1, 4, 0, 128, 0, -1, "R"},
        {"first face button", 4, 11, 0, 0, 0, 0, "S"},
        {"second face button", 4, 11, 0, 0, 0, 1, "C"},
        {"Start", 4, 11, 0, 0, 0, 7, "P"},
        {"other buttons", 4, 11, 0, 0, 0, 3, ""},
        {"Start beyond the pad's buttons", 4, 6, 0, 0, 0, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayHarness::unplugPads();
        JOYSTICK_INFO& pad = game.plugPad(c.sticks, c.buttons);
        pad.stick[c.stick].axis[0].pos = c.x;
        pad.stick[c.stick].axis[1].pos = c.y;
        if (c.button >= 0)
            pad.button[c.button].b = 1;
        EXPECT_EQ(c.down, buttonsNow());
    }
}

TEST_F(Gamepad, AnyPadOfSeveralCountsAndNoPadOrAFailedPollIsNone)
{
    game.plugPad();
    game.plugPad().stick[0].axis[0].pos = 128;
    EXPECT_EQ("R", buttonsNow());

    PlayHarness::pollAnswer = -1;
    EXPECT_EQ("", buttonsNow());
    EXPECT_FALSE(game.controls().padSeen());

    PlayHarness::pollAnswer = 0;
    num_joysticks = 0;
    EXPECT_EQ("", buttonsNow());
}

TEST_F(Gamepad, ThePadWorksBesideTheRemappedKeys)
{
    Settings none("");
    game.controls().loadBindings(none);
    game.plugPad().button[0].b = 1;
    key[KEY_C] = 1;
    Controls& controls = game.controls();
    controls.read();
    EXPECT_TRUE(controls.isDown(BUTTON_JUMP));
    EXPECT_TRUE(controls.isDown(BUTTON_ITEM));
}

// A held button acts once on the screens, as a held Space does; so does a
// button held while the key is pressed too.
TEST_F(Gamepad, AHeldButtonGoesOnFromOneScreenOnly)
{
    JOYSTICK_INFO& pad = game.plugPad();
    World& world = game.world();
    ASSERT_EQ(WS_START, world.getGameState());

    pad.button[0].b = 1;
    for (int i = 0; i < 10; i++)
        game.frame("");
    EXPECT_EQ(WS_PRELEVEL, world.getGameState());
    game.frame("S");   // Space too, the button still down: no new press
    EXPECT_EQ(WS_PRELEVEL, world.getGameState());

    pad.button[0].b = 0;
    game.frame("S");   // the button let go, Space still down: no new press
    EXPECT_EQ(WS_PRELEVEL, world.getGameState());
    game.frame("");
    pad.button[0].b = 1;
    game.frame("");
    EXPECT_EQ(WS_PLAYING, world.getGameState());
}

// Space and Enter go on from the screens whatever the keys; with Space put
// on the item, the press that starts play is not an item use, and with the
// jump elsewhere Space in play is no jump.
TEST_F(Gamepad, SpaceAndEnterGoOnBesideTheKeysAndTheGoingOnIsSpent)
{
    bindKeys("jump = K\nitem = SPACE\n");
    World& world = game.world();
    world.setItemChoice(ITEM_ROCKETLAUNCHER);

    frameWith({KEY_ENTER});
    EXPECT_EQ(WS_PRELEVEL, world.getGameState());
    for (int i = 0; i < 5; i++)
        frameWith({KEY_ENTER});
    EXPECT_EQ(WS_PRELEVEL, world.getGameState()) << "a held Enter goes on once";
    frameWith({});
    frameWith({KEY_SPACE});
    ASSERT_EQ(WS_PLAYING, world.getGameState());
    for (int i = 0; i < 30; i++)
        frameWith({KEY_SPACE});
    EXPECT_EQ(0, game.sounds().getPlayCount(FX_SHOT)) << "the Space that started play fired";
    EXPECT_EQ(0, game.sounds().getPlayCount(FX_JUMP));
    frameWith({});
    frameWith({KEY_SPACE});
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_SHOT));
}

TEST_F(Gamepad, AHeldButtonJumpsOnceAndTheItemButtonUsesTheItemOnce)
{
    JOYSTICK_INFO& pad = game.plugPad();
    game.startLevel(LEVEL_1, ITEM_ROCKETLAUNCHER);
    for (int i = 0; i < 20; i++)
        game.step("");
    ASSERT_TRUE(game.cat().isTouchingGround()) << game.catState();

    pad.button[0].b = 1;
    for (int i = 0; i < 60; i++)
        game.step("");
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_JUMP));
    pad.button[0].b = 0;
    game.step("");
    pad.button[0].b = 1;
    game.step("");
    EXPECT_EQ(2, game.sounds().getPlayCount(FX_JUMP));
    pad.button[0].b = 0;
    for (int i = 0; i < 40; i++)
        game.step("");

    pad.button[1].b = 1;
    for (int i = 0; i < 80; i++)
        game.step("");
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_SHOT));
}

TEST_F(Gamepad, UnpluggedMidWalkTheCatStopsAndTheKeyboardGoesOn)
{
    JOYSTICK_INFO& pad = game.plugPad();
    game.startLevel(LEVEL_1, ITEM_SHOVEL);
    for (int i = 0; i < 20; i++)
        game.step("");

    pad.stick[0].axis[0].pos = 128;
    for (int i = 0; i < 5; i++)
        game.step("");
    EXPECT_EQ(ACTION_WALK, game.cat().getAction());
    EXPECT_GT(game.cat().getSpeedX(), 0);

    struct Unplug
    {
        const char* how;
        void (*unplug)();
    };
    const Unplug ways[] = {
        {"no joysticks left", [] { num_joysticks = 0; }},
        {"the poll fails", [] { PlayHarness::pollAnswer = -1; }},
    };
    for (const Unplug& way : ways) {
        SCOPED_TRACE(way.how);
        num_joysticks = 1;
        PlayHarness::pollAnswer = 0;
        game.step("");
        ASSERT_EQ(ACTION_WALK, game.cat().getAction());

        way.unplug();   // the stick's last state stays in joy[]
        game.step("");
        EXPECT_EQ(ACTION_IDLE, game.cat().getAction()) << game.catState();
        const int x = game.cat().getX();
        for (int i = 0; i < 5; i++)
            game.step("L");
        EXPECT_LT(game.cat().getX(), x) << game.catState();
    }
}

TEST_F(Gamepad, RemappedKeysDriveTheCatAndTheOldOnesDoNot)
{
    bindKeys("left = A\nright = D\njump = K\n");

    World& world = game.world();
    // The player's jump key goes on from a screen, and Space and Enter
    // still do beside it.
    frameWith({KEY_K});
    EXPECT_EQ(WS_PRELEVEL, world.getGameState());
    frameWith({});
    frameWith({KEY_SPACE});
    ASSERT_EQ(WS_PLAYING, world.getGameState());
    frameWith({});
    world.setGameState(WS_START);
    frameWith({KEY_ENTER});
    EXPECT_EQ(WS_PRELEVEL, world.getGameState());
    frameWith({});
    frameWith({KEY_K});
    ASSERT_EQ(WS_PLAYING, world.getGameState());
    for (int i = 0; i < 20; i++)
        frameWith({});

    const int x = game.cat().getX();
    for (int i = 0; i < 4; i++)
        frameWith({KEY_RIGHT});
    EXPECT_EQ(x, game.cat().getX());
    for (int i = 0; i < 4; i++)
        frameWith({KEY_A});
    EXPECT_LT(game.cat().getX(), x);

    frameWith({KEY_SPACE});
    EXPECT_EQ(0, game.sounds().getPlayCount(FX_JUMP));
    frameWith({KEY_K});
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_JUMP));
}

// Restart: R in play is a death, with the cat's own dying, one life, the level
// rebuilt from its files, or the game over on the last life.
class Restart : public testing::Test
{
protected:
    Restart() : game(gameDir())
    {
        game.startLevel(LEVEL_1, ITEM_SHOVEL);
        for (int i = 0; i < 20; i++)
            game.step("");
    }

    void pressR()
    {
        key[KEY_R] = 1;
        game.world().userInput();
        key[KEY_R] = 0;
    }

    // Ticks until the game has left the dying cat behind, at most a second
    // and a half.
    void untilDeathHandled()
    {
        for (int i = 0; i < 30 && (game.cat().getAction() == ACTION_DYING || game.cat().getAction() == ACTION_DEAD);
             i++)
            game.step("");
    }

    PlayHarness game;
};

TEST_F(Restart, CostsALifeThroughTheDeathAndBuildsTheLevelAgain)
{
    Map* map = game.world().getLevel()->getMap();
    const int spawnX = game.cat().getX();
    const int spawnY = game.cat().getY();
    // Some solid tile away from the cat, as a dig or a rocket would leave it.
    int col = -1, row = -1;
    for (int r = 0; r < map->getMapRows() && col < 0; r++)
        for (int c = 0; c < map->getMapCols() && col < 0; c++)
            if (map->getTile(LAYER_SOLID, c, r) != EMPTY_TILE) {
                col = c;
                row = r;
            }
    ASSERT_GE(col, 0);
    const int tile = map->getTile(LAYER_SOLID, col, row);
    map->setTile(EMPTY_TILE, LAYER_SOLID, col, row);
    for (int i = 0; i < 6; i++)
        game.step("R");   // walk off the spawn cell

    pressR();
    EXPECT_EQ(ACTION_DYING, game.cat().getAction());
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_DEATH));
    EXPECT_EQ(3, game.cat().getLives());

    untilDeathHandled();
    EXPECT_EQ(WS_PLAYING, game.world().getGameState());
    EXPECT_EQ(2, game.cat().getLives());
    EXPECT_EQ(ACTION_IDLE, game.cat().getAction());
    EXPECT_EQ(ITEM_SHOVEL, game.cat().getCurItem());
    map = game.world().getLevel()->getMap();
    EXPECT_EQ(tile, map->getTile(LAYER_SOLID, col, row));
    EXPECT_EQ(spawnX, game.cat().getX());
    EXPECT_LE(spawnY, game.cat().getY());
}

TEST_F(Restart, OnTheLastLifeTheGameIsOver)
{
    game.cat().setLives(1);
    pressR();
    untilDeathHandled();
    EXPECT_EQ(WS_GAME_OVER, game.world().getGameState());
    EXPECT_EQ(0, game.cat().getLives());
}

TEST_F(Restart, AHeldKeyRestartsOnce)
{
    for (int i = 0; i < 100; i++) {
        key[KEY_R] = 1;
        game.world().userInput();
        game.world().animate();
    }
    key[KEY_R] = 0;
    EXPECT_EQ(2, game.cat().getLives());
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_DEATH));
}

TEST_F(Restart, InTheAirTheCatDiesWhenItCan)
{
    game.step("S");
    ASSERT_EQ(ACTION_JUMP, game.cat().getAction());
    pressR();
    EXPECT_EQ(ACTION_JUMP, game.cat().getAction());
    for (int i = 0; i < 40 && game.cat().getAction() != ACTION_DYING; i++)
        game.step("");
    EXPECT_EQ(ACTION_DYING, game.cat().getAction());
    untilDeathHandled();
    EXPECT_EQ(2, game.cat().getLives());
}

TEST_F(Restart, ADyingCatDiesOnce)
{
    game.cat().setAction(ACTION_DYING);
    pressR();
    untilDeathHandled();
    EXPECT_EQ(2, game.cat().getLives());
    EXPECT_EQ(1, game.sounds().getPlayCount(FX_DEATH));
    for (int i = 0; i < 40; i++)
        game.step("");
    EXPECT_EQ(2, game.cat().getLives());
}

TEST_F(Restart, NothingOnTheScreensAndAKeyHeldIntoPlayDoesNotCount)
{
    World& world = game.world();
    const WORLD_STATE screens[] = {WS_START, WS_GAME_OVER, WS_YOU_WIN};
    for (WORLD_STATE screen : screens) {
        world.setGameState(screen);
        key[KEY_R] = 1;
        world.userInput();
        world.animate();
        key[KEY_R] = 0;
        world.userInput();
        EXPECT_EQ(screen, world.getGameState());
    }

    world.setGameState(WS_START);
    world.setGameState(WS_NEXT_LEVEL);
    key[KEY_R] = 1;
    key[KEY_SPACE] = 1;
    world.userInput();
    ASSERT_EQ(WS_PLAYING, world.getGameState());
    key[KEY_SPACE] = 0;
    for (int i = 0; i < 40; i++) {
        world.userInput();
        world.animate();
    }
    key[KEY_R] = 0;
    EXPECT_EQ(3, game.cat().getLives());
    EXPECT_EQ(0, game.sounds().getPlayCount(FX_DEATH));
}

TEST_F(Restart, TheHelpHoldsPlayAndTheRestartKey)
{
    World& world = game.world();
    key[KEY_F1] = 1;
    world.userInput();
    key[KEY_F1] = 0;
    ASSERT_TRUE(world.isHelpShown());
    const int x = game.cat().getX();
    for (int i = 0; i < 10; i++)
        game.step("R");
    pressR();
    EXPECT_EQ(x, game.cat().getX());
    EXPECT_EQ(ACTION_IDLE, game.cat().getAction());

    game.step("S");   // jump closes the help and does not jump
    EXPECT_FALSE(world.isHelpShown());
    EXPECT_EQ(0, game.sounds().getPlayCount(FX_JUMP));
    EXPECT_EQ(3, game.cat().getLives());
}

TEST_F(Restart, PausedTheRestartKeyIsSpentNotKept)
{
    World& world = game.world();
    game.step("P");
    ASSERT_TRUE(world.isPaused());
    pressR();
    game.step("");
    game.step("P");
    ASSERT_FALSE(world.isPaused());
    for (int i = 0; i < 40; i++)
        game.step("");
    EXPECT_EQ(3, game.cat().getLives());
    EXPECT_EQ(0, game.sounds().getPlayCount(FX_DEATH));

    pressR();
    untilDeathHandled();
    EXPECT_EQ(2, game.cat().getLives());
}

// Pause comes from the player's pause key, the Pause key or the pad's Start,
// each press once.
TEST_F(Gamepad, PauseFromThePlayersKeyThePauseKeyAndStart)
{
    bindKeys("pause = O\n");
    JOYSTICK_INFO& pad = game.plugPad();
    game.startLevel(LEVEL_1, ITEM_SHOVEL);
    World& world = game.world();

    struct Case
    {
        const char* what;
        int key;      // 0: none
        int button;   // -1: none
        bool pauses;
    };
    const Case cases[] = {
        {"the player's key", KEY_O, -1, true}, {"the Pause key", KEY_PAUSE, -1, true}, {"Start", 0, 7, true},
        {"P, moved away", KEY_P, -1, false},   {"another button", 0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(world.isPaused());
        for (int held = 0; held < 10; held++) {
            PlayHarness::releaseAllKeys();
            if (c.key)
                key[c.key] = 1;
            if (c.button >= 0)
                pad.button[c.button].b = 1;
            world.userInput();
        }
        EXPECT_EQ(c.pauses, world.isPaused());
        PlayHarness::releaseAllKeys();
        pad.button[c.button >= 0 ? c.button : 0].b = 0;
        world.userInput();
        if (c.pauses) {
            key[KEY_O] = 1;
            world.userInput();
            key[KEY_O] = 0;
            world.userInput();
        }
    }
}

// F1 opens the board over any screen and a new picture with it; the title's
// hint, when the shell asks for it, stays below the title's picture.
TEST(HelpBoard, F1ShowsTheBoardOverTheTitleAndTheHintStaysBelowThePicture)
{
    PlayHarness game(gameDir());
    World& world = game.world();
    BITMAP* title = game.images().getImg(IMG_START);
    ASSERT_NE(nullptr, title);
    const auto differsFromTitle = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (getpixel(game.screen(), x, y) != getpixel(title, x, y))
                    return true;
        return false;
    };

    world.render();
    // The prompt sits on the sign, which starts at x 258.
    EXPECT_FALSE(differsFromTitle(0, 0, 258, 320)) << "no hint unless the shell asks";
    world.setHelpHint(true);
    world.render();
    EXPECT_FALSE(differsFromTitle(0, 0, 480, 290));
    EXPECT_TRUE(differsFromTitle(0, 290, 258, 320)) << "the hint";

    game.frame("");
    EXPECT_FALSE(world.hasNewPicture());
    key[KEY_F1] = 1;
    world.userInput();
    EXPECT_TRUE(world.isHelpShown());
    EXPECT_TRUE(world.hasNewPicture());
    world.render();
    EXPECT_EQ(makecol(40, 30, 34), getpixel(game.screen(), 12, 160));

    world.userInput();   // still held: no second toggle
    EXPECT_TRUE(world.isHelpShown());
    key[KEY_F1] = 0;
    game.frame("S");   // the jump key closes it and does not go on
    EXPECT_FALSE(world.isHelpShown());
    EXPECT_EQ(WS_START, world.getGameState());
    world.render();
    EXPECT_FALSE(differsFromTitle(0, 0, 480, 290));
}
