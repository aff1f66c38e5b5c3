/* Minimizes a window the way a window manager does on iconify (Xvfb runs
 * without one): sets its WM_STATE to IconicState and unmaps it.
 *   wm_iconify <window id> */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: wm_iconify <window id>\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "wm_iconify: no display\n");
        return 1;
    }
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const long state[2] = {IconicState, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, (const unsigned char *)state, 2);
    XUnmapWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
