#pragma once
// Small services of the main window's commands: the operator's manual, the
// tool-bar icon size and the separate tool program.
class QWidget;
namespace cmdbars { class CommandBars; }

// Opens the manual of the program folder with the desktop's viewer.
void ShowHelpFile(QWidget* owner);
// Sets the icon size of the main window's tool bar (0 small, 1 medium,
// 2 large) and remembers it.
void SetToolBarIconSize(cmdbars::CommandBars& bars, int size);
// Starts the tool program of the program folder in the mode of a command.
void RunToolExe(int cmdID);
