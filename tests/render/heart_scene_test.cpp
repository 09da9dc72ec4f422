// The real scene (init, then reshape and draw) drawn into an offscreen framebuffer.
#include "render/heart_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/mesh_cache.h"
#include "render/allocation_counter.h"
#include "render/gl_call_recorder.h"
#include "render/gl_test_fixture.h"
#include "render/camera.h"
#include "render/exact_time_terms.h"
#include "render/fixed_state.h"
#include "render/offscreen_target.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class HeartSceneTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        setFixedGLState();  // the scene draws in the render window's state
        scene_ = std::make_unique<HeartScene>();
        scene_->init();
    }

    void TearDown() override {
        scene_.reset();  // while its context is current
        GLTest::TearDown();
    }

    // Draws the frame for `t` at `width` x `height` into a framebuffer with `samples`
    // samples a pixel; returns the RGBA picture (rows from the bottom).
    std::vector<unsigned char> frame(int width, int height, double t, int samples = 0) {
        return drawn(width, height, samples, [&] { scene_->draw(t); });
    }
    // The same for a time given by its terms.
    std::vector<unsigned char> frame(int width, int height, const TimeTerms& terms, int samples = 0) {
        return drawn(width, height, samples, [&] { scene_->draw(terms); });
    }

    std::vector<unsigned char> drawn(int width, int height, int samples, const std::function<void()>& draw) {
        OffscreenTarget target(width, height, samples);
        EXPECT_TRUE(target.isComplete());
        // A window's back buffer still holds an older frame: whatever the frame does not
        // draw over shows as this colour.
        const GLfloat leftover[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        glClearBufferfv(GL_COLOR, 0, leftover);
        scene_->reshape(width, height);
        draw();
        return target.readRgba();
    }

    std::unique_ptr<HeartScene> scene_;
};

// The model matrices that the heart draws upload as "model_world": the two hearts are
// the second and third draws of the frame.
std::vector<std::vector<float>> heartModelMatrices(const GLCallRecorder& recorder) {
    std::vector<std::vector<float>> matrices;
    std::vector<GLCall> uploads = recorder.only({"UniformMatrix4fv", "DrawElements"});
    // Each draw uploads model_world first: take the first matrix after each draw call.
    bool nextIsModel = true;
    for (const GLCall& call : uploads) {
        if (call.name == "DrawElements") {
            nextIsModel = true;
        } else if (nextIsModel) {
            matrices.push_back(call.values);
            nextIsModel = false;
        }
    }
    return matrices;
}

// The two hearts stand opposite each other, heart 0 at (-15, 0, 15) and heart 1 at
// (15, 0, -15), and sway as mirror images: heart 1's up direction is heart 0's turned
// half around the vertical. Still at t = 0, both tilt a few degrees a quarter period
// later, and a week in they still sway by as much.
TEST_F(HeartSceneTest, HeartsStandOppositeAndSwayAsMirrorImages) {
    struct Case {
        const char* name;
        double t;
        float leastTilt, mostTilt;  // degrees between heart 0's up direction and the vertical
    };
    const double week = 604800.0 + kPi / 4;
    const Case cases[] = {
        {"t = 0", 0.0, 0.0f, 0.05f},  // what a float cosine of 0 degrees reads back as
        {"t = pi/4", kPi / 4, 5.0f, 11.0f},
        {"a week and pi/4 in", week, 5.0f, 11.0f},
    };
    // What a per-pixel frame calls, drawn into a multisampled frame: each drawable once.
    scene_->setBackgroundMode(BackgroundMode::kPerPixel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLCallRecorder recorder;
        frame(320, 180, c.t, 4);
        const auto models = heartModelMatrices(recorder);
        ASSERT_EQ(models.size(), 3u);  // background, heart 0, heart 1
        const std::vector<float>& m0 = models[1];
        const std::vector<float>& m1 = models[2];
        // Column-major: column 1 is the model's up direction, column 3 its place.
        const float place0[3] = {m0[12], m0[13], m0[14]}, place1[3] = {m1[12], m1[13], m1[14]};
        const float expected0[3] = {-15, 0, 15}, expected1[3] = {15, 0, -15};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(place0[k], expected0[k], 1e-5f);
            EXPECT_NEAR(place1[k], expected1[k], 1e-5f);
        }
        EXPECT_NEAR(m1[4], -m0[4], 1e-5f);
        EXPECT_NEAR(m1[5], m0[5], 1e-5f);
        EXPECT_NEAR(m1[6], -m0[6], 1e-5f);
        const float tilt = static_cast<float>(std::acos(std::min(1.0f, m0[5])) * 180.0 / kPi);
        EXPECT_GE(tilt, c.leastTilt);
        EXPECT_LE(tilt, c.mostTilt);
        // The nod (6 degrees) and the roll (8 degrees) of exact arithmetic's sway.
        const TimeTerms exactTerms = exact::terms(static_cast<long double>(c.t));
        const double degree = kPi / 180;
        EXPECT_NEAR(m0[5], std::cos(6 * exactTerms.sway2 * degree) * std::cos(8 * exactTerms.sway18 * degree), 1e-5);
        const auto draws = recorder.only({"DrawElements"});
        ASSERT_EQ(draws.size(), 3u);
        EXPECT_EQ(draws[0].values[1], 6.0f);
        EXPECT_EQ(draws[1].values[1], static_cast<float>(kHeartMeshRecords));
        EXPECT_EQ(draws[2].values[1], static_cast<float>(kHeartMeshRecords));
    }
}

