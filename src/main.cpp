// The program shell: brings up the library, the window and the back buffer,
// makes the one World, drives it frame by frame and tick by tick, and takes
// everything down again in a fixed order.
#include "Exception.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "World.h"
#include "desktop/BackgroundThread.h"
#include "desktop/CommandLine.h"
#include "desktop/Controls.h"
#include "desktop/DesktopEvents.h"
#include "desktop/Display.h"
#include "desktop/FramePacer.h"
#include "desktop/GameFolder.h"
#include "desktop/PlayKeys.h"
#include "desktop/PlayOptions.h"
#include "desktop/ProcessSetup.h"
#include "desktop/ScreenNotes.h"
#include "desktop/Settings.h"
#include "desktop/SoundDevice.h"
#include "desktop/SoundKeys.h"
#include "desktop/SoundSettings.h"
#include "desktop/WindowKeys.h"
#include "levels/LevelHash.h"
#include "levels/LevelSets.h"
#include "files/DataFolders.h"
#include "files/Printable.h"
#include "headless/LiveCheck.h"
#include "levels/EditorScreen.h"
#include "levels/LevelDraft.h"
#include "levels/LevelSource.h"
#include "levels/Pack.h"
#include "records/LevelListing.h"
#include "menus/LevelSelect.h"
#include "menus/LevelSelectScreen.h"
#include "menus/MenuKeys.h"
#include "menus/OptionsScreen.h"
#include "menus/PauseMenu.h"
#include "menus/Screen.h"
#include "menus/TitleMenu.h"
#include "records/Playback.h"
#include "records/RecordTarget.h"
#include "records/RecordsSession.h"
#include "records/TitleDemo.h"

#include <allegro.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <vector>

// The installed data folder relative to the game's executable; "" for a game
// that runs where it is started.
#ifndef POUNCE_DATA_FROM_GAME
#define POUNCE_DATA_FROM_GAME ""
#endif

World* WORLD = nullptr;
BITMAP* BUFFER = nullptr;
ImgLib IMG_LIBRARY;
FXLib FX_LIB;

