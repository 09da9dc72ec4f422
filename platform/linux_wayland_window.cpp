#include <algorithm>
#include <cmath>

#include "base/scene_context.h"
#include "platform/linux_wayland_state.h"

namespace platform {

namespace {

// --- What the compositor says of a window -----------------------------------------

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

// The scene's context (kSceneContext), without the reset strategy: see
// SceneContext::loseContextOnReset.
EGLContext createSceneContext(EGLDisplay egl, EGLConfig config) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, kSceneContext.major,
                                 EGL_CONTEXT_MINOR_VERSION, kSceneContext.minor, EGL_NONE};
    return eglCreateContext(egl, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace

// --- Size and scale: the buffer and its EGL surface ---------------------------------

void WaylandWindow::State::applySize() {
    if (!sizeArrived) return;
    const WaylandOutputState* output = display->output(outputId);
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

// --- The roles: an overlay layer surface or a full-screen toplevel ------------------

std::unique_ptr<WaylandWindow> WaylandDisplay::openWindow(std::uint32_t outputId) {
    WaylandOutputState* output = state_->output(outputId);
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
    window->context = createSceneContext(state_->egl, state_->config);
    auto made = std::make_unique<WaylandWindow>(std::move(window));
    // Without a context the window is of no use: its destructor releases the rest.
    if (!made->hasContext()) return nullptr;
    return made;
}

// --- A window: its context and its frames ------------------------------------------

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
    // surface would hold the loop). The interval belongs to the surface: set once.
    if (!s.swapIntervalSet) s.swapIntervalSet = eglSwapInterval(s.display->egl, 0) == EGL_TRUE;
    eglSwapBuffers(s.display->egl, s.eglSurface);
    s.presentedAt = waylandClock();
}

void WaylandWindow::presentAside(const std::function<void()>& draw) {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface drawSurface = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface readSurface = eglGetCurrentSurface(EGL_READ);
    const EGLContext context = eglGetCurrentContext();
    makeCurrent();
    draw();
    present();
    if (context == EGL_NO_CONTEXT)
        eglMakeCurrent(state_->display->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    else
        eglMakeCurrent(display, drawSurface, readSurface, context);
}

}  // namespace platform
