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
#include "desktop/ProcessSetup.h"
#include "desktop/Settings.h"
#include "desktop/SoundDevice.h"
#include "desktop/SoundKeys.h"
#include "desktop/SoundSettings.h"
#include "desktop/WindowKeys.h"
#include "files/SafeSave.h"
#include "headless/LiveCheck.h"
#include "levels/EditorScreen.h"
#include "levels/LevelDraft.h"
#include "levels/LevelSource.h"
#include "records/Playback.h"
#include "records/RecordTarget.h"
#include "records/RecordsSession.h"
#include "records/TitleDemo.h"

#include <allegro.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
// Every game played is recorded into memory; --record writes it out. A
// --replay plays its recording first and then gives the game to the player.
RecordsSession* RECORDS = nullptr;
bool demoShown = false;
int replayTicks = 0;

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
    delete CONTROLS;
    CONTROLS = nullptr;
}

// An unchanged picture is neither drawn nor copied again: the window keeps
// showing it. On the title screen that leaves a new picture only when the
// prompt blinks, in play one per tick and per key that changes the play view,
// instead of one per display refresh. True when a picture went to the window.
bool showNewPicture()
{
    // The demo moves every frame; once it is over, the title comes back.
    TitleDemo& demo = RECORDS->demo();
    if (demo.isPlaying()) {
        if (!demo.hasNewPicture() && !DISPLAY.needsPicture())
            return false;
        if (demo.hasNewPicture())
            demo.draw();
        DISPLAY.present(BUFFER);
        demoShown = true;
        return true;
    }
    if (demoShown) {
        demoShown = false;
        WORLD->render();
        DISPLAY.present(BUFFER);
        return true;
    }
    const bool newPicture = WORLD->hasNewPicture();
    if (!newPicture && !DISPLAY.needsPicture())
        return false;
    if (newPicture)
        WORLD->render();
    DISPLAY.present(BUFFER);
    return true;
}

// The player's keys from the settings file; the title tells where the help is.
void applyPlayerSettings()
{
    CONTROLS->loadBindings(*SETTINGS);
    WORLD->setHelpHint(true);
}

}

// The timer callback.
void animate()
{
    pendingTicks++;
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
    BackgroundThread::replaceLibraryThread();
    if (allegro_init() != 0) {
        // Without a system driver every later call of the library would crash.
        std::fprintf(stderr, "pounce: the game library could not start: %s\n",
                     allegro_error[0] ? allegro_error : "no display to open a window on (is DISPLAY set?)");
        std::exit(-1);
    }

    DesktopEvents::installQuitHandlers();
    SETTINGS = new Settings(Settings::defaultPath());
    SETTINGS->load();
    CONTROLS = new Controls();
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
    RECORDS->start(*WORLD, IMG_LIBRARY, BUFFER, !line.levelFiles.empty() || line.item != World::ITEM_RANDOM);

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
    skipComposeTable();
    install_keyboard();
    // No gamepad is the usual case, not a fault: the keyboard is enough.
    install_joystick(JOY_TYPE_AUTODETECT);

    // Only now: no tick can reach a half-built World.
    LOCK_FUNCTION(animate);
    install_int(animate, TICK_MS);
}

int runPendingTicks()
{
    int due = pendingTicks.exchange(0);
    if (due > MAX_TICKS_IN_A_ROW)
        due = MAX_TICKS_IN_A_ROW;
    int run = 0;
    for (; run < due && WORLD->getGameState() != WS_QUIT; run++) {
        RECORDS->beforeTick();
        WORLD->animate();
        RECORDS->afterTick();
        DISPLAY.tick();
    }
    return run;
}

// One frame of play: the ticks due, then the player's input, recorded. On
// the title the demo may take the frame instead; Esc still quits.
void playFrame(bool focusLost)
{
    const int ticks = runPendingTicks();
    if (!key[KEY_ESC] && RECORDS->demo().frame(ticks, Controls::anyInputDown()))
        return;
    RECORDS->beforeInput();
    WORLD->userInput();
    RECORDS->afterInput(ticks, focusLost);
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
    for (int i = replayTicks; i < before; i++)
        DISPLAY.tick();
    if (playback.finished())
        RECORDS->replayOver();
}

