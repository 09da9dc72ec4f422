#include "platform/display_power.h"

namespace platform {

void allowDisplayPowerOff(GLFWwindow*) {}

}  // namespace platform