namespace {

const int WINDOW_W = 480;
const int WINDOW_H = 320;
const int FALLBACK_COLOUR_DEPTH = 32;
const int TICK_MS = 50;

// After a stall (a message box, a busy machine) at most this many ticks are
// run in a row; the rest are dropped, so the game never fast-forwards.
const int MAX_TICKS_IN_A_ROW = 4;

// The timer thread only counts; every tick runs on the main thread between
// frames, so the World is never touched by two threads and every state change
// happens on one thread.
std::atomic<int> pendingTicks(0);

Display DISPLAY(WINDOW_W, WINDOW_H);
Settings* SETTINGS = nullptr;
Controls* CONTROLS = nullptr;
WindowKeys* WINDOW_KEYS = nullptr;
PlayOptions PLAY_OPTIONS;
// --speed, over the saved speed for this run; 0: none given.
int LINE_SPEED = 0;
// Every game played is recorded into memory; --record writes it out. A
// --replay plays its recording first and then gives the game to the player.
RecordsSession* RECORDS = nullptr;
SoundKeys* SOUND_KEYS = nullptr;
TitleMenu* TITLE_MENU = nullptr;
PauseMenu* PAUSE_MENU = nullptr;
MenuKeys* MENU_KEYS = nullptr;
bool demoShown = false;
int replayTicks = 0;

// The levels a game plays in place of the built-in three: a pack's or the
// player's own files, compiled, with their tunes, content hashes, the set
// whose progress they make and the pack's name ("": the player's own files).
struct OwnLevels
{
    std::vector<std::vector<unsigned char>> maps;
    std::vector<MUSIC_ID> tunes;
    std::vector<std::string> hashes;
    std::string progressSet;
    std::string packName;
};

// The game the command line asks for, which the title's Play starts; the
// level select and a continue start others in its place, for one game.
OwnLevels LINE_GAME;
int LINE_ITEM = World::ITEM_RANDOM;
std::string LINE_PACK;
LevelSet PLAYED_SET;       // the set the game under way plays, for a continue
bool otherGame = false;    // the game under way is not the command line's
bool startOther = false;   // the next title frame starts it
// A screen has had the window: the World's picture goes up again, and its
// input waits until the keys that pick and go back have been let go (only
// those: a key let go while the window was made anew may never be heard).
// In play the World goes on reading its buttons, those keys' held back.
bool screenShown = false;
bool waitForRelease = false;
WORLD_STATE shownState = WS_SWITCHING;
bool pauseShown = false;
// The sound keys' notes, the end of a replay, and the DEMO or REPLAY mark
// over whatever plays.
ScreenNotes NOTES;
const char* const DEMO_MARK = "DEMO";
const char* const REPLAY_MARK = "REPLAY";
const char* const REPLAY_OVER_NOTE = "End of the replay: your turn";
const int REPLAY_OVER_TICKS = 40;

// The screen that has the window, or null: the World's.
Screen* SHOWN_SCREEN = nullptr;

// What the game keeps when it is told to end, whatever tells it: an ending
// signal, the close button, a lost display. The screen shown is closed (the
// editor keeps its unsaved changes beside its file), and a game under way
// ends with its bests, progress and recording.
void keepPlayersWork()
{
    if (SHOWN_SCREEN) {
        SHOWN_SCREEN->close();
        const std::string note = SHOWN_SCREEN->closingNote();
        if (!note.empty())
            std::fprintf(stderr, "pounce: %s\n", note.c_str());
    }
    if (RECORDS)
        RECORDS->endOfGame();
}

void releaseShellResources()
{
    IMG_LIBRARY.unloadAll();
    FX_LIB.unloadAll();
    if (BUFFER)
        destroy_bitmap(BUFFER);
    BUFFER = nullptr;
    delete SETTINGS;
    SETTINGS = nullptr;
    delete WINDOW_KEYS;
    WINDOW_KEYS = nullptr;
    delete MENU_KEYS;
    MENU_KEYS = nullptr;
    delete CONTROLS;
    CONTROLS = nullptr;
    delete TITLE_MENU;
    TITLE_MENU = nullptr;
    delete PAUSE_MENU;
    PAUSE_MENU = nullptr;
}

// The World's picture; on the game over, the key that continues the set at
// the furthest level reached, beside the prompt.
void renderWorld()
{
    WORLD->render();
    if (WORLD->getGameState() != WS_GAME_OVER || WORLD->isHelpShown())
        return;
    const std::string hint = CONTROLS->keyName(BUTTON_ITEM) + ": continue";
    textprintf_ex(BUFFER, WORLD->getFont(), 8, 295, makecol(255, 255, 255), -1, "%s", hint.c_str());
}

// An unchanged picture is neither drawn nor copied again: the window keeps
// showing it. On the title screen that leaves a new picture only when the
// prompt blinks, in play one per tick and per key that changes the play view,
// instead of one per display refresh. True when a picture went to the window.
bool showNewPicture()
{
    // The demo moves every frame; once it is over, the title comes back.
    TitleDemo& demo = RECORDS->demo();
    NOTES.setMark(demo.isPlaying() ? DEMO_MARK : RECORDS->replay() ? REPLAY_MARK : "");
    // A note that comes or goes is a new picture: the game's is drawn again
    // under it.
    const bool notesChanged = NOTES.changed();
    if (demo.isPlaying()) {
        if (!demo.hasNewPicture() && !notesChanged && !DISPLAY.needsPicture())
            return false;
        if (demo.hasNewPicture() || notesChanged) {
            demo.draw();
            NOTES.draw(BUFFER, WORLD->getFont());
        }
        DISPLAY.present(BUFFER);
        demoShown = true;
        return true;
    }
    const bool newPicture = demoShown || screenShown || notesChanged || WORLD->hasNewPicture();
    demoShown = false;
    screenShown = false;
    if (!newPicture && !DISPLAY.needsPicture())
        return false;
    if (newPicture) {
        renderWorld();
        NOTES.draw(BUFFER, WORLD->getFont());
    }
    DISPLAY.present(BUFFER);
    return true;
}

// The play view as the settings say: at the start and after the options.
void takeViewSettings()
{
    WORLD->setPlayHud(SETTINGS->getBool("view", "play_hud", true));
    WORLD->setLookAhead(SETTINGS->getBool("view", "look_ahead", false));
    WORLD->setCentreSmallLevels(SETTINGS->getBool("view", "centre_small_levels", false));
}

// The player's keys and play view from the settings file; the title tells
// where the help is and shows its menu.
void applyPlayerSettings()
{
    CONTROLS->loadBindings(*SETTINGS);
    WORLD->setAssists(PLAY_OPTIONS.speed, PLAY_OPTIONS.infiniteLives);
    WORLD->setHelpHint(true);
    WORLD->setTitleOverlay(TITLE_MENU);
    WORLD->setPauseOverlay(PAUSE_MENU);
    takeViewSettings();
}

// A window position in the game's picture, for the menus' mouse.
bool pictureAt(int windowX, int windowY, int& x, int& y)
{
    return DISPLAY.pictureAt(windowX, windowY, x, y);
}

// The real window as the options screen changes it.
class ShellWindow : public WindowChoice
{
public:
    int scale() const override { return DISPLAY.getScale(); }
    int maxScale() const override { return DISPLAY.getMaxScale(); }
    bool fullscreen() const override { return DISPLAY.isFullscreen(); }
    void stepScale(int step) override { WINDOW_KEYS->stepScale(step); }
    void setFullscreen(bool on) override { WINDOW_KEYS->setFullscreen(on); }
};

}

