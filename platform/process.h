#pragma once

namespace platform {

// Ends the process at once with `code`, without closing windows or the window library.
[[noreturn]] void exitProcess(int code);

}  // namespace platform
