#pragma once
#include <string>

namespace platform {

// The text of the user's setting `name` for this program: on Windows the string value
// `name` under HKEY_CURRENT_USER\Software\Vestrelle, which the screen-saver settings
// cannot pass on a command line; empty when it is not set. Linux keeps no settings of
// its own (the options say it all): always empty.
std::string readUserSetting(const char* name);

}  // namespace platform
