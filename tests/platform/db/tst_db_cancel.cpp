// Backups, restores and the compaction told to stop at several moments, on
// both kinds: a stopped backup leaves no file (an earlier one at its path as
// it was), a stopped restore leaves the live database as it was, a stopped
// compaction the file as it was; nothing of the program's own is left
// beside them. Their progress rises to 100 when they run to the end.
#include "DbFixture.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/runtime/Feedback.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <optional>

using namespace dbtest;

namespace {

// A feedback that is told to stop once the work reports at least a chosen
// progress (never: -1; before the work starts: -2), and keeps the reports.
class CancelAt : public rt::Feedback {
public:
    explicit CancelAt(int at) : m_at(at)
    {
        if (at == -2) Cancel();
    }
    QList<int> reports;

protected:
    void Reported(int percent) override
    {
        reports << percent;
        if (m_at >= 0 && percent >= m_at) Cancel();
    }

private:
    int m_at;
};

// The moments of the table: a name and the progress the cancel comes at.
void addMoments(bool kinds)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cancelAt");
    const QList<std::pair<const char*, int>> moments{
        {"before the start", -2}, {"at the first report", 0}, {"in the middle", 50}, {"just before the end", 95}};
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        if (!kinds && kind == db::KindServer) continue;
        for (const auto& [name, at] : moments)
            QTest::newRow(qPrintable(KindName(kind) + u' ' + QString::fromLatin1(name))) << kind << at;
    }
}

// Fills four tables of the set with rows enough for some hundreds of pages,
// each table about as large as the next, and writes the marker.
bool fill(db::Connection& c, const QString& marker)
{
    if (!c.Execute(QStringLiteral("Create Table Mark (V VARCHAR(20))")) || !c.Execute(QStringLiteral("Insert Into Mark (V) Values (?)"), {marker}))
        return false;
    const QString pad(180, u'x');
    for (int t = 1; t <= 4; ++t) {
        const QString table = QStringLiteral("Rows%1").arg(t);
        if (!c.Execute(QStringLiteral("Create Table %1 (ID INTEGER, Txt VARCHAR(200))").arg(table))) return false;
        db::Transaction tr(c);
        for (int i = 0; i < 2500; ++i)
            if (!c.Execute(QStringLiteral("Insert Into %1 (ID, Txt) Values (?, ?)").arg(table), QVariantList{i, pad})) return false;
        if (!tr.Commit()) return false;
    }
    return true;
}

QString marker(db::Connection& c) { return Scalar(c, QStringLiteral("Select V From Mark")).toString(); }

QByteArray digest(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// The reports without the "not known" ones never go down.
bool rising(const QList<int>& reports)
{
    int last = -1;
    for (int p : reports) {
        if (p < 0) continue;
        if (p < last) return false;
        last = p;
    }
    return true;
}

// A file name of the scratch folder for the current data row.
QString rowFile(Scratch& scratch, const QString& name)
{
    QString row = QString::fromLatin1(QTest::currentDataTag());
    row.replace(u' ', u'_');
    return scratch.file(row + u'_' + name);
}

// The helper databases of a restore of db left on the server.
QStringList helpersOf(const QString& db)
{
    db::Connection admin;
    SetServer(admin, TestServer());
    QStringList left;
    for (const char* tail : {"$vbrestore", "$vbold"})
        if (admin.DatabaseExists(db + QString::fromLatin1(tail))) left << db + QString::fromLatin1(tail);
    return left;
}

} // namespace

class TstDbCancel : public QObject {
    Q_OBJECT

private slots:
    void backupStoppedLeavesNoFile_data() { addMoments(true); }
    void backupStoppedLeavesNoFile()
    {
        QFETCH(int, kind);
        QFETCH(int, cancelAt);
        auto c = m_db.make(kind);
        QVERIFY(c);
        QVERIFY(fill(*c, QStringLiteral("before")));
        // An earlier backup at the path stays as it was; a new path gets nothing.
        const QString earlier = rowFile(m_db, QStringLiteral("earlier.bak"));
        QVERIFY(c->BackupTo(earlier).isEmpty());
        const QByteArray earlierBytes = digest(earlier);
        const QString fresh = rowFile(m_db, QStringLiteral("fresh.bak"));

        for (const QString& target : {earlier, fresh}) {
            CancelAt f(cancelAt);
            const QString why = c->BackupTo(target, &f);
            QCOMPARE(why, db::CanceledReason());
            QVERIFY2(rising(f.reports), qPrintable(QString::number(f.reports.size())));
        }
        QCOMPARE(digest(earlier), earlierBytes);
        QVERIFY(!QFileInfo::exists(fresh));
        QCOMPARE(OwnTemps(m_db.dir()), QStringList());
        // The set goes on working, and a backup that is let run is whole.
        QVERIFY(c->Execute(QStringLiteral("Update Mark Set V='after'")));
        CancelAt never(-1);
        QCOMPARE(c->BackupTo(fresh, &never), QString());
        QVERIFY(rising(never.reports));
        QCOMPARE(never.reports.last(), 100);
        QVERIFY(never.reports.size() >= 3);
    }

