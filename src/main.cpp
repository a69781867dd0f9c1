// The program shell: brings up the library, the window and the back buffer,
// makes the one World, drives it frame by frame and tick by tick, and takes
// everything down again in a fixed order.
#include "desktop/BackgroundThread.h"
#include "records/Bests.h"
#include "desktop/CommandLine.h"
#include "desktop/Controls.h"
#include "desktop/DesktopEvents.h"
#include "desktop/Display.h"
#include "Exception.h"
#include "FXLib.h"
#include "desktop/FramePacer.h"
#include "ImgLib.h"
#include "levels/LevelSource.h"
#include "records/Playback.h"
#include "records/Recorder.h"
#include "records/Recording.h"
#include "desktop/Settings.h"
#include "desktop/SoundDevice.h"
#include "desktop/SoundKeys.h"
#include "desktop/SoundSettings.h"
#include "records/TitleDemo.h"
#include "World.h"

#include <allegro.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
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

// The player's [display] settings.
const char* const DISPLAY_SECTION = "display";
const char* const SCALE_SETTING = "scale";
const char* const FULLSCREEN_SETTING = "fullscreen";

// The C library's own default for blocks it maps straight from the system.
const int LARGE_BLOCK_BYTES = 128 * 1024;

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

// The keys of the window itself, each acting once per press.
struct ShellKeys
{
    bool larger = false;
    bool smaller = false;
    bool fullscreen = false;
};
ShellKeys heldShellKeys;

// Every game played is recorded into memory; --record writes it out. A
// --replay plays its recording first and then gives the game to the player.
Recorder* RECORDER = nullptr;
Bests* BESTS = nullptr;
TitleDemo* DEMO = nullptr;
bool demoShown = false;
Playback* PLAYBACK = nullptr;
Recording* REPLAYED = nullptr;
int replayTicks = 0;
std::string recordPath;

