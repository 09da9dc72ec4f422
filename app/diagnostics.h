#pragma once
#include <string>


// "Float X: x\r\nFloat Y: y\r\nFloat Z: z" with the standard stream's default formatting.
std::string threeFloatsText(float x, float y, float z);

// Shows threeFloatsText in an "Info" box.
void showThreeFloats(float x, float y, float z);
