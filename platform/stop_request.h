#pragma once

namespace platform {

// From now on the signals that ask a process to end (SIGTERM, SIGINT and SIGHUP on
// Linux; SIGINT, SIGTERM and SIGBREAK where the C runtime raises them on Windows) no
// longer end it at once: they only set the request that isStopRequested reports, so the
// main loop can end and release what it holds.
void catchStopSignals();

// Whether one of those signals arrived since catchStopSignals.
bool isStopRequested();

}  // namespace platform
