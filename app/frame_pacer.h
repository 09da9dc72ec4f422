#pragma once

// When the loop's next frame is due, for a frame-rate cap: frames start one interval
// apart, and a frame that came late moves the schedule rather than making the next
// ones hurry to catch up. Times are seconds on one clock.
class FramePacer {
public:
    // `interval` seconds from one frame to the next; 0 (or less): no cap, every frame
    // is due at once.
    explicit FramePacer(double interval) : interval_(interval) {}

    // Starts the schedule afresh at `now`: the next frame is due at once (the first one,
    // and the first after a time nothing could be drawn).
    void restart(double now) { due_ = now; }
    // A frame started at `start`; returns when the next one is due.
    double frameStarted(double start);
    // When the next frame is due.
    double due() const { return due_; }
    bool capped() const { return interval_ > 0.0; }

private:
    double interval_;
    double due_ = 0.0;
};