    void restoreStoppedKeepsTheLiveSet_data() { addMoments(true); }
    void restoreStoppedKeepsTheLiveSet()
    {
        QFETCH(int, kind);
        QFETCH(int, cancelAt);
        auto c = m_db.make(kind);
        QVERIFY(c);
        QVERIFY(fill(*c, QStringLiteral("backed up")));
        const QString backup = rowFile(m_db, QStringLiteral("set.bak"));
        QCOMPARE(c->BackupTo(backup), QString());
        QVERIFY(c->Execute(QStringLiteral("Update Mark Set V='live'")));
        QVERIFY(c->Execute(QStringLiteral("Delete From Rows3 Where ID < 100")));

        CancelAt f(cancelAt);
        QCOMPARE(c->RestoreFrom(backup, &f), db::CanceledReason());
        QVERIFY(rising(f.reports));
        // The live set as it was, open and writable; nothing of the restore left.
        QCOMPARE(marker(*c), QStringLiteral("live"));
        QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Rows3")).toInt(), 2400);
        QVERIFY(c->Execute(QStringLiteral("Insert Into Mark (V) Values ('more')")));
        QVERIFY(c->Execute(QStringLiteral("Delete From Mark Where V='more'")));
        QCOMPARE(OwnTemps(m_db.dir()), QStringList());
        if (kind == db::KindServer) QCOMPARE(helpersOf(c->DBName()), QStringList());
        else QCOMPARE(c->CheckIntegrity(), QString());

        // Let run, the restore brings the backup back and reports up to 100.
        CancelAt never(-1);
        QCOMPARE(c->RestoreFrom(backup, &never), QString());
        QCOMPARE(marker(*c), QStringLiteral("backed up"));
        QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Rows3")).toInt(), 2500);
        QVERIFY(rising(never.reports));
        QCOMPARE(never.reports.last(), 100);
    }

    // A new database restored from a dump (an import) that is stopped
    // leaves no database of that name.
    void stoppedImportMakesNoDatabase_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("at the first report") << 0;
        QTest::newRow("just before the end") << 95;
    }
    void stoppedImportMakesNoDatabase()
    {
        QFETCH(int, cancelAt);
        auto c = m_db.make(db::KindServer);
        QVERIFY(c);
        QVERIFY(fill(*c, QStringLiteral("dumped")));
        const QString backup = rowFile(m_db, QStringLiteral("set.bak"));
        QCOMPARE(c->BackupTo(backup), QString());
        db::Connection admin;
        SetServer(admin, TestServer());
        const QString name = c->DBName() + QStringLiteral("_import");
        m_db.own(name);
        CancelAt f(cancelAt);
        QCOMPARE(admin.RestoreDatabase(backup, name, false, &f), db::CanceledReason());
        QVERIFY(!admin.DatabaseExists(name));
        QCOMPARE(helpersOf(name), QStringList());
    }

    void compactionStoppedKeepsTheFile_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("let run") << false;
    }
    void compactionStoppedKeepsTheFile()
    {
        QFETCH(bool, stop);
        auto c = m_db.make(db::KindFile);
        QVERIFY(c);
        QVERIFY(fill(*c, QStringLiteral("kept")));
        QVERIFY(c->Execute(QStringLiteral("Delete From Rows2")));
        const QString file = c->Source();
        c->Close();
        const qint64 before = QFileInfo(file).size();
        const QByteArray bytes = digest(file);

        // Told to stop before it begins: the engine's rewrite is interrupted at once.
        rt::Feedback f;
        if (stop) f.Cancel();
        const QString why = db::CompactDatabaseFile(file, &f);
        if (stop) {
            QCOMPARE(why, db::CanceledReason());
            QCOMPARE(digest(file), bytes);
        } else {
            QCOMPARE(why, QString());
            QVERIFY(QFileInfo(file).size() < before);
        }
        for (const QString& side : db::DatabaseSideFiles(file)) QVERIFY2(!QFileInfo::exists(side), qPrintable(side));
        QVERIFY(c->Open());
        QCOMPARE(marker(*c), QStringLiteral("kept"));
        QCOMPARE(c->CheckIntegrity(), QString());
    }

private:
    Scratch m_db;
};

QTEST_GUILESS_MAIN(TstDbCancel)
#include "tst_db_cancel.moc"