// The timer callback.
void animate()
{
    pendingTicks++;
    FramePacer::wakeForTick();
}
END_OF_FUNCTION(animate)

// The sound as the player left it, the music muted when the command line
// asks; in place before the sound starts.
void takeSoundSettings(const CommandLine& line)
{
    readSoundSettings(*SETTINGS, FX_LIB);
    if (line.mute)
        FX_LIB.setMusicMuted(true);
}

// The window as the command line asks, else as the player left it, else
// 480x320.
void openWindow(const CommandLine& line)
{
    if (!WINDOW_KEYS->openWindow(line)) {
        IMG_LIBRARY.unloadAll();
        allegro_message("%s", allegro_error);
        std::exit(-1);
    }
}

void init(const CommandLine& line)
{
    keepLargeBlocksApart();
    shareOneHeap();
    BackgroundThread::replaceLibraryThread();
    if (allegro_init() != 0) {
        // Without a system driver every later call of the library would crash.
        std::fprintf(stderr, "pounce: the game library could not start: %s\n",
                     allegro_error[0] ? allegro_error : "no display to open a window on (is DISPLAY set?)");
        std::exit(-1);
    }

    DesktopEvents::installQuitHandlers();
    DesktopEvents::setWorkKeeper(keepPlayersWork);
    SETTINGS = new Settings(Settings::defaultPath());
    SETTINGS->load();
    if (!Settings::nowhereToKeep().empty())
        std::fprintf(stderr, "pounce: %s\n", Settings::nowhereToKeep().c_str());
    LINE_SPEED = line.speed;
    PLAY_OPTIONS = PlayOptions::read(*SETTINGS, LINE_SPEED);
    CONTROLS = new Controls();
    MENU_KEYS = new MenuKeys(*CONTROLS);
    TITLE_MENU = new TitleMenu();
    PAUSE_MENU = new PauseMenu();
    WINDOW_KEYS = new WindowKeys(DISPLAY, *SETTINGS);
    takeSoundSettings(line);

    int depth = desktop_color_depth();
    if (depth == 0)
        depth = FALLBACK_COLOUR_DEPTH;
    set_color_depth(depth);

    // The first pictures the game draws are read while the window opens.
    IMG_LIBRARY.readAhead({IMG_CAT, IMG_ITEMSET, IMG_START});
    openWindow(line);

    BUFFER = create_bitmap(WINDOW_W, WINDOW_H);
    if (!BUFFER) {
        allegro_message("Couldn't create video Buffer!");
        std::exit(-1);
    }
    ImgLib::takeMemoryNow(BUFFER);

    try {
        WORLD = new World(&IMG_LIBRARY, &FX_LIB, BUFFER);
        WORLD->setControls(CONTROLS);
    } catch (const Exception& failure) {
        releaseShellResources();
        allegro_message("%s", failure.getDesc());
        std::exit(-1);
    }
    applyPlayerSettings();
    RECORDS->start(*WORLD, IMG_LIBRARY, BUFFER, line.item != World::ITEM_RANDOM);
    RECORDS->showAids(PLAY_OPTIONS.timer, PLAY_OPTIONS.ghost);

    // The title goes on screen before sound, timer and keyboard are
    // installed, which under X take longer than everything before together:
    // the player sees the game that much sooner. Nothing the World does
    // before the loop plays a sound or reads a key, so it does not matter
    // that they come later. Without the timer, vsync only makes sure the
    // picture has reached the display; the loop does not draw it again.
    showNewPicture();
    vsync();

    // Quietly, and never fatal: without a sound device the game plays silently.
    FX_LIB.startSound(SoundDevice::install());
    FramePacer::start(install_timer() == 0);
    // A key or a mouse button is answered at once, not at the next retrace.
    BackgroundThread::onInput(FramePacer::wakeForInput);
    skipComposeTable();
    install_keyboard();
    // No gamepad is the usual case, not a fault: the keyboard is enough.
    install_joystick(JOY_TYPE_AUTODETECT);
    // The menus take the mouse too; a desktop without one has the keys.
    if (install_mouse() >= 0) {
        show_os_cursor(MOUSE_CURSOR_ARROW);
        MenuKeys::setPointerMap(pictureAt);
    }

    // Only now: no tick can reach a half-built World. A slower game has
    // its ticks come less often; each moves the game as much as ever.
    LOCK_FUNCTION(animate);
    install_int(animate, PlayOptions::tickInterval(TICK_MS, PLAY_OPTIONS.speed));
}

