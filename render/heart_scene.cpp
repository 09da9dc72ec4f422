#include "render/heart_scene.h"

#include "app/frame_timer.h"

namespace {
FrameTimer* gFrameTimer = nullptr;
}  // namespace

void setupScene() {
    gFrameTimer = new FrameTimer();
}

void drawScene(float) {
    gFrameTimer->start();
    gFrameTimer->stop();
}

const FrameTimer& sceneFrameTimer() {
    return *gFrameTimer;
}
