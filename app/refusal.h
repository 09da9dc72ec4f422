#pragma once
#include <string>

// A run that must not start says why in one line on standard error and ends with code 2,
// never with a run of its own: a host window that is no window, a word after "--", a
// frame-tool value it cannot take.

// `value` in double quotes with each control character shown as "?", for a line that
// names what was given and must stay one line.
std::string quotedValue(const std::string& value);

// The line that refuses a run for `value`, which is no window id, read from `source`
// ("after /p", "in XSCREENSAVER_WINDOW"): the value as quotedValue shows it.
std::string windowIdRefusal(const std::string& value, const std::string& source);

// The line that refuses a run for `value` after `option` ("--idle"), which is no delay.
std::string idleDelayRefusal(const std::string& value, const std::string& option);

// Prints `why` as the one line that refuses a run, on standard error, and returns the
// exit code of a refused run (2).
int refuseRun(const std::string& why);
