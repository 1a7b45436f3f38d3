#include "shell/HelpTools.h"
#include "platform/commandbars/CommandBars.h"

void ShowHelpFile(QWidget*) {}

void SetToolBarIconSize(cmdbars::CommandBars&, int) {}

void RunToolExe(int) {}
