/*
 * Reports a fixed version number, 100, whatever system it runs on.
 */
#include "platform/version.h"

namespace platform {

int osVersionNumber() {
    return 100;
}

}  // namespace platform
