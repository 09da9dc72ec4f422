#pragma once
#include "base/math.h"

// The per-frame values that drawables read while drawing: the viewport size in pixels,
// the light position in world space and the current time in seconds.
class GLFWSceneInfo {
public:
    // Current time `time`, light at the origin, viewport 0 x 0 until set.
    explicit GLFWSceneInfo(float time) : currentTime_(time) {}

    void setViewportSize(float width, float height) {
        viewportWidth_ = width;
        viewportHeight_ = height;
    }
    void setLightPosition(const Vector3f& position) { lightPosition_ = position; }
    void setCurrentTime(float time) { currentTime_ = time; }

    float getViewportWidth() const { return viewportWidth_; }
    float getViewportHeight() const { return viewportHeight_; }
    Vector3f getLightPosition() const { return lightPosition_; }
    float getCurrentTime() const { return currentTime_; }

private:
    float viewportWidth_ = 0.0f;
    float viewportHeight_ = 0.0f;
    Vector3f lightPosition_{0.0f, 0.0f, 0.0f};
    float currentTime_;
};
