#pragma once
// The files of an embedded (kind 0) database taken as a whole. An open file
// keeps a write-ahead log beside it ("-wal", with its index "-shm"): rows
// committed since the last checkpoint are only there, so the main file by
// itself is not a copy of the database, and a log left beside another file
// of that name would be replayed over it. Every copy, rename and deletion of
// a database file goes through these services.
//
// A copy or a settled file is left with its log folded in and nothing beside
// it: one file, that may be copied, renamed or mailed as it is. It keeps the
// form the program opens files in (see Connection), so that opening it to
// read changes no byte of it.
//
// The copies and the compaction take an rt::Feedback (null: nobody watches):
// a copy reports the share of its pages done and stops when asked to, at the
// next group of pages, leaving nothing of its target (a copy over an open
// database is undone whole); a compaction stops the same way and leaves the
// file as it was. A stopped service gives CanceledReason().
#include <QString>
#include <QStringList>

struct sqlite3;
namespace rt { class Feedback; }

namespace db {

// The names the engine keeps beside a database file while it is open or
// after it was cut short: file + "-wal", "-shm" and "-journal".
QStringList DatabaseSideFiles(const QString& file);

// Copies the committed state of the database file source, with what its log
// holds, into dest through the engine's backup (a consistent copy also while
// other connections write to source). dest is replaced. The empty text on
// success, otherwise the reason; *notADatabase, when given, tells whether
// source is there but is no readable database (other content, a damaged
// header) rather than a copy that failed (missing, busy, disk full). A failed
// copy leaves nothing of dest behind.
QString CopyDatabaseFile(const QString& source, const QString& dest, bool* notADatabase = nullptr,
                         rt::Feedback* feedback = nullptr);

// The reason a service gives when its feedback asked it to stop.
QString CanceledReason();

// Compacts a database file that no connection of the caller's holds (the
// engine's VACUUM on a handle of its own, the log folded in after it). The
// step and a progress of -1 (the size is not known) go to feedback; a
// compaction asked to stop is undone whole. The empty text or the reason.
QString CompactDatabaseFile(const QString& file, rt::Feedback* feedback = nullptr);

// Folds the log of a database file into it and leaves the file alone, in the
// log form with nothing beside it, so that it holds every committed row and
// may be renamed. Fails (the reason) when the file is no
// database or another connection holds it; the file is then as it was.
QString SettleDatabaseFile(const QString& file);

// Gives the settled file tmp (a copy made above, or one settled) the name
// target, replacing a file of that name, in one rename. The log of an old
// target is never left to be replayed over the new file: a target with a log
// beside it is settled first, and one that another connection holds stays
// as it is (the reason). The empty text on success; tmp stays on failure.
QString ReplaceDatabaseFile(const QString& tmp, const QString& target);

// Deletes a database file and what lies beside it; true when none of them is
// left. The caller makes sure that no connection of its own holds the file.
bool RemoveDatabaseFile(const QString& file);

// Deletes what lies beside a database file that is not there (a log left by
// a file deleted or renamed without it), so that a new file of that name does
// not take it for its own. Nothing is touched while the file exists.
void RemoveOrphanSideFiles(const QString& file);

namespace detail {
// Whether the names of the log beside a database file ("-wal", "-shm") fit
// the file system's limit of 255 bytes for a name. A file whose log cannot be made beside it is kept in
// the rollback-journal form (LeaveLogForm), and is replaced whole rather than
// written through the engine.
bool SideNamesFit(const QString& file);
// Marks a file whose log cannot exist (see SideNamesFit) as being in the
// rollback-journal form, so that the engine reads it without looking for one.
void LeaveLogForm(const QString& file);
// Copies the main database of the open connection src into the file dest
// (replaced), nothing left beside it; the empty text or the reason.
QString CopyOpenDatabase(sqlite3* src, const QString& dest, rt::Feedback* feedback = nullptr);
// Copies the open connection src's database over the open connection dest's
// one in one transaction of dest; the empty text or the reason. With
// feedback the pages go in groups, each reported, under one read
// transaction of src (when it has none open), and a cancel between two
// groups rolls dest's transaction back: dest is as it was.
QString BackupInto(sqlite3* dest, sqlite3* src, rt::Feedback* feedback = nullptr);
// Opens a database file as the source of a copy: for writing when it can be
// (so that a log of a program that was killed is recovered and folded in at
// close), otherwise for reading, as ReadUnwritable does when nothing can be
// made beside it. nullptr with *reason when it does not open or is no
// readable database (*notADatabase then true).
sqlite3* OpenCopySource(const QString& file, QString* reason, bool* notADatabase);
// Whether an engine code of opening or first reading a file tells that the
// file, or the folder for its log, cannot be written.
bool IsUnwritable(int rc);
// Opens a file in a folder that cannot be written (a disc, an installed
// program's folder) to read as it is, when nothing lies beside it: no log can
// be made there and there is none to take in. nullptr when something lies
// beside it or it does not open; the handle reads, never writes.
sqlite3* ReadUnwritable(const QString& file);
} // namespace detail

} // namespace db
