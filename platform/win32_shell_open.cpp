#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "platform/shell_open.h"

namespace platform {

bool openAddress(const char* address) {
    HINSTANCE result = ShellExecuteA(GetActiveWindow(), "open", address, nullptr, nullptr,
                                     SW_SHOWNORMAL);
    // ShellExecute reports success with a value greater than 32.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

}  // namespace platform
