// A stand-in for the screen-saver settings dialog: owns a preview window with a
// 152 x 112 client area, starts the screensaver with "/p <handle>" as another process
// and checks how the preview behaves. Usage: vestrelle_preview_host PATH_TO_SCR.
// Prints "ok: ..." and "FAIL: ..." lines; the exit code is the number of failures.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Counts false checks; main returns it as the exit code, so 0 means every check passed.
int gFailures = 0;

// Flushes each line so the output arrives in order through a pipe even if the process is later
// killed.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    std::fflush(stdout);
    if (!ok) ++gFailures;
}

// Dispatches this thread's messages for up to `ms` milliseconds or until `done` holds.
// The screensaver's child window sends its parent messages on creation, so the host
// must keep pumping while it waits.
template <typename Done>
bool pumpUntil(DWORD ms, Done done) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Checked after draining the queue, so the condition sees the effects of the messages just
        // handled and runs at least once.
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time right across the tick counter's wrap.
        if (GetTickCount() - start >= ms) return false;
        // Sleeps until new input or 20 ms, so done() is polled even when no message arrives, as
        // when the process exits.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

bool startSaver(const std::string& scr, const std::string& args, PROCESS_INFORMATION* process) {
    // The path is quoted so a space in it does not split the program name; CreateProcessA needs
    // the writable buffer &line[0] gives.
    std::string line = "\"" + scr + "\" " + args;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, process) != 0;
}

bool hasExited(HANDLE process) {
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

DWORD exitCode(HANDLE process) {
    // Left at this value if GetExitCodeProcess fails, so a failed read never passes as 0.
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process, &code);
    return code;
}

struct ChildSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findChildOfProcess(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId) {
        search->found = window;
        // Returning FALSE stops the enumeration at the first window owned by the process, whether
        // a child or a deeper descendant.
        return FALSE;
    }
    return TRUE;
}

HWND childOfProcess(HWND host, DWORD processId) {
    ChildSearch search{processId, nullptr};
    EnumChildWindows(host, findChildOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND createHost() {
    WNDCLASSW windowClass{};
    // DefWindowProcW handles every message, so the host itself reacts to nothing.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VestrellePreviewHost";
    RegisterClassW(&windowClass);
    RECT rect{0, 0, 152, 112};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // Grows the rectangle by the frame and caption, so the client area, not the outer window, is
    // 152 x 112.
    AdjustWindowRect(&rect, style, FALSE);
    HWND host = CreateWindowW(L"VestrellePreviewHost", L"Preview host", style | WS_VISIBLE, 100,
                              100, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: vestrelle_preview_host PATH_TO_SCR\n");
        return 2;
    }
    std::string scr = argv[1];
    HWND host = createHost();
    if (!host) {
        check(false, "host window created");
        return gFailures;
    }
    RECT hostClient{};
    GetClientRect(host, &hostClient);
    check(hostClient.right == 152 && hostClient.bottom == 112, "host client area is 152 x 112");
    // The window handle in decimal, passed after /p.
    std::string handle = std::to_string(reinterpret_cast<std::uintptr_t>(host));

    PROCESS_INFORMATION preview{};
    if (!startSaver(scr, "/p " + handle, &preview)) {
        check(false, "screensaver started");
        return gFailures;
    }

    HWND child = nullptr;
    bool appeared = pumpUntil(20000, [&] {
        child = childOfProcess(host, preview.dwProcessId);
        return child != nullptr || hasExited(preview.hProcess);
    }) && child != nullptr;
    check(appeared, "a child window of the screensaver's process appears in the host");
    if (!appeared) {
        // Ended so no preview process outlives the host.
        TerminateProcess(preview.hProcess, 1);
        return gFailures;
    }
    RECT childClient{};
    GetClientRect(child, &childClient);
    check(childClient.right == 152 && childClient.bottom == 112,
          "the child window covers the host's client area");
    // A condition that never holds just pumps messages for the whole 1.5 seconds.
    pumpUntil(1500, [] { return false; });
    check(!hasExited(preview.hProcess), "the preview keeps running");

    PROCESS_INFORMATION second{};
    if (startSaver(scr, "/p " + handle, &second)) {
        bool ended = pumpUntil(10000, [&] { return hasExited(second.hProcess); });
        // exitCode is read only when ended, since a running process reports STILL_ACTIVE rather
        // than an exit code.
        check(ended && exitCode(second.hProcess) == 0, "a second /p start returns 0 at once");
        // The second process must not have put a window of its own into the host.
        check(childOfProcess(host, second.dwProcessId) == nullptr, "the second start drew nothing");
    } else {
        check(false, "second screensaver started");
    }

    // Input over the preview is the host's business: it never ends the preview.
    PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PostMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    PostMessageW(child, WM_KEYDOWN, 'A', 0x001E0001);
    PostMessageW(child, WM_KEYUP, 'A', 0xC01E0001);
    pumpUntil(1500, [] { return false; });
    check(!hasExited(preview.hProcess), "a click and a key press on the preview do not end it");

    // Escape held down (scan code 1, no key-up yet) is input like any other key.
    PostMessageW(child, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    pumpUntil(1500, [] { return false; });
    check(!hasExited(preview.hProcess), "Escape held down on the preview does not end it");
    PostMessageW(child, WM_KEYUP, VK_ESCAPE, 0xC0010001);

    // Timed from just before the host is disabled; the figure is only printed, never checked.
    DWORD disabledAt = GetTickCount();
    // Disabling the host window must end the preview within 10 seconds.
    EnableWindow(host, FALSE);
    bool ended = pumpUntil(10000, [&] { return hasExited(preview.hProcess); });
    DWORD took = GetTickCount() - disabledAt;
    std::printf("preview ended %lu ms after the host was disabled\n", took);
    check(ended, "disabling the host ends the preview");
    check(ended && exitCode(preview.hProcess) == 0, "the preview exits with code 0");
    // Killed if it outlived the wait, so no preview is left behind.
    if (!ended) TerminateProcess(preview.hProcess, 1);

    RECT after{};
    GetClientRect(host, &after);
    // The host must survive the preview's exit with its window and client size intact.
    check(IsWindow(host) && after.right == 152 && after.bottom == 112, "the host window is unchanged");
    return gFailures;
}
