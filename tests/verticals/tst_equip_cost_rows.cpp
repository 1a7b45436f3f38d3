// The equipment cost rows on account sets of both kinds: the one row a
// repair sheet or fuel record owns, following its document to another asset
// and going when it goes; the shares of a fee allocation in cents, what an
// even share leaves over on one row; statements refused, logged.
#include "platform/db/Connection.h"
#include "platform/ui/Shell.h"
#include "verticals/EquipCosts.h"
#include "../TestSupport.h"
#include "EquipRollupSupport.h"
#include <QCoreApplication>
#include <QTest>

using rolluptest::Exec;
using rolluptest::RowsText;

namespace {
const int kKinds[] = {db::KindFile, db::KindServer};
}

class TstEquipCostRows : public QObject {
    Q_OBJECT

    rolluptest::Sets m_sets;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    db::Connection* set(int kind)
    {
        db::Connection* c = m_sets.Get(kind);
        if (!c)
            return nullptr;
        for (const char* sql : {"Delete From Equip_FY", "Delete From Equip_FYM", "Delete From Equip_WX", "Delete From Equip_RY"})
            if (!Exec(*c, QString::fromUtf8(sql)))
                return nullptr;
        QFile::remove(m_program->file(QStringLiteral("Log/ErrorOper.log")));
        return c;
    }
    // As the save runs it: inside its transaction, committed when it went well.
    Result write(db::Connection& c, const QString& table, long id)
    {
        db::Transaction tr(c);
        const Result r = EquipADDFYMX(c, table, id);
        if (!tr.Commit())
            QTest::qFail(qPrintable(QStringLiteral("commit: ") + c.LastError()), __FILE__, __LINE__);
        return r;
    }
    static void kinds()
    {
        QTest::addColumn<int>("kind");
        for (int kind : kKinds)
            QTest::newRow(qPrintable(dbtest::KindName(kind))) << kind;
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
    }
    void cleanupTestCase()
    {
        m_sets.Drop();
        m_program.reset();
        m_shell.reset();
    }

