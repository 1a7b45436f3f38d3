// The record-operations engine: the lists of the input dialogs read from an
// account set, and the entry rule of the code-and-name dialog.
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "records/RecordOps.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The tests read the two tables filled once in initTestCase() and change nothing in them, so they
// do not depend on their order.
class TstRecordOps : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Destroyed before the folder above, so the file is closed when the folder is removed.
    db::Connection m_c;

private slots:
    void initTestCase()
    {
        // An empty file is an empty SQLite database.
        QFile file(m_dir.filePath(QStringLiteral("set.sys")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_c.SetKind(db::KindFile);
        m_c.SetSource(file.fileName());
        QVERIFY2(m_c.Open(), qPrintable(m_c.LastError()));
        QVERIFY(m_c.Execute(QStringLiteral("Create Table Sys_Users (ID INTEGER, Name VARCHAR(40), IsTemp INTEGER)")));
        QVERIFY(m_c.Execute(QStringLiteral("Create Table Pub_CusGroup (ID INTEGER, Name VARCHAR(40), OrderNo INTEGER)")));
        // Inserted out of ID order, so the expected 2, 3 shows a sorted result; Admin has IsTemp 0
        // and must not appear.
        for (const auto& [id, name, temp] : {std::tuple{3, "仓库模板", 1}, {1, "Admin", 0}, {2, "销售模板", 1}})
            QVERIFY(m_c.Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, IsTemp) Values (?, ?, ?)"),
                                {id, QString::fromUtf8(name), temp}));
        // The row with the higher OrderNo goes in first, so the order of insertion would give the
        // wrong result.
        for (const auto& [id, name, order] : {std::tuple{7, "零售", 2}, {5, "批发", 1}})
            QVERIFY(m_c.Execute(QStringLiteral("Insert Into Pub_CusGroup (ID, Name, OrderNo) Values (?, ?, ?)"),
                                {id, QString::fromUtf8(name), order}));
    }

    void permissionTemplatesAreTheTemplateUsersByID()
    {
        QList<NamedRow> rows;
        QVERIFY(LoadPermissionTemplates(m_c, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].id, 2);
        QCOMPARE(rows[0].name, QStringLiteral("销售模板"));
        QCOMPARE(rows[1].id, 3);
    }

    void groupRowsComeInTheirOrder()
    {
        QList<NamedRow> rows;
        QVERIFY(LoadGroupRows(m_c, QStringLiteral("Pub_CusGroup"), rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QStringLiteral("批发"));
        QCOMPARE(rows[1].id, 7);
    }

    void failuresCarryTheirReason_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("number");
        // The number tells two failures apart: a well-formed name the database cannot find gives
        // errDatabase, while a text that is no identifier, or none at all, gives errInvalidCall.
        QTest::newRow("no such table") << QStringLiteral("Pub_NoGroup") << int(rt::errDatabase);
        QTest::newRow("not an identifier") << QStringLiteral("Pub_CusGroup; Drop Table Sys_Users") << int(rt::errInvalidCall);
        QTest::newRow("empty") << QString() << int(rt::errInvalidCall);
    }
    void failuresCarryTheirReason()
    {
        QFETCH(QString, table);
        QFETCH(int, number);
        QList<NamedRow> rows;
        const Result r = LoadGroupRows(m_c, table, rows);
        QVERIFY(!r);
        QCOMPARE(r.number, number);
        QVERIFY(!r.reason.isEmpty());
        // A failed load leaves no rows in the list.
        QVERIFY(rows.isEmpty());
        QList<NamedRow> users;
        // The second data row names Sys_Users in its text, so the table must still be readable
        // afterwards.
        QVERIFY(LoadPermissionTemplates(m_c, users)); // nothing was dropped
    }

    void codeAndNameAreTrimmedAndTheNameIsRequired_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("codeAfter");
        QTest::addColumn<QString>("nameAfter");
        // Blanks around the values go, whatever is inside stays; the literals are stored as
        // QString, read as UTF-8.
        QTest::newRow("both") << " shop_a " << " 门店A  " << true << "shop_a" << "门店A";
        QTest::newRow("no code") << "" << "门店" << true << "" << "门店";
        // The name is trimmed before it is tested, so three blanks count as no name and come back
        // empty.
        QTest::newRow("blank name") << "a" << "   " << false << "a" << "";
        QTest::newRow("no name") << "a" << "" << false << "a" << "";
    }
    void codeAndNameAreTrimmedAndTheNameIsRequired()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(QString, codeAfter);
        QFETCH(QString, nameAfter);
        // Both arguments are changed in place, also when the check fails, which is why they are
        // compared after either outcome.
        const Result r = CheckCodeAndName(code, name);
        QCOMPARE(bool(r), ok);
        if (!ok)
            QCOMPARE(r.reason, QStringLiteral("名称不能为空!"));
        QCOMPARE(code, codeAfter);
        QCOMPARE(name, nameAfter);
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TstRecordOps)
#include "tst_recordops.moc"
