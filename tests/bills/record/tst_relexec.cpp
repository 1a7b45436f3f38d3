// Source-bill figures on account sets of both kinds: executed quantities of
// source lines addressed by line, completion marks, returns netted, void and
// deleted bills counting for nothing, amounts received and paid, and the
// question whether other bills refer to a bill.
#include "bills/record/BillTxn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/RelExec.h"
#include "platform/ui/Shell.h"
#include "StoredLinesSupport.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

using namespace linestest;

namespace {

// Saves the goods lines of a bill whose header is already stored, as the
// line rewrite does: the sources of the old lines, the old lines out, the
// new ones in, then the sources no line names any more refreshed.
Result saveLines(db::Connection& c, clsOrder& o, const QList<clsMtlPtr>& lines, int direction, const QString& wh)
{
    return RunBillTransaction(c, [&]() -> Result {
        Result r;
        const QList<SourceRef> before = StoredSourcesOfBill(c, o, &r);
        if (!r)
            return r;
        const QString table = o.OrderType() < 20 ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("JXC_IOCKCJB");
        if (!c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where BillCode=?"), QVariantList{o.Code}))
            return DbFail(c);
        grid::GridModel g;
        fill(g, lines);
        int fresh = 0;
        if (Result s = SaveMtls(c, o, g, direction, wh, fresh); !s)
            return s;
        return RefreshSources(c, o, before);
    });
}

// Voids a stored bill the way the header writer marks it, then refreshes the
// sources its lines named.
Result voidBill(db::Connection& c, clsOrder& o)
{
    return RunBillTransaction(c, [&]() -> Result {
        Result r;
        const QList<SourceRef> before = StoredSourcesOfBill(c, o, &r);
        if (!r)
            return r;
        const bool order = o.OrderType() < 20;
        if (!c.Execute(QStringLiteral("Update ") + (order ? QStringLiteral("JXC_Order") : QStringLiteral("JXC_IOCK")) +
                           QStringLiteral(" Set FlagE=-1 Where Code=?"),
                       QVariantList{o.Code}) ||
            !c.Execute(QStringLiteral("Update ") + (order ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("JXC_IOCKCJB")) +
                           QStringLiteral(" Set EditFlag=-1 Where BillCode=?"),
                       QVariantList{o.Code}))
            return DbFail(c);
        return RefreshSources(c, o, before);
    });
}

Result deleteBill(db::Connection& c, clsOrder& o)
{
    return RunBillTransaction(c, [&]() -> Result {
        Result r;
        const QList<SourceRef> before = StoredSourcesOfBill(c, o, &r);
        if (!r)
            return r;
        if (!c.Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode=?"), QVariantList{o.Code}) ||
            !c.Execute(QStringLiteral("Delete From JXC_IOCK Where Code=?"), QVariantList{o.Code}))
            return DbFail(c);
        return RefreshSources(c, o, before);
    });
}

QString execOf(db::Connection& c, const QString& table, const QString& code)
{
    return rows(c, QStringLiteral("Select AmountExec From ") + table + QStringLiteral(" Where BillCode=? Order By OrderNo"),
                {code})
        .join(QLatin1Char(','));
}

long lineID(db::Connection& c, const QString& table, const QString& code, int orderNo)
{
    return long(num(c, QStringLiteral("Select ID From ") + table + QStringLiteral(" Where BillCode=? And OrderNo=?"),
                    {code, orderNo}));
}

double flagF(db::Connection& c, const QString& table, const QString& code)
{
    return num(c, QStringLiteral("Select FlagF From ") + table + QStringLiteral(" Where Code=?"), {code});
}

} // namespace

class TestRelExec : public QObject {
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

