#pragma once
#include <array>

#include "base/math.h"
#include "render/gl_loader.h"

// A rectangle of pixels in window coordinates: columns x to x + width - 1 and rows y to
// y + height - 1, row 0 at the bottom (OpenGL's order).
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// The pixels of a `width` x `height` viewport that a mesh can cover once `toClip`
// (P x V x M) has put it on the screen: the bounds of its `count` corners `points` (x, y,
// z, object space, packed) on the screen with a pixel to spare on every side, clipped to
// the viewport. A mesh whose triangles are the hull of those corners lies inside. A
// corner behind the camera's plane has no place on the screen: the whole viewport.
PixelBox screenBox(const Matrix4f& toClip, const float* points, int count, int width, int height);

// The smallest box holding both.
PixelBox unite(const PixelBox& a, const PixelBox& b);

// The rest of a `width` x `height` viewport around `box` (inside it) in four strips:
// below the box and above it the whole width, left and right beside it the box's
// height; a strip is empty where the box touches that edge.
std::array<PixelBox, 4> stripsAround(const PixelBox& box, int width, int height);

// A framebuffer of colour (8 bits per channel, RGBA) and depth with several samples a
// pixel, as large as the viewport of the frame it serves, whose pixels are drawn over a
// box of that viewport and then resolved into the same box of the frame's own
// single-sample framebuffer. Drawn at the same window coordinates as the frame, its
// samples lie where a multisampled frame's would. Needs a current context; the names
// are released with the object.
class MultisampleTarget {
public:
    MultisampleTarget();
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Makes the storage `width` x `height` pixels of `samples` samples, when it is not
    // that already.
    void size(int width, int height, int samples);
    // Whether the framebuffer is complete.
    bool isComplete();
    // Makes it the framebuffer that drawing goes to.
    void bind();
    // Resolves the samples of `box` into the same box of `framebuffer` (single-sample),
    // which is left bound for drawing.
    void resolveInto(GLuint framebuffer, const PixelBox& box);

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {};
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};
