/*
 * Ends the process through std::exit, so normal exit handling runs.
 */
#include <cstdlib>

#include "platform/process.h"

namespace platform {

void exitProcess(int code) {
    std::exit(code);
}

}  // namespace platform
