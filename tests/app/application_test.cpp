// What the render window asks for and keeps: the context request, the swap interval and
// the fixed GL state, recorded on their way to the window library and the driver; and
// the loop drawing nothing while the window cannot show a frame.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "render/context_hints.h"
#include "render/fixed_state.h"
#include "render/gl_call_recorder.h"
#include "render/gl_test_fixture.h"

namespace {

struct Call {
    const char* name;
    std::vector<float> values;
};

void expectCalls(const std::vector<GLCall>& recorded, const std::vector<Call>& expected) {
    ASSERT_EQ(recorded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorded[i].name, expected[i].name) << "call " << i;
        EXPECT_EQ(recorded[i].values, expected[i].values) << "call " << i << " (" << expected[i].name << ")";
    }
}

float f(int value) {
    return static_cast<float>(value);
}

const std::vector<Call> kContextRequest = {
    {"WindowHint", {f(GLFW_CONTEXT_VERSION_MAJOR), 3}},
    {"WindowHint", {f(GLFW_CONTEXT_VERSION_MINOR), 0}},
    {"WindowHint", {f(GLFW_CONTEXT_ROBUSTNESS), f(GLFW_LOSE_CONTEXT_ON_RESET)}},
    {"WindowHint", {f(GLFW_SAMPLES), 0}},
    {"WindowHint", {f(GLFW_STEREO), 0}},
};

const std::vector<Call> kFixedState = {
    {"CullFace", {f(GL_BACK)}},
    {"FrontFace", {f(GL_CW)}},
    {"Enable", {f(GL_DEPTH_TEST)}},
    {"DepthFunc", {f(GL_LEQUAL)}},
    {"Enable", {f(GL_BLEND)}},
    {"BlendFunc", {f(GL_SRC_ALPHA), f(GL_ONE_MINUS_SRC_ALPHA)}},
    {"DepthRange", {0, 1}},
    {"Enable", {f(GL_MULTISAMPLE)}},
    {"Enable", {f(GL_LINE_SMOOTH)}},
    {"Enable", {f(GL_POLYGON_SMOOTH)}},
};

TEST(Application, ContextRequestIsPinned) {
    GLCallRecorder recorder(GLCallRecorder::kStateCalls);
    requestSceneContext();
    expectCalls(recorder.calls, kContextRequest);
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

TEST_F(ApplicationTest, FixedStateIsPinned) {
    GLCallRecorder recorder(GLCallRecorder::kStateCalls);
    setFixedGLState();
    expectCalls(recorder.calls, kFixedState);
}

// The application's own window: the request and swap interval as recorded, and the
// state and samples its context really has.
TEST_F(ApplicationTest, ApplicationWindowHasThePinnedContextAndState) {
    std::vector<GLCall> windowCalls;
    GLFWApplication* application = nullptr;
    {
        GLCallRecorder recorder(GLCallRecorder::kStateCalls);
        application = open();
        // The entry points were loaded afresh for the new context: only the window
        // library's calls went through the recorder.
        windowCalls = recorder.only({"WindowHint", "SwapInterval"});
    }
    std::vector<Call> expected = kContextRequest;
    expected.push_back({"WindowHint", {f(GLFW_AUTO_ICONIFY), 0}});
    expected.push_back({"SwapInterval", {1}});
    expectCalls(windowCalls, expected);
    EXPECT_EQ(glfwGetWindowAttrib(application->window(), GLFW_AUTO_ICONIFY), GLFW_FALSE);

    ASSERT_EQ(glfwGetCurrentContext(), application->window());
    GLint samples = 0, depthFunc = 0, source = 0, destination = 0, front = 0, cull = 0;
    GLboolean stereo = GL_TRUE;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetBooleanv(GL_STEREO, &stereo);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    glGetIntegerv(GL_FRONT_FACE, &front);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(samples, 0);  // the scene multisamples the hearts itself
    EXPECT_EQ(stereo, GL_FALSE);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(front, GL_CW);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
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
        hide.hide(application->window());
        {
            GLCallRecorder recorder;
            EXPECT_TRUE(application->step());
            EXPECT_TRUE(recorder.calls.empty()) << hide.what << ": " << recorder.calls.size() << " GL calls";
        }
        EXPECT_EQ(application->framesDrawn, before) << hide.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << hide.what;

        hide.show(application->window());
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

}  // namespace
