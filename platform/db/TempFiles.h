#pragma once
// Temporary files that the program writes beside a target before they take
// the target's place (backups, restores, copies of set files). Their names are
// the program's own: "." + "velbo-tmp-" + this computer's mark + the writer's
// process id + a random tail, a fixed length that fits the file system's
// 255-byte limit whatever the target's name is. A file of that form whose
// writer on this computer is no longer running is the leftover of a program
// that was killed; RemoveLeftoverTemps deletes such files, and only them: the
// operator's files, the temporaries of a program that still runs and those of
// other computers sharing the folder stay.
#include <QString>

namespace db {

// A new temporary name in the folder of target (the file does not exist).
// The leftovers in that folder are removed first.
QString NewTempBeside(const QString& target);

// The start of the temporary names of this computer ("." + "velbo-tmp-" +
// the computer's mark + "-"); a process id, "-" and an 8-digit hex tail follow
// (and for the embedded engine's journal of such a copy "-journal", "-wal" or "-shm").
QString OwnTempPrefix();

// Whether a file name (without folder) has the form of this computer's
// temporaries; *pid gets the writer's process id.
bool IsOwnTempName(const QString& fileName, qint64* pid = nullptr);

// Deletes the leftovers in folder (see above); returns how many went.
int RemoveLeftoverTemps(const QString& folder);

} // namespace db
