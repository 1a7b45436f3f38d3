// The advance bill of an audited order on both kinds: the receipt of a sales
// order, the payment of a purchase order, a second audit replacing only the
// bill the first one made, other order types, and a failure at its line.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/record/AdvanceBill.h"
#include "bills/record/BillTxn.h"
#include "core/SysDb.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>

using namespace billtest;

namespace {

// Builds an advance bill from an in-memory order and reads the money tables back to check what was
// written. The data-driven tests open a set of the kind under test and hand over this table list,
// then call order() and build(). The header and line are then compared through advanceBills() and
// feeLines(), or through counts, snapshots and party totals. The program folder and the type rows
// 71 and 81 are shared by the whole run, while the open set is closed after each data row.
const QStringList kTouched{QStringLiteral("JXC_Order"),     QStringLiteral("JXC_SFB"),       QStringLiteral("JXC_SFDetail"),
                           QStringLiteral("JXC_OrderAuth"), QStringLiteral("Sys_Log"),       QStringLiteral("TP_OrderCodeTaken")};

// Fills a record in memory and writes no order row. The advance (YUSFK) differs from TotalPrice
// 2000 and RealSFMoney 300 in the tests, so an expected figure shows which field it came from.
// Customer and Vender are both set, so the same helper serves sales and purchase orders.
clsOrder order(long type, const QString& code, double advance)
{
    clsOrder o;
    o.SetOrderType(type);
    o.ID = 1;
    o.Code = code;
    o.BillDate = QStringLiteral("2026-03-01");
    o.YUSFK = advance;
    o.TotalPrice = 2000;
    o.RealSFMoney = 300;
    o.CustomerCode = QStringLiteral("C01");
    o.Customer = QStringLiteral("客户乙");
    o.Vender = QStringLiteral("供应商甲");
    o.CheckFlag = 1;
    return o;
}

// Runs the builder inside a bill transaction, so a failed result can undo its writes. The date
// passed, 2026-03-02, differs from the order's BillDate, 2026-03-01, so the expected texts show
// that the order's own date was used.
Result build(clsOrder& o, bool& made)
{
    return RunBillTransaction(Db(), [&] { return BuildYUSFKOrder(Db(), o, QStringLiteral("2026-03-02"), made); });
}

// Ordering by ID fixes the row order for the exact comparisons. An unset column reads as <null>,
// which keeps it apart from 0.
QStringList advanceBills()
{
    return dbtest::Rows(Db(), QStringLiteral("Select OrderType, OrderCaption, TotalPrice, RealSFMoney, SKType, FKType, Remark, "
                                             "RelBillCode, OldCode, CustomerCode From JXC_SFB Order By ID"));
}

QStringList feeLines()
{
    return dbtest::Rows(Db(), QStringLiteral("Select L.BCSFMoney, L.RelBillCode, L.RelBillDate, L.Remark From JXC_SFDetail L "
                                             "Order By L.ID"));
}

} // namespace