void releaseShellResources()
{
    IMG_LIBRARY.unloadAll();
    FX_LIB.unloadAll();
    if (BUFFER)
        destroy_bitmap(BUFFER);
    BUFFER = nullptr;
    delete SETTINGS;
    SETTINGS = nullptr;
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
    if (DEMO && DEMO->isPlaying()) {
        if (!DEMO->hasNewPicture() && !DISPLAY.needsPicture())
            return false;
        if (DEMO->hasNewPicture())
            DEMO->draw();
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

// Every picture is loaded through a temporary copy in its file's depth. When
// the first such copy is freed, the C library would raise its threshold for
// mapping large blocks past its size and keep every later one in its heap,
// which never shrinks: 0.7 MB more held for nothing. Fixing the threshold
// gives every picture-sized block back to the system when it is freed.
void keepLargeBlocksApart()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

// The game reads keys, never text. Under X the library's keyboard opens an
// input method, which reads the locale's whole table of compose sequences
// (half a megabyte kept for the game's life, and most of the keyboard's
// start-up) only to compose text; an empty table leaves every key as it is.
void skipComposeTable()
{
    setenv("XCOMPOSEFILE", "/dev/null", 1);
}

// The player's keys from the settings file; the title tells where the help is.
void applyPlayerSettings()
{
    CONTROLS->loadBindings(*SETTINGS);
    WORLD->setHelpHint(true);
}

// --help lists the keys in force, the player's own from the settings file
// among them; the library's configuration routines need it started, but
// without a display.
std::string helpWithKeysInForce()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return CommandLine::helpText();
    Settings settings(Settings::defaultPath());
    settings.load();
    Controls controls;
    controls.loadBindings(settings);
    return CommandLine::helpText(controls.keysInForceText());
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
    const int savedScale = SETTINGS->getInt(DISPLAY_SECTION, SCALE_SETTING, 1, 1, CommandLine::SCALE_MAX);
    const bool savedFullscreen = SETTINGS->getBool(DISPLAY_SECTION, FULLSCREEN_SETTING, false);
    const int scale = line.scale != CommandLine::SCALE_UNSET ? line.scale : savedScale;
    if (!DISPLAY.open(scale, line.fullscreen || savedFullscreen)) {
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
    // Times on the player's own levels, or with an item of the player's
    // choosing, are the session's only: they are not the game's bests.
    const bool ownGame = !line.levelFiles.empty() || line.item != World::ITEM_RANDOM;
    BESTS = new Bests(ownGame ? "" : Settings::dataFolder());
    BESTS->load();
    WORLD->setBests(BESTS);
    DEMO = new TitleDemo(*WORLD, IMG_LIBRARY, BUFFER, Settings::dataFolder());
    if (!REPLAYED)
        RECORDER = new Recorder(*WORLD);
    else
        PLAYBACK = new Playback(*WORLD, *REPLAYED);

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
        BESTS->beforeTick(*WORLD);
        WORLD->animate();
        BESTS->afterTick(*WORLD);
        DISPLAY.tick();
    }
    return run;
}

// A game that has ended keeps its new bests with its recording, and goes to
// the --record file, written whole.
void keepEndedGame()
{
    if (!RECORDER || !RECORDER->hasGame())
        return;
    const Recording game = RECORDER->takeGame();
    BESTS->gameEnded(game);
    std::string error;
    if (!recordPath.empty() && !game.empty() && !game.save(recordPath, error))
        std::fprintf(stderr, "pounce: %s\n", error.c_str());
}

// Any key or pad button down: it ends the title's demo.
bool anyInputDown()
{
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            return true;
    if (num_joysticks > 0 && poll_joystick() == 0)
        for (int n = 0; n < num_joysticks && n < MAX_JOYSTICKS; n++)
            for (int b = 0; b < joy[n].num_buttons && b < MAX_JOYSTICK_BUTTONS; b++)
                if (joy[n].button[b].b)
                    return true;
    return false;
}

// One frame of play: the ticks due, then the player's input, recorded. On
// the title the demo may take the frame instead; Esc still quits.
void playFrame(bool focusLost)
{
    const int ticks = runPendingTicks();
    if (!key[KEY_ESC] && DEMO->frame(ticks, anyInputDown()))
        return;
    RECORDER->beforeInput();
    WORLD->userInput();
    RECORDER->afterInput(ticks, focusLost);
    keepEndedGame();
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
    const int cap = PLAYBACK->nextTicks() > MAX_TICKS_IN_A_ROW ? PLAYBACK->nextTicks() : MAX_TICKS_IN_A_ROW;
    replayTicks += pendingTicks.exchange(0);
    if (replayTicks > cap)
        replayTicks = cap;
    const int before = replayTicks;
    PLAYBACK->play(replayTicks);
    for (int i = replayTicks; i < before; i++)
        DISPLAY.tick();
    if (PLAYBACK->finished()) {
        delete PLAYBACK;
        PLAYBACK = nullptr;
        BESTS->skipGameUnderWay();
        RECORDER = new Recorder(*WORLD);
    }
}

// A key acts as it goes down, not while it is held.
bool pressedNow(bool down, bool& wasDown)
{
    const bool now = down && !wasDown;
    wasDown = down;
    return now;
}

// = and keypad + grow the window, - and keypad - shrink it, F11 and
// Alt+Enter switch fullscreen; what the player chooses is kept.
void windowKeys()
{
    const bool alt = key[KEY_ALT] || key[KEY_ALTGR];
    const bool larger = pressedNow(key[KEY_EQUALS] || key[KEY_PLUS_PAD], heldShellKeys.larger);
    const bool smaller = pressedNow(key[KEY_MINUS] || key[KEY_MINUS_PAD], heldShellKeys.smaller);
    const bool fullscreen = pressedNow(key[KEY_F11] || (alt && key[KEY_ENTER]), heldShellKeys.fullscreen);
    if (!larger && !smaller && !fullscreen)
        return;

    if (fullscreen)
        DISPLAY.setFullscreen(!DISPLAY.isFullscreen());
    else
        DISPLAY.stepScale(larger ? 1 : -1);
    if (!screen) {
        allegro_message("The window could not be opened again: %s", allegro_error);
        std::exit(-1);
    }
    // Nothing the player did: the old window went away under the new one.
    DesktopEvents::takeFocusLoss();
    SETTINGS->setInt(DISPLAY_SECTION, SCALE_SETTING, DISPLAY.getScale());
    SETTINGS->setBool(DISPLAY_SECTION, FULLSCREEN_SETTING, DISPLAY.isFullscreen());
    SETTINGS->save();
}

void deinit()
{
    clear_keybuf();
    FramePacer::stop();
    remove_int(animate);
    // They hold parts of the World.
    delete DEMO;
    DEMO = nullptr;
    delete PLAYBACK;
    PLAYBACK = nullptr;
    delete REPLAYED;
    REPLAYED = nullptr;
    delete RECORDER;
    RECORDER = nullptr;
    delete WORLD;
    delete BESTS;
    BESTS = nullptr;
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
    const bool focusLost = DesktopEvents::takeFocusLoss() && !PLAYBACK;
    if (focusLost)
        WORLD->setPaused(true);
    if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal())
        WORLD->setGameState(WS_QUIT);
    return focusLost;
}

