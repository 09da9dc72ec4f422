#pragma once

namespace platform {

// Seconds since the operating system started this process (Linux: to the clock tick,
// 10 ms; Windows: to the system time's resolution); negative when it cannot be told.
double secondsSinceProcessStart();

// The process's resident memory (working set) in kilobytes; -1 when it cannot be told.
long residentMemoryKb();

// The processor time the process has used so far (all threads, user and system), in
// seconds; negative when it cannot be told.
double processCpuSeconds();

}  // namespace platform
