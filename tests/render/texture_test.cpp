/*
 * Tests the texture helpers and GLFWTexture: how many mip levels a size gets, how bitmap pixels
 * become float RGBA texels with an optional row flip, that a missing bitmap zeroes its texels, and
 * the OpenGL state a texture leaves behind. Textures are built from one bitmap, with immutable
 * storage or level by level, and from one bitmap per level. Anisotropy is checked only where the
 * driver names the extension.
 */
#include "render/texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/gl_test_fixture.h"
#include "resources/resource_ids.h"

namespace {

// A full chain for 1024 has 11 levels (1024 down to 1); the count is one fewer, 10, but never
// below 1, so sizes 2 and 1 both give 1.
TEST(Texture, LevelCountIsOneLessThanAFullChain) {
    struct Case {
        int size, levels;
    };
    const Case cases[] = {{1024, 10}, {512, 9}, {256, 8}, {128, 7}, {64, 6}, {32, 5},
                          {16, 4},    {8, 3},   {4, 2},   {2, 1},   {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(textureLevelCount(c.size), c.levels);
    }
}

TEST(Texture, TexelsFromPixels) {
    // Red is the low byte and blue the high one, so 0x0000FF is full red.
    constexpr platform::BitmapColor kRed = 0x0000FF;
    constexpr platform::BitmapColor kMixed = 0x804020;  // red 0x20, green 0x40, blue 0x80
    struct Case {
        const char* name;
        std::vector<platform::BitmapColor> pixels;  // 2 x 2, rows from the top
        bool flip;
        int texel;
        float rgba[4];
    };
    // Texel index is row * 2 + column, four floats each; flipped, the top-left pixel lands at
    // texel 2 (row 1, column 0) and texel 0 comes from the bottom-left pixel.
    const Case cases[] = {
        {"flipped: the top row is texture row 1", {kRed, 0, 0, 0}, true, 2, {1, 0, 0, 1}},
        {"flipped: texture row 0 is the bottom row", {kRed, 0, 0, 0}, true, 0, {0, 0, 0, 1}},
        {"unflipped keeps the order", {kRed, 0, 0, 0}, false, 0, {1, 0, 0, 1}},
        {"channel scaling", {0, 0, 0, kMixed}, false, 3, {32 / 255.0f, 64 / 255.0f, 128 / 255.0f, 1}},
        {"columns stay in order when flipped", {0, kMixed, 0, 0}, true, 3,
         {32 / 255.0f, 64 / 255.0f, 128 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2 x 2 texels of four floats.
        float texels[16];
        bitmapTexels(c.pixels.data(), 2, 2, c.flip, texels);
        // Channels are divided by 255 and alpha is 1 in every case.
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(texels[c.texel * 4 + k], c.rgba[k]);
    }
}

TEST(Texture, MissingBitmapGivesZeroTexels) {
    // Filled with 5 so any float the helper left untouched would show.
    std::vector<float> texels(4 * 4 * 4, 5.0f);
    // False for the missing bitmap, with every float zeroed, alpha included.
    EXPECT_FALSE(readBitmap(texels.data(), RES_BITMAP_SCENE_A, 4, 4, true));
    for (float value : texels) EXPECT_EQ(value, 0.0f);
    // The About window's picture is there: opaque texels.
    std::vector<float> logo(110 * 83 * 4, 5.0f);
    EXPECT_TRUE(readBitmap(logo.data(), RES_BITMAP_LOGO, 110, 83, true));
    // logo[3] is the alpha of the first texel.
    EXPECT_EQ(logo[3], 1.0f);
}

// Each helper queries what is bound to GL_TEXTURE_2D on the active texture unit.
class TextureGLTest : public GLTest {
protected:
    static GLint levelWidth(int level) {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }
    static GLint parameter(GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
    static GLint boundTexture() {
        GLint value = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        return value;
    }
};

// Immutable storage with log2(size) levels, or, without glTexStorage2D (before OpenGL
// 4.2), the same levels one by one; either way mip-mapped, repeating and left bound.
TEST_F(TextureGLTest, SingleBitmapTexture) {
    struct Case {
        const char* name;
        bool withStorage;
        int size;
    };
    const Case cases[] = {{"immutable storage", true, 8}, {"level by level", false, 8},
                          {"size 1", true, 1}, {"size 1 level by level", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the loader's slot set to null the texture takes the level-by-level path; the saved
        // pointer is put back right after construction.
        PFNGLTEXSTORAGE2DPROC storage = glTexStorage2D;
        if (!c.withStorage) vgl_glTexStorage2D = nullptr;
        GLFWTexture texture(RES_BITMAP_SCENE_A, c.size);
        vgl_glTexStorage2D = storage;

        // The binding query reads the active unit, so unit 0 is selected first.
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(boundTexture(), static_cast<GLint>(texture.getId()));
        const int levels = textureLevelCount(c.size);
        // For size 8 there are 3 levels of widths 8, 4 and 2: immutable storage reports 3 levels,
        // the level-by-level path sets the max level to 2.
        if (c.withStorage) {
            EXPECT_EQ(parameter(GL_TEXTURE_IMMUTABLE_LEVELS), levels);
        } else {
            EXPECT_EQ(parameter(GL_TEXTURE_MAX_LEVEL), levels - 1);
        }
        for (int level = 0; level < levels; ++level) EXPECT_EQ(levelWidth(level), c.size >> level);
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, GL_RGBA32F);
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);

        // The bitmap is missing: texels of zero on every level.
        for (int level = 0; level < levels; ++level) {
            const int side = c.size >> level;
            // Filled with 7 so a level the read left unwritten would fail.
            std::vector<float> texels(static_cast<std::size_t>(side) * side * 4, 7.0f);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, texels.data());
            for (float value : texels) EXPECT_EQ(value, 0.0f) << "level " << level;
        }
        texture.destroy();
        // After destroy the name no longer names a texture.
        EXPECT_EQ(glIsTexture(texture.getId()), GL_FALSE);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGLTest, PerLevelTextureTakesTheSmallestLevelFirst) {
    const int ids[] = {RES_BITMAP_SCENE_A, RES_BITMAP_SCENE_B, RES_BITMAP_SCENE_A};
    GLFWTexture texture(ids, 3);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(texture.getId()));
    // Level 2 is 1 texel wide, level 1 is 2 and level 0 is 4.
    EXPECT_EQ(levelWidth(2), 1);
    EXPECT_EQ(levelWidth(1), 2);
    EXPECT_EQ(levelWidth(0), 4);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    texture.destroy();
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The anisotropy limit is asked for only where the driver has the extension.
TEST_F(TextureGLTest, AnisotropyAtTheDriversLimit) {
    bool hasExtension = false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // Extensions are read one by one with glGetStringi.
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 ||
            std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0)
            hasExtension = true;
    }
    GLFWTexture texture(RES_BITMAP_SCENE_A, 4);
    GLfloat anisotropy = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE /* TEXTURE_MAX_ANISOTROPY */, &anisotropy);
    if (hasExtension) {
        GLfloat limit = 0.0f;
        glGetFloatv(0x84FF /* MAX_TEXTURE_MAX_ANISOTROPY */, &limit);
        // Exact equality: the texture is expected to take the driver's limit as it is.
        EXPECT_EQ(anisotropy, limit);
    }
    texture.destroy();
    // Without the extension neither the query nor the parameter is tried.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
