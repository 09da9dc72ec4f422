#pragma once

// Decisions fixed when the program is built. Both branches of each stay compiled.
namespace buildswitch {
constexpr bool kSizeFromMonitor = true;     // else always 800 × 600
constexpr bool kFullScreen = true;          // else an ordinary window of the same size
constexpr bool kRobustnessHint = true;      // lose the context on reset
constexpr bool kWindowIcon = true;
constexpr bool kShowGLInfo = false;         // GL information message at start-up
constexpr bool kExitOnKey = true;           // else key events are ignored
constexpr bool kMultisample = true;
constexpr bool kLineSmooth = true;
constexpr bool kPolygonSmooth = true;
constexpr bool kHiddenCursor = true;
constexpr bool kFrameStatsMessage = false;  // statistics after the first frame, then exit
constexpr bool kBallByBallBackground = true;  // else per-pixel: every ball tested at every pixel
}  // namespace buildswitch
