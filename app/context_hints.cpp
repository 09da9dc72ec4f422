#include "app/context_hints.h"

#include <GLFW/glfw3.h>

#include "app/frame_pacer.h"
#include "base/build_switches.h"

WindowLibraryCalls gWindowLibraryCalls = {glfwWindowHint, glfwSwapInterval};

void requestSceneContext() {
    const auto hint = gWindowLibraryCalls.windowHint;
    hint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    hint(GLFW_CONTEXT_VERSION_MINOR, 0);
    if constexpr (buildswitch::kRobustnessHint) hint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    // The window has one sample a pixel: the scene multisamples the hearts itself, over
    // the part of the screen they cover (see HeartScene).
    hint(GLFW_SAMPLES, 0);
    hint(GLFW_STEREO, 0);
}

void setSceneSwapInterval(double capInterval, double refreshHz) {
    gWindowLibraryCalls.swapInterval(swapIntervalFor(capInterval, refreshHz));
}
