// What the report window's pop-up commands write, headless: the hidden
// flags of the reports and the executed quantities of the orders a report
// lists, with a failure injected, on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "reports/RptMenu.h"
#include <QCoreApplication>
#include <QTest>

// Checks that the pop-up commands write the right rows and leave the data whole when a write
// fails. The hidden flags are tested on a small database file of their own, the executed
// quantities on a bill set that is reopened for each database kind. StaleOrders fills that set
// with figures known to be wrong, so a test can tell recalculated rows from untouched ones.
// RecalcExecuted gets a report number and a recordset of bill codes, and ExecTypesOfReport shows
// which bill types such a number stands for.
class TstRptMenu : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    testsupport::ProgramFolder m_folder;

    // Sales orders SO1 and SO2, one line each, with a stale executed quantity.
    static void StaleOrders()
    {
        for (const char* code : {"SO1", "SO2"}) {
            const QString c = QString::fromLatin1(code);
            QVERIFY(billtest::InsertHead({QStringLiteral("JXC_Order"), c == QLatin1String("SO1") ? 1 : 2, 2, c}));
            // The head is marked finished and the line below gets 9 executed, though no issue
            // backs either. A recalculation must turn both into 0, so a 9 or 1 found later means
            // the row was not written.
            QVERIFY(billtest::Exec(QStringLiteral("Update JXC_Order Set FlagF=1 Where Code=?"), {c}));
            QVERIFY(billtest::InsertLine(QStringLiteral("JXC_OrderCJB"), c == QLatin1String("SO1") ? 1 : 2, c,
                                         QStringLiteral("G1"), 5));
            QVERIFY(billtest::Exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec=9 Where BillCode=?"), {c}));
        }
    }

private slots:
    void hiddenFlags()
    {
        db::Connection sys;
        sys.SetKind(db::KindFile);
        const QString file = m_folder.file(QStringLiteral("sys.sys"));
        // An empty return means the file was created.
        QVERIFY(sys.CreateDatabase(file, {}).isEmpty());
        sys.SetSource(file);
        QVERIFY(sys.Open());
        QVERIFY(sys.Execute(QStringLiteral("Create Table AnlyList (ID INTEGER, ParentID INTEGER, IsHide INTEGER)")));
        // Row 2 starts hidden and row 3 starts with Null, so the two calls below cover clearing a
        // flag and setting one that never had a value. Only 3 may be listed afterwards.
        QVERIFY(sys.Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, IsHide) Values (1, 0, 0), (2, 1, 1), (3, 1, Null)")));
        QVERIFY(SetAnlyHidden(sys, 3, true).ok);
        QVERIFY(SetAnlyHidden(sys, 2, false).ok);
        QList<long> ids;
        QVERIFY(LoadHiddenAnlyIDs(sys, ids).ok);
        QCOMPARE(ids, QList<long>{3});
        // Without the table, both functions must report the failure through ok.
        QVERIFY(sys.Execute(QStringLiteral("Drop Table AnlyList")));
        QVERIFY(!SetAnlyHidden(sys, 3, true).ok);
        QVERIFY(!LoadHiddenAnlyIDs(sys, ids).ok);
    }

    void execTypes()
    {
        QCOMPARE(ExecTypesOfReport(202).executing, 41L);
        QCOMPARE(ExecTypesOfReport(201).source, 2L);
        QCOMPARE(ExecTypesOfReport(310).executing, 31L);
        QCOMPARE(ExecTypesOfReport(309).source, 1L);
        // A report number with no bill types gives 0, and recalcExecuted below shows that such a
        // report is accepted and writes nothing.
        QCOMPARE(ExecTypesOfReport(100).executing, 0L);
    }

    void recalcExecuted_data() { dbtest::AddKindRows(); }
    void recalcExecuted()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB")}));
        StaleOrders();
        // The alias matters: RecalcExecuted finds the orders by the column BillCode.
        const QString rows = QStringLiteral("Select Code As BillCode From JXC_Order Order By Code");
        // No issue names them: nothing executed, both open again.
        db::RecordsetPtr rs = billtest::Db().OpenRecordset(rows);
        QVERIFY(rs);
        // The cursor is left on SO2 on purpose. Both orders must still be recalculated, so the
        // function has to go back to the first row itself; starting from the current row would
        // leave SO1 at 9.
        rs->MoveLast();
        const Result r = RecalcExecuted(billtest::Db(), 202, *rs);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(billtest::Column(QStringLiteral("JXC_OrderCJB"), QStringLiteral("AmountExec"), {}, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(billtest::Column(QStringLiteral("JXC_Order"), QStringLiteral("FlagF"), {}, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        // A report of other bills changes nothing.
        QVERIFY(billtest::Exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec=9")));
        rs = billtest::Db().OpenRecordset(rows);
        QVERIFY(RecalcExecuted(billtest::Db(), 100, *rs).ok);
        QCOMPARE(billtest::Count(QStringLiteral("JXC_OrderCJB"), QStringLiteral("AmountExec=9")), 2);
    }

    void recalcStopsAtAFailure_data() { dbtest::AddKindRows(); }
    void recalcStopsAtAFailure()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB")}));
        StaleOrders();
        // Only writes to the order heads fail; the order lines stay writable. Lines still at 9
        // afterwards therefore show that nothing of SO1 was kept.
        QVERIFY(billtest::FailWritesOf(QStringLiteral("JXC_Order")));
        db::RecordsetPtr rs = billtest::Db().OpenRecordset(QStringLiteral("Select Code As BillCode From JXC_Order Order By Code"));
        QVERIFY(rs);
        const Result r = RecalcExecuted(billtest::Db(), 202, *rs);
        // Writes are let through again before any result is checked, because a failed check leaves
        // the slot at once and the bill set is used again by later tests.
        QVERIFY(billtest::StopFailing(QStringLiteral("JXC_Order")));
        QVERIFY(!r.ok);
        // The reason begins with the code of the order that failed, so the user can tell where the
        // run stopped.
        QVERIFY2(r.reason.startsWith(QLatin1String("SO1")), qPrintable(r.reason));
        // The first order's transaction went back whole; the second was not reached.
        QCOMPARE(billtest::Count(QStringLiteral("JXC_OrderCJB"), QStringLiteral("AmountExec=9")), 2);
        QCOMPARE(billtest::Count(QStringLiteral("JXC_Order"), QStringLiteral("FlagF=1")), 2);
    }

    void rowsWithoutBillCode()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), QStringList{QStringLiteral("JXC_Order")});
        // The row has no BillCode column. Report 310 does have bill types, so the column is needed
        // and the call must fail rather than pass as nothing to do.
        db::RecordsetPtr rs = billtest::Db().OpenRecordset(QStringLiteral("Select 1 As X"));
        QVERIFY(rs);
        QVERIFY(!RecalcExecuted(billtest::Db(), 310, *rs).ok);
    }
};

int main(int argc, char** argv)
{
    // The application is created before the test object and, as locals end in reverse order,
    // outlives its database and folder members. The result of qExec, 0 when all passed, becomes
    // the exit code.
    QCoreApplication app(argc, argv);
    TstRptMenu t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_menu.moc"
