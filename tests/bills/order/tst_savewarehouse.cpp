// A stock bill saved without the warehouse its lines move is refused before
// anything is written: no lines, no stock row under an empty warehouse.
#include "bills/order/LineLoadSave.h"
#include "bills/record/BillTxn.h"
#include "goods/rules/MtlStock.h"
#include "platform/ui/Shell.h"
#include "../record/StoredLinesSupport.h"

#include <QCoreApplication>

using namespace linestest;

// Runs bills through SaveProp inside a transaction, first with a needed warehouse blank or
// unknown, then once with a valid one. The last save shows that the refusals come from the
// warehouse and not from the setup they share.
class TestSaveWarehouse : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    void missingWarehouseIsRefused_data() { dbtest::AddKindRows(); }
    void missingWarehouseIsRefused()
    {
        LINES_OPEN_SET(c);
        // One refused bill: its type, its direction (1 in, -1 out, 0 where the test gives none)
        // and both warehouses. Often the one that isn't needed is valid, to show that it doesn't
        // stand in for the other.
        struct Case {
            long type;
            int inOut;
            QString inCK, outCK;
        };
        // Receipt and issue by direction, stock count and assembly by the
        // receiving warehouse, transfer by both; blank, or not a warehouse.
        const QList<Case> cases = {{53, 1, {}, ZC}, {43, -1, ZC, {}}, {55, -1, ZC, {}}, {56, 0, {}, ZC},
                                   {58, 0, {}, ZC}, {57, 0, ZC, {}},   {57, 0, {}, ZC}, {35, 1, QStringLiteral("  "), {}},
                                   // a name typed over the list is no warehouse either
                                   {53, 1, QStringLiteral("总"), {}}, {41, -1, {}, QStringLiteral("总仓库")}};
        long id = 1;
        for (const Case& k : cases) {
            // The code is built before id is raised in the next statement, so the first bill is
            // WH1 with ID 1.
            const QString code = QStringLiteral("WH%1").arg(id);
            auto o = order(k.type, code, id++, k.inOut, k.inCK, k.outCK);
            // The header is stored each time, so the refusal can't be put down to a missing bill.
            QVERIFY(head(*c, *o));
            // A new context and grid for each case, so nothing carries over from the bill refused
            // before.
            OrderContext ctx;
            grid::GridModel page;
            ctx.Order = o;
            ctx.OrderType = o->OrderType();
            ctx.ChildGridType = 1;
            ctx.PropType = GetPropType(o->OrderType());
            ctx.grdPage = &page;
            fill(page, {line(QStringLiteral("G1"), 5)});
            const Result r = RunBillTransaction(*c, [&]() -> Result {
                QList<StockMove> moves;
                if (Result s = SaveProp(*c, ctx, nullptr, &moves); !s)
                    return s;
                return CheckStockInTransaction(*c, code, moves);
            });
            const QString at = QStringLiteral("%1 in '%2' out '%3'").arg(k.type).arg(k.inCK, k.outCK);
            QVERIFY2(!r.ok, qPrintable(at));
            // The reason must speak of the warehouse; a save failing for something else would not
            // pass.
            QVERIFY2(r.reason.contains(QStringLiteral("仓库")), qPrintable(at + r.reason));
            QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode=?"), {code}), 0.0);
            // This finds stock rows with a blank name only. For a mistyped name, the count of
            // lines above is the check.
            QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where CKName Is Null Or Trim(CKName)=''"), {}), 0.0);
        }
        // With its warehouse the same bill goes in.
        auto o = order(53, QStringLiteral("WHOK"), id, 1, ZC);
        QVERIFY(head(*c, *o));
        OrderContext ctx;
        grid::GridModel page;
        ctx.Order = o;
        ctx.OrderType = 53;
        ctx.ChildGridType = 1;
        ctx.PropType = 1;
        ctx.grdPage = &page;
        fill(page, {line(QStringLiteral("G1"), 5)});
        // Both lists are null: SaveProp works for a caller that wants neither the generated bills
        // nor the moves.
        LINES_OK(RunBillTransaction(*c, [&] { return SaveProp(*c, ctx, nullptr, nullptr); }));
        // Exactly 5: had a refused bill moved G1 in ZC, the sum would differ.
        QCOMPARE(num(*c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode='G1'"), {ZC}), 5.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestSaveWarehouse t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_savewarehouse.moc"
