#pragma once
// Tests that need OpenGL: a hidden window with the scene's context (3.0, not core),
// shared by the tests of a suite, on the X display (llvmpipe).
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "base/scene_context.h"
#include "render/gl_loader.h"
#include "gl_checks_api.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The driver keeps strings it allocates when a context first becomes current until the
// library is unloaded; its frames have no frame pointers, so a suppression by name
// cannot always see them. Allocations made while this object lives are not leaks.
struct [[maybe_unused]] DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

// The scene's context (kSceneContext) as hints for the tests' own windows.
inline void hintSceneContext() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kSceneContext.major);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kSceneContext.minor);
    if (kSceneContext.loseContextOnReset) glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_SAMPLES, kSceneContext.samples);
    glfwWindowHint(GLFW_DEPTH_BITS, kSceneContext.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, kSceneContext.stencilBits);
}

// Creates a hidden window with the scene's context and makes its context current; null
// when there is no display.
inline GLFWwindow* createHiddenGLWindow(int width, int height) {
    DriverAllocations ignore;
    glfwDefaultWindowHints();
    hintSceneContext();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "gl test", nullptr, nullptr);
    if (window) glfwMakeContextCurrent(window);
    return window;
}

class GLTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!glfwInit()) return;
        window_ = createHiddenGLWindow(64, 64);
    }

    static void TearDownTestSuite() {
        if (window_) glfwDestroyWindow(window_);
        window_ = nullptr;
        // NOTE: the window library stays initialised for the rest of the run. Terminating
        // it unloads the driver, whose kept allocations could then no longer be told
        // apart from ours at the leak check.
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "no OpenGL context on the display";
        glfwMakeContextCurrent(window_);
        // Other tests put stand-ins into the entry-point table: load it afresh.
        ASSERT_EQ(glLoaderInit(), 0);
        realGenerateMipmap() = vgl_glGenerateMipmap;
        vgl_glGenerateMipmap = generateMipmapKeepingDriverAllocations;
        realBlitFramebuffer() = vgl_glBlitFramebuffer;
        vgl_glBlitFramebuffer = blitFramebufferKeepingDriverAllocations;
        messages().clear();
        platform::setMessageSink(recordMessage);
    }

    void TearDown() override { platform::setMessageSink(nullptr); }

    // Every message box shown during the test, as "caption: text".
    static std::vector<std::string>& messages() {
        static std::vector<std::string> list;
        return list;
    }

    inline static GLFWwindow* window_ = nullptr;

private:
    // The driver's mipmap generation and framebuffer blits set up blitting objects of
    // its own that it keeps past the context.
    static PFNGLGENERATEMIPMAPPROC& realGenerateMipmap() {
        static PFNGLGENERATEMIPMAPPROC proc = nullptr;
        return proc;
    }
    static void VGL_APIENTRY generateMipmapKeepingDriverAllocations(GLenum target) {
        DriverAllocations ignore;
        realGenerateMipmap()(target);
    }
    static PFNGLBLITFRAMEBUFFERPROC& realBlitFramebuffer() {
        static PFNGLBLITFRAMEBUFFERPROC proc = nullptr;
        return proc;
    }
    static void VGL_APIENTRY blitFramebufferKeepingDriverAllocations(GLint x0, GLint y0, GLint x1,
                                                                    GLint y1, GLint toX0, GLint toY0,
                                                                    GLint toX1, GLint toY1,
                                                                    GLbitfield mask, GLenum filter) {
        DriverAllocations ignore;
        realBlitFramebuffer()(x0, y0, x1, y1, toX0, toY0, toX1, toY1, mask, filter);
    }

    static void recordMessage(const char* caption, const char* text, platform::MessageIcon) {
        messages().push_back(std::string(caption) + ": " + text);
    }
};

// Replaces one entry-point slot for the life of the object, then puts it back.
template <typename Proc>
class SlotWrap {
public:
    SlotWrap(Proc* slot, Proc replacement) : slot_(slot), original_(*slot) { *slot = replacement; }
    ~SlotWrap() { *slot_ = original_; }
    Proc original() const { return original_; }

private:
    Proc* slot_;
    Proc original_;
};