// The centre of each heart shows the heart's own red (its material has no green or
// blue, unlike the heart balls behind it), at both times and two aspect ratios.
TEST_F(HeartSceneTest, HeartsAppearAtTheirProjectedCentres) {
    struct Case {
        int width, height;
        float t;
    };
    const Case cases[] = {{320, 180, 0.0f}, {320, 180, static_cast<float>(kPi / 4)}, {200, 250, 0.0f},
                          {200, 250, static_cast<float>(kPi / 4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " t=" << c.t);
        std::vector<unsigned char> pixels = frame(c.width, c.height, c.t);
        // The camera of the scene: at (0, 0, 100), pitched up by 1 degree.
        GLFWCamera camera(0, 0, 100);
        camera.pitch(1.0f);
        camera.buildView(0);
        const Matrix4f pv = perspective(50.0f, static_cast<float>(c.width) / c.height, 0.1f, 1000.0f) * camera.getView();
        const float centres[2][3] = {{-15, 0, 15}, {15, 0, -15}};
        for (const auto& centre : centres) {
            SCOPED_TRACE(centre[0]);
            const Vector4f clip = transformPoint(pv, centre);
            const int x = static_cast<int>((clip[0] / clip[3] * 0.5f + 0.5f) * c.width);
            const int y = static_cast<int>((clip[1] / clip[3] * 0.5f + 0.5f) * c.height);
            ASSERT_TRUE(x > 0 && x < c.width && y > 0 && y < c.height);
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * c.width + x) * 4];
            EXPECT_GT(p[0], 60) << "red";
            EXPECT_LE(p[1], 1) << "green";
            EXPECT_LE(p[2], 1) << "blue";
        }
        // The corners show the background: no heart reaches them, and the frame drew
        // over what the buffer held before.
        const unsigned char* corner = &pixels[0];
        EXPECT_EQ(corner[1] == 0 && corner[0] > 60, false);
        const unsigned char leftover[3] = {64, 128, 191};
        EXPECT_GT(std::abs(corner[0] - leftover[0]) + std::abs(corner[1] - leftover[1]) +
                      std::abs(corner[2] - leftover[2]),
                  6)
            << "the corner still shows the leftover colour";
    }
}

