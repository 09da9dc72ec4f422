#pragma once
#include "base/build_switches.h"

// The OpenGL context the scene draws in, as every route asks for it: the window
// library's hints and the Wayland session's EGL attributes are both read from here, so
// the routes ask for the same context.
struct SceneContext {
    int major;                // OpenGL version, not a core profile
    int minor;
    int samples;              // the window's samples a pixel: 0, the scene multisamples the hearts itself
    int depthBits;
    int stencilBits;
    bool loseContextOnReset;  // robustness: a reset loses the context, where the driver offers it
};

inline constexpr SceneContext kSceneContext = {3, 0, 0, 24, 8, buildswitch::kRobustnessHint};
