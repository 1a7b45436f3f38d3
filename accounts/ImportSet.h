#pragma once
// Importing an account set: a set file (single-user) or a server backup
// (network) becomes a set of this installation: the work behind the import
// command of the account-set list (dlgWzdFile::ProcImportDB).
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// True when the file opens as a database of this product (it has Sys_DBInfo)
// and passes the integrity check. reason gets the operator's message otherwise.
bool CheckImportFile(const QString& file, QString* reason);

// The code proposed for an imported set file: <program><n>, n counting on
// from *counter, whose file in the work folder is either free or the chosen
// file itself.
QString ProposeImportName(const QString& file, int* counter);

// Copies the chosen set file to target in the work folder (writable), whole
// or not at all, and only a copy that passes the integrity check (otherwise
// errNotAnAccountSet with the reason); a target that is the chosen file
// itself is left as it is. Another file at target (one that another program
// made since the code was checked) is never replaced: number 58 with the
// reason. The copy runs through the long-work runner
// (platform/ui/WorkRunner.h); a cancelled one leaves nothing at target and
// fails without a reason.
Result CopySetFileTo(const QString& file, const QString& target);

// Copies a chosen set file into the work folder under the first free name
// <program><n> (n counting from *counter); a file already there is taken as it
// is. name gets the set's code, target the set's file. Fails when the copy
// cannot be written.
Result CopySetFileIn(const QString& file, int* counter, QString* name, QString* target);

// Network mode: the server backup file becomes the database of the new set
// code on the server of the run's connection settings. It never replaces a
// database that is there (another program may have made one of that code
// since the code was checked): that gives "数据库已经存在!" and leaves it as
// it is. Fails with the reason of the restore, or without a reason when the
// operator cancelled it (no database of the code is left then).
Result RestoreSetDump(const QString& file, const QString& code);
