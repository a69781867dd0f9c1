// The play screen: the World on the title, in play, paused and over, and a
// replay or the title's demo in its place. It runs the World's ticks between
// the records' and hands the World its input, recorded; on the title it puts
// the title's menu over itself, in a pause the pause band, and those take
// the input first. A game the level select or a continue chose starts from
// the next title frame. Borrows the shell's parts, the stack and the choice
// of levels; owns the title's and the pause band's screens.
#ifndef POUNCE_PLAY_SCREEN_H
#define POUNCE_PLAY_SCREEN_H

#include "World.h"
#include "menus/Menu.h"
#include "menus/Screen.h"
#include "shell/PauseScreen.h"
#include "shell/ShellParts.h"
#include "shell/TitleScreen.h"

struct GameSetUp;
class GameChoice;
class ScreenStack;
struct LevelSet;
struct LevelPick;

class PlayScreen : public Screen
{
public:
    PlayScreen(const ShellParts& parts, ScreenStack& stack, GameChoice& choice);

    // The player's keys and play view from the settings file; the title
    // tells where the help is and shows its menu.
    void applyPlayerSettings();
    // The play view as the settings say: at the start and after the options.
    void takeViewSettings();

    int runTicks(int due) override;
    void input() override;
    bool hasNewPicture() const override;
    void draw(BITMAP* buffer) override;
    bool done() const override;
    void focusLost() override;

    // For the screens over the World: this frame's menu keys, and the
    // World's input of the frame, recorded, with the buttons a menu took held
    // back and those it stands for added; as the player's when neither.
    const MenuInput& menuInput() const { return frameMenuInput; }
    void worldInput(unsigned heldBack, unsigned added);
    // The pause band's Quit to title: the World's input without the buttons
    // that pick, then the title.
    void worldInputToTitle();
    // The key that picked must not act again on the World until let go.
    void waitForRelease() { releaseAwaited = true; }
    // A whole-window screen has had the window: the World's picture goes up
    // again, and its input waits until the keys that pick and go back have
    // been let go (only those: a key let go while the window was made anew
    // may never be heard); in play the World goes on reading its buttons,
    // those keys' held back. The title comes back with its cursor on Play.
    void screenLeft();
    // A pick of the level select or a continue: played from the next title
    // frame, as if Play had been picked, and the command line's game after.
    void startPick(const LevelSet& set, const LevelPick& pick);

    TitleScreen& titleScreen() { return title; }
    const ShellParts& shellParts() const { return parts; }
    ScreenStack& screens() { return stack; }
    GameChoice& levelChoice() { return choice; }

    // The buttons a menu's pick takes from the World.
    static constexpr unsigned PICK_BUTTONS =
        (1u << BUTTON_JUMP) | (1u << BUTTON_ITEM) | (1u << BUTTON_QUIT) | (1u << BUTTON_GO_ON);

private:
    enum FrameUse
    {
        FRAME_TAKEN,   // the demo, a continue or a wait had the frame
        FRAME_PLAY,
        FRAME_TITLE,
        FRAME_PAUSE
    };
    int replayFrame(int due);
    int runWorldTicks(int due);
    FrameUse playFrame(int ticks);
    void setUpGame(const GameSetUp& setUp);
    void continueAfterGameOver();
    bool continuePressed(bool justShown);
    void showOverlay(FrameUse use);

    ShellParts parts;
    ScreenStack& stack;
    GameChoice& choice;
    TitleScreen title;
    PauseScreen pause;

    FrameUse use = FRAME_TAKEN;
    MenuInput frameMenuInput{};
    int frameTicks = 0;
    bool focusWasLost = false;
    bool frameFocusLost = false;
    int replayTicks = 0;
    bool demoShown = false;
    bool screenShown = false;
    bool releaseAwaited = false;
    WORLD_STATE shownState = WS_SWITCHING;
    bool pauseShown = false;
    bool itemWasDown = true;
};

#endif
