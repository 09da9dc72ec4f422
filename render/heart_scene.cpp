#include "render/heart_scene.h"

#include <cmath>
#include <initializer_list>

#include "app/application.h"
#include "app/build_switches.h"
#include "app/frame_timer.h"
#include "render/camera.h"
#include "render/drawable.h"
#include "render/gl_loader.h"
#include "render/heart_ball_field.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "render/texture.h"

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

// The scene's objects, from setupScene to releaseScene.
FrameTimer* gFrameTimer = nullptr;
GLFWProgramRegistry* gRegistry = nullptr;
GLFWSceneInfo* gSceneInfo = nullptr;
GLFWCamera* gCamera = nullptr;
GLFWDrawableSky* gBackground = nullptr;
GLFWHeartBallField* gBallField = nullptr;
BackgroundMode gBackgroundMode = BackgroundMode::kNone;
GLFWDrawableMesh* gHearts[2] = {nullptr, nullptr};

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

// The background rectangle's model, scale and place.
constexpr int kRectangleModel = 141;
constexpr int kRectangleMaterial = 140;
constexpr float kRectangleScale = 100.0f;

}  // namespace

// Nothing reads these two after setup; external linkage keeps the compiler from dropping
// the stores, so the textures stay reachable like every other scene object.
GLFWTexture* gSceneTextureA = nullptr;
GLFWTexture* gSceneTextureB = nullptr;

void setupScene() {
    releaseScene();
    gFrameTimer = new FrameTimer();
    gRegistry = new GLFWProgramRegistry();
    gSceneInfo = new GLFWSceneInfo(0.0f);
    gCamera = new GLFWCamera(0.0f, 0.0f, 100.0f);
    gCamera->pitch(1.0f);
    gCamera->buildView(0);
    // Nothing samples these two: their bitmaps are not among the resources.
    gSceneTextureA = new GLFWTexture(167, kTextureSize);
    gSceneTextureB = new GLFWTexture(168, kTextureSize);
    gRegistry->addProgram(kHeartProgram, 181, 182);
    setBackgroundMode(buildswitch::kBallByBallBackground ? BackgroundMode::kBallByBall
                                                          : BackgroundMode::kField);
    for (GLFWDrawableMesh*& heart : gHearts) {
        heart = new GLFWDrawableMesh(gSceneInfo, gCamera, gRegistry, kHeartProgram, 183, kHeartVertices,
                                     184, kHeartIndices);
        heart->init();
    }
}

void releaseScene() {
    // A program that is still in use is only marked for deletion, and keeps its shaders
    // with it, until another one replaces it.
    if (gRegistry) glUseProgram(0);
    for (GLFWDrawableMesh*& heart : gHearts) {
        delete heart;
        heart = nullptr;
    }
    delete gBallField;
    gBallField = nullptr;
    delete gBackground;
    gBackground = nullptr;
    for (GLFWTexture** texture : {&gSceneTextureA, &gSceneTextureB}) {
        if (*texture) (*texture)->destroy();
        delete *texture;
        *texture = nullptr;
    }
    // The programs go last: the drawables above were made with them.
    delete gRegistry;
    gRegistry = nullptr;
    delete gCamera;
    gCamera = nullptr;
    delete gSceneInfo;
    gSceneInfo = nullptr;
    delete gFrameTimer;
    gFrameTimer = nullptr;
    gBackgroundMode = BackgroundMode::kNone;
}

void drawScene(float t) {
    gFrameTimer->start();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, windowWidth, windowHeight);
    gCamera->setProjection(perspective(kFieldOfView, windowAspect, kNear, kFar));
    gSceneInfo->setViewportSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    gSceneInfo->setLightPosition(kLightPosition);
    gCamera->setViewIndex(0);

    const Matrix4f rectanglePlace = translate(0.0f, 0.0f, -100.0f);
    switch (gBackgroundMode) {
    case BackgroundMode::kField:
        gBackground->setModelMatrix(rectanglePlace);
        gBackground->draw();
        break;
    case BackgroundMode::kBallByBall:
        gBallField->setModelMatrix(rectanglePlace);
        gBallField->draw();
        break;
    case BackgroundMode::kNone:
        break;
    }

    // Products in single precision, sines in double rounded to float.
    const float s2 = static_cast<float>(std::sin(static_cast<double>(2.0f * t)));
    const float s18 = static_cast<float>(std::sin(static_cast<double>(1.8f * t)));
    gHearts[0]->setModelMatrix(heartMatrix(-15.0f, 15.0f, 1.0f, s2, s18));
    gHearts[0]->draw();
    gHearts[1]->setModelMatrix(heartMatrix(15.0f, -15.0f, -1.0f, s2, s18));
    gHearts[1]->draw();
    gFrameTimer->stop();
    // The frame-statistics message, when switched on, follows in the main loop.
}

void setBackgroundMode(BackgroundMode mode) {
    gBackgroundMode = mode;
    if (mode == BackgroundMode::kField && !gBackground) {
        gRegistry->addProgram(kBackgroundProgram, 137, 136);
        gBackground = new GLFWDrawableSky(gSceneInfo, gCamera, gRegistry, kBackgroundProgram,
                                          kRectangleModel, kRectangleMaterial, kRectangleScale);
        gBackground->init();
    } else if (mode == BackgroundMode::kBallByBall && !gBallField) {
        gBallField = new GLFWHeartBallField(gSceneInfo, gCamera, gRegistry, kRectangleModel,
                                            kRectangleMaterial, kRectangleScale);
    }
}

unsigned int backgroundAccumulationTexture() {
    return gBackgroundMode == BackgroundMode::kBallByBall ? gBallField->accumulationTexture() : 0;
}

const FrameTimer& sceneFrameTimer() {
    return *gFrameTimer;
}

GLFWSceneInfo& sceneInfo() {
    return *gSceneInfo;
}
