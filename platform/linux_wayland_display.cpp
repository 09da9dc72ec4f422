#include "platform/wayland_display.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
// The protocol names a parameter "namespace", a word C++ keeps for itself.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

// The wake's end of the dispatch's wait: written by wake, read and emptied by dispatch.
int gWakeFd = -1;

// The evdev code of a pressed key or button does not matter: any press ends a run.
constexpr std::uint32_t kPressed = 1;

struct Output {
    WaylandDisplay::State* display = nullptr;
    wl_output* proxy = nullptr;
    WaylandOutput info;
    bool described = false;  // its first "done" arrived
    // The current mode's rate as it comes, applied at "done".
    double pendingRefreshHz = 0;
};

}  // namespace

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
    std::list<Output> outputs;  // in the order announced; stable addresses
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

    Output* output(std::uint32_t id) {
        for (Output& output : outputs)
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

    // The buffer follows the size and scale asked for; until both have come there is none.
    void applySize();
};

void WaylandDisplay::State::outputChanged(std::uint32_t id) {
    for (WaylandWindow::State* window : windows)
        if (window->outputId == id) window->applySize();
}

// --- The clock and the wake -------------------------------------------------------

double waylandClock() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WaylandDisplay::wake() {
    if (gWakeFd < 0) return;
    const std::uint64_t one = 1;
    // A full counter already wakes the wait: nothing to do when the write fails.
    if (write(gWakeFd, &one, sizeof one) < 0) return;
}

void* WaylandDisplay::procAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// --- Listeners --------------------------------------------------------------------

namespace {

void outputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}

void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t, std::int32_t, std::int32_t refresh) {
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->pendingRefreshHz = refresh / 1000.0;
}

void outputDone(void* data, wl_output*) {
    Output* output = static_cast<Output*>(data);
    output->info.refreshHz = output->pendingRefreshHz;
    output->described = true;
    ++output->display->outputChanges;
    output->display->outputChanged(output->info.id);
}

void outputScale(void* data, wl_output*, std::int32_t factor) {
    static_cast<Output*>(data)->info.scale = std::max(1, factor);
}

void outputName(void* data, wl_output*, const char* name) {
    static_cast<Output*>(data)->info.name = name;
}

void outputDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {outputGeometry, outputMode,  outputDone,
                                            outputScale,    outputName,  outputDescription};

void keyboardKeymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
    close(fd);
}
void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void keyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void keyboardKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) ++static_cast<WaylandDisplay::State*>(data)->keyPresses;
}
void keyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) {}
void keyboardRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {keyboardKeymap, keyboardEnter,     keyboardLeave,
                                                keyboardKey,    keyboardModifiers, keyboardRepeat};

// The cursor is hidden over every window of ours.
void pointerEnter(void*, wl_pointer* pointer, std::uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t) {
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}
void pointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void pointerMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
    if (state == kPressed) ++static_cast<WaylandDisplay::State*>(data)->buttonPresses;
}
void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

// Bound at version 5 at most: the events after axis_discrete never come.
const wl_pointer_listener kPointerListener = {pointerEnter, pointerLeave,      pointerMotion,
                                              pointerButton, pointerAxis,      pointerFrame,
                                              pointerAxisSource, pointerAxisStop, pointerAxisDiscrete,
                                              nullptr};

void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* state = static_cast<WaylandDisplay::State*>(data);
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (hasKeyboard && !state->keyboard) {
        state->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(state->keyboard, &kKeyboardListener, state);
    } else if (!hasKeyboard && state->keyboard) {
        wl_keyboard_destroy(state->keyboard);
        state->keyboard = nullptr;
    }
    if (hasPointer && !state->pointer) {
        state->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(state->pointer, &kPointerListener, state);
    } else if (!hasPointer && state->pointer) {
        wl_pointer_destroy(state->pointer);
        state->pointer = nullptr;
    }
}
void seatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {seatCapabilities, seatName};

