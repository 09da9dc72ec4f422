#pragma once
#include "base/build_switches.h"

// The OpenGL context the scene draws in, as every route asks for it: the window
// library's hints and the Wayland session's EGL attributes are both read from here.
struct SceneContext {
    int major;                // OpenGL version, not a core profile
    int minor;
    // The window's samples a pixel: 0, the scene multisamples the hearts itself.
    int samples;
    int depthBits;
    int stencilBits;
    // Robustness: a reset loses the context. Asked of the window library only: through
    // EGL on llvmpipe a robust context made an output that came during a run wait about
    // half a second longer for its scene (about 1.4 s instead of 1.0 s in a headless
    // sway), past the second it is covered within.
    bool loseContextOnReset;
};

inline constexpr SceneContext kSceneContext = {3, 0, 0, 24, 8, buildswitch::kRobustnessHint};
