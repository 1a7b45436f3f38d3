// Weighted-average cost on account sets of both kinds: the cost each
// stock-in line adds, the share a rewrite, a delete and a void take back,
// and the guard against rewriting a bill that later stock bills follow.
#include "bills/record/AvgCost.h"
#include "goods/rules/MtlStock.h"
#include "bills/record/BillTxn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/RelExec.h"
#include "platform/ui/Shell.h"
#include "StoredLinesSupport.h"

#include <QCoreApplication>

using namespace linestest;

namespace {

double cost(db::Connection& c, const QString& code)
{
    return num(c, QStringLiteral("Select CostPrice From Pub_CJB Where Code=?"), {code});
}

// A receipt's lines rewritten as a save does: its old share back, old lines out, new lines in.
Result saveReceipt(db::Connection& c, clsOrder& o, const QList<clsMtlPtr>& lines)
{
    return RunBillTransaction(c, [&]() -> Result {
        if (Result r = TakeBackMtlCost(c, o); !r)
            return r;
        if (Result r = TakeBillStockOut(c, o.Code); !r)
            return r;
        if (!c.Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode=?"), QVariantList{o.Code}))
            return DbFail(c);
        grid::GridModel g;
        fill(g, lines);
        int fresh = 0;
        return SaveMtls(c, o, g, int(o.InOutType), o.InOutType == 1 ? o.InCK : o.OutCK, fresh);
    });
}

} // namespace

class TestAvgCost : public QObject {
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

