#pragma once
// The start sequence of the program.
#include <QString>
#include <QStringList>

// The program's entry point after the application object exists. Returns
// after the account-set chooser has closed; the program then lives on in the
// main window's message loop.
void Main();

// The command line the program was started with (without the program name),
// as one text; Main's caller sets it from argv.
void SetCommandLine(const QStringList& args);
QString CommandLine();

// The cleaned command-line argument: trimmed, cut before the first tab and the
// first "/", double quotes removed, trimmed again.
QString GetCmdLineFile();
QString GetCmdLineFile(const QString& commandLine);

// The fixed-order system initialisation; never passes an error on.
void InitSysInfo();

// True when another copy of this program is running. The first call takes the
// instance lock, which the running copy then holds until it ends.
bool IsPrevInstance();
QString InstanceLockPath();
void ReleaseInstanceLock();