// Viewport, projection and the background's viewport size follow the render size from
// the next frame on.
TEST_F(HeartSceneTest, ResizeTakesEffectInTheNextFrame) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{320, 180}, {200, 200}, {96, 160}};
    // What a per-pixel frame calls, drawn into a multisampled frame: the background once.
    scene_->setBackgroundMode(BackgroundMode::kPerPixel);
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        GLCallRecorder recorder;
        frame(size.width, size.height, 1.0f, 4);
        const auto viewports = recorder.only({"Viewport"});
        ASSERT_EQ(viewports.size(), 1u);
        EXPECT_EQ(viewports[0].values,
                  (std::vector<float>{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}));
        const auto floats = recorder.only({"Uniform1f"});
        ASSERT_EQ(floats.size(), 3u);  // ballRise, viewportWidth, viewportHeight
        EXPECT_FLOAT_EQ(floats[0].values[0], 0.06f);  // the rise of 1 s
        EXPECT_EQ(floats[1].values[0], static_cast<float>(size.width));
        EXPECT_EQ(floats[2].values[0], static_cast<float>(size.height));
        // world_projection of the background: its [0][0] is the projection's
        // f / aspect, as the view's first row is (1, 0, 0).
        const auto matrices = recorder.only({"UniformMatrix4fv"});
        ASSERT_GE(matrices.size(), 2u);
        const double f = 1.0 / std::tan(25.0 * kPi / 180.0);
        EXPECT_NEAR(matrices[1].values[0], f * size.height / size.width, 1e-4);
    }
    EXPECT_EQ(scene_->frameTimer().frameCount(), 3);
}

// How two RGBA pictures of the same size differ, pixel by pixel: the largest difference
// of any channel, how many pixels differ at all and by more than 2/255, and the mean
// difference of the colour channels. Pixels where `skip` (one flag a pixel, if given)
// is set are left out.
struct PictureDifference {
    std::size_t pixels = 0;
    std::size_t differ = 0;
    std::size_t beyond2 = 0;
    int largest = 0;
    double mean = 0.0;
};

PictureDifference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                          const std::vector<bool>* skip = nullptr) {
    PictureDifference difference;
    EXPECT_EQ(a.size(), b.size());
    const std::size_t size = std::min(a.size(), b.size());
    long long sum = 0;
    for (std::size_t p = 0; p + 3 < size; p += 4) {
        if (skip && (*skip)[p / 4]) continue;
        ++difference.pixels;
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a[p + c] - b[p + c]));
        for (int c = 0; c < 3; ++c) sum += std::abs(a[p + c] - b[p + c]);
        difference.differ += worst != 0;
        difference.beyond2 += worst > 2;
        difference.largest = std::max(difference.largest, worst);
    }
    if (difference.pixels > 0) difference.mean = static_cast<double>(sum) / (3.0 * difference.pixels);
    return difference;
}

// Drawn ball-by-ball, the background is the per-pixel picture: at each size and time,
// at least 99.9% of the pixels within 2/255 of the per-pixel frame on every channel, and
// none beyond 8/255. One full-size frame catches the balls' outlines clipping a
// sub-pixel edge; the time sweep runs at small sizes of the screens' aspects (16:9 and
// 5:4). The sizes change between frames, so the balls' target follows.
TEST_F(HeartSceneTest, BallByBallDrawsThePerPixelPicture) {
    struct Frame {
        int width, height;
        float t;
    };
    // 32:9, wider than the background rectangle reaches: its sides keep the clear colour.
    std::vector<Frame> frames = {{1920, 1080, 1.7f}, {640, 180, 1.7f}};
    for (float t : {0.0f, 1.7f, 5.0f, 33.3f, 100.0f, 604800.0f, 1e7f})
        for (const Frame& small : {Frame{320, 180, t}, Frame{320, 256, t}}) frames.push_back(small);
    for (const Frame& size : frames) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " t=" << size.t);
        scene_->setBackgroundMode(BackgroundMode::kPerPixel);
        const std::vector<unsigned char> perPixel = frame(size.width, size.height, size.t);
        scene_->setBackgroundMode(BackgroundMode::kBallByBall);
        const std::vector<unsigned char> balls = frame(size.width, size.height, size.t);
        const PictureDifference d = compare(perPixel, balls);
        EXPECT_LE(d.beyond2 * 1000, d.pixels) << d.beyond2 << " of " << d.pixels << " pixels beyond 2/255";
        EXPECT_LE(d.largest, 8);
    }
    // The frame still shows the heart balls at all: some pixels are neither black nor
    // the hearts' pure red.
    scene_->setBackgroundMode(BackgroundMode::kBallByBall);
    const std::vector<unsigned char> balls = frame(320, 180, 1.7f);
    int lit = 0;
    for (std::size_t p = 0; p < balls.size(); p += 4) lit += balls[p] > 20 && balls[p + 1] > 0;
    EXPECT_GT(lit, 100);
}

