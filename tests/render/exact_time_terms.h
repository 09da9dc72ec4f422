#pragma once
// The scene's time terms worked out apart from the scene's own code, in long double
// (64-bit significands on x86) and with exact reduction (fmodl), for the checks that the
// time terms, and the pictures drawn from them, are the ones exact arithmetic gives. The
// rates are the shaders' and the hearts' numbers as written: the balls turn by
// -0.3 x (0.12, 0.18) and rise by -0.3 x -0.2 a second, and the background shader's
// angles are its float 6.2831 times the turn; the hearts sway with sin(2 t) and
// sin(1.8 t).
#include <cmath>

#include "render/time_terms.h"

namespace exact {

constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;

// The turn's period: the angles repeat when 6.2831f x the turn grows by 2 pi.
inline long double turnPeriod() {
    return kTwoPi / static_cast<long double>(6.2831f);
}

// `rate` x `seconds` taken modulo `period`, in [0, period).
inline long double modulo(long double seconds, long double rate, long double period) {
    const long double r = std::fmod(rate * seconds, period);
    return r < 0 ? r + period : r;
}

inline TimeTerms terms(long double seconds) {
    TimeTerms t;
    t.ballTurnX = static_cast<float>(modulo(seconds, -0.036L, turnPeriod()));
    t.ballTurnY = static_cast<float>(modulo(seconds, -0.054L, turnPeriod()));
    t.ballRise = static_cast<float>(modulo(seconds, 0.06L, 1.0L));
    t.sway2 = static_cast<float>(std::sin(modulo(seconds, 2.0L, kTwoPi)));
    t.sway18 = static_cast<float>(std::sin(modulo(seconds, 1.8L, kTwoPi)));
    return t;
}

// The terms as a float of seconds gave them: every product in single precision, none
// reduced (the shader multiplied and took fract of these itself).
inline TimeTerms fromFloatSeconds(double seconds) {
    const float time = static_cast<float>(seconds);
    const float t = -time * 0.3f;
    TimeTerms terms;
    terms.ballTurnX = t * 0.12f;
    terms.ballTurnY = t * 0.18f;
    terms.ballRise = -t * 0.2f;
    terms.sway2 = static_cast<float>(std::sin(static_cast<double>(2.0f * time)));
    terms.sway18 = static_cast<float>(std::sin(static_cast<double>(1.8f * time)));
    return terms;
}

// How far `a` lies from `b` modulo `period`: the smallest |a - b - k period|.
inline double apart(double a, double b, double period) {
    const double d = std::fmod(a - b, period);
    return std::fmin(std::fabs(d), period - std::fabs(d));
}

}  // namespace exact
