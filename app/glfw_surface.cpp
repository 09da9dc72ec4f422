/*
 * Binds each window of the window library to its GLFWSurface through the window's user pointer, so
 * that the free callbacks below can find the surface. They turn size, iconify and press events
 * into the surface's state or the end of the run. A black surface also gets a refresh callback
 * that paints it black again.
 */
#include "app/glfw_surface.h"

#include <GLFW/glfw3.h>

#include "app/glfw_context_hints.h"
#include "app/glfw_window_icon.h"
#include "base/build_switches.h"
#include "render/gl_loader.h"

namespace {

// This is null until a surface has set the pointer, so every callback checks it before using it.
GLFWSurface* surfaceOf(GLFWwindow* window) {
    return static_cast<GLFWSurface*>(glfwGetWindowUserPointer(window));
}

void onWindowSize(GLFWwindow* window, int width, int height) {
    if (GLFWSurface* surface = surfaceOf(window)) surface->resize(width, height);
}

void onIconify(GLFWwindow* window, int iconified) {
    if (GLFWSurface* surface = surfaceOf(window)) surface->iconified = iconified == GLFW_TRUE;
}

// Only presses count, so releases and repeats are ignored. With the key switch off, keys never end
// the run.
void onKey(GLFWwindow* window, int, int, int action, int) {
    if constexpr (buildswitch::kExitOnKey)
        if (action == GLFW_PRESS)
            if (GLFWSurface* surface = surfaceOf(window)) surface->endRunOnInput();
}

void onMouseButton(GLFWwindow* window, int, int action, int) {
    if (action == GLFW_PRESS)
        if (GLFWSurface* surface = surfaceOf(window)) surface->endRunOnInput();
}

// Moving the mouse or turning the wheel does not end the screensaver.
void onCursorPos(GLFWwindow*, double, double) {}
void onScroll(GLFWwindow*, double, double) {}

// A black surface's window, cleared to black whenever the system asks for its contents.
void paintBlackAgain(GLFWwindow* window) {
    // The current context is saved and restored, so a repaint that comes in the middle of a frame
    // leaves the caller's context as it was.
    GLFWwindow* previous = glfwGetCurrentContext();
    glfwMakeContextCurrent(window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwMakeContextCurrent(previous);
}

}  // namespace

GLFWSurface::GLFWSurface(GLFWwindow* window, int width, int height, bool* inputEnded, bool hideCursor)
    : Surface(width, height), window_(window), inputEnded_(inputEnded) {
    // surfaceOf reads this pointer in every callback below.
    glfwSetWindowUserPointer(window_, this);
    glfwSetWindowSizeCallback(window_, onWindowSize);
    glfwSetWindowIconifyCallback(window_, onIconify);
    glfwSetKeyCallback(window_, onKey);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetCursorPosCallback(window_, onCursorPos);
    glfwSetScrollCallback(window_, onScroll);
    if constexpr (buildswitch::kWindowIcon) {
        GLFWimage icon = windowIconImage();
        glfwSetWindowIcon(window_, 1, &icon);
    }
    if (hideCursor) glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

GLFWSurface::~GLFWSurface() {
    // releaseScene runs first. After it, the context that was current before is made current
    // again, unless it was this window's own context, which is about to be destroyed; in that case
    // no context is left current.
    GLFWwindow* previous = glfwGetCurrentContext();
    releaseScene();
    glfwMakeContextCurrent(previous == window_ ? nullptr : previous);
    glfwDestroyWindow(window_);
}

void GLFWSurface::makeCurrent() {
    glfwMakeContextCurrent(window_);
}

void GLFWSurface::present() {
    glfwSwapBuffers(window_);
}

void GLFWSurface::setSwapInterval(int interval) {
    gWindowLibraryCalls.swapInterval(interval);
}

void GLFWSurface::setBlack(bool black) {
    // Turning black off removes the repaint callback, so the window's contents are left to the
    // scene again.
    glfwSetWindowRefreshCallback(window_, black ? paintBlackAgain : nullptr);
    if (black) paintBlackAgain(window_);
}

GLFWwindow* glfwWindowOf(const Surface& surface) {
    // Surfaces made by other routes fail the cast, so the result is null.
    const auto* glfwSurface = dynamic_cast<const GLFWSurface*>(&surface);
    return glfwSurface ? glfwSurface->window() : nullptr;
}
