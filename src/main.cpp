// The program shell: brings up the library, the window and the back buffer,
// makes the one World, runs the screens in one loop frame by frame and tick
// by tick, and takes everything down again in a fixed order.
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
#include "levels/GameChoice.h"
#include "levels/LevelDraft.h"
#include "menus/MenuKeys.h"
#include "records/RecordsSession.h"
#include "shell/LineGame.h"
#include "shell/PlayScreen.h"
#include "shell/ScreenStack.h"
#include "shell/ShellPages.h"

#include <allegro.h>

#include <atomic>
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

// The timer thread only counts; every tick runs on the main thread between
// frames, so the World is never touched by two threads and every state change
// happens on one thread.
std::atomic<int> pendingTicks(0);

Display DISPLAY(WINDOW_W, WINDOW_H);
ScreenNotes NOTES;
PlayOptions PLAY_OPTIONS;
// What the screens share; the shell owns each part.
ShellParts PARTS;
// Every game played is recorded into memory; --record writes it out. A
// --replay plays its recording first and then gives the game to the player.
RecordsSession* RECORDS = nullptr;
GameChoice* CHOICE = nullptr;
ScreenStack* SCREENS = nullptr;
PlayScreen* PLAY = nullptr;

// What the game keeps when it is told to end, whatever tells it: an ending
// signal, the close button, a lost display. The screens shown are closed
// (the editor keeps its unsaved changes beside its file), and a game under
// way ends with its bests, progress and recording.
void keepPlayersWork()
{
    if (SCREENS)
        for (const std::string& note : SCREENS->closeAll())
            std::fprintf(stderr, "pounce: %s\n", note.c_str());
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
    delete PARTS.settings;
    delete PARTS.windowKeys;
    delete PARTS.menuKeys;
    delete PARTS.controls;
    PARTS = ShellParts();
}

// An unchanged picture is neither drawn nor copied again: the window keeps
// showing it. True when a picture went to the window.
bool showPicture(Screen& shown)
{
    if (shown.done() || (!shown.hasNewPicture() && !DISPLAY.needsPicture()))
        return false;
    if (shown.hasNewPicture())
        shown.draw(BUFFER);
    DISPLAY.present(BUFFER);
    return true;
}

}

// The timer callback.
void animate()
{
    pendingTicks++;
    FramePacer::wakeForTick();
}
END_OF_FUNCTION(animate)

// A slower game has its ticks come less often; each moves the game as much
// as ever.
void paceTicks(int speed)
{
    install_int(animate, PlayOptions::tickInterval(TICK_MS, speed));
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
    PARTS.settings = new Settings(Settings::defaultPath());
    PARTS.settings->load();
    if (!Settings::nowhereToKeep().empty())
        std::fprintf(stderr, "pounce: %s\n", Settings::nowhereToKeep().c_str());
    PARTS.lineSpeed = line.speed;
    PLAY_OPTIONS = PlayOptions::read(*PARTS.settings, line.speed);
    PARTS.controls = new Controls();
    PARTS.menuKeys = new MenuKeys(*PARTS.controls);
    PARTS.windowKeys = new WindowKeys(DISPLAY, *PARTS.settings);
    // The sound as the player left it, the music muted when the command line
    // asks; in place before the sound starts.
    readSoundSettings(*PARTS.settings, FX_LIB);
    if (line.mute)
        FX_LIB.setMusicMuted(true);

    int depth = desktop_color_depth();
    if (depth == 0)
        depth = FALLBACK_COLOUR_DEPTH;
    set_color_depth(depth);

    // The first pictures the game draws are read while the window opens.
    IMG_LIBRARY.readAhead({IMG_CAT, IMG_ITEMSET, IMG_START});
    // The window as the command line asks, else as the player left it, else
    // 480x320.
    if (!PARTS.windowKeys->openWindow(line)) {
        IMG_LIBRARY.unloadAll();
        allegro_message("%s", allegro_error);
        std::exit(-1);
    }

    BUFFER = create_bitmap(WINDOW_W, WINDOW_H);
    if (!BUFFER) {
        allegro_message("Couldn't create video Buffer!");
        std::exit(-1);
    }
    ImgLib::takeMemoryNow(BUFFER);

    try {
        WORLD = new World(&IMG_LIBRARY, &FX_LIB, BUFFER);
        WORLD->setControls(PARTS.controls);
    } catch (const Exception& failure) {
        releaseShellResources();
        allegro_message("%s", failure.getDesc());
        std::exit(-1);
    }
    PARTS.world = WORLD;
    PARTS.buffer = BUFFER;
    PARTS.images = &IMG_LIBRARY;
    PARTS.sounds = &FX_LIB;
    PARTS.display = &DISPLAY;
    PARTS.records = RECORDS;
    PARTS.notes = &NOTES;
    PARTS.playOptions = &PLAY_OPTIONS;
    PARTS.paceTicks = paceTicks;
    SCREENS = new ScreenStack();
    PLAY = new PlayScreen(PARTS, *SCREENS, *CHOICE);
    SCREENS->push(*PLAY);
    PLAY->applyPlayerSettings();
    RECORDS->start(*WORLD, IMG_LIBRARY, BUFFER, line.item != World::ITEM_RANDOM);
    RECORDS->showAids(PLAY_OPTIONS.timer, PLAY_OPTIONS.ghost);

    // The title goes on screen before sound, timer and keyboard are
    // installed, which under X take longer than everything before together:
    // the player sees the game that much sooner. Nothing the World does
    // before the loop plays a sound or reads a key, so it does not matter
    // that they come later. Without the timer, vsync only makes sure the
    // picture has reached the display; the loop does not draw it again.
    showPicture(*PLAY);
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
        MenuKeys::setPointerMap([](int wx, int wy, int& x, int& y) { return DISPLAY.pictureAt(wx, wy, x, y); });
    }

    // Only now: no tick can reach a half-built World.
    LOCK_FUNCTION(animate);
    paceTicks(PLAY_OPTIONS.speed);
}

