// What a full-screen window holds on the X server: a window no manager takes over,
// exactly over its monitor and above the others, with the keyboard and pointer held
// while it can be seen and let go while it cannot.
// NOTE: the test framework first: Xlib defines None and other names it uses.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/full_screen.h"
#include "render/gl_test_fixture.h"

namespace {

// Another client of the display, as a locker or a second program would be.
class OtherClient {
public:
    OtherClient() : display_(XOpenDisplay(nullptr)) {}
    ~OtherClient() {
        if (display_) XCloseDisplay(display_);
    }
    Display* display() const { return display_; }
    // Whether this client could take the keyboard now (and lets it go again).
    bool canGrabKeyboard() {
        const Window root = DefaultRootWindow(display_);
        const bool got = XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (got) XUngrabKeyboard(display_, CurrentTime);
        XSync(display_, False);
        return got;
    }
    bool canGrabPointer() {
        const Window root = DefaultRootWindow(display_);
        const bool got = XGrabPointer(display_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                      None, CurrentTime) == GrabSuccess;
        if (got) XUngrabPointer(display_, CurrentTime);
        XSync(display_, False);
        return got;
    }

private:
    Display* display_;
};

class FullScreen : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(other_.display()) << "no X display";
        monitor_ = platform::primaryMonitor();
        ASSERT_NE(monitor_, nullptr);
        const GLFWvidmode* mode = glfwGetVideoMode(monitor_);
        ASSERT_NE(mode, nullptr);
        glfwGetMonitorPos(monitor_, &x_, &y_);
        width_ = mode->width;
        height_ = mode->height;
        DriverAllocations ignore;
        glfwDefaultWindowHints();
        hintSceneContext();
        cover_ = platform::openFullScreenWindow(monitor_, width_, height_, "full screen test");
        ASSERT_NE(cover_, nullptr);
        // The window's requests were only sent: the server may answer the other client
        // first unless it has handled them.
        XSync(glfwGetX11Display(), False);
        glfwMakeContextCurrent(GLTest::window_);
    }
    void TearDown() override {
        if (cover_) glfwDestroyWindow(cover_);
        GLTest::TearDown();
    }
    OtherClient other_;
    GLFWmonitor* monitor_ = nullptr;
    GLFWwindow* cover_ = nullptr;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

TEST_F(FullScreen, WindowIsUnmanagedOverItsMonitorAndOnTop) {
    const Window handle = glfwGetX11Window(cover_);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(other_.display(), handle, &attributes));
    EXPECT_TRUE(attributes.override_redirect) << "a window manager would take the window over";
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.x, x_);
    EXPECT_EQ(attributes.y, y_);
    EXPECT_EQ(attributes.width, width_);
    EXPECT_EQ(attributes.height, height_);

    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(other_.display(), DefaultRootWindow(other_.display()), &root, &parent, &children, &count));
    ASSERT_GT(count, 0u);
    EXPECT_EQ(children[count - 1], handle) << "not the top of the stack";
    XFree(children);
}

// A window that was placed before the monitor moved is placed over it again.
TEST_F(FullScreen, PlacedAgainOverItsMonitor) {
    Display* display = glfwGetX11Display();
    const Window handle = glfwGetX11Window(cover_);
    XMoveResizeWindow(display, handle, 10, 20, 100, 80);
    XSync(display, False);
    ASSERT_TRUE(platform::placeOnMonitor(cover_, monitor_));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(other_.display(), handle, &attributes));
    EXPECT_EQ(attributes.x, x_);
    EXPECT_EQ(attributes.y, y_);
    EXPECT_EQ(attributes.width, width_);
    EXPECT_EQ(attributes.height, height_);
}

TEST_F(FullScreen, HoldsInputOnlyWhileSeen) {
    struct Step {
        const char* name;
        bool visible;
        bool othersGetInput;
    };
    const Step steps[] = {
        {"seen", true, false},
        {"covered", false, true},
        {"seen again", true, false},
    };
    double now = 100.0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A second apart: the grabs are asked for again at most twice a second.
        now += 1.0;
        platform::holdInput(cover_, step.visible, now);
        XSync(glfwGetX11Display(), False);
        EXPECT_EQ(other_.canGrabKeyboard(), step.othersGetInput);
        EXPECT_EQ(other_.canGrabPointer(), step.othersGetInput);
    }
    platform::holdInput(cover_, false, now + 1.0);
}

// While another client holds the keyboard, the grab is asked for again, not given up.
TEST_F(FullScreen, TakesTheKeyboardOnceAnotherClientLetsItGo) {
    Display* other = other_.display();
    const Window root = DefaultRootWindow(other);
    ASSERT_EQ(XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XSync(other, False);
    platform::holdInput(cover_, true, 200.0);
    XUngrabKeyboard(other, CurrentTime);
    XSync(other, False);
    platform::holdInput(cover_, true, 201.0);
    XSync(glfwGetX11Display(), False);
    EXPECT_FALSE(other_.canGrabKeyboard());
    platform::holdInput(cover_, false, 202.0);
}

}  // namespace
