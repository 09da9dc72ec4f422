/* Stands in for a screensaver daemon's window in the checks of drawing into a window of
 * another program: a plain X window of the given size, whose id it prints, driven by
 * commands on standard input.
 *
 *   vestrelle_x_host [--input-only] [--destroy-after MS] WIDTH HEIGHT [X Y]
 *
 * Prints "window <decimal id> <hex id>" once the window is mapped, then answers each
 * command line with one line. --input-only makes the window an InputOnly one (nothing
 * can draw in it). --destroy-after destroys the window, as a host that goes away while
 * the program starts, MS milliseconds after another client's first window appears on
 * the screen (the program's window library has started; it looks at the host right
 * after), and prints "destroyed". The commands:
 *   resize W H   "resized W H" once the server has the new size
 *   children     "children N" and " WxH+X+Y" for each child window
 *   grab         "grab <XGrabKeyboard status>" (0 is success), then "ungrab" releases it
 *   destroy      "destroyed" once the window is gone
 *   close ID     asks window ID (any program's) to close, as a window manager's close
 *                box does (WM_DELETE_WINDOW); "close sent"
 *   quit         ends (so does the end of the input)
 * Key presses and button presses that reach the window print "key" and "button": input
 * in a child that selects none passes on to it. The background is pure green, so any
 * part the child does not cover shows. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int ignoreError(Display* display, XErrorEvent* event) {
    (void) display;
    (void) event;
    return 0;
}

// Set once a window of another client appears on the root (watched with --destroy-after).
static int gOtherWindowSeen = 0;

static void drainEvents(Display* display) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) printf("key\n");
        if (event.type == ButtonPress) printf("button\n");
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display))
            gOtherWindowSeen = 1;
    }
    fflush(stdout);
}

static void printChildren(Display* display, Window window) {
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) count = 0;
    printf("children %u\n", count);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes))
            printf(" %dx%d+%d+%d\n", attributes.width, attributes.height, attributes.x, attributes.y);
    }
    if (children) XFree(children);
}

static long long nowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long) now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
    const char* program = argv[0];
    int inputOnly = 0, destroyAfter = -1;
    for (; argc > 1 && strncmp(argv[1], "--", 2) == 0; --argc, ++argv) {
        if (strcmp(argv[1], "--input-only") == 0) {
            inputOnly = 1;
        } else if (strcmp(argv[1], "--destroy-after") == 0 && argc > 2) {
            destroyAfter = atoi(argv[2]);
            --argc, ++argv;
        } else {
            break;
        }
    }
    if (argc != 3 && argc != 5) {
        fprintf(stderr, "usage: %s [--input-only] [--destroy-after MS] WIDTH HEIGHT [X Y]\n", program);
        return 2;
    }
    int width = atoi(argv[1]), height = atoi(argv[2]);
    int x = argc == 5 ? atoi(argv[3]) : 0, y = argc == 5 ? atoi(argv[4]) : 0;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    attributes.background_pixel = 0x00FF00;
    attributes.event_mask = StructureNotifyMask | KeyPressMask | ButtonPressMask;
    // An InputOnly window has no depth and takes no background.
    Window window = inputOnly ? XCreateWindow(display, RootWindow(display, screen), x, y, (unsigned) width,
                                              (unsigned) height, 0, 0, InputOnly, CopyFromParent,
                                              CWEventMask, &attributes)
                              : XCreateWindow(display, RootWindow(display, screen), x, y, (unsigned) width,
                                              (unsigned) height, 0, CopyFromParent, InputOutput,
                                              CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, "vestrelle test host");
    XSizeHints hints;
    memset(&hints, 0, sizeof hints);
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(display, window, &hints);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.window == window) break;
    }
    // Our own window is made by now: any window that appears on the root from here on
    // is another client's.
    if (destroyAfter >= 0) XSelectInput(display, RootWindow(display, screen), SubstructureNotifyMask);
    printf("window %lu 0x%lx\n", (unsigned long) window, (unsigned long) window);
    fflush(stdout);
    long long destroyAt = -1;

    char line[256];
    int alive = 1;
    for (;;) {
        struct pollfd fds[2] = {{0, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        drainEvents(display);
        int timeout = -1;
        if (destroyAfter >= 0 && destroyAt < 0 && gOtherWindowSeen) destroyAt = nowMs() + destroyAfter;
        if (alive && destroyAt >= 0) {
            const long long left = destroyAt - nowMs();
            if (left <= 0) {
                XDestroyWindow(display, window);
                XSync(display, False);
                alive = 0;
                printf("destroyed\n");
                fflush(stdout);
                continue;
            }
            timeout = (int) left;
        }
        if (poll(fds, 2, timeout) <= 0) continue;
        if (fds[1].revents) drainEvents(display);
        if (!fds[0].revents) continue;
        if (!fgets(line, sizeof line, stdin)) break;
        int w, h;
        unsigned long target;
        if (sscanf(line, "resize %d %d", &w, &h) == 2 && alive) {
            XResizeWindow(display, window, (unsigned) w, (unsigned) h);
            XSync(display, False);
            printf("resized %d %d\n", w, h);
        } else if (strncmp(line, "children", 8) == 0 && alive) {
            printChildren(display, window);
        } else if (strncmp(line, "grab", 4) == 0 && alive) {
            int status = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            printf("grab %d\n", status);
        } else if (strncmp(line, "ungrab", 6) == 0) {
            XUngrabKeyboard(display, CurrentTime);
            XSync(display, False);
            printf("ungrabbed\n");
        } else if (strncmp(line, "destroy", 7) == 0 && alive) {
            XDestroyWindow(display, window);
            XSync(display, False);
            alive = 0;
            printf("destroyed\n");
        } else if (sscanf(line, "close %lu", &target) == 1) {
            XEvent close;
            memset(&close, 0, sizeof close);
            close.xclient.type = ClientMessage;
            close.xclient.window = (Window) target;
            close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            close.xclient.format = 32;
            close.xclient.data.l[0] = (long) XInternAtom(display, "WM_DELETE_WINDOW", False);
            close.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, (Window) target, False, NoEventMask, &close);
            XSync(display, False);
            printf("close sent\n");
        } else if (strncmp(line, "quit", 4) == 0) {
            break;
        } else {
            printf("? %s", line);
        }
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
