#pragma once

// The frame-rate cap of a run, in frames a second; 0 means no cap.
constexpr int kFullScreenMaxFps = 60;
constexpr int kPreviewMaxFps = 30;

// The cap asked for on the command line, or -1 to keep the mode's default. Set by the
// entry point before the run starts.
extern int gMaxFpsOption;
