#pragma once
#include "app/surface.h"

struct GLFWmonitor;
struct GLFWwindow;

// Where a monitor lies on the desktop and its size, in pixels.
struct MonitorPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MonitorPlace& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// A surface on a window of the window library: the window's user pointer leads its
// callbacks here. A key or a button on it ends the run where input ends runs (it sets
// `*inputEnded`; null: input never does), its size notices resize it, and while it is
// black the window is painted black again whenever the system asks.
class GLFWSurface : public Surface {
public:
    // Takes `window` (its size `width` x `height`), installs its callbacks and icon, and
    // hides the cursor over it when `hideCursor`.
    GLFWSurface(GLFWwindow* window, int width, int height, bool* inputEnded, bool hideCursor);
    // Releases the scene with the window's context current, then the window.
    ~GLFWSurface() override;

    GLFWwindow* window() const { return window_; }
    void makeCurrent() override;
    void present() override;
    void setSwapInterval(int interval) override;
    // Called from the input callbacks.
    void endRunOnInput() {
        if (inputEnded_) *inputEnded_ = true;
    }

    // Full screen: the monitor the window covers, and where it was placed.
    GLFWmonitor* monitor = nullptr;
    MonitorPlace place;

protected:
    void setBlack(bool black) override;

private:
    GLFWwindow* window_;
    bool* inputEnded_;
};

// The window of `surface` when the window library's route made it, else null.
GLFWwindow* glfwWindowOf(const Surface& surface);
