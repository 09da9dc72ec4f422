// The rule for making the sound device: retry only while it is busy or has no driver,
// waiting before each retry, ten attempts at most.
#include "audio/device_retry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kAllocated = audio::kDeviceAllocated;
constexpr std::int32_t kNoDriver = audio::kDeviceNoDriver;
// What a machine without a sound card answers under Wine: not worth a retry.
constexpr std::int32_t kInvalidArg = static_cast<std::int32_t>(0x80070057u);
constexpr std::int32_t kFalse = 1;  // a success code other than 0

struct Case {
    const char* name;
    std::vector<std::int32_t> answers;  // the last one repeats forever
    int calls;
    std::int32_t result;
};

TEST(DeviceRetry, RetriesOnlyWhileBusyAndAtMostTenTimes) {
    const Case cases[] = {
        {"made at once", {kOk}, 1, kOk},
        {"other success code ends the retries", {kAllocated, kFalse}, 2, kFalse},
        {"busy twice, then made", {kAllocated, kAllocated, kOk}, 3, kOk},
        {"no driver, then made", {kNoDriver, kOk}, 2, kOk},
        {"made on the tenth attempt",
         {kAllocated, kNoDriver, kAllocated, kNoDriver, kAllocated, kNoDriver, kAllocated,
          kNoDriver, kAllocated, kOk},
         10, kOk},
        {"never free", {kAllocated}, 10, kAllocated},
        {"never a driver", {kNoDriver}, 10, kNoDriver},
        {"other failure ends at once", {kInvalidArg}, 1, kInvalidArg},
        {"other failure after a busy answer", {kAllocated, kInvalidArg, kOk}, 2, kInvalidArg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::vector<unsigned> waits;
        std::int32_t result = audio::createDeviceWithRetry(
            [&] {
                std::size_t i = static_cast<std::size_t>(calls++);
                return c.answers[std::min(i, c.answers.size() - 1)];
            },
            [&](unsigned ms) {
                // Each wait comes between two attempts, never after the last one.
                EXPECT_EQ(waits.size() + 1, static_cast<std::size_t>(calls));
                waits.push_back(ms);
            });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(waits, std::vector<unsigned>(c.calls - 1, 500u));
    }
}

}  // namespace
