#include "desktop/DesktopEvents.h"

#include "desktop/FramePacer.h"

#include <allegro.h>
#include <xalleg.h>

#include <atomic>
#include <csignal>
#include <cstdio>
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

// Xlib calls this when the connection to the server breaks and ends the
// process if it returns. Its default ends it through exit(), whose exit hooks
// ask the library to shut down on the dead connection: a crash or a hang.
// Nothing on the display can be released any more, so the process ends here
// without running them; only async-signal-safe calls.
int onDisplayGone(Display*)
{
    static const char message[] = "pounce: the display went away\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(1);
}

// Xlib's default for an error the server reports also ends the process
// through exit(), with the same hang. An error about a window or drawing
// surface means ours was destroyed from outside (a tool, a broken window
// manager): nothing can be shown any more, so the game ends as for a lost
// display. Any other error is told and the game goes on.
int onXError(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        static const char message[] = "pounce: the window went away\n";
        ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
        (void)written;
        _exit(1);
    }
    std::fprintf(stderr, "pounce: the X server refused a request (error %d, request %d)\n", error->error_code,
                 error->request_code);
    return 0;
}

}

void DesktopEvents::installQuitHandlers()
{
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
