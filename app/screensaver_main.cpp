#include "app/screensaver_main.h"

#include "app/about_window.h"
#include "app/application.h"
#include "app/failure_boxes.h"
#include "app/refusal.h"
#include "app/screensaver_args.h"
#include "platform/dll_search.h"
#include "platform/single_instance.h"
#include "platform/stop_request.h"
#include "platform/user_settings.h"

namespace {

// True unless another instance holds the guard "K_OPENGL_SCREENSAVER".
bool isFirstInstance() {
    return platform::claimSingleInstance("K_OPENGL_SCREENSAVER");
}

}  // namespace

int screensaverMain(const char* commandLine, void* instance, int showCommand) {
    ScreensaverArgs args = parseCommandLine(commandLine);
    // The settings dialog passes nothing but the mode: the choice of monitors is the
    // user's setting (every monitor unless it says "primary").
    args.sceneOnEveryMonitor = platform::readUserSetting("Monitors") != "primary";
    return runScreensaver(args, instance, showCommand);
}

int runScreensaver(const ScreensaverArgs& args, void* instance, int showCommand) {
    platform::restrictLibrarySearch();
    installFailureBoxes();
    if (!args.refusal.empty()) return refuseRun(args.refusal);
    if ((args.mode == ScreensaverMode::Preview || !args.modeGiven) && !isFirstInstance())
        return 0;
    if (args.mode == ScreensaverMode::Configure) {
        AboutWindow about(instance, showCommand);
        return 0;
    }
    platform::catchStopSignals();
    // Every scene, context and window goes with the application. NOTE: the window
    // library is left started: ending it unloads the driver, whose allocations that it
    // keeps to the end of the process would then show as leaks in the sanitized build.
    GLFWApplication application(args);
    application.runMainLoop();
    return 0;
}
