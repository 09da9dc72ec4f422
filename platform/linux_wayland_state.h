#pragma once
// What the Wayland session's two files share (Linux only): the display's state
// (linux_wayland_display.cpp: the connection, globals, outputs, seat, wait and wake)
// and a window's (linux_wayland_window.cpp: its role, configure, scale, EGL surface and
// present).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdint>
#include <list>
#include <vector>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland_display.h"
#include "viewporter-client-protocol.h"
// The protocol names a parameter "namespace", a word C++ keeps for itself.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "xdg-shell-client-protocol.h"

namespace platform {

struct WaylandOutputState {
    WaylandDisplay::State* display = nullptr;
    wl_output* proxy = nullptr;
    WaylandOutput info;
    bool described = false;  // its first "done" arrived
    // The current mode's rate as it comes, applied at "done".
    double pendingRefreshHz = 0;
};

struct WaylandDisplay::State {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_buffer* placeholder = nullptr;  // one black pixel, for a toplevel to be shown by
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale = nullptr;
    bool useLayerShell = false;
    std::list<WaylandOutputState> outputs;  // in the order announced; stable addresses
    std::vector<WaylandWindow::State*> windows;  // the open ones
    EGLDisplay egl = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool lost = false;
    int outputChanges = 0;  // outputs announced, described again or gone
    int keyPresses = 0;
    int buttonPresses = 0;

    // A window follows its output's new scale whether that comes before or after the
    // size the compositor asks for.
    void outputChanged(std::uint32_t id);

    WaylandOutputState* output(std::uint32_t id) {
        for (WaylandOutputState& output : outputs)
            if (output.info.id == id) return &output;
        return nullptr;
    }
};

struct WaylandWindow::State {
    WaylandDisplay::State* display = nullptr;
    std::uint32_t outputId = 0;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    wl_callback* frame = nullptr;
    wl_egl_window* eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    // What the compositor asked for, in logical pixels, and the fractional scale (in
    // 120ths; 0 until it came, and always 0 without fractional scaling).
    int logicalWidth = 0;
    int logicalHeight = 0;
    std::uint32_t scale120 = 0;
    bool sizeArrived = false;
    bool awaitingFullScreen = false;  // a toplevel the compositor has not made full screen yet
    bool closed = false;
    int bufferWidth = 0;
    int bufferHeight = 0;
    double scale = 1.0;
    double presentedAt = 0.0;
    bool swapIntervalSet = false;  // the EGL surface's swaps never wait

    // The buffer follows the size and scale asked for; until both have come there is none.
    void applySize();
};

}  // namespace platform
