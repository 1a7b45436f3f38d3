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
    QString Path;     // the program folder, without a trailing "/"
    QString EXEName;  // the program file name without extension
};
AppInfo& App();

// Sets Path and EXEName from the running executable, unless VELBO_PROGRAM_DIR
// names another program folder (tests and the build tree use it).
void InitApp(const QString& argv0 = {});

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
