/*
 * Replays short stories of timed events against a fresh IdleSchedule with a 2-second delay. Each
 * Step feeds one input at its time: a source reading, a blocker state, a request, shown, hidden,
 * or nothing at all. After every step, both wantsShown and nextChangeIn are checked at that same
 * time. So each story pins down both the decision and the countdown to the next change.
 */
#include "app/idle_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kDelay = 2.0;

// One thing that happens at a time, and what the schedule should want right after it.
struct Step {
    double at;  // seconds
    // Look feeds nothing. It only queries the schedule at a later time, so that the passage of
    // time alone is checked.
    enum Kind { Source, Blockers, Ask, Shown, Hidden, Look } kind;
    bool flag = false;          // Source: idle; Blockers: blocked
    unsigned long count = 0;    // Source: activity count
    bool hides = false;         // Blockers: hides a shown scene
    bool wantsShown = false;    // what wantsShown answers right after the step
    // Every step that passes no value expects -1 here.
    double changeIn = -1.0;     // what nextChangeIn answers then
};

// These helpers fill the aggregate in field order. The shared flag means "idle" for a Source step
// and "blocked" for a Blockers step.
Step source(double at, bool idle, unsigned long activity, bool wants, double changeIn = -1.0) {
    return {at, Step::Source, idle, activity, false, wants, changeIn};
}
Step blockers(double at, bool blocked, bool hides, bool wants, double changeIn = -1.0) {
    return {at, Step::Blockers, blocked, 0, hides, wants, changeIn};
}
// Ask, Shown, Hidden and Look carry no data, so the flag, count and hides fields stay at their
// defaults.
Step event(double at, Step::Kind kind, bool wants, double changeIn = -1.0) {
    return {at, kind, false, 0, false, wants, changeIn};
}

struct Story {
    const char* name;
    std::vector<Step> steps;
};

TEST(IdleSchedule, ShowsAndHidesAsTheSessionGoes) {
    // Trace of the second story: idle with count 0 at 2 shows the scene, which is hidden at 3. At
    // 3.1 the source still says idle with count 0, and nothing is wanted. At 3.2 the count becomes
    // 1, and at 5.2, 2 s later, the source says idle and the scene is wanted again.
    const Story stories[] = {
        {"idle shows, activity hides, idle shows again",
         {source(0, false, 0, false), source(2, true, 0, true), event(2.1, Step::Shown, true),
          source(5, false, 1, false), event(5.1, Step::Hidden, false), source(7, true, 1, true)}},
        {"activity reaches the source after the scene ended by it",
         {source(2, true, 0, true), event(2, Step::Shown, true), event(3, Step::Hidden, false),
          source(3.1, true, 0, false), source(3.2, false, 1, false), source(5.2, true, 1, true)}},
        {"activity reaches the source before the scene ends",
         {source(2, true, 0, true), event(2, Step::Shown, true), source(3, false, 1, false),
          event(3.1, Step::Hidden, false), source(5, true, 1, true)}},
        {"a block keeps it from showing and the delay counts from its end",
         {blockers(0, true, false, false), source(2, true, 0, false), event(4, Step::Look, false),
          blockers(6, false, false, false, 2.0), event(7, Step::Look, false, 1.0),
          event(8, Step::Look, true)}},
        {"activity after a block ends: the source's own count rules",
         {blockers(0, true, false, false), source(2, true, 0, false), blockers(3, false, false, false, 2.0),
          source(4, false, 1, false), source(6, true, 1, true)}},
        {"a block that comes while shown leaves the scene",
         {source(2, true, 0, true), event(2, Step::Shown, true), blockers(3, true, false, true)}},
        {"a shield hides a shown scene, and nothing shows again without activity",
         {source(2, true, 0, true), event(2, Step::Shown, true), blockers(3, true, true, false),
          event(3.1, Step::Hidden, false), blockers(10, false, false, false), event(20, Step::Look, false),
          source(21, false, 1, false), source(23, true, 1, true)}},
        {"asked for while active: shows, and activity hides it",
         {source(0, false, 0, false), event(1, Step::Ask, true), event(1.1, Step::Shown, true),
          source(1.5, false, 0, true), source(2, false, 1, false), event(2.1, Step::Hidden, false),
          source(4, true, 1, true)}},
        {"asked for while blocked: shows",
         {blockers(0, true, false, false), event(1, Step::Ask, true)}},
        {"asked for under the shield: not while it stands",
         {blockers(0, true, true, false), event(1, Step::Ask, false), blockers(2, false, false, true)}},
        {"a showing that ended by itself waits for activity",
         {source(2, true, 0, true), event(2, Step::Shown, true), event(2.5, Step::Hidden, false),
          event(30, Step::Look, false)}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        // Each story builds its own schedule, so no state carries over from one story to the next.
        IdleSchedule schedule(kDelay);
        for (std::size_t i = 0; i < story.steps.size(); ++i) {
            const Step& step = story.steps[i];
            // The index and time in the trace point a failure to the step that caused it.
            SCOPED_TRACE("step " + std::to_string(i) + " at " + std::to_string(step.at));
            switch (step.kind) {
            case Step::Source: schedule.sourceSays(step.flag, step.count, step.at); break;
            case Step::Blockers: schedule.blockersSay(step.flag, step.hides, step.at); break;
            // Only Source and Blockers steps pass step.at. The schedule learns the time of the
            // other steps only through the queries below.
            case Step::Ask: schedule.showAsked(); break;
            case Step::Shown: schedule.shown(); break;
            case Step::Hidden: schedule.hidden(); break;
            case Step::Look: break;
            }
            EXPECT_EQ(schedule.wantsShown(step.at), step.wantsShown);
            // nextChangeIn is compared with floating-point tolerance because the expected values
            // come from subtracting times.
            EXPECT_DOUBLE_EQ(schedule.nextChangeIn(step.at), step.changeIn);
        }
    }
}

}  // namespace
