// Reports the process's age and CPU time in seconds and its working set in kilobytes from system
// counters; each returns -1 when the process query fails.
#define PSAPI_VERSION 2  // GetProcessMemoryInfo from kernel32, no psapi.dll
#include <windows.h>
#include <psapi.h>

#include "platform/process_stats.h"

namespace platform {

namespace {

double fileTimeSeconds(const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // A count of 25,000,000 ticks of 100 ns becomes 2.5 seconds.
    return static_cast<double>(value.QuadPart) * 1e-7;  // 100 ns units
}

}  // namespace

double secondsSinceProcessStart() {
    FILETIME creation, exit, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return -1.0;
    GetSystemTimeAsFileTime(&now);
    // Both times count ticks from the same epoch, so their difference is the wall time since
    // creation.
    return fileTimeSeconds(now) - fileTimeSeconds(creation);
}

long residentMemoryKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    // A working set of 52,428,800 bytes gives 51,200.
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

double processCpuSeconds() {
    FILETIME creation, exit, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user)) return -1.0;
    return fileTimeSeconds(kernel) + fileTimeSeconds(user);
}

}  // namespace platform