void deinit()
{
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
    const bool focusLost = DesktopEvents::takeFocusLoss() && !RECORDS->replay();
    if (focusLost)
        WORLD->setPaused(true);
    if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal())
        WORLD->setGameState(WS_QUIT);
    return focusLost;
}

// The level editor in the game's window, until the player leaves it: the
// ticks due, then its input, the window and sound keys, and its picture when
// it has a new one. A window closed with changes unsaved keeps them beside
// the file, since there is no asking then.
void runEditor(const std::string& path, const LevelDraft& draft, SoundKeys& soundKeys)
{
    // Without a mouse the keyboard does everything.
    const bool mouse = install_mouse() >= 0;
    // The game is in its own folder: the proof's games read the data there.
    LiveCheck check;
    EditorScreen editor(path, draft, IMG_LIBRARY, WORLD->getFont(), BUFFER, CONTROLS);
    editor.setLevelCheck(&check);
    if (mouse)
        editor.setPointer([](int wx, int wy, int& x, int& y) { DISPLAY.toPicture(wx, wy, x, y); });
    SETTINGS->setString("editor", "last_file", path);
    SETTINGS->save();
    bool closed = false;
    while (!editor.done()) {
        if (DesktopEvents::takeFocusLoss())
            editor.focusLost();
        if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal()) {
            closed = true;
            editor.close();
            break;
        }
        int due = pendingTicks.exchange(0);
        if (due > MAX_TICKS_IN_A_ROW)
            due = MAX_TICKS_IN_A_ROW;
        for (int i = 0; i < due; i++) {
            editor.tick();
            DISPLAY.tick();
        }
        editor.input();
        WINDOW_KEYS->poll();
        soundKeys.poll();
        const bool newPicture = editor.hasNewPicture();
        const bool shown = newPicture || DISPLAY.needsPicture();
        if (newPicture)
            editor.draw(BUFFER);
        if (shown)
            DISPLAY.present(BUFFER);
        FramePacer::waitForRetrace(shown);
    }
    if (closed && editor.level().unsaved()) {
        std::string error;
        const std::string kept = path + ".unsaved";
        if (saveWhole(kept, editor.level().text(), error))
            std::fprintf(stderr, "pounce: the level's unsaved changes are kept in %s\n", kept.c_str());
        else
            std::fprintf(stderr, "pounce: the level's unsaved changes are lost: %s\n", error.c_str());
    }
}

int main(int argc, char** argv)
{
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

    // The player's own levels are compiled, and a recording to replay read,
    // before any window opens: a level with faults is refused with every
    // fault the compiler found.
    std::vector<std::vector<unsigned char>> ownLevels;
    std::vector<std::string> faults;
    if (!compileLevelFiles(line.levelFiles, ownLevels, faults)) {
        for (const std::string& fault : faults)
            std::fprintf(stderr, "%s\n", fault.c_str());
        return EXIT_USAGE;
    }
    LevelDraft draft;
    std::string editError;
    if (!line.editPath.empty() && !draft.open(line.editPath, editError)) {
        std::fprintf(stderr, "%s\n", editError.c_str());
        return EXIT_USAGE;
    }
    RECORDS = new RecordsSession(line.recordPath);
    if (!recordTargetUsable(line.recordPath) || (!line.replayPath.empty() && !RECORDS->readReplay(line.replayPath)))
        return EXIT_USAGE;

    init(line);
    WORLD->setOwnLevels(ownLevels);
    WORLD->setItemChoice(line.item);
    SoundKeys soundKeys(FX_LIB, *SETTINGS);
    if (!line.editPath.empty()) {
        runEditor(line.editPath, draft, soundKeys);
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
        soundKeys.poll();
        FramePacer::waitForRetrace(showNewPicture());
    }
    RECORDS->endOfGame();
    deinit();

    if (const int number = DesktopEvents::endingSignal()) {
        std::fprintf(stderr, "pounce: ended by %s\n", DesktopEvents::signalName(number));
        return EXIT_SIGNAL_BASE + number;
    }
    return EXIT_QUIT;
}
END_OF_MAIN()
