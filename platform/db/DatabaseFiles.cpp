#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/Feedback.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <cstdio>

namespace db {

namespace detail {
void RegisterSqliteFunctions(sqlite3* h); // SqliteFunctions.cpp
}

namespace {

// How long a copy waits for a writer of the source or the target to finish.
constexpr int kBusyWaitMs = 30000;

QString shown(const QString& file) { return QDir::toNativeSeparators(file); }

QString errorOf(sqlite3* h) { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("无法打开数据库"); }

bool isNotADatabase(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Reads the schema: the first read of a file tells whether it is a database.
int readSchema(sqlite3* h)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// Opens file with flags into *h and reads its schema; the engine's code of
// the first of the two that failed. *h is to be closed either way.
int openAndRead(const QByteArray& file, int flags, int busyMs, sqlite3** h)
{
    int rc = sqlite3_open_v2(file.constData(), h, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(*h, busyMs);
        rc = readSchema(*h);
    }
    return rc;
}

// Why a file did not open or read as a database.
QString openFailure(sqlite3* h, int rc)
{
    return isNotADatabase(rc) ? QStringLiteral("不是有效的数据库文件：%1").arg(errorOf(h)) : errorOf(h);
}

void removeWithSides(const QString& file)
{
    QFile::remove(file);
    for (const QString& side : DatabaseSideFiles(file)) QFile::remove(side);
}

bool anySideFile(const QString& file)
{
    for (const QString& side : DatabaseSideFiles(file))
        if (QFileInfo::exists(side)) return true;
    return false;
}

} // namespace

QStringList DatabaseSideFiles(const QString& file)
{
    return {file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

namespace detail {

bool SideNamesFit(const QString& file)
{
    // The log and its index ("-wal", "-shm"); a logged file needs no journal.
    return QFile::encodeName(QFileInfo(file).fileName()).size() + qsizetype(qstrlen("-wal")) <= 255;
}

void LeaveLogForm(const QString& file)
{
    if (SideNamesFit(file)) return;
    // Bytes 18 and 19 of the header: 2 for the log form, 1 for the journal.
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || f.size() < 100) return;
    f.seek(16);
    const QByteArray head = f.read(4);
    if (head.size() == 4 && head[2] == 2 && head[3] == 2) {
        f.seek(18);
        f.write(QByteArray("\x01\x01", 2));
    }
}

QString BackupInto(sqlite3* dest, sqlite3* src, rt::Feedback* feedback)
{
    if (feedback && feedback->IsCanceled()) return CanceledReason();
    // With feedback the pages go in groups: a read transaction of the source
    // held across them keeps the copy one moment's state (writers of a
    // logged file go on meanwhile), and the target's write transaction
    // lasts until the last group, so that the copy is whole or not there.
    bool ownRead = false;
    if (feedback && sqlite3_get_autocommit(src)) {
        ownRead = sqlite3_exec(src, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ownRead && readSchema(src) != SQLITE_OK) {
            sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr);
            ownRead = false;
        }
    }
    const auto endRead = [&] {
        if (ownRead) sqlite3_exec(src, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        const QString why = errorOf(dest);
        endRead();
        return why;
    }
    // Without feedback all pages in one step: one read transaction of the
    // source, one write transaction of the target.
    int group = feedback ? 8 : -1;
    QDeadlineTimer deadline(kBusyWaitMs);
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(b, group);
        if (rc == SQLITE_OK) {
            const int total = sqlite3_backup_pagecount(b);
            const int done = total - sqlite3_backup_remaining(b);
            feedback->SetProgress(done, total);
            if (feedback->IsCanceled()) break;
            // Some two hundred groups: the cancel is seen soon, the copy is not slowed.
            group = qBound(8, total / 200, 4096);
            deadline.setRemainingTime(kBusyWaitMs);
            continue;
        }
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        if (deadline.hasExpired()) break;
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(b);
    endRead();
    if (rc == SQLITE_DONE) {
        if (feedback) feedback->SetProgress(100);
        return {};
    }
    if (rc == SQLITE_OK) return CanceledReason(); // stopped between two groups, the target's transaction undone
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return QStringLiteral("数据库正被其他程序使用，请稍后再试");
    return QString::fromUtf8(sqlite3_errstr(rc));
}

QString CopyOpenDatabase(sqlite3* src, const QString& dest, rt::Feedback* feedback)
{
    removeWithSides(dest);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dest).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString r = errorOf(h);
        sqlite3_close_v2(h);
        removeWithSides(dest);
        return r;
    }
    sqlite3_busy_timeout(h, 10000);
    // The pages carry the source's form: the copy of a logged file is one in
    // the log form with an empty log, nothing beside it.
    QString reason = BackupInto(h, src, feedback);
    if (sqlite3_close(h) != SQLITE_OK && reason.isEmpty()) reason = QStringLiteral("无法关闭数据库文件：%1").arg(shown(dest));
    if (reason.isEmpty() && anySideFile(dest)) reason = QStringLiteral("无法写入数据库文件：%1").arg(shown(dest));
    if (!reason.isEmpty()) removeWithSides(dest);
    return reason;
}

bool IsUnwritable(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN || rc == SQLITE_PERM;
}

sqlite3* ReadUnwritable(const QString& file)
{
    if (anySideFile(file)) return nullptr;
    // Unchanging for as long as it is read: the engine neither locks it nor looks for a log.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(h);
        return nullptr;
    }
    return h;
}

sqlite3* OpenCopySource(const QString& file, QString* reason, bool* notADatabase)
{
    *notADatabase = false;
    if (!QFileInfo(file).isFile()) {
        *reason = QStringLiteral("数据库文件不存在：%1").arg(shown(file));
        return nullptr;
    }
    LeaveLogForm(file);
    const QByteArray name = QFile::encodeName(file);
    sqlite3* h = nullptr;
    int rc = openAndRead(name, SQLITE_OPEN_READWRITE, 10000, &h);
    if (IsUnwritable(rc)) {
        // A file on a medium that cannot be written is read as it is.
        sqlite3_close_v2(h);
        h = nullptr;
        rc = openAndRead(name, SQLITE_OPEN_READONLY, 10000, &h);
    }
    if (IsUnwritable(rc)) {
        if (sqlite3* as = ReadUnwritable(file)) {
            sqlite3_close_v2(h);
            h = as;
            rc = readSchema(h);
        }
    }
    if (rc != SQLITE_OK) {
        *notADatabase = isNotADatabase(rc);
        *reason = openFailure(h, rc);
        sqlite3_close_v2(h);
        return nullptr;
    }
    return h;
}

} // namespace detail

