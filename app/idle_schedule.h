#pragma once

// Decides, for the self-timed run, when the scene shows and when it goes, from what the
// idle source and the blockers say. It keeps no clock of its own: every call is told the
// time (seconds on one steady clock).
//
// The scene shows when the source says the session is idle, nothing blocks, and the
// delay has passed since the last block ended (a block that ends counts the delay anew,
// never shows at once); or when it is asked for. It goes at any activity after it
// showed, and while a blocker that hides shown scenes blocks. Once gone it waits for
// activity before idleness counts again: a session still idle behind a scene that the
// user ended, or the desktop's shield took, stays so.
class IdleSchedule {
public:
    explicit IdleSchedule(double delaySeconds) : delay_(delaySeconds) {}

    // What the idle source says: idle or not, and how much activity it has seen.
    void sourceSays(bool idle, unsigned long activityCount, double now);
    // What the blockers say together: whether any blocks, and whether any of those that
    // block hides a scene already shown.
    void blockersSay(bool blocked, bool hidesShown, double now);
    // The scene is asked for at once (SIGUSR1).
    void showAsked();
    // The scene showed, or went (whatever ended it).
    void shown();
    void hidden();

    // Whether the scene should show now.
    bool wantsShown(double now) const;
    // Seconds from `now` until wantsShown may change without news; negative for never.
    double nextChangeIn(double now) const;

private:
    bool activitySinceShown() const { return activity_ > activityAtShow_; }

    double delay_;
    bool sourceIdle_ = false;
    unsigned long activity_ = 0;
    bool blocked_ = false;
    bool shielded_ = false;
    // When the last block ended; the delay counts from it. Negative before any.
    double unblockedAt_ = -1.0;
    bool asked_ = false;
    bool showing_ = false;
    // The activity count when the scene last showed.
    unsigned long activityAtShow_ = 0;
    // After the scene went: the activity count that idleness waits to see passed.
    bool awaitsActivity_ = false;
};