    // A receipt at 10, then one at 20: the weighted cost; an edit, a void and
    // a delete each take the bill's share back before anything is added.
    void receiptsEditDeleteVoid_data() { dbtest::AddKindRows(); }
    void receiptsEditDeleteVoid()
    {
        LINES_OPEN_SET(c);
        ParmSet().GoodsPriceCalcType = 1;
        QVERIFY(goods(*c, QStringLiteral("G1"), 0));
        auto r1 = order(31, QStringLiteral("RK1"), 1);
        auto r2 = order(31, QStringLiteral("RK2"), 2);
        QVERIFY(head(*c, *r1));
        QVERIFY(head(*c, *r2));
        LINES_OK(saveReceipt(*c, *r1, {line(QStringLiteral("G1"), 10, 10)}));
        QCOMPARE(cost(*c, QStringLiteral("G1")), 10.0);
        LINES_OK(saveReceipt(*c, *r2, {line(QStringLiteral("G1"), 10, 20)}));
        QCOMPARE(cost(*c, QStringLiteral("G1")), 15.0);

        // Saved again unchanged: the same cost, not counted twice.
        LINES_OK(saveReceipt(*c, *r2, {line(QStringLiteral("G1"), 10, 20)}));
        QCOMPARE(cost(*c, QStringLiteral("G1")), 15.0);
        // Edited to 30 units at 40: (10 x 10 + 30 x 40) / 40.
        LINES_OK(saveReceipt(*c, *r2, {line(QStringLiteral("G1"), 30, 40)}));
        QCOMPARE(cost(*c, QStringLiteral("G1")), 32.5);

        // Voided: its share goes, and a second take-back of the void bill changes nothing.
        LINES_OK(RunBillTransaction(*c, [&]() -> Result {
                    if (Result r = TakeBackMtlCost(*c, *r2); !r)
                        return r;
                    if (Result r = TakeBillStockOut(*c, r2->Code); !r)
                        return r;
                    if (!c->Execute(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code='RK2'")))
                        return DbFail(*c);
                    return TakeBackMtlCost(*c, *r2);
                }));
        QCOMPARE(cost(*c, QStringLiteral("G1")), 10.0);

        // A third receipt, then deleting it.
        auto r3 = order(31, QStringLiteral("RK3"), 3);
        QVERIFY(head(*c, *r3));
        LINES_OK(saveReceipt(*c, *r3, {line(QStringLiteral("G1"), 5, 4), line(QStringLiteral("G1"), 5, 16)}));
        QVERIFY(qAbs(cost(*c, QStringLiteral("G1")) - 10.0) > 0.01);
        LINES_OK(RunBillTransaction(*c, [&]() -> Result {
                    if (Result r = TakeBackMtlCost(*c, *r3); !r)
                        return r;
                    if (Result r = TakeBillStockOut(*c, r3->Code); !r)
                        return r;
                    if (!c->Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode='RK3'")) ||
                        !c->Execute(QStringLiteral("Delete From JXC_IOCK Where Code='RK3'")))
                        return DbFail(*c);
                    return Result::Ok();
                }));
        QVERIFY(qAbs(cost(*c, QStringLiteral("G1")) - 10.0) < 1e-9);
    }

    // The formula's cases: stock 10 at 5 and 10 in at 8 give 6.5; stock 20
    // at 6.5 and an outgoing line of 5 at 8 give 6; a divisor of 0 keeps the
    // cost; GoodsPriceCalcType 0 never moves it.
    void formula_data() { dbtest::AddKindRows(); }
    void formula()
    {
        LINES_OPEN_SET(c);
        struct Case {
            double calcType, stock, oldCost;
            int direction;
            double amount, price, expected;
        };
        const QList<Case> cases{{1, 10, 5, 1, 10, 8, 6.5},
                                {1, 20, 6.5, -1, 5, 8, 6},
                                {1, -10, 5, 1, 10, 8, 5},
                                {0, 10, 5, 1, 10, 8, 5}};
        int n = 0;
        for (const Case& k : cases) {
            ++n;
            const QString code = QStringLiteral("G%1").arg(n);
            ParmSet().GoodsPriceCalcType = k.calcType;
            QVERIFY(goods(*c, code, k.oldCost));
            auto before = order(35, QStringLiteral("QC%1").arg(n), n);
            QVERIFY(head(*c, *before));
            QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType) Values "
                                              "(?, ?, ?, ?, ?, ?)"),
                               QVariantList{n, before->Code, ZC, code, qAbs(k.stock), k.stock < 0 ? -1 : 1}));
            QVERIFY(PutBillStockIn(*c, before->Code).ok);
            auto bill = order(31, QStringLiteral("RK%1").arg(n), 100 + n, k.direction);
            auto l = line(code, k.amount);
            l->CostPrice = k.price;
            LINES_OK(RunBillTransaction(*c, [&] { return CalcMtlCostPrice(*c, *bill, *l); }));
            QCOMPARE(cost(*c, code), k.expected);
        }
    }

    // The guard: any later stock bill stops the rewrite of an incoming bill
    // (not of an order, nor of an outgoing bill, nor with the switch off).
    void laterBillsGuard_data() { dbtest::AddKindRows(); }
    void laterBillsGuard()
    {
        LINES_OPEN_SET(c);
        ParmSet().GoodsPriceCalcType = 1;
        auto r1 = order(31, QStringLiteral("RK1"), 5);
        QVERIFY(head(*c, *r1));
        QString msg;
        bool has = true;
        LINES_OK(IsHasNextOrder(*c, *r1, msg, has));
        QVERIFY(!has);
        QVERIFY(msg.isEmpty());
        auto later = order(41, QStringLiteral("XS1"), 6, -1, QString(), ZC);
        QVERIFY(head(*c, *later));
        LINES_OK(IsHasNextOrder(*c, *r1, msg, has));
        QVERIFY(has);
        QVERIFY(msg.startsWith(later->OrderCaption + QStringLiteral(":XS1\r")));
        QVERIFY(msg.contains(QStringLiteral("采用加权平均价计算方法")));

        auto out = order(41, QStringLiteral("XS0"), 4, -1, QString(), ZC);
        LINES_OK(IsHasNextOrder(*c, *out, msg, has));
        QVERIFY(!has);
        auto po = order(1, QStringLiteral("PO1"), 1, 1, QString());
        LINES_OK(IsHasNextOrder(*c, *po, msg, has));
        QVERIFY(!has);
        ParmSet().GoodsPriceCalcType = 0;
        LINES_OK(IsHasNextOrder(*c, *r1, msg, has));
        QVERIFY(!has);
        QVERIFY(msg.isEmpty());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestAvgCost t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_avgcost.moc"
