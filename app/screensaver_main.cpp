#include "app/screensaver_main.h"

#include "app/about_window.h"
#include "app/application.h"
#include "app/screensaver_args.h"
#include "platform/dll_search.h"
#include "platform/stop_request.h"

int screensaverMain(const char* commandLine, void* instance, int showCommand) {
    return runScreensaver(parseCommandLine(commandLine), instance, showCommand);
}

int runScreensaver(const ScreensaverArgs& args, void* instance, int showCommand) {
    platform::restrictLibrarySearch();
    gScreensaverArgs = new ScreensaverArgs(args);
    ScreensaverMode mode = gScreensaverArgs->mode;
    if ((mode == ScreensaverMode::Preview || mode == ScreensaverMode::None) && !isFirstInstance())
        return 0;
    if (mode == ScreensaverMode::Configure) {
        AboutWindow about(instance, showCommand);
        return 0;
    }
    platform::catchStopSignals();
    gApplication = new GLFWApplication(gScreensaverArgs);
    gApplication->runMainLoop();
    gApplication->shutDown();
    return 0;
}
