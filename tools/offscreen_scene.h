#pragma once
// The real scene drawn into an offscreen framebuffer, for the frame tool and the
// benchmark: a hidden window supplies the context, the framebuffer the pixels.
#include <memory>
#include <vector>

#include "render/heart_scene.h"
#include "render/offscreen_target.h"

struct GLFWwindow;

class OffscreenScene {
public:
    // Opens a hidden window with the screensaver's context request, loads the entry
    // points, sets the render window's fixed state, makes a `width` x `height`
    // single-sample framebuffer like the screen and sizes the scene to it. Check
    // isReady() before use; `error` says what failed.
    OffscreenScene(int width, int height);
    // Releases the scene and the framebuffer with their context current, then the
    // window.
    ~OffscreenScene();
    OffscreenScene(const OffscreenScene&) = delete;
    OffscreenScene& operator=(const OffscreenScene&) = delete;

    bool isReady() const { return ready_; }
    const char* error() const { return error_; }

    // Builds the scene, once.
    void setup();
    // Stores `t` (seconds) as the scene's time and draws the frame for it.
    void draw(double t);
    // The picture as the screen would show it over the black clear colour: opaque RGB,
    // 3 bytes a pixel, rows from the top.
    std::vector<unsigned char> readRgb();

    // The scene that setup builds.
    HeartScene& scene() { return *scene_; }

private:
    GLFWwindow* window_ = nullptr;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<HeartScene> scene_ = std::make_unique<HeartScene>();
    bool ready_ = false;
    const char* error_ = nullptr;
};
