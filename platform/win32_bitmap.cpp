#include "platform/bitmap.h"

#include <windows.h>

#include <vector>

namespace platform {

// The bitmap is loaded as a device-dependent bitmap and read back in one call as
// 32-bit rows from the top, which gives the colours a per-pixel query would report.
bool readBitmapPixels(int id, int width, int height, BitmapColor* pixels) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
    if (!bitmap) return false;
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof info, &info) != sizeof info || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        DeleteObject(bitmap);
        return false;
    }

    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;  // negative: rows from the top
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> rows(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), rows.data(), &request,
                          DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    if (lines != info.bmHeight) return false;

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BitmapColor& out = pixels[static_cast<std::size_t>(y) * width + x];
            if (x >= info.bmWidth || y >= info.bmHeight) {
                out = kInvalidColor;
                continue;
            }
            // 0x00RRGGBB in the rows; the drawing interface reports 0x00BBGGRR.
            DWORD value = rows[static_cast<std::size_t>(y) * info.bmWidth + x];
            out = (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
        }
    }
    return true;
}

}  // namespace platform
