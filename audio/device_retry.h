#pragma once
#include <cstdint>
#include <functional>

namespace audio {

// Result codes of device creation that mean "try again shortly": the device is in use
// by someone else, or its driver is not there yet.
constexpr std::int32_t kDeviceAllocated = static_cast<std::int32_t>(0x8878000Au);
constexpr std::int32_t kDeviceNoDriver = static_cast<std::int32_t>(0x88780078u);

// At most this many creation attempts, with this many milliseconds before each retry.
constexpr int kDeviceAttempts = 10;
constexpr unsigned kDeviceRetryDelayMs = 500;

// Calls `create` until it answers anything but kDeviceAllocated or kDeviceNoDriver, at
// most kDeviceAttempts times, calling `wait(kDeviceRetryDelayMs)` before each retry.
// Returns the last answer (0 or another success code when the device was made).
std::int32_t createDeviceWithRetry(const std::function<std::int32_t()>& create,
                                   const std::function<void(unsigned)>& wait);

}  // namespace audio
