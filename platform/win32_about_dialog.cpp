/*
 * Shows the About window and runs its message loop until the window is destroyed. runAboutDialog
 * registers the class, centres the window on the screen, loads the logo and fonts and creates the
 * controls, keeping every handle in gAbout for aboutProc and paint to read. Closing the window
 * frees the logo and posts the quit that ends the loop, after which the fonts are released.
 */
#include <windows.h>

#include "base/failure.h"
#include "platform/about_dialog.h"
#include "platform/shell_open.h"

namespace platform {
namespace {

// What the window procedure needs; the About window is the only window of its process.
struct AboutState {
    const AboutContent* content = nullptr;
    HBITMAP logo = nullptr;
    HWND title = nullptr;
    HWND notice = nullptr;
    HWND button = nullptr;
    HWND window = nullptr;
    HBRUSH background = nullptr;
};
// One shared instance, as the window procedure receives no pointer of its own; aboutProc and paint
// read it for each message.
AboutState gAbout;

void paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    SetBkColor(dc, kAboutBackground);
    // An opaque text call with no characters fills the client rectangle with the background colour
    // set just above.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    if (gAbout.logo) {
        BITMAP info{};
        GetObjectA(gAbout.logo, sizeof info, &info);
        HDC memory = CreateCompatibleDC(dc);
        // The previous bitmap is put back before the memory context is deleted, so the logo is not
        // left selected into a deleted context.
        HGDIOBJ previous = SelectObject(memory, gAbout.logo);
        // The logo is copied at its own size; nothing scales it to the window.
        BitBlt(dc, kAboutLogoX, kAboutLogoY, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK aboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Made on the first message of any kind, then reused for every static control that asks for
    // its colours.
    if (!gAbout.background) gAbout.background = CreateSolidBrush(kAboutBackground);
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (gAbout.logo) DeleteObject(gAbout.logo);
            gAbout.logo = nullptr;
            // Posting quit makes GetMessageA return 0, which ends the loop in runAboutDialog.
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_COMMAND:
            // The whole wParam: a click (BN_CLICKED is 0) from the control with id 10.
            if (wParam == static_cast<WPARAM>(kAboutButtonId)) openAddress(gAbout.content->address);
            return 0;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            // Both texts are static controls, so only the handle tells which text colour to use;
            // the returned brush paints the rest of the control.
            bool isTitle = reinterpret_cast<HWND>(lParam) == gAbout.title;
            SetTextColor(dc, isTitle ? kAboutTitleColor : kAboutNoticeColor);
            SetBkColor(dc, kAboutBackground);
            return reinterpret_cast<LRESULT>(gAbout.background);
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

HFONT createArial(int height, int width, int weight, bool underline) {
    return CreateFontA(height, width, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_OUTLINE_PRECIS, CLIP_DEFAULT_PRECIS,
                       CLEARTYPE_QUALITY, VARIABLE_PITCH | FF_DONTCARE, "Arial");
}

HWND createControl(const char* windowClass, DWORD style, int x, int y, int width, int height,
                   int id, const char* text, HFONT font, HINSTANCE instance) {
    // The control's identifier travels in the menu argument, as for any child window; the window
    // name given here is replaced by the text just after.
    HWND control = CreateWindowA(windowClass, "ST_U", style, x, y, width, height, gAbout.window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                 nullptr);
    SetWindowTextA(control, text);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
}

}  // namespace

void runAboutDialog(const AboutContent& content, void* instanceHandle, int showCommand) {
    HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle);
    // Null falls back to the program's own module, where the class is registered and the logo is
    // looked for.
    if (!instance) instance = GetModuleHandleA(nullptr);
    // Set before any window exists, since the button's command reads the address through it.
    gAbout.content = &content;

    HANDLE icon = LoadImageA(GetModuleHandleA("user32.dll"), MAKEINTRESOURCEA(104), IMAGE_ICON,
                             16, 16, LR_SHARED);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = aboutProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(icon);
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = content.className;
    if (!RegisterClassA(&windowClass)) reportFailure(Failure::kAboutRegistration);

    // Made aware of the display scale before measuring, so HORZRES and VERTRES give real pixels to
    // centre in.
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    int screenWidth = GetDeviceCaps(screen, HORZRES);
    int screenHeight = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    // For example, a 1920 by 1080 screen and a 400 by 300 window put the corner at 760, 390.
    int x = static_cast<int>((screenWidth - kAboutWidth) * 0.5);
    int y = static_cast<int>((screenHeight - kAboutHeight) * 0.5);

    gAbout.window = CreateWindowExA(WS_EX_LEFT, content.className, content.windowTitle,
                                    WS_SYSMENU, x, y, kAboutWidth, kAboutHeight, nullptr,
                                    nullptr, instance, nullptr);
    if (!gAbout.window) {
        // No window will ever receive a message: end configure mode instead of waiting.
        fail(Failure::kAboutCreation);
    }

    gAbout.logo = static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(content.logoBitmapId),
                                                  IMAGE_BITMAP, 0, 0, LR_SHARED));
    HFONT body = createArial(kAboutBodyFontHeight, kAboutBodyFontWidth, FW_NORMAL, false);
    HFONT title = createArial(kAboutTitleFontHeight, kAboutTitleFontWidth, FW_BOLD, true);

    DWORD staticStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    gAbout.notice = createControl("static", staticStyle, kAboutNoticeX, kAboutNoticeY,
                                  kAboutNoticeWidth, kAboutNoticeHeight, kAboutNoticeId,
                                  content.notice, body, instance);
    gAbout.title = createControl("static", staticStyle, kAboutTitleX, kAboutTitleY,
                                 kAboutTitleWidth, kAboutTitleHeight, kAboutTitleId,
                                 content.productName, title, instance);
    // kAboutButtonId is what the WM_COMMAND case compares the whole wParam with.
    gAbout.button = createControl("BUTTON", WS_CHILD | WS_VISIBLE, kAboutButtonX, kAboutButtonY,
                                  kAboutButtonWidth, kAboutButtonHeight, kAboutButtonId,
                                  content.buttonCaption, body, instance);

    ShowWindow(gAbout.window, showCommand);
    UpdateWindow(gAbout.window);

    MSG msg;
    // Greater than zero: the loop ends on WM_QUIT (0) and also when GetMessageA fails (-1).
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // After a close, the window and the controls using these fonts are already destroyed when the
    // loop ends.
    DeleteObject(body);
    DeleteObject(title);
}

}  // namespace platform
