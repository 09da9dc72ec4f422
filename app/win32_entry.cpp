/*
 * Windows entry point that hands its arguments to screensaverMain and returns its result.
 */
#include <windows.h>

#include "app/screensaver_main.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    return screensaverMain(commandLine, instance, showCommand);
}
