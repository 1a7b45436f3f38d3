#pragma once
// The application object: title, version, program folder and file name,
// and the clock that every "now" of the program reads (tests can set it).
#include <QDateTime>
#include <QString>
#include <functional>

namespace rt {

struct AppInfo {
    QString Title = QStringLiteral("Velbo");  // replaced by the product title at start
    int Major = 1, Minor = 0, Revision = 0;
    QString Path;     // the program folder, without a trailing "/": the shipped files (Data/, Report/ ...)
    QString EXEName;  // the program file name without extension
    // Where the operator's changes are written; empty means the program folder
    // itself (a portable folder). StatePath holds the written copies of the
    // system databases (Data/) and the error log (Log/), ConfigPath the
    // settings files (SysInfo.ini, Config.ini, web.ini).
    QString StatePath;
    QString ConfigPath;
};
AppInfo& App();

// Sets Path and EXEName from the running executable, unless VELBO_PROGRAM_DIR
// names another program folder (tests and the build tree use it). An
// installed program (the executable in <prefix>/bin, nothing beside it) takes
// <prefix>/share/velbo as its program folder. Then chooses the state folders
// (ChooseStateFolders).
void InitApp(const QString& argv0 = {});

// Names the program's font aliases (fonts/fonts.conf of the program folder:
// 宋体, 黑体, 楷体, 仿宋 and their Latin names on the Noto CJK faces, then the
// system's configuration) as the fontconfig file of the run. Called before the
// application object, as fontconfig reads its files once; a FONTCONFIG_FILE
// set already is kept. Returns the file named, or empty.
QString UseProgramFonts();

// The folder of the written state and that of the settings files: the
// program folder unless InitApp chose others.
QString StateFolder();
QString ConfigFolder();

// A file in the program folder that marks it as the build's output: the
// program then keeps its state in the home folder, so a rebuild does not
// overwrite the operator's changes and the tests read the folder as built.
inline constexpr char kBuildOutputMark[] = ".build-output";

struct StateFolders {
    QString State;  // empty: the program folder
    QString Config; // empty: the program folder
};
// Where a run on this program folder keeps its state: VELBO_STATE_DIR when set
// (both in that folder); beside the program (a portable folder) when its
// folder and the folder's Data/ can be written, it carries no build-output
// mark and it is not an installed program's share/velbo; else the XDG folders
// of the user, <data home>/velbo and <config home>/velbo.
StateFolders ChooseStateFolders(const QString& programFolder, bool installed = false);

// The written copy of a shipped file: target itself when it is there already
// or when there is nothing to copy, else a copy of shipped made at target
// (its folder created, the copy made writable for its owner). Returns target.
QString WritableCopy(const QString& target, const QString& shipped);

// The clock. Now() is the system time unless a test fixed it.
QDateTime Now();
QDate Date();
void SetClock(std::function<QDateTime()> clock); // empty function restores the system clock
void FixClock(const QDateTime& at);

} // namespace rt

namespace rt {

// Ends the program (the classic "End"). The default handler quits at once with
// the exit code; tests install one that throws ProgramEnded instead.
struct ProgramEnded {
    int code = 0;
};
[[noreturn]] void End(int code = 0);
void SetEndHandler(std::function<void(int)> handler); // must not return; empty restores the default
// The handler installed now (empty: the default).
std::function<void(int)> EndHandler();

// Lets pending window messages run once (the classic "DoEvents").
void DoEvents();

} // namespace rt
