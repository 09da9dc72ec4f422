#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "render/camera.h"
#include "render/frame_timer.h"
#include "render/multisample_target.h"
#include "render/scene_info.h"

class GLFWDrawableMesh;
class GLFWDrawableSky;
class HeartBallField;
class GLFWProgramRegistry;
class GLFWTexture;

// The ways the scene can draw the background of heart balls; the first two give the
// same picture.
enum class BackgroundMode {
    kPerPixel,    // per-pixel: the background shader tests every ball at every pixel of the rectangle
    kBallByBall,  // ball-by-ball: each ball only where its sphere can cover pixels
    kNone,        // none: no background (to measure the rest of the frame)
};

// The passes of a frame; a frame draws the background passes of its way only. Straight
// into its framebuffer a frame draws them in this order. With the hearts' box, the
// balls accumulate first, then the box is drawn (clear, background, hearts), then the
// rest of the frame (clear, background, in up to four strips: that pass ends once for
// each), then the box is resolved.
enum class FramePass {
    kClear,       // colour and depth
    kPerPixel,    // per-pixel: the background shader over the rectangle
    kAccumulate,  // ball-by-ball: the balls into their accumulation target
    kComposite,   // ball-by-ball: the accumulated balls over the frame
    kHearts,      // the two hearts
    kResolve,     // the hearts' samples resolved into the frame
};

// The heart scene of one drawing surface: built once for its window's context (init),
// told the surface's size (reshape), asked for one frame at a time (draw). It owns its
// programs, camera, scene info, textures, drawables and frame timer. Every call needs
// the context current that init was called with, in the render window's fixed state.
//
// Only the hearts' edges need several samples a pixel: the background gives each pixel
// one colour. Into a single-sample framebuffer the scene draws the background outside
// the hearts' box on the screen, and the box (background, then hearts) into a
// multisampled target at the same window coordinates, resolved into the frame: the
// picture of the whole frame drawn multisampled, at the cost of the box's samples.
class HeartScene {
public:
    HeartScene();
    // Deletes every GL object the scene made; the context must still be current.
    ~HeartScene();
    HeartScene(const HeartScene&) = delete;
    HeartScene& operator=(const HeartScene&) = delete;

    // Builds the programs and drawables, and the background objects of the build's way:
    // all that a frame draws with. Once, with the entry points loaded.
    void init();
    // Makes the two mip-mapped textures, which no frame samples (about 7 ms at the start
    // on a software renderer); the program calls it once its first frame is on the
    // screen, so that the first frame does not wait for them. Once is enough: later calls
    // do nothing. The context must be current.
    void initUnsampledTextures();
    // The surface is `width` x `height` pixels from the next frame on. A height of 0
    // (a minimised window) keeps the last width-to-height ratio. What follows from the
    // size is worked out here, once: the projection, the background's viewport size and
    // whether the background rectangle covers the viewport.
    void reshape(int width, int height);
    // Stores `t` (seconds) as the scene's time and draws the frame for it into the
    // framebuffer bound for drawing, timed by the frame timer. A single-sample
    // framebuffer gets the hearts at heartSamples() samples a pixel through the
    // multisampled target; a multisampled one gets the whole frame at its own samples.
    void draw(double t);
    // The same for a time whose terms (timeTermsAt) were worked out elsewhere.
    void draw(const TimeTerms& terms);

    // The samples a pixel of the hearts' edges in a single-sample framebuffer (4, as the
    // screen had, by default); 0 or 1 draws them straight into it, one sample a pixel.
    // A change makes the multisampled target afresh at the next frame that needs it.
    void setHeartSamples(int samples) {
        if (samples != heartSamples_) {
            heartsTarget_.reset();
            heartsReach_[0] = heartsReach_[1] = 0;
        }
        heartSamples_ = samples;
    }
    int heartSamples() const { return heartSamples_; }
    // The box that the last frame drew multisampled (empty: none), in window coordinates.
    const PixelBox& heartsBox() const { return heartsBox_; }

    // The way of drawing the background from the next frame on. init starts with the
    // build's way and makes only its objects; another way's are made when it is first
    // chosen.
    void setBackgroundMode(BackgroundMode mode);
    // While the background is drawn ball-by-ball: the floating-point texture that the
    // balls of the last frame accumulated in (for checks of its values); else 0.
    unsigned int backgroundAccumulationTexture() const;

    // Called as each pass of every later frame ends (an empty one: nothing is called),
    // to measure where a frame's time goes.
    void setPassListener(std::function<void(FramePass)> listener) { passListener_ = std::move(listener); }

    const FrameTimer& frameTimer() const { return frameTimer_; }
    const GLFWSceneInfo& sceneInfo() const { return sceneInfo_; }

private:
    // The size's consequences (see reshape), for the size and ratio last given.
    void applySize();
    // Draws the frame for the scene info's time terms.
    void drawFrame();
    // The ball-by-ball background's balls into their target (other ways: nothing).
    void accumulateBackground();
    // The background's pass into the framebuffer bound for drawing, within the scissor
    // box where the scissor test is on.
    void drawBackground(const Matrix4f& projectionView, bool coversViewport);
    // The two hearts, posed by `models`, into the framebuffer bound for drawing.
    void drawHearts(const Matrix4f& projectionView, const Matrix4f (&models)[2]);

    // The surface's size: the scene info's viewport, which reshape sets.
    int width() const { return static_cast<int>(sceneInfo_.getViewportWidth()); }
    int height() const { return static_cast<int>(sceneInfo_.getViewportHeight()); }

    float aspect_ = 0.0f;
    // Whether the ball-by-ball background's rectangle covers the viewport at this size.
    bool backgroundCoversViewport_ = false;
    FrameTimer frameTimer_;
    GLFWSceneInfo sceneInfo_{0.0f};
    GLFWCamera camera_{0.0f, 0.0f, 100.0f};
    std::unique_ptr<GLFWProgramRegistry> registry_;
    std::unique_ptr<GLFWTexture> textures_[2];
    std::unique_ptr<GLFWDrawableSky> background_;
    std::unique_ptr<HeartBallField> ballField_;
    std::unique_ptr<GLFWDrawableMesh> hearts_[2];
    // The heart mesh's distinct corners (x, y, z, object space), for the box the hearts
    // cover on the screen.
    std::vector<float> heartCorners_;
    int heartSamples_ = 4;
    std::unique_ptr<MultisampleTarget> heartsTarget_;
    // The hearts' target's width and height: the farthest corner of a box so far, and
    // some room; 0 until a frame sizes it.
    int heartsReach_[2] = {0, 0};
    PixelBox heartsBox_;
    BackgroundMode backgroundMode_ = BackgroundMode::kNone;
    std::function<void(FramePass)> passListener_;

    void passEnded(FramePass pass) {
        if (passListener_) passListener_(pass);
    }
};
