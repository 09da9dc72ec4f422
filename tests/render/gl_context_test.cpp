// Loads the entry points from a real context: llvmpipe on the Xvfb display, natively
// and under Wine.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "render/gl_loader.h"
#include "render/gl_test_fixture.h"

namespace {

TEST(GLContext, LoaderFillsTheTableFromARealContext) {
    ASSERT_TRUE(glfwInit()) << "no display for an OpenGL context";
    GLFWwindow* window = createHiddenGLWindow(64, 64);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(glLoaderInit(), 0);
    EXPECT_GE(glLoaderVersion.major, 3);
    EXPECT_EQ(glLoaderIsSupported(3, 0), 1);
    EXPECT_EQ(glLoaderIsSupported(2, 1), 0);
    EXPECT_EQ(glLoaderFirstMissing(), nullptr);
    // OpenGL 1.1 calls come from the library's exports on Windows, where the context
    // query does not know them.
    EXPECT_NE(glClear, nullptr);
    EXPECT_NE(glBindTexture, nullptr);
    EXPECT_NE(glGetIntegerv, nullptr);
    EXPECT_NE(glCreateProgram, nullptr);
    EXPECT_NE(glLoaderGetProcAddress("glClear"), nullptr);

    // The table works: a clear to a known colour reads back.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);

    glfwDestroyWindow(window);
}

}  // namespace
