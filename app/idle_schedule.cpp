#include "app/idle_schedule.h"

void IdleSchedule::sourceSays(bool idle, unsigned long activityCount, double) {
    sourceIdle_ = idle;
    if (activityCount != activity_) {
        activity_ = activityCount;
        if (!showing_) {
            awaitsActivity_ = false;
            asked_ = false;
        }
    }
}

void IdleSchedule::blockersSay(bool blocked, bool hidesShown, double now) {
    if (blocked_ && !blocked) unblockedAt_ = now;
    blocked_ = blocked;
    shielded_ = blocked && hidesShown;
}

void IdleSchedule::showAsked() {
    asked_ = true;
    awaitsActivity_ = false;
}

void IdleSchedule::shown() {
    showing_ = true;
    activityAtShow_ = activity_;
}

void IdleSchedule::hidden() {
    showing_ = false;
    asked_ = false;
    // Activity that ended the scene and reached the source first has been seen already.
    awaitsActivity_ = !activitySinceShown();
}

bool IdleSchedule::wantsShown(double now) const {
    if (shielded_) return false;
    if (showing_) {
        if (activitySinceShown()) return false;
        // A scene asked for stays until activity; one shown for idleness goes with it.
        return asked_ || sourceIdle_;
    }
    if (asked_) return true;
    if (awaitsActivity_ || blocked_ || !sourceIdle_) return false;
    return unblockedAt_ < 0.0 || now - unblockedAt_ >= delay_;
}

double IdleSchedule::nextChangeIn(double now) const {
    if (showing_ || asked_ || awaitsActivity_ || blocked_ || !sourceIdle_ || unblockedAt_ < 0.0) return -1.0;
    const double left = unblockedAt_ + delay_ - now;
    return left > 0.0 ? left : -1.0;
}
