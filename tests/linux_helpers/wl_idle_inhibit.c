/* Another program that keeps the session from going idle in the idle checks, as a video
 * player does: on the compositor of WAYLAND_DISPLAY it shows a small grey toplevel
 * (compositors honour an inhibitor only while its surface is mapped and visible: KWin
 * asks for a shown window) and holds zwp_idle_inhibitor_v1 on it until SIGTERM or
 * SIGINT. "holding" on standard output says the inhibitor is in place (the compositor
 * answered after it was made).
 *
 * Exit code 0 after the signal, or 1 with a line on standard error. */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#define SIZE 64

static struct wl_compositor* gCompositor = NULL;
static struct wl_shm* gShm = NULL;
static struct xdg_wm_base* gWmBase = NULL;
static struct zwp_idle_inhibit_manager_v1* gInhibitManager = NULL;
static int gConfigured = 0;
static volatile sig_atomic_t gStop = 0;

static void onGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    (void) data;
    (void) version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        gCompositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        gShm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        gWmBase = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        gInhibitManager = wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1);
}

static void onGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
    (void) data;
    (void) registry;
    (void) name;
}

static const struct wl_registry_listener gRegistryListener = {onGlobal, onGlobalRemove};

/* A compositor that gets no pong takes the client for hung. */
static void onPing(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void) data;
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener gWmBaseListener = {onPing};

static void onSurfaceConfigure(void* data, struct xdg_surface* surface, uint32_t serial) {
    (void) data;
    xdg_surface_ack_configure(surface, serial);
    gConfigured = 1;
}

static const struct xdg_surface_listener gSurfaceListener = {onSurfaceConfigure};

static void onStop(int signal) {
    (void) signal;
    gStop = 1;
}

static int die(const char* why) {
    fprintf(stderr, "vestrelle_wl_idle_inhibit: %s\n", why);
    return 1;
}

/* A grey SIZE x SIZE buffer in shared memory. */
static struct wl_buffer* greyBuffer(void) {
    const int stride = SIZE * 4, bytes = stride * SIZE;
    int fd = memfd_create("vestrelle-inhibit", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, bytes) != 0) return NULL;
    void* pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return NULL;
    memset(pixels, 0x80, bytes);
    munmap(pixels, bytes);
    struct wl_shm_pool* pool = wl_shm_create_pool(gShm, fd, bytes);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, SIZE, SIZE, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

int main(void) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = onStop;
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGINT, &action, NULL);
    /* The signals wait while the loop is busy and come only inside ppoll. */
    sigset_t blocked, during;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigprocmask(SIG_BLOCK, &blocked, &during);

    struct wl_display* display = wl_display_connect(NULL);
    if (!display) return die("no Wayland compositor");
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &gRegistryListener, NULL);
    wl_display_roundtrip(display);
    if (!gCompositor || !gShm || !gWmBase) return die("the compositor lacks wl_compositor, wl_shm or xdg-shell");
    if (!gInhibitManager) return die("the compositor has no idle inhibitors");
    xdg_wm_base_add_listener(gWmBase, &gWmBaseListener, NULL);

    struct wl_surface* surface = wl_compositor_create_surface(gCompositor);
    struct xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(gWmBase, surface);
    xdg_surface_add_listener(xdgSurface, &gSurfaceListener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_set_title(toplevel, "vestrelle idle inhibitor");
    wl_surface_commit(surface);
    while (!gConfigured)
        if (wl_display_dispatch(display) < 0) return die("the compositor closed the connection");
    struct wl_buffer* buffer = greyBuffer();
    if (!buffer) return die("no shared memory for the buffer");
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, SIZE, SIZE);
    struct zwp_idle_inhibitor_v1* inhibitor =
        zwp_idle_inhibit_manager_v1_create_inhibitor(gInhibitManager, surface);
    wl_surface_commit(surface);
    if (wl_display_roundtrip(display) < 0) return die("the compositor closed the connection");
    printf("holding\n");
    fflush(stdout);

    while (!gStop) {
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        struct pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
        int ready = ppoll(&fd, 1, NULL, &during);
        if (ready > 0) {
            if (wl_display_read_events(display) < 0) return die("the compositor closed the connection");
        } else {
            wl_display_cancel_read(display);
            if (ready < 0 && errno != EINTR) return die("poll failed");
        }
        if (wl_display_dispatch_pending(display) < 0) return die("the compositor closed the connection");
    }
    zwp_idle_inhibitor_v1_destroy(inhibitor);
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(xdgSurface);
    wl_surface_destroy(surface);
    wl_buffer_destroy(buffer);
    zwp_idle_inhibit_manager_v1_destroy(gInhibitManager);
    xdg_wm_base_destroy(gWmBase);
    wl_shm_destroy(gShm);
    wl_compositor_destroy(gCompositor);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