void wmBasePing(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {wmBasePing};

void addOutput(WaylandDisplay::State* state, std::uint32_t id, std::uint32_t version) {
    Output& output = state->outputs.emplace_back();
    output.display = state;
    output.info.id = id;
    output.info.name = "output-" + std::to_string(id);
    output.proxy = static_cast<wl_output*>(
        wl_registry_bind(state->registry, id, &wl_output_interface, std::min<std::uint32_t>(version, 4)));
    wl_output_add_listener(output.proxy, &kOutputListener, &output);
}

void registryGlobal(void* data, wl_registry* registry, std::uint32_t id, const char* interface,
                    std::uint32_t version) {
    auto* state = static_cast<WaylandDisplay::State*>(data);
    auto bind = [&](const wl_interface* which, std::uint32_t most) {
        return wl_registry_bind(registry, id, which, std::min(version, most));
    };
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        state->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        state->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        addOutput(state, id, version);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !state->seat) {
        state->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(state->seat, &kSeatListener, state);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        state->wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(state->wmBase, &kWmBaseListener, state);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        state->layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        state->viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        state->fractionalScale = static_cast<wp_fractional_scale_manager_v1*>(
            bind(&wp_fractional_scale_manager_v1_interface, 1));
    }
}

// An output that goes away is forgotten here; its window, if any, is released by its
// owner when it sees the output missing.
void registryGlobalRemove(void* data, wl_registry*, std::uint32_t id) {
    auto* state = static_cast<WaylandDisplay::State*>(data);
    for (auto it = state->outputs.begin(); it != state->outputs.end(); ++it) {
        if (it->info.id != id) continue;
        if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(it->proxy)) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(it->proxy);
        else
            wl_output_destroy(it->proxy);
        state->outputs.erase(it);
        ++state->outputChanges;
        return;
    }
}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

void layerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height) {
    auto* window = static_cast<WaylandWindow::State*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    window->logicalWidth = static_cast<int>(width);
    window->logicalHeight = static_cast<int>(height);
    window->sizeArrived = width > 0 && height > 0;
    window->applySize();
}

void layerClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<WaylandWindow::State*>(data)->closed = true;
}

const zwlr_layer_surface_v1_listener kLayerListener = {layerConfigure, layerClosed};

// A toplevel's size and states come first, the surface's configure closes them.
void toplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array* states) {
    auto* window = static_cast<WaylandWindow::State*>(data);
    bool fullScreen = false;
    const auto* first = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
        if (first[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) fullScreen = true;
    // The first configure is sent before the toplevel is full screen, at 0 x 0: only a
    // full-screen size counts.
    if (!fullScreen || width <= 0 || height <= 0) {
        window->awaitingFullScreen = true;
        return;
    }
    window->awaitingFullScreen = false;
    window->logicalWidth = width;
    window->logicalHeight = height;
    window->sizeArrived = true;
}

void toplevelClose(void* data, xdg_toplevel*) {
    static_cast<WaylandWindow::State*>(data)->closed = true;
}

// Bound at version 1: the later events never come.
const xdg_toplevel_listener kToplevelListener = {toplevelConfigure, toplevelClose, nullptr, nullptr};

// A toplevel is made full screen once it is shown, and it is shown once it has a
// buffer: until then it gets the placeholder, never a frame at a size nobody asked for.
void xdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* window = static_cast<WaylandWindow::State*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (window->awaitingFullScreen && !window->eglWindow && window->display->placeholder) {
        wl_surface_attach(window->surface, window->display->placeholder, 0, 0);
        wl_surface_commit(window->surface);
        return;
    }
    window->applySize();
}

const xdg_surface_listener kXdgSurfaceListener = {xdgSurfaceConfigure};

void preferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    auto* window = static_cast<WaylandWindow::State*>(data);
    window->scale120 = scale;
    window->applySize();
}

const wp_fractional_scale_v1_listener kFractionalListener = {preferredScale};

void frameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* window = static_cast<WaylandWindow::State*>(data);
    wl_callback_destroy(callback);
    window->frame = nullptr;
}

const wl_callback_listener kFrameListener = {frameDone};

}  // namespace

void WaylandWindow::State::applySize() {
    if (!sizeArrived) return;
    const Output* output = display->output(outputId);
    int width = 0;
    int height = 0;
    if (fractional) {
        // The compositor's preferred scale, in 120ths, and a viewport at the logical size:
        // the buffer has the output's pixels however the scale rounds.
        if (scale120 == 0) return;
        scale = scale120 / 120.0;
        width = static_cast<int>(std::lround(logicalWidth * scale));
        height = static_cast<int>(std::lround(logicalHeight * scale));
        wp_viewport_set_destination(viewport, logicalWidth, logicalHeight);
    } else {
        const int factor = output ? output->info.scale : 1;
        scale = factor;
        width = logicalWidth * factor;
        height = logicalHeight * factor;
        wl_surface_set_buffer_scale(surface, factor);
    }
    if (width == bufferWidth && height == bufferHeight) return;
    bufferWidth = width;
    bufferHeight = height;
    if (eglWindow) {
        wl_egl_window_resize(eglWindow, width, height, 0, 0);
        return;
    }
    eglWindow = wl_egl_window_create(surface, width, height);
    if (eglWindow)
        eglSurface = eglCreateWindowSurface(display->egl, display->config,
                                            reinterpret_cast<EGLNativeWindowType>(eglWindow), nullptr);
}

