#pragma once
// Backup and restore of single-user account sets, which are files: copies
// that replace their target whole or leave it as it was.
#include "core/Result.h"
#include <QString>
#include <functional>

namespace db { class Connection; }

// The error of a restore file that is no account set.
constexpr int errNotAnAccountSet = 32001;

// Clears the read-only mark of a file (the file attributes of the copy).
void ClearFileAttributes(const QString& path);

// Copies source over target through a temporary file beside the target, so
// that the target is replaced whole or stays as it was. check, when given,
// looks at the complete copy before it takes the target's place and returns
// the reason to refuse it (empty: take it; raised as errNotAnAccountSet).
// Raises on failure (75 the copy, 70 the replacement).
void CopyReplacing(const QString& source, const QString& target,
                   const std::function<QString(const QString&)>& check = {});

// Whether a file can stand in for an account set: it opens as a database of
// the single-user kind and holds the user table.
bool IsAccountSetFile(const QString& file);

// Backs up the set's file source to target (replaced when there). The set is
// closed for the copy and opened again afterwards, also when the copy fails;
// a failure carries the reason and the number of CopyReplacing.
Result BackupSetFile(db::Connection& set, const QString& source, const QString& target);

// Replaces the set's file current by the backup, when the backup is an
// account set. The set is left closed. A failure (number errNotAnAccountSet
// for a file that is no account set, 75 or 70 for the copy) leaves the live
// file as it was.
Result RestoreSetFile(db::Connection& set, const QString& backup, const QString& current);
