#include "app/surface.h"

#include "render/heart_scene.h"

Surface::Surface(int width, int height) : width_(width), height_(height) {}

Surface::~Surface() = default;

void Surface::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    reshapeDue_ = true;
}

void Surface::showScene(bool shows) {
    showsScene_ = shows;
    if (!shows) releaseScene();
    setBlack(!shows);
}

void Surface::buildScene() {
    if (!showsScene_ || scene_) return;
    makeCurrent();
    scene_ = std::make_unique<HeartScene>();
    scene_->init();
    reshapeDue_ = true;
    framesDrawn_ = 0;
}

void Surface::releaseScene() {
    if (!scene_) return;
    makeCurrent();
    scene_.reset();
}

void Surface::drawScene(double t) {
    // What no frame needs is made once the first frame is shown, not before it.
    if (framesDrawn_ == 1) scene_->initUnsampledTextures();
    // The scene's per-size work happens when the size changed, not every frame.
    if (reshapeDue_) {
        scene_->reshape(width_, height_);
        reshapeDue_ = false;
    }
    scene_->draw(t);
    if (framesDrawn_ < 2) ++framesDrawn_;
}
