// File sets and the log beside them: rows committed but not yet folded into
// the file survive every copy, a restore under another open connection, a
// deletion and a program killed between its commits.
#include "DbFixture.h"
#include "platform/db/DatabaseFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace dbtest;

namespace {

// Makes an empty database file; the reason it was not made, else empty.
QString createFile(const QString& file)
{
    db::Connection maker;
    maker.SetKind(db::KindFile);
    return maker.CreateDatabase(file, {});
}

std::unique_ptr<db::Connection> openFile(const QString& file)
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    c->SetSource(file);
    if (!c->Open()) qWarning("cannot open %s: %s", qPrintable(file), qPrintable(c->LastError()));
    return c;
}

// The rows of table T in a database file, -1 when the file or the table is not there.
int rowsIn(const QString& file)
{
    if (!QFileInfo::exists(file)) return -1;
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(file);
    if (!c.Open()) return -1;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From T"));
    return rs ? rs->Value(0).toInt() : -1;
}

// The rows of T in what a plain copy of the file alone holds.
int rowsInPlainCopy(const QString& file, const QString& copy)
{
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) return -2;
    return rowsIn(copy);
}

QStringList sideFiles(const QString& file)
{
    QStringList out;
    for (const QString& side : db::DatabaseSideFiles(file))
        if (QFileInfo::exists(side)) out << QFileInfo(side).fileName();
    return out;
}

// A file set with rows committed into its log: two connections stay open on
// it, so that neither folds the log into the file at its close.
struct LoggedSet {
    QString file;
    std::unique_ptr<db::Connection> writer, reader;
    int rows = 0;
};

bool makeLoggedSet(Scratch& scratch, const QString& name, int rows, LoggedSet* set)
{
    set->file = scratch.file(name);
    if (!createFile(set->file).isEmpty()) return false;
    set->writer = openFile(set->file);
    set->reader = openFile(set->file);
    if (!set->writer->IsOpen() || !set->reader->IsOpen()) return false;
    if (!set->writer->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Cont VARCHAR(40))"))) return false;
    for (int i = 1; i <= rows; ++i)
        if (!set->writer->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, ?)"), {QVariant(i), QVariant(QStringLiteral("行%1").arg(i))}))
            return false;
    set->rows = rows;
    return Scalar(*set->reader, QStringLiteral("Select Count(*) From T")).toInt() == rows;
}

} // namespace

class TstDbWal : public QObject {
    Q_OBJECT

private slots:
    void opensInTheLogForm();
    void copiesHoldRowsStillInTheLog_data();
    void copiesHoldRowsStillInTheLog();
    void restoreUnderAnotherConnection();
    void restoreOfAnotherPageSize();
    void deletionTakesTheLog();
    void logOfADeletedFileIsNotTaken();
    void settleRefusesAHeldFile();
    void killedWriterLosesNoCopiedRow();
    void killedRestoreLeavesOneWholeSet();
    void backupInsideATransaction();
    void longNames_data();
    void longNames();
    void setInAFolderWithoutWriteRights_data();
    void setInAFolderWithoutWriteRights();

private:
    Scratch m_db;
};

