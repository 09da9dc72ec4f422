#include "render/heart_scene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/build_switches.h"
#include "geometry/interleaved_geometry.h"
#include "geometry/mesh_cache.h"
#include "render/background.h"
#include "render/drawable.h"
#include "render/gl_loader.h"
#include "render/heart_ball_field.h"
#include "render/program.h"
#include "render/texture.h"
#include "resources/resource_ids.h"

namespace {

const char* const kHeartProgram = "BigHeartProgram";
const char* const kBackgroundProgram = "BackgroundProgram";

constexpr float kFieldOfView = 50.0f;
constexpr float kNear = 0.1f;
constexpr float kFar = 1000.0f;
const Vector3f kLightPosition(50.0f, 80.0f, 80.0f);
constexpr int kTextureSize = 512;
// Pixels the hearts' target reaches beyond the box that made it grow: the hearts' sway
// moves the box by a few pixels a second.
constexpr int kReachSpare = 32;

const Vector3f kAxisX(1.0f, 0.0f, 0.0f);
const Vector3f kAxisY(0.0f, 1.0f, 0.0f);
const Vector3f kAxisZ(0.0f, 0.0f, 1.0f);

// A heart at (x, 0, z), turned 90 degrees about Y to show its broad side, swaying
// about its own axes; `sign` -1 sways the other way.
Matrix4f heartMatrix(float x, float z, float sign, float s2, float s18) {
    return ((translate(x, 0.0f, z) * rotate(0.0f + sign * 6.0f * s2, kAxisX)) *
            rotate(0.0f + sign * 8.0f * s18, kAxisZ)) *
           rotate(90.0f + sign * 10.0f * s2, kAxisY);
}

// The background rectangle's scale and place.
constexpr float kRectangleScale = 100.0f;
Matrix4f rectanglePlace() {
    return translate(0.0f, 0.0f, -100.0f);
}

}  // namespace

HeartScene::HeartScene() = default;
HeartScene::~HeartScene() {
    // A program that is still in use is only marked for deletion, and keeps its shaders
    // with it, until another one replaces it.
    if (registry_) glUseProgram(0);
    heartsTarget_.reset();
    for (std::unique_ptr<GLFWTexture>& texture : textures_)
        if (texture) texture->destroy();
    // The members go in reverse order: drawables before the programs they were made with.
}

void HeartScene::init() {
    registry_ = std::make_unique<GLFWProgramRegistry>();
    camera_.pitch(1.0f);
    camera_.buildView(0);  // the view the scene keeps
    sceneInfo_.setLightPosition(kLightPosition);
    applySize();
    registry_->addProgram(kHeartProgram, RES_HEART_VERT, RES_HEART_FRAG);
    setBackgroundMode(buildswitch::kBallByBallBackground ? BackgroundMode::kBallByBall
                                                          : BackgroundMode::kPerPixel);
    for (std::unique_ptr<GLFWDrawableMesh>& heart : hearts_) {
        heart = std::make_unique<GLFWDrawableMesh>(&sceneInfo_, &camera_, registry_.get(), kHeartProgram,
                                                   RES_HEART_MESH_DATA, kHeartMeshRecords,
                                                   RES_HEART_MESH_INDEX, kHeartMeshRecords);
        heart->init();
    }
    // Both hearts are the same mesh: its corners bound both on the screen.
    heartCorners_ = distinctCorners(*hearts_[0]->geometry());
}

void HeartScene::initUnsampledTextures() {
    if (textures_[0]) return;
    // Nothing samples these two: their bitmaps are not among the resources. Each binds
    // itself on unit 0, where every draw binds what it samples.
    textures_[0] = std::make_unique<GLFWTexture>(RES_BITMAP_SCENE_A, kTextureSize);
    textures_[1] = std::make_unique<GLFWTexture>(RES_BITMAP_SCENE_B, kTextureSize);
}

