/* Stands in for another program the user is busy with, that holds the keyboard, the
 * pointer or both:
 *
 *   vestrelle_x_grab keyboard|pointer|both|popup [SECONDS]
 *
 * "popup" maps a small override-redirect window and grabs both on it, as an open popup
 * menu does; the others grab on the root window. Prints "held" once every grab is
 * taken (it asks again until it gets them), then after SECONDS (never without) lets go,
 * prints "released" and waits for the end of its input. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: vestrelle_x_grab keyboard|pointer|both|popup [SECONDS]\n");
        return 2;
    }
    const char* mode = argv[1];
    const int popup = strcmp(mode, "popup") == 0;
    const int keyboard = popup || strcmp(mode, "keyboard") == 0 || strcmp(mode, "both") == 0;
    const int pointer = popup || strcmp(mode, "pointer") == 0 || strcmp(mode, "both") == 0;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "vestrelle_x_grab: no display\n");
        return 1;
    }
    Window window = DefaultRootWindow(display);
    if (popup) {
        XSetWindowAttributes attributes = {0};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
        window = XCreateWindow(display, window, 100, 100, 200, 300, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XSelectInput(display, window, StructureNotifyMask);
        XMapRaised(display, window);
        for (XEvent event;;) {
            XNextEvent(display, &event);
            if (event.type == MapNotify) break;
        }
    }
    int haveKeyboard = !keyboard, havePointer = !pointer;
    while (!haveKeyboard || !havePointer) {
        if (!haveKeyboard)
            haveKeyboard = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                           GrabSuccess;
        if (!havePointer)
            havePointer = XGrabPointer(display, window, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                       None, CurrentTime) == GrabSuccess;
        if (!haveKeyboard || !havePointer) usleep(50000);
    }
    printf("held\n");
    fflush(stdout);
    if (argc < 3) {
        for (;;) pause();
    }
    usleep((useconds_t)(atof(argv[2]) * 1e6));
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    if (popup) XUnmapWindow(display, window);
    XSync(display, False);
    printf("released\n");
    fflush(stdout);
    char line[64];
    while (fgets(line, sizeof line, stdin)) {
    }
    XCloseDisplay(display);
    return 0;
}
