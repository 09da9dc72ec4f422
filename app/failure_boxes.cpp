/*
 * Routes each reported failure to message boxes with the kind's caption and icon, then ends the
 * window library and the process as the kind asks.
 */
#include "app/failure_boxes.h"

#include <GLFW/glfw3.h>

#include "base/failure.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace {

// Both boxes come before glfwTerminate and exitProcess, so they are shown while the program still
// runs; each is skipped when its text is null.
void showFailureBoxes(const FailureKind& kind, const char* detail) {
    const platform::MessageIcon icon =
        kind.warningIcon ? platform::MessageIcon::Warning : platform::MessageIcon::Information;
    if (detail) platform::showMessageBox(kind.caption, detail, icon);
    if (kind.text) platform::showMessageBox(kind.caption, kind.text, icon);
    if (kind.endsWindowLibrary) glfwTerminate();
    if (kind.endsProcess) platform::exitProcess(kind.exitCode);
}

}  // namespace

void installFailureBoxes() {
    setFailureHandler(showFailureBoxes);
}
