#include "render/time_terms.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;
// The background shader multiplies the turn by this float to make its angles.
constexpr float kTurnToAngle = 6.2831f;

// How fast each term moves, a second: the balls turn by -0.3 x (0.12, 0.18) and rise by
// 0.3 x 0.2 of their field; the hearts sway at 2 and 1.8 radians.
constexpr double kBallTurnRateX = -0.3 * 0.12;
constexpr double kBallTurnRateY = -0.3 * 0.18;
constexpr double kBallRiseRate = 0.3 * 0.2;
constexpr double kSway2Rate = 2.0;
constexpr double kSway18Rate = 1.8;

// `rate` x `seconds` less the whole periods in it: within half a period of zero. Below
// half a period it is the product itself, so short runs keep their values.
double reduced(double seconds, double rate, double period) {
    const double value = rate * seconds;
    return value - period * std::nearbyint(value / period);
}

// The fractional part of `rate` x `seconds`, in [0, 1).
double phase(double seconds, double rate) {
    const double value = rate * seconds;
    const double fraction = value - std::floor(value);
    return fraction < 1.0 ? fraction : 0.0;
}

}  // namespace

double ballTurnPeriod() {
    return kTwoPi / static_cast<double>(kTurnToAngle);
}

TimeTerms timeTermsAt(double seconds) {
    TimeTerms terms;
    // NOTE: the shader makes one quaternion of the two angles and turns by it. Half the
    // Y angle goes into the quaternion, so a whole period on Y changes its sign, which
    // leaves the rotation it makes as it was: one period serves both.
    const double turnPeriod = ballTurnPeriod();
    terms.ballTurnX = static_cast<float>(reduced(seconds, kBallTurnRateX, turnPeriod));
    terms.ballTurnY = static_cast<float>(reduced(seconds, kBallTurnRateY, turnPeriod));
    terms.ballRise = static_cast<float>(phase(seconds, kBallRiseRate));
    terms.sway2 = static_cast<float>(std::sin(reduced(seconds, kSway2Rate, kTwoPi)));
    terms.sway18 = static_cast<float>(std::sin(reduced(seconds, kSway18Rate, kTwoPi)));
    return terms;
}
