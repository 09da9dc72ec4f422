#pragma once

// The scene's time as its shaders and its hearts read it. A float of seconds since the
// start steps by 31 ms after three days and 62 ms after a week, which would freeze most
// frames and throw the balls about: so the time stays in double precision, and each term
// that moves the picture is reduced in double, by its own period or as a phase, before
// it becomes a float. Every term is then as precise after any run as in the first
// seconds, and the picture is the one exact arithmetic gives.
struct TimeTerms {
    // The balls' turn before each ball's own share is added, in the background shader's
    // units (its angles are 6.2831 times these): -0.036 t and -0.054 t, each reduced by
    // the turn's period, 2 pi / 6.2831, to within half a period of zero.
    float ballTurnX = 0.0f;
    float ballTurnY = 0.0f;
    // How far the balls have risen, in heights of their field: the phase of 0.06 t, in
    // [0, 1).
    float ballRise = 0.0f;
    // The hearts' sway: sin(2 t) and sin(1.8 t).
    float sway2 = 0.0f;
    float sway18 = 0.0f;
};

// The terms for `seconds` since the start (any finite value, negative too).
TimeTerms timeTermsAt(double seconds);

// The period of the balls' turn in the background shader's units: its angles are
// 6.2831 (as a float, as the shader has it) times the turn, so they repeat when the turn
// grows by 2 pi / 6.2831.
double ballTurnPeriod();