// Every commit is synced into the log, as durable as the journal was.
void TstDbWal::opensInTheLogForm()
{
    DB_OPEN(c, m_db, db::KindFile);
    QCOMPARE(Scalar(*c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(Scalar(*c, QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    QVERIFY(QFileInfo::exists(c->Source() + QStringLiteral("-wal")));
    // Closed, the file stands alone.
    c->Close();
    QCOMPARE(sideFiles(c->Source()), QStringList());
}

void TstDbWal::copiesHoldRowsStillInTheLog_data()
{
    QTest::addColumn<QString>("path");
    for (const char* p : {"backup", "file copy", "restore from it", "compaction"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

// The fixture's rows are only in the log (a plain copy of the file misses
// them); every copy the program makes holds them all.
void TstDbWal::copiesHoldRowsStillInTheLog()
{
    QFETCH(QString, path);
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("live %1.sys").arg(path), 300, &set));
    QCOMPARE(rowsInPlainCopy(set.file, m_db.file(QStringLiteral("plain.sys"))) == set.rows, false);

    const QString out = m_db.file(QStringLiteral("out.bak"));
    db::RemoveDatabaseFile(out);
    if (path == QLatin1String("backup")) {
        QCOMPARE(set.reader->BackupTo(out), QString());
    } else if (path == QLatin1String("file copy")) {
        QCOMPARE(db::CopyDatabaseFile(set.file, out), QString());
    } else if (path == QLatin1String("restore from it")) {
        const QString other = m_db.file(QStringLiteral("other.sys"));
        db::RemoveDatabaseFile(other);
        QCOMPARE(createFile(other), QString());
        auto o = openFile(other);
        QCOMPARE(o->RestoreFrom(set.file), QString());
        QCOMPARE(Scalar(*o, QStringLiteral("Select Count(*) From T")).toInt(), set.rows);
        o->Close();
        QVERIFY(QFile::rename(other, out));
    } else if (path == QLatin1String("compaction")) {
        EXEC(*set.writer, QStringLiteral("Delete From T Where ID > 200"));
        set.rows = 200;
        QCOMPARE(set.writer->Compact(), QString());
        // Folded in: the file alone holds every row now, the log is empty.
        QCOMPARE(rowsInPlainCopy(set.file, out), set.rows);
        QCOMPARE(QFileInfo(set.file + QStringLiteral("-wal")).size(), 0);
    }
    // A copy is one file, nothing beside it.
    QCOMPARE(sideFiles(out), QStringList());
    QCOMPARE(rowsIn(out), set.rows);
    QCOMPARE(openFile(out)->CheckIntegrity(), QString());
    // The source goes on with its rows.
    QCOMPARE(Scalar(*set.reader, QStringLiteral("Select Max(ID) From T")).toInt(), set.rows);
}

// A restore while another connection has the file open: that connection
// sees the restored rows, its log is no stale one, and what it writes
// afterwards stays with the restored data.
void TstDbWal::restoreUnderAnotherConnection()
{
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("restored.sys"), 50, &set));
    const QString backup = m_db.file(QStringLiteral("live.bak"));
    QCOMPARE(set.writer->BackupTo(backup), QString());
    for (int i = 51; i <= 400; ++i)
        QVERIFY(set.writer->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'later')"), {i}));
    QCOMPARE(Scalar(*set.reader, QStringLiteral("Select Count(*) From T")).toInt(), 400);

    QCOMPARE(set.writer->RestoreFrom(backup), QString());
    QCOMPARE(Scalar(*set.writer, QStringLiteral("Select Count(*) From T")).toInt(), 50);
    QCOMPARE(Scalar(*set.reader, QStringLiteral("Select Count(*) From T")).toInt(), 50);
    QVERIFY(set.reader->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (999, 'after')")));
    set.writer.reset();
    set.reader.reset();
    QCOMPARE(sideFiles(set.file), QStringList());
    auto again = openFile(set.file);
    QCOMPARE(again->CheckIntegrity(), QString());
    QCOMPARE(Scalar(*again, QStringLiteral("Select Count(*) From T")).toInt(), 51);
    QCOMPARE(Scalar(*again, QStringLiteral("Select Cont From T Where ID = 999")).toString(), QStringLiteral("after"));
}

// A backup written with another page size than the live file's is restored
// all the same (the engine writes pages over a logged file only of its size).
void TstDbWal::restoreOfAnotherPageSize()
{
    const QString small = m_db.file(QStringLiteral("small-pages.sys"));
    {
        QCOMPARE(createFile(small), QString());
        auto c = openFile(small);
        EXEC(*c, QStringLiteral("PRAGMA journal_mode=DELETE"));
        EXEC(*c, QStringLiteral("PRAGMA page_size=1024"));
        EXEC(*c, QStringLiteral("VACUUM"));
        EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Cont VARCHAR(40))"));
        for (int i = 1; i <= 500; ++i)
            QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'small')"), {i}));
        QCOMPARE(Scalar(*c, QStringLiteral("PRAGMA page_size")).toInt(), 1024);
    }
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("big-pages.sys"), 20, &set));
    QCOMPARE(Scalar(*set.writer, QStringLiteral("PRAGMA page_size")).toInt(), 4096);
    QCOMPARE(set.writer->RestoreFrom(small), QString());
    QCOMPARE(Scalar(*set.reader, QStringLiteral("Select Count(*) From T Where Cont = 'small'")).toInt(), 500);
    QCOMPARE(set.writer->CheckIntegrity(), QString());
}

