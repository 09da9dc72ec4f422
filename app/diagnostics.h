#pragma once
#include <string>

// Message-box captions shared by every part of the program.
namespace caption {
constexpr const char* kInfo = "Info";    // diagnostic information
constexpr const char* kDebug = "Debug";  // failures of the program's own start-up steps
constexpr const char* kError = "Error";  // the window library's error descriptions
}  // namespace caption

// "Float X: x\r\nFloat Y: y\r\nFloat Z: z" with the standard stream's default formatting.
std::string threeFloatsText(float x, float y, float z);

// Shows threeFloatsText in an "Info" box.
void showThreeFloats(float x, float y, float z);
