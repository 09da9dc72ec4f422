/*
 * Fills one description of the about window (its title, class, names, notice, button, address and
 * logo) and passes it to the platform dialog, which shows the window and returns once it is
 * closed.
 */
#include "app/about_window.h"

#include "platform/about_dialog.h"
#include "resources/resource_ids.h"

const char* const kAboutAddress = "https://quillmarsh.example/?utm_source=About";

AboutWindow::AboutWindow(void* instance, int showCommand) {
    platform::AboutContent content{};
    content.windowTitle = "About";
    content.className = "QuillmarshWindowClass";
    content.productName = "Vestrelle";
    // The notice's lines are separated by carriage-return and line-feed pairs.
    content.notice =
        "Copyright (c) 2026 Quillmarsh. All rights reserved.\r\n"
        "More screensavers at quillmarsh.example\r\n"
        "Contact: hello@quillmarsh.example";
    content.buttonCaption = "Visit website";
    content.address = kAboutAddress;
    content.logoBitmapId = RES_BITMAP_LOGO;
    platform::runAboutDialog(content, instance, showCommand);
}