// A file dropped while another program has it open goes with its log.
void TstDbWal::deletionTakesTheLog()
{
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("gone.sys"), 10, &set));
    QCOMPARE(sideFiles(set.file).size(), 2);
    set.writer.reset();
    db::Connection dropper;
    dropper.SetKind(db::KindFile);
    QCOMPARE(dropper.DropDatabase(set.file), QString());
    QVERIFY(!QFileInfo::exists(set.file));
    QCOMPARE(sideFiles(set.file), QStringList());
}

// A log lying beside the name of a new file (left by a file deleted or
// renamed without it) would be replayed over the new file: it goes first.
void TstDbWal::logOfADeletedFileIsNotTaken()
{
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("old.sys"), 100, &set));
    for (const char* made : {"created", "copied"}) {
        const QString file = m_db.file(QStringLiteral("new-%1.sys").arg(QLatin1String(made)));
        QVERIFY(QFile::copy(set.file + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
        if (qstrcmp(made, "created") == 0) {
            QCOMPARE(createFile(file), QString());
        } else {
            QCOMPARE(set.reader->BackupTo(file), QString());
        }
        auto c = openFile(file);
        QVERIFY(c->IsOpen());
        QCOMPARE(c->CheckIntegrity(), QString());
        QCOMPARE(c->TableExists(QStringLiteral("T")), qstrcmp(made, "copied") == 0);
    }
}

// A file is renamed only settled: never while another connection holds its log.
void TstDbWal::settleRefusesAHeldFile()
{
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("held.sys"), 20, &set));
    set.writer.reset();
    QVERIFY(!db::SettleDatabaseFile(set.file).isEmpty());
    QCOMPARE(Scalar(*set.reader, QStringLiteral("Select Count(*) From T")).toInt(), 20);
    set.reader.reset();
    // A log left by a program that was killed is folded in.
    QCOMPARE(db::SettleDatabaseFile(set.file), QString());
    QCOMPARE(sideFiles(set.file), QStringList());
    QCOMPARE(rowsInPlainCopy(set.file, m_db.file(QStringLiteral("plain.sys"))), 20);
}

// A program commits row after row and is killed: a copy made afterwards
// holds every row it had committed, although the file alone does not.
void TstDbWal::killedWriterLosesNoCopiedRow()
{
    int missedByPlainCopies = 0;
    for (int trial = 0; trial < 3; ++trial) {
        const QString file = m_db.file(QStringLiteral("killed-%1.sys").arg(trial));
        {
            QCOMPARE(createFile(file), QString());
            auto c = openFile(file);
            EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Cont VARCHAR(40))"));
        }
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--commit-loop"), file});
        QVERIFY(child.waitForStarted());
        const int killAt = 40 + int(QRandomGenerator::global()->bounded(200));
        int committed = 0;
        QByteArray pending;
        while (committed < killAt && child.waitForReadyRead(20000)) {
            pending += child.readAllStandardOutput();
            const qsizetype nl = pending.lastIndexOf('\n');
            if (nl < 0) continue;
            const QList<QByteArray> lines = pending.left(nl).split('\n');
            committed = lines.last().trimmed().toInt();
            pending = pending.mid(nl + 1);
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        QVERIFY2(committed >= killAt, qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));
        QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
        if (rowsInPlainCopy(file, m_db.file(QStringLiteral("plain.sys"))) < committed) ++missedByPlainCopies;

        const QString copy = m_db.file(QStringLiteral("copy-%1.sys").arg(trial));
        QCOMPARE(db::CopyDatabaseFile(file, copy), QString());
        QVERIFY(rowsIn(copy) >= committed);
        const QString backup = m_db.file(QStringLiteral("backup-%1.bak").arg(trial));
        auto reopened = openFile(file);
        QCOMPARE(reopened->BackupTo(backup), QString());
        QVERIFY(rowsIn(backup) >= committed);
        QCOMPARE(reopened->CheckIntegrity(), QString());
    }
    // The fixture shows the fault it guards against.
    QVERIFY(missedByPlainCopies > 0);
}