// --- The display ----------------------------------------------------------------

namespace {

void quietLog(const char*, va_list) {}

// A buffer of one opaque black pixel in shared memory; null without shared memory.
wl_buffer* blackPixel(wl_shm* shm) {
    if (!shm) return nullptr;
    const int fd = memfd_create("vestrelle-pixel", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    const std::uint32_t black = 0xff000000u;
    wl_buffer* buffer = nullptr;
    if (write(fd, &black, sizeof black) == static_cast<ssize_t>(sizeof black)) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, sizeof black);
        buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, sizeof black, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    return buffer;
}

}  // namespace

WaylandDisplay::WaylandDisplay(std::unique_ptr<State> state) : state_(std::move(state)) {}

namespace {

// How long the compositor has to answer the first round trips at the start, in seconds:
// one that accepts the connection and then says nothing (frozen, stopped, or a stale
// socket whose owner hangs) must not hold the start for ever.
constexpr double kFirstAnswerSeconds = 2.0;

void onSynced(void* data, wl_callback*, std::uint32_t) {
    *static_cast<bool*>(data) = true;
}
const wl_callback_listener kSyncListener = {onSynced};

// Waits until the compositor has answered every request sent so far, dispatching what
// comes meanwhile, until `deadline` on waylandClock. False when it did not answer by
// then or the connection failed.
bool roundtripBy(wl_display* display, double deadline) {
    bool answered = false;
    wl_callback* sync = wl_display_sync(display);
    if (!sync) return false;
    wl_callback_add_listener(sync, &kSyncListener, &answered);
    bool failed = false;
    while (!answered && !failed) {
        if (wl_display_prepare_read(display) != 0) {
            failed = wl_display_dispatch_pending(display) < 0;
            continue;
        }
        const double left = deadline - waylandClock();
        if ((wl_display_flush(display) < 0 && errno != EAGAIN) || left <= 0.0) {
            wl_display_cancel_read(display);
            failed = true;
            break;
        }
        pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::ceil(left * 1000.0)));
        if (ready > 0)
            failed = wl_display_read_events(display) < 0;
        else
            wl_display_cancel_read(display);
        if (!failed) failed = wl_display_dispatch_pending(display) < 0;
    }
    wl_callback_destroy(sync);
    return answered;
}

