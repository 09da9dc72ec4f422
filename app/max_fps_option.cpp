/*
 * Stays -1, the mode's default cap, until the entry point sets it.
 */
#include "app/max_fps_option.h"

int gMaxFpsOption = -1;
