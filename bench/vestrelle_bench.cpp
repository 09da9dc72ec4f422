// Frame times of the real scene, drawn offscreen on the machine's OpenGL, one figure a
// line as "name value unit":
//   vestrelle-bench [--size WxH] [--frames N]
//     startup_*_ms         the parts of the way to the first frame: to main, window and
//                          context, setupScene, the first draw
//     first_frame_ms       process start to the first finished frame (setup included),
//                          with the background the build draws
//     order interleaved    the ways are measured in turn, frame by frame
//     frame_ms_<way>       median frame time (glFinish inside the measure) over N frames
//                          at a fixed sequence of times, for each way of drawing the
//                          background: per_pixel, ball_by_ball, none (the floor)
//     ratio_background     the same for the background alone (less frame_ms_none)
//     ratio R              frame_ms_per_pixel / frame_ms_ball_by_ball
//     pass_ms_<pass> T ms (S %)
//                          for the build's way, in a run of its own with glFinish after
//                          each pass: the median time of each pass (clear, per_pixel or
//                          accumulate and composite, hearts, resolve, and other: the rest
//                          of the frame) and its share of the sum of those medians
//     presented_frame_ms   the screensaver's own loop in a window of the size, with no
//     presented_fps        frame-rate cap, for a few seconds: the wall time per frame
//                          drawn, resolved and swapped, and frames per second
//     loop_ms_<stage> T ms (S %)
//                          the same loop's frame taken apart, in a run of its own with
//                          glFinish after each stage: the passes as above, swap (the
//                          window's picture handed to the display) and events
//   vestrelle-bench --soak N [--size WxH] [--background per_pixel|ball_by_ball|none]
//     renders N frames and prints the resident memory after the first 100 frames and at
//     the end, its growth (rss_growth_kb), the OpenGL errors raised and the frames whose
//     accumulated background held a value that is not finite. Exits 1 on any error or
//     non-finite value.
//   vestrelle-bench --max-fps N --seconds S [--size WxH]
//     runs the screensaver's own loop in a window of that size for S seconds with the
//     frame-rate cap N (0: none) and prints frames_per_second and
//     cpu_seconds_per_second (the process's processor time over the wall time).
// Needs an X display (Linux) for its windows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>

#include "app/application.h"
#include "base/build_switches.h"
#include "platform/process_stats.h"
#include "render/gl_loader.h"
#include "render/heart_scene.h"
#include "tools/offscreen_scene.h"
#include "tools/tool_args.h"
#include "gl_checks_api.h"

