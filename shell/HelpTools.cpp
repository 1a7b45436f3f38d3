/*
 * Carries out help, icon-size and tool-program commands, checking that a file exists before
 * handing it to the desktop or starting it. Two function-local statics hold the state: the manual
 * path last tried and the replaceable program starter. RunToolExe goes through StartProgram, so a
 * starter installed by ProgramStarterScope also receives its launches.
 */
#include "shell/HelpTools.h"
#include "core/Settings.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>
#include <QProcess>

namespace {
QString& helpFile()
{
    static QString path;
    return path;
}

ProgramStarter& starter()
{
    static ProgramStarter s;
    return s;
}
} // namespace

QString HelpFilePath()
{
    return rt::App().Path + QLatin1Char('/') + rt::App().Title + QStringLiteral("软件操作手册.CHM");
}

QString AppHelpFile() { return helpFile(); }

void ShowHelpFile(QWidget*)
{
    const QString path = HelpFilePath();
    // The path is recorded before the file test, so AppHelpFile returns it even when the manual is
    // missing.
    helpFile() = path;
    if (!QFileInfo(path).isFile()) {
        ui::MsgBox(QStringLiteral("无法显示帮助文件[") + path + QStringLiteral("]，该工程没有相关联的帮助。"), ui::vbInformation,
                   rt::App().Title);
        return;
    }
    // The desktop's viewer opens the manual at its beginning.
    if (!ui::OpenWithDesktop(path))
        ui::MsgBox(ui::CannotOpenText(path), ui::vbInformation, rt::App().Title);
}

void SetToolBarIconSize(cmdbars::CommandBars& bars, int size)
{
    SysSetting().ShowIconSize = size;
    try {
        // Item counts from 1, so the second bar needs at least two bars. The size test keeps other
        // codes from falling into the 32-pixel branch below.
        if (bars.Count() >= 2 && size >= 0 && size <= 2) {
            const int pixels = size == 0 ? 16 : size == 1 ? 24 : 32;
            bars.Item(2)->SetIconSize(pixels, pixels);
        }
    } catch (...) {
        // An error from the bar is dropped here so that saving the setting and the new layout
        // still follow.
        rt::Err().Clear();
    }
    SaveRegSetting(QStringLiteral("ShowIconSize"), size);
    try {
        bars.RecalcLayout();
    } catch (...) {
        rt::Err().Clear();
    }
}

QString ToolExePath()
{
    return rt::App().Path + QStringLiteral("/vqTool");
}

QString ToolExeMode(int cmdID)
{
    switch (cmdID) {
    case 1104: return QStringLiteral("1"); // 邮编查询
    case 1027: return QStringLiteral("2"); // 电话号码归属地
    case 1030: return QStringLiteral("3"); // 万年历
    case 1028: return QStringLiteral("4"); // IP地址查询
    case 1160: return QStringLiteral("5"); // 身份证验证
    default: return {};
    }
}

void RunToolExe(int cmdID)
{
    const QString path = ToolExePath();
    // The file is tested before the mode, so a missing program is reported even for an identifier
    // that has no mode.
    if (!QFileInfo(path).isFile()) {
        ui::MsgBox(QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！"), ui::vbExclamation,
                   rt::App().Title);
        return;
    }
    const QString mode = ToolExeMode(cmdID);
    if (mode.isEmpty())
        return;
    StartProgram(path, {mode});
}

bool StartProgram(const QString& program, const QStringList& arguments)
{
    // An empty function object means no replacement is installed, and the real detached start
    // below is used.
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

// The current starter is moved into m_previous before the new one takes its place. Scopes may be
// nested, but must end in reverse order, since each destructor puts back what its own constructor
// found.
ProgramStarterScope::ProgramStarterScope(ProgramStarter s) : m_previous(std::move(starter())) { starter() = std::move(s); }

ProgramStarterScope::~ProgramStarterScope() { starter() = std::move(m_previous); }
