/*
 * Flushes every C output stream, then ends the process with `code`.
 */
#include <windows.h>

#include <cstdio>

#include "platform/process.h"

namespace platform {

void exitProcess(int code) {
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
