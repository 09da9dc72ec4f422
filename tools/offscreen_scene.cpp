#include "tools/offscreen_scene.h"

#include <GLFW/glfw3.h>

#include <cstring>

#include "app/glfw_context_hints.h"
#include "render/fixed_state.h"
#include "render/gl_loader.h"
#include "render/heart_scene.h"

namespace {

// One sample a pixel, as the screen has: the scene multisamples the hearts itself.
constexpr int kSamples = 0;

}  // namespace

OffscreenScene::OffscreenScene(int width, int height) {
    if (!glfwInit()) {
        error_ = "the window library cannot start (no X display?)";
        return;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    requestSceneContext();
    window_ = glfwCreateWindow(16, 16, "Vestrelle offscreen", nullptr, nullptr);
    if (!window_) {
        error_ = "no OpenGL 3.0 context";
        return;
    }
    glfwMakeContextCurrent(window_);
    if (glLoaderInit() != 0 || glLoaderFirstMissing()) {
        error_ = "the OpenGL entry points are incomplete";
        return;
    }
    setFixedGLState();  // the render window's, so that the picture is the screen's
    target_ = std::make_unique<OffscreenTarget>(width, height, kSamples);
    if (!target_->isComplete()) {
        error_ = "the offscreen framebuffer is incomplete (size too large?)";
        return;
    }
    scene_->reshape(width, height);
    ready_ = true;
}

OffscreenScene::~OffscreenScene() {
    if (window_) {
        glfwMakeContextCurrent(window_);
        scene_.reset();
        target_.reset();
        glfwDestroyWindow(window_);
    }
    // NOTE: as in the screensaver, the window library stays started: ending it unloads
    // the driver, whose strings kept for the process could then no longer be told
    // apart from leaks of ours.
}

void OffscreenScene::setup() {
    scene_->init();
}

void OffscreenScene::draw(double t) {
    target_->bind();
    scene_->draw(t);
}

std::vector<unsigned char> OffscreenScene::readRgb() {
    const int width = target_->width();
    const int height = target_->height();
    std::vector<unsigned char> rgba = target_->readRgba();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        unsigned char* to = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) std::memcpy(to + x * 3, from + x * 4, 3);
    }
    return rgb;
}

