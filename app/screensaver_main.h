#pragma once

struct ScreensaverArgs;

// The screensaver's entry: parses the command line (without the program name), applies
// the single-instance rule and runs the About window or the render application.
// `instance` and `showCommand` go to the About window. Returns 0.
int screensaverMain(const char* commandLine, void* instance, int showCommand);

// The same for arguments that the caller has read already.
int runScreensaver(const ScreensaverArgs& args, void* instance, int showCommand);
