// The table copy between an exchange file and an account set, on both
// engines as the account set: the file read is never changed, the imported
// rows take new identifiers and their references follow them, the export
// refills the file's tables as they are, and every failure leaves the target
// as it was.
#include "io/CopyTable.h"
#include "io/ExchangeFile.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Feedback.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using dbtest::Rows;

namespace {

// The tables of a small browse form: groups in a tree, records in groups,
// detail rows of the records (a unique code as the customers have).
const QStringList kSchema{
    QStringLiteral("CREATE TABLE Sys_DBInfo (ID INTEGER, DBVer INTEGER)"),
    QStringLiteral("CREATE TABLE T_Group (ID INTEGER NOT NULL, ParentID INTEGER DEFAULT 0, Name VARCHAR(50), RelKey VARCHAR(255))"),
    QStringLiteral("CREATE TABLE T_Main (ID INTEGER NOT NULL, GroupID INTEGER DEFAULT 0, Code VARCHAR(50) NOT NULL, "
                   "Name VARCHAR(100), Amount FLOAT, Since DATETIME)"),
    QStringLiteral("CREATE UNIQUE INDEX T_Main_Code ON T_Main (Code)"),
    QStringLiteral("CREATE TABLE T_Det (ID INTEGER NOT NULL, ObjID INTEGER, Remark VARCHAR(100))"),
    QStringLiteral("CREATE TABLE T_Pic (ID INTEGER NOT NULL, ObjID INTEGER, FileName VARCHAR(100))"),
};

// The rows of the file: groups 1 (top) and 2 (under 1); records 1..3, the
// third in no group; detail rows of records 1 and 3, and one whose record
// is not in the file.
const QStringList kFileRows{
    QStringLiteral("INSERT INTO T_Group (ID, ParentID, Name, RelKey) VALUES (1, 0, '华东', ',1'), (2, 1, '杭州', ',1,2')"),
    QStringLiteral("INSERT INTO T_Main (ID, GroupID, Code, Name, Amount, Since) VALUES "
                   "(1, 1, 'C1', 'O''Brien', 1.5, '2024-03-05 08:30:00'), (2, 2, 'C2', '乙', NULL, NULL), "
                   "(3, 0, 'C3', '丙', 3, NULL)"),
    QStringLiteral("INSERT INTO T_Det (ID, ObjID, Remark) VALUES (1, 1, 'a'), (2, 3, 'b'), (3, 99, 'orphan')"),
};

// The account set's rows before the import: groups up to 3, records up to
// 120, one detail row.
const QStringList kSetRows{
    QStringLiteral("INSERT INTO T_Group (ID, ParentID, Name, RelKey) VALUES (1, 0, '总部', ',1'), (3, 1, '分部', ',1,3')"),
    QStringLiteral("INSERT INTO T_Main (ID, GroupID, Code, Name) VALUES (5, 1, 'K5', '旧五'), (120, 3, 'K120', '旧一二零')"),
    QStringLiteral("INSERT INTO T_Det (ID, ObjID, Remark) VALUES (7, 120, 'old')"),
};

bool run(db::Connection& c, const QStringList& statements)
{
    for (const QString& s : statements)
        if (!c.Execute(s)) {
            qWarning() << s << c.LastError();
            return false;
        }
    return true;
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A feedback that asks for a cancel once the work reported progress.
class CancelOnProgress : public rt::Feedback {
protected:
    void Reported(int) override { Cancel(); }
};

} // namespace

class TstCopyTable : public QObject {
    Q_OBJECT

    // An exchange file with the schema and the file rows, closed.
    QString makeFile(const QString& name, bool withRows = true)
    {
        // A name of its own for every test and data row.
        const QString path = m_scratch.file(QString::number(++m_files) + QLatin1Char('-') + name);
        db::Connection c;
        c.SetKind(db::KindFile);
        if (!c.CreateDatabase(path, {}).isEmpty())
            return {};
        c.SetSource(path);
        if (!c.Open() || !run(c, kSchema) || (withRows && !run(c, kFileRows)))
            return {};
        c.Close();
        return path;
    }