// Frames a 60th of a second apart each move by about as much a week and 10^7 s into a
// run as in its first seconds: none repeats the one before, and the mean change of a
// colour channel stays within a factor of 3 of the first seconds' (a float of seconds
// repeated three frames in four a week in, all of them at 10^7 s, and jumped between).
TEST_F(HeartSceneTest, FramesMoveAsMuchInLongRunsAsInTheFirstSeconds) {
    constexpr int kFrames = 6;
    const double starts[] = {10.0, 604800.0, 1e7};
    double firstSeconds = 0.0;
    for (double start : starts) {
        SCOPED_TRACE(testing::Message() << "from t = " << start);
        std::vector<double> means;
        std::vector<unsigned char> previous = frame(320, 180, start);
        for (int k = 1; k < kFrames; ++k) {
            const std::vector<unsigned char> next = frame(320, 180, start + k / 60.0);
            const PictureDifference d = compare(previous, next);
            EXPECT_GT(d.largest, 0) << "frame " << k << " repeats the one before";
            means.push_back(d.mean);
            previous = next;
        }
        double sum = 0.0;
        for (double mean : means) sum += mean;
        if (start == starts[0]) firstSeconds = sum / means.size();
        for (double mean : means) {
            EXPECT_GE(mean, firstSeconds / 3) << "first seconds' mean " << firstSeconds;
            EXPECT_LE(mean, firstSeconds * 3) << "first seconds' mean " << firstSeconds;
        }
        std::printf("from t = %.0f: mean change %.3f / 255 a channel (first seconds %.3f)\n", start,
                    sum / means.size(), firstSeconds);
    }
}

// A week and 10^7 s into a run, the background is the one that exact arithmetic gives:
// the frame drawn for the time is, on every pixel that the hearts reach in neither
// frame, within 2/255 of the frame drawn for the time's terms worked out in long double
// with exact reduction, in both ways of drawing the background. The terms of a float of
// seconds, drawn the same way, are far from it: the comparison sees the fault.
TEST_F(HeartSceneTest, LongRunsDrawTheBackgroundOfExactArithmetic) {
    constexpr int kWidth = 480, kHeight = 270;
    constexpr int kMargin = 2;  // pixels around the hearts left out, for their soft edges
    for (double t : {604800.0, 1e7}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const TimeTerms exactTerms = exact::terms(t);
        // Where the hearts are in the two frames: their own pixels, widened.
        scene_->setBackgroundMode(BackgroundMode::kNone);
        const std::vector<unsigned char> hearts[2] = {frame(kWidth, kHeight, t), frame(kWidth, kHeight, exactTerms)};
        std::vector<bool> heartPixels(static_cast<std::size_t>(kWidth) * kHeight, false);
        int heartCount = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool near = false;
                for (int dy = -kMargin; dy <= kMargin && !near; ++dy)
                    for (int dx = -kMargin; dx <= kMargin && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
                        const std::size_t p = (static_cast<std::size_t>(ny) * kWidth + nx) * 4;
                        for (const std::vector<unsigned char>& picture : hearts)
                            near = near || picture[p] | picture[p + 1] | picture[p + 2];
                    }
                heartPixels[static_cast<std::size_t>(y) * kWidth + x] = near;
                heartCount += near;
            }
        // The hearts are there, and most of the picture is background.
        EXPECT_GT(heartCount, kWidth * kHeight / 50);
        EXPECT_LT(heartCount, kWidth * kHeight / 2);

        for (BackgroundMode mode : {BackgroundMode::kPerPixel, BackgroundMode::kBallByBall}) {
            SCOPED_TRACE(mode == BackgroundMode::kPerPixel ? "per-pixel" : "ball-by-ball");
            scene_->setBackgroundMode(mode);
            const std::vector<unsigned char> drawn = frame(kWidth, kHeight, t);
            const std::vector<unsigned char> reference = frame(kWidth, kHeight, exactTerms);
            const std::vector<unsigned char> floatSeconds = frame(kWidth, kHeight, exact::fromFloatSeconds(t));
            const PictureDifference d = compare(drawn, reference, &heartPixels);
            EXPECT_LE(d.largest, 2) << d.differ << " of " << d.pixels << " pixels differ";
            const PictureDifference old = compare(floatSeconds, reference, &heartPixels);
            EXPECT_GT(old.largest, 2);
            std::printf("t = %.0f %s: drawn against exact: largest %d / 255, %zu of %zu pixels differ; "
                        "float seconds against exact: largest %d / 255, %zu beyond 2/255\n",
                        t, mode == BackgroundMode::kPerPixel ? "per-pixel" : "ball-by-ball", d.largest, d.differ,
                        d.pixels, old.largest, old.beyond2);
        }
    }
}

