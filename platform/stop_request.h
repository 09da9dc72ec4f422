#pragma once

namespace platform {

// The signals that ask a process to end: SIGTERM, SIGINT and SIGHUP on Linux; SIGINT,
// SIGTERM and SIGBREAK where the C runtime raises them on Windows.

// From now on those signals end the process at once with code 0, as before anything is
// drawn there is nothing to release that the system does not take back by itself.
void catchStopSignals();

// From now on those signals no longer end the process: they set the request that
// isStopRequested reports, so the main loop can end and release what it holds.
void deferStopSignals();

// Whether one of those signals arrived since deferStopSignals.
bool isStopRequested();

}  // namespace platform
