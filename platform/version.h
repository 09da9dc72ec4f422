#pragma once

namespace platform {

// The operating system's version as major × 10 + minor (Windows 6.1 gives 61).
// Linux has no older display rule to honour and reports 100.
int osVersionNumber();

}  // namespace platform