// A recording to replay is read before the window opens: one that is not
// one of this game's is refused with one line.
bool readReplay(const CommandLine& line)
{
    recordPath = line.recordPath;
    if (line.replayPath.empty())
        return true;
    std::string error;
    REPLAYED = new Recording();
    if (!Recording::load(line.replayPath, *REPLAYED, error) || REPLAYED->empty()) {
        std::fprintf(stderr, "pounce: cannot replay %s\n",
                     error.empty() ? (line.replayPath + ": an empty recording").c_str() : error.c_str());
        return false;
    }
    return true;
}

// Each file compiled into the bytes of its map; false (after one stderr line
// per fault) when any file has faults or cannot be read.
bool compileOwnLevels(const std::vector<std::string>& files, std::vector<std::vector<unsigned char>>& maps)
{
    bool good = true;
    for (const std::string& file : files) {
        LevelGrid grid;
        std::vector<std::string> faults;
        if (compileLevelFile(file, grid, faults)) {
            maps.push_back(encodeMap(grid));
            continue;
        }
        for (const std::string& fault : faults)
            std::fprintf(stderr, "%s\n", fault.c_str());
        good = false;
    }
    return good;
}

int main(int argc, char** argv)
{
    const CommandLine line = CommandLine::parse(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "pounce: %s\n", line.error.c_str());
        return EXIT_USAGE;
    }
    if (line.showHelp || line.showVersion) {
        std::fputs(line.showHelp ? helpWithKeysInForce().c_str() : CommandLine::versionText().c_str(), stdout);
        return EXIT_QUIT;
    }

    // The player's own levels are compiled before any window opens: a level
    // with faults is refused with every fault the compiler found.
    std::vector<std::vector<unsigned char>> ownLevels;
    if (!compileOwnLevels(line.levelFiles, ownLevels))
        return EXIT_USAGE;
    // A recording holds the built-in levels' random items.
    if ((!line.levelFiles.empty() || line.item != World::ITEM_RANDOM) &&
        (!line.recordPath.empty() || !line.replayPath.empty())) {
        std::fprintf(stderr,
                     "pounce: --record and --replay go with the built-in levels and random items, "
                     "not with --level or --item\n");
        return EXIT_USAGE;
    }
    if (!readReplay(line))
        return EXIT_USAGE;

    init(line);
    WORLD->setOwnLevels(ownLevels);
    WORLD->setItemChoice(line.item);
    SoundKeys soundKeys(FX_LIB, *SETTINGS);
    while (WORLD->getGameState() != WS_QUIT) {
        const bool focusLost = takeDesktopEvents();
        if (WORLD->getGameState() == WS_QUIT)
            break;
        if (PLAYBACK)
            replayFrame();
        else
            playFrame(focusLost);
        windowKeys();
        soundKeys.poll();
        FramePacer::waitForRetrace(showNewPicture());
    }
    if (RECORDER) {
        RECORDER->endOfGame();
        keepEndedGame();
    }
    deinit();

    if (const int number = DesktopEvents::endingSignal()) {
        std::fprintf(stderr, "pounce: ended by %s\n", DesktopEvents::signalName(number));
        return EXIT_SIGNAL_BASE + number;
    }
    return EXIT_QUIT;
}
END_OF_MAIN()
