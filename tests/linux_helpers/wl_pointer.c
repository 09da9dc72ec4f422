/* Drives the pointer of a wlroots compositor in the Wayland check, through a virtual
 * pointer (zwlr_virtual_pointer_manager_v1) on the session of WAYLAND_DISPLAY:
 *
 *   vestrelle_wl_pointer move DX DY   moves the pointer by DX, DY (logical pixels)
 *   vestrelle_wl_pointer click        presses and releases the left button
 *   vestrelle_wl_pointer wheel        turns the wheel one step down
 *
 * The events wait a moment after the device is made, so that clients have bound the
 * pointer, and each ends with a frame and a roundtrip; the program waits again before
 * its device goes, so the compositor has passed them on to the surface under the pointer.
 * Exit code 0, or 1 with a line on standard error. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#define BTN_LEFT 0x110

static struct zwlr_virtual_pointer_manager_v1* gManager = NULL;

static void onGlobal(void* data, struct wl_registry* registry, uint32_t name,
                     const char* interface, uint32_t version) {
    (void) data;
    (void) version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        gManager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void onGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void) data;
    (void) registry;
    (void) name;
}

static const struct wl_registry_listener gRegistryListener = {onGlobal, onGlobalRemove};

static uint32_t nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t) (t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static int usage(void) {
    fprintf(stderr, "usage: vestrelle_wl_pointer move DX DY | click | wheel\n");
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const char* what = argv[1];
    int move = strcmp(what, "move") == 0;
    if (!(move && argc == 4) && !(strcmp(what, "click") == 0 && argc == 2) &&
        !(strcmp(what, "wheel") == 0 && argc == 2))
        return usage();

    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "vestrelle_wl_pointer: no Wayland compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &gRegistryListener, NULL);
    wl_display_roundtrip(display);
    if (!gManager) {
        fprintf(stderr, "vestrelle_wl_pointer: the compositor has no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(gManager, NULL);
    // A seat with no pointer before this one gains the capability now: its clients
    // need a moment to ask for their wl_pointer, or the events below pass them by.
    wl_display_roundtrip(display);
    usleep(400 * 1000);

    // A motion first, of nothing for a click or the wheel: the pointer's surface gets
    // the focus that a button or an axis event is delivered to.
    double dx = move ? atof(argv[2]) : 0, dy = move ? atof(argv[3]) : 0;
    zwlr_virtual_pointer_v1_motion(pointer, nowMs(), wl_fixed_from_double(dx), wl_fixed_from_double(dy));
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    if (strcmp(what, "click") == 0) {
        zwlr_virtual_pointer_v1_button(pointer, nowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        zwlr_virtual_pointer_v1_button(pointer, nowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(what, "wheel") == 0) {
        uint32_t time = nowMs();
        zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, time, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(15), 1);
        zwlr_virtual_pointer_v1_frame(pointer);
    }
    int ok = wl_display_roundtrip(display) >= 0;
    usleep(200 * 1000);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(gManager);
    wl_registry_destroy(registry);
    ok = ok && wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    if (!ok) fprintf(stderr, "vestrelle_wl_pointer: the connection failed\n");
    return ok ? 0 : 1;
}
