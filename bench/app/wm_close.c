/* Asks a window to close the way a window manager does (WM_DELETE_WINDOW),
 * then waits for the process to end and prints the milliseconds between.
 *   wm_close <window id> <pid> */
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Gone: no such process, or a zombie its parent has not reaped yet. */
static int gone(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return 1;
    char state = 0;
    const int read = fscanf(file, "%*d (%*[^)]) %c", &state);
    fclose(file);
    return read == 1 && (state == 'Z' || state == 'X');
}

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wm_close <window id> <pid>\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const pid_t pid = (pid_t)atoi(argv[2]);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "wm_close: no display\n");
        return 2;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    const double start = now_ms();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    while (!gone(pid)) {
        if (now_ms() - start > 30000) {
            printf("timeout\n");
            return 1;
        }
        struct timespec pause = {0, 2000000};
        nanosleep(&pause, NULL);
    }
    printf("%.0f\n", now_ms() - start);
    XCloseDisplay(display);
    return 0;
}
