/*
 * Defines the closing flag, which starts out false at program start.
 */
#include "shell/MainState.h"

bool gblnMainClosing = false;