// Into a single-sample framebuffer the hearts are drawn multisampled over their box on
// the screen and resolved there: the picture of the whole frame drawn multisampled like
// the screen (hearts' edges included), every pixel within 2/255 on every channel, at
// three sizes (16:9 small and full, 5:4) and five poses. The box is neither empty nor
// the whole frame; and drawn with one sample a pixel the edges do differ, so the
// comparison sees them.
TEST_F(HeartSceneTest, HeartsBoxGivesTheMultisampledFramesPicture) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{640, 360}, {1920, 1080}, {400, 320}};
    for (const Size& size : sizes) {
        for (float t : {0.0f, 0.9f, 1.7f, 5.0f, 33.3f}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " t=" << t);
            const std::vector<unsigned char> multisampled = frame(size.width, size.height, t, 4);
            EXPECT_TRUE(scene_->heartsBox().isEmpty());
            const std::vector<unsigned char> boxed = frame(size.width, size.height, t);
            const PixelBox box = scene_->heartsBox();
            EXPECT_FALSE(box.isEmpty());
            EXPECT_LT(box.width * box.height, size.width * size.height * 3 / 4);
            const PictureDifference d = compare(multisampled, boxed);
            EXPECT_EQ(d.beyond2, 0u) << d.differ << " of " << d.pixels << " pixels differ, largest " << d.largest;
            EXPECT_LE(d.largest, 2);
            if (size.width == 640) {
                scene_->setHeartSamples(0);
                const PictureDifference aliased = compare(multisampled, frame(size.width, size.height, t));
                scene_->setHeartSamples(4);
                EXPECT_GT(aliased.beyond2, 20u) << "one sample a pixel gives the multisampled edges";
            }
        }
    }
}

// The hearts' box holds every pixel that the hearts cover: drawn without a background
// over a cleared frame, nothing outside the box differs from the clear colour.
TEST_F(HeartSceneTest, HeartsBoxHoldsEveryPixelOfTheHearts) {
    scene_->setBackgroundMode(BackgroundMode::kNone);
    for (float t : {0.0f, 0.9f, 1.7f, 5.0f, 33.3f}) {
        SCOPED_TRACE(testing::Message() << "t=" << t);
        constexpr int kWidth = 480, kHeight = 270;
        // Drawn with one sample straight into the frame, with the frame's colour
        // cleared first: the hearts' own pixels.
        scene_->setHeartSamples(0);
        const std::vector<unsigned char> hearts = frame(kWidth, kHeight, t);
        scene_->setHeartSamples(4);
        frame(kWidth, kHeight, t);
        const PixelBox box = scene_->heartsBox();
        int outside = 0, inside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = hearts.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
                const bool drawn = p[0] | p[1] | p[2];
                const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                (inBox ? inside : outside) += drawn;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 1000);
    }
}

