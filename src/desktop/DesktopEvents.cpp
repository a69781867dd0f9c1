#include "desktop/DesktopEvents.h"

#include "desktop/FramePacer.h"

#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

// Written by handlers and callbacks on any thread, read by the main loop.
volatile std::sig_atomic_t receivedSignal = 0;
std::atomic<bool> closeRequested(false);
std::atomic<bool> focusLost(false);

const int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

void onEndingSignal(int number)
{
    if (receivedSignal == 0)
        receivedSignal = number;
}

void onCloseButton()
{
    closeRequested = true;
    FramePacer::wakeForInput();
}
END_OF_FUNCTION(onCloseButton)

void onSwitchOut()
{
    focusLost = true;
}
END_OF_FUNCTION(onSwitchOut)

// Where the main thread stands, for the keeping of the player's work when
// the display is lost: moving on, inside a call that may wait for the
// display's lock, keeping the work itself, done keeping it, or stood still
// for good because another thread has taken the keeping over.
enum MainStand
{
    MAIN_RUNNING,
    MAIN_IN_DISPLAY_CALL,
    MAIN_KEEPING,
    WORK_KEPT,
    TAKEN_OVER,
};
std::atomic<int> mainStand(MAIN_RUNNING);
std::atomic<bool> displayLost(false);
std::atomic<bool> lossTold(false);
void (*workKeeper)() = nullptr;
pthread_t mainThread;
// The main thread's display calls within display calls.
int callDepth = 0;

// A thread that finds the display lost waits this many rounds of a
// millisecond for the main thread to keep the work at its next round; one
// that has not come by then waits on something that will never come (a lock
// a thread of the library took), and the work is kept without it.
const int LONGEST_WAIT_FOR_MAIN = 2000;

// One line for the loss, whichever way it was found first; only
// async-signal-safe calls.
void tellLoss(const char* line, size_t length)
{
    if (lossTold.exchange(true))
        return;
    ssize_t written = write(STDERR_FILENO, line, length);
    (void)written;
}

[[noreturn]] void standStill()
{
    for (;;)
        pause();
}

// Answers once the work is kept, by this call or an earlier one; stands
// still when another thread keeps it.
void keepOnMainThread()
{
    int stand = MAIN_RUNNING;
    if (!mainStand.compare_exchange_strong(stand, MAIN_KEEPING)) {
        if (stand == WORK_KEPT)
            return;
        standStill();
    }
    if (workKeeper)
        workKeeper();
    mainStand = WORK_KEPT;
}

// On a thread of the library that found the display lost, perhaps holding
// the display's lock: the main thread keeps the work at its next round, or
// it waits for that lock inside a display call, and then it is kept here.
[[noreturn]] void keepOffMainThread()
{
    const timespec round = {0, 1000 * 1000};
    for (int waited = 0;; ++waited) {
        int stand = mainStand.load();
        if (stand == WORK_KEPT)
            _exit(1);
        const bool mainWaits = stand == MAIN_IN_DISPLAY_CALL;
        const bool mainGone = stand == MAIN_RUNNING && waited >= LONGEST_WAIT_FOR_MAIN;
        if ((mainWaits || mainGone) && mainStand.compare_exchange_strong(stand, TAKEN_OVER)) {
            if (workKeeper)
                workKeeper();
            _exit(1);
        }
        nanosleep(&round, nullptr);
    }
}

// Xlib calls this when the connection to the server breaks and ends the
// process if it returns. Its default ends it through exit(), whose exit hooks
// ask the library to shut down on the dead connection: a crash or a hang.
// Nothing on the display can be released any more: the player's work is
// kept and the process ends here without running them.
int onDisplayGone(Display*)
{
    static const char message[] = "pounce: the display went away\n";
    tellLoss(message, sizeof message - 1);
    displayLost = true;
    if (!pthread_equal(pthread_self(), mainThread))
        keepOffMainThread();
    // The main thread's own call found it: whatever it was doing stands.
    int inCall = MAIN_IN_DISPLAY_CALL;
    mainStand.compare_exchange_strong(inCall, MAIN_RUNNING);
    callDepth = 0;
    keepOnMainThread();
    _exit(1);
}

