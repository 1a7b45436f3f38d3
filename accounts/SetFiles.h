#pragma once
// Backup and restore of single-user account sets, which are files: copies
// that replace their target whole or leave it as it was.
//
// The backup and the restore run through the long-work runner
// (platform/ui/WorkRunner.h): the copy goes on a worker thread, on
// connections of its own, while the window answers; the operator's 取消
// stops it with nothing half-done, and the Result then fails without a
// reason.
#include "core/Result.h"
#include <QString>
#include <functional>

namespace db { class Connection; }
namespace rt { class Feedback; }

// The error of a restore file that is no account set.
constexpr int errNotAnAccountSet = 32001;
// The error raised by a copy that its feedback asked to stop.
constexpr int errWorkCanceled = 32002;

// The absolute, cleaned path of a file: one text for the same file whatever
// way its path is written (empty for an empty path).
QString CleanFilePath(const QString& path);

// Clears the read-only mark of a file (the file attributes of the copy).
void ClearFileAttributes(const QString& path);

// Gives the file tmp the name target only when no file has that name, in
// one step (no other file can take the name in between); 0 on success,
// otherwise the error number (EEXIST when the name is taken).
int RenameToFreeName(const QString& tmp, const QString& target);

// Copies source over target through a temporary file beside the target (of
// the program's own form, see platform/db/TempFiles.h), so that the target is
// replaced whole or stays as it was. A database is copied through the
// engine's backup, with the rows still in its log; a file of other content
// as it is. A target replaced, or a free name taken, never keeps a log of
// an earlier file of that name (see platform/db/DatabaseFiles.h). check, when given, looks at the complete
// copy before it takes the target's place and returns the reason to refuse it
// (empty: take it; raised as errNotAnAccountSet). Raises on failure (75 the
// copy, also of a source that is a folder; 70 the replacement). Without
// replace the copy only takes a name that is free at that moment: a target
// that is there then stays as it is (raised as 58). feedback (may be null)
// gets the copy's progress; asked to stop, the copy leaves the target as it
// was and raises errWorkCanceled.
void CopyReplacing(const QString& source, const QString& target,
                   const std::function<QString(const QString&)>& check = {}, bool replace = true,
                   rt::Feedback* feedback = nullptr);

// Whether a file can stand in for an account set: it opens as a database of
// the single-user kind, holds the user table and passes the integrity check.
bool IsAccountSetFile(const QString& file);
// The reason to refuse copy as an account set (the operator's message, which
// names the file as shown), or the empty text when it can stand in for one.
QString SetFileRefusal(const QString& copy, const QString& shown);

// Whether a database error says the file's pages are damaged (as opposed to
// a file that is no database at all).
bool IsDamagedDatabaseError(const QString& error);

// Backs up the set's file source to target (replaced when there). The set is
// closed for the copy and opened again afterwards, also when the copy fails;
// a failure carries the reason and the number of CopyReplacing. The copy
// runs through the long-work runner; a cancelled one leaves no file at
// target (an earlier file there as it was).
Result BackupSetFile(db::Connection& set, const QString& source, const QString& target);

// Replaces the set's file current by the backup, when the backup is an
// account set and its copy is sound. The copy is written over the live
// database through the engine (see db::Connection::RestoreFrom), also while
// another program has the set open; a live file that is missing or no
// database is replaced whole. The set is left closed. A failure
// (number errNotAnAccountSet for a folder, a file that is no account set or a
// damaged one, 75 or 70 for the copy) leaves the live file as it was, and so
// does a cancel (the work runs through the long-work runner).
Result RestoreSetFile(db::Connection& set, const QString& backup, const QString& current);
