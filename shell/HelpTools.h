#pragma once
// Small services of the main window's commands: the operator's manual, the
// tool-bar icon size and the separate tool program. None of them writes the
// error log; a failing step is passed over.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
namespace cmdbars { class CommandBars; }

// The manual: the application title followed by "软件操作手册.CHM" in the
// program folder (the name exactly so; Linux names are case-sensitive).
QString HelpFilePath();
// The path ShowHelpFile set last ("" before the first call).
QString AppHelpFile();
// Opens the manual with the desktop's viewer (platform/ui/DesktopOpen.h).
// A missing file: "无法显示帮助文件[" + path + "]，该工程没有相关联的帮助。"
// (information icon, the application title as caption); a viewer that does
// not take the file: the desktop's reason, the same way.
void ShowHelpFile(QWidget* owner);

// Sets the icon size of the main window's tool bar (the second bar of its
// command bars): 0 small (16 pixels), 1 medium (24), 2 large (32); any other
// code leaves the size. The code is kept in SysSetting().ShowIconSize and
// saved under "ShowIconSize" in every case, and the bars lay themselves out
// again at once.
void SetToolBarIconSize(cmdbars::CommandBars& bars, int size);

// The tool program of the program folder: "vqTool".
QString ToolExePath();
// The mode argument of a tool command: 1104 "1", 1027 "2", 1030 "3",
// 1028 "4", 1160 "5"; "" for any other identifier.
QString ToolExeMode(int cmdID);
// Starts the tool program with the mode of a command, not waiting for it.
// A missing program: "文件[" + path + "]丢失，请重装或者修复后再运行！"
// (exclamation icon, the application title), whatever the identifier; an
// identifier without a mode starts nothing. A start that fails is passed over.
void RunToolExe(int cmdID);

// How programs are started: detached, with their arguments; true when the
// program started. Tests replace it with a ProgramStarterScope.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
bool StartProgram(const QString& program, const QStringList& arguments);
class ProgramStarterScope {
public:
    explicit ProgramStarterScope(ProgramStarter starter);
    ~ProgramStarterScope();
    ProgramStarterScope(const ProgramStarterScope&) = delete;
    ProgramStarterScope& operator=(const ProgramStarterScope&) = delete;

private:
    ProgramStarter m_previous;
};