    // An order of 10 (two lines of one goods, 6 and 4), receipts of 3 and 7
    // made from it line by line, then a return of 2 against the first
    // receipt; then a void and a deleted receipt leave the figures as if it
    // never was.
    void orderReceiptsAndReturn_data() { dbtest::AddKindRows(); }
    void orderReceiptsAndReturn()
    {
        LINES_OPEN_SET(c);
        const QString OL = QStringLiteral("JXC_OrderCJB"), RL = QStringLiteral("JXC_IOCKCJB");
        auto po = order(1, QStringLiteral("PO1"), 1, 1, QString());
        QVERIFY(head(*c, *po));
        LINES_OK(saveLines(*c, *po, {line(QStringLiteral("G1"), 6), line(QStringLiteral("G1"), 4)}, 1, {}));
        const long a = lineID(*c, OL, po->Code, 1), b = lineID(*c, OL, po->Code, 2);
        QVERIFY(a > 0 && b > 0 && a != b);
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("0,0"));

        auto r1 = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *r1));
        LINES_OK(saveLines(*c, *r1, {line(QStringLiteral("G1"), 3, 1, po->Code, 1, int(a))}, 1, ZC));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("3,0"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 0.0);

        // The second receipt takes the rest of each line: 3 of the first, 4 of the second.
        auto r2 = order(31, QStringLiteral("RK2"), 2);
        QVERIFY(head(*c, *r2));
        LINES_OK(saveLines(*c, *r2,
                          {line(QStringLiteral("G1"), 3, 1, po->Code, 1, int(a)),
                           line(QStringLiteral("G1"), 4, 1, po->Code, 1, int(b))},
                          1, ZC)
                    );
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("6,4"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 1.0);

        // A return of 2 against the first receipt's line.
        const long r1line = lineID(*c, RL, r1->Code, 1);
        auto ret = order(33, QStringLiteral("TH1"), 3, -1, QString(), ZC);
        QVERIFY(head(*c, *ret));
        auto back = line(QStringLiteral("G1"), 2, 5, r1->Code, 31, int(r1line));
        LINES_OK(saveLines(*c, *ret, {back}, -1, ZC));
        QCOMPARE(execOf(*c, RL, r1->Code), QStringLiteral("2"));
        QCOMPARE(num(*c, QStringLiteral("Select YTMoney From JXC_IOCK Where Code=?"), {r1->Code}), 10.0);
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("4,4"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 0.0);

        // Voiding the second receipt: the order counts the first one alone, net of its return.
        LINES_OK(voidBill(*c, *r2));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("1,0"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 0.0);

        // Voiding the return gives the receipt its quantity and the order its 3 back.
        LINES_OK(voidBill(*c, *ret));
        QCOMPARE(execOf(*c, RL, r1->Code), QStringLiteral("0"));
        QCOMPARE(num(*c, QStringLiteral("Select YTMoney From JXC_IOCK Where Code=?"), {r1->Code}), 0.0);
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("3,0"));

        // Deleting the first receipt leaves the order as if none was made.
        LINES_OK(deleteBill(*c, *r1));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("0,0"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 0.0);
    }

    // A line without a source line counts against the first line of the same
    // goods; without THAutoCalcDD a return leaves the order until its next refresh.
    void linesWithoutLineAndReturnsWithoutCascade_data() { dbtest::AddKindRows(); }
    void linesWithoutLineAndReturnsWithoutCascade()
    {
        LINES_OPEN_SET(c);
        const QString OL = QStringLiteral("JXC_OrderCJB");
        auto po = order(1, QStringLiteral("PO2"), 1, 1, QString());
        QVERIFY(head(*c, *po));
        LINES_OK(saveLines(*c, *po,
                          {line(QStringLiteral("G1"), 6), line(QStringLiteral("G2"), 5), line(QStringLiteral("G1"), 4)}, 1,
                          {})
                    );
        auto r1 = order(31, QStringLiteral("RK3"), 1);
        QVERIFY(head(*c, *r1));
        LINES_OK(saveLines(*c, *r1, {line(QStringLiteral("G1"), 7, 1, po->Code, 1), line(QStringLiteral("G2"), 5, 1, po->Code, 1)},
                          1, ZC)
                    );
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("7,5,0"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 0.0);

        ParmSet().THAutoCalcDD = 0;
        auto ret = order(33, QStringLiteral("TH2"), 2, -1, QString(), ZC);
        QVERIFY(head(*c, *ret));
        LINES_OK(saveLines(*c, *ret, {line(QStringLiteral("G1"), 2, 1, r1->Code, 31)}, -1, ZC));
        QCOMPARE(execOf(*c, QStringLiteral("JXC_IOCKCJB"), r1->Code), QStringLiteral("2,0"));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("7,5,0"));
        // The next refresh of the order nets the return.
        LINES_OK(RunBillTransaction(*c, [&] { return UpdateRelOrderExec(*c, po->Code, 31, 1, *r1); }));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("5,5,0"));
    }

    // Sources of type 4 and 7 keep their figures.
    void sourcesThatKeepTheirFigures_data() { dbtest::AddKindRows(); }
    void sourcesThatKeepTheirFigures()
    {
        LINES_OPEN_SET(c);
        auto src = order(7, QStringLiteral("FP1"), 1, 1, QString());
        QVERIFY(head(*c, *src));
        LINES_OK(saveLines(*c, *src, {line(QStringLiteral("G1"), 6)}, 1, {}));
        QVERIFY(c->Execute(QStringLiteral("Update JXC_OrderCJB Set AmountExec=1 Where BillCode='FP1'")));
        auto r1 = order(31, QStringLiteral("RK4"), 1);
        QVERIFY(head(*c, *r1));
        LINES_OK(saveLines(*c, *r1, {line(QStringLiteral("G1"), 6, 1, src->Code, 7)}, 1, ZC));
        QCOMPARE(execOf(*c, QStringLiteral("JXC_OrderCJB"), src->Code), QStringLiteral("1"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), src->Code), 0.0);
    }

    // Fee lines settle the stock bill they name: payments and receipts sum,
    // a line taken off, a void and a deleted money bill count for nothing.
    void feeLinesSettleTheirSource_data() { dbtest::AddKindRows(); }
    void feeLinesSettleTheirSource()
    {
        LINES_OPEN_SET(c);
        auto rk = order(31, QStringLiteral("RK5"), 1);
        QVERIFY(head(*c, *rk));
        auto pay = order(71, QStringLiteral("FK1"), 1, 0, QString());
        auto rec = order(81, QStringLiteral("SK1"), 2, 0, QString());
        QVERIFY(head(*c, *pay));
        QVERIFY(head(*c, *rec));
        auto feeGrid = [&](grid::GridModel& g, double money) {
            g.SetCols(4);
            g.SetFixedCols(1);
            g.SetRows(1);
            g.SetFixedRows(1);
            g.SetColKey(1, QStringLiteral("RelBillCode"));
            g.SetColKey(2, QStringLiteral("BCSFMoney"));
            g.SetColKey(3, QStringLiteral("Remark"));
            g.SetRows(2);
            auto f = std::make_shared<clsFee>();
            f->RelBillCode = rk->Code;
            f->RelOrderType = 31;
            f->BCSFMoney = money;
            g.SetRowObject<clsFee>(1, f);
            g.SetTextMatrix(1, 1, rk->Code);
            g.SetTextMatrix(1, 2, QString::number(money));
        };
        const QString ysf = QStringLiteral("Select YSFMoney From JXC_IOCK Where Code=?");
        grid::GridModel g1, g2;
        feeGrid(g1, 100);
        feeGrid(g2, 50);
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, pay->Code, g1, 71, QStringLiteral("JXC_SFDetail")); }));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, rec->Code, g2, 81, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(num(*c, ysf, {rk->Code}), 150.0);

        // The payment saved again without its line gives the stock bill its 100 back.
        grid::GridModel none;
        none.SetCols(2);
        none.SetFixedCols(1);
        none.SetRows(1);
        none.SetFixedRows(1);
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, pay->Code, none, 71, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(num(*c, ysf, {rk->Code}), 50.0);
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_SFDetail Where BillCode=?"), {pay->Code}), 0.0);

        // AddFee replaces the lines by one and settles again.
        clsFee one;
        one.RelBillCode = rk->Code;
        one.RelOrderType = 31;
        one.BCSFMoney = 30;
        LINES_OK(RunBillTransaction(*c, [&] { return AddFee(*c, pay->Code, one, 71, QStringLiteral("JXC_SFDetail")); }));
        LINES_OK(RunBillTransaction(*c, [&] { return AddFee(*c, pay->Code, one, 71, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_SFDetail Where BillCode=?"), {pay->Code}), 1.0);
        QCOMPARE(num(*c, ysf, {rk->Code}), 80.0);

        // A void receipt bill counts for nothing.
        LINES_OK(RunBillTransaction(*c, [&]() -> Result {
                    Result r;
                    const QList<SourceRef> before = StoredSourcesOfBill(*c, *rec, &r);
                    if (!r)
                        return r;
                    if (!c->Execute(QStringLiteral("Update JXC_SFB Set FlagE=-1 Where Code=?"), QVariantList{rec->Code}))
                        return DbFail(*c);
                    return RefreshSources(*c, *rec, before);
                }));
        QCOMPARE(num(*c, ysf, {rk->Code}), 30.0);
    }

    // Production figures: the quantity issued to a processing bill, the
    // quantity a plan gave out, and what an acceptance bill accepted and
    // scrapped, down to the components by the bill of materials.
    void productionFigures_data() { dbtest::AddKindRows(); }
    void productionFigures()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("M1")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_JHD (ID, OrderType, Code) Values (1, 4701, 'JH1')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_JGD (ID, OrderType, Code, RelBillCode, JGAmount) Values "
                                          "(1, 4702, 'JG1', 'JH1', 8), (2, 4702, 'JG2', 'JH1', 4), (3, 4702, 'JG3', '', 9)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_JGDetail (ID, BillCode, CLCode, Amount) Values (1, 'JG1', 'M1', 10)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Amount) Values ('P1', 'M1', 2)")));

        auto jg = order(4702, QStringLiteral("JG1"), 1);
        jg->RelBillCode = QStringLiteral("JH1");
        LINES_OK(RunBillTransaction(*c, [&] { return UpdateRelOrderExec(*c, jg->RelBillCode, 4702, 0, *jg); }));
        QCOMPARE(num(*c, QStringLiteral("Select YXDAmount From SC_JHD Where Code='JH1'")), 12.0);
        auto planless = order(4702, QStringLiteral("JG3"), 3);
        LINES_OK(RunBillTransaction(*c, [&] { return UpdateRelOrderExec(*c, planless->RelBillCode, 4702, 0, *planless); }));
        QCOMPARE(num(*c, QStringLiteral("Select YXDAmount From SC_JHD Where Code='JH1'")), 12.0);

        auto ll = order(51, QStringLiteral("LL1"), 1, -1, QString(), ZC);
        QVERIFY(head(*c, *ll));
        grid::GridModel g;
        fill(g, {line(QStringLiteral("M1"), 5, 1, QStringLiteral("JG1"), 4702)});
        int fresh = 0;
        LINES_OK(RunBillTransaction(*c, [&] { return SaveMtls(*c, *ll, g, -1, ZC, fresh); }));
        QCOMPARE(num(*c, QStringLiteral("Select LYAmount From SC_JGDetail Where BillCode='JG1'")), 5.0);

        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_YSD (ID, OrderType, Code, RelBillCode) Values (1, 4704, 'YS1', 'JG1')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_YSDetail (ID, BillCode, CLCode, RelBillCode, YSAmount, FPAmount) "
                                          "Values (1, 'YS1', 'P1', 'JG1', 5, 1)")));
        auto ys = order(4704, QStringLiteral("YS1"), 1);
        LINES_OK(RunBillTransaction(*c, [&] { return UpdateRelOrderExec(*c, QStringLiteral("JG1"), 4704, 4702, *ys); }));
        QCOMPARE(rows(*c, QStringLiteral("Select SYAmount, FPAmount From SC_JGD Where Code='JG1'")),
                 QStringList{QStringLiteral("5|1")});
        QCOMPARE(rows(*c, QStringLiteral("Select SYAmount, FPAmount From SC_JGDetail Where BillCode='JG1'")),
                 QStringList{QStringLiteral("12|2")});
    }

    // A receipt bill's remark goes to the lines of the issue it settles while
    // AutoCalcCMtlAmount is set; deleting the receipt bill clears it.
    void remarkToSettledLines_data() { dbtest::AddKindRows(); }
    void remarkToSettledLines()
    {
        LINES_OPEN_SET(c);
        SysSetting().AutoCalcCMtlAmount = 1;
        auto xs = order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC);
        QVERIFY(head(*c, *xs));
        grid::GridModel g;
        fill(g, {line(QStringLiteral("G1"), 1), line(QStringLiteral("G2"), 1)});
        int fresh = 0;
        LINES_OK(RunBillTransaction(*c, [&] { return SaveMtls(*c, *xs, g, -1, ZC, fresh); }));
        auto sk = order(81, QStringLiteral("SK1"), 1, 0, QString());
        QVERIFY(head(*c, *sk));
        clsFee f;
        f.RelBillCode = xs->Code;
        f.RelOrderType = 41;
        f.BCSFMoney = 2;
        f.Remark = QStringLiteral("已收");
        LINES_OK(RunBillTransaction(*c, [&] { return AddFee(*c, sk->Code, f, 81, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(rows(*c, QStringLiteral("Select Remark, Memos From JXC_IOCKCJB Where BillCode='XS1'")),
                 (QStringList{QStringLiteral("已收|已收"), QStringLiteral("已收|已收")}));
        QCOMPARE(num(*c, QStringLiteral("Select YSFMoney From JXC_IOCK Where Code='XS1'")), 2.0);
        LINES_OK(RunBillTransaction(*c, [&]() -> Result {
            Result r;
            const QList<SourceRef> before = StoredSourcesOfBill(*c, *sk, &r);
            if (!r)
                return r;
            if (!c->Execute(QStringLiteral("Delete From JXC_SFDetail Where BillCode='SK1'")))
                return DbFail(*c);
            return RefreshSources(*c, *sk, before);
        }));
        QCOMPARE(rows(*c, QStringLiteral("Select COALESCE(Remark,''), COALESCE(Memos,'') From JXC_IOCKCJB Where BillCode='XS1'")),
                 (QStringList{QStringLiteral("|"), QStringLiteral("|")}));
        QCOMPARE(num(*c, QStringLiteral("Select YSFMoney From JXC_IOCK Where Code='XS1'")), 0.0);
    }

    // Whether other bills refer to a bill, and which is named.
    void isHasYY_data() { dbtest::AddKindRows(); }
    void isHasYY()
    {
        LINES_OPEN_SET(c);
        auto rk = order(31, QStringLiteral("RK6"), 1);
        auto rk2 = order(31, QStringLiteral("RK7"), 2);
        auto pay = order(71, QStringLiteral("FK2"), 1, 0, QString());
        auto ret = order(33, QStringLiteral("TH3"), 3, -1, QString(), ZC);
        for (const auto& o : {rk, rk2, pay, ret})
            QVERIFY(head(*c, *o));
        QString msg;
        bool has = true;
        LINES_OK(IsHasYY(*c, *rk, msg, has));
        QVERIFY(!has);
        QVERIFY(msg.isEmpty());

        clsFee f;
        f.RelBillCode = rk->Code;
        f.RelOrderType = 31;
        LINES_OK(RunBillTransaction(*c, [&] { return AddFee(*c, pay->Code, f, 71, QStringLiteral("JXC_SFDetail")); }));
        LINES_OK(IsHasYY(*c, *rk, msg, has));
        QVERIFY(has);
        QCOMPARE(msg, pay->OrderCaption + QStringLiteral(":FK2"));

        LINES_OK(saveLines(*c, *ret, {line(QStringLiteral("G1"), 1, 1, rk2->Code, 31)}, -1, ZC));
        LINES_OK(IsHasYY(*c, *rk2, msg, has));
        QVERIFY(has);
        QVERIFY(msg.startsWith(ret->OrderCaption + QStringLiteral(":TH3\r")));
        QVERIFY(msg.endsWith(QStringLiteral("请先删除引用该单据的单据号，然后再试着修改或者删除本单据！")));
    }

    // Two stations save receipts of one order line at once: the second waits
    // for the first and counts its quantity, so the order ends fully executed.
    void twoStationsReceiveOneOrder()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = openSet(m_scratch, db::KindServer);
        if (!c)
            return;
        const QString OL = QStringLiteral("JXC_OrderCJB");
        auto po = order(1, QStringLiteral("PO1"), 1, 1, QString());
        auto r1 = order(31, QStringLiteral("RK1"), 1);
        auto r2 = order(31, QStringLiteral("RK2"), 2);
        for (const auto& o : {po, r1, r2})
            QVERIFY(head(*c, *o));
        LINES_OK(saveLines(*c, *po, {line(QStringLiteral("G1"), 10)}, 1, {}));
        const int a = int(lineID(*c, OL, po->Code, 1));
        auto other = std::make_unique<db::Connection>();
        dbtest::SetServer(*other, dbtest::TestServer(), c->DBName());
        QVERIFY(other->Open());

        QVERIFY(c->BeginTrans());
        grid::GridModel g1, g2;
        fill(g1, {line(QStringLiteral("G1"), 3, 1, po->Code, 1, a)});
        fill(g2, {line(QStringLiteral("G1"), 7, 1, po->Code, 1, a)});
        int fresh1 = 0, fresh2 = 0;
        const Result first = SaveMtls(*c, *r1, g1, 1, ZC, fresh1);
        std::atomic<bool> finished{false};
        Result second;
        std::thread station([&] {
            second = RunBillTransaction(*other, [&] { return SaveMtls(*other, *r2, g2, 1, ZC, fresh2); });
            finished = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const bool waited = !finished;
        const bool committed = c->CommitTrans();
        station.join();
        QVERIFY2(first.ok, qPrintable(first.reason));
        QVERIFY(committed);
        QVERIFY(waited);
        QVERIFY2(second.ok, qPrintable(second.reason));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("10"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), po->Code), 1.0);
        QCOMPARE(num(*c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode='G1'"), {ZC}), 10.0);
        other.reset();
    }

    // Only returns count as returned: an issue bill made from a receipt (the
    // issue to the receiving department) names the receipt too, yet a return
    // of 2 leaves the receipt line at 2 returned and the order at 8.
    void issueFromReceiptIsNoReturn_data() { dbtest::AddKindRows(); }
    void issueFromReceiptIsNoReturn()
    {
        LINES_OPEN_SET(c);
        const QString OL = QStringLiteral("JXC_OrderCJB"), RL = QStringLiteral("JXC_IOCKCJB");
        auto po = order(1, QStringLiteral("PO1"), 1, 1, QString());
        QVERIFY(head(*c, *po));
        LINES_OK(saveLines(*c, *po, {line(QStringLiteral("G1"), 10)}, 1, {}));
        auto rk = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *rk));
        LINES_OK(saveLines(*c, *rk, {line(QStringLiteral("G1"), 10, 1, po->Code, 1, int(lineID(*c, OL, po->Code, 1)))}, 1,
                           ZC));
        const long rkLine = lineID(*c, RL, rk->Code, 1);
        auto ll = order(51, QStringLiteral("LL1"), 2, -1, QString(), ZC);
        QVERIFY(head(*c, *ll));
        LINES_OK(saveLines(*c, *ll, {line(QStringLiteral("G1"), 4, 1, rk->Code, 31, int(rkLine))}, -1, ZC));
        QCOMPARE(execOf(*c, RL, rk->Code), QStringLiteral("0"));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("10"));

        auto th = order(33, QStringLiteral("TH1"), 3, -1, QString(), ZC);
        QVERIFY(head(*c, *th));
        LINES_OK(saveLines(*c, *th, {line(QStringLiteral("G1"), 2, 1, rk->Code, 31, int(rkLine))}, -1, ZC));
        QCOMPARE(execOf(*c, RL, rk->Code), QStringLiteral("2"));
        QCOMPARE(execOf(*c, OL, po->Code), QStringLiteral("8"));
        QCOMPARE(num(*c, QStringLiteral("Select YTMoney From JXC_IOCK Where Code=?"), {rk->Code}), 2.0);
    }

    // Deleting an acceptance bill gives the processing bill back what it
    // accepted: the other acceptance bills alone count, and with none left
    // the accepted and scrapped quantities go back to 0.
    void deletedAcceptanceBill_data() { dbtest::AddKindRows(); }
    void deletedAcceptanceBill()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("M1")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_JGD (ID, OrderType, Code, JGAmount) Values (1, 4702, 'JG1', 8)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_JGDetail (ID, BillCode, CLCode, Amount) Values (1, 'JG1', 'M1', 10)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Amount) Values ('P1', 'M1', 2)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_YSD (ID, OrderType, Code, RelBillCode) Values (1, 4704, 'YS1', "
                                          "'JG1'), (2, 4704, 'YS2', 'JG1')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_YSDetail (ID, BillCode, CLCode, RelBillCode, RelOrderType, "
                                          "YSAmount, FPAmount) Values (1, 'YS1', 'P1', 'JG1', 4702, 5, 1), "
                                          "(2, 'YS2', 'P1', 'JG1', 4702, 2, 0)")));
        auto ys1 = order(4704, QStringLiteral("YS1"), 1);
        auto ys2 = order(4704, QStringLiteral("YS2"), 2);
        LINES_OK(RunBillTransaction(*c, [&] { return UpdateRelOrderExec(*c, QStringLiteral("JG1"), 4704, 4702, *ys1); }));
        const QString head = QStringLiteral("Select SYAmount, FPAmount From SC_JGD Where Code='JG1'");
        const QString parts = QStringLiteral("Select SYAmount, FPAmount From SC_JGDetail Where BillCode='JG1'");
        QCOMPARE(rows(*c, head), QStringList{QStringLiteral("7|1")});
        QCOMPARE(rows(*c, parts), QStringList{QStringLiteral("16|2")});

        auto drop = [&](clsOrder& o) {
            return RunBillTransaction(*c, [&]() -> Result {
                Result r;
                const QList<SourceRef> before = StoredSourcesOfBill(*c, o, &r);
                if (!r)
                    return r;
                if (!c->Execute(QStringLiteral("Delete From SC_YSDetail Where BillCode=?"), QVariantList{o.Code}) ||
                    !c->Execute(QStringLiteral("Delete From SC_YSD Where Code=?"), QVariantList{o.Code}))
                    return DbFail(*c);
                return RefreshSources(*c, o, before);
            });
        };
        LINES_OK(drop(*ys1));
        QCOMPARE(rows(*c, head), QStringList{QStringLiteral("2|0")});
        QCOMPARE(rows(*c, parts), QStringList{QStringLiteral("4|0")});
        LINES_OK(drop(*ys2));
        QCOMPARE(rows(*c, head), QStringList{QStringLiteral("0|0")});
        QCOMPARE(rows(*c, parts), QStringList{QStringLiteral("0|0")});
    }

    // The source a fee line stores is the one settled: a row whose source
    // cell was retyped, and a row that carries no fee line yet, settle the
    // bill their cells name.
    void feeLineSettlesTheSourceItStores_data() { dbtest::AddKindRows(); }
    void feeLineSettlesTheSourceItStores()
    {
        LINES_OPEN_SET(c);
        auto r1 = order(31, QStringLiteral("RK1"), 1);
        auto r2 = order(31, QStringLiteral("RK2"), 2);
        auto r3 = order(31, QStringLiteral("RK3"), 3);
        auto pay = order(71, QStringLiteral("FK1"), 1, 0, QString());
        for (const auto& o : {r1, r2, r3, pay})
            QVERIFY(head(*c, *o));
        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedCols(1);
        g.SetRows(1);
        g.SetFixedRows(1);
        g.SetColKey(1, QStringLiteral("RelBillCode"));
        g.SetColKey(2, QStringLiteral("RelOrderType"));
        g.SetColKey(3, QStringLiteral("BCSFMoney"));
        g.SetRows(3);
        auto f = std::make_shared<clsFee>();
        f->RelBillCode = r1->Code;
        f->RelOrderType = 31;
        g.SetRowObject<clsFee>(1, f);
        // The first row was taken from RK1, then its source retyped to RK2.
        g.SetTextMatrix(1, 1, r2->Code);
        g.SetTextMatrix(1, 2, QStringLiteral("31"));
        g.SetTextMatrix(1, 3, QStringLiteral("100"));
        // The second row is cells only.
        g.SetTextMatrix(2, 1, r3->Code);
        g.SetTextMatrix(2, 2, QStringLiteral("31"));
        g.SetTextMatrix(2, 3, QStringLiteral("40"));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, pay->Code, g, 71, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(rows(*c, QStringLiteral("Select RelBillCode, RelOrderType, BCSFMoney From JXC_SFDetail Where BillCode=? "
                                         "Order By ID"),
                      {pay->Code}),
                 (QStringList{QStringLiteral("RK2|31|100"), QStringLiteral("RK3|31|40")}));
        const QString ysf = QStringLiteral("Select YSFMoney From JXC_IOCK Where Code=?");
        QCOMPARE(num(*c, ysf, {r1->Code}), 0.0);
        QCOMPARE(num(*c, ysf, {r2->Code}), 100.0);
        QCOMPARE(num(*c, ysf, {r3->Code}), 40.0);
    }

    // A receipt line copied from one order and then given another order as
    // its source keeps the first order's line ID: the new order counts it
    // against its own line of the goods, and the first order gets its
    // quantity back.
    void lineMovedToAnotherSource_data() { dbtest::AddKindRows(); }
    void lineMovedToAnotherSource()
    {
        LINES_OPEN_SET(c);
        const QString OL = QStringLiteral("JXC_OrderCJB");
        auto pa = order(1, QStringLiteral("PA"), 1, 1, QString());
        auto pb = order(1, QStringLiteral("PB"), 2, 1, QString());
        QVERIFY(head(*c, *pa));
        QVERIFY(head(*c, *pb));
        LINES_OK(saveLines(*c, *pa, {line(QStringLiteral("G1"), 10)}, 1, {}));
        LINES_OK(saveLines(*c, *pb, {line(QStringLiteral("G2"), 8), line(QStringLiteral("G1"), 10)}, 1, {}));
        const long aLine = lineID(*c, OL, pa->Code, 1);

        auto rk = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *rk));
        auto copied = line(QStringLiteral("G1"), 4, 1, pa->Code, 1, int(aLine));
        LINES_OK(saveLines(*c, *rk, {copied}, 1, ZC));
        QCOMPARE(execOf(*c, OL, pa->Code), QStringLiteral("4"));
        QCOMPARE(execOf(*c, OL, pb->Code), QStringLiteral("0,0"));

        // The same line (as stored, its ID kept) now names the second order.
        copied->RelBillCode = pb->Code;
        LINES_OK(saveLines(*c, *rk, {copied}, 1, ZC));
        QCOMPARE(execOf(*c, OL, pa->Code), QStringLiteral("0"));
        QCOMPARE(execOf(*c, OL, pb->Code), QStringLiteral("0,4"));
        QCOMPARE(flagF(*c, QStringLiteral("JXC_Order"), pa->Code), 0.0);
    }

    // The warehouses a line's stock is rebuilt in, by bill type.
    void stockByType_data() { dbtest::AddKindRows(); }
    void stockByType()
    {
        LINES_OPEN_SET(c);
        auto db = order(57, QStringLiteral("DB1"), 1, 1, MD, ZC);
        QVERIFY(head(*c, *db));
        grid::GridModel g;
        fill(g, {line(QStringLiteral("G1"), 5)});
        LINES_OK(RunBillTransaction(*c, [&]() -> Result {
                    int fresh = 0;
                    if (Result r = SaveMtls(*c, *db, g, -1, ZC, fresh); !r)
                        return r;
                    fresh = 1;
                    return SaveMtls(*c, *db, g, 1, MD, fresh);
                }));
        const QString stock = QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode='G1'");
        QCOMPARE(num(*c, stock, {MD}), 5.0);
        QCOMPARE(num(*c, stock, {ZC}), -5.0);
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='DB1'")), 2.0);

        // After the bill is gone its lines' pairs are rebuilt from the grid.
        LINES_OK(RunBillTransaction(*c, [&]() -> Result {
                    if (!c->Execute(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode='DB1'")))
                        return DbFail(*c);
                    return UpdateCKKCByOrder(*c, *db, g);
                }));
        QCOMPARE(num(*c, stock, {MD}), 0.0);
        QCOMPARE(num(*c, stock, {ZC}), 0.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRelExec t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_relexec.moc"
