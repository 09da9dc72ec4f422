#pragma once
#include <windows.h>

namespace platform {

// Where the monitor-power command goes; DefWindowProcW unless a test records it.
extern WNDPROC gDefaultWindowProc;

}  // namespace platform