int takeDueTicks()
{
    const int due = pendingTicks.exchange(0);
    return due > MAX_TICKS_IN_A_ROW ? MAX_TICKS_IN_A_ROW : due;
}

int runPendingTicks()
{
    const int due = takeDueTicks();
    int run = 0;
    for (; run < due && WORLD->getGameState() != WS_QUIT; run++) {
        RECORDS->beforeTick();
        WORLD->animate();
        RECORDS->afterTick();
        DISPLAY.tick();
        NOTES.tick();
        if (WORLD->getGameState() == WS_START)
            TITLE_MENU->tick();
    }
    return run;
}

// A whole-window screen in a round of the loop of its own, until the player
// leaves it; the World stands still meanwhile. The close button and an
// ending signal close the screen and then the game.
void runScreen(Screen& shown)
{
    Screen* const before = SHOWN_SCREEN;
    SHOWN_SCREEN = &shown;
    while (!shown.done()) {
        DesktopEvents::endIfDisplayLost();
        if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal()) {
            DesktopEvents::keepWork();
            WORLD->setGameState(WS_QUIT);
            break;
        }
        if (DesktopEvents::takeFocusLoss())
            shown.focusLost();
        for (int due = takeDueTicks(); due > 0; due--) {
            shown.tick();
            DISPLAY.tick();
        }
        shown.input();
        WINDOW_KEYS->poll();
        SOUND_KEYS->poll();
        bool sent = false;
        if (!shown.done() && (shown.hasNewPicture() || DISPLAY.needsPicture())) {
            if (shown.hasNewPicture())
                shown.draw(BUFFER);
            DISPLAY.present(BUFFER);
            sent = true;
        }
        FramePacer::waitForRetrace(sent);
    }
    SHOWN_SCREEN = before;
    screenShown = true;
    waitForRelease = true;
    MENU_KEYS->holdAll();
    // The title comes back with its cursor on Play.
    TITLE_MENU->reset();
}

void openOptions()
{
    ShellWindow window;
    OptionsScreen options(window, FX_LIB, *CONTROLS, *SETTINGS, WORLD->getFont(), IMG_LIBRARY.getImg(IMG_START));
    runScreen(options);
    takeViewSettings();
    // The assists as the options left them: a new speed paces the ticks at
    // once (the timer only changes its interval).
    const PlayOptions chosen = PlayOptions::read(*SETTINGS, LINE_SPEED);
    if (chosen.speed != PLAY_OPTIONS.speed)
        install_int(animate, PlayOptions::tickInterval(TICK_MS, chosen.speed));
    PLAY_OPTIONS.speed = chosen.speed;
    PLAY_OPTIONS.infiniteLives = chosen.infiniteLives;
    WORLD->setAssists(PLAY_OPTIONS.speed, PLAY_OPTIONS.infiniteLives);
}

// The World and the records set for a game of these levels from first to
// last with the item; nothing starts yet.
void setUpGame(const OwnLevels& levels, int first, int last, int item)
{
    WORLD->setOwnLevels(levels.maps);
    WORLD->setLevelTunes(levels.tunes);
    WORLD->setLevelRange(first, last);
    WORLD->setItemChoice(item);
    RECORDS->switchLevels(levels.hashes, levels.progressSet, item != World::ITEM_RANDOM, levels.packName);
}

// A set's levels as a game plays them: the player's own files make no
// progress and are no pack.
OwnLevels ownLevelsOf(const LevelSet& set)
{
    OwnLevels levels;
    levels.maps = set.maps;
    levels.tunes = set.tunes;
    levels.hashes = set.hashes;
    levels.progressSet = set.progressName;
    if (!set.isBuiltIn() && !set.progressName.empty())
        levels.packName = set.name;
    return levels;
}

// A pick of the level select or a continue: played from the next title
// frame, as if Play had been picked, and the command line's game again after.
void startPick(const LevelSet& set, const LevelPick& pick)
{
    const OwnLevels levels = ownLevelsOf(set);
    setUpGame(levels, pick.first, pick.last, pick.item);
    PLAYED_SET = set;
    otherGame = true;
    startOther = true;
}

