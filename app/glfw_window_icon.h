#pragma once
#include <GLFW/glfw3.h>

// The 64 × 64 window icon, red-green-blue-alpha rows from the top, built once from the
// column-major pixel table (the first 64 entries are the first column, top to bottom).
GLFWimage windowIconImage();
