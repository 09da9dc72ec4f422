#include <windows.h>

#include <cctype>

#include "platform/user_settings.h"

namespace platform {

std::string readUserSetting(const char* name) {
    char value[256] = {};
    DWORD size = sizeof value;
    // RRF_RT_REG_SZ: a value of another type is not a setting of ours.
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Vestrelle", name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::string();
    // No settings dialog writes these values: they are typed by hand in the registry
    // editor, where "Primary" or a stray blank is an easy slip that must still count.
    std::string word(value);
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!word.empty() && isBlank(word.back())) word.pop_back();
    std::size_t first = 0;
    while (first < word.size() && isBlank(word[first])) ++first;
    word.erase(0, first);
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

}  // namespace platform
