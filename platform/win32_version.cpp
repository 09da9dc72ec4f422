#include <windows.h>

#include "platform/version.h"

namespace platform {

int osVersionNumber() {
    // NOTE: without a manifest naming newer systems GetVersion reports 6.2 at most,
    // which is all the size rule asks about (6.0 and later).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    DWORD version = GetVersion();
#pragma GCC diagnostic pop
    int major = static_cast<int>(version & 0xFF);
    int minor = static_cast<int>((version >> 8) & 0xFF);
    return major * 10 + minor;
}

}  // namespace platform