// Without a background only the hearts are drawn, over the clear colour.
TEST_F(HeartSceneTest, NoBackgroundLeavesTheClearColourAroundTheHearts) {
    scene_->setBackgroundMode(BackgroundMode::kNone);
    GLCallRecorder recorder;
    const std::vector<unsigned char> pixels = frame(320, 180, 0.0f);
    EXPECT_EQ(recorder.only({"DrawElements"}).size(), 2u);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(pixels[c], 0) << "corner channel " << c;
}

// Once a frame has been drawn, the frames after it allocate nothing from the free store,
// in every way of drawing the background: the calls of operator new on the drawing
// thread over frames 2 to 50, a 60th of a second apart, into a multisampled framebuffer
// and into a single-sample one (the hearts multisampled over their box).
TEST_F(HeartSceneTest, FramesAfterTheFirstAllocateNothing) {
    struct Way {
        const char* name;
        BackgroundMode mode;
    };
    const Way ways[] = {{"per-pixel", BackgroundMode::kPerPixel},
                        {"ball-by-ball", BackgroundMode::kBallByBall},
                        {"none", BackgroundMode::kNone}};
    for (int samples : {4, 0}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(testing::Message() << way.name << " samples=" << samples);
            OffscreenTarget target(320, 180, samples);
            ASSERT_TRUE(target.isComplete());
            scene_->setBackgroundMode(way.mode);
            scene_->reshape(320, 180);
            scene_->draw(1.0f / 60.0f);  // frame 1
            long allocations = 0;
            {
                AllocationCounter counter;
                for (int frame = 2; frame <= 50; ++frame) scene_->draw(static_cast<float>(frame) / 60.0f);
                allocations = counter.count();
            }
            glFinish();
            EXPECT_EQ(allocations, 0);
        }
    }
}

// Passes every capability on to the driver but face culling, and counts the requests
// for it: the hearts drawn with the faces that are turned away.
PFNGLENABLEPROC gDriverEnable = nullptr;
int gCullingRequests = 0;
void VGL_APIENTRY enableAllButCulling(GLenum capability) {
    if (capability == GL_CULL_FACE) {
        ++gCullingRequests;
        return;
    }
    gDriverEnable(capability);
}

// Culling the faces that the hearts turn away leaves every pixel as drawing them gives,
// with one sample a pixel, multisampled like the screen's, and multisampled over the
// hearts' box of a single-sample frame, at both aspects, in several poses.
TEST_F(HeartSceneTest, CullingTheHeartsHiddenFacesLeavesThePictureAsItWas) {
    struct Frame {
        int width, height, samples, heartSamples;
        float t;
    };
    std::vector<Frame> frames;
    for (float t : {0.0f, 0.9f, 1.7f, 5.0f, 33.3f})
        for (int samples : {0, 4})
            for (int heartSamples : {0, 4}) {
                if (samples == 4 && heartSamples == 0) continue;  // the frame's own samples
                frames.push_back({640, 360, samples, heartSamples, t});
                frames.push_back({400, 320, samples, heartSamples, t});
            }
    frames.push_back({1920, 1080, 4, 4, 1.7f});
    frames.push_back({1920, 1080, 0, 4, 1.7f});
    scene_->setBackgroundMode(BackgroundMode::kNone);  // only the hearts
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << " samples=" << f.samples
                                        << " heart samples=" << f.heartSamples << " t=" << f.t);
        scene_->setHeartSamples(f.heartSamples);
        const std::vector<unsigned char> culled = frame(f.width, f.height, f.t, f.samples);
        gCullingRequests = 0;
        gDriverEnable = vgl_glEnable;
        vgl_glEnable = enableAllButCulling;
        const std::vector<unsigned char> drawn = frame(f.width, f.height, f.t, f.samples);
        vgl_glEnable = gDriverEnable;
        EXPECT_EQ(gCullingRequests, 1);
        const PictureDifference d = compare(culled, drawn);
        if (f.heartSamples == 0) {
            EXPECT_EQ(d.differ, 0u) << "largest difference " << d.largest;
        } else {
            // A sample on a heart's outline can catch the far face through a tie in
            // depth: rare, and one sample of a pixel's four.
            EXPECT_LE(d.differ * 20000, d.pixels) << d.differ << " of " << d.pixels << " pixels differ";
            EXPECT_LE(d.largest, 255 / 4 + 1);
        }
    }
    scene_->setHeartSamples(4);
}