namespace {

struct Way {
    const char* name;
    BackgroundMode mode;
};
const Way kWays[] = {
    {"per_pixel", BackgroundMode::kPerPixel},
    {"ball_by_ball", BackgroundMode::kBallByBall},
    {"none", BackgroundMode::kNone},
};

// The times of the measured frames: spread over the balls' drift and turn.
double frameTime(int k) {
    return 0.5 + 1.37 * k;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double drawFinished(OffscreenScene& scene, double t) {
    const auto start = std::chrono::steady_clock::now();
    scene.draw(t);
    glFinish();
    return millisecondsSince(start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The ways are measured in turn, frame by frame (per_pixel, ball_by_ball, none,
// per_pixel, ...), so that a change in the machine's load falls on all of them alike.
int frameTimes(OffscreenScene& scene, int frames) {
    constexpr int kWayCount = sizeof(kWays) / sizeof(kWays[0]);
    for (const Way& way : kWays) {
        scene.scene().setBackgroundMode(way.mode);
        drawFinished(scene, 0.0f);  // the driver compiles its shader variants here
    }
    std::printf("order interleaved\n");
    std::vector<double> times[kWayCount];
    for (int k = 0; k < frames; ++k) {
        for (int w = 0; w < kWayCount; ++w) {
            scene.scene().setBackgroundMode(kWays[w].mode);
            times[w].push_back(drawFinished(scene, frameTime(k)));
        }
    }
    std::vector<double> medians;
    for (int w = 0; w < kWayCount; ++w) {
        medians.push_back(median(times[w]));
        std::printf("frame_ms_%s %.2f ms\n", kWays[w].name, medians.back());
    }
    std::fflush(stdout);
    // The background's own share: each way's time over the frame without it.
    std::printf("ratio_background %.1f\n", (medians[0] - medians[2]) / (medians[1] - medians[2]));
    std::printf("ratio %.1f\n", medians[0] / medians[1]);
    return 0;
}

// The passes of a frame in the order they are drawn, named for the bench's lines.
struct PassName {
    FramePass pass;
    const char* name;
};
const PassName kPassNames[] = {
    {FramePass::kClear, "clear"},           {FramePass::kPerPixel, "per_pixel"},
    {FramePass::kAccumulate, "accumulate"}, {FramePass::kComposite, "composite"},
    {FramePass::kHearts, "hearts"},         {FramePass::kResolve, "resolve"},
};
constexpr int kPassCount = sizeof(kPassNames) / sizeof(kPassNames[0]);

// Times the passes of a frame with glFinish as each ends. A pass that ends more than once
// in a frame (drawn in parts) counts as the sum of its parts.
struct PassClock {
    std::chrono::steady_clock::time_point mark;
    double frame[kPassCount] = {};
    bool seen[kPassCount] = {};
    double inPasses = 0.0;

    void startFrame() {
        for (int p = 0; p < kPassCount; ++p) frame[p] = 0.0, seen[p] = false;
        inPasses = 0.0;
        mark = std::chrono::steady_clock::now();
    }
    void passEnded(FramePass pass) {
        glFinish();
        const double ms = millisecondsSince(mark);
        for (int p = 0; p < kPassCount; ++p)
            if (kPassNames[p].pass == pass) frame[p] += ms, seen[p] = true;
        inPasses += ms;
        mark = std::chrono::steady_clock::now();
    }
    // Adds the frame's time of each pass it drew to `times`.
    void endFrame(std::vector<double>* times) const {
        for (int p = 0; p < kPassCount; ++p)
            if (seen[p]) times[p].push_back(frame[p]);
    }
};

// Each pass's median time for the build's way, measured with glFinish as each pass
// ends (which slows the frame a little: a run of its own), and its share of the sum of
// the medians; "other" is the frame's time outside its passes.
void passShares(OffscreenScene& scene, int frames) {
    scene.scene().setBackgroundMode(buildswitch::kBallByBallBackground ? BackgroundMode::kBallByBall
                                                                       : BackgroundMode::kPerPixel);
    std::vector<double> times[kPassCount + 1];
    PassClock clock;
    scene.scene().setPassListener([&](FramePass pass) { clock.passEnded(pass); });
    for (int k = 0; k < frames; ++k) {
        clock.startFrame();
        const auto start = std::chrono::steady_clock::now();
        scene.draw(frameTime(k));
        glFinish();
        clock.endFrame(times);
        times[kPassCount].push_back(millisecondsSince(start) - clock.inPasses);
    }
    scene.scene().setPassListener(nullptr);
    double medians[kPassCount + 1] = {};
    double sum = 0.0;
    for (int p = 0; p <= kPassCount; ++p) {
        if (!times[p].empty()) medians[p] = median(times[p]);
        sum += medians[p];
    }
    for (int p = 0; p <= kPassCount; ++p) {
        if (times[p].empty()) continue;
        std::printf("pass_ms_%s %.2f ms (%.0f %%)\n", p < kPassCount ? kPassNames[p].name : "other", medians[p],
                    100.0 * medians[p] / sum);
    }
}

// Whether every value of the accumulated background is finite (true when there is none).
bool backgroundFinite(OffscreenScene& scene, int width, int height, std::vector<float>* values) {
    const GLuint texture = scene.scene().backgroundAccumulationTexture();
    if (texture == 0) return true;
    values->resize(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, values->data());
    return std::all_of(values->begin(), values->end(), [](float v) { return std::isfinite(v); });
}

int soak(OffscreenScene& scene, int frames, int width, int height) {
    constexpr int kSettleFrames = 100;
    long settled = -1;
    long errors = 0;
    long nonFinite = 0;
    std::vector<float> values;
    for (int k = 0; k < frames; ++k) {
        scene.draw(k / 60.0);
        glFinish();
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            if (errors++ == 0) std::fprintf(stderr, "vestrelle-bench: GL error 0x%04x at frame %d\n", error, k);
        }
        if (!backgroundFinite(scene, width, height, &values)) ++nonFinite;
        if (k + 1 == std::min(kSettleFrames, frames)) settled = platform::residentMemoryKb();
    }
    const long end = platform::residentMemoryKb();
    std::printf("frames %d\n", frames);
    std::printf("rss_after_%d_frames_kb %ld kB\n", std::min(kSettleFrames, frames), settled);
    std::printf("rss_end_kb %ld kB\n", end);
    std::printf("rss_growth_kb %ld\n", end - settled);
    std::printf("gl_errors %ld\n", errors);
    std::printf("non_finite_frames %ld\n", nonFinite);
    return errors == 0 && nonFinite == 0 ? 0 : 1;
}

// The loop's run settings: the screensaver in a window of its own of the size, with the
// frame-rate cap `maxFps` (0: none), for `seconds`.
ScreensaverArgs loopArgs(int width, int height, int maxFps, double seconds) {
    ScreensaverArgs args;
    args.mode = ScreensaverMode::Run;
    args.maxFps = maxFps;
    args.ownWindowWidth = width;
    args.ownWindowHeight = height;
    args.seconds = seconds;
    return args;
}

// The frame as the screensaver presents it: its own loop, uncapped, in a window of the
// size, for a few seconds; then, in a run of its own with glFinish after each stage, the
// median time of each of the frame's passes, of the swap and of the events, and each
// one's share of their sum.
void presentedFrames(int width, int height) {
    constexpr double kSeconds = 4.0;
    constexpr int kStageFrames = 15;
    GLFWApplication application(loopArgs(width, height, 0, kSeconds));
    application.setupScene();
    application.step();  // the driver compiles its shader variants here
    const std::uint64_t before = application.framesDrawn;
    const auto start = std::chrono::steady_clock::now();
    application.runFrames();
    const double wall = millisecondsSince(start) / 1000.0;
    const double fps = static_cast<double>(application.framesDrawn - before) / wall;
    std::printf("presented_frame_ms %.1f ms\n", 1000.0 / fps);
    std::printf("presented_fps %.1f\n", fps);
    std::fflush(stdout);

    // The stages after the passes: the swap, then the events.
    constexpr int kSwap = kPassCount + 0;
    constexpr int kEvents = kPassCount + 1;
    std::vector<double> times[kPassCount + 2];
    PassClock clock;
    Surface& surface = *application.surfaces().front();
    surface.scene()->setPassListener([&](FramePass pass) { clock.passEnded(pass); });
    for (int k = 0; k < kStageFrames; ++k) {
        clock.startFrame();
        surface.drawScene(frameTime(k));
        clock.endFrame(times);
        auto mark = std::chrono::steady_clock::now();
        surface.present();
        glFinish();
        times[kSwap].push_back(millisecondsSince(mark));
        mark = std::chrono::steady_clock::now();
        glfwPollEvents();
        times[kEvents].push_back(millisecondsSince(mark));
    }
    surface.scene()->setPassListener(nullptr);
    double medians[kPassCount + 2] = {};
    double sum = 0.0;
    for (int s = 0; s < kPassCount + 2; ++s) {
        if (!times[s].empty()) medians[s] = median(times[s]);
        sum += medians[s];
    }
    for (int s = 0; s < kPassCount + 2; ++s) {
        if (times[s].empty()) continue;
        const char* name = s == kSwap ? "swap" : s == kEvents ? "events" : kPassNames[s].name;
        std::printf("loop_ms_%s %.2f ms (%.0f %%)\n", name, medians[s], 100.0 * medians[s] / sum);
    }
}

int runLoop(int width, int height, int maxFps, double seconds) {
    GLFWApplication application(loopArgs(width, height, maxFps, seconds));
    application.setupScene();
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = platform::processCpuSeconds();
    application.runFrames();
    const double wall = millisecondsSince(wallStart) / 1000.0;
    const double cpu = platform::processCpuSeconds() - cpuStart;
    std::printf("size %dx%d\n", width, height);
    std::printf("max_fps %d\n", maxFps);
    std::printf("frames %llu\n", static_cast<unsigned long long>(application.framesDrawn));
    std::printf("frames_per_second %.1f\n", static_cast<double>(application.framesDrawn) / wall);
    std::printf("cpu_seconds_per_second %.2f\n", cpu / wall);
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: vestrelle-bench [--size WxH] [--frames N]\n"
                 "       vestrelle-bench --soak N [--size WxH] [--background per_pixel|ball_by_ball|none]\n"
                 "       vestrelle-bench --max-fps N --seconds S [--size WxH]\n");
    return 2;
}

bool parseCount(const char* text, int* count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > 100000000) return false;
    *count = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1080, frames = 9, soakFrames = 0;
    int maxFps = -1, seconds = 0;
    const Way* soakWay = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        if (!value) return usage();
        if (std::strcmp(arg, "--size") == 0) {
            if (!parseSize(value, &width, &height)) return usage();
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (!parseCount(value, &frames)) return usage();
        } else if (std::strcmp(arg, "--soak") == 0) {
            if (!parseCount(value, &soakFrames)) return usage();
        } else if (std::strcmp(arg, "--seconds") == 0) {
            if (!parseCount(value, &seconds)) return usage();
        } else if (std::strcmp(arg, "--max-fps") == 0) {
            maxFps = std::strcmp(value, "0") == 0 ? 0 : -1;
            if (maxFps < 0 && !parseCount(value, &maxFps)) return usage();
        } else if (std::strcmp(arg, "--background") == 0) {
            for (const Way& way : kWays)
                if (std::strcmp(value, way.name) == 0) soakWay = &way;
            if (!soakWay) return usage();
        } else {
            return usage();
        }
    }

    if (seconds > 0 || maxFps >= 0) {
        if (seconds <= 0 || maxFps < 0) return usage();
        return runLoop(width, height, maxFps, seconds);
    }

    const double atMain = platform::secondsSinceProcessStart();
    OffscreenScene scene(width, height);
    if (!scene.isReady()) {
        std::fprintf(stderr, "vestrelle-bench: %s\n", scene.error());
        return 1;
    }
    const double atContext = platform::secondsSinceProcessStart();
    scene.setup();
    const double atSetup = platform::secondsSinceProcessStart();
    if (soakFrames > 0) {
        if (soakWay) scene.scene().setBackgroundMode(soakWay->mode);
        return soak(scene, soakFrames, width, height);
    }
    scene.draw(0.0f);
    glFinish();
    const double atFirstFrame = platform::secondsSinceProcessStart();
    std::printf("size %dx%d\n", width, height);
    std::printf("background_default %s\n", buildswitch::kBallByBallBackground ? "ball_by_ball" : "per_pixel");
    // The way there: process start to main, window and context, setupScene, first draw.
    std::printf("startup_to_main_ms %.0f ms\n", atMain * 1000.0);
    std::printf("startup_context_ms %.0f ms\n", (atContext - atMain) * 1000.0);
    std::printf("startup_setup_ms %.0f ms\n", (atSetup - atContext) * 1000.0);
    std::printf("startup_first_draw_ms %.0f ms\n", (atFirstFrame - atSetup) * 1000.0);
    std::printf("first_frame_ms %.0f ms\n", atFirstFrame * 1000.0);
    std::fflush(stdout);
    const int result = frameTimes(scene, frames);
    passShares(scene, frames);
    std::fflush(stdout);
    presentedFrames(width, height);
    return result;
}