class TstAdvanceBill : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        db::Connection& sys = *gDbSys();
        // The rows use fixed IDs, so existing ones have to go before the insert.
        QVERIFY(sys.Execute(QStringLiteral("Delete From OrderList Where ID In (71, 81)")));
        QVERIFY2(sys.Execute(QStringLiteral("Insert Into OrderList (ID, OrderType, Name, Caption, ChildGridType, SoftID, "
                                            "InOutType, PreCode) Values (71, 71, '付款单', '采购付款单', 7100, 0, 0, 'FK'), "
                                            "(81, 81, '收款单', '收款单', 8100, 0, 0, 'SK')")),
                 qPrintable(sys.LastError()));
    }
    void cleanupTestCase()
    {
        // The system databases are closed before the folder object is released.
        CloseSysDbs();
        m_prog.reset();
    }
    void cleanup() { CloseDbAdo(); }

    void salesOrderGetsOneReceipt_data() { dbtest::AddKindRows(); }
    void salesOrderGetsOneReceipt()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        clsOrder o = order(2, QStringLiteral("XD-001"), 500);
        // a receipt the operator made against the order stays through every audit
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, RelBillCode, TotalPrice) "
                                    "Values (50, 81, 'SK-OWN', 'XD-001', 100)")));
        // The operator's bill points to the order through RelBillCode, as the advance bill does,
        // but has no OldCode. A replacement that matched on RelBillCode would therefore delete
        // this pair too.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, BCSFMoney) "
                                    "Values (50, 'SK-OWN', 'XD-001', 100)")));
        bool made = false;
        Result r = build(o, made);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(made);
        // 500 is the order's advance, not its total of 2000, and 300 is carried over from
        // RealSFMoney. A receipt has SKType 1 and FKType 0.
        const QString bill = QStringLiteral("81|销售收款单|500|300|1|0|销售订单[XD-001]转预收款|XD-001|XD-001|C01");
        const QString line = QStringLiteral("500|XD-001|2026-03-01|销售订单[XD-001]转预收款");
        QCOMPARE(advanceBills(), (QStringList{QStringLiteral("81|<null>|100|0|0|0|<null>|XD-001|<null>|<null>"), bill}));
        QCOMPARE(feeLines(), (QStringList{QStringLiteral("100|XD-001|<null>|<null>"), line}));
        const QString first = Value(QStringLiteral("JXC_SFB"), QStringLiteral("Code"), QStringLiteral("OldCode = 'XD-001'"));
        // The line must carry the code of the generated header, which OldCode singles out from the
        // operator's bill.
        QCOMPARE(Value(QStringLiteral("JXC_SFDetail"), QStringLiteral("BillCode"), QStringLiteral("BCSFMoney = 500")), first);

        // audited again: the earlier advance bill, header and line, gives way to one new one
        o.YUSFK = 600;
        r = build(o, made);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Two means the operator's bill plus one advance bill; had the 500 bill stayed, there
        // would be three.
        QCOMPARE(Count(QStringLiteral("JXC_SFB")), 2);
        QCOMPARE(Count(QStringLiteral("JXC_SFDetail")), 2);
        QCOMPARE(Column(QStringLiteral("JXC_SFB"), QStringLiteral("TotalPrice")), (QStringList{QStringLiteral("100"), QStringLiteral("600")}));
        // The code is read again because the new bill need not have the code of the one it
        // replaced.
        const QString second = Value(QStringLiteral("JXC_SFB"), QStringLiteral("Code"), QStringLiteral("OldCode = 'XD-001'"));
        QCOMPARE(Column(QStringLiteral("JXC_SFDetail"), QStringLiteral("BCSFMoney"), QStringLiteral("BillCode = ?"), {second}),
                 QStringList{QStringLiteral("600")});
        QCOMPARE(Count(QStringLiteral("JXC_SFDetail"), QStringLiteral("BCSFMoney = 500")), 0);
        QCOMPARE(Count(QStringLiteral("JXC_SFB"), QStringLiteral("Code = 'SK-OWN'")), 1);
    }

    void purchaseOrderGetsOnePayment_data() { dbtest::AddKindRows(); }
    void purchaseOrderGetsOnePayment()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        clsOrder o = order(1, QStringLiteral("CD-001"), 250);
        bool made = false;
        const Result r = build(o, made);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(made);
        // The payment mirrors the receipt with SKType 0 and FKType 1. Its remark has the order's
        // date in the brackets where the receipt has the order's code.
        QCOMPARE(advanceBills(),
                 QStringList{QStringLiteral("71|采购付款单|250|300|0|1|采购订单[2026-03-01]转预付款|CD-001|CD-001|C01")});
        QCOMPARE(feeLines(), QStringList{QStringLiteral("250|CD-001|<null>|采购订单[2026-03-01]转预付款")});
        // The prefix matches the PreCode that initTestCase registered for type 71.
        QVERIFY(Value(QStringLiteral("JXC_SFB"), QStringLiteral("Code"), {}).startsWith(QStringLiteral("FK")));
    }

    void otherTypesMakeNone_data() { dbtest::AddKindRows(); }
    void otherTypesMakeNone()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        // The advance stays at 500, so the order type alone decides that no bill is made.
        for (long type : {3L, 9L, 21L}) {
            clsOrder o = order(type, QStringLiteral("QT-001"), 500);
            // Starts as true, so the check passes only if the builder clears the flag itself.
            bool made = true;
            QVERIFY(build(o, made).ok);
            QVERIFY(!made);
        }
        QCOMPARE(Count(QStringLiteral("JXC_SFB")), 0);
    }

    // A failure at the line or the header leaves the earlier advance bill and everything else as it was.
    void failureLeavesTheSetAsItWas_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        // Two kinds by two tables give four rows.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* t : {"JXC_SFDetail", "JXC_SFB"})
                QTest::newRow(dbtest::KindName(kind).toLatin1() + ": " + t) << kind << QString::fromLatin1(t);
    }
    void failureLeavesTheSetAsItWas()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        clsOrder o = order(2, QStringLiteral("XD-002"), 500);
        bool made = false;
        // The first bill has to exist, so that the failing second build has something to replace
        // and the rollback something to restore.
        QVERIFY(build(o, made).ok);
        const QStringList tables{QStringLiteral("JXC_SFB"), QStringLiteral("JXC_SFDetail")};
        const QStringList before = Snapshot(tables);
        QVERIFY(FailWritesOf(table));
        o.YUSFK = 700;
        const Result r = build(o, made);
        // Comes before the checks, because a failed QVERIFY leaves the function at once and the
        // table would go on refusing writes.
        QVERIFY(StopFailing(table));
        QVERIFY(!r.ok);
        // Proves that the build stopped at the injected error and not for some other reason.
        QVERIFY2(r.reason.contains(QStringLiteral("injected failure")), qPrintable(r.reason));
        QCOMPARE(Snapshot(tables), before);
    }

    // The advance bill is a money bill of the order's party: the party's
    // totals count it once it is made, and no longer count the bill it replaces.
    void partyTotalsFollowTheAdvance_data() { dbtest::AddKindRows(); }
    void partyTotalsFollowTheAdvance()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        // Matching by code or name clears any row that could also pass for the order's party.
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where Code = 'C01' Or Name = '客户乙'")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Vender Where Code = 'C01' Or Name = '供应商甲'")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (901, 'C01', '客户乙', 0, 0, 0)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (901, 'C01', '供应商甲', 0, 0, 0)")));
        auto totals = [](const QString& table) {
            return dbtest::Rows(Db(), QStringLiteral("Select TotalJE, TotalYSFMoney, TotalWSFMoney From ") + table +
                                          QStringLiteral(" Where Code = 'C01'"));
        };
        clsOrder sale = order(2, QStringLiteral("XD-101"), 500);
        bool made = false;
        Result r = build(sale, made);
        QVERIFY2(r.ok && made, qPrintable(r.reason));
        // The starting totals are zero, so an advance of 500 gives 500 in the second figure and 0
        // - 500 = -500 in the third.
        QCOMPARE(totals(QStringLiteral("Pub_Customer")), QStringList{QStringLiteral("0|500|-500")});
        sale.YUSFK = 300; // audited again with another advance
        r = build(sale, made);
        QVERIFY2(r.ok && made, qPrintable(r.reason));
        // 300 and not 800: the replaced bill's 500 has been taken out again.
        QCOMPARE(totals(QStringLiteral("Pub_Customer")), QStringList{QStringLiteral("0|300|-300")});

        clsOrder purchase = order(1, QStringLiteral("CD-101"), 250);
        r = build(purchase, made);
        QVERIFY2(r.ok && made, qPrintable(r.reason));
        QCOMPARE(totals(QStringLiteral("Pub_Vender")), QStringList{QStringLiteral("0|250|-250")});
        // The party tables are not in kTouched, so the test removes its own rows.
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where Code = 'C01'")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Vender Where Code = 'C01'")));
    }
};

// The dialog and shell scopes are declared before the test object, so they last until it is
// destroyed. The exit code comes from QTest::qExec, which returns zero when no test failed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    ui::RecordingShellScope shell;
    TstAdvanceBill t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_advancebill.moc"
