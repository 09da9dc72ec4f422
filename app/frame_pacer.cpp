#include "app/frame_pacer.h"

#include <algorithm>
#include <cmath>

double frameInterval(const ScreensaverArgs& args) {
    int cap = args.mode == ScreensaverMode::Preview ? kPreviewMaxFps : kFullScreenMaxFps;
    if (args.maxFps >= 0) {
        cap = args.maxFps;
    } else if (args.frameDelayMicros >= 0) {
        return args.frameDelayMicros / 1e6;
    }
    return cap > 0 ? 1.0 / cap : 0.0;
}

namespace {

// Below this a refresh rate is no monitor's (Hz): Windows reports 1 for "the hardware's
// default", and a frame of that many refreshes would last a second.
constexpr double kLowestRefreshHz = 10.0;

}  // namespace

int refreshesPerFrame(double capInterval, double refreshHz) {
    if (!(capInterval > 0.0) || !(refreshHz >= kLowestRefreshHz)) return 0;
    // 59.94 Hz under a cap of 60: 0.999 refreshes, so 1; a cap of 1 frame a second at
    // 1000 Hz is 1000, well inside an int.
    return std::max(1, static_cast<int>(std::lround(refreshHz * capInterval)));
}

double pacedInterval(double capInterval, double refreshHz) {
    const int refreshes = refreshesPerFrame(capInterval, refreshHz);
    if (refreshes == 0) return std::max(capInterval, 0.0);
    return refreshes / refreshHz;
}

int swapIntervalFor(double capInterval, double refreshHz) {
    return std::max(1, refreshesPerFrame(capInterval, refreshHz));
}

double FramePacer::frameStarts(double now) {
    if (interval_ <= 0.0) return due_ = now;
    // A frame that starts more than an interval after it was due restarts the schedule
    // from the clock: drawn for now, not for a time already past.
    if (now - due_ > interval_) due_ = now;
    const double t = due_;
    due_ += interval_;
    return t;
}
