/*
 * Calls the creator again only while it answers busy or driver-missing.
 */
#include "audio/device_retry.h"

namespace audio {

std::int32_t createDeviceWithRetry(const std::function<std::int32_t()>& create,
                                   const std::function<void(unsigned)>& wait) {
    std::int32_t result = create();
    for (int attempt = 1; attempt < kDeviceAttempts; ++attempt) {
        // Any other answer, success or failure, is final: at most 10 calls and 9 waits.
        if (result != kDeviceAllocated && result != kDeviceNoDriver) break;
        wait(kDeviceRetryDelayMs);
        result = create();
    }
    return result;
}

}  // namespace audio
