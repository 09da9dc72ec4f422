#pragma once
#include <cstdint>

namespace platform {

// What the About window shows; the layout below is the same on every system.
struct AboutContent {
    const char* windowTitle;    // "About"
    const char* className;      // window class (Windows) or WM_CLASS (X11)
    const char* productName;    // the bold underlined title
    const char* notice;         // three lines separated by CR LF
    const char* buttonCaption;  // "Visit website"
    const char* address;        // opened by the button
    int logoBitmapId;           // bitmap resource drawn at kAboutLogoX, kAboutLogoY
};

// Layout in client coordinates of the 400 x 300 window, which is centred on the screen.
constexpr int kAboutWidth = 400, kAboutHeight = 300;
constexpr int kAboutNoticeX = 20, kAboutNoticeY = 150, kAboutNoticeWidth = 380, kAboutNoticeHeight = 80;
constexpr int kAboutTitleX = 70, kAboutTitleY = 20, kAboutTitleWidth = 280, kAboutTitleHeight = 20;
constexpr int kAboutButtonX = 150, kAboutButtonY = 210, kAboutButtonWidth = 100, kAboutButtonHeight = 32;
constexpr int kAboutLogoX = 142, kAboutLogoY = 55;
constexpr int kAboutNoticeId = 10, kAboutTitleId = 30, kAboutButtonId = 10;

// Colours as 0x00BBGGRR.
constexpr std::uint32_t kAboutBackground = 0xB3E8B1;  // light green (177, 232, 179)
constexpr std::uint32_t kAboutNoticeColor = 0xFF3300;  // blue (0, 51, 255)
constexpr std::uint32_t kAboutTitleColor = 0x000000;   // black

// Fonts: "Arial" (or its metric twin) by cell height and average width.
constexpr int kAboutBodyFontHeight = 16, kAboutBodyFontWidth = 6;
constexpr int kAboutTitleFontHeight = 18, kAboutTitleFontWidth = 8;

// Shows the About window and runs its message loop until it is closed.
void runAboutDialog(const AboutContent& content, void* instance, int showCommand);

}  // namespace platform
