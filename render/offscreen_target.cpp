/*
 * Builds a fixed-size offscreen framebuffer with colour and depth at a chosen sample count, plus a
 * single-sample colour copy. A frame is read back by blitting into that copy and reading its
 * pixels. The constructor, isComplete and readRgba all bind through GL_FRAMEBUFFER and end with
 * the draw framebuffer bound for both drawing and reading.
 */
#include "render/offscreen_target.h"

namespace {

void storage(GLuint renderbuffer, int samples, GLenum format, int width, int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
}

bool framebufferComplete(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height, int samples)
    : width_(width), height_(height) {
    glGenRenderbuffers(3, renderbuffers_);
    storage(renderbuffers_[0], samples, GL_RGBA8, width, height);
    storage(renderbuffers_[1], samples, GL_DEPTH_COMPONENT24, width, height);
    // With a sample count of 0 this is the single-sample copy that readRgba's blit resolves into,
    // and it has the same size as the others, as that blit needs.
    storage(renderbuffers_[2], 0, GL_RGBA8, width, height);

    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);

    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[2]);
    bind();
}

OffscreenTarget::~OffscreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &drawFramebuffer_);
    glDeleteFramebuffers(1, &resolveFramebuffer_);
    glDeleteRenderbuffers(3, renderbuffers_);
}

bool OffscreenTarget::isComplete() const {
    // This short-circuits: when the copy is incomplete, the draw framebuffer is not checked.
    // Either way, the draw framebuffer is bound again afterwards.
    bool complete = framebufferComplete(resolveFramebuffer_) && framebufferComplete(drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    return complete;
}

void OffscreenTarget::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
}

std::vector<unsigned char> OffscreenTarget::readRgba() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    // Rows come packed, width * 4 bytes each, matching the vector's size; this alignment stays set
    // in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    bind();
    return pixels;
}