// Every set: the built-in levels, the packs installed with the game and in
// the player's packs folder, and the one packFolder names when it can be
// played. Each pack that cannot is said on stderr.
std::vector<LevelSet> offeredSets(const std::string& packFolder)
{
    const std::string data = Settings::dataFolder();
    std::vector<std::string> roots = {"res/packs"};
    if (!data.empty())
        roots.push_back(data + "/packs");
    std::vector<std::string> messages;
    std::vector<LevelSet> sets = gatherLevelSets(roots, messages);
    if (!packFolder.empty()) {
        Pack pack;
        std::vector<std::string> faults;   // loadPack starts its messages afresh
        if (loadPack(packFolder, pack, faults))
            sets.push_back(packLevelSet(pack));
        messages.insert(messages.end(), faults.begin(), faults.end());
    }
    for (const std::string& message : messages)
        std::fprintf(stderr, "pounce: %s\n", printable(message).c_str());
    return sets;
}

void openLevelSelect()
{
    LevelSelect levels(offeredSets(LINE_PACK), Settings::dataFolder());
    LevelSelectScreen select(levels, *CONTROLS, WORLD->getFont(), IMG_LIBRARY.getImg(IMG_START));
    runScreen(select);
    if (select.chosen().plays())
        startPick(levels.set(select.chosen().set), select.chosen());
}

// The game over screen's item key: the same set again from the furthest
// level reached, with fresh lives.
void continueAfterGameOver()
{
    LevelSelect played({PLAYED_SET}, Settings::dataFolder());
    const LevelPick pick = played.continueAt(0);
    WORLD->setGameState(WS_START);
    startPick(PLAYED_SET, pick);
}

