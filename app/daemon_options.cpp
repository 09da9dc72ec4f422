#include "app/daemon_options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/refusal.h"

namespace {

enum class Option { Root, WindowId, Window, Fps, Visual, Delay, MaxFps, Monitors, X11, Wayland, Idle, Help, End };

struct OptionName {
    const char* name;
    Option option;
    // What the help calls its value; null when it takes none.
    const char* value;
    // Whether the name is matched in any case.
    bool anyCase;
    // Its line in the help; null for a second name of an option above it.
    const char* help;
};

// Someone who asks for help may type it the way other programs take it: "-h", or in
// capitals; a run that takes over the screen instead would be no answer.
const OptionName kOptions[] = {
    {"root", Option::Root, nullptr, false,
     "draw into the window in $XSCREENSAVER_WINDOW, or into the root window when it is not set"},
    {"window-id", Option::WindowId, "ID", false, "draw into window ID (decimal, or hexadecimal after 0x)"},
    {"window", Option::Window, nullptr, false, "draw in a window of its own"},
    {"fps", Option::Fps, nullptr, false,
     "print the frames drawn and the mean frame time on standard error once a second"},
    {"visual", Option::Visual, "NAME", false, "accepted and ignored"},
    {"delay", Option::Delay, "N", false, "N microseconds from one frame to the next (0: no cap, at most 1000000)"},
    {"max-fps", Option::MaxFps, "N", false,
     "draw at most N frames a second (0: no cap; default 60, and 30 in a preview); full screen, "
     "about N: a whole number of the monitor's refreshes a frame, the nearest; wins over --delay"},
    {"monitors", Option::Monitors, "WHICH", false,
     "full screen, the scene on every monitor (all, the default) or on the primary monitor only "
     "(primary, the others black)"},
    {"x11", Option::X11, nullptr, false, "full screen on the X display ($DISPLAY), even in a Wayland session"},
    {"wayland", Option::Wayland, nullptr, false,
     "full screen on the Wayland compositor ($WAYLAND_DISPLAY), even when an X display is set; "
     "without one, exit with code 2"},
    {"idle", Option::Idle, "DELAY", false,
     "stay resident and show the scene full screen whenever the session has been idle for DELAY "
     "(such as 5m or 90s, at most 24h); hide it on activity; SIGUSR1 shows it at once"},
    {"help", Option::Help, nullptr, true, "print this text and exit"},
    {"h", Option::Help, nullptr, true, nullptr},
    // "--" alone: the scan takes the word before it looks for names.
    {"", Option::End, nullptr, false, "end the options; nothing may follow it"},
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

// The longest delay "--idle" takes: a day. Every idle source counts it in milliseconds
// in 32 bits at least.
constexpr long kMostIdleSeconds = 24L * 60 * 60;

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
        if (option.option != Option::End && sameName(name, option)) return &option;
    return nullptr;
}

}  // namespace

bool parseIdleDelay(const std::string& text, double* seconds) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0 || digits > 6 || digits + 1 != text.size()) return false;
    const long count = std::atol(text.substr(0, digits).c_str());
    long unit = 0;
    switch (text[digits]) {
    case 's': unit = 1; break;
    case 'm': unit = 60; break;
    case 'h': unit = 60 * 60; break;
    default: return false;
    }
    if (count == 0 || count * unit > kMostIdleSeconds) return false;
    *seconds = static_cast<double>(count * unit);
    return true;
}

std::string daemonOptionsHelp() {
    constexpr std::size_t kColumn = 20;  // where the descriptions start
    constexpr std::size_t kWidth = 80;   // the lines end before this column
    std::string text =
        "Usage: vestrelle [OPTION]...\n"
        "Hearts and floating heart balls, drawn with OpenGL.\n"
        "\n";
    for (const OptionName& option : kOptions) {
        if (!option.help) continue;
        std::string line = "  ";
        // The option's second names, one letter each, go in front of it.
        for (const OptionName& alias : kOptions)
            if (!alias.help && alias.option == option.option) line += std::string("-") + alias.name + ", ";
        line += std::string("--") + option.name;
        if (option.value) line += std::string(" ") + option.value;
        line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
        std::size_t column = kColumn;
        std::size_t start = 0;
        const std::string help = option.help;
        while (start < help.size()) {
            std::size_t end = help.find(' ', start);
            if (end == std::string::npos) end = help.size();
            const std::string word = help.substr(start, end - start);
            if (column > kColumn && column + 1 + word.size() >= kWidth) {
                line += "\n" + std::string(kColumn, ' ');
                column = kColumn;
            }
            if (column > kColumn) {
                line += ' ';
                ++column;
            }
            line += word;
            column += word.size();
            start = end + 1;
        }
        text += line + "\n";
    }
    text +=
        "\n"
        "Options take one or two dashes. With no option it runs full screen until a key\n"
        "press or a mouse click, or, when XSCREENSAVER_WINDOW is set, as --root does;\n"
        "in a Wayland session (WAYLAND_DISPLAY set) full screen is drawn on every output\n"
        "of the compositor itself, no X server needed, and falls back to the X display\n"
        "when the compositor does not answer.\n"
        "/s, /p ID and /c work as on Windows. A window id that is not one, or a word\n"
        "after --, ends the run with code 2.\n"
        "--idle learns of idleness from the first of these that answers, and names it on\n"
        "standard error: ext-idle-notify-v1 or org_kde_kwin_idle (Wayland compositors),\n"
        "Mutter's idle monitor (GNOME), MIT-SCREEN-SAVER (X). It does not show while\n"
        "another program holds idleness off, and never changes the idle settings.\n";
    return text;
}

