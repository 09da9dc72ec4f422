#pragma once
// The background's pieces that both of its ways share: the uniforms of its shaders and
// the rectangle it is drawn on (per-pixel: the background shader itself; ball-by-ball:
// the accumulated balls as a texture, see HeartBallField).
#include "render/drawable.h"
#include "render/gl_loader.h"

class GLFWProgram;
class GLFWSceneInfo;

// The uniforms that the background's shaders share: the balls' terms of the scene's
// time as "ballTurn" (vec2) and "ballRise", and the viewport's size in pixels as
// "viewportWidth" and "viewportHeight".
struct BackgroundUniforms {
    GLint ballTurn = -1;
    GLint ballRise = -1;
    GLint viewportWidth = -1;
    GLint viewportHeight = -1;

    // The four locations in `program`.
    void find(GLFWProgram& program);
    // Uploads the time terms and viewport size of `sceneInfo` to the current program.
    void upload(const GLFWSceneInfo& sceneInfo) const;
};

// The background rectangle, from a model: position, texture coordinate and normal, and
// the background uniforms of the background shader.
class GLFWDrawableSky : public GLFWDrawableObject {
public:
    GLFWDrawableSky(GLFWSceneInfo* sceneInfo, GLFWCamera* camera, GLFWProgramRegistry* registry,
                    const char* programName, int modelId, int materialId, float scale);

protected:
    void declareAttributes() override;
    void findUniforms() override;
    void setUniforms() override;
    void prepareDraw() override {}

private:
    BackgroundUniforms background_;
};

// The background rectangle showing a texture as large as the viewport, sampler
// "accumulated" on unit 0, with the background uniforms.
class TexturedSky : public GLFWDrawableSky {
public:
    using GLFWDrawableSky::GLFWDrawableSky;
    void setTexture(GLuint texture) { texture_ = texture; }

protected:
    void findUniforms() override;
    void prepareDraw() override;

private:
    GLuint texture_ = 0;
    GLint samplerLocation_ = -1;
};
