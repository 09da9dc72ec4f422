#include "app/wayland_surface.h"

#include "render/gl_loader.h"

WaylandSurface::WaylandSurface(std::unique_ptr<platform::WaylandWindow> window)
    : Surface(window->width(), window->height()), window_(std::move(window)) {}

WaylandSurface::~WaylandSurface() {
    releaseScene();
}

void WaylandSurface::follow() {
    resize(window_->width(), window_->height());
    // The compositor asks for each frame, of a surface it shows: between a frame and its
    // callback, and while hidden, there is nothing to draw.
    frameAsked = window_->configured() && window_->frameWanted();
    if (!black_ || !window_->configured() || (paintedWidth_ == width() && paintedHeight_ == height())) return;
    paintBlack();
}

void WaylandSurface::makeCurrent() {
    window_->makeCurrent();
}

void WaylandSurface::present() {
    window_->present();
}

void WaylandSurface::setBlack(bool black) {
    black_ = black;
    paintedWidth_ = paintedHeight_ = 0;
    if (black && window_->configured()) paintBlack();
}

// The compositor keeps showing the last buffer: one black frame is enough until the size
// changes.
void WaylandSurface::paintBlack() {
    window_->presentAside([] {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    paintedWidth_ = width();
    paintedHeight_ = height();
}