DaemonOptions scanDaemonOptions(const std::vector<std::string>& words, const char* saverWindow,
                                ScreensaverArgs* args) {
    DaemonOptions options;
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
        const bool takesValue = option->value != nullptr;
        if (!takesValue && hasValue) {
            options.messages.push_back(word + ": option --" + option->name + " takes no value; ignored");
            continue;
        }
        if (takesValue && !hasValue) {
            if (i + 1 < words.size()) {
                value = words[++i];
                hasValue = true;
            } else if (option->option == Option::WindowId) {
                options.refusal = windowIdRefusal("", "after " + word);
                continue;
            } else if (option->option == Option::Idle) {
                options.refusal = idleDelayRefusal("", word);
                continue;
            } else {
                options.messages.push_back("option " + word + " needs a value; ignored");
                continue;
            }
        }
        switch (option->option) {
        case Option::Root:
            options.target = DaemonOptions::Target::Root;
            options.windowId = options.saverWindowId;
            break;
        case Option::WindowId: {
            std::uintptr_t id = 0;
            if (parseWindowId(value, &id)) {
                options.target = DaemonOptions::Target::WindowId;
                options.windowId = id;
            } else {
                options.refusal = windowIdRefusal(value, "after " + word);
            }
            break;
        }
        case Option::Window: options.target = DaemonOptions::Target::Window; break;
        case Option::Fps: args->showFps = true; break;
        case Option::Help: options.help = true; break;
        case Option::MaxFps:
            if (!parseCount(value, 1000, &args->maxFps))
                options.messages.push_back("\"" + value + "\" after " + word +
                                           " is not a number from 0 to 1000; ignored");
            break;
        case Option::Delay:
            if (!parseCount(value, 1000000, &args->frameDelayMicros))
                options.messages.push_back("\"" + value + "\" after " + word +
                                           " is not a number from 0 to 1000000; ignored");
            break;
        case Option::Monitors:
            if (value == "all" || value == "primary")
                args->sceneOnEveryMonitor = value == "all";
            else
                options.messages.push_back("\"" + value + "\" after " + word + " is not primary or all; ignored");
            break;
        case Option::Idle:
            // A resident that would show at a time nobody meant is worse than none.
            if (!parseIdleDelay(value, &args->idleSeconds)) options.refusal = idleDelayRefusal(value, word);
            break;
        case Option::X11: args->windowRoute = WindowRouteChoice::X11; break;
        case Option::Wayland: args->windowRoute = WindowRouteChoice::Wayland; break;
        case Option::Visual:
        case Option::End: break;
        }
    }
    return options;
}

void applyDaemonOptions(const DaemonOptions& options, ScreensaverArgs* args) {
    const ScreensaverArgs line = parseCommandLine(options.rest.c_str());
    args->mode = line.mode;
    args->modeGiven = line.modeGiven;
    args->hostWindow = line.hostWindow;
    args->refusal = line.refusal;
    DaemonOptions::Target target = options.target;
    std::uintptr_t windowId = options.windowId;
    // A locker that runs its saver with no argument at all still names its window.
    if (target == DaemonOptions::Target::None && !args->modeGiven && options.hasSaverWindow) {
        target = DaemonOptions::Target::Root;
        windowId = options.saverWindowId;
    }
    // A target replaces the mode of the rest of the line, and with it a refused "/p".
    if (target != DaemonOptions::Target::None) {
        args->refusal.clear();
        args->modeGiven = true;
    }
    switch (target) {
    case DaemonOptions::Target::None: break;
    case DaemonOptions::Target::Root:
        if (options.hasSaverWindow && options.saverWindowId == 0)
            args->refusal = windowIdRefusal(options.saverWindow, "in XSCREENSAVER_WINDOW");
        args->mode = ScreensaverMode::Embedded;
        args->hostWindow = windowId;
        break;
    case DaemonOptions::Target::WindowId:
        args->mode = ScreensaverMode::Embedded;
        args->hostWindow = windowId;
        break;
    case DaemonOptions::Target::Window:
        args->mode = ScreensaverMode::Windowed;
        args->hostWindow = 0;
        break;
    }
    // The self-timed run covers the screen by itself, at times of its own choosing.
    if (args->idleSeconds > 0.0 && args->refusal.empty()) {
        if (target == DaemonOptions::Target::Root && options.target == DaemonOptions::Target::None)
            args->refusal = "--idle: XSCREENSAVER_WINDOW is set, so a screensaver daemon runs this program and "
                            "decides when it shows";
        else if (args->mode != ScreensaverMode::Run)
            args->refusal = "--idle shows the scene full screen by itself: it takes no window to draw in and no /p or /c";
    }
    // A window id that is none refuses the run whatever came after it.
    if (!options.refusal.empty()) args->refusal = options.refusal;
}
