#pragma once
#include "base/math.h"

// The viewer of a scene: five view-matrix slots, the slot drawables use, the camera's
// frame (position, target, forward, right, up) and the projection. A view is computed
// only by buildView; moving the vectors afterwards changes no slot.
class GLFWCamera {
public:
    // Camera at (x, y, z) looking down -z with up +y; view index 0, matrices unset.
    GLFWCamera(float x, float y, float z);

    // Tilts forward towards up by `angle` degrees, recomputes up = right x forward and
    // the target; nothing is renormalised.
    void pitch(float angle);
    // Slot `index` (0 to 4) = lookAt(position, target, up); it becomes the current slot.
    void buildView(int index);
    // Selects slot `index` (0 to 4) as the current view.
    void setViewIndex(int index);
    void setProjection(const Matrix4f& projection);

    // A copy of the matrix in the current slot.
    Matrix4f getView() const;
    // A copy of the projection.
    Matrix4f getProjection() const;

    int getViewIndex() const { return viewIndex_; }
    Vector3f getPosition() const { return position_; }
    Vector3f getTarget() const { return target_; }
    Vector3f getForward() const { return forward_; }
    Vector3f getRight() const { return right_; }
    Vector3f getUp() const { return up_; }

    static constexpr int kViewSlots = 5;

private:
    Matrix4f views_[kViewSlots];
    int viewIndex_ = 0;
    Vector3f position_;
    Vector3f target_;
    Vector3f forward_;
    Vector3f right_;
    Vector3f up_;
    Matrix4f projection_;
};
