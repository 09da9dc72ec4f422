/*
 * Sets hints for windows created afterwards; the robustness hint is added only when the build
 * switch enables it.
 */
#include "render/context_hints.h"

#include <GLFW/glfw3.h>

#include "base/build_switches.h"

void requestSceneContext() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    if constexpr (buildswitch::kRobustnessHint)
        glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_STEREO, 0);
}
