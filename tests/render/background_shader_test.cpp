// The background picture against a reference of its per-pixel algorithm written here in
// C++: sample points of frames rendered by the real program through GLFWDrawableSky,
// at several times, from the first seconds to 10^7 s, and two aspect ratios.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render/background.h"
#include "render/camera.h"
#include "render/drawable.h"
#include "render/exact_time_terms.h"
#include "render/gl_test_fixture.h"
#include "render/offscreen_target.h"
#include "render/program.h"
#include "render/scene_info.h"
#include "resources/resource_ids.h"

namespace {

// GLSL's vector algebra, enough for the reference.
struct V2 {
    float x, y;
};
struct V3 {
    float x, y, z;
};
struct V4 {
    float x, y, z, w;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y}; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
V3 normalize(V3 a) { return a * (1.0f / length(a)); }
float fract(float x) { return x - std::floor(x); }
float mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
float clampf(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }
float sat(float x) { return clampf(x, 0.0f, 1.0f); }
V4 mix(V4 a, V4 b, float t) {
    return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t), mix(a.w, b.w, t)};
}

float smoothStep(float a, float b, float v) {
    float t = clampf((v - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float smax(float a, float b, float k) {
    float h = sat(0.5f + 0.5f * (b - a) / k);
    return mix(a, b, h) + k * h * (1.0f - h);
}

// Quaternions: vector part v, scalar part w.
struct Q {
    V3 v;
    float w;
};
Q mul(Q a, Q b) { return {a.v * b.w + b.v * a.w + cross(a.v, b.v), a.w * b.w - dot(a.v, b.v)}; }
Q fromAxis(V3 axis, float angle) { return {normalize(axis) * std::sin(angle / 2), std::cos(angle / 2)}; }
Q inverse(Q q) {
    float n = dot(q.v, q.v) + q.w * q.w;
    return {-q.v * (1.0f / n), q.w / n};
}
V3 rotate(Q q, V3 p) { return mul(mul(q, {p, 0.0f}), inverse(q)).v; }

const V3 kHeartColor{1.0f, 0.1f, 0.1f};
const V3 kLightDir{0.5f, -0.5f, -0.5f};

float heart(V2 uv, float b) {
    uv.x *= 0.5f;
    float shape = smax(std::sqrt(std::fabs(uv.x)), b, 0.3f * b) * 0.5f;
    uv.y -= shape * (1.0f - b);
    return smoothStep(b, -b, std::sqrt(uv.x * uv.x + uv.y * uv.y) - 0.5f);
}

V4 heartBall(V3 rd, V3 c, V2 rot, float blur) {
    float l = dot(rd, c);
    float det = l * l - dot(c, c) + 1.0f;
    if (det < 0.0f) return {0, 0, 0, 0};
    float nearHit = l - std::sqrt(det), farHit = l + std::sqrt(det);
    if (nearHit <= 0.0f) return {0, 0, 0, 0};

    rot.x *= 6.2831f;
    rot.y *= 6.2831f;
    Q q = fromAxis({std::cos(rot.x), std::sin(rot.x), 0.0f}, rot.y);
    V3 o = rotate(q, -c) + c;
    V3 d = rotate(q, rd);
    V3 p = o + d * nearHit - c;
    V2 uv1{std::atan2(p.x, p.z), p.y};
    V3 nf = rd * nearHit - c;
    p = o + d * farHit - c;
    V2 uv2{std::atan2(p.x, p.z), p.y};
    V3 nb = c - rd * farHit;

    float edge = smoothStep(1.0f, mix(1.0f, 0.1f, blur), length(cross(c, rd)));
    float backMask = heart(uv2, blur) * edge;
    float frontMask = heart(uv1, blur) * edge;
    float frontLight = sat(dot(kLightDir, nf) * 0.8f + 0.2f);
    float backLight = sat(dot(kLightDir, nb) * 0.8f + 0.2f) * 0.9f;
    V3 back = kHeartColor * backLight, front = kHeartColor * frontLight;
    return mix(V4{back.x, back.y, back.z, backMask}, V4{front.x, front.y, front.z, frontMask}, frontMask);
}

// The balls' turn and rise (before each ball's own share) at a time.
struct BallTerms {
    V2 turn;
    float rise;
};

// The terms of a time given as a float of seconds, in single precision: what the
// picture always was in the first minutes.
BallTerms floatTerms(float time) {
    float t = -time * 0.3f;
    return {{t * 0.12f, t * 0.18f}, -t * 0.2f};
}

// The terms of a long run, in long double with exact reduction.
BallTerms exactTerms(double time) {
    const TimeTerms terms = exact::terms(time);
    return {{terms.ballTurnX, terms.ballTurnY}, terms.ballRise};
}

// The colour of pixel (px, py) (pixel centres at +0.5), straight alpha.
V4 backgroundPixel(float px, float py, float width, float height, BallTerms terms) {
    V2 uv{(px - 0.5f * width) / height, (py - 0.5f * height) / height};
    V3 rd = normalize({uv.x, uv.y, 1.0f});
    const float focus = 1.0f;
    V2 rot = terms.turn;
    V4 col{0, 0, 0, 0};
    for (float i = 0.0f; i < 1.0f; i += 1.0f / 50.0f) {
        float x = (fract(std::cos(i * 536.3f) * 7464.4f) - 0.5f) * 15.0f;
        float y = (fract(terms.rise + i * 7.64f) - 0.5f) * 15.0f;
        float z = mix(14.0f, 2.0f, i);
        float blur = mix(0.03f, 0.35f, smoothStep(0.0f, 0.4f, std::fabs(focus - i)));
        rot.x += fract(std::sin(i * 536.3f) * 764.4f) - 0.5f;
        rot.y += fract(std::sin(i * 23.4f) * 987.3f) - 0.5f;
        V4 ball = heartBall(rd, {x, y, z}, rot, blur);
        col = mix(col, ball, ball.w);
    }
    return col;
}

class BackgroundShaderTest : public GLTest {};

TEST_F(BackgroundShaderTest, RenderedPixelsFollowTheReference) {
    struct Case {
        int width, height;
        double time;
        BallTerms terms;  // what the reference draws
    };
    // The first minutes against the float terms they always had; a week and 10^7 s
    // against the exact terms.
    const Case cases[] = {{192, 108, 0.0, floatTerms(0.0f)},          {192, 108, 1.7f, floatTerms(1.7f)},
                          {192, 108, 12.25, floatTerms(12.25f)},      {120, 150, 0.0, floatTerms(0.0f)},
                          {120, 150, 5.5, floatTerms(5.5f)},          {120, 150, 33.0, floatTerms(33.0f)},
                          {192, 108, 604800.0, exactTerms(604800.0)}, {120, 150, 1e7, exactTerms(1e7)}};

    GLFWProgramRegistry registry;
    registry.addProgram("BackgroundProgram", RES_BACKGROUND_VERT, RES_BACKGROUND_FRAG);
    GLFWSceneInfo info(0.0f);
    GLFWCamera camera(0.0f, 0.0f, 100.0f);
    camera.pitch(1.0f);
    camera.buildView(0);
    GLFWDrawableSky sky(&info, &camera, &registry, "BackgroundProgram", RES_RECTANGLE_OBJ, RES_RECTANGLE_MTL, 100.0f);
    sky.init();
    sky.setModelMatrix(translate(0.0f, 0.0f, -100.0f));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    int compared = 0, covered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at t=" << c.time);
        OffscreenTarget target(c.width, c.height, 0);
        ASSERT_TRUE(target.isComplete());
        glViewport(0, 0, c.width, c.height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.setProjection(perspective(50.0f, static_cast<float>(c.width) / c.height, 0.1f, 1000.0f));
        info.setViewportSize(static_cast<float>(c.width), static_cast<float>(c.height));
        info.setCurrentTime(c.time);
        sky.draw();
        std::vector<unsigned char> pixels = target.readRgba();

        // Every third pixel in each direction; rows from the bottom, as gl_FragCoord.
        for (int y = 1; y < c.height; y += 3) {
            for (int x = 1; x < c.width; x += 3) {
                // Blended over the black clear colour. The driver's sines and arc
                // tangents differ from the C library's in the last bits, which moves the
                // sharp edges of the nearest hearts by a fraction of a pixel: the pixel
                // must lie within what the reference gives a quarter pixel around it.
                float low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
                const float offsets[5][2] = {{0, 0}, {-0.25f, 0}, {0.25f, 0}, {0, -0.25f}, {0, 0.25f}};
                for (const auto& offset : offsets) {
                    V4 ref = backgroundPixel(x + 0.5f + offset[0], y + 0.5f + offset[1],
                                             static_cast<float>(c.width), static_cast<float>(c.height),
                                             c.terms);
                    const float rgb[3] = {ref.x * ref.w, ref.y * ref.w, ref.z * ref.w};
                    for (int k = 0; k < 3; ++k) {
                        low[k] = std::min(low[k], rgb[k] * 255.0f);
                        high[k] = std::max(high[k], rgb[k] * 255.0f);
                    }
                    if (offset[0] == 0 && offset[1] == 0 && ref.w > 0.1f) ++covered;
                }
                const unsigned char* got = &pixels[(static_cast<std::size_t>(y) * c.width + x) * 4];
                for (int k = 0; k < 3; ++k) {
                    EXPECT_GE(got[k], low[k] - 3.0f) << "pixel (" << x << ", " << y << ") channel " << k;
                    EXPECT_LE(got[k], high[k] + 3.0f) << "pixel (" << x << ", " << y << ") channel " << k;
                }
                ++compared;
            }
        }
    }
    // The samples see heart balls, not only the empty background.
    EXPECT_GT(covered, compared / 10);
}

}  // namespace
