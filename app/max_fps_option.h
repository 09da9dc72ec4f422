#pragma once

// The frame-rate cap of a run, in frames a second; 0 means no cap.
constexpr int kFullScreenMaxFps = 60;
constexpr int kPreviewMaxFps = 30;

// The cap asked for on the command line, or -1 to keep the mode's default. Set by the
// entry point before the run starts.
extern int gMaxFpsOption;

// Reads "--max-fps N" (N a whole number from 0 to 1000; the last one counts) from the
// arguments after the program name and returns N, or -1 when there is none. An option
// without a valid number is reported on standard error and ignored. Every other
// argument is left to the other readers of the command line.
int scanMaxFpsOption(int argc, const char* const* argv);