// Xlib's default for an error the server reports also ends the process
// through exit(), with the same hang. An error about a window or drawing
// surface means ours was destroyed from outside (a tool, a broken window
// manager): nothing can be shown any more, so it is a lost display, which
// the main loop ends at its next round. Any other error is told and the
// game goes on.
int onXError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        static const char message[] = "pounce: the window went away\n";
        tellLoss(message, sizeof message - 1);
        displayLost = true;
        return 0;
    }
    std::fprintf(stderr, "pounce: the X server refused a request (error %d, request %d)\n", error->error_code,
                 error->request_code);
    return 0;
}

}

void DesktopEvents::installQuitHandlers()
{
    mainThread = pthread_self();
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : ENDING_SIGNALS)
        sigaction(number, &action, nullptr);

    LOCK_FUNCTION(onCloseButton);
    set_close_button_callback(onCloseButton);
}

void DesktopEvents::nameWindow(const char* title, const char* instance, const char* className)
{
    // The library names the windows it creates after this; the one it made
    // at its start-up is named here.
    xwin_set_window_name(instance, className);
    // The window a task bar sees is the library's outer window.
    const Window outer = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
    if (_xwin.display && outer) {
        XClassHint hint;
        hint.res_name = const_cast<char*>(instance);
        hint.res_class = const_cast<char*>(className);
        XLOCK();
        XSetClassHint(_xwin.display, outer, &hint);
        XUNLOCK();
    }
    set_window_title(title);
}

void DesktopEvents::installWindowHandlers()
{
    // Xlib writes to the server's socket without asking the system to keep
    // quiet: a write after the server is gone raises SIGPIPE, which would
    // end the game at once, without a word, before Xlib could call
    // onDisplayGone. Ignored, the write fails and onDisplayGone is called.
    signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(onDisplayGone);
    XSetErrorHandler(onXError);
    LOCK_FUNCTION(onSwitchOut);
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, onSwitchOut);
}

void DesktopEvents::setWorkKeeper(void (*keeper)())
{
    workKeeper = keeper;
}

void DesktopEvents::keepWork()
{
    keepOnMainThread();
}

void DesktopEvents::endIfDisplayLost()
{
    if (!displayLost)
        return;
    keepOnMainThread();
    _exit(1);
}

void DesktopEvents::lookForWindow()
{
    if (!_xwin.display || !_xwin.window)
        return;
    DisplayCall call;
    XWindowAttributes attributes;
    XLOCK();
    XGetWindowAttributes(_xwin.display, _xwin.window, &attributes);
    XUNLOCK();
}

DesktopEvents::DisplayCall::DisplayCall()
{
    if (callDepth++ > 0)
        return;
    int stand = MAIN_RUNNING;
    if (!mainStand.compare_exchange_strong(stand, MAIN_IN_DISPLAY_CALL)) {
        if (stand == TAKEN_OVER)
            standStill();
        return;
    }
    if (!displayLost)
        return;
    // Lost before the call: kept here, before any wait for the lock.
    int inCall = MAIN_IN_DISPLAY_CALL;
    if (!mainStand.compare_exchange_strong(inCall, MAIN_RUNNING))
        standStill();
    endIfDisplayLost();
}

DesktopEvents::DisplayCall::~DisplayCall()
{
    if (--callDepth > 0)
        return;
    int stand = MAIN_IN_DISPLAY_CALL;
    if (!mainStand.compare_exchange_strong(stand, MAIN_RUNNING) && stand == TAKEN_OVER)
        standStill();
}

bool DesktopEvents::takeCloseRequest()
{
    return closeRequested.exchange(false);
}

int DesktopEvents::endingSignal()
{
    return receivedSignal;
}

bool DesktopEvents::takeFocusLoss()
{
    return focusLost.exchange(false);
}

const char* DesktopEvents::signalName(int number)
{
    switch (number) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}
