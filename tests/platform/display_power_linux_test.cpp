// Whether a frame drawn into our window inside another program's window could be seen:
// not while that window is unmapped, nor while something covers it whole.
// NOTE: the test framework first: Xlib defines None and other names it uses.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <chrono>
#include <thread>
#include "platform/display_power.h"
#include "platform/preview_window.h"
#include "render/gl_test_fixture.h"

namespace {

class DisplayPower : public GLTest {};

// What canBeSeen says once the server's notices about the last change have arrived
// (they come on a connection of their own, so give them up to two seconds).
bool seenAfterNotices(GLFWwindow* window, bool expected) {
    bool seen = platform::canBeSeen(window);
    for (int i = 0; i < 200 && seen != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = platform::canBeSeen(window);
    }
    return seen;
}

TEST_F(DisplayPower, InAHostFollowsItsMapStateAndCover) {
    Display* host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    const Window root = DefaultRootWindow(host);
    const Window hostWindow = XCreateSimpleWindow(host, root, 0, 0, 120, 90, 0, 0, 0);
    XMapWindow(host, hostWindow);
    XSync(host, False);

    GLFWwindow* child = nullptr;
    {
        DriverAllocations ignore;
        glfwDefaultWindowHints();
        hintSceneContext();
        child = platform::openPreviewWindow(hostWindow);
    }
    ASSERT_NE(child, nullptr);
    platform::followVisibility(child);
    Window cover = 0;

    struct Step {
        const char* name;
        void (*change)(Display*, Window host, Window* cover);
        bool seen;
    };
    const Step steps[] = {
        {"mapped", [](Display*, Window, Window*) {}, true},
        {"host unmapped", [](Display* d, Window w, Window*) { XUnmapWindow(d, w); }, false},
        {"host mapped again", [](Display* d, Window w, Window*) { XMapWindow(d, w); }, true},
        {"covered whole",
         [](Display* d, Window, Window* c) {
             *c = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 150, 0, 0, 0);
             XMapRaised(d, *c);
         },
         false},
        {"uncovered", [](Display* d, Window, Window* c) { XDestroyWindow(d, *c); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(host, hostWindow, &cover);
        XSync(host, False);
        EXPECT_EQ(seenAfterNotices(child, step.seen), step.seen);
    }
    glfwDestroyWindow(child);
    glfwMakeContextCurrent(GLTest::window_);
    XDestroyWindow(host, hostWindow);
    XCloseDisplay(host);
}

}  // namespace
