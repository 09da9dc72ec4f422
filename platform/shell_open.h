#pragma once

namespace platform {

// Opens `address` with the system's handler for it (the default browser for a web
// address) without waiting for it. Returns false when the handler could not be started.
bool openAddress(const char* address);

}  // namespace platform
