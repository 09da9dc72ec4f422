#include "app/screensaver_main.h"

#include "app/about_window.h"
#include "app/application.h"
#include "app/failure_boxes.h"
#include "app/max_fps_option.h"
#include "app/screensaver_args.h"
#include "platform/dll_search.h"
#include "platform/stop_request.h"

int screensaverMain(const char* commandLine, void* instance, int showCommand) {
    return runScreensaver(parseCommandLine(commandLine), instance, showCommand);
}

int runScreensaver(const ScreensaverArgs& args, void* instance, int showCommand) {
    platform::restrictLibrarySearch();
    installFailureBoxes();
    gScreensaverArgs = new ScreensaverArgs(args);
    ScreensaverMode mode = gScreensaverArgs->mode;
    if ((mode == ScreensaverMode::Preview || mode == ScreensaverMode::None) && !isFirstInstance())
        return 0;
    if (mode == ScreensaverMode::Configure) {
        AboutWindow about(instance, showCommand);
        return 0;
    }
    platform::catchStopSignals();
    RunSettings settings;
    settings.maxFps = gMaxFpsOption;
    gApplication = new GLFWApplication(gScreensaverArgs, settings);
    gApplication->runMainLoop();
    // Every scene, context and window goes here. NOTE: the window library is left
    // started: ending it unloads the driver, whose allocations that it keeps to the end
    // of the process would then show as leaks in the sanitized build.
    delete gApplication;
    gApplication = nullptr;
    return 0;
}
