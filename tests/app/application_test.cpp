// What the render window asks for and keeps: the context request, the swap interval and
// the fixed GL state, recorded on their way to the window library and the driver; and
// the loop drawing nothing while the window cannot show a frame.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/context_hints.h"
#include "render/fixed_state.h"
#include "render/gl_call_recorder.h"
#include "render/gl_test_fixture.h"

namespace {

// What the scene's window asks of the window library: hint and value, each once. The
// order does not matter (every hint counts at the window's creation).
const std::map<int, int> kContextRequest = {
    {GLFW_CONTEXT_VERSION_MAJOR, 3}, {GLFW_CONTEXT_VERSION_MINOR, 0},
    {GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET},
    {GLFW_SAMPLES, 0},  // the scene multisamples the hearts itself
    {GLFW_STEREO, 0},
};

// The window hints among `calls`, hint to value; a hint given twice fails the test.
std::map<int, int> hintsOf(const std::vector<GLCall>& calls) {
    std::map<int, int> hints;
    for (const GLCall& call : calls) {
        if (call.name != "WindowHint") continue;
        const int hint = static_cast<int>(call.values.at(0));
        EXPECT_EQ(hints.count(hint), 0u) << "hint " << hint << " given twice";
        hints[hint] = static_cast<int>(call.values.at(1));
    }
    return hints;
}

// The fixed state as the current context really has it.
void expectFixedState() {
    GLint depthFunc = 0, source = 0, destination = 0, front = 0, cull = 0;
    GLfloat depthRange[2] = {-1, -1};
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    glGetIntegerv(GL_FRONT_FACE, &front);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(front, GL_CW);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_EQ(depthRange[0], 0.0f);
    EXPECT_EQ(depthRange[1], 1.0f);
    const std::pair<GLenum, const char*> enabled[] = {
        {GL_DEPTH_TEST, "depth test"}, {GL_BLEND, "blending"}, {GL_MULTISAMPLE, "multisampling"},
        {GL_LINE_SMOOTH, "line smoothing"}, {GL_POLYGON_SMOOTH, "polygon smoothing"},
    };
    for (const auto& [capability, name] : enabled) EXPECT_TRUE(glIsEnabled(capability)) << name;
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "face culling is left to the drawables";
}

TEST(Application, ContextRequestIsPinned) {
    GLCallRecorder recorder(GLCallRecorder::kStateCalls);
    requestSceneContext();
    EXPECT_EQ(hintsOf(recorder.calls), kContextRequest);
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

// The primary's window presents every few vertical blanks, as many as a frame lasts at
// the primary monitor's refresh rate; every one with no cap or no known rate.
TEST_F(ApplicationTest, PrimarySwapIntervalIsTheRefreshesAFrameLasts) {
    struct Case {
        const char* name;
        double capInterval;
        double refreshHz;
        int swapInterval;
    };
    const Case cases[] = {
        {"144 Hz under 60", 1.0 / 60, 144, 2},
        {"60 Hz under 60", 1.0 / 60, 60, 1},
        {"165 Hz under 60", 1.0 / 60, 165, 3},
        {"refresh rate unknown", 1.0 / 60, 0, 1},
        {"no cap", 0.0, 144, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLCallRecorder recorder(GLCallRecorder::kStateCalls);
        setSceneSwapInterval(c.capInterval, c.refreshHz);
        EXPECT_EQ(recorder.only({"SwapInterval"}).size(), 1u);
        EXPECT_EQ(recorder.calls.back().name, "SwapInterval");
        EXPECT_EQ(recorder.calls.back().values, std::vector<float>{static_cast<float>(c.swapInterval)});
    }
}

// Whatever state the context had before, the fixed state is what it has after.
TEST_F(ApplicationTest, FixedStateReachesTheContext) {
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_GREATER);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthRange(0.25, 0.75);
    for (GLenum capability : {GL_DEPTH_TEST, GL_BLEND, GL_MULTISAMPLE, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH})
        glDisable(capability);
    setFixedGLState();
    expectFixedState();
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
    std::map<int, int> expected = kContextRequest;
    expected[GLFW_AUTO_ICONIFY] = 0;
    EXPECT_EQ(hintsOf(windowCalls), expected);
    // The swap interval is set once the window is there, after every hint.
    ASSERT_FALSE(windowCalls.empty());
    EXPECT_EQ(windowCalls.back().name, "SwapInterval");
    EXPECT_EQ(windowCalls.back().values, std::vector<float>{1});
    EXPECT_EQ(glfwGetWindowAttrib(application->window(), GLFW_AUTO_ICONIFY), GLFW_FALSE);

    ASSERT_EQ(glfwGetCurrentContext(), application->window());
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
