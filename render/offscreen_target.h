#pragma once
#include <vector>

#include "render/gl_loader.h"

// An offscreen framebuffer of a fixed size: colour (8 bits per channel, RGBA) and depth
// renderbuffers, multisampled like the screen, resolved into a single-sample copy for
// reading. Needs a current context; the names are released with the object.
class OffscreenTarget {
public:
    // `samples` 0 gives a single-sample framebuffer.
    OffscreenTarget(int width, int height, int samples);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // True when both framebuffers are complete.
    bool isComplete() const;
    // Makes it the framebuffer that drawing goes to.
    void bind();
    // Resolves the samples and reads the picture: width x height RGBA bytes, rows from
    // the bottom (OpenGL's order). Leaves this target bound for drawing.
    std::vector<unsigned char> readRgba();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    GLuint drawFramebuffer_ = 0;
    GLuint resolveFramebuffer_ = 0;
    GLuint renderbuffers_[3] = {};
};
