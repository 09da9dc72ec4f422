#include <windows.h>

#include "platform/user_settings.h"

namespace platform {

std::string readUserSetting(const char* name) {
    char value[256] = {};
    DWORD size = sizeof value;
    // RRF_RT_REG_SZ: a value of another type is not a setting of ours.
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Vestrelle", name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::string();
    return std::string(value);
}

}  // namespace platform
