#include <string>

#include "app/max_fps_option.h"
#include "app/screensaver_main.h"

// Rebuilds the command line the way Windows hands it over: the arguments after the
// program name, separated by blanks.
int main(int argc, char** argv) {
    gMaxFpsOption = scanMaxFpsOption(argc, argv);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return screensaverMain(commandLine.c_str(), nullptr, 0);
}
