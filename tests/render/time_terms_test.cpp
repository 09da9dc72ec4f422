// The time terms against the same terms worked out in long double with exact reduction:
// from the first seconds to years, each term is within a few float steps of the exact
// one (modulo its period), where a float of seconds loses whole frames.
#include "render/time_terms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/exact_time_terms.h"

namespace {

// How far each term lies from the exact one: the turn and the rise modulo their periods,
// the sway as it is.
struct TermErrors {
    double turnX, turnY, rise, sway2, sway18;
};

TermErrors errors(const TimeTerms& got, long double seconds) {
    const TimeTerms want = exact::terms(seconds);
    const double period = static_cast<double>(exact::turnPeriod());
    return {exact::apart(got.ballTurnX, want.ballTurnX, period), exact::apart(got.ballTurnY, want.ballTurnY, period),
            exact::apart(got.ballRise, want.ballRise, 1.0), std::fabs(got.sway2 - want.sway2),
            std::fabs(got.sway18 - want.sway18)};
}

// The seconds of a run: its start, the frames of the first minutes, an hour, three days,
// a week and a frame after it, 10^7 s, a year, ten years; and a time before the start.
const double kTimes[] = {0.0,       1.0 / 60.0,        1.7,  3.25, 10.0, 33.3, 100.0, 3600.0, 259200.0,
                         604800.0, 604800.0 + 1 / 60.0, 1e7, 1e7 + 1 / 60.0, 31557600.0, 315576000.0, -2.5};

TEST(TimeTerms, EveryTermIsTheExactOneAtAnyRunLength) {
    // A float step of numbers below 1 (the reduced terms) is at most 6e-8.
    constexpr double kTolerance = 2e-7;
    for (double t : kTimes) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const TimeTerms got = timeTermsAt(t);
        const TermErrors e = errors(got, t);
        EXPECT_LE(e.turnX, kTolerance);
        EXPECT_LE(e.turnY, kTolerance);
        EXPECT_LE(e.rise, kTolerance);
        EXPECT_LE(e.sway2, kTolerance);
        EXPECT_LE(e.sway18, kTolerance);
        // Reduced: the turn within half a period of zero, the rise a phase.
        EXPECT_LE(std::fabs(got.ballTurnX), ballTurnPeriod() / 2 + 1e-6);
        EXPECT_LE(std::fabs(got.ballTurnY), ballTurnPeriod() / 2 + 1e-6);
        EXPECT_GE(got.ballRise, 0.0f);
        EXPECT_LE(got.ballRise, 1.0f);
    }
}

// The period that reduces the turn is the one of the shader's angles: 6.2831f times it is
// 2 pi.
TEST(TimeTerms, TheTurnsPeriodIsTheShadersAngles) {
    EXPECT_NEAR(ballTurnPeriod() * static_cast<double>(6.2831f), 2.0 * 3.14159265358979323846, 1e-15);
    EXPECT_NEAR(ballTurnPeriod(), static_cast<double>(exact::turnPeriod()), 1e-15);
}

// In the first seconds each term is the product it always was (the turn until it
// reaches half a period, the rise until it reaches 1): short runs look as they did.
TEST(TimeTerms, ShortRunsKeepThePlainProducts) {
    for (double t : {0.0, 1.0 / 60.0, 1.7, 3.25, 8.0}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        const TimeTerms got = timeTermsAt(t);
        EXPECT_FLOAT_EQ(got.ballTurnX, static_cast<float>(-0.036 * t));
        EXPECT_FLOAT_EQ(got.ballTurnY, static_cast<float>(-0.054 * t));
        EXPECT_FLOAT_EQ(got.ballRise, static_cast<float>(0.06 * t));
        EXPECT_FLOAT_EQ(got.sway2, static_cast<float>(std::sin(2.0 * t)));
        EXPECT_FLOAT_EQ(got.sway18, static_cast<float>(std::sin(1.8 * t)));
    }
}

// Frames a 60th of a second apart move every term by what a 60th of a second moves it,
// a week and 10^7 s in as in the first seconds; the terms of a float of seconds stand
// still for three frames in four a week in (the check has teeth).
TEST(TimeTerms, ConsecutiveFramesMoveByAFramesWorth) {
    const double frame = 1.0 / 60.0;
    for (double start : {10.0, 604800.0, 1e7}) {
        SCOPED_TRACE(testing::Message() << "from t = " << start);
        int floatStill = 0;
        for (int k = 0; k < 8; ++k) {
            const double t = start + k * frame;
            const TimeTerms a = timeTermsAt(t);
            const TimeTerms b = timeTermsAt(t + frame);
            EXPECT_NEAR(exact::apart(b.ballRise, a.ballRise, 1.0), 0.06 * frame, 1e-6);
            EXPECT_NEAR(exact::apart(b.ballTurnX, a.ballTurnX, ballTurnPeriod()), 0.036 * frame, 1e-6);
            EXPECT_NEAR(exact::apart(b.ballTurnY, a.ballTurnY, ballTurnPeriod()), 0.054 * frame, 1e-6);
            const TimeTerms fa = exact::fromFloatSeconds(t);
            const TimeTerms fb = exact::fromFloatSeconds(t + frame);
            floatStill += fa.ballRise == fb.ballRise;
        }
        if (start > 1e5) EXPECT_GE(floatStill, 4);
        else EXPECT_EQ(floatStill, 0);
    }
}

}  // namespace
