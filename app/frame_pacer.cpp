#include "app/frame_pacer.h"

double FramePacer::frameStarted(double start) {
    if (interval_ <= 0.0) return due_ = start;
    // A frame that started more than an interval after it was due restarts the schedule
    // from itself.
    if (start - due_ > interval_) due_ = start;
    due_ += interval_;
    return due_;
}
