/*
 * Connects to a Wayland compositor, binds the globals the scene needs (compositor, shared memory,
 * outputs, one seat, xdg or layer shell, viewporter, fractional scale) and picks an EGL
 * configuration for opaque desktop OpenGL windows. Listeners for the registry, outputs, seat,
 * keyboard and pointer write into the shared WaylandDisplay::State: outputs record refresh, scale
 * and name and bump outputChanges, and key and button presses are counted. waitAndDispatch is the
 * single wait, polling both the connection and an eventfd that wake writes, so another thread can
 * cut a wait short. connect makes two round trips under one deadline before choosing EGL, and the
 * destructor releases everything through disconnect.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "base/scene_context.h"
#include "platform/linux_wayland_connection.h"
#include "platform/linux_wayland_state.h"

namespace platform {

namespace {

// The wake's end of the dispatch's wait: written by wake, read and emptied by dispatch.
int gWakeFd = -1;

// The evdev code of a pressed key or button does not matter: any press ends a run.
constexpr std::uint32_t kPressed = 1;

}  // namespace

// Called from outputDone: each window whose outputId matches `id` re-applies its size once per
// completed description of that output.
void WaylandDisplay::State::outputChanged(std::uint32_t id) {
    for (WaylandWindow::State* window : windows)
        if (window->outputId == id) window->applySize();
}

// --- The clock and the wake -------------------------------------------------------

double waylandClock() {
    // The start is fixed on the first call, so the clock reads near 0 then; deadlines such as
    // roundtripBy's are measured on it.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Adds 1 to the eventfd counter that waitAndDispatch polls, ending a wait in progress or the next
// one; it does nothing before connect has made the eventfd.
void WaylandDisplay::wake() {
    if (gWakeFd < 0) return;
    const std::uint64_t one = 1;
    // A full counter already wakes the wait: nothing to do when the write fails.
    if (write(gWakeFd, &one, sizeof one) < 0) return;
}

// Entry points come from EGL, which serves the OpenGL context made on this display.
void* WaylandDisplay::procAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// --- Listeners --------------------------------------------------------------------

namespace {

// Position, physical size and make are not used; only mode, done, scale and name carry data here.
void outputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}

// Only the current mode's refresh is kept, converted from millihertz: 59940 becomes 59.94 Hz. It
// stays pending until done, so a half-described output never shows a new rate.
void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t, std::int32_t, std::int32_t refresh) {
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<WaylandOutputState*>(data)->pendingRefreshHz = refresh / 1000.0;
}

// done closes a batch: the pending refresh is published, the output is marked described (outputs()
// lists only described ones), the change count grows and windows on it re-apply their size.
void outputDone(void* data, wl_output*) {
    WaylandOutputState* output = static_cast<WaylandOutputState*>(data);
    output->info.refreshHz = output->pendingRefreshHz;
    output->described = true;
    ++output->display->outputChanges;
    output->display->outputChanged(output->info.id);
}

// A factor of 0 or below counts as 1.
void outputScale(void* data, wl_output*, std::int32_t factor) {
    static_cast<WaylandOutputState*>(data)->info.scale = std::max(1, factor);
}

// Replaces the default "output-<id>" name given in addOutput; the event exists from version 4, the
// highest version bound.
void outputName(void* data, wl_output*, const char* name) {
    static_cast<WaylandOutputState*>(data)->info.name = name;
}

void outputDescription(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {outputGeometry, outputMode,  outputDone,
                                            outputScale,    outputName,  outputDescription};

// The keymap is not needed to count presses; its descriptor is closed at once so it does not leak.
void keyboardKeymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
    close(fd);
}
void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void keyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
// Only presses count; releases leave the count as it is.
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
    // A null surface hides the cursor; the enter serial must be passed for the compositor to
    // accept the request.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}
void pointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
void pointerMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
// A state of 1 is a press; releases are not counted.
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

// Capabilities can come and go: a keyboard or pointer proxy is made when the seat gains it and
// destroyed when it loses it, so at most one of each exists at a time.
void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* state = static_cast<WaylandDisplay::State*>(data);
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (hasKeyboard && !state->keyboard) {
        state->keyboard = wl_seat_get_keyboard(seat);
        // The listener's data is State, so keyboardKey counts into it.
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

// Answers every ping at once; an xdg client that stays silent may be treated as unresponsive by
// the compositor.
void wmBasePing(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {wmBasePing};

// Each output gets an entry before it is bound, named from its global id (id 42 gives "output-42")
// until a name event arrives, and is bound at version 4 at most.
void addOutput(WaylandDisplay::State* state, std::uint32_t id, std::uint32_t version) {
    WaylandOutputState& output = state->outputs.emplace_back();
    output.display = state;
    output.info.id = id;
    output.info.name = "output-" + std::to_string(id);
    output.proxy = static_cast<wl_output*>(
        wl_registry_bind(state->registry, id, &wl_output_interface, std::min<std::uint32_t>(version, 4)));
    wl_output_add_listener(output.proxy, &kOutputListener, &output);
}

// Globals are matched by interface name and bound at no higher version than this code handles: a
// compositor offering wl_compositor 6 gets it bound at 4. Unknown interfaces are ignored.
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
        // Only the first seat advertised is bound, at version 5 at most to match the pointer
        // listener.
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
    // Removals of globals that are not outputs find no match and change nothing.
    for (auto it = state->outputs.begin(); it != state->outputs.end(); ++it) {
        if (it->info.id != id) continue;
        // From version 3 an output can be released, which tells the compositor; an older proxy is
        // only destroyed on the client side.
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

}  // namespace

// --- The display ----------------------------------------------------------------

namespace {

// Discards the library's own messages; connectWayland installs it so the single failure line is
// the one put in `*why`.
void quietLog(const char*, va_list) {}

// A buffer of one opaque black pixel in shared memory; null without shared memory.
wl_buffer* blackPixel(wl_shm* shm) {
    if (!shm) return nullptr;
    // The memfd's name is only a label; the memory holds one 4-byte pixel.
    const int fd = memfd_create("vestrelle-pixel", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    // In XRGB8888 the top byte is unused padding and the colour bytes are zero: black, opaque.
    const std::uint32_t black = 0xff000000u;
    wl_buffer* buffer = nullptr;
    // A short write leaves the buffer null; the descriptor is closed either way.
    if (write(fd, &black, sizeof black) == static_cast<ssize_t>(sizeof black)) {
        // The pool may go right after the buffer is made: the buffer keeps its own hold on the
        // memory.
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, sizeof black);
        buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, sizeof black, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    return buffer;
}

}  // namespace

// Takes ownership of the state built by connect; only connect constructs one.
WaylandDisplay::WaylandDisplay(std::unique_ptr<State> state) : state_(std::move(state)) {}

namespace {

// The sync callback's done event sets the flag that roundtripBy waits on.
void onSynced(void* data, wl_callback*, std::uint32_t) {
    *static_cast<bool*>(data) = true;
}
const wl_callback_listener kSyncListener = {onSynced};

}  // namespace

bool waitAndDispatch(wl_display* display, double seconds) {
    int queued = 0;
    // prepare_read fails while events are still queued, so they are dispatched first and counted;
    // the loop ends with a read prepared that must then be either read or cancelled.
    while (wl_display_prepare_read(display) != 0) {
        const int dispatched = wl_display_dispatch_pending(display);
        if (dispatched < 0) return false;
        queued += dispatched;
    }
    // A full socket sends the rest on the next turn; an error shows below.
    wl_display_flush(display);
    // Before connect has made the eventfd, gWakeFd is -1, and poll ignores a negative descriptor.
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {gWakeFd, POLLIN, 0}};
    // No wait when seconds is 0 or below or events were just dispatched; otherwise whole
    // milliseconds rounded up: 0.0101 s waits 11 ms.
    const int timeout = seconds <= 0.0 || queued > 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000.0));
    const int ready = poll(fds, 2, timeout);
    bool read = true;
    // Events are read on input, error or hangup, so the library itself sees a dead connection;
    // otherwise the prepared read is cancelled.
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)))
        read = wl_display_read_events(display) >= 0;
    else
        wl_display_cancel_read(display);
    // One read resets the counter to 0, so several wakes before this point count as one.
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        std::uint64_t count = 0;
        if (::read(gWakeFd, &count, sizeof count) < 0) count = 0;
    }
    // False when reading failed, dispatching failed or the display holds a protocol error.
    return read && wl_display_dispatch_pending(display) >= 0 && wl_display_get_error(display) == 0;
}

// Sends a sync request and waits for its done event, each turn waiting only for the time left:
// deadline 5.0 with the clock at 3.2 waits at most 1.8 s. The callback is destroyed whether or not
// it answered, so a late done can no longer reach the local flag.
bool roundtripBy(wl_display* display, double deadline) {
    bool answered = false;
    wl_callback* sync = wl_display_sync(display);
    if (!sync) return false;
    wl_callback_add_listener(sync, &kSyncListener, &answered);
    while (!answered) {
        const double left = deadline - waylandClock();
        if (left <= 0.0 || !waitAndDispatch(display, left)) break;
    }
    wl_callback_destroy(sync);
    return answered;
}

// The library reads WAYLAND_DISPLAY itself; `*shown` only names the socket for messages. A
// relative name without XDG_RUNTIME_DIR cannot be found, so that case fails early with its own
// reason.
wl_display* connectWayland(std::string* shown, std::string* why) {
    wl_log_set_handler_client(quietLog);
    const char* name = std::getenv("WAYLAND_DISPLAY");
    *shown = name && *name ? name : "wayland-0";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((*shown)[0] != '/' && !(runtime && *runtime)) {
        *why = "no Wayland compositor answers at " + *shown + " (XDG_RUNTIME_DIR is not set)";
        return nullptr;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) *why = "no Wayland compositor answers at " + *shown;
    return display;
}

namespace {

// Releases what was bound, then the connection.
void disconnect(WaylandDisplay::State* state) {
    // NOTE: the EGL display stays initialized: terminating it unloads the driver, whose
    // allocations it keeps to the end of the process would then show as leaks in the
    // sanitized build. Its contexts and surfaces went with the windows.
    if (state->egl != EGL_NO_DISPLAY) eglMakeCurrent(state->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // Proxies go first and the connection last, since each proxy belongs to the display being
    // closed.
    for (WaylandOutputState& output : state->outputs) wl_output_destroy(output.proxy);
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

// Builds the state step by step; every failure after the connection is made releases what was
// bound through disconnect and leaves one reason in `*why`.
std::unique_ptr<WaylandDisplay> WaylandDisplay::connect(std::string* why) {
    auto state = std::make_unique<State>();
    std::string shown;
    state->display = connectWayland(&shown, why);
    if (!state->display) return nullptr;
    state->registry = wl_display_get_registry(state->display);
    wl_registry_add_listener(state->registry, &kRegistryListener, state.get());
    // The globals, then what the outputs and the seat say of themselves.
    const double deadline = waylandClock() + kFirstAnswerSeconds;
    // One deadline for both trips, 2 s in total: a compositor answering the first after 1.5 s has
    // 0.5 s left for the second.
    if (!roundtripBy(state->display, deadline) || !roundtripBy(state->display, deadline)) {
        *why = "the Wayland compositor at " + shown + " does not answer";
        disconnect(state.get());
        return nullptr;
    }
    // VESTRELLE_WAYLAND_SHELL=xdg forces xdg-shell even when layer-shell is offered; any other
    // value keeps layer-shell when bound.
    const char* shell = std::getenv("VESTRELLE_WAYLAND_SHELL");
    const bool xdgOnly = shell && std::strcmp(shell, "xdg") == 0;
    state->useLayerShell = state->layerShell && !xdgOnly;
    const char* missing = nullptr;
    // The compositor interface is required, plus whichever shell was chosen; EGL is only tried
    // when both are present.
    if (!state->compositor)
        missing = "no compositor interface";
    else if (!state->useLayerShell && !state->wmBase)
        missing = "neither layer-shell nor xdg-shell";
    if (!missing) {
        state->egl = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, state->display, nullptr);
        EGLint count = 0;
        // An opaque buffer: the scene's alpha must not show the desktop through it.
        const EGLint attributes[] = {EGL_SURFACE_TYPE,    EGL_WINDOW_BIT,
                                     EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,        8,
                                     EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,       8,
                                     EGL_ALPHA_SIZE,      0,
                                     EGL_DEPTH_SIZE,      kSceneContext.depthBits,
                                     EGL_STENCIL_SIZE,    kSceneContext.stencilBits,
                                     EGL_SAMPLES,         kSceneContext.samples,
                                     EGL_NONE};
        // Each EGL step runs only after the one before succeeded, and the first failure names what
        // is missing; one matching configuration is enough.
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
    // The eventfd is made once per process and kept across displays; non-blocking, so neither
    // wake's write nor the drain can block.
    if (gWakeFd < 0) gWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The black pixel is made only on the xdg route, and stays null without shared memory.
    if (!state->useLayerShell) state->placeholder = blackPixel(state->shm);
    return std::unique_ptr<WaylandDisplay>(new WaylandDisplay(std::move(state)));
}

WaylandDisplay::~WaylandDisplay() {
    disconnect(state_.get());
}

// Copies of the outputs whose first done has arrived; ones still being described are left out.
std::vector<WaylandOutput> WaylandDisplay::outputs() const {
    std::vector<WaylandOutput> described;
    for (const WaylandOutputState& output : state_->outputs)
        if (output.described) described.push_back(output.info);
    return described;
}

// Reports the shell chosen at connect.
const char* WaylandDisplay::shellName() const {
    return state_->useLayerShell ? "layer" : "xdg";
}

// Set by dispatch when a wait fails, and never cleared.
bool WaylandDisplay::lost() const {
    return state_->lost;
}

// Grows on each completed output description and each removed output, so a change shows as a
// different count from the one seen before.
int WaylandDisplay::outputChanges() const {
    return state_->outputChanges;
}

// Presses counted by keyboardKey since connect.
int WaylandDisplay::keyPresses() const {
    return state_->keyPresses;
}

// Presses counted by pointerButton since connect.
int WaylandDisplay::buttonPresses() const {
    return state_->buttonPresses;
}

void WaylandDisplay::dispatch(double seconds) {
    // Once the connection is lost, dispatch no longer waits or reads and returns at once.
    if (!state_->lost && !waitAndDispatch(state_->display, seconds)) state_->lost = true;
}

}  // namespace platform
