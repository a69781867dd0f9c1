// Starts a program and times, from just before it is started, the moment its
// first window is mapped and the moment that window first shows a picture
// other than plain black. Prints one line, "pid P mapped_ms M picture_ms F"
// (F is -1 when no picture came within the time limit), and leaves the
// program running for the caller to measure and end.
//
// usage: pounce_watch <limit_ms> <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window shows a picture once its middle rows hold a pixel other than
// black; a freshly mapped window of the library is black until its first
// copy arrives. Only a thin band is read, one request per look, so that the
// looks can come every millisecond without keeping the X server from the
// program being timed.
const int BAND_ROWS = 4;

bool showsPicture(Display* display, Window window, int width, int height)
{
    XImage* band = XGetImage(display, window, 0, height / 2 - BAND_ROWS / 2, width, BAND_ROWS, AllPlanes, ZPixmap);
    if (!band)
        return false;
    bool picture = false;
    for (int y = 0; y < band->height && !picture; y++)
        for (int x = 0; x < band->width && !picture; x++)
            picture = (XGetPixel(band, x, y) & 0xffffff) != 0;
    XDestroyImage(band);
    return picture;
}

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;   // the window may go away between two requests
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pounce_watch <limit_ms> <program> [args...]\n");
        return 2;
    }
    const double limit = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pounce_watch: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);
    // Without a window manager the program's window is a child of the root,
    // so its mapping is reported to whoever listens on the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        std::perror("pounce_watch: exec");
        _exit(127);
    }

    Window window = 0;
    double mapped = -1;
    while (!window && msSince(start) < limit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                window = event.xmap.window;
                mapped = msSince(start);
                break;
            }
        }
        if (!window)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    double picture = -1;
    XWindowAttributes attributes;
    if (window && XGetWindowAttributes(display, window, &attributes)) {
        while (msSince(start) < limit) {
            if (showsPicture(display, window, attributes.width, attributes.height)) {
                picture = msSince(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::printf("pid %d mapped_ms %.1f picture_ms %.1f\n", static_cast<int>(pid), mapped, picture);
    XCloseDisplay(display);
    return 0;
}
