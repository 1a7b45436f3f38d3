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
// Gives up the instance lock and stops answering later copies.
void ReleaseInstanceLock();

// The local socket through which a copy started later reaches the running
// one: one name per user and program file, as the instance lock.
QString InstanceServerName();
// The running copy (holding the lock) listens on it: each request "show"
// brings its main window (and a modal dialog open over it) to the front,
// restored when minimised, and is answered "ok". False when it cannot listen.
bool ListenForLaterCopies();
// A copy started later asks the running one to come to the front; true when
// the request was delivered. Waits at most timeoutMs for the connection.
bool AskRunningCopyToShow(int timeoutMs = 1000);
// The window the request brings to the front (the main window, or the modal
// dialog over it); exposed for tests.
void BringRunningCopyToFront();