// The item key, down now and up before: read from the keys themselves, since
// the World reads the controls only when it takes its input.
bool continuePressed(bool justShown)
{
    static bool wasDown = true;
    if (justShown)
        wasDown = true;
    CONTROLS->read();
    const bool down = CONTROLS->isDown(BUTTON_ITEM);
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

// The level editor on a source, in the loop of a screen, with the proof
// running behind it. The settings remember the level for the title's Editor.
void editLevel(const std::string& path, const LevelDraft& draft)
{
    // Without a mouse the keyboard does everything.
    const bool mouse = install_mouse() >= 0;
    // The game is in its own folder: the proof's games read the data there.
    // Each proof's budget may be set in the settings.
    LevelProof::Budget budget = LiveCheck::defaultBudget();
    budget.bytes =
        std::size_t(SETTINGS->getInt("editor", "proof_memory_mb", static_cast<int>(budget.bytes >> 20), 16, 1 << 20))
        << 20;
    budget.seconds = SETTINGS->getInt("editor", "proof_seconds", static_cast<int>(budget.seconds), 1, 24 * 3600);
    LiveCheck check(std::string(), budget);
    EditorScreen editor(path, draft, IMG_LIBRARY, WORLD->getFont(), BUFFER, CONTROLS);
    editor.setLevelCheck(&check);
    if (mouse)
        editor.setPointer([](int wx, int wy, int& x, int& y) {
            if (!DISPLAY.pictureAt(wx, wy, x, y))
                x = y = -1;
        });
    // "Save as" offers the player's levels folder.
    const std::string folder = Settings::dataFolder();
    if (!folder.empty() && makeFolders(folder + "/levels"))
        editor.setSaveFolder(folder + "/levels");
    SETTINGS->setString("editor", "last_file", path);
    SETTINGS->save();
    runScreen(editor);
    if (editor.filePath() != path) {
        SETTINGS->setString("editor", "last_file", editor.filePath());
        SETTINGS->save();
    }
}

// The level last edited, else a new one in the player's data folder.
void openEditor()
{
    std::string path = SETTINGS->getString("editor", "last_file", "");
    if (path.empty()) {
        const std::string folder = Settings::dataFolder();
        if (folder.empty() || !makeFolders(folder + "/levels")) {
            TITLE_MENU->showNote("no folder for a level");
            return;
        }
        path = folder + "/levels/my-level.txt";
    }
    LevelDraft draft;
    std::string error;
    if (!draft.open(path, error)) {
        std::fprintf(stderr, "pounce: %s\n", printable(error).c_str());
        TITLE_MENU->showNote("cannot open the level");
        return;
    }
    editLevel(path, draft);
    // The live check's tables were freed on its thread's own heap, which
    // keeps free pages until asked: the title and play do not carry them.
    malloc_trim(0);
}

const unsigned PICK_BUTTONS = (1u << BUTTON_JUMP) | (1u << BUTTON_ITEM) | (1u << BUTTON_QUIT) | (1u << BUTTON_GO_ON);

// The World's input of one frame, recorded, with the buttons a menu took
// held back and those it stands for added; as the player's when neither.
void worldInput(int ticks, bool focusLost, unsigned heldBack, unsigned added)
{
    const bool takeOver = heldBack != 0 || added != 0;
    if (takeOver) {
        CONTROLS->read();
        CONTROLS->playBack(true, (CONTROLS->buttonMask() & ~heldBack) | added);
    }
    RECORDS->beforeInput();
    WORLD->userInput();
    RECORDS->afterInput(ticks, focusLost);
    if (takeOver)
        CONTROLS->playBack(false);
}

// The title's menu has this frame's keys before the World: with the cursor
// on Play the World takes them as it always has (Space starts the game);
// elsewhere the jump button (and Space and Enter beside it) waits, and a
// pick hands the World the button that does it (jump to play, F1's help, Esc's quit), the way a replay hands
// it recorded ones, so that a recording starts with the same press.
void titleFrame(const MenuInput& input, int ticks, bool focusLost)
{
    MenuOutcome outcome = TITLE_MENU->menu().take(input);
    // A game the level select chose starts as Play starts the usual one.
    if (startOther) {
        startOther = false;
        outcome = MenuOutcome{MENU_PICKED, TITLE_PLAY, 0};
    }
    const bool picked = outcome.event == MENU_PICKED;
    const unsigned goOn = (1u << BUTTON_JUMP) | (1u << BUTTON_GO_ON);
    unsigned added = 0;
    // Space or Enter that picked Play is seen too, so that, still held, it
    // does not go on from the pre-level screen as well.
    if (picked && outcome.entry == TITLE_PLAY) {
        CONTROLS->read();
        added = (1u << BUTTON_JUMP) | (CONTROLS->buttonMask() & goOn);
    } else if (picked && outcome.entry == TITLE_HOW_TO_PLAY)
        added = 1u << BUTTON_HELP;
    else if (picked && outcome.entry == TITLE_QUIT)
        added = 1u << BUTTON_QUIT;
    const bool asUsual = outcome.entry == TITLE_PLAY && !picked;
    worldInput(ticks, focusLost, asUsual ? 0 : goOn, added);
    // The Space or Enter that opened the help must not close it again at
    // once: the World hears the keys again once they are let go.
    if (picked && outcome.entry == TITLE_HOW_TO_PLAY)
        waitForRelease = true;
    if (!picked || WORLD->getGameState() != WS_START)
        return;
    if (outcome.entry == TITLE_OPTIONS)
        openOptions();
    else if (outcome.entry == TITLE_LEVELS)
        openLevelSelect();
    else if (outcome.entry == TITLE_EDITOR)
        openEditor();
}

// The pause band's menu: the World still takes P, Pause, Esc and F1 itself;
// a pick hands it the buttons that do the same (pause to go on, and restart),
// so that a recording plays back the same.
void pauseFrame(const MenuInput& input, int ticks, bool focusLost)
{
    const MenuOutcome outcome = PAUSE_MENU->menu().take(input);
    if (outcome.event != MENU_PICKED) {
        worldInput(ticks, focusLost, 0, 0);
        return;
    }
    // The key that picked must not jump once play goes on.
    waitForRelease = true;
    const unsigned goOn = 1u << BUTTON_PAUSE;
    switch (outcome.entry) {
    case PAUSE_RESUME: worldInput(ticks, focusLost, PICK_BUTTONS | goOn, goOn); break;
    case PAUSE_RESTART: worldInput(ticks, focusLost, PICK_BUTTONS | goOn, goOn | (1u << BUTTON_RESTART)); break;
    case PAUSE_OPTIONS:
        worldInput(ticks, focusLost, PICK_BUTTONS, 0);
        openOptions();
        break;
    case PAUSE_TO_TITLE:
        CONTROLS->read();
        CONTROLS->playBack(true, CONTROLS->buttonMask() & ~PICK_BUTTONS);
        RECORDS->beforeInput();
        WORLD->userInput();
        WORLD->setGameState(WS_START);
        RECORDS->afterInput(ticks, focusLost);
        CONTROLS->playBack(false);
        break;
    default: worldInput(ticks, focusLost, 0, 0); break;
    }
}

// One frame of play: the ticks due, then the player's input, recorded. On
// the title the demo may take the frame instead; Esc still quits.
void playFrame(bool focusLost)
{
    const int ticks = runPendingTicks();
    const MenuInput menuInput = MENU_KEYS->read();
    const WORLD_STATE state = WORLD->getGameState();
    // The cursor rests on Play whenever the title comes back.
    if (state == WS_START && shownState != WS_START) {
        TITLE_MENU->reset();
        if (otherGame && !startOther) {
            otherGame = false;
            setUpGame(LINE_GAME, 0, -1, LINE_ITEM);
        }
    }
    // A key held from play into the game over acts only once let go.
    const bool gameOverNow = state == WS_GAME_OVER && shownState != WS_GAME_OVER;
    shownState = state;
    if (state == WS_GAME_OVER && continuePressed(gameOverNow)) {
        continueAfterGameOver();
        return;
    }
    if (!key[KEY_ESC] && RECORDS->demo().frame(ticks, Controls::anyInputDown())) {
        TITLE_MENU->reset();
        return;
    }
    if (waitForRelease)
        waitForRelease = MENU_KEYS->pickOrBackHeld();
    if (waitForRelease && state == WS_START)
        return;
    if (state == WS_START && !WORLD->isHelpShown()) {
        titleFrame(menuInput, ticks, focusLost);
        return;
    }
    const bool paused = state == WS_PLAYING && WORLD->isPaused();
    // The band's cursor rests on Resume whenever play pauses.
    if (paused && !pauseShown)
        PAUSE_MENU->reset();
    pauseShown = paused;
    if (paused && !WORLD->isHelpShown() && !waitForRelease) {
        pauseFrame(menuInput, ticks, focusLost);
        return;
    }
    worldInput(ticks, focusLost, waitForRelease ? PICK_BUTTONS : 0, 0);
}

// One frame of a replay: the recorded frames the ticks due allow (a frame
// that waits on more ticks than a stall lets run in a row still comes).
// Esc stops the replay; once it is over the player plays on.
void replayFrame()
{
    if (key[KEY_ESC]) {
        WORLD->setGameState(WS_QUIT);
        return;
    }
    Playback& playback = *RECORDS->replay();
    const int cap = playback.nextTicks() > MAX_TICKS_IN_A_ROW ? playback.nextTicks() : MAX_TICKS_IN_A_ROW;
    replayTicks += pendingTicks.exchange(0);
    if (replayTicks > cap)
        replayTicks = cap;
    const int before = replayTicks;
    playback.play(replayTicks);
    for (int i = replayTicks; i < before; i++) {
        DISPLAY.tick();
        NOTES.tick();
    }
    if (playback.finished()) {
        RECORDS->replayOver();
        // The player plays on with the assists of their own choice.
        WORLD->setAssists(PLAY_OPTIONS.speed, PLAY_OPTIONS.infiniteLives);
        NOTES.showNote(REPLAY_OVER_NOTE, REPLAY_OVER_TICKS);
    }
}

void deinit()
{
    BackgroundThread::onInput(nullptr);
    clear_keybuf();
    FramePacer::stop();
    remove_int(animate);
    // The records hold parts of the World.
    delete RECORDS;
    RECORDS = nullptr;
    delete WORLD;
    WORLD = nullptr;
    releaseShellResources();
}

// The close button quits as Esc does; an ending signal too, and the status
// then tells which signal it was. A window in the background pauses play,
// which waits for the player to come back.
// Answers whether play was paused for a lost focus (a replay plays on: its
// pauses are the recorded ones).
bool takeDesktopEvents()
{
    DesktopEvents::endIfDisplayLost();
    const bool focusLost = DesktopEvents::takeFocusLoss() && !RECORDS->replay();
    if (focusLost)
        WORLD->setPaused(true);
    if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal())
        WORLD->setGameState(WS_QUIT);
    return focusLost;
}

