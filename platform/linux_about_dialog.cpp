// The About window on X11: the same texts, layout, colours and button as on Windows,
// drawn with Xlib and Xft ("Arial" resolves to its metric twin through fontconfig).
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/about_dialog.h"
#include "platform/bitmap.h"
#include "platform/shell_open.h"

namespace platform {
namespace {

// The logo is read and drawn at this fixed size; pixels beyond the bitmap's own size are filled
// with the background colour.
constexpr int kLogoWidth = 110, kLogoHeight = 83;

// Widens each 8-bit channel of 0x00BBGGRR to Xrender's 16 bits: v * 257 maps 0xFF to 0xFFFF and 0
// to 0; alpha is opaque.
XRenderColor renderColor(std::uint32_t bgr) {
    auto channel = [](std::uint32_t v) { return static_cast<unsigned short>(v * 257); };
    return XRenderColor{channel(bgr & 0xFF), channel((bgr >> 8) & 0xFF),
                        channel((bgr >> 16) & 0xFF), 0xFFFF};
}

// Reorders 0x00BBGGRR to 0x00RRGGBB, the value passed as a pixel of the default visual:
// kAboutNoticeColor 0xFF3300 gives 0x0033FF.
unsigned long pixelOf(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Splits at line feeds and drops carriage returns, so "a\r\nb" gives "a" and "b"; there is always
// at least one line, and a trailing line feed adds an empty one.
std::vector<std::string> lines(const char* text) {
    std::vector<std::string> result(1);
    for (const char* c = text; *c; ++c) {
        if (*c == '\r') continue;
        if (*c == '\n') result.emplace_back();
        else result.back() += *c;
    }
    return result;
}

// Installed for the whole process; returning 0 lets the dialog go on after a failed request
// instead of Xlib's default handler ending the process.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The X resources of one dialog, created and released in runAboutDialog; the fonts and the logo
// stay null when their creation failed.
struct AboutX {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    Colormap colormap = 0;
    XftDraw* draw = nullptr;
    XftFont* body = nullptr;
    XftFont* title = nullptr;
    XImage* logo = nullptr;
    GC gc = nullptr;

    // top is the top of the text line, so the baseline is top plus the font's ascent. The colour
    // is allocated and freed on each call.
    void text(XftFont* font, std::uint32_t colour, int x, int top, const std::string& s) {
        XRenderColor rc = renderColor(colour);
        XftColor xc;
        XftColorAllocValue(display, visual, colormap, &rc, &xc);
        XftDrawStringUtf8(draw, &xc, font, x, top + font->ascent,
                          reinterpret_cast<const FcChar8*>(s.data()), static_cast<int>(s.size()));
        XftColorFree(display, visual, colormap, &xc);
    }

    int textWidth(XftFont* font, const std::string& s) {
        XGlyphInfo extents;
        XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8*>(s.data()),
                           static_cast<int>(s.size()), &extents);
        // xOff is the advance from the start of the string to where the next one would begin, used
        // as its drawn width.
        return extents.xOff;
    }

    // Repaints the whole window each time, background first, so the logo, texts and button are
    // drawn over it.
    void paint(const AboutContent& content) {
        XSetForeground(display, gc, pixelOf(kAboutBackground));
        XFillRectangle(display, window, gc, 0, 0, kAboutWidth, kAboutHeight);
        if (logo)
            XPutImage(display, window, gc, logo, 0, 0, kAboutLogoX, kAboutLogoY, kLogoWidth,
                      kLogoHeight);

        // Without fontconfig's fonts there is no text to draw; the rest still is.
        if (!title || !body) {
            XFlush(display);
            return;
        }
        text(title, kAboutTitleColor, kAboutTitleX, kAboutTitleY, content.productName);
        // A 1-pixel underline 2 pixels below the baseline, as wide as the title's advance.
        int underline = kAboutTitleY + title->ascent + 2;
        XSetForeground(display, gc, pixelOf(kAboutTitleColor));
        XFillRectangle(display, window, gc, kAboutTitleX, underline,
                       textWidth(title, content.productName), 1);

        int top = kAboutNoticeY;
        for (const std::string& line : lines(content.notice)) {
            text(body, kAboutNoticeColor, kAboutNoticeX, top, line);
            // Lines are stacked by the font's height, starting at kAboutNoticeY.
            top += body->height;
        }

        // A push button: light face, dark edge, centred caption.
        XSetForeground(display, gc, 0xE1E1E1);
        XFillRectangle(display, window, gc, kAboutButtonX, kAboutButtonY, kAboutButtonWidth,
                       kAboutButtonHeight);
        XSetForeground(display, gc, 0x7A7A7A);
        // XDrawRectangle covers width + 1 by height + 1 pixels, so 1 is subtracted to keep the
        // edge inside the button.
        XDrawRectangle(display, window, gc, kAboutButtonX, kAboutButtonY, kAboutButtonWidth - 1,
                       kAboutButtonHeight - 1);
        std::string caption = content.buttonCaption;
        // Centred in the button: a caption 80 pixels wide starts at 150 + (100 - 80) / 2 = 160.
        int x = kAboutButtonX + (kAboutButtonWidth - textWidth(body, caption)) / 2;
        int y = kAboutButtonY + (kAboutButtonHeight - body->height) / 2;
        text(body, 0x000000, x, y, caption);
        XFlush(display);
    }

    // The logo as an image of the display's 32-bit true-colour format.
    void loadLogo(int bitmapId) {
        std::vector<BitmapColor> pixels(kLogoWidth * kLogoHeight);
        // On failure logo stays null and paint skips it.
        if (!readBitmapPixels(bitmapId, kLogoWidth, kLogoHeight, pixels.data())) return;
        // malloc, because the image made below owns this buffer and XDestroyImage releases it with
        // free.
        auto* data = static_cast<char*>(std::malloc(pixels.size() * 4));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::uint32_t bgr = pixels[i] == kInvalidColor ? kAboutBackground : pixels[i];
            std::uint32_t argb = static_cast<std::uint32_t>(pixelOf(bgr));
            std::memcpy(data + i * 4, &argb, 4);
        }
        // Depth 24 with 32-bit pixels and rows padded to 32 bits; 0 bytes per line lets Xlib
        // compute the row length.
        logo = XCreateImage(display, visual, 24, ZPixmap, 0, data, kLogoWidth, kLogoHeight, 32, 0);
        // Only when no image was made is the buffer still this function's to free.
        if (!logo) std::free(data);
    }
};

}  // namespace