// Releases what was bound, then the connection.
void disconnect(WaylandDisplay::State* state) {
    // NOTE: the EGL display stays initialized: terminating it unloads the driver, whose
    // allocations it keeps to the end of the process would then show as leaks in the
    // sanitized build. Its contexts and surfaces went with the windows.
    if (state->egl != EGL_NO_DISPLAY) eglMakeCurrent(state->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    for (Output& output : state->outputs) wl_output_destroy(output.proxy);
    state->outputs.clear();
    if (state->placeholder) wl_buffer_destroy(state->placeholder);
    if (state->shm) wl_shm_destroy(state->shm);
    if (state->keyboard) wl_keyboard_destroy(state->keyboard);
    if (state->pointer) wl_pointer_destroy(state->pointer);
    if (state->seat) wl_seat_destroy(state->seat);
    if (state->fractionalScale) wp_fractional_scale_manager_v1_destroy(state->fractionalScale);
    if (state->viewporter) wp_viewporter_destroy(state->viewporter);
    if (state->layerShell) zwlr_layer_shell_v1_destroy(state->layerShell);
    if (state->wmBase) xdg_wm_base_destroy(state->wmBase);
    if (state->compositor) wl_compositor_destroy(state->compositor);
    if (state->registry) wl_registry_destroy(state->registry);
    wl_display_disconnect(state->display);
}

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::connect(std::string* why) {
    // The library's own complaints would be lines of their own: the one line is ours.
    wl_log_set_handler_client(quietLog);
    auto state = std::make_unique<State>();
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string shown = name && *name ? name : "wayland-0";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (shown[0] != '/' && !(runtime && *runtime)) {
        *why = "no Wayland compositor answers at " + shown + " (XDG_RUNTIME_DIR is not set)";
        return nullptr;
    }
    state->display = wl_display_connect(nullptr);
    if (!state->display) {
        *why = "no Wayland compositor answers at " + shown;
        return nullptr;
    }
    state->registry = wl_display_get_registry(state->display);
    wl_registry_add_listener(state->registry, &kRegistryListener, state.get());
    // The globals, then what the outputs and the seat say of themselves.
    const double deadline = waylandClock() + kFirstAnswerSeconds;
    if (!roundtripBy(state->display, deadline) || !roundtripBy(state->display, deadline)) {
        *why = "the Wayland compositor at " + shown + " does not answer";
        disconnect(state.get());
        return nullptr;
    }
    const char* shell = std::getenv("VESTRELLE_WAYLAND_SHELL");
    const bool xdgOnly = shell && std::strcmp(shell, "xdg") == 0;
    state->useLayerShell = state->layerShell && !xdgOnly;
    const char* missing = nullptr;
    if (!state->compositor)
        missing = "no compositor interface";
    else if (!state->useLayerShell && !state->wmBase)
        missing = "neither layer-shell nor xdg-shell";
    if (!missing) {
        state->egl = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, state->display, nullptr);
        EGLint count = 0;
        // An opaque buffer: the scene's alpha must not show the desktop through it.
        const EGLint attributes[] = {EGL_SURFACE_TYPE,    EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,        8,              EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,       8,              EGL_ALPHA_SIZE,      0,
                                     EGL_DEPTH_SIZE,      24,             EGL_STENCIL_SIZE,    8,
                                     EGL_NONE};
        if (state->egl == EGL_NO_DISPLAY || !eglInitialize(state->egl, nullptr, nullptr))
            missing = "no EGL display";
        else if (!eglBindAPI(EGL_OPENGL_API))
            missing = "no desktop OpenGL through EGL";
        else if (!eglChooseConfig(state->egl, attributes, &state->config, 1, &count) || count < 1)
            missing = "no EGL configuration for an opaque window with depth and stencil";
    }
    if (missing) {
        *why = "the Wayland compositor at " + shown + " cannot take the scene: " + missing;
        disconnect(state.get());
        return nullptr;
    }
    if (gWakeFd < 0) gWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!state->useLayerShell) state->placeholder = blackPixel(state->shm);
    return std::unique_ptr<WaylandDisplay>(new WaylandDisplay(std::move(state)));
}

WaylandDisplay::~WaylandDisplay() {
    disconnect(state_.get());
}

std::vector<WaylandOutput> WaylandDisplay::outputs() const {
    std::vector<WaylandOutput> described;
    for (const Output& output : state_->outputs)
        if (output.described) described.push_back(output.info);
    return described;
}

const char* WaylandDisplay::shellName() const {
    return state_->useLayerShell ? "layer" : "xdg";
}

bool WaylandDisplay::lost() const {
    return state_->lost;
}

int WaylandDisplay::outputChanges() const {
    return state_->outputChanges;
}

int WaylandDisplay::keyPresses() const {
    return state_->keyPresses;
}

int WaylandDisplay::buttonPresses() const {
    return state_->buttonPresses;
}

void WaylandDisplay::dispatch(double seconds) {
    wl_display* display = state_->display;
    if (state_->lost) return;
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            state_->lost = true;
            return;
        }
    }
    // A full socket sends the rest on the next turn; an error shows below.
    wl_display_flush(display);
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {gWakeFd, POLLIN, 0}};
    const int timeout = seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(seconds * 1000.0));
    const int ready = poll(fds, 2, timeout);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
        if (wl_display_read_events(display) < 0) state_->lost = true;
    } else {
        wl_display_cancel_read(display);
    }
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        std::uint64_t count = 0;
        if (read(gWakeFd, &count, sizeof count) < 0) count = 0;
    }
    if (wl_display_dispatch_pending(display) < 0 || wl_display_get_error(display) != 0) state_->lost = true;
}

