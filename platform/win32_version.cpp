#include <windows.h>

#include "platform/version.h"

namespace platform {

int osVersionNumber() {
    // NOTE: GetVersion reports a system newer than 8 only when the manifest names it
    // (it names 10 and 11: 10.0), and 6.2 otherwise; the size rule asks only about 6.0
    // and later.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    DWORD version = GetVersion();
#pragma GCC diagnostic pop
    int major = static_cast<int>(version & 0xFF);
    int minor = static_cast<int>((version >> 8) & 0xFF);
    return major * 10 + minor;
}

}  // namespace platform