// A restore killed at random moments, over and over, while another program
// has the set open: the set is always one of the two backups, whole.
void TstDbWal::killedRestoreLeavesOneWholeSet()
{
    const QString live = m_db.file(QStringLiteral("restored-live.sys"));
    QStringList backups;
    {
        QCOMPARE(createFile(live), QString());
        auto c = openFile(live);
        EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Cont VARCHAR(40), Pad TEXT)"));
        for (const char* mark : {"first", "second"}) {
            QVERIFY(c->BeginTrans());
            EXEC(*c, QStringLiteral("Delete From T"));
            const int rows = qstrcmp(mark, "first") == 0 ? 3000 : 2000;
            for (int i = 0; i < rows; ++i)
                QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Cont, Pad) Values (?, ?, ?)"),
                                   {QVariant(i), QVariant(QString::fromLatin1(mark)), QVariant(QString(600, u'p'))}));
            QVERIFY(c->CommitTrans());
            backups << m_db.file(QStringLiteral("%1.bak").arg(QLatin1String(mark)));
            QCOMPARE(c->BackupTo(backups.last()), QString());
        }
    }
    auto other = openFile(live);
    for (int trial = 0; trial < 4; ++trial) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--restore-loop"), live} + backups);
        QVERIFY(child.waitForStarted());
        QThread::msleep(100 + QRandomGenerator::global()->bounded(400));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        QCOMPARE(other->CheckIntegrity(), QString());
        const QString mark = Scalar(*other, QStringLiteral("Select Min(Cont) & '/' & Max(Cont) & '/' & Count(*) From T")).toString();
        QVERIFY2(mark == QStringLiteral("first/first/3000") || mark == QStringLiteral("second/second/2000"), qPrintable(mark));
    }
    other.reset();
    auto again = openFile(live);
    QCOMPARE(again->CheckIntegrity(), QString());
}

// A backup taken while the connection's own transaction is open holds what
// was committed, not the transaction's work, which may yet be taken back.
void TstDbWal::backupInsideATransaction()
{
    LoggedSet set;
    QVERIFY(makeLoggedSet(m_db, QStringLiteral("in-transaction.sys"), 40, &set));
    set.reader.reset();
    const QString out = m_db.file(QStringLiteral("in-transaction.bak"));
    QVERIFY(set.writer->BeginTrans());
    EXEC(*set.writer, QStringLiteral("Delete From T Where ID > 10"));
    QVERIFY(set.writer->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'uncommitted')"), {500}));
    QCOMPARE(set.writer->BackupTo(out), QString());
    // The transaction goes on after the backup and is taken back.
    QVERIFY(set.writer->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'uncommitted')"), {501}));
    QCOMPARE(Scalar(*set.writer, QStringLiteral("Select Count(*) From T")).toInt(), 12);
    QVERIFY(set.writer->RollbackTrans());
    QCOMPARE(Scalar(*set.writer, QStringLiteral("Select Count(*) From T")).toInt(), 40);
    QCOMPARE(sideFiles(out), QStringList());
    QCOMPARE(rowsIn(out), 40);
    auto copy = openFile(out);
    QCOMPARE(Scalar(*copy, QStringLiteral("Select Count(*) From T Where Cont = 'uncommitted'")).toInt(), 0);
    QCOMPARE(copy->CheckIntegrity(), QString());
}

void TstDbWal::longNames_data()
{
    QTest::addColumn<int>("length"); // bytes of the file's name
    QTest::newRow("log and journal fit") << 247;
    QTest::newRow("only the log fits") << 248;
    QTest::newRow("log just fits") << 251;
}

// A set whose name leaves room for the log's names beside it takes rows,
// and keeps them through a backup and a restore under that name.
void TstDbWal::longNames()
{
    QFETCH(int, length);
    const QString file = m_db.file(QString(length - 4, u'n') + QStringLiteral(".sys"));
    QCOMPARE(QFile::encodeName(QFileInfo(file).fileName()).size(), qsizetype(length));
    QCOMPARE(createFile(file), QString());
    {
        auto c = openFile(file);
        QVERIFY(c->IsOpen());
        EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Cont VARCHAR(40))"));
        for (int i = 1; i <= 5; ++i) QVERIFY2(c->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'long')"), {i}), qPrintable(c->LastError()));
        const QString backup = m_db.file(QStringLiteral("long.bak"));
        QCOMPARE(c->BackupTo(backup), QString());
        EXEC(*c, QStringLiteral("Delete From T"));
        QCOMPARE(c->RestoreFrom(backup), QString());
        QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (6, 'after')")));
    }
    QCOMPARE(sideFiles(file), QStringList());
    QCOMPARE(rowsIn(file), 6);
}

