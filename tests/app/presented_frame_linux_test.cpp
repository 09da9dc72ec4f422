// What the window shows after a swap, read back from the X server, against the frame
// that the scene draws offscreen at the same size and time: the path that the user
// sees (the hearts multisampled over their box, resolved, swapped and handed to the
// server) gives the offscreen picture.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/application.h"
#include "app/glfw_surface.h"
#include "render/gl_test_fixture.h"
#include "render/heart_scene.h"
#include "render/offscreen_target.h"

// NOTE: last, as Xlib's macros (None, Bool, Status) would rename what the headers above
// declare.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The primary surface's window: the runs here go through the window library.
GLFWwindow* primaryWindow(const GLFWApplication& application) {
    return glfwWindowOf(*application.surfaces().front());
}

// The window's pixels as the X server holds them: RGB, rows from the bottom (OpenGL's
// order), so that they line up with a framebuffer read.
std::vector<unsigned char> windowPixels(GLFWwindow* window, int width, int height) {
    std::vector<unsigned char> rgb;
    Display* display = glfwGetX11Display();
    XImage* image = XGetImage(display, glfwGetX11Window(window), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return rgb;
    EXPECT_EQ(image->red_mask, 0xff0000u);
    EXPECT_EQ(image->green_mask, 0x00ff00u);
    EXPECT_EQ(image->blue_mask, 0x0000ffu);
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* to = &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
            to[0] = static_cast<unsigned char>(pixel >> 16);
            to[1] = static_cast<unsigned char>(pixel >> 8);
            to[2] = static_cast<unsigned char>(pixel);
        }
    XDestroyImage(image);
    return rgb;
}

// At two sizes and times: the screensaver's window, drawn and swapped as its loop does,
// shows every pixel of the offscreen frame within 2/255 on every channel (only RGB: the
// window keeps no alpha), and the frame does hold hearts.
TEST(PresentedFrame, WindowShowsTheOffscreenFrame) {
    struct Case {
        int width, height;
        float t;
    };
    const Case cases[] = {{480, 270, 2.5f}, {400, 320, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " t=" << c.t);
        ScreensaverArgs args;
        args.mode = ScreensaverMode::Run;
        args.maxFps = 0;
        args.ownWindowWidth = c.width;
        args.ownWindowHeight = c.height;
        GLFWApplication* application = nullptr;
        {
            DriverAllocations ignore;
            application = new GLFWApplication(args);
            application->setupScene();
        }
        // Away from the corner where the other checks' windows open, so that no window
        // covers this one while it is read.
        glfwSetWindowPos(primaryWindow(*application), 1900 - c.width, 1060 - c.height);
        HeartScene& scene = *application->surfaces().front()->scene();
        std::vector<unsigned char> shown;
        {
            DriverAllocations ignore;
            application->drawScene(c.t);
            glfwSwapBuffers(primaryWindow(*application));
            glFinish();
            XSync(glfwGetX11Display(), False);
            shown = windowPixels(primaryWindow(*application), c.width, c.height);
        }
        EXPECT_FALSE(scene.heartsBox().isEmpty());
        std::vector<unsigned char> offscreen;
        {
            OffscreenTarget target(c.width, c.height, 0);
            ASSERT_TRUE(target.isComplete());
            scene.draw(c.t);
            offscreen = target.readRgba();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        ASSERT_EQ(shown.size() / 3, offscreen.size() / 4);
        int largest = 0;
        std::size_t differ = 0, red = 0;
        for (std::size_t p = 0; p < shown.size() / 3; ++p) {
            int worst = 0;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(shown[p * 3 + k] - offscreen[p * 4 + k]));
            largest = std::max(largest, worst);
            differ += worst != 0;
            red += offscreen[p * 4] > 100 && offscreen[p * 4 + 1] < 50;
        }
        EXPECT_LE(largest, 2) << differ << " pixels differ";
        EXPECT_GT(red, 1000u) << "the hearts are in the frame";
        delete application;
    }
}

}  // namespace