QString CanceledReason() { return QStringLiteral("操作已取消"); }

QString CopyDatabaseFile(const QString& source, const QString& dest, bool* notADatabase, rt::Feedback* feedback)
{
    bool notDb = false;
    QString reason;
    sqlite3* src = detail::OpenCopySource(source, &reason, &notDb);
    if (notADatabase) *notADatabase = notDb;
    if (!src) return reason;
    reason = detail::CopyOpenDatabase(src, dest, feedback);
    sqlite3_close_v2(src);
    return reason;
}

namespace {
// Interrupts the engine's work once the feedback asks to stop.
int stopWhenCanceled(void* feedback) { return static_cast<rt::Feedback*>(feedback)->IsCanceled() ? 1 : 0; }
} // namespace

QString CompactDatabaseFile(const QString& file, rt::Feedback* feedback)
{
    if (!QFileInfo(file).isFile()) return QStringLiteral("数据库文件不存在：%1").arg(shown(file));
    if (feedback) {
        feedback->SetStep(QStringLiteral("正在压缩数据库……"));
        feedback->SetProgress(-1);
    }
    detail::LeaveLogForm(file);
    const bool logFits = detail::SideNamesFit(file);
    sqlite3* h = nullptr;
    const int rc = openAndRead(QFile::encodeName(file), SQLITE_OPEN_READWRITE, 10000, &h);
    QString reason;
    if (rc != SQLITE_OK) {
        reason = openFailure(h, rc);
    } else {
        if (logFits) sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The statement functions, which views and indexes of a set may name.
        detail::RegisterSqliteFunctions(h);
        if (feedback) sqlite3_progress_handler(h, 100, &stopWhenCanceled, feedback);
        // The rewrite is one transaction: interrupted, it is undone whole.
        if (sqlite3_exec(h, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
            reason = feedback && feedback->IsCanceled() ? CanceledReason() : errorOf(h);
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
        // The rewritten pages are in the log: folded into the file, the file shrinks.
        if (logFits) sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    if (sqlite3_close(h) != SQLITE_OK && reason.isEmpty()) reason = QStringLiteral("无法关闭数据库文件：%1").arg(shown(file));
    if (reason.isEmpty() && feedback) feedback->SetProgress(100);
    return reason;
}

QString SettleDatabaseFile(const QString& file)
{
    if (!QFileInfo(file).isFile()) return QStringLiteral("数据库文件不存在：%1").arg(shown(file));
    detail::LeaveLogForm(file);
    sqlite3* h = nullptr;
    const int rc = openAndRead(QFile::encodeName(file), SQLITE_OPEN_READWRITE, 2000, &h);
    QString reason;
    if (rc != SQLITE_OK) {
        reason = openFailure(h, rc);
    } else {
        // The log folded in; the last connection's close then deletes it, so
        // that a log still there after the close is another connection's.
        sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    if (sqlite3_close(h) != SQLITE_OK && reason.isEmpty()) reason = QStringLiteral("无法关闭数据库文件：%1").arg(shown(file));
    if (reason.isEmpty() && anySideFile(file)) reason = QStringLiteral("数据库文件正在使用：%1").arg(shown(file));
    return reason;
}

QString ReplaceDatabaseFile(const QString& tmp, const QString& target)
{
    if (QFileInfo::exists(target)) {
        if (anySideFile(target)) {
            if (const QString why = SettleDatabaseFile(target); !why.isEmpty()) return why;
        }
    } else {
        RemoveOrphanSideFiles(target);
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0)
        return QStringLiteral("无法写入数据库文件：%1").arg(shown(target));
    return {};
}

bool RemoveDatabaseFile(const QString& file)
{
    removeWithSides(file);
    return !QFileInfo::exists(file) && !anySideFile(file);
}

void RemoveOrphanSideFiles(const QString& file)
{
    if (QFileInfo::exists(file)) return;
    for (const QString& side : DatabaseSideFiles(file)) QFile::remove(side);
}

} // namespace db
