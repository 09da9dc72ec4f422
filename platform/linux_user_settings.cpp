/*
 * No user settings are stored here: every name yields an empty string.
 */
#include "platform/user_settings.h"

namespace platform {

std::string readUserSetting(const char*) {
    return std::string();
}

}  // namespace platform
