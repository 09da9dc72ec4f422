// Which X windows can take a run: one that can be drawn in, on the display's default
// screen. The others are refused before any window of ours is made.
// NOTE: the test framework first: Xlib defines None and other names it uses.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "platform/host_window.h"

namespace {

TEST(HostWindow, FitnessTellsWhatCannotHostARun) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes none{};
    const Window drawable = XCreateSimpleWindow(display, root, 0, 0, 64, 48, 0, 0, 0);
    const Window inputOnly = XCreateWindow(display, root, 0, 0, 64, 48, 0, 0, InputOnly, CopyFromParent, 0, &none);
    const Window gone = XCreateSimpleWindow(display, root, 0, 0, 64, 48, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);

    struct Case {
        const char* name;
        platform::NativeWindow window;
        platform::HostFitness fitness;
    };
    const Case cases[] = {
        {"a window to draw in", drawable, platform::HostFitness::Fit},
        {"the root window", root, platform::HostFitness::Fit},
        {"an input-only window", inputOnly, platform::HostFitness::TakesNoDrawing},
        {"a destroyed window", gone, platform::HostFitness::NoWindow},
        {"no id", 0, platform::HostFitness::NoWindow},
        {"wider than an X id", platform::NativeWindow{1} << 33 | drawable, platform::HostFitness::NoWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::hostFitness(c.window), c.fitness);
    }
    XDestroyWindow(display, drawable);
    XDestroyWindow(display, inputOnly);
    XCloseDisplay(display);
}

}  // namespace
