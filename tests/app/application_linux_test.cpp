// What a frame in a host window asks of the X server. Every request that waits for the
// server's answer, from any connection of the process (ours, the window library's, the
// driver's, through Xlib or XCB), ends in one of XCB's reply waits; this file replaces
// them with counting wrappers around the real ones.
#include <dlfcn.h>
#include <execinfo.h>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "render/gl_test_fixture.h"

namespace {

// Who waited for the server: our code and the window library, or the GL driver (its
// software rasteriser asks for the drawable's size and syncs after putting each frame).
struct ReplyWaits {
    long ours = 0;
    long driver = 0;
};
ReplyWaits gReplyWaits;

// Xlib waits again for a request it has already read the reply of; only a request's
// first wait goes to the server. Sequence numbers grow per connection.
struct LastRequest {
    const void* connection;
    std::uint64_t request;
};
LastRequest gLastRequests[8];

bool isNewRequest(const void* connection, std::uint64_t request) {
    for (LastRequest& last : gLastRequests) {
        if (last.connection == connection) {
            if (request <= last.request) return false;
            last.request = request;
            return true;
        }
        if (!last.connection) {
            last = {connection, request};
            return true;
        }
    }
    return true;
}

bool calledFromTheDriver() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    for (int i = 0; i < count; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        if (std::strstr(info.dli_fname, "_dri.so") || std::strstr(info.dli_fname, "libGLX")) return true;
    }
    return false;
}

void countWait(const void* connection, std::uint64_t request) {
    if (!isNewRequest(connection, request)) return;
    if (calledFromTheDriver())
        ++gReplyWaits.driver;
    else
        ++gReplyWaits.ours;
}

template <typename Function>
Function realFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
    static const auto real = realFunction<void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**)>(
        "xcb_wait_for_reply");
    countWait(c, request);
    return real(c, request, e);
}

extern "C" void* xcb_wait_for_reply64(xcb_connection_t* c, std::uint64_t request, xcb_generic_error_t** e) {
    static const auto real = realFunction<void* (*)(xcb_connection_t*, std::uint64_t, xcb_generic_error_t**)>(
        "xcb_wait_for_reply64");
    countWait(c, request);
    return real(c, request, e);
}

namespace {

// A window of another program, as a daemon gives one: a plain mapped window on a
// connection of its own.
class HostWindow {
public:
    HostWindow(int width, int height) : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection_, window_);
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~HostWindow() {
        if (window_) {
            xcb_destroy_window(connection_, window_);
            xcb_flush(connection_);
        }
        xcb_disconnect(connection_);
    }
    xcb_window_t id() const { return window_; }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
};

// In a host window our code waits for the server at most once a frame: the one look at
// the host that answers for its size, presence and state. Counted over 50 frames after
// the first; the driver's waits are its own and only reported.
TEST(ApplicationInHostWindow, WaitsForTheServerAtMostOnceAFrame) {
    HostWindow host(200, 150);
    ASSERT_NE(host.id(), 0u) << "no X display";
    ScreensaverArgs args;
    args.mode = ScreensaverMode::Embedded;
    args.hostWindow = host.id();
    args.maxFps = 0;
    GLFWApplication* application = nullptr;
    {
        DriverAllocations ignore;
        application = new GLFWApplication(args);
        application->setupScene();
        ASSERT_TRUE(application->step());
    }
    constexpr int kFrames = 50;
    const std::uint64_t before = application->framesDrawn;
    const ReplyWaits waitsBefore = gReplyWaits;
    for (int k = 0; k < kFrames; ++k) ASSERT_TRUE(application->step());
    const long ours = gReplyWaits.ours - waitsBefore.ours;
    const long driver = gReplyWaits.driver - waitsBefore.driver;
    std::printf("waits for the X server in %d frames: %ld of ours, %ld of the driver\n", kFrames, ours, driver);
    EXPECT_EQ(application->framesDrawn, before + kFrames);
    EXPECT_LE(ours, kFrames);
    // The counting wrappers are in the path: the host is looked at every frame.
    EXPECT_GE(ours, 1);
    delete application;
}

}  // namespace