void HeartScene::reshape(int width, int height) {
    sceneInfo_.setViewportSize(static_cast<float>(width), static_cast<float>(height));
    // A minimised window reports 0 x 0; keep the last ratio rather than divide by zero.
    if (height > 0) aspect_ = static_cast<float>(width) / static_cast<float>(height);
    applySize();
}

void HeartScene::applySize() {
    camera_.setProjection(perspective(kFieldOfView, aspect_, kNear, kFar));
    if (ballField_) {
        ballField_->reshape(width(), height());
        backgroundCoversViewport_ = ballField_->coversViewport();
    }
    // The hearts' target is sized again at the next frame that needs it.
    heartsReach_[0] = heartsReach_[1] = 0;
}

void HeartScene::draw(double t) {
    sceneInfo_.setCurrentTime(t);
    drawFrame();
}

void HeartScene::draw(const TimeTerms& terms) {
    sceneInfo_.setTimeTerms(terms);
    drawFrame();
}

void HeartScene::drawFrame() {
    frameTimer_.start();
    // One product a frame, for every drawable.
    const Matrix4f projectionView = camera_.getProjection() * camera_.getView();
    const float s2 = sceneInfo_.getTimeTerms().sway2;
    const float s18 = sceneInfo_.getTimeTerms().sway18;
    const Matrix4f heartModels[2] = {heartMatrix(-15.0f, 15.0f, 1.0f, s2, s18),
                                     heartMatrix(15.0f, -15.0f, -1.0f, s2, s18)};

    // Where the frame goes, and whether it has samples of its own.
    GLint boundFrame = 0, frameSamples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFrame);
    glGetIntegerv(GL_SAMPLES, &frameSamples);
    const GLuint frame = static_cast<GLuint>(boundFrame);
    heartsBox_ = PixelBox{};
    const int width = this->width(), height = this->height();
    if (heartSamples_ > 1 && frameSamples <= 1 && width > 0 && height > 0) {
        const int count = static_cast<int>(heartCorners_.size() / 3);
        heartsBox_ = unite(screenBox(projectionView * heartModels[0], heartCorners_.data(), count, width, height),
                           screenBox(projectionView * heartModels[1], heartCorners_.data(), count, width, height));
        // Made at the first frame that needs it. It reaches from the window's corner to
        // the box's far corner, so the box keeps its window coordinates (the viewport is
        // the window's and only the attachment is smaller); it grows when a box reaches
        // further, with room to spare for the hearts' sway. At 1920 x 1080 with four
        // samples that is about 60 % of the window's 66 MB, which the driver allocates and
        // zeroes on the way to the first frame.
        if (!heartsTarget_) heartsTarget_ = std::make_unique<MultisampleTarget>();
        const int reachX = heartsBox_.x + heartsBox_.width, reachY = heartsBox_.y + heartsBox_.height;
        if (reachX > heartsReach_[0] || reachY > heartsReach_[1]) {
            heartsReach_[0] = std::min(width, std::max(heartsReach_[0], reachX + kReachSpare));
            heartsReach_[1] = std::min(height, std::max(heartsReach_[1], reachY + kReachSpare));
            heartsTarget_->size(heartsReach_[0], heartsReach_[1], heartSamples_);
        }
    }
    // The ball-by-ball background writes every pixel of its rectangle; where that is
    // the whole viewport, clearing the colour first would be wasted.
    const bool backgroundCoversViewport =
        backgroundMode_ == BackgroundMode::kBallByBall && backgroundCoversViewport_;
    const GLbitfield clearMask =
        backgroundCoversViewport ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    glViewport(0, 0, width, height);

    if (heartsBox_.isEmpty()) {
        // Everything straight into the frame.
        glClear(clearMask);
        passEnded(FramePass::kClear);
        accumulateBackground();
        drawBackground(projectionView, backgroundCoversViewport);
        drawHearts(projectionView, heartModels);
        frameTimer_.stop();
        return;
    }

    // Each framebuffer is drawn in one go, as the driver finishes one before it draws
    // into another: the balls' target, then the hearts' box from its clear to the
    // hearts, then the frame outside the box, then the resolve into it.
    const PixelBox& box = heartsBox_;
    accumulateBackground();
    heartsTarget_->bind();
    // The target is cleared whole: only the box is resolved, so the bytes are the same,
    // and a software renderer draws a scissored clear as a rectangle, sample by sample.
    glClear(clearMask);
    passEnded(FramePass::kClear);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    drawBackground(projectionView, backgroundCoversViewport);
    drawHearts(projectionView, heartModels);
    glDisable(GL_SCISSOR_TEST);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    // Outside the box nothing tests depth but the per-pixel background.
    const GLbitfield frameMask =
        backgroundMode_ == BackgroundMode::kPerPixel ? clearMask : clearMask & ~GL_DEPTH_BUFFER_BIT;
    if (frameMask != 0) glClear(frameMask);
    passEnded(FramePass::kClear);
    if (backgroundMode_ != BackgroundMode::kNone) {
        glEnable(GL_SCISSOR_TEST);
        for (const PixelBox& strip : stripsAround(box, width, height)) {
            if (strip.isEmpty()) continue;
            glScissor(strip.x, strip.y, strip.width, strip.height);
            drawBackground(projectionView, backgroundCoversViewport);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // The scissor test is off: it would clip the resolve too.
    heartsTarget_->resolveInto(frame, box);
    passEnded(FramePass::kResolve);
    frameTimer_.stop();
}

void HeartScene::accumulateBackground() {
    if (backgroundMode_ != BackgroundMode::kBallByBall) return;
    // The balls accumulate once a frame, over the whole viewport.
    ballField_->accumulate();
    passEnded(FramePass::kAccumulate);
}

void HeartScene::drawBackground(const Matrix4f& projectionView, bool coversViewport) {
    switch (backgroundMode_) {
    case BackgroundMode::kPerPixel:
        background_->draw(projectionView);
        passEnded(FramePass::kPerPixel);
        break;
    case BackgroundMode::kBallByBall:
        ballField_->composite(projectionView, coversViewport);
        passEnded(FramePass::kComposite);
        break;
    case BackgroundMode::kNone:
        break;
    }
}

void HeartScene::drawHearts(const Matrix4f& projectionView, const Matrix4f (&models)[2]) {
    // The hearts are closed meshes whose outward faces wind counterclockwise on the
    // screen. The faces turned away from the camera lie behind those turned towards
    // it, so they are culled instead of drawn and hidden: about half of the hearts'
    // time. The fixed state (clockwise fronts, no culling) holds again afterwards.
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    // The hearts are opaque (alpha 1): blending them would give their own colour at the
    // cost of reading back every sample they cover.
    glDisable(GL_BLEND);
    for (int h = 0; h < 2; ++h) {
        hearts_[h]->setModelMatrix(models[h]);
        hearts_[h]->draw(projectionView);
    }
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    passEnded(FramePass::kHearts);
}

void HeartScene::setBackgroundMode(BackgroundMode mode) {
    backgroundMode_ = mode;
    if (mode == BackgroundMode::kPerPixel && !background_) {
        registry_->addProgram(kBackgroundProgram, RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG);
        background_ = std::make_unique<GLFWDrawableSky>(&sceneInfo_, &camera_, registry_.get(),
                                                        kBackgroundProgram, RES_RECTANGLE_OBJ,
                                                        RES_RECTANGLE_MTL, kRectangleScale);
        background_->init();
        background_->setModelMatrix(rectanglePlace());
    } else if (mode == BackgroundMode::kBallByBall && !ballField_) {
        ballField_ = std::make_unique<HeartBallField>(&sceneInfo_, &camera_, registry_.get(),
                                                      RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL, kRectangleScale);
        ballField_->setModelMatrix(rectanglePlace());
        applySize();
    }
}

unsigned int HeartScene::backgroundAccumulationTexture() const {
    return backgroundMode_ == BackgroundMode::kBallByBall ? ballField_->accumulationTexture() : 0;
}
