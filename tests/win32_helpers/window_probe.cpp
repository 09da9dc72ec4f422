// Looks at and drives a top-level window of another process for the end-to-end checks.
//   vestrelle_window_probe find CLASS TITLE     prints "window X Y W H client X Y W H"
//   vestrelle_window_probe click CLASS TITLE TEXT   clicks the child button with TEXT
//   vestrelle_window_probe close CLASS TITLE    asks the window to close (WM_CLOSE)
//   vestrelle_window_probe text CLASS TITLE     prints the text of each child control, one
//                                               line each (a message box's text among them)
//   vestrelle_window_probe load LIBRARY         loads LIBRARY as an ordinary program would
// Exits 1 when the window (or the button, or the library) is not there.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct ButtonSearch {
    const char* text;
    HWND found;
};

BOOL CALLBACK findButton(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ButtonSearch*>(param);
    char text[256] = {};
    GetWindowTextA(child, text, sizeof text);
    if (std::strcmp(text, search->text) == 0) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK printText(HWND child, LPARAM) {
    char text[1024] = {};
    GetWindowTextA(child, text, sizeof text);
    if (text[0]) std::printf("%s\n", text);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        HMODULE library = LoadLibraryA(argv[2]);
        char path[MAX_PATH] = {};
        if (library) GetModuleFileNameA(library, path, MAX_PATH);
        std::printf("%s\n", library ? path : "not loaded");
        return library ? 0 : 1;
    }
    if (argc < 4) {
        std::printf("usage: vestrelle_window_probe find|click|close|text CLASS TITLE [TEXT]\n");
        return 2;
    }
    HWND window = FindWindowA(argv[2], argv[3]);
    if (!window) {
        std::printf("no window of class %s titled %s\n", argv[2], argv[3]);
        return 1;
    }
    if (std::strcmp(argv[1], "find") == 0) {
        RECT rect{}, client{};
        GetWindowRect(window, &rect);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        std::printf("window %ld %ld %ld %ld client %ld %ld %ld %ld\n", rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, origin.x, origin.y,
                    client.right, client.bottom);
        return 0;
    }
    if (std::strcmp(argv[1], "click") == 0 && argc == 5) {
        ButtonSearch search{argv[4], nullptr};
        EnumChildWindows(window, findButton, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            std::printf("no control \"%s\"\n", argv[4]);
            return 1;
        }
        SendMessageA(search.found, BM_CLICK, 0, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "text") == 0) {
        EnumChildWindows(window, printText, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "close") == 0) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    std::printf("unknown command %s\n", argv[1]);
    return 2;
}