// Before any window opens: a level with faults is refused with every fault
// the compiler found, a pack's naming the pack and the file.
bool readOwnLevels(const CommandLine& line, OwnLevels& own, LevelSet& set)
{
    std::vector<std::string> faults;
    set = builtInLevelSet();
    if (!line.packFolder.empty()) {
        Pack pack;
        if (loadPack(line.packFolder, pack, faults)) {
            set = packLevelSet(pack);
            if (!set.proven)
                std::fprintf(stderr, "pounce: the pack '%s' is unproven: %s\n", printable(set.name).c_str(),
                             printable(set.unprovenWhy).c_str());
            own = ownLevelsOf(set);
        }
    } else if (compileLevelFiles(line.levelFiles, own.maps, faults) && !own.maps.empty()) {
        // The player's own files make no progress: they are no set.
        set = LevelSet();
        set.name = "your levels";
        set.folder = ".";
        set.maps = own.maps;
        for (size_t n = 0; n < own.maps.size(); n++) {
            own.hashes.push_back(levelHash(own.maps[n]));
            set.levelTitles.push_back(line.levelFiles[n]);
        }
        set.hashes = own.hashes;
    }
    for (const std::string& fault : faults)
        std::fprintf(stderr, "%s\n", printable(fault).c_str());
    return faults.empty();
}

