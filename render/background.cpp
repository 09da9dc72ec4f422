/*
 * Background drawables: a uniform set located once and uploaded on each draw, the background
 * rectangle that feeds its shader those uniforms, and a textured variant that also binds a texture
 * on unit 0.
 */
#include "render/background.h"

#include "geometry/vertex_layout.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/time_terms.h"
#include "render/vertex_buffer.h"

void BackgroundUniforms::find(GLFWProgram& program) {
    ballTurn = program.getUniformLocation("ballTurn");
    ballRise = program.getUniformLocation("ballRise");
    viewportWidth = program.getUniformLocation("viewportWidth");
    viewportHeight = program.getUniformLocation("viewportHeight");
}

void BackgroundUniforms::upload(const GLFWSceneInfo& sceneInfo) const {
    const TimeTerms& terms = sceneInfo.getTimeTerms();
    glUniform2f(ballTurn, terms.ballTurnX, terms.ballTurnY);
    glUniform1f(ballRise, terms.ballRise);
    glUniform1f(viewportWidth, sceneInfo.getViewportWidth());
    glUniform1f(viewportHeight, sceneInfo.getViewportHeight());
}

GLFWDrawableSky::GLFWDrawableSky(GLFWSceneInfo* sceneInfo, GLFWCamera* camera,
                                 GLFWProgramRegistry* registry, const char* programName, int modelId,
                                 int materialId, float scale)
    : GLFWDrawableObject(sceneInfo, camera, registry, programName, modelId, materialId, scale) {}

void GLFWDrawableSky::declareAttributes() {
    // Only the leading kRectangleAttributeCount entries of the shared record layout are declared;
    // the mesh drawable declares every entry.
    for (int i = 0; i < kRectangleAttributeCount; ++i) {
        const VertexAttribute& attribute = kVertexAttributes[i];
        vertexBuffer_->addAttribute(programName_, attribute.name, attribute.components, attribute.offset);
    }
}

void GLFWDrawableSky::findUniforms() {
    background_.find(*program_);
}

void GLFWDrawableSky::setUniforms() {
    background_.upload(*sceneInfo_);
}

void TexturedSky::findUniforms() {
    // The base lookup runs first, so the textured variant keeps the four background uniforms as
    // well as its sampler.
    GLFWDrawableSky::findUniforms();
    samplerLocation_ = program_->getUniformLocation("accumulated");
}

void TexturedSky::prepareDraw() {
    // Done here because prepareDraw runs right after the program is made current, before any
    // uniforms are set.
    program_->setTexture(samplerLocation_, 0, texture_);
}
