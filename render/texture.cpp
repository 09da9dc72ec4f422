#include "render/texture.h"

#include <cstring>
#include <vector>

namespace {

// Mip-mapped minification; the other setting filters linearly at every distance.
constexpr bool kMipmappedMinification = true;
constexpr bool kAnisotropicFiltering = true;

constexpr GLenum kMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY_EXT

bool hasExtension(const char* name) {
    if (!glGetStringi) return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* extension = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (extension && std::strcmp(reinterpret_cast<const char*>(extension), name) == 0) return true;
    }
    return false;
}

void setFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    kMipmappedMinification ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
}

// The driver's limit is asked only of drivers that have the extension: elsewhere the
// query is an error and the parameter unknown.
void setMaximumAnisotropy() {
    if (!kAnisotropicFiltering) return;
    if (!hasExtension("GL_EXT_texture_filter_anisotropic") &&
        !hasExtension("GL_ARB_texture_filter_anisotropic"))
        return;
    GLfloat maximum = 0.0f;
    glGetFloatv(kMaxAnisotropy, &maximum);
    glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, maximum);
}

// Immutable storage came with OpenGL 4.2; on older contexts each level is specified on
// its own, and the level range is limited to the same count.
void allocateLevels(int levels, int size) {
    if (glTexStorage2D) {
        glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA32F, size, size);
        return;
    }
    for (int level = 0, side = size; level < levels; ++level, side = side > 1 ? side / 2 : 1)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA32F, side, side, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

}  // namespace

int textureLevelCount(int size) {
    int levels = 0;
    while (size > 1) {
        size /= 2;
        ++levels;
    }
    return levels > 0 ? levels : 1;
}

void bitmapTexels(const platform::BitmapColor* pixels, int width, int height, bool flip,
                  float* texels) {
    for (int i = 0; i < height; ++i) {
        const int y = flip ? height - 1 - i : i;
        for (int j = 0; j < width; ++j) {
            const platform::BitmapColor color = pixels[static_cast<std::size_t>(y) * width + j];
            float* texel = texels + (static_cast<std::size_t>(width) * i + j) * 4;
            texel[0] = static_cast<float>(color & 0xFF) / 255.0f;
            texel[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
            texel[2] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
            texel[3] = 1.0f;
        }
    }
}

bool readBitmap(float* texels, int id, int width, int height, bool flip) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<platform::BitmapColor> pixels(count);
    if (!platform::readBitmapPixels(id, width, height, pixels.data())) {
        std::memset(texels, 0, count * 4 * sizeof(float));
        return false;
    }
    bitmapTexels(pixels.data(), width, height, flip, texels);
    return true;
}

GLFWTexture::GLFWTexture(int bitmapId, int size) {
    glGenTextures(1, &id_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id_);
    allocateLevels(textureLevelCount(size), size);

    std::vector<float> texels(static_cast<std::size_t>(size) * size * 4);
    const bool loaded = readBitmap(texels.data(), bitmapId, size, size, true);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_FLOAT, texels.data());

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (loaded) {
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        // Every level of a bitmap that did not load is zero, as generating them would
        // give; written directly, that spares the driver's first mip-map generation
        // (tens of milliseconds on a software renderer) on the way to the first frame.
        const int levels = textureLevelCount(size);
        for (int level = 1, side = size / 2; level < levels; ++level, side = side > 1 ? side / 2 : 1)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, side, side, GL_RGBA, GL_FLOAT, texels.data());
    }
    setFilters();
    setMaximumAnisotropy();
}

GLFWTexture::GLFWTexture(const int* bitmapIds, int count) {
    glGenTextures(1, &id_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id_);
    int side = 1;
    for (int i = 0; i < count; ++i) {
        std::vector<float> texels(static_cast<std::size_t>(side) * side * 4);
        readBitmap(texels.data(), bitmapIds[i], side, side, true);
        glTexImage2D(GL_TEXTURE_2D, count - 1 - i, GL_RGBA, side, side, 0, GL_RGBA, GL_FLOAT,
                     texels.data());
        side *= 2;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    setFilters();
    setMaximumAnisotropy();
}

void GLFWTexture::destroy() {
    glDeleteTextures(1, &id_);
    id_ = 0;
}
