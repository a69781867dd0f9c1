// The program shell: brings up the library, the window and the back buffer,
// makes the one World, drives it frame by frame and tick by tick, and takes
// everything down again in a fixed order.
#include "CommandLine.h"
#include "DesktopEvents.h"
#include "Exception.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "Settings.h"
#include "SoundKeys.h"
#include "World.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

World* WORLD = nullptr;
BITMAP* BUFFER = nullptr;
ImgLib IMG_LIBRARY;
FXLib FX_LIB;
// The player's settings file, read once at the start; a feature whose
// setting the player changes writes its section into it and saves it whole.
Settings SETTINGS(Settings::defaultPath());
SoundKeys SOUND_KEYS(FX_LIB, SETTINGS);

namespace {

const int WINDOW_W = 480;
const int WINDOW_H = 320;
const int FALLBACK_COLOUR_DEPTH = 32;
const int TICK_MS = 50;
const char* const WINDOW_TITLE = "Pounce";
// The window's class, so that a task bar matches it to the menu entry.
const char* const WINDOW_CLASS_NAME = "pounce";
const char* const WINDOW_CLASS = "Pounce";

// The C library's own default for blocks it maps straight from the system.
const int LARGE_BLOCK_BYTES = 128 * 1024;

// After a stall (a message box, a busy machine) at most this many ticks are
// run in a row; the rest are dropped, so the game never fast-forwards.
const int MAX_TICKS_IN_A_ROW = 4;

// The timer thread only counts; every tick runs on the main thread between
// frames, so the World is never touched by two threads and every state change
// happens on one thread.
std::atomic<int> pendingTicks(0);

void releaseShellResources()
{
    IMG_LIBRARY.unloadAll();
    FX_LIB.unloadAll();
    if (BUFFER)
        destroy_bitmap(BUFFER);
    BUFFER = nullptr;
}

// An unchanged picture is neither drawn nor copied again: the window keeps
// showing it. On the title screen that leaves a new picture only when the
// prompt blinks, in play one per tick and per key that changes the play view,
// instead of one per display refresh.
void showNewPicture()
{
    if (!WORLD->hasNewPicture())
        return;
    WORLD->render();
    blit(BUFFER, screen, 0, 0, 0, 0, WINDOW_W, WINDOW_H);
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

}

// The timer callback.
void animate()
{
    pendingTicks++;
}
END_OF_FUNCTION(animate)

// The settings are read with the library's configuration routines, which
// need the library started. The sound's are in place before the sound starts.
void readSettings(const CommandLine& line)
{
    SETTINGS.load();
    FX_LIB.readSettings(SETTINGS);
    if (line.mute)
        FX_LIB.setMusicMuted(true);
}

void init(const CommandLine& line)
{
    keepLargeBlocksApart();
    if (allegro_init() != 0) {
        // Without a system driver every later call of the library would crash.
        std::fprintf(stderr, "pounce: the game library could not start: %s\n",
                     allegro_error[0] ? allegro_error : "no display to open a window on (is DISPLAY set?)");
        std::exit(-1);
    }
    readSettings(line);

    DesktopEvents::installQuitHandlers();

    int depth = desktop_color_depth();
    if (depth == 0)
        depth = FALLBACK_COLOUR_DEPTH;
    set_color_depth(depth);

    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, WINDOW_W, WINDOW_H, 0, 0) != 0) {
        allegro_message("%s", allegro_error);
        std::exit(-1);
    }
    DesktopEvents::installWindowHandlers();
    DesktopEvents::nameWindow(WINDOW_TITLE, WINDOW_CLASS_NAME, WINDOW_CLASS);

    BUFFER = create_bitmap(WINDOW_W, WINDOW_H);
    if (!BUFFER) {
        allegro_message("Couldn't create video Buffer!");
        std::exit(-1);
    }

    try {
        WORLD = new World(&IMG_LIBRARY, &FX_LIB, BUFFER);
    } catch (const Exception& failure) {
        releaseShellResources();
        allegro_message("%s", failure.getDesc());
        std::exit(-1);
    }

    // The title goes on screen before sound, timer and keyboard are
    // installed, which under X take longer than everything before together:
    // the player sees the game that much sooner. Nothing the World does
    // before the loop plays a sound or reads a key, so it does not matter
    // that they come later. Without the timer, vsync only makes sure the
    // picture has reached the display; the loop does not draw it again.
    showNewPicture();
    vsync();

    // Quietly, and never fatal: without a sound device the game plays silently.
    FX_LIB.startSound();
    install_timer();
    install_keyboard();

    // Only now: no tick can reach a half-built World.
    LOCK_FUNCTION(animate);
    install_int(animate, TICK_MS);
}

void runPendingTicks()
{
    int due = pendingTicks.exchange(0);
    if (due > MAX_TICKS_IN_A_ROW)
        due = MAX_TICKS_IN_A_ROW;
    for (int i = 0; i < due && WORLD->getGameState() != WS_QUIT; i++)
        WORLD->animate();
}

void deinit()
{
    clear_keybuf();
    remove_int(animate);
    delete WORLD;
    WORLD = nullptr;
    releaseShellResources();
}

// The close button quits as Esc does; an ending signal too, and the status
// then tells which signal it was. A window in the background pauses play,
// which waits for the player to come back.
void takeDesktopEvents()
{
    if (DesktopEvents::takeFocusLoss())
        WORLD->setPaused(true);
    if (DesktopEvents::takeCloseRequest() || DesktopEvents::endingSignal())
        WORLD->setGameState(WS_QUIT);
}

int main(int argc, char** argv)
{
    const CommandLine line = CommandLine::parse(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "pounce: %s\n", line.error.c_str());
        return EXIT_USAGE;
    }
    if (line.showHelp || line.showVersion) {
        std::fputs(line.showHelp ? CommandLine::helpText().c_str() : CommandLine::versionText().c_str(), stdout);
        return EXIT_QUIT;
    }

    init(line);
    while (WORLD->getGameState() != WS_QUIT) {
        takeDesktopEvents();
        if (WORLD->getGameState() == WS_QUIT)
            break;
        runPendingTicks();
        WORLD->userInput();
        SOUND_KEYS.poll();
        showNewPicture();
        vsync();
    }
    deinit();

    if (const int number = DesktopEvents::endingSignal()) {
        std::fprintf(stderr, "pounce: ended by %s\n", DesktopEvents::signalName(number));
        return EXIT_SIGNAL_BASE + number;
    }
    return EXIT_QUIT;
}
END_OF_MAIN()
