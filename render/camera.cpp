/*
 * Holds a camera frame and a cached view matrix per slot. Pitch moves only the frame, and a slot
 * changes only when buildView recomputes it.
 */
#include "render/camera.h"

#include <cmath>

GLFWCamera::GLFWCamera(float x, float y, float z)
    : position_(x, y, z),
      forward_(0.0f, 0.0f, -1.0f),
      right_(1.0f, 0.0f, 0.0f),
      up_(0.0f, 1.0f, 0.0f) {
    target_ = position_ + forward_;
}

void GLFWCamera::pitch(float angle) {
    const double a = radians(angle);
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    // Rotates forward within the forward-up plane while right stays fixed: from forward (0,0,-1)
    // and up (0,1,0), 90 degrees gives forward about (0,1,0) and then up = right x forward =
    // (0,0,1).
    forward_ = forward_ * c + up_ * s;
    up_ = cross(right_, forward_);
    target_ = position_ + forward_;
}

void GLFWCamera::buildView(int index) {
    views_[index] = lookAt(position_, target_, up_);
    viewIndex_ = index;
}

void GLFWCamera::setViewIndex(int index) {
    viewIndex_ = index;
}

void GLFWCamera::setProjection(const Matrix4f& projection) {
    projection_ = projection;
}

Matrix4f GLFWCamera::getView() const {
    return views_[viewIndex_];
}

Matrix4f GLFWCamera::getProjection() const {
    return projection_;
}