std::unique_ptr<WaylandWindow> WaylandDisplay::openWindow(std::uint32_t outputId) {
    Output* output = state_->output(outputId);
    if (!output || state_->lost) return nullptr;
    auto window = std::make_unique<WaylandWindow::State>();
    window->display = state_.get();
    window->outputId = outputId;
    window->surface = wl_compositor_create_surface(state_->compositor);
    if (state_->fractionalScale && state_->viewporter) {
        window->viewport = wp_viewporter_get_viewport(state_->viewporter, window->surface);
        window->fractional = wp_fractional_scale_manager_v1_get_fractional_scale(state_->fractionalScale,
                                                                                window->surface);
        wp_fractional_scale_v1_add_listener(window->fractional, &kFractionalListener, window.get());
    }
    if (state_->useLayerShell) {
        window->layer = zwlr_layer_shell_v1_get_layer_surface(state_->layerShell, window->surface, output->proxy,
                                                              ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "vestrelle");
        zwlr_layer_surface_v1_add_listener(window->layer, &kLayerListener, window.get());
        zwlr_layer_surface_v1_set_anchor(window->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                            ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(window->layer, 0, 0);
        // Over the whole output, panels included, and every key comes here.
        zwlr_layer_surface_v1_set_exclusive_zone(window->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(window->layer, 1);
    } else {
        window->xdgSurface = xdg_wm_base_get_xdg_surface(state_->wmBase, window->surface);
        xdg_surface_add_listener(window->xdgSurface, &kXdgSurfaceListener, window.get());
        window->toplevel = xdg_surface_get_toplevel(window->xdgSurface);
        xdg_toplevel_add_listener(window->toplevel, &kToplevelListener, window.get());
        xdg_toplevel_set_title(window->toplevel, "Vestrelle");
        xdg_toplevel_set_app_id(window->toplevel, "vestrelle");
        xdg_toplevel_set_fullscreen(window->toplevel, output->proxy);
    }
    wl_surface_commit(window->surface);

    // A context of its own, as each window on X has: the scenes share nothing.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    window->context = eglCreateContext(state_->egl, state_->config, EGL_NO_CONTEXT, contextAttributes);
    auto made = std::make_unique<WaylandWindow>(std::move(window));
    // Without a context the window is of no use: its destructor releases the rest.
    if (!made->hasContext()) return nullptr;
    return made;
}

// --- A window ---------------------------------------------------------------------

WaylandWindow::WaylandWindow(std::unique_ptr<State> state) : state_(std::move(state)) {
    state_->display->windows.push_back(state_.get());
}

WaylandWindow::~WaylandWindow() {
    State& s = *state_;
    auto& windows = s.display->windows;
    windows.erase(std::remove(windows.begin(), windows.end(), &s), windows.end());
    EGLDisplay egl = s.display->egl;
    if (eglGetCurrentContext() == s.context) eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s.eglSurface != EGL_NO_SURFACE) eglDestroySurface(egl, s.eglSurface);
    if (s.context != EGL_NO_CONTEXT) eglDestroyContext(egl, s.context);
    if (s.eglWindow) wl_egl_window_destroy(s.eglWindow);
    if (s.frame) wl_callback_destroy(s.frame);
    if (s.fractional) wp_fractional_scale_v1_destroy(s.fractional);
    if (s.viewport) wp_viewport_destroy(s.viewport);
    if (s.layer) zwlr_layer_surface_v1_destroy(s.layer);
    if (s.toplevel) xdg_toplevel_destroy(s.toplevel);
    if (s.xdgSurface) xdg_surface_destroy(s.xdgSurface);
    if (s.surface) wl_surface_destroy(s.surface);
    wl_display_flush(s.display->display);
}

bool WaylandWindow::hasContext() const {
    return state_->context != EGL_NO_CONTEXT;
}

std::uint32_t WaylandWindow::outputId() const {
    return state_->outputId;
}

bool WaylandWindow::configured() const {
    return state_->eglSurface != EGL_NO_SURFACE;
}

int WaylandWindow::width() const {
    return state_->bufferWidth;
}

int WaylandWindow::height() const {
    return state_->bufferHeight;
}

double WaylandWindow::scale() const {
    return state_->scale;
}

bool WaylandWindow::closed() const {
    return state_->closed;
}

bool WaylandWindow::frameWanted() const {
    return state_->frame == nullptr;
}

double WaylandWindow::presentedAt() const {
    return state_->presentedAt;
}

void WaylandWindow::makeCurrent() {
    State& s = *state_;
    eglMakeCurrent(s.display->egl, s.eglSurface, s.eglSurface, s.context);
}

void WaylandWindow::present() {
    State& s = *state_;
    if (s.eglSurface == EGL_NO_SURFACE || s.display->lost) return;
    if (!s.frame) {
        s.frame = wl_surface_frame(s.surface);
        wl_callback_add_listener(s.frame, &kFrameListener, &s);
    }
    // Frames are paced by the callbacks: a swap never waits for the compositor (a hidden
    // surface would hold the loop).
    eglSwapInterval(s.display->egl, 0);
    eglSwapBuffers(s.display->egl, s.eglSurface);
    s.presentedAt = waylandClock();
}

}  // namespace platform
