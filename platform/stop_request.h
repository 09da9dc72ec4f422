#pragma once

namespace platform {

// The signals that ask a process to end: SIGTERM, SIGINT and SIGHUP on Linux; SIGINT,
// SIGTERM and SIGBREAK where the C runtime raises them on Windows.

// From now on those signals end the process at once with code 0, as before anything is
// drawn there is nothing to release that the system does not take back by itself.
void catchStopSignals();

// From now on those signals no longer end the process: they set the request that
// isStopRequested reports, so the main loop can end and release what it holds, and
// call `wake` (when not null) from a thread of their own, outside the signal handler,
// to end whatever wait the loop is in. On Linux a loop that has not ended the process
// 60 ms after the signal (a frame being drawn cannot be cut short) is overtaken: the
// process ends then with code 0, and the system takes back what it held.
void deferStopSignals(void (*wake)());

// While `atOnce`, after deferStopSignals, those signals end the process at once again:
// the loop is drawing a frame, which cannot be cut short, and would be thrown away.
// Nothing to do on Windows.
void stopSignalsEndAtOnce(bool atOnce);

// Whether one of those signals arrived since deferStopSignals.
bool isStopRequested();

}  // namespace platform
