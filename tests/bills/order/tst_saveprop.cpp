// The bill form's line rewrite and load on account sets of both kinds:
// goods bills with their stock and sources before and after the rewrite,
// transfers, stock counts, assembly bills, money bills and vouchers, the
// allocation state of type 7, and a failure at each step taking the whole
// save back.
#include "bills/order/LineLoadSave.h"
#include "bills/record/BillTxn.h"
#include "bills/record/RelExec.h"
#include "bills/record/clsFee.h"
#include "goods/rules/MtlStock.h"
#include "platform/ui/Shell.h"
#include "../record/StoredLinesSupport.h"

#include <QCoreApplication>

using namespace linestest;

namespace {

// One bill form without its window: a context wired to three grids that live in the same object.
// The context keeps pointers to these members, so a Form has to stay where it was built for as
// long as its ctx is used. The line kind comes from the order's type through GetPropType;
// childGrid 0 stands for a type without a line grid.
struct Form {
    OrderContext ctx;
    grid::GridModel page, detail, sum;
    explicit Form(const clsOrderPtr& o, long childGrid = 1)
    {
        ctx.Order = o;
        ctx.OrderType = o->OrderType();
        ctx.ChildGridType = childGrid;
        ctx.PropType = GetPropType(o->OrderType());
        ctx.grdPage = &page;
        ctx.grdDetail = &detail;
        ctx.grdSum = &sum;
    }
};

// One save of the lines as the bill form runs it: the rewrite, then the
// stock check of every pair old and new, in one transaction.
Result save(db::Connection& c, Form& f)
{
    // Both steps share one transaction, so a refusal by the stock check also takes back the lines
    // SaveProp has just written. The first failing Result is handed on unchanged, which keeps its
    // reason for the caller.
    return RunBillTransaction(c, [&]() -> Result {
        // Filled by SaveProp and read by the check after it, so the two calls can't change places.
        QList<StockMove> moves;
        if (Result r = SaveProp(c, f.ctx, nullptr, &moves); !r)
            return r;
        return CheckStockInTransaction(c, f.ctx.Order->Code, moves);
    });
}

double stock(db::Connection& c, const QString& wh, const QString& code)
{
    return num(c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?"), {wh, code});
}

// The executed quantities of a bill's lines in line order, joined by commas: one line executed by
// 4 gives "4", a second one by 6 would give "4,6".
QString execOf(db::Connection& c, const QString& code)
{
    return rows(c, QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode=? Order By OrderNo"), {code})
        .join(QLatin1Char(','));
}

// A line gets its ID when it is stored, so call this only after the bill has been saved; receipts
// use it to point at the order line they come from.
long lineID(db::Connection& c, const QString& code, int orderNo)
{
    return long(num(c, QStringLiteral("Select ID From JXC_OrderCJB Where BillCode=? And OrderNo=?"), {code, orderNo}));
}

} // namespace

class TestSaveProp : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Made in initTestCase and given up in cleanupTestCase, so it spans the whole run of tests
    // instead of the life of the test object.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    void lineKinds()
    {
        // The cases sit on both sides of each border: 59 is kind 1, 60 itself has no kind and 61
        // is kind 2; 4700 and 5100 likewise belong to neither neighbour. A negative type still
        // counts as kind 1.
        const QList<QPair<long, int>> cases{{-3, 1}, {1, 1},      {59, 1},    {60, 0},   {61, 2},    {4699, 2},
                                            {4700, 0}, {4701, 1}, {5099, 1}, {5100, 0}, {5101, 4}};
        for (const auto& k : cases)
            QCOMPARE(GetPropType(k.first), k.second);
    }

    // A receipt from two orders: stock in, sources executed; saved again
    // without the line of the second order, that goods gets its stock back
    // and that order its quantity; loaded back, the grid shows what is stored.
    void receiptRewrite_data() { dbtest::AddKindRows(); }
    void receiptRewrite()
    {
        // The macro declares c, the connection the rest of the test works on. The test runs once
        // for each row added by its _data slot.
        LINES_OPEN_SET(c);
        auto pa = order(1, QStringLiteral("PA"), 1, 1, QString());
        auto pb = order(1, QStringLiteral("PB"), 2, 1, QString());
        // The orders go in first, because the receipt below needs the IDs of their stored lines.
        // Each has one line of 10, so 4 and 6 leave both partly executed.
        for (const auto& o : {pa, pb}) {
            QVERIFY(head(*c, *o));
            Form f(o);
            fill(f.page, {line(o == pa ? QStringLiteral("G1") : QStringLiteral("G2"), 10)});
            LINES_OK(save(*c, f));
        }
        auto rk = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *rk));
        Form f(rk);
        // The last three arguments name the source: the order's code, its type 1 and the ID of its
        // stored line. The quantity on the receipt line is what the source must show as executed.
        fill(f.page, {line(QStringLiteral("G1"), 4, 2, pa->Code, 1, int(lineID(*c, pa->Code, 1))),
                      line(QStringLiteral("G2"), 6, 3, pb->Code, 1, int(lineID(*c, pb->Code, 1)))});
        LINES_OK(save(*c, f));
        QCOMPARE(stock(*c, ZC, QStringLiteral("G1")), 4.0);
        QCOMPARE(stock(*c, ZC, QStringLiteral("G2")), 6.0);
        QCOMPARE(execOf(*c, pa->Code), QStringLiteral("4"));
        QCOMPARE(execOf(*c, pb->Code), QStringLiteral("6"));
        // This form never went through LoadProp, yet it must count as loaded once its lines are
        // saved.
        QVERIFY(f.ctx.Loaded);

