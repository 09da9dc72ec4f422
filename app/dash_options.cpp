#include "app/dash_options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

enum class Option { Root, WindowId, Window, Fps, Visual, Delay, MaxFps, Monitors, Help, Unknown };

struct OptionName {
    const char* name;
    Option option;
    bool takesValue;
    // Whether the name is matched in any case.
    bool anyCase;
};

// Someone who asks for help may type it the way other programs take it: "-h", or in
// capitals; a run that takes over the screen instead would be no answer.
const OptionName kOptions[] = {
    {"root", Option::Root, false, false},       {"window-id", Option::WindowId, true, false},
    {"window", Option::Window, false, false},   {"fps", Option::Fps, false, false},
    {"visual", Option::Visual, true, false},    {"delay", Option::Delay, true, false},
    {"max-fps", Option::MaxFps, true, false},   {"monitors", Option::Monitors, true, false},
    {"help", Option::Help, false, true},        {"h", Option::Help, false, true},
};

bool sameName(const std::string& given, const OptionName& option) {
    if (!option.anyCase) return given == option.name;
    const std::size_t length = std::strlen(option.name);
    if (given.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(given[i])) != option.name[i]) return false;
    return true;
}

// "-x" and "--x" name option x; "-12" is a number and "-" alone is nothing.
bool isOptionWord(const std::string& word) {
    if (word.size() < 2 || word[0] != '-') return false;
    return !std::isdigit(static_cast<unsigned char>(word[1]));
}

// A whole word of decimal digits from 0 to `most`.
bool parseCount(const std::string& text, int most, int* count) {
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int value = std::atoi(text.c_str());
    if (value > most) return false;
    *count = value;
    return true;
}

// The option that `word` names, and the value given in the same word after "=".
const OptionName* findOption(const std::string& word, std::string* inlineValue, bool* hasInline) {
    std::size_t start = word.compare(0, 2, "--") == 0 ? 2 : 1;
    std::string name = word.substr(start);
    *hasInline = false;
    std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
        *inlineValue = name.substr(equals + 1);
        *hasInline = true;
        name.resize(equals);
    }
    for (const OptionName& option : kOptions)
        if (sameName(name, option)) return &option;
    return nullptr;
}

}  // namespace

const char* const kDashOptionsHelp =
    "Usage: vestrelle [OPTION]...\n"
    "Hearts and floating heart balls, drawn with OpenGL.\n"
    "\n"
    "  --root            draw into the window in $XSCREENSAVER_WINDOW, or into the\n"
    "                    root window when it is not set\n"
    "  --window-id ID    draw into window ID (decimal, or hexadecimal after 0x)\n"
    "  --window          draw in a window of its own\n"
    "  --fps             print the frames drawn and the mean frame time on standard\n"
    "                    error once a second\n"
    "  --visual NAME     accepted and ignored\n"
    "  --delay N         N microseconds from one frame to the next (0: no cap, at\n"
    "                    most 1000000)\n"
    "  --max-fps N       draw at most N frames a second (0: no cap; default 60, and\n"
    "                    30 in a preview); wins over --delay\n"
    "  --monitors WHICH  full screen, the scene on every monitor (all, the default)\n"
    "                    or on the primary monitor only (primary, the others black)\n"
    "  -h, --help        print this text and exit\n"
    "  --                end the options; nothing may follow it\n"
    "\n"
    "Options take one or two dashes. With no option it runs full screen until a key\n"
    "press or a mouse click, or, when XSCREENSAVER_WINDOW is set, as --root does;\n"
    "/s, /p ID and /c work as on Windows. A window id that is not one, or a word after\n"
    "--, ends the run with code 2.\n";

