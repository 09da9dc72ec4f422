#pragma once
#include <memory>
#include <vector>

#include "render/background.h"
#include "render/gl_loader.h"
#include "render/texture_target.h"
#include "base/math.h"

class GLFWCamera;
class GLFWProgram;
class GLFWProgramRegistry;
class GLFWSceneInfo;
class GLFWVertexBuffer;

// The background of heart balls drawn ball-by-ball instead of per-pixel (testing every
// ball at every pixel): each ball is an octagon that bounds its sphere on the screen,
// drawn far to near into a floating-point target that is as large as the viewport, so
// that blending accumulates the balls exactly as the background shader's loop does. The
// target is then drawn with the background rectangle over the cleared frame, where the
// per-pixel background would be drawn. The picture is the per-pixel one; the work is
// about one ball per pixel instead of all of them. Needs a current context with the
// entry points loaded, in the render window's fixed state (setFixedGLState), which
// drawing leaves as it found it.
class HeartBallField {
public:
    // Builds the two programs, the balls' octagons and the rectangle (the background's
    // model resources `modelId` and `materialId` at `scale`).
    HeartBallField(GLFWSceneInfo* sceneInfo, GLFWCamera* camera, GLFWProgramRegistry* registry,
                   int modelId, int materialId, float scale);
    ~HeartBallField();
    HeartBallField(const HeartBallField&) = delete;
    HeartBallField& operator=(const HeartBallField&) = delete;

    // The viewport is `width` x `height` pixels from the next frame on: the
    // accumulation target is made that size.
    void reshape(int width, int height);
    // Where the rectangle is drawn, as for the background drawable.
    void setModelMatrix(const Matrix4f& model);
    // Whether the rectangle, where the model matrix puts it and the camera sees it,
    // covers every pixel of the viewport (it does up to a width about 2.68 times the
    // height). composite then writes every pixel, so the frame needs no colour clear.
    // Worked out afresh at each call: ask when the size or the camera changes.
    bool coversViewport() const;
    // The background for the scene info's time, in two passes. accumulate draws
    // the balls into the accumulation target and leaves the framebuffer that was bound
    // for drawing bound; composite then draws them into that framebuffer, which must
    // hold the clear colour (transparent black) where the rectangle lies and the
    // viewport is not covered: it writes the blended result instead of blending.
    // `projectionView` is the frame's P x V, `wholeViewport` what coversViewport() says
    // for the viewport's size.
    void accumulate();
    void composite(const Matrix4f& projectionView, bool wholeViewport);

    // The RGBA half-float texture that the balls accumulate in, as large as the last
    // viewport drawn.
    GLuint accumulationTexture() const { return target_.texture(); }

    // How many balls the background shader's loop draws: its float counter runs from 0 in
    // steps of 1/50 while below 1, in single precision.
    static int ballCount();

private:
    void drawBalls();

    GLFWSceneInfo* sceneInfo_;
    GLFWCamera* camera_;
    GLFWProgramRegistry* registry_;
    Matrix4f model_;
    GLFWProgram* ballProgram_ = nullptr;
    BackgroundUniforms ballUniforms_;
    std::unique_ptr<GLFWVertexBuffer> outlines_;
    std::unique_ptr<TexturedSky> composite_;
    std::vector<float> outlineVertices_;
    std::vector<unsigned int> outlineIndices_;
    TextureTarget target_;
};