    // A repair sheet's and a fuel record's row through their life: made,
    // saved again, moved to another asset, deleted.
    void ownedRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("moved");
        for (int kind : kKinds) {
            QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": repair")))
                << kind << QStringLiteral("Equip_WX")
                << QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (3, 7, #2016-12-01#, 250)")
                << QStringLiteral("Update Equip_WX Set TotalPrice=300, WXDate=#2016-12-05# Where ID=3")
                << QStringLiteral("Update Equip_WX Set ObjID=8 Where ID=3")
                << QStringLiteral("Select WXID, RYID, ObjID, TJDate, WXF, RANYOU, FYLY, IOType From Equip_FY")
                << QStringLiteral("3|0|7|2016-12-01|250|0|维修费|-1") << QStringLiteral("3|0|7|2016-12-05|300|0|维修费|-1")
                << QStringLiteral("3|0|8|2016-12-05|300|0|维修费|-1");
            QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": fuel")))
                << kind << QStringLiteral("equip_ry")
                << QStringLiteral("Insert Into Equip_RY (ID, ObjID, JYDate, SumP) Values (3, 7, #2016-11-20#, 412.5)")
                << QStringLiteral("Update Equip_RY Set SumP=Null Where ID=3")
                << QStringLiteral("Update Equip_RY Set ObjID=8 Where ID=3")
                << QStringLiteral("Select WXID, RYID, ObjID, TJDate, WXF, RANYOU, FYLY, IOType From Equip_FY")
                << QStringLiteral("0|3|7|2016-11-20|0|412.5|燃油费|-1") << QStringLiteral("0|3|7|2016-11-20|0|0|燃油费|-1")
                << QStringLiteral("0|3|8|2016-11-20|0|0|燃油费|-1");
        }
    }
    void ownedRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(QString, change);
        QFETCH(QString, move);
        QFETCH(QString, read);
        QFETCH(QString, made);
        QFETCH(QString, changed);
        QFETCH(QString, moved);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FY (ID, PID, ObjID, RYFY) Values (41, 9, 7, 5)")));
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FYM (ID, RYFY) Values (9, 5)")));
        const QString own = read + QStringLiteral(" Where ID<>41");
        QVERIFY(Exec(*c, insert));
        QVERIFY(write(*c, table, 3).ok);
        QCOMPARE(RowsText(*c, own), made);
        // A new row of its own (a new ID past the table's).
        QCOMPARE(RowsText(*c, QStringLiteral("Select Count(*) From Equip_FY Where ID>41")), QStringLiteral("1"));
        QVERIFY(Exec(*c, change));
        QVERIFY(write(*c, table, 3).ok);
        QCOMPARE(RowsText(*c, own), changed);
        QVERIFY(Exec(*c, move));
        QVERIFY(write(*c, table, 3).ok);
        QCOMPARE(RowsText(*c, own), moved);
        // Deleted (the browse form passes no row): the row goes, the allocation's stays.
        QVERIFY(Exec(*c, QStringLiteral("Delete From %1 Where ID=3").arg(table)));
        QVERIFY(write(*c, table, 0).ok);
        QCOMPARE(RowsText(*c, QStringLiteral("Select ID From Equip_FY")), QStringLiteral("41"));
        QVERIFY(m_program->logLines().isEmpty());
    }

    // A repair sheet and a fuel record of the same ID own a row each.
    void sameIDTwoOwners_data() { kinds(); }
    void sameIDTwoOwners()
    {
        QFETCH(int, kind);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate, TotalPrice) Values (5, 1, #2016-03-01#, 90)")));
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_RY (ID, ObjID, JYDate, SumP) Values (5, 2, #2016-03-02#, 60)")));
        QVERIFY(write(*c, QStringLiteral("EQUIP_WX"), 5).ok);
        QVERIFY(write(*c, QStringLiteral("EQUIP_RY"), 5).ok);
        QVERIFY(write(*c, QStringLiteral("Equip_WX"), 5).ok);
        QCOMPARE(RowsText(*c, QStringLiteral("Select WXID, RYID, ObjID, WXF, RANYOU From Equip_FY Order By ID")),
                 QStringLiteral("5|0|1|90|0;0|5|2|0|60"));
    }

    // The shares of an allocation's fees over its detail rows: even cents on
    // each, what is left over on the row entered first, so the rows add up
    // to the fee.
    void shares_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fees");   // RYFY, GPSF, WXJJF of the allocation
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("expected"); // RYFY|GPSF|WXJJF per detail row, by ID
        struct Row {
            const char* name;
            const char* fees;
            int rows;
            const char* expected;
        };
        const Row table[] = {
            {"thirds", "100, 30, Null", 3, "33.34|10|0;33.33|10|0;33.33|10|0"},
            {"quarters", "100, 30, Null", 4, "25|7.5|0;25|7.5|0;25|7.5|0;25|7.5|0"},
            {"one row takes all", "99.99, 0.01, 5", 1, "99.99|0.01|5"},
            {"fewer cents than rows", "0.05, 0.02, 0", 3, "0.03|0.02|0;0.01|0|0;0.01|0|0"},
            {"a credited fee", "-10, 0, 7", 3, "-3.34|0|2.34;-3.33|0|2.33;-3.33|0|2.33"},
            {"a fee past the cents", "10.005, 0, 0", 2, "5.01|0|0;5|0|0"},
        };
        for (int kind : kKinds)
            for (const Row& r : table)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(r.name)))
                    << kind << QString::fromLatin1(r.fees) << r.rows << QString::fromLatin1(r.expected);
    }
    void shares()
    {
        QFETCH(int, kind);
        QFETCH(QString, fees);
        QFETCH(int, rows);
        QFETCH(QString, expected);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FYM (ID, RYFY, GPSF, WXJJF, TJDate) Values (4, %1, #2016-08-31#)").arg(fees)));
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FYM (ID, RYFY) Values (5, 12)")));
        for (int i = 0; i < rows; ++i)
            QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FY (ID, PID, ObjID) Values (?, 4, ?)"), {20 - i, i + 1}));
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FY (ID, PID, ObjID, RYFY) Values (30, 5, 1, 12)")));
        QVERIFY(write(*c, QStringLiteral("EQUIP_FYM"), 4).ok);
        // By ID: the row entered first has the lowest.
        QCOMPARE(RowsText(*c, QStringLiteral("Select RYFY, GPSF, WXJJF From Equip_FY Where PID=4 Order By ID")), expected);
        QCOMPARE(RowsText(*c, QStringLiteral("Select Distinct FYLY, TJDate, IOType From Equip_FY Where PID=4")),
                 QStringLiteral("费用分摊|2016-08-31|-1"));
        // Another allocation's row is not touched.
        QCOMPARE(RowsText(*c, QStringLiteral("Select RYFY, FYLY From Equip_FY Where PID=5")), QStringLiteral("12|"));
    }

    // An allocation without detail rows writes nothing and logs nothing; one
    // deleted takes its detail rows with it.
    void allocationWithoutRows_data() { kinds(); }
    void allocationWithoutRows()
    {
        QFETCH(int, kind);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FYM (ID, RYFY) Values (4, 100), (6, 50)")));
        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_FY (ID, PID, ObjID, RYFY) Values (1, 6, 1, 50)")));
        QVERIFY(write(*c, QStringLiteral("EQUIP_FYM"), 4).ok);
        QCOMPARE(RowsText(*c, QStringLiteral("Select ID, PID, RYFY From Equip_FY")), QStringLiteral("1|6|50"));
        QVERIFY(m_program->logLines().isEmpty());
        QVERIFY(Exec(*c, QStringLiteral("Delete From Equip_FYM Where ID=6")));
        QVERIFY(write(*c, QStringLiteral("EQUIP_FYM"), 0).ok);
        QCOMPARE(RowsText(*c, QStringLiteral("Select Count(*) From Equip_FY")), QStringLiteral("0"));
    }

    // Refusals: a document that is not there, a table the rows do not come
    // from, a statement the database refuses (logged; the transaction stays
    // good for the save's other work).
    void refusals_data() { kinds(); }
    void refusals()
    {
        QFETCH(int, kind);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        Result r = write(*c, QStringLiteral("EQUIP_WX"), 99);
        QVERIFY(!r.ok);
        QCOMPARE(m_program->logLines().size(), 1);
        QVERIFY2(m_program->logLines().first().contains(QStringLiteral("EquipADDFYMX")), qPrintable(m_program->logLines().first()));
        QVERIFY(write(*c, QStringLiteral("Equip_BY"), 1).ok);
        QCOMPARE(RowsText(*c, QStringLiteral("Select Count(*) From Equip_FY")), QStringLiteral("0"));

        QVERIFY(Exec(*c, QStringLiteral("Insert Into Equip_RY (ID, ObjID, JYDate, SumP) Values (2, 1, #2016-03-02#, 60)")));
        QVERIFY(Exec(*c, QStringLiteral("Alter Table Equip_FY Rename To Equip_FYGone")));
        QFile::remove(m_program->file(QStringLiteral("Log/ErrorOper.log")));
        {
            db::Transaction tr(*c);
            r = EquipADDFYMX(*c, QStringLiteral("EQUIP_RY"), 2);
            QVERIFY(c->Execute(QStringLiteral("Update Equip_RY Set Remark='after' Where ID=2")));
            QVERIFY(tr.Commit());
        }
        QVERIFY(Exec(*c, QStringLiteral("Alter Table Equip_FYGone Rename To Equip_FY")));
        QVERIFY(!r.ok);
        QVERIFY(!m_program->logLines().isEmpty());
        QCOMPARE(RowsText(*c, QStringLiteral("Select Remark From Equip_RY")), QStringLiteral("after"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstEquipCostRows t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_equip_cost_rows.moc"
