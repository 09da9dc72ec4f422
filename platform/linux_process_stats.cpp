#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/process_stats.h"

namespace platform {

double secondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot. The
    // command name (field 2) is in parentheses and may hold blanks: count from its end.
    char text[1024] = {};
    FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) return -1.0;
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    const char* field = std::strrchr(text, ')');
    if (!field) return -1.0;
    unsigned long long startTicks = 0;
    // After ")": fields 3 to 21 (19 of them), then the start time.
    if (std::sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1)
        return -1.0;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - static_cast<double>(startTicks) / ticks;
}

long residentMemoryKb() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return -1;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(file, "%ld %ld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

double processCpuSeconds() {
    timespec used{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return -1.0;
    return static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9;
}

}  // namespace platform
