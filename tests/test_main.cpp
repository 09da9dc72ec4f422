#include <gtest/gtest.h>

#include "app/failure_boxes.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The window library loads the XInput library at every start and unloads it at
    // every end, and the tests start and end it many times. Wine's XInput runs a worker
    // thread that can still be inside the library's code when it is unloaded, which
    // crashes the process a moment later. A reference of the tests' own keeps it loaded
    // for the life of the process (the screensaver ends the window library only on its
    // way out).
    LoadLibraryW(L"xinput1_4.dll");
#endif
    // Failures show their boxes as the screensaver's do (tests catch them with a message
    // sink, or install a handler of their own to see the kind).
    installFailureBoxes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
