#pragma once

// The small window that configure mode shows: the product name, a picture of the
// scene, a notice and a button that opens the maker's web site. Construction shows the
// window and returns when it has been closed.
class AboutWindow {
public:
    AboutWindow(void* instance, int showCommand);
};

// The maker's web site as the button opens it.
extern const char* const kAboutAddress;
