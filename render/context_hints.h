#pragma once

// Asks the window library for the context the scene draws in: OpenGL 3.0 (not a core
// profile), the robustness the build chose, 4 samples, no stereo. Applies to the windows
// created after it; the screensaver, the frame tool and the tests all use it.
void requestSceneContext();