void TstDbWal::setInAFolderWithoutWriteRights_data()
{
    QTest::addColumn<QString>("op");
    for (const char* op : {"open", "copy", "restore"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

// A set on a medium or in a folder the user cannot write to (a backup on a
// disc, the templates of an installed program): no log can be made beside
// it, and it is read, copied and restored from all the same. The work runs
// in a child process of a user without write rights to the folder.
void TstDbWal::setInAFolderWithoutWriteRights()
{
    QFETCH(QString, op);
    const bool root = ::geteuid() == 0;
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(base.path(), open));
    const QString ro = base.filePath(QStringLiteral("只读")), rw = base.filePath(QStringLiteral("rw"));
    QVERIFY(QDir().mkpath(ro) && QDir().mkpath(rw));
    QVERIFY(QFile::setPermissions(rw, open | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    const QString set = QDir(ro).filePath(QStringLiteral("账套 备份.sys"));
    {
        QCOMPARE(createFile(set), QString());
        auto c = openFile(set);
        EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Cont VARCHAR(40))"));
        for (int i = 1; i <= 30; ++i) QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'kept')"), {i}));
    }
    QCOMPARE(sideFiles(set), QStringList());
    QVERIFY(QFile::setPermissions(set, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    if (!root) QVERIFY(QFile::setPermissions(ro, open & ~QFileDevice::WriteOwner));
    const QByteArray before = [&] {
        QFile f(set);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QProcess child;
    if (root)
        child.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(9);
        });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-set"), op, set, rw});
    const bool ran = child.waitForFinished(60000);
    if (!root) QFile::setPermissions(ro, open);
    if (child.error() == QProcess::FailedToStart || child.exitCode() == 9)
        QSKIP("the test program cannot run as a user without write rights here");
    QVERIFY(ran);
    const QString said = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(child.exitCode() == 0, qPrintable(said));
    QCOMPARE(said, QStringLiteral("30"));
    // Nothing was written to the file or left beside it.
    QCOMPARE(sideFiles(set), QStringList());
    QFile f(set);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == before);
}

// With --read-set OP SET DIR the program reads the set (open), copies it
// (copy) or restores a new set in DIR from it (restore), and tells the rows
// of T it finds; exit code 1 with the reason when that fails.
static int readSet(const QString& op, const QString& set, const QString& dir)
{
    QString reason;
    QString read = set;
    if (op == QLatin1String("copy")) {
        read = QDir(dir).filePath(QStringLiteral("copy.sys"));
        reason = db::CopyDatabaseFile(set, read);
    } else if (op == QLatin1String("restore")) {
        read = QDir(dir).filePath(QStringLiteral("live.sys"));
        reason = createFile(read);
        if (reason.isEmpty()) {
            auto c = openFile(read);
            reason = c->IsOpen() ? c->RestoreFrom(set) : c->LastError();
        }
    }
    if (reason.isEmpty()) {
        db::Connection c;
        c.SetKind(db::KindFile);
        c.SetSource(read);
        if (!c.Open()) {
            reason = c.LastError();
        } else if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From T"))) {
            std::printf("%d\n", rs->Value(0).toInt());
            return 0;
        } else {
            reason = c.LastError();
        }
    }
    std::printf("%s\n", reason.toUtf8().constData());
    return 1;
}

// With --commit-loop FILE the program inserts into T row after row, one
// transaction each, telling each committed row on its output, until killed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--commit-loop") == 0) {
        db::Connection c;
        c.SetKind(db::KindFile);
        c.SetSource(QString::fromLocal8Bit(argv[2]));
        if (!c.Open()) return 2;
        for (int i = 1;; ++i) {
            if (!c.Execute(QStringLiteral("Insert Into T (ID, Cont) Values (?, 'committed')"), {i})) return 3;
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
    // With --restore-loop LIVE A B it restores the file from A and B in turn until killed.
    if (argc == 5 && qstrcmp(argv[1], "--restore-loop") == 0) {
        db::Connection c;
        c.SetKind(db::KindFile);
        c.SetSource(QString::fromLocal8Bit(argv[2]));
        if (!c.Open()) return 2;
        for (int i = 0;; ++i)
            if (!c.RestoreFrom(QString::fromLocal8Bit(argv[3 + i % 2])).isEmpty()) return 3;
    }
    if (argc == 5 && qstrcmp(argv[1], "--read-set") == 0)
        return readSet(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    TstDbWal t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_db_wal.moc"
