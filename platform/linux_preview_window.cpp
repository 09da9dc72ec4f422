#include "platform/preview_window.h"

namespace platform {

// The window library cannot attach to an X window yet, so there is no preview on
// Linux: the caller reports the window as not opened.
GLFWwindow* openPreviewWindow(NativeWindow) {
    return nullptr;
}

}  // namespace platform