        // The second line taken off.
        f.page.RemoveItem(2);
        // The grid no longer holds G2, so giving back its 6 pieces depends on what the first save
        // stored. A rewrite that looked only at the grid would leave both the stock and the order
        // at 6.
        LINES_OK(save(*c, f));
        QCOMPARE(stock(*c, ZC, QStringLiteral("G1")), 4.0);
        QCOMPARE(stock(*c, ZC, QStringLiteral("G2")), 0.0);
        QCOMPARE(execOf(*c, pb->Code), QStringLiteral("0"));
        // Still 4 and not 8: the line that stayed is written a second time but counts once.
        QCOMPARE(execOf(*c, pa->Code), QStringLiteral("4"));

        // The warehouse changed: the old one's stock goes back.
        rk->InCK = MD;
        // The helper save() writes lines and no header, so the new warehouse has to be put into
        // the stored header as well as into the object.
        QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set InCK=? Where Code='RK1'"), QVariantList{MD}));
        // Set by hand, as no form code runs here to notice the change. The save then has to undo 4
        // in the old warehouse and add 4 in the new one.
        f.ctx.CKChanged = true;
        LINES_OK(save(*c, f));
        QCOMPARE(stock(*c, ZC, QStringLiteral("G1")), 0.0);
        QCOMPARE(stock(*c, MD, QStringLiteral("G1")), 4.0);

