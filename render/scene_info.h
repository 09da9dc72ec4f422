#pragma once
#include "base/math.h"
#include "render/time_terms.h"

// The per-frame values that drawables read while drawing: the viewport size in pixels,
// the light position in world space, the current time in seconds and the terms of that
// time that move the picture.
class GLFWSceneInfo {
public:
    // Current time `time`, light at the origin, viewport 0 x 0 until set.
    explicit GLFWSceneInfo(double time) { setCurrentTime(time); }

    void setViewportSize(float width, float height) {
        viewportWidth_ = width;
        viewportHeight_ = height;
    }
    void setLightPosition(const Vector3f& position) { lightPosition_ = position; }
    // The time and its terms.
    void setCurrentTime(double time) {
        currentTime_ = time;
        timeTerms_ = timeTermsAt(time);
    }
    // Terms worked out elsewhere, for the frames that follow; the time keeps its value.
    void setTimeTerms(const TimeTerms& terms) { timeTerms_ = terms; }

    float getViewportWidth() const { return viewportWidth_; }
    float getViewportHeight() const { return viewportHeight_; }
    Vector3f getLightPosition() const { return lightPosition_; }
    double getCurrentTime() const { return currentTime_; }
    const TimeTerms& getTimeTerms() const { return timeTerms_; }

private:
    float viewportWidth_ = 0.0f;
    float viewportHeight_ = 0.0f;
    Vector3f lightPosition_{0.0f, 0.0f, 0.0f};
    double currentTime_ = 0.0;
    TimeTerms timeTerms_;
};
