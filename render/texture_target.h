#pragma once
#include "render/gl_loader.h"

// A framebuffer whose colour is a texture that a later pass samples: RGBA half floats,
// read texel for texel (nearest, clamped at the edges), no depth. Half floats keep a
// colour accumulated over many blends to well within 1/255 at half the memory traffic
// of full ones. Needs a current context; the names are released with the object.
class TextureTarget {
public:
    TextureTarget();
    ~TextureTarget();
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;

    // Makes the storage `width` x `height` pixels, when it is not that already; the
    // framebuffer bound for drawing and the bound texture stay as they were.
    void size(int width, int height);
    // Makes it the framebuffer that drawing goes to.
    void bind();

    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};
