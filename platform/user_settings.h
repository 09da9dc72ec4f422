#pragma once
#include <string>

namespace platform {

// The user's setting `name` for this program as a word: on Windows the string value
// `name` under HKEY_CURRENT_USER\Software\Vestrelle, which the screen-saver settings
// cannot pass on a command line, without the blanks around it and with its letters A to
// Z in lower case ("  Primary " reads "primary"); empty when it is not set. Linux keeps
// no settings of its own (the options say it all): always empty.
std::string readUserSetting(const char* name);

}  // namespace platform