    // The account set of the kind with the schema and its rows.
    db::Connection* makeSet(int kind)
    {
        db::Connection* c = m_scratch.open(kind);
        if (!c || !run(*c, kSchema) || !run(*c, kSetRows))
            return nullptr;
        return c;
    }

private slots:
    // The import appends the file's rows under identifiers after the set's
    // own, and every reference inside the set follows: group parents, the
    // records' groups, the detail rows' records. The file is byte for byte
    // what it was, with nothing left beside it.
    void importRemapsIdentifiers_data() { dbtest::AddKindRows(); }
    void importRemapsIdentifiers()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        const QString file = makeFile(QStringLiteral("in.mdb"));
        QVERIFY(!file.isEmpty());
        db::Connection* set = makeSet(kind);
        QVERIFY(set);
        const QByteArray before = digest(file);
        const QString pattern = QFileInfo(file).fileName() + QLatin1Char('*');
        const QStringList beside = QDir(m_scratch.dir()).entryList({pattern}, QDir::Files);

        const CopyTableOutcome out =
            ImportExchangeFile(file, *set, CopyTableSet::Of(QStringLiteral("T_Group"), QStringLiteral("T_Main"), QStringLiteral("T_Det|T_Pic")));
        QVERIFY2(out.result, qPrintable(out.result.reason));

        QCOMPARE(digest(file), before);
        QCOMPARE(QDir(m_scratch.dir()).entryList({pattern}, QDir::Files), beside);

