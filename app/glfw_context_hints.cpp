#include "app/glfw_context_hints.h"

#include <GLFW/glfw3.h>

#include "base/scene_context.h"

WindowLibraryCalls gWindowLibraryCalls = {glfwWindowHint, glfwSwapInterval};

void requestSceneContext() {
    const auto hint = gWindowLibraryCalls.windowHint;
    const SceneContext& context = kSceneContext;
    hint(GLFW_CONTEXT_VERSION_MAJOR, context.major);
    hint(GLFW_CONTEXT_VERSION_MINOR, context.minor);
    if (context.loseContextOnReset) hint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    // The scene multisamples the hearts itself, over the part of the screen they cover
    // (see HeartScene).
    hint(GLFW_SAMPLES, context.samples);
    hint(GLFW_DEPTH_BITS, context.depthBits);
    hint(GLFW_STENCIL_BITS, context.stencilBits);
    hint(GLFW_STEREO, 0);
}

