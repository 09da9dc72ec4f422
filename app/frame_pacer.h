#pragma once
#include "app/screensaver_args.h"

// The frames a second a run keeps to unless told otherwise: in a preview, and
// everywhere else. Full screen the cap is only about that: see pacedInterval.
constexpr int kPreviewMaxFps = 30;
constexpr int kFullScreenMaxFps = 60;

// The seconds from one frame to the next that `args` asks for, 0 for no cap: the
// frame-rate cap when given, else the delay when given, else the mode's default.
double frameInterval(const ScreensaverArgs& args);

// The refreshes of a monitor that refreshes `refreshHz` times a second that one frame
// lasts under a cap of `capInterval` seconds a frame: the whole number nearest to the
// cap, at least 1 (144 Hz under 1/60 s: 2). 0 when nothing is known to pace by: no cap
// (`capInterval` 0), or a refresh rate of 0 (unknown; a virtual display reports it) or
// another below any monitor's (Windows reports 1 for "the hardware's default").
// The one rule for every window route: what it paces by (a timer, the swap interval,
// the compositor's frame callbacks) is its own.
int refreshesPerFrame(double capInterval, double refreshHz);

// The seconds from one frame to the next under a cap of `capInterval` seconds on a
// monitor that refreshes `refreshHz` times a second: refreshesPerFrame whole refresh
// periods, so every frame stays on screen equally long (a cap of 60 at 144 Hz would
// show frames for 2, 3, 2, 3 refreshes: 72 frames a second at 2 each instead); the cap
// itself when the refresh rate is unknown; 0 for no cap.
double pacedInterval(double capInterval, double refreshHz);

// The swap interval of the window that shows frames paced by pacedInterval:
// refreshesPerFrame, or 1 (every vertical blank) when that is 0.
int swapIntervalFor(double capInterval, double refreshHz);

// The times of the loop's frames, for a frame interval: each frame is drawn for the
// time it will be shown, the previous frame's plus one interval, so motion steps evenly
// however long each frame takes to draw; frames that come more than an interval late
// move the schedule to the clock rather than making the next ones hurry to catch up.
// Times are seconds on one clock.
class FramePacer {
public:
    // `interval` seconds from one frame to the next; 0 (or less): no cap, every frame
    // is due at once and drawn for the time it starts.
    explicit FramePacer(double interval) : interval_(interval) {}

    // From the next frame on, `interval` seconds from one frame to the next (the
    // monitor's refresh rate changed).
    void setInterval(double interval) { interval_ = interval; }
    double interval() const { return interval_; }
    // Starts the schedule afresh at `now`: the next frame is due at once and drawn for
    // `now` (the first one, and the first after a time nothing could be drawn).
    void restart(double now) { due_ = now; }
    // A frame starts at `now`: returns the time it is drawn for, and plans the next one
    // an interval later.
    double frameStarts(double now);
    // When the next frame is due: the time it will be drawn for.
    double due() const { return due_; }
    bool capped() const { return interval_ > 0.0; }

private:
    double interval_;
    double due_ = 0.0;
};
