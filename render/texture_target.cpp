/*
 * Owns one texture and one framebuffer name for the object's life. The constructor only generates
 * the names. size allocates the texture's storage and attaches it as the framebuffer's colour, so
 * size must run before bind gives drawing a target and before other passes sample texture().
 */
#include "render/texture_target.h"

TextureTarget::TextureTarget() {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
}

TextureTarget::~TextureTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void TextureTarget::size(int width, int height) {
    // A new object holds 0 x 0, so size(0, 0) returns here and allocates nothing.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The bindings in use are left as they were: this may run between frames.
    GLint framebuffer = 0, texture = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data only allocates, and the previous contents of the texture are discarded.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
}

void TextureTarget::bind() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
}
