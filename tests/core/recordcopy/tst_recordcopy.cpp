// Copying the rows of one record set into another.
#include "accounts/engine/EngineFixture.h"
#include "core/RecordCopy.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QTemporaryDir>
#include <QTest>

using namespace enginetest;

class TstRecordCopy : public QObject {
    Q_OBJECT

private slots:
    // The copy routines on two tables of one file.
    void copyRoutines_data()
    {
        QTest::addColumn<int>("routine"); // 0 DBCopyRecordset, 1 DBCopyRsByType, 2 DBCopyRsByTypeNewID
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QStringList>("expected");
        const QString full1 = QStringLiteral("1|a'1|2.5|2024-01-02 03:04:05|True");
        const QString full2 = QStringLiteral("2|<null>|<null>|<null>|<null>");
        QTest::newRow("all fields") << 0 << QString() << QStringList{full1, full2};
        QTest::newRow("without ID") << 0 << QStringLiteral("ID")
                                    << QStringList{QStringLiteral("51|a'1|2.5|2024-01-02 03:04:05|True"),
                                                   QStringLiteral("52|<null>|<null>|<null>|<null>")};
        QTest::newRow("skip is case exact") << 0 << QStringLiteral("id") << QStringList{full1, full2};
        QTest::newRow("by type") << 1 << QString()
                                 << QStringList{full1, QStringLiteral("2||<null>|<null>|False")};
        QTest::newRow("new ID") << 2 << QString()
                                << QStringList{QStringLiteral("100|a'1|2.5|2024-01-02 03:04:05|True"),
                                               QStringLiteral("101||<null>|<null>|False")};
    }
    void copyRoutines()
    {
        QFETCH(int, routine);
        QFETCH(QString, skip);
        QTemporaryDir dir;
        auto c = OpenNewFile(dir.filePath(QStringLiteral("copy.sys")));
        QVERIFY(c && c->IsOpen());
        EXEC_ON(c, QStringLiteral("Create Table Src (ID INTEGER, Name VARCHAR(20), Amount FLOAT, MakeDate DATETIME, "
                               "Flag BIT, Extra VARCHAR(10))"));
        EXEC_ON(c, QStringLiteral("Create Table Dst (ID COUNTER, Name VARCHAR(20), Amount FLOAT, MakeDate DATETIME, Flag BIT)"));
        EXEC_ON(c, QStringLiteral("Insert Into Dst (ID, Name) Values (50, 'seed')"));
        EXEC_ON(c, QStringLiteral("Delete From Dst"));
        EXEC_ON(c, QStringLiteral("Insert Into Src Values (1, 'a''1', 2.5, '2024-01-02 03:04:05', 1, 'x')"));
        EXEC_ON(c, QStringLiteral("Insert Into Src (ID) Values (2)"));
        db::RecordsetPtr src = c->OpenRecordset(QStringLiteral("Select * From Src Order By ID"));
        db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From Dst Where 1=-1"));
        QVERIFY(src && dst);
        long next = 100;
        if (routine == 0)
            DBCopyRecordset(src.get(), dst.get(), skip);
        else if (routine == 1)
            DBCopyRsByType(src.get(), dst.get());
        else
            DBCopyRsByTypeNewID(src.get(), dst.get(), next);
        QTEST(Rows(c.get(), QStringLiteral("Select ID, Name, Amount, MakeDate, Flag From Dst Order By ID")), "expected");
        if (routine == 2)
            QCOMPARE(next, 102L);
    }

    void byTypeConvertsByTheSourceKind()
    {
        QTemporaryDir dir;
        auto c = OpenNewFile(dir.filePath(QStringLiteral("kind.sys")));
        QVERIFY(c && c->IsOpen());
        // Typed source fields into text fields: the source kind decides.
        EXEC_ON(c, QStringLiteral("Create Table Dst (ID INTEGER, Amount VARCHAR(20), Flag VARCHAR(20), MakeDate VARCHAR(20))"));
        EXEC_ON(c, QStringLiteral("Create Table NumDst (ID INTEGER, Amount FLOAT, Flag BIT, MakeDate DATETIME)"));
        EXEC_ON(c, QStringLiteral("Insert Into NumDst Values (1, 12.5, 1, '2024-05-06')"));
        EXEC_ON(c, QStringLiteral("Insert Into NumDst (ID) Values (2)"));
        db::RecordsetPtr src = c->OpenRecordset(QStringLiteral("Select * From NumDst Order By ID"));
        db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From Dst Where 1=-1"));
        DBCopyRsByType(src.get(), dst.get());
        QCOMPARE(Rows(c.get(), QStringLiteral("Select ID, Amount, Flag, MakeDate From Dst Order By ID")),
                 QStringList({QStringLiteral("1|12.5|True|2024-05-06"), QStringLiteral("2|<null>|False|<null>")}));
    }

