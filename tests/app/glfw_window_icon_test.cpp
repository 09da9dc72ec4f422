/*
 * Checks the 64×64 RGBA icon that windowIconImage builds, one spot at a time. Each case gives a
 * name, a pixel position and a test on that pixel's channels. The quadrant colours also pin down
 * the row order. When a case fails, its name and the pixel's four channel values are printed.
 */
#include "app/glfw_window_icon.h"

#include <gtest/gtest.h>

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const GLFWimage& image, int x, int y) {
    // The pixels are four bytes each, stored row after row from the top. For example, (44, 18)
    // starts at byte (18*64 + 44)*4 = 4784.
    const unsigned char* p = image.pixels + (y * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The screen's quadrants tell a correct transposition from a wrong one: read column by
// column as rows, green (top right) and blue (bottom left) would swap places.
TEST(WindowIcon, RowsFromTheTopWithQuadrantsInPlace) {
    GLFWimage image = windowIconImage();
    // These are ASSERTs because pixelAt indexes by the image width, so a smaller image would be
    // read past its end.
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    struct Case {
        const char* name;
        int x, y;
        // A plain function pointer is enough, because lambdas that capture nothing convert to it.
        bool (*matches)(Rgba);
    };
    const Case cases[] = {
        {"top-left corner transparent", 0, 0, [](Rgba c) { return c.a == 0; }},
        {"top-left quadrant red", 20, 18, [](Rgba c) { return c.r > 200 && c.g < 100 && c.b < 100; }},
        {"top-right quadrant green", 44, 18, [](Rgba c) { return c.g > 150 && c.r < 100 && c.b < 100; }},
        {"bottom-left quadrant blue", 20, 36, [](Rgba c) { return c.b > 200 && c.r < 100; }},
        {"bottom-right quadrant yellow", 44, 36, [](Rgba c) { return c.r > 200 && c.g > 180 && c.b < 100; }},
        {"stand below the body, opaque", 32, 56, [](Rgba c) { return c.a == 255; }},
        {"beside the stand transparent", 5, 52, [](Rgba c) { return c.a == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rgba pixel = pixelAt(image, c.x, c.y);
        EXPECT_TRUE(c.matches(pixel)) << pixel.r << "," << pixel.g << "," << pixel.b << "," << pixel.a;
    }
}

}  // namespace