// The instance and show command are not used on X. Blocks until the window is closed or destroyed.
void runAboutDialog(const AboutContent& content, void*, int) {
    AboutX about;
    about.display = XOpenDisplay(nullptr);
    // Without a display nothing is shown and the call returns at once.
    if (!about.display) return;
    XSetErrorHandler(ignoreXError);
    Display* display = about.display;
    int screen = DefaultScreen(display);
    about.visual = DefaultVisual(display, screen);
    about.colormap = DefaultColormap(display, screen);

    // Centred on the default screen: on 1920 x 1080 the window is placed at 760, 390.
    int x = static_cast<int>((DisplayWidth(display, screen) - kAboutWidth) * 0.5);
    int y = static_cast<int>((DisplayHeight(display, screen) - kAboutHeight) * 0.5);
    about.window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, kAboutWidth,
                                       kAboutHeight, 0, 0, pixelOf(kAboutBackground));
    XStoreName(display, about.window, content.windowTitle);
    XClassHint classHint{const_cast<char*>("vestrelle"), const_cast<char*>(content.className)};
    XSetClassHint(display, about.window, &classHint);
    // Fixed size at a fixed place, as the Windows window with only a system menu.
    XSizeHints* size = XAllocSizeHints();
    // Equal minimum and maximum sizes ask the window manager for a fixed size.
    size->flags = USPosition | PPosition | PMinSize | PMaxSize;
    size->x = x;
    size->y = y;
    size->min_width = size->max_width = kAboutWidth;
    size->min_height = size->max_height = kAboutHeight;
    XSetWMNormalHints(display, about.window, size);
    XFree(size);
    // With WM_DELETE_WINDOW registered, the close button arrives as a ClientMessage handled in the
    // loop instead of the manager killing the connection.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, about.window, &deleteWindow, 1);
    // StructureNotifyMask is what delivers DestroyNotify to the loop.
    XSelectInput(display, about.window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);

    about.gc = XCreateGC(display, about.window, 0, nullptr);
    about.draw = XftDrawCreate(display, about.window, about.visual, about.colormap);
    // Either font may be null when fontconfig finds none; paint then draws no text.
    about.body = XftFontOpenName(display, screen, "Arial:pixelsize=14");
    about.title = XftFontOpenName(display, screen, "Arial:pixelsize=16:weight=bold");
    about.loadLogo(content.logoBitmapId);
    XMapWindow(display, about.window);

    bool pressedOnButton = false;
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case Expose:
                // Exposures come in series; only the last, with count 0, repaints, since paint
                // redraws everything.
                if (event.xexpose.count == 0) about.paint(content);
                break;
            case ButtonPress:
            case ButtonRelease: {
                bool inside = event.xbutton.x >= kAboutButtonX &&
                              event.xbutton.x < kAboutButtonX + kAboutButtonWidth &&
                              event.xbutton.y >= kAboutButtonY &&
                              event.xbutton.y < kAboutButtonY + kAboutButtonHeight;
                if (event.type == ButtonPress) {
                    // Only a left press inside the button arms it, and the address opens when a
                    // release follows inside too, so pressing inside and releasing outside opens
                    // nothing.
                    pressedOnButton = inside && event.xbutton.button == Button1;
                } else if (pressedOnButton && inside) {
                    pressedOnButton = false;
                    openAddress(content.address);
                }
                break;
            }
            case ClientMessage:
                if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) open = false;
                break;
            case DestroyNotify:
                open = false;
                break;
            default:
                break;
        }
    }
    // Every resource is released before the display it belongs to is closed.
    if (about.logo) XDestroyImage(about.logo);
    if (about.body) XftFontClose(display, about.body);
    if (about.title) XftFontClose(display, about.title);
    XftDrawDestroy(about.draw);
    XFreeGC(display, about.gc);
    XCloseDisplay(display);
}

}  // namespace platform