// pounce --list-levels: the sets, their levels and the player's bests,
// without a window.
int listLevels(const CommandLine& line)
{
    const std::vector<LevelSet> sets = offeredSets(line.packFolder);
    std::fputs(levelListing(sets, Settings::dataFolder()).c_str(), stdout);
    // A pack the player named that cannot be played is the line's fault.
    const bool givenPackListed = line.packFolder.empty() || sets.back().folder == line.packFolder;
    return givenPackListed ? EXIT_QUIT : EXIT_USAGE;
}

int main(int argc, char** argv)
{
    openClosedStandardStreams();
    CommandLine line = CommandLine::parse(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "pounce: %s\n", line.error.c_str());
        return EXIT_USAGE;
    }
    if (line.showHelp || line.showVersion) {
        std::fputs(line.showHelp ? CommandLine::helpText(Controls::playerKeysText()).c_str()
                                 : CommandLine::versionText().c_str(),
                   stdout);
        return EXIT_QUIT;
    }
    enterGameFolder(line, POUNCE_DATA_FROM_GAME);
    if (line.listLevels)
        return listLevels(line);

    // The player's own levels are compiled, and a recording to replay read,
    // before any window opens.
    OwnLevels own;
    if (!readOwnLevels(line, own, PLAYED_SET))
        return EXIT_USAGE;
    LevelDraft draft;
    std::string editError;
    if (!line.editPath.empty() && !draft.open(line.editPath, editError)) {
        std::fprintf(stderr, "%s\n", printable(editError).c_str());
        return EXIT_USAGE;
    }
    RECORDS = new RecordsSession(line.recordPath);
    if (!own.maps.empty())
        RECORDS->setOwnLevels(own.hashes, own.progressSet, own.packName);
    LINE_GAME = own;
    LINE_ITEM = line.item;
    LINE_PACK = line.packFolder;
    // A replay plays the levels it was made on, perhaps an installed pack's,
    // from where it began; the title's games after it are the line's again.
    LevelSet replayPack;
    if (!recordTargetUsable(line.recordPath) ||
        (!line.replayPath.empty() && !RECORDS->readReplay(
                                         line.replayPath, [] { return offeredSets(LINE_PACK); }, replayPack)) ||
        (!line.splitsPath.empty() && !RECORDS->openSplits(line.splitsPath)))
        return EXIT_USAGE;
    otherGame = !line.replayPath.empty();
    if (!replayPack.maps.empty()) {
        own = ownLevelsOf(replayPack);
        PLAYED_SET = replayPack;
    }

    init(line);
    WORLD->setOwnLevels(own.maps);
    WORLD->setLevelTunes(own.tunes);
    WORLD->setItemChoice(line.item);
    SoundKeys soundKeys(FX_LIB, *SETTINGS);
    SOUND_KEYS = &soundKeys;
    PlayKeys playKeys(PLAY_OPTIONS, *SETTINGS);
    if (!line.editPath.empty()) {
        editLevel(line.editPath, draft);
        WORLD->setGameState(WS_QUIT);
    }
    while (WORLD->getGameState() != WS_QUIT) {
        const bool focusLost = takeDesktopEvents();
        if (WORLD->getGameState() == WS_QUIT)
            break;
        if (RECORDS->replay())
            replayFrame();
        else
            playFrame(focusLost);
        WINDOW_KEYS->poll();
        if (soundKeys.poll())
            NOTES.showNote(soundKeys.lastNote());
        if (playKeys.poll())
            RECORDS->showAids(PLAY_OPTIONS.timer, PLAY_OPTIONS.ghost);
        FramePacer::waitForRetrace(showNewPicture());
    }
    DesktopEvents::keepWork();
    SOUND_KEYS = nullptr;
    deinit();

    if (const int number = DesktopEvents::endingSignal()) {
        std::fprintf(stderr, "pounce: ended by %s\n", DesktopEvents::signalName(number));
        return EXIT_SIGNAL_BASE + number;
    }
    return EXIT_QUIT;
}
END_OF_MAIN()