    // Inside the caller's transaction a row the destination refuses is left
    // out and the rest goes in: the transaction still commits.
    void copyInTransactionLeavesOutRefusedRows()
    {
        QTemporaryDir dir;
        auto c = OpenNewFile(dir.filePath(QStringLiteral("p.sys")));
        QVERIFY(c && c->IsOpen());
        EXEC_ON(c, QStringLiteral("Create Table T (ID INTEGER)"));
        EXEC_ON(c, QStringLiteral("Create Table U (ID INTEGER)"));
        EXEC_ON(c, QStringLiteral("Create Unique Index U_ID On U (ID)"));
        for (int id : {1, 2, 2, 3})
            EXEC_ON(c, QStringLiteral("Insert Into T Values (%1)").arg(id));
        {
            db::Transaction t(*c);
            db::RecordsetPtr src = c->OpenRecordset(QStringLiteral("Select * From T Order By rowid"));
            db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From U Where 1=-1"));
            DBCopyRecordset(src.get(), dst.get());
            QVERIFY(c->Execute(QStringLiteral("Insert Into U Values (4)")));
            QVERIFY2(t.Commit(), qPrintable(c->LastError()));
        }
        QCOMPARE(Rows(c.get(), QStringLiteral("Select ID From U Order By ID")),
                 QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    }

    void copyShowsAndEndsTheProgressLine()
    {
        QTemporaryDir dir;
        auto c = OpenNewFile(dir.filePath(QStringLiteral("p.sys")));
        QVERIFY(c && c->IsOpen());
        EXEC_ON(c, QStringLiteral("Create Table T (ID INTEGER)"));
        EXEC_ON(c, QStringLiteral("Create Table U (ID INTEGER)"));
        EXEC_ON(c, QStringLiteral("Insert Into T Values (1)"));
        ui::RecordingShellScope shell;
        db::RecordsetPtr src = c->OpenRecordset(QStringLiteral("Select * From T"));
        db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From U"));
        DBCopyRecordset(src.get(), dst.get());
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 开始复制数据")));
        QVERIFY(!shell->progressVisible);
        QCOMPARE(shell->statusText, QString());
        QCOMPARE(Scalar(c.get(), QStringLiteral("Select Count(*) From U")), QStringLiteral("1"));
    }

    // The strict form: the target's field kinds, Null kept, the source ID
    // replaced or left to the target, and the first refused row raising.
    void strictCopy_data()
    {
        QTest::addColumn<int>("mode"); // 0 new IDs by target kind, 1 taken IDs, 2 ID left out (any case)
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("new IDs") << 0
                                 << QStringList{QStringLiteral("7|a|12.5|True"), QStringLiteral("8|<null>|<null>|<null>")};
        QTest::newRow("taken ID") << 1
                                  << QStringList{QStringLiteral("1|a|12.5|True"), QStringLiteral("51|<null>|<null>|<null>")};
        QTest::newRow("ID left out") << 2
                                     << QStringList{QStringLiteral("51|a|12.5|True"), QStringLiteral("52|<null>|<null>|<null>")};
    }
    void strictCopy()
    {
        QFETCH(int, mode);
        QTemporaryDir dir;
        auto c = OpenNewFile(dir.filePath(QStringLiteral("strict.sys")));
        QVERIFY(c && c->IsOpen());
        EXEC_ON(c, QStringLiteral("Create Table Src (id INTEGER, Name VARCHAR(20), Amount VARCHAR(20), Flag VARCHAR(10))"));
        EXEC_ON(c, QStringLiteral("Create Table Dst (ID COUNTER, Name VARCHAR(20), Amount FLOAT, Flag BIT)"));
        EXEC_ON(c, QStringLiteral("Insert Into Dst (ID, Name) Values (50, 'seed')"));
        EXEC_ON(c, QStringLiteral("Delete From Dst"));
        EXEC_ON(c, QStringLiteral("Insert Into Src Values (1, 'a', '12.5', 'True')"));
        EXEC_ON(c, QStringLiteral("Insert Into Src (id) Values (2)"));
        db::RecordsetPtr src = c->OpenRecordset(QStringLiteral("Select * From Src Order By id"));
        db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From Dst Where 1=-1"));
        QVERIFY(src && dst);
        RowCopyRule rule;
        rule.strict = true;
        rule.kinds = RowCopyRule::ByTargetKind;
        long next = 7;
        const QSet<qlonglong> taken{2};
        if (mode == 0) {
            rule.nextID = &next;
        } else if (mode == 1) {
            rule.takenIDs = &taken;
        } else {
            rule.skipField = QStringLiteral("ID");
            rule.skipCase = Qt::CaseInsensitive;
        }
        CopyRows(src.get(), dst.get(), rule);
        QTEST(Rows(c.get(), QStringLiteral("Select ID, Name, Amount, Flag From Dst Order By ID")), "expected");
        if (mode == 0)
            QCOMPARE(next, 9L);
    }

    void strictCopyRaisesOnARefusedRow()
    {
        QTemporaryDir dir;
        auto c = OpenNewFile(dir.filePath(QStringLiteral("refused.sys")));
        QVERIFY(c && c->IsOpen());
        EXEC_ON(c, QStringLiteral("Create Table T (ID INTEGER)"));
        EXEC_ON(c, QStringLiteral("Create Table U (ID INTEGER)"));
        EXEC_ON(c, QStringLiteral("Create Unique Index U_ID On U (ID)"));
        for (int id : {1, 2, 2, 3})
            EXEC_ON(c, QStringLiteral("Insert Into T Values (%1)").arg(id));
        db::RecordsetPtr src = c->OpenRecordset(QStringLiteral("Select * From T Order By rowid"));
        db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From U Where 1=-1"));
        RowCopyRule rule;
        rule.strict = true;
        bool raised = false;
        try {
            CopyRows(src.get(), dst.get(), rule);
        } catch (const rt::Error& e) {
            raised = e.number() == rt::errDatabase;
        }
        QVERIFY(raised);
        QCOMPARE(Rows(c.get(), QStringLiteral("Select ID From U Order By ID")),
                 QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        bool missing = false;
        try {
            CopyRows(nullptr, dst.get(), rule);
        } catch (const rt::Error& e) {
            missing = e.number() == rt::errObjectNotSet;
        }
        QVERIFY(missing);
    }
};

QTEST_GUILESS_MAIN(TstRecordCopy)
#include "tst_recordcopy.moc"