// The two textures that no frame samples, made after init (as the program does once its
// first frame is shown), leave every later frame as it was without them, in every way of
// drawing the background and with the hearts multisampled over their box or not; a
// second call makes nothing more.
TEST_F(HeartSceneTest, UnsampledTexturesLeaveThePictureAsItWas) {
    struct Way {
        const char* name;
        BackgroundMode mode;
    };
    const Way ways[] = {{"per-pixel", BackgroundMode::kPerPixel},
                        {"ball-by-ball", BackgroundMode::kBallByBall},
                        {"none", BackgroundMode::kNone}};
    std::vector<std::vector<unsigned char>> without;
    for (const Way& way : ways) {
        scene_->setBackgroundMode(way.mode);
        for (int samples : {0, 4}) without.push_back(frame(160, 90, 1.25, samples));
    }
    scene_->initUnsampledTextures();
    GLint texturesMade = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texturesMade);
    EXPECT_NE(texturesMade, 0);
    scene_->initUnsampledTextures();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, texturesMade);
    std::size_t i = 0;
    for (const Way& way : ways) {
        scene_->setBackgroundMode(way.mode);
        for (int samples : {0, 4}) {
            SCOPED_TRACE(testing::Message() << way.name << " samples=" << samples);
            EXPECT_TRUE(frame(160, 90, 1.25, samples) == without[i++]);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The GL object names of each kind (textures, buffers, programs, shaders, framebuffers,
// renderbuffers) that are live in the current context, among the first 4096.
std::vector<std::vector<GLuint>> liveObjectNames() {
    using IsObject = GLboolean(VGL_APIENTRY*)(GLuint);
    std::vector<std::vector<GLuint>> live;
    for (const char* query : {"glIsTexture", "glIsBuffer", "glIsProgram", "glIsShader", "glIsFramebuffer",
                              "glIsRenderbuffer"}) {
        IsObject isObject = reinterpret_cast<IsObject>(glfwGetProcAddress(query));
        live.emplace_back();
        if (!isObject) continue;
        for (GLuint name = 1; name <= 4096; ++name)
            if (isObject(name)) live.back().push_back(name);
    }
    return live;
}

// Releasing the scene deletes every GL object that building and drawing it made, in
// per-pixel and ball-by-ball alike; a new scene then draws again.
TEST_F(HeartSceneTest, ReleaseDeletesEveryGLObjectItMade) {
    scene_.reset();
    const std::vector<std::vector<GLuint>> before = liveObjectNames();
    scene_ = std::make_unique<HeartScene>();
    scene_->init();
    scene_->setBackgroundMode(BackgroundMode::kPerPixel);
    frame(64, 48, 0.5f);
    scene_->initUnsampledTextures();
    scene_->setBackgroundMode(BackgroundMode::kBallByBall);
    frame(64, 48, 0.5f);
    const std::vector<std::vector<GLuint>> built = liveObjectNames();
    std::size_t madeCount = 0;
    for (std::size_t kind = 0; kind < built.size(); ++kind) madeCount += built[kind].size() - before[kind].size();
    EXPECT_GT(madeCount, 10u);
    scene_.reset();
    EXPECT_EQ(liveObjectNames(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    scene_ = std::make_unique<HeartScene>();
    scene_->init();
    const std::vector<unsigned char> pixels = frame(64, 48, 0.0f);
    int red = 0;
    for (std::size_t p = 0; p < pixels.size(); p += 4) red += pixels[p] > 100 && pixels[p + 1] < 50;
    EXPECT_GT(red, 20);
}

}  // namespace
