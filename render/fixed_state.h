#pragma once

// Sets the OpenGL state that the render window keeps for its whole life and that the
// scene draws in: back faces culled with clockwise fronts, the depth test (less or
// equal, range 0 to 1), blending with source alpha and one minus source alpha, and
// multisampling and smoothing as the build chose. Needs a current context with the
// entry points loaded.
void setFixedGLState();
