#include "render/heart_scene.h"

#include "base/build_switches.h"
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
constexpr int kHeartVertices = 15984;
constexpr int kHeartIndices = 15984;
constexpr int kTextureSize = 512;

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
    // Nothing samples these two: their bitmaps are not among the resources.
    textures_[0] = std::make_unique<GLFWTexture>(RES_BITMAP_SCENE_A, kTextureSize);
    textures_[1] = std::make_unique<GLFWTexture>(RES_BITMAP_SCENE_B, kTextureSize);
    registry_->addProgram(kHeartProgram, RES_HEART_VERT, RES_HEART_FRAG);
    setBackgroundMode(buildswitch::kBallByBallBackground ? BackgroundMode::kBallByBall
                                                          : BackgroundMode::kPerPixel);
    for (std::unique_ptr<GLFWDrawableMesh>& heart : hearts_) {
        heart = std::make_unique<GLFWDrawableMesh>(&sceneInfo_, &camera_, registry_.get(), kHeartProgram,
                                                   RES_HEART_MESH_DATA, kHeartVertices,
                                                   RES_HEART_MESH_INDEX, kHeartIndices);
        heart->init();
    }
}

void HeartScene::reshape(int width, int height) {
    width_ = width;
    height_ = height;
    // A minimised window reports 0 x 0; keep the last ratio rather than divide by zero.
    if (height > 0) aspect_ = static_cast<float>(width) / static_cast<float>(height);
    applySize();
}

void HeartScene::applySize() {
    camera_.setProjection(perspective(kFieldOfView, aspect_, kNear, kFar));
    sceneInfo_.setViewportSize(static_cast<float>(width_), static_cast<float>(height_));
    backgroundCoversViewport_ = ballField_ && ballField_->coversViewport();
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

    // The ball-by-ball background writes every pixel of its rectangle; where that is
    // the whole viewport, clearing the colour first would be wasted.
    const bool backgroundCoversViewport =
        backgroundMode_ == BackgroundMode::kBallByBall && backgroundCoversViewport_;
    glClear(backgroundCoversViewport ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    passEnded(FramePass::kClear);
    glViewport(0, 0, width_, height_);

    switch (backgroundMode_) {
    case BackgroundMode::kPerPixel:
        background_->draw(projectionView);
        passEnded(FramePass::kPerPixel);
        break;
    case BackgroundMode::kBallByBall:
        ballField_->accumulate();
        passEnded(FramePass::kAccumulate);
        ballField_->composite(projectionView, backgroundCoversViewport);
        passEnded(FramePass::kComposite);
        break;
    case BackgroundMode::kNone:
        break;
    }

    const float s2 = sceneInfo_.getTimeTerms().sway2;
    const float s18 = sceneInfo_.getTimeTerms().sway18;
    // The hearts are closed meshes whose outward faces wind counterclockwise on the
    // screen. The faces turned away from the camera lie behind those turned towards
    // it, so they are culled instead of drawn and hidden: about half of the hearts'
    // time. The fixed state (clockwise fronts, no culling) holds again afterwards.
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    hearts_[0]->setModelMatrix(heartMatrix(-15.0f, 15.0f, 1.0f, s2, s18));
    hearts_[0]->draw(projectionView);
    hearts_[1]->setModelMatrix(heartMatrix(15.0f, -15.0f, -1.0f, s2, s18));
    hearts_[1]->draw(projectionView);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    passEnded(FramePass::kHearts);
    frameTimer_.stop();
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
        backgroundCoversViewport_ = ballField_->coversViewport();
    }
}

unsigned int HeartScene::backgroundAccumulationTexture() const {
    return backgroundMode_ == BackgroundMode::kBallByBall ? ballField_->accumulationTexture() : 0;
}
