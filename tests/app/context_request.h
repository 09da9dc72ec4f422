#pragma once
// The scene's context as the window library is asked for it, and the hints a test
// recorded.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "render/gl_call_recorder.h"

// What the scene's window asks of the window library: hint and value, each once. The
// order does not matter (every hint counts at the window's creation).
inline const std::map<int, int> kContextRequest = {
    {GLFW_CONTEXT_VERSION_MAJOR, 3}, {GLFW_CONTEXT_VERSION_MINOR, 0},
    {GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET},
    {GLFW_SAMPLES, 0},  // the scene multisamples the hearts itself
    {GLFW_DEPTH_BITS, 24}, {GLFW_STENCIL_BITS, 8},
    {GLFW_STEREO, 0},
};

// The window hints among `calls`, hint to value; a hint given twice fails the test.
inline std::map<int, int> hintsOf(const std::vector<GLCall>& calls) {
    std::map<int, int> hints;
    for (const GLCall& call : calls) {
        if (call.name != "WindowHint") continue;
        const int hint = static_cast<int>(call.values.at(0));
        EXPECT_EQ(hints.count(hint), 0u) << "hint " << hint << " given twice";
        hints[hint] = static_cast<int>(call.values.at(1));
    }
    return hints;
}