// One round of the loop for the screen on top: the desktop's events (the
// close button and an ending signal quit, a lost focus pauses), the ticks
// due, the input, the window keys, the sound keys and, over the World, the
// play aids' keys (T, G), then the picture, drawn and shown only when it
// changed, and a wait for the next retrace. False once the game is to end.
bool runRound(SoundKeys& soundKeys, PlayKeys& playKeys)
{
    DesktopEvents::endIfDisplayLost();
    if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal()) {
        DesktopEvents::keepWork();
        WORLD->setGameState(WS_QUIT);
        return false;
    }
    Screen& shown = SCREENS->shown();
    const bool overWorld = &shown == PLAY;
    if (DesktopEvents::takeFocusLoss())
        shown.focusLost();
    for (int ran = shown.runTicks(pendingTicks.exchange(0)); ran > 0; ran--)
        DISPLAY.tick();
    SCREENS->top().input();
    PARTS.windowKeys->poll();
    if (soundKeys.poll() && overWorld)
        NOTES.showNote(soundKeys.lastNote());
    if (overWorld && playKeys.poll())
        RECORDS->showAids(PLAY_OPTIONS.timer, PLAY_OPTIONS.ghost);
    FramePacer::waitForRetrace(showPicture(shown));
    SCREENS->popDone();
    return true;
}

void deinit()
{
    BackgroundThread::onInput(nullptr);
    clear_keybuf();
    FramePacer::stop();
    remove_int(animate);
    // The screens borrow the World and the records; the records hold parts
    // of the World; the World draws the menus the play screen owns.
    delete SCREENS;
    SCREENS = nullptr;
    delete RECORDS;
    RECORDS = nullptr;
    delete WORLD;
    WORLD = nullptr;
    delete PLAY;
    PLAY = nullptr;
    delete CHOICE;
    CHOICE = nullptr;
    releaseShellResources();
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
    LevelDraft draft;
    if (!readLineGame(line, draft, RECORDS, CHOICE))
        return EXIT_USAGE;

    init(line);
    WORLD->setOwnLevels(CHOICE->firstLevels().maps);
    WORLD->setLevelTunes(CHOICE->firstLevels().tunes);
    WORLD->setItemChoice(line.item);
    SoundKeys soundKeys(FX_LIB, *PARTS.settings);
    PlayKeys playKeys(PLAY_OPTIONS, *PARTS.settings);
    if (!line.editPath.empty())
        editLevel(*PLAY, line.editPath, draft, true);
    while (!SCREENS->empty() && runRound(soundKeys, playKeys)) {
    }
    DesktopEvents::keepWork();
    SCREENS->clear();
    deinit();

    if (const int number = DesktopEvents::endingSignal()) {
        std::fprintf(stderr, "pounce: ended by %s\n", DesktopEvents::signalName(number));
        return EXIT_SIGNAL_BASE + number;
    }
    return EXIT_QUIT;
}
END_OF_MAIN()
