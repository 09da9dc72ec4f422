#include <windows.h>

#include <string>

#include "platform/single_instance.h"

namespace platform {

bool claimSingleInstance(const char* name) {
    std::wstring wide(name, name + std::char_traits<char>::length(name));
    // Manual reset, not signalled: only the event's existence matters.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, wide.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (event) CloseHandle(event);
        return false;
    }
    return true;  // the handle stays open until the process ends
}

}  // namespace platform
