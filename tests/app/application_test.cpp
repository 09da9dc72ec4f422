// What the application's window asks for and keeps: the context request, the swap
// interval and the fixed GL state, recorded on their way to the window library and the
// driver; the loop drawing nothing while the window cannot show a frame; and the text
// for a context that cannot run the program.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/context_request.h"
#include "app/glfw_surface.h"
#include "app/window_library_recorder.h"
#include "render/fake_gl_driver.h"
#include "render/fixed_state_checks.h"
#include "render/gl_call_recorder.h"
#include "render/gl_test_fixture.h"

namespace {

// The primary surface's window: the runs here go through the window library.
GLFWwindow* primaryWindow(const GLFWApplication& application) {
    return glfwWindowOf(*application.surfaces().front());
}

// Calls the window's size callback as the window library does when the system resizes
// it (an X window cannot be made 0 x 0).
void resizeAsTheSystemWould(GLFWwindow* window, int width, int height) {
    GLFWwindowsizefun callback = glfwSetWindowSizeCallback(window, nullptr);
    glfwSetWindowSizeCallback(window, callback);
    ASSERT_NE(callback, nullptr);
    callback(window, width, height);
}

class ApplicationTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        args_.mode = ScreensaverMode::Run;
        glfwDefaultWindowHints();
    }
    // A run in an ordinary window of 160 x 120 with no frame-rate cap.
    GLFWApplication* open() {
        DriverAllocations ignore;
        ScreensaverArgs args = args_;
        args.maxFps = 0;
        args.ownWindowWidth = 160;
        args.ownWindowHeight = 120;
        return new GLFWApplication(args);
    }
    void close(GLFWApplication* application) {
        delete application;
        glfwMakeContextCurrent(window_);
        ASSERT_EQ(glLoaderInit(), 0);
    }
    ScreensaverArgs args_;
};

// The application's own window: the request and swap interval as recorded, and the
// state and samples its context really has.
TEST_F(ApplicationTest, ApplicationWindowHasThePinnedContextAndState) {
    std::vector<GLCall> windowCalls;
    GLFWApplication* application = nullptr;
    {
        GLCallRecorder recorder(GLCallRecorder::kStateCalls);
        WindowLibraryRecorder library;
        application = open();
        // The entry points were loaded afresh for the new context: only the window
        // library's calls went through the recorder.
        windowCalls = recorder.only({"WindowHint", "SwapInterval"});
    }
    std::map<int, int> expected = kContextRequest;
    expected[GLFW_AUTO_ICONIFY] = 0;
    EXPECT_EQ(hintsOf(windowCalls), expected);
    // The swap interval is set once the window is there, after every hint.
    ASSERT_FALSE(windowCalls.empty());
    EXPECT_EQ(windowCalls.back().name, "SwapInterval");
    EXPECT_EQ(windowCalls.back().values, std::vector<float>{1});
    EXPECT_EQ(glfwGetWindowAttrib(primaryWindow(*application), GLFW_AUTO_ICONIFY), GLFW_FALSE);

    ASSERT_EQ(glfwGetCurrentContext(), primaryWindow(*application));
    GLint samples = -1;
    GLboolean stereo = GL_TRUE;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetBooleanv(GL_STEREO, &stereo);
    EXPECT_EQ(samples, 0);  // the scene multisamples the hearts itself
    EXPECT_EQ(stereo, GL_FALSE);
    expectFixedState();
    close(application);
}

// While the window cannot show a frame (0 x 0, or iconified where the system can
// iconify it) the loop makes no GL call and draws nothing; afterwards it draws again at
// the window's size.
TEST_F(ApplicationTest, DrawsNothingWhileTheWindowCannotShowAFrame) {
    GLFWApplication* application = open();
    {
        DriverAllocations ignore;
        application->setupScene();
        ASSERT_TRUE(application->step());
    }
    ASSERT_EQ(application->framesDrawn, 1u);
    while (glGetError() != GL_NO_ERROR) {
    }

    struct Hide {
        const char* what;
        void (*hide)(GLFWwindow*);
        void (*show)(GLFWwindow*);
    };
    std::vector<Hide> hides = {
        {"0 x 0", [](GLFWwindow* w) { resizeAsTheSystemWould(w, 0, 0); },
         [](GLFWwindow* w) { resizeAsTheSystemWould(w, 160, 120); }},
#ifdef _WIN32
        // Without a window manager an X window cannot be iconified.
        {"iconified", [](GLFWwindow* w) { glfwIconifyWindow(w); glfwPollEvents(); },
         [](GLFWwindow* w) { glfwRestoreWindow(w); glfwPollEvents(); }},
#endif
    };
    for (const Hide& hide : hides) {
        const std::uint64_t before = application->framesDrawn;
        hide.hide(primaryWindow(*application));
        {
            GLCallRecorder recorder;
            EXPECT_TRUE(application->step());
            EXPECT_TRUE(recorder.calls.empty()) << hide.what << ": " << recorder.calls.size() << " GL calls";
        }
        EXPECT_EQ(application->framesDrawn, before) << hide.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << hide.what;

        hide.show(primaryWindow(*application));
        {
            GLCallRecorder recorder;
            EXPECT_TRUE(application->step());
            const auto viewports = recorder.only({"Viewport"});
            ASSERT_FALSE(viewports.empty()) << hide.what;
            EXPECT_EQ(viewports.back().values, (std::vector<float>{0, 0, 160, 120})) << hide.what;
        }
        EXPECT_EQ(application->framesDrawn, before + 1) << hide.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << hide.what;
    }
    close(application);
}

// The text for a context too old, or one without an entry point the program calls, names
// the version and what is missing; a context that can run the program has none.
TEST(Application, UnsupportedContextIsReported) {
    std::string storage;
    fake_gl::FakeDriver old = fake_gl::fullDriver(2, 1);
    int result = glLoaderInitFrom(old.source());
    const char* text = unsupportedContextText(result, &storage);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::strstr(text, "OpenGL 3.0 or later is required"), nullptr) << text;
    EXPECT_NE(std::strstr(text, "provides OpenGL 2.1 Fake"), nullptr) << text;

    fake_gl::FakeDriver partial = fake_gl::fullDriver(4, 5);
    partial.library.erase("glDrawElements");
    result = glLoaderInitFrom(partial.source());
    text = unsupportedContextText(result, &storage);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::strstr(text, "4.5"), nullptr) << text;
    EXPECT_NE(std::strstr(text, "glDrawElements"), nullptr) << text;

    fake_gl::FakeDriver good = fake_gl::fullDriver(3, 0);
    result = glLoaderInitFrom(good.source());
    EXPECT_EQ(unsupportedContextText(result, &storage), nullptr);
}

}  // namespace
