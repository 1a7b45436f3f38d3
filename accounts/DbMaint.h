#pragma once
// Whole-database services of the account sets: server backup and restore,
// and compaction of the open set. The texts are empty on success, otherwise
// the reason; callers show their own messages.
//
// Each runs through the long-work runner (platform/ui/WorkRunner.h): the
// work goes on a worker thread, on connections it opens itself with the
// settings of the caller's (which the caller's thread does not use
// meanwhile), with progress and a 取消 that leaves nothing half-done: a
// cancelled backup writes no file, a cancelled restore or compaction leaves
// the database as it was. A cancelled service gives the reason
// db::CanceledReason(), which WorkCanceled tells.
#include <QString>
#include <QStringList>
#include <memory>

namespace db { class Connection; }

// Backs up the database dbName of the server that conn is connected to into
// filePath (a custom-format dump, pg_dump -Fc). The file is replaced as a
// whole, and only once the dump has succeeded; a failed backup leaves an
// earlier file at that path as it was. keepEarlier is accepted for the
// callers' sake: a dump file holds one backup, so it always replaces.
// A single-user connection (kind 0) copies its open file into filePath
// instead (dbName is then not used).
QString DBBackupDatabase(const QString& filePath, const QString& dbName, db::Connection* conn,
                         bool keepEarlier = false);

// Creates, or with replace overwrites, the database dbName on the server of
// the run-wide connection settings (DBSetting(): DBSource, DBUser, DBPwd) from
// a backup written by DBBackupDatabase. Every session on that database, other
// computers' included, is ended first. The backup goes into a new database
// that takes the name only once it is complete, so a failed restore leaves an
// existing database as it was. Without replace an existing database gives
// "数据库已经存在!". dataFolder and fileNo have no meaning on this server and
// are accepted for the callers' sake (they pass "", 1).
QString DBRestoreDatabase(const QString& backupFile, const QString& dbName, const QString& dataFolder = QString(),
                          int fileNo = 1, bool replace = true);

// Compacts the open account set of conn and shows "已经成功压缩数据库了！"
// when it succeeded, otherwise a warning with the reason (nothing for a
// cancel: the set is then as it was). conn is closed and
// empty afterwards in every case; no account set is open until one is
// opened again. Returns the reason (empty on success).
QString DBCompactDatabase(std::unique_ptr<db::Connection>& conn);

// The sessions on a database of the server of the run-wide connection
// settings (process ids from the server's activity list), and ending them all.
// Both give an empty list / the empty text when there is no server to ask.
// Whether a reason of the services above is a cancel by the operator.
bool WorkCanceled(const QString& reason);

QList<int> DBServerSessions(const QString& dbName, QString* error = nullptr);
QString DBEndSessions(const QString& dbName);
