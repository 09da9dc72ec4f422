#pragma once
#include <memory>

#include "app/surface.h"
#include "platform/wayland_display.h"

// A surface on one output's Wayland window. Its size is the buffer's the compositor
// asked for, and it can show a frame once configured and asked for the next one.
class WaylandSurface : public Surface {
public:
    explicit WaylandSurface(std::unique_ptr<platform::WaylandWindow> window);
    // Releases the scene with the window's context current, then the window.
    ~WaylandSurface() override;

    platform::WaylandWindow& window() const { return *window_; }
    // Takes the window's size and whether the compositor wants a frame; a black surface
    // is painted again at a new size.
    void follow();
    void makeCurrent() override;
    void present() override;
    // The compositor's frame callbacks pace the frames: the window's swaps never wait.
    void setSwapInterval(int) override {}
    // When the compositor was first seen to have closed the window (route's clock), -1
    // while it has not.
    double closedAt = -1.0;

protected:
    void setBlack(bool black) override;

private:
    void paintBlack();

    std::unique_ptr<platform::WaylandWindow> window_;
    bool black_ = false;
    int paintedWidth_ = 0;  // the size it was last painted black at
    int paintedHeight_ = 0;
};
