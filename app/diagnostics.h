#pragma once
#include <cstdint>
#include <string>

// "Float X: x\r\nFloat Y: y\r\nFloat Z: z" with the standard stream's default formatting.
std::string threeFloatsText(float x, float y, float z);

// Shows threeFloatsText in an "Info" box.
void showThreeFloats(float x, float y, float z);

// What the GL information message learns of the context and keeps.
struct GLContextDescription {
    std::int32_t glMajor = 0;
    std::int32_t glMinor = 0;
    std::int32_t glProfileMask = 0;
    std::int32_t glContextFlags = 0;
};

// The GL information message for the current context (entry points loaded); fills
// `context` with the version, profile mask and flags it read.
std::string glInfoText(GLContextDescription* context);

// Queries the current context and shows the GL information message in an "Info" box.
void showGLInfo(GLContextDescription* context);
