#pragma once
// State of the main window that other windows of the shell read.

// True once the operator has confirmed leaving the program; the workspace
// window refuses to close while it is false.
extern bool gblnMainClosing;
