/*
 * Ends the program when a mesh cannot load: shows a message box, terminates GLFW and exits with
 * code 0.
 */
#include "geometry/load_failure.h"

#include <GLFW/glfw3.h>

#include "app/diagnostics.h"
#include "platform/message_box.h"
#include "platform/process.h"

void failToLoadMesh() {
    platform::showMessageBox(caption::kDebug, "Failed to load mesh",
                             platform::MessageIcon::Information);
    glfwTerminate();
    platform::exitProcess(0);
}
