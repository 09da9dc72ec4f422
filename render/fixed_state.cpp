/*
 * Applies the render window's lasting OpenGL state in one call.
 */
#include "render/fixed_state.h"

#include "base/build_switches.h"
#include "render/gl_loader.h"

void setFixedGLState() {
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthRange(0.0, 1.0);
    // The build switch picks each branch at compile time; off explicitly disables the feature
    // instead of trusting the context default.
    if constexpr (buildswitch::kMultisample) glEnable(GL_MULTISAMPLE); else glDisable(GL_MULTISAMPLE);
    if constexpr (buildswitch::kLineSmooth) glEnable(GL_LINE_SMOOTH); else glDisable(GL_LINE_SMOOTH);
    if constexpr (buildswitch::kPolygonSmooth) glEnable(GL_POLYGON_SMOOTH); else glDisable(GL_POLYGON_SMOOTH);
}