        // A second form on the same order starts with an empty grid, so whatever it shows
        // afterwards was read from the database.
        Form back(rk);
        // No lines, only column keys; loading places values by key. Column 0 is fixed, which makes
        // RelBillCode column 4 in the checks below.
        fill(back.page, {}, {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Amount"),
                             QStringLiteral("RelBillCode")});
        LoadProp(*c, back.ctx);
        QCOMPARE(back.page.Rows(), 2);
        QCOMPARE(back.page.TextMatrix(1, 1), QStringLiteral("G1"));
        QCOMPARE(back.page.TextMatrix(1, 4), pa->Code);
        // The source type has no column in this grid, so it can come back only through the object
        // attached to the row.
        QCOMPARE(back.page.RowObject<clsMtl>(1)->RelOrderType, 1);
        QCOMPARE(back.ctx.PropType, 1);
    }

    // A transfer is stored with an outgoing and an incoming row per line and
    // loads back with one row per line.
    void transfer_data() { dbtest::AddKindRows(); }
    void transfer()
    {
        LINES_OPEN_SET(c);
        // The receiving warehouse is given before the issuing one: goods leave ZC and arrive in
        // MD.
        auto db = order(57, QStringLiteral("DB1"), 1, -1, MD, ZC);
        QVERIFY(head(*c, *db));
        Form f(db);
        fill(f.page, {line(QStringLiteral("G1"), 3), line(QStringLiteral("G2"), 2)});
        LINES_OK(save(*c, f));
        // Saved twice on purpose: the rewrite must replace the four rows. If it added to them, the
        // count would be 8 and the stock in MD 6 instead of 3.
        LINES_OK(save(*c, f));
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, IOType, CKName From JXC_IOCKCJB Where BillCode='DB1' Order By "
                                         "IOType, OrderNo")),
                 (QStringList{QStringLiteral("G1|-1|总仓"), QStringLiteral("G2|-1|总仓"), QStringLiteral("G1|1|门店"),
                              QStringLiteral("G2|1|门店")}));
        // Two lines with two rows each make four, and the two halves of a line must not share an
        // ID.
        QCOMPARE(num(*c, QStringLiteral("Select Count(Distinct ID) From JXC_IOCKCJB Where BillCode='DB1'")), 4.0);
        QCOMPARE(stock(*c, MD, QStringLiteral("G1")), 3.0);
        // ZC started with nothing, so the stock check in save() lets a quantity below zero pass
        // under this test's settings.
        QCOMPARE(stock(*c, ZC, QStringLiteral("G1")), -3.0);
        Form back(db);
        fill(back.page, {});
        LoadProp(*c, back.ctx);
        // The fixed heading row and two lines, though four rows are stored; the outgoing half is
        // the one that is shown.
        QCOMPARE(back.page.Rows(), 3);
        QCOMPARE(back.page.RowObject<clsMtl>(1)->IOType, -1);
    }

    // A stock count stores every grid column the line table has and sets
    // each goods' sale price.
    void stockCount_data() { dbtest::AddKindRows(); }
    void stockCount()
    {
        LINES_OPEN_SET(c);
        // The goods record must exist beforehand, since the save writes the new sale price into
        // it.
        QVERIFY(goods(*c, QStringLiteral("G1")));
        auto pd = order(54, QStringLiteral("PD1"), 1);
        QVERIFY(head(*c, *pd));
        Form f(pd);
        auto l = line(QStringLiteral("G1"), 0);
        l->PriceNew = 7.5;
        // The last key has no column in the line table. It must be passed over without failing the
        // save.
        fill(f.page, {l}, {QStringLiteral("CLCode"), QStringLiteral("PDAmount"), QStringLiteral("QMAmount"),
                           QStringLiteral("Remark"), QStringLiteral("NoSuchField")});
        // The counted values are put only into the grid's cells, not into the line object, so
        // finding them stored proves that they are taken from there. 5.00004 has to read back as
        // 5.
        f.page.SetTextMatrix(1, 2, QStringLiteral("5.00004"));
        f.page.SetTextMatrix(1, 3, QStringLiteral("3"));
        f.page.SetTextMatrix(1, 4, QStringLiteral("盘点"));
        LINES_OK(save(*c, f));
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, PDAmount, QMAmount, Remark, CKName From JXC_IOCKCJB Where "
                                         "BillCode='PD1'")),
                 QStringList{QStringLiteral("G1|5|3|盘点|总仓")});
        QCOMPARE(num(*c, QStringLiteral("Select SalePrice From Pub_CJB Where Code='G1'")), 7.5);
    }

    // An assembly bill: the product row (IsZZCX 1, coming in) beside the
    // components going out; loaded back, the product is the header's, not a grid row.
    void assembly_data() { dbtest::AddKindRows(); }
    void assembly()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("P1")));
        auto zz = order(58, QStringLiteral("ZZ1"), 1, 1, ZC, ZC);
        QVERIFY(head(*c, *zz));
        Form f(zz);
        // The product is held by the context and not by a grid row; the save has to add it to the
        // lines of the grid.
        f.ctx.ProductLine = line(QStringLiteral("P1"), 2);
        fill(f.page, {line(QStringLiteral("G1"), 4), line(QStringLiteral("G2"), 2)});
        LINES_OK(save(*c, f));
        // Sorting by ID also checks the order of writing: the product row comes before its
        // components.
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, IOType, IsZZCX From JXC_IOCKCJB Where BillCode='ZZ1' Order By ID")),
                 (QStringList{QStringLiteral("P1|1|1"), QStringLiteral("G1|-1|0"), QStringLiteral("G2|-1|0")}));
        QCOMPARE(stock(*c, ZC, QStringLiteral("P1")), 2.0);
        QCOMPARE(stock(*c, ZC, QStringLiteral("G1")), -4.0);

        // Dismantling: the product goes out and the parts come in, all in the receiving warehouse.
        zz->ZZCXType = 1;
        QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set ZZCXType=1, OutCK=? Where Code='ZZ1'"), QVariantList{MD}));
        // The issuing warehouse is set to MD to tell the two apart: a row that used it would miss
        // the quantities expected in ZC.
        zz->OutCK = MD;
        LINES_OK(save(*c, f));
        // The earlier assembly is undone first: P1 goes from 2 to 0 and then to -2, G1 from -4 to
        // 0 and then to 4. Without the undoing they would end at 0.
        QCOMPARE(stock(*c, ZC, QStringLiteral("P1")), -2.0);
        QCOMPARE(stock(*c, ZC, QStringLiteral("G1")), 4.0);

        Form back(zz);
        fill(back.page, {});
        LoadProp(*c, back.ctx);
        QCOMPARE(back.page.Rows(), 3);
        QVERIFY(back.ctx.ProductLine);
        QCOMPARE(back.ctx.ProductLine->Code, QStringLiteral("P1"));
    }

    // Money bills and vouchers: stored and loaded back by column key.
    void moneyBillsAndVouchers_data() { dbtest::AddKindRows(); }
    void moneyBillsAndVouchers()
    {
        LINES_OPEN_SET(c);
        auto rk = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *rk));
        auto fk = order(71, QStringLiteral("FK1"), 1, 0, QString());
        QVERIFY(head(*c, *fk));
        Form f(fk);
        // Set up by hand because the row carries a clsFee, not the goods line that fill() is given
        // elsewhere.
        f.page.SetCols(4);
        f.page.SetFixedCols(1);
        f.page.SetRows(1);
        f.page.SetFixedRows(1);
        f.page.SetColKey(1, QStringLiteral("RelBillCode"));
        f.page.SetColKey(2, QStringLiteral("BCSFMoney"));
        f.page.SetColKey(3, QStringLiteral("NoSuchField"));
        f.page.SetRows(2);
        f.page.SetTextMatrix(1, 1, rk->Code);
        f.page.SetTextMatrix(1, 2, QStringLiteral("40"));
        // The fee object holds the source's type, for which the grid has no column, while the
        // amount of 40 is entered in the cell.
        auto fee = std::make_shared<clsFee>();
        fee->RelBillCode = rk->Code;
        fee->RelOrderType = 31;
        f.page.SetRowObject<clsFee>(1, fee);
        LINES_OK(save(*c, f));
        // Saving the payment's line also raises the settled amount on the receipt it refers to,
        // from nothing to 40.
        QCOMPARE(num(*c, QStringLiteral("Select YSFMoney From JXC_IOCK Where Code='RK1'")), 40.0);
        Form back(fk);
        back.page.SetCols(4);
        back.page.SetFixedCols(1);
        back.page.SetRows(1);
        back.page.SetFixedRows(1);
        back.page.SetColKey(1, QStringLiteral("RelBillCode"));
        back.page.SetColKey(2, QStringLiteral("BCSFMoney"));
        back.page.SetColKey(3, QStringLiteral("NoSuchField"));
        LoadProp(*c, back.ctx);
        QCOMPARE(back.page.Rows(), 2);
        QCOMPARE(back.page.TextMatrix(1, 1), rk->Code);
        // A key unknown to the table leaves its cell empty and doesn't stop the load.
        QCOMPARE(back.page.TextMatrix(1, 3), QString());
        auto loaded = back.page.RowObject<clsFee>(1);
        QVERIFY(loaded);
        QCOMPARE(loaded->RelOrderType, 31L);
        QCOMPARE(loaded->BCSFMoney, 40.0);
        QCOMPARE(back.ctx.PropType, 2);

        // Unlike the other bills, the voucher gets no stored header; its lines are saved and
        // loaded without one.
        auto pz = order(5101, QStringLiteral("PZ1"), 1, 0, QString());
        Form v(pz);
        v.page.SetCols(3);
        v.page.SetFixedCols(1);
        v.page.SetRows(1);
        v.page.SetFixedRows(1);
        v.page.SetColKey(1, QStringLiteral("Summary"));
        v.page.SetColKey(2, QStringLiteral("DebitMoney"));
        v.page.SetRows(3);
        v.page.SetTextMatrix(1, 1, QStringLiteral("甲"));
        v.page.SetTextMatrix(2, 1, QStringLiteral("乙"));
        v.page.SetTextMatrix(2, 2, QStringLiteral("9"));
        LINES_OK(save(*c, v));
        Form vb(pz);
        vb.page.SetCols(3);
        vb.page.SetFixedCols(1);
        vb.page.SetRows(1);
        vb.page.SetFixedRows(1);
        vb.page.SetColKey(1, QStringLiteral("Summary"));
        vb.page.SetColKey(2, QStringLiteral("DebitMoney"));
        LoadProp(*c, vb.ctx);
        QCOMPARE(vb.page.Rows(), 3);
        QCOMPARE(vb.page.TextMatrix(2, 1), QStringLiteral("乙"));
        // Compared as a number, so the way the cell writes its 9 doesn't matter.
        QCOMPARE(rt::Val(vb.page.TextMatrix(2, 2)), 9.0);
        QCOMPARE(vb.ctx.PropType, 4);
    }

    // Type 7 is allocated exactly when every line has CusText5; a type
    // without a line grid saves nothing.
    void allocationAndNoLines_data() { dbtest::AddKindRows(); }
    void allocationAndNoLines()
    {
        LINES_OPEN_SET(c);
        auto fp = order(7, QStringLiteral("FP1"), 1, 1, QString());
        QVERIFY(head(*c, *fp));
        Form f(fp);
        // Only the first line gets CusText5 at first, so one of two is filled and the bill must
        // not count as allocated.
        auto a = line(QStringLiteral("G1"), 1), b = line(QStringLiteral("G2"), 1);
        a->CusText5 = QStringLiteral("甲");
        fill(f.page, {a, b});
        LINES_OK(save(*c, f));
        // COALESCE lets a null state and an empty one both pass as not allocated.
        QCOMPARE(rows(*c, QStringLiteral("Select COALESCE(DDState,'') From JXC_Order Where Code='FP1'")), QStringList{QString()});
        b->CusText5 = QStringLiteral("乙");
        LINES_OK(save(*c, f));
        QCOMPARE(rows(*c, QStringLiteral("Select DDState From JXC_Order Where Code='FP1'")), QStringList{QStringLiteral("已分")});

        // The same bill with an empty grid and no line grid type. Had the save gone on to rewrite,
        // the two stored lines would be gone; the count of 2 shows it stopped before that.
        Form none(fp, 0);
        fill(none.page, {});
        LINES_OK(save(*c, none));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_OrderCJB Where BillCode='FP1'")), 2.0);
    }

    // A receipt to a receiving department makes its issue bill in the same
    // save while AutoBuildLLD is 1; without a department it makes none.
    void generatedIssueBill_data() { dbtest::AddKindRows(); }
    void generatedIssueBill()
    {
        LINES_OPEN_SET(c);
        ParmSet().AutoBuildLLD = 1;
        auto none = order(31, QStringLiteral("RK0"), 1);
        QVERIFY(head(*c, *none));
        Form f0(none);
        fill(f0.page, {line(QStringLiteral("G1"), 2)});
        QList<clsOrderPtr> generated;
        // SaveProp is called directly here, since the helper save() passes null for the list of
        // generated bills.
        LINES_OK(RunBillTransaction(*c, [&] { return SaveProp(*c, f0.ctx, &generated); }));
        QVERIFY(generated.isEmpty());

        auto rk = order(31, QStringLiteral("RK1"), 2);
        rk->InDepartMent = QStringLiteral("车间");
        rk->BillDate = QStringLiteral("2024-05-06");
        QVERIFY(head(*c, *rk));
        Form f(rk);
        fill(f.page, {line(QStringLiteral("G1"), 3)});
        LINES_OK(RunBillTransaction(*c, [&] { return SaveProp(*c, f.ctx, &generated); }));
        // The list was empty after the first save, so this one bill comes from the second.
        QCOMPARE(generated.size(), 1);
        QCOMPARE(generated[0]->OrderType(), 51L);
        // The issue bill is tied to its receipt through OldCode, and it takes over the quantity of
        // 3.
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=51 And OldCode='RK1'")), 1.0);
        QCOMPARE(num(*c, QStringLiteral("Select Sum(Amount) From JXC_IOCKCJB Where BillCode=?"), {generated[0]->Code}), 3.0);
    }

    // A failure at any step of the rewrite leaves the database as it was.
    void failureLeavesAllAsItWas_data() { dbtest::AddKindRows(); }
    // The setup links the receipt to an order line, a vendor and a priced goods record, so one
    // save reaches many tables. Each round then makes one kind of write fail and compares the
    // database with its state before.
    void failureLeavesAllAsItWas()
    {
        LINES_OPEN_SET(c);
        ParmSet().GoodsPriceCalcType = 1;
        QVERIFY(goods(*c, QStringLiteral("G1"), 2));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V1', '供应商甲')")));
        auto po = order(1, QStringLiteral("PO1"), 1, 1, QString());
        QVERIFY(head(*c, *po));
        Form fp(po);
        fill(fp.page, {line(QStringLiteral("G1"), 10)});
        LINES_OK(save(*c, fp));
        auto rk = order(31, QStringLiteral("RK1"), 1);
        rk->Vender = QStringLiteral("供应商甲");
        rk->CustomerCode = QStringLiteral("V1");
        QVERIFY(head(*c, *rk));
        QVERIFY(c->Execute(QStringLiteral("Update JXC_IOCK Set Vender='供应商甲', CustomerCode='V1', TotalPrice=12 Where Code='RK1'")));
        Form f(rk);
        fill(f.page, {line(QStringLiteral("G1"), 4, 3, po->Code, 1, int(lineID(*c, po->Code, 1)))});
        // This save must succeed: it gives the rewrite an old line to delete and sets the state
        // the failures are measured against.
        LINES_OK(save(*c, f));
        const QStringList before = snapshot(*c);
        const QString vender = rows(*c, QStringLiteral("Select TotalJE From Pub_Vender")).join(QLatin1Char(','));
        // An empty total would make the comparisons in the loop prove nothing.
        QVERIFY(!vender.isEmpty());

        const QList<QPair<QString, QString>> steps{{QStringLiteral("JXC_IOCKCJB"), QStringLiteral("DELETE")},
                                                   {QStringLiteral("JXC_IOCKCJB"), QStringLiteral("INSERT")},
                                                   {QStringLiteral("JXC_CKCJB"), QStringLiteral("UPDATE")},
                                                   {QStringLiteral("JXC_OrderCJB"), QStringLiteral("UPDATE")},
                                                   {QStringLiteral("JXC_Order"), QStringLiteral("UPDATE")},
                                                   {QStringLiteral("Pub_CJB"), QStringLiteral("UPDATE")}};
        // Changed from 4 to 6 so that a half-finished save leaves a visible difference; rewriting
        // the same quantity could look like no change at all.
        f.page.RowObject<clsMtl>(1)->SetAmount(6);
        for (const auto& step : steps) {
            const QString tag = step.first + QLatin1Char(' ') + step.second;
            QVERIFY2(failOn(*c, step.first, step.second), qPrintable(tag));
            const Result r = save(*c, f);
            QVERIFY2(!r.ok, qPrintable(tag));
            QVERIFY2(!r.reason.isEmpty(), qPrintable(tag));
            // The induced failure is removed before anything is compared, so each round has only
            // its own failure in force.
            QVERIFY2(dropFail(*c, step.first, step.second), qPrintable(tag));
            QVERIFY2(snapshot(*c) == before, qPrintable(tag));
            QCOMPARE(rows(*c, QStringLiteral("Select TotalJE From Pub_Vender")).join(QLatin1Char(',')), vender);
        }
        // Without a failure the same save goes through.
        LINES_OK(save(*c, f));
        // 6 and not 10: the old 4 is given back before the new quantity is counted. It also shows
        // that the same form can still be saved after the failed tries.
        QCOMPARE(execOf(*c, po->Code), QStringLiteral("6"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared after the application object, so it is destroyed first.
    TestSaveProp t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_saveprop.moc"