        // Groups 1, 2 become 4, 5; 5 stays under the new 4, and the paths say so.
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, ParentID, Name, RelKey From T_Group Order By ID")),
                 (QStringList{"1|0|总部|,1", "3|1|分部|,1,3", "4|0|华东|,4", "5|4|杭州|,4,5"}));
        // Records 1..3 become 121..123 in the new groups; no group stays 0.
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, GroupID, Code, Name From T_Main Where ID > 120 Order By ID")),
                 (QStringList{"121|4|C1|O'Brien", "122|5|C2|乙", "123|0|C3|丙"}));
        QCOMPARE(Rows(*set, QStringLiteral("Select Amount From T_Main Where ID = 121")), QStringList{"1.5"});
        // Detail rows follow their records; the one without its record stays out.
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, ObjID, Remark From T_Det Order By ID")),
                 (QStringList{"7|120|old", "8|121|a", "9|123|b"}));

        QCOMPARE(out.Rows(QStringLiteral("T_Group")), 2);
        QCOMPARE(out.Rows(QStringLiteral("T_Main")), 3);
        QCOMPARE(out.Rows(QStringLiteral("T_Det")), 2);
        QCOMPARE(out.tables.last().leftOut, 0);
        QCOMPARE(out.tables.at(2).leftOut, 1);
        QVERIFY2(out.Summary().contains(QStringLiteral("1 条明细找不到所属的主表记录")), qPrintable(out.Summary()));

        // A second import of the same file numbers anew, from the rows just added.
        QVERIFY(!ImportExchangeFile(file, *set, CopyTableSet::Of({}, QStringLiteral("T_Main"), {})).result); // codes taken
        QCOMPARE(digest(file), before);
    }

    // Without the group table the records keep the groups they name (those
    // of the account set).
    void importWithoutGroupsKeepsGroupIDs_data() { dbtest::AddKindRows(); }
    void importWithoutGroupsKeepsGroupIDs()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        const QString file = makeFile(QStringLiteral("in.mdb"));
        db::Connection* set = makeSet(kind);
        QVERIFY(set);
        const CopyTableOutcome out = ImportExchangeFile(file, *set, CopyTableSet::Of({}, QStringLiteral("T_Main"), QStringLiteral("T_Det")));
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QCOMPARE(Rows(*set, QStringLiteral("Select Count(*) From T_Group")), QStringList{"2"});
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, GroupID From T_Main Where ID > 120 Order By ID")),
                 (QStringList{"121|1", "122|2", "123|0"}));
    }

    // A row the account set refuses half way (a code it holds already, the
    // second record of the file) takes back the whole import: the groups
    // written before it, the records before it; the reason names the table
    // and the row.
    void aRefusedRowLeavesNothing_data() { dbtest::AddKindRows(); }
    void aRefusedRowLeavesNothing()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        const QString file = makeFile(QStringLiteral("in.mdb"));
        db::Connection* set = makeSet(kind);
        QVERIFY(set);
        QVERIFY(set->Execute(QStringLiteral("INSERT INTO T_Main (ID, GroupID, Code, Name) VALUES (130, 0, 'C2', '已有')")));
        const QStringList groups = Rows(*set, QStringLiteral("Select ID, ParentID, Name From T_Group Order By ID"));
        const QStringList mains = Rows(*set, QStringLiteral("Select ID, Code From T_Main Order By ID"));
        const QStringList dets = Rows(*set, QStringLiteral("Select ID, ObjID From T_Det Order By ID"));
        const QByteArray before = digest(file);

        const CopyTableOutcome out =
            ImportExchangeFile(file, *set, CopyTableSet::Of(QStringLiteral("T_Group"), QStringLiteral("T_Main"), QStringLiteral("T_Det")));
        QVERIFY(!out.result);
        QVERIFY2(out.result.reason.contains(QStringLiteral("T_Main")) && out.result.reason.contains(QStringLiteral("C2")),
                 qPrintable(out.result.reason));
        QVERIFY(out.tables.isEmpty());
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, ParentID, Name From T_Group Order By ID")), groups);
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, Code From T_Main Order By ID")), mains);
        QCOMPARE(Rows(*set, QStringLiteral("Select ID, ObjID From T_Det Order By ID")), dets);
        QCOMPARE(digest(file), before);
        // The connection works on after the rollback.
        QVERIFY(set->Execute(QStringLiteral("INSERT INTO T_Det (ID, ObjID) VALUES (50, 5)")));
    }

    // A cancel during the copy takes back everything too.
    void aCancelLeavesNothing_data() { dbtest::AddKindRows(); }
    void aCancelLeavesNothing()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        const QString file = makeFile(QStringLiteral("in.mdb"));
        db::Connection* set = makeSet(kind);
        QVERIFY(set);
        CancelOnProgress feedback;
        const CopyTableOutcome out =
            ImportExchangeFile(file, *set, CopyTableSet::Of(QStringLiteral("T_Group"), QStringLiteral("T_Main"), {}), &feedback);
        QVERIFY(!out.result);
        QVERIFY(out.result.reason.isEmpty());
        QCOMPARE(Rows(*set, QStringLiteral("Select Count(*) From T_Group")), QStringList{"2"});
        QCOMPARE(Rows(*set, QStringLiteral("Select Count(*) From T_Main")), QStringList{"2"});
    }

    // The export empties the file's tables and refills them with the set's
    // rows as they are; a table the file lacks fails the export before
    // anything is changed, and names the table.
    void exportRefillsTheFile_data() { dbtest::AddKindRows(); }
    void exportRefillsTheFile()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* set = makeSet(kind);
        QVERIFY(set);
        db::Connection file;
        file.SetKind(db::KindFile);
        const QString path = makeFile(QStringLiteral("out.mdb"));
        file.SetSource(path);
        QVERIFY(file.Open());

        const CopyTableOutcome out =
            CopyTables(-1, *set, file, CopyTableSet::Of(QStringLiteral("T_Group"), QStringLiteral("T_Main"), QStringLiteral("T_Det")));
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QCOMPARE(Rows(file, QStringLiteral("Select ID, ParentID, Name From T_Group Order By ID")), (QStringList{"1|0|总部", "3|1|分部"}));
        QCOMPARE(Rows(file, QStringLiteral("Select ID, GroupID, Code From T_Main Order By ID")), (QStringList{"5|1|K5", "120|3|K120"}));
        QCOMPARE(Rows(file, QStringLiteral("Select ID, ObjID, Remark From T_Det Order By ID")), QStringList{"7|120|old"});
        QCOMPARE(out.TotalRows(), 5);

        QVERIFY(set->Execute(QStringLiteral("CREATE TABLE T_Extra (ID INTEGER, ObjID INTEGER)")));
        QVERIFY(set->Execute(QStringLiteral("INSERT INTO T_Extra (ID, ObjID) VALUES (1, 5)")));
        QVERIFY(set->Execute(QStringLiteral("DELETE FROM T_Main WHERE ID = 5")));
        const CopyTableOutcome missing =
            CopyTables(-1, *set, file, CopyTableSet::Of({}, QStringLiteral("T_Main"), QStringLiteral("T_Extra")));
        QVERIFY(!missing.result);
        QVERIFY2(missing.result.reason.contains(QStringLiteral("T_Extra")), qPrintable(missing.result.reason));
        QCOMPARE(Rows(file, QStringLiteral("Select ID From T_Main Order By ID")), (QStringList{"5", "120"}));
    }

    // Names that are no plain table names are refused before any statement;
    // a detail table the file does not hold is passed over and named.
    void namesAndMissingTables()
    {
        const QString file = makeFile(QStringLiteral("in.mdb"));
        db::Connection* set = makeSet(db::KindFile);
        QVERIFY(set);
        for (const QString& bad : {QStringLiteral("T_Main; Delete From T_Det"), QStringLiteral("T_Main--"), QString()}) {
            const CopyTableOutcome out = ImportExchangeFile(file, *set, CopyTableSet::Of({}, bad, {}));
            QVERIFY2(!out.result, qPrintable(bad));
        }
        QCOMPARE(Rows(*set, QStringLiteral("Select Count(*) From T_Det")), QStringList{"1"});

        QVERIFY(set->Execute(QStringLiteral("CREATE TABLE T_Only (ID INTEGER, ObjID INTEGER)")));
        const CopyTableOutcome out = ImportExchangeFile(file, *set, CopyTableSet::Of({}, QStringLiteral("T_Main"), QStringLiteral("T_Only|T_Det")));
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QVERIFY(out.tables.at(1).missing);
        QVERIFY2(out.Summary().contains(QStringLiteral("T_Only：文件中没有此表")), qPrintable(out.Summary()));
        QCOMPARE(out.Rows(QStringLiteral("T_Det")), 2);
    }

    // The browse form's tab list may name the main table (a tab showing the
    // record itself) and one table on several tabs: each table goes once.
    void tabListTakesEachTableOnce()
    {
        const CopyTableSet s = CopyTableSet::Of(QStringLiteral("T_Group"), QStringLiteral("T_Main"),
                                                QStringLiteral("T_Main|T_Det||t_det|T_Pic|T_GROUP|"));
        QCOMPARE(s.details, (QStringList{"T_Det", "T_Pic"}));
        const QString file = makeFile(QStringLiteral("in.mdb"));
        db::Connection* set = makeSet(db::KindFile);
        QVERIFY(set);
        const CopyTableOutcome out = ImportExchangeFile(file, *set, CopyTableSet::Of({}, QStringLiteral("T_Main"), QStringLiteral("T_Main|T_Det|T_Det")));
        QVERIFY2(out.result, qPrintable(out.result.reason));
        QCOMPARE(Rows(*set, QStringLiteral("Select Count(*) From T_Main")), QStringList{"5"});
        QCOMPARE(Rows(*set, QStringLiteral("Select Count(*) From T_Det")), QStringList{"3"});
    }

    // What is no exchange file is told as such and read no further.
    void notAnExchangeFile()
    {
        db::Connection* set = makeSet(db::KindFile);
        QVERIFY(set);
        const QString text = m_scratch.file(QStringLiteral("text.mdb"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ID,Code\n1,C1\n");
        f.close();
        // A database of another layout (no Sys_DBInfo).
        const QString other = m_scratch.file(QStringLiteral("other.mdb"));
        {
            db::Connection c;
            c.SetKind(db::KindFile);
            QVERIFY(c.CreateDatabase(other, {}).isEmpty());
            c.SetSource(other);
            QVERIFY(c.Open());
            QVERIFY(c.Execute(QStringLiteral("CREATE TABLE T_Main (ID INTEGER, Code VARCHAR(50))")));
            c.Close();
        }
        for (const QString& path : {text, other, m_scratch.file(QStringLiteral("none.mdb"))}) {
            const CopyTableOutcome out = ImportExchangeFile(path, *set, CopyTableSet::Of({}, QStringLiteral("T_Main"), {}));
            QVERIFY(!out.result);
            QVERIFY2(out.result.reason.startsWith(NotAnExchangeFileText()), qPrintable(out.result.reason));
        }
    }

private:
    dbtest::Scratch m_scratch;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TstCopyTable)
#include "tst_copytable.moc"
