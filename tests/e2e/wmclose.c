/* Presses a window's close button the way a window manager does: sends the
 * WM_DELETE_WINDOW client message to the top-level window that holds the
 * given one.  usage: pounce_wmclose <window id> */
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: no display\n", argv[0]);
        return 1;
    }

    /* Up to the child of the root: the window the protocol is set on. */
    Window window = (Window)strtoul(argv[1], NULL, 0);
    for (;;) {
        Window root, parent, *children = NULL;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
            fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
            return 1;
        }
        if (children)
            XFree(children);
        if (parent == root)
            break;
        window = parent;
    }

    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
