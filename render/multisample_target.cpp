/*
 * Works out the window box a mesh can cover and the strips around it, and wraps a multisampled
 * colour-and-depth framebuffer that is drawn over such a box and then blitted into the same box of
 * a single-sample framebuffer. The constructor only makes names, so size must run before the
 * target is drawn into or resolved. size and isComplete restore the draw binding they find, while
 * bind and resolveInto leave their own binding.
 */
#include "render/multisample_target.h"

#include <algorithm>
#include <cmath>

// Example: in an 800 x 600 viewport, corners projecting to x from 100.4 to 600 give a left of 99
// (floor, minus one) and a right of 601 (ceil, plus one, still under 800), so the box has x 99 and
// width 502.
PixelBox screenBox(const Matrix4f& toClip, const float* points, int count, int width, int height) {
    const PixelBox whole{0, 0, width, height};
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector4f clip = transformPoint(toClip, points + 3 * i);
        // Behind the camera's plane a corner has no place on the screen; near it, its
        // place is too far out to matter.
        if (!(clip.w > 1e-6f)) return whole;
        // Window coordinates, as the viewport transform gives them.
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
        const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
        if (!std::isfinite(x) || !std::isfinite(y)) return whole;
        // The first corner sets all four bounds, and later corners only widen them.
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        bottom = i == 0 ? y : std::min(bottom, y);
        top = i == 0 ? y : std::max(top, y);
    }
    // With no corners the loop never runs and the bounds mean nothing, so the box is empty.
    if (count == 0) return PixelBox{};
    // Projected, the corners bound every point of the triangles between them; a pixel
    // to spare covers the rounding of the rasteriser and of the products above.
    const float x0 = std::max(std::floor(left) - 1.0f, 0.0f);
    const float y0 = std::max(std::floor(bottom) - 1.0f, 0.0f);
    const float x1 = std::min(std::ceil(right) + 1.0f, static_cast<float>(width));
    const float y1 = std::min(std::ceil(top) + 1.0f, static_cast<float>(height));
    // A box lying wholly off the viewport clips to nothing here.
    if (!(x1 > x0 && y1 > y0)) return PixelBox{};
    return PixelBox{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// Example: {10,10,20,20} and {25,5,10,10} give {10,5,25,25}, and an empty box adds nothing.
PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

std::array<PixelBox, 4> stripsAround(const PixelBox& box, int width, int height) {
    const int top = box.y + box.height;
    const int right = box.x + box.width;
    // Example: 800 x 600 around {100,50,200,100} gives below {0,0,800,50}, above {0,150,800,450},
    // left {0,50,100,100} and right {300,50,500,100}; the strips never overlap, and with the box
    // they tile the viewport.
    return {PixelBox{0, 0, width, box.y}, PixelBox{0, top, width, height - top},
            PixelBox{0, box.y, box.x, box.height}, PixelBox{right, box.y, width - right, box.height}};
}

MultisampleTarget::MultisampleTarget() {
    glGenRenderbuffers(2, renderbuffers_);
    glGenFramebuffers(1, &framebuffer_);
}

MultisampleTarget::~MultisampleTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(2, renderbuffers_);
}

void MultisampleTarget::size(int width, int height, int samples) {
    // Storage is only remade on a change, so calling this every frame costs nothing while the size
    // holds; new storage is attached afresh below. GL_RENDERBUFFER is left bound to the depth
    // renderbuffer.
    if (width == width_ && height == height_ && samples == samples_) return;
    width_ = width;
    height_ = height;
    samples_ = samples;
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    const GLenum formats[2] = {GL_RGBA8, GL_DEPTH_COMPONENT24};
    for (int i = 0; i < 2; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[i]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, formats[i], width, height);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool MultisampleTarget::isComplete() {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

void MultisampleTarget::bind() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
}

void MultisampleTarget::resolveInto(GLuint framebuffer, const PixelBox& box) {
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    const int x1 = box.x + box.width;
    const int y1 = box.y + box.height;
    // With a multisampled read framebuffer, OpenGL needs the source and destination rectangles to
    // be equal, hence the same box on both sides. Only colour is copied, so the frame's depth
    // stays untouched.
    glBlitFramebuffer(box.x, box.y, x1, y1, box.x, box.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
}