DashOptions scanDashOptions(const std::vector<std::string>& words, const char* saverWindow) {
    DashOptions options;
    if (saverWindow) {
        options.hasSaverWindow = true;
        options.saverWindow = saverWindow;
        parseWindowId(options.saverWindow, &options.saverWindowId);
    }
    bool firstRest = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOptionWord(word)) {
            if (!firstRest) options.rest += ' ';
            options.rest += word;
            firstRest = false;
            continue;
        }
        // Whoever ends the options expects what follows to be taken as it is, and no word
        // of this program is: that is refused rather than run as an option or a mode.
        if (word == "--") {
            if (i + 1 < words.size())
                options.refusal = quotedValue(words[i + 1]) + " after --: nothing may follow the end of the options";
            break;
        }
        std::string value;
        bool hasValue = false;
        const OptionName* option = findOption(word, &value, &hasValue);
        if (!option) {
            options.messages.push_back("unknown option " + word + " ignored");
            continue;
        }
        // A value on an option that takes none is refused, not dropped: "--fps=0"
        // would otherwise turn the report on.
        if (!option->takesValue && hasValue) {
            options.messages.push_back(word + ": option --" + option->name + " takes no value; ignored");
            continue;
        }
        if (option->takesValue && !hasValue) {
            if (i + 1 < words.size()) {
                value = words[++i];
                hasValue = true;
            } else if (option->option == Option::WindowId) {
                options.refusal = windowIdRefusal("", "after " + word);
                continue;
            } else {
                options.messages.push_back("option " + word + " needs a value; ignored");
                continue;
            }
        }
        switch (option->option) {
        case Option::Root:
            options.target = DashOptions::Target::Root;
            options.windowId = options.saverWindowId;
            break;
        case Option::WindowId: {
            std::uintptr_t id = 0;
            if (parseWindowId(value, &id)) {
                options.target = DashOptions::Target::WindowId;
                options.windowId = id;
            } else {
                options.refusal = windowIdRefusal(value, "after " + word);
            }
            break;
        }
        case Option::Window: options.target = DashOptions::Target::Window; break;
        case Option::Fps: options.showFps = true; break;
        case Option::Help: options.help = true; break;
        case Option::MaxFps:
            if (!parseCount(value, 1000, &options.maxFps))
                options.messages.push_back("\"" + value + "\" after " + word +
                                           " is not a number from 0 to 1000; ignored");
            break;
        case Option::Delay:
            if (!parseCount(value, 1000000, &options.frameDelayMicros))
                options.messages.push_back("\"" + value + "\" after " + word +
                                           " is not a number from 0 to 1000000; ignored");
            break;
        case Option::Monitors:
            if (value == "all" || value == "primary")
                options.sceneOnEveryMonitor = value == "all";
            else
                options.messages.push_back("\"" + value + "\" after " + word + " is not primary or all; ignored");
            break;
        case Option::Visual:
        case Option::Unknown: break;
        }
    }
    return options;
}

void applyDashOptions(const DashOptions& options, ScreensaverArgs* args) {
    args->showFps = options.showFps;
    args->maxFps = options.maxFps;
    args->frameDelayMicros = options.frameDelayMicros;
    args->sceneOnEveryMonitor = options.sceneOnEveryMonitor;
    DashOptions::Target target = options.target;
    std::uintptr_t windowId = options.windowId;
    // A locker that runs its saver with no argument at all still names its window.
    if (target == DashOptions::Target::None && args->mode == ScreensaverMode::None && options.hasSaverWindow) {
        target = DashOptions::Target::Root;
        windowId = options.saverWindowId;
    }
    // A target replaces the mode of the rest of the line, and with it a refused "/p".
    if (target != DashOptions::Target::None) args->refusal.clear();
    switch (target) {
    case DashOptions::Target::None: break;
    case DashOptions::Target::Root:
        if (options.hasSaverWindow && options.saverWindowId == 0)
            args->refusal = windowIdRefusal(options.saverWindow, "in XSCREENSAVER_WINDOW");
        args->mode = ScreensaverMode::Embedded;
        args->hostWindow = windowId;
        break;
    case DashOptions::Target::WindowId:
        args->mode = ScreensaverMode::Embedded;
        args->hostWindow = windowId;
        break;
    case DashOptions::Target::Window:
        args->mode = ScreensaverMode::Windowed;
        args->hostWindow = 0;
        break;
    }
    // A window id that is none refuses the run whatever came after it.
    if (!options.refusal.empty()) args->refusal = options.refusal;
}
