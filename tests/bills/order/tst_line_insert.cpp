// Goods and fee lines put into the bill form's line grid from outside the
// grid, on account sets of both kinds: insertion after and at the current
// row, replacing, the goods of a picker for the header or the quick-entry
// boxes, the open lines of a stored sales order taken into a sales issue
// (open quantities after a partial issue, double references, temporary IDs
// and the source line kept), fee lines of open bills, the add and delete
// commands with their refusals, a delete that writes nothing until the save
// gives the stock back, the goods tree's double click and the cell editors.
#include "bills/order/CellEditors.h"
#include "bills/order/GoodsTree.h"
#include "bills/order/LineInsert.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/RelLines.h"
#include "bills/record/BillTxn.h"
#include "bills/record/clsFee.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "platform/forms/Form.h"
#include "lookup/OrderTables.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../record/StoredLinesSupport.h"

#include <QApplication>

using namespace linestest;

namespace {

const QStringList kGoodsKeys{QStringLiteral("CLCode"),      QStringLiteral("CLName"), QStringLiteral("Amount"),
                             QStringLiteral("OriginPrice"), QStringLiteral("Agio"),   QStringLiteral("Price"),
                             QStringLiteral("SumP"),        QStringLiteral("RelBillCode"), QStringLiteral("ID")};

class View : public OrderView {
public:
    QString code;
    QList<clsMtl> quick;
    QString CodeText() const override { return code; }
    void ShowQuickEntryGoods(const clsMtl& goods) override { quick.append(goods); }
};

struct Form {
    OrderContext ctx;
    grid::GridModel page, detail, sum;
    View view;
    explicit Form(const clsOrderPtr& o, const QStringList& keys = kGoodsKeys)
    {
        ctx.Order = o;
        ctx.OrderType = o ? o->OrderType() : 41;
        ctx.BusinessType = 2;
        ctx.ChildGridType = 1;
        ctx.PropType = GetPropType(ctx.OrderType);
        ctx.LineTable = GetOrderDetailTableName(ctx.OrderType);
        ctx.HeadTable = GetOrderTableName(ctx.OrderType);
        ctx.grdPage = &page;
        ctx.grdDetail = &detail;
        ctx.grdSum = &sum;
        fill(page, {}, keys);
        sum.SetCols(page.Cols());
        sum.SetRows(1);
        if (o)
            view.code = o->Code;
    }
    int col(const char* key) const { return page.ColIndex(QString::fromLatin1(key)); }
    QString cell(int row, const char* key) const { return page.TextMatrix(row, col(key)); }
    // The goods codes of the data rows, in order ("-" for a row without a line).
    QString codes() const
    {
        QStringList out;
        for (int r = page.FixedRows(); r < page.Rows(); ++r) {
            const clsMtlPtr m = RowMtl(page, r);
            out << (m ? m->Code : QStringLiteral("-"));
        }
        return out.join(QLatin1Char(','));
    }
};

Result save(db::Connection& c, Form& f)
{
    return RunBillTransaction(c, [&]() -> Result {
        QList<StockMove> moves;
        if (Result r = SaveProp(c, f.ctx, nullptr, &moves); !r)
            return r;
        return CheckStockInTransaction(c, f.ctx.Order->Code, moves);
    });
}

bool goodsRow(db::Connection& c, const QString& code, double sale, double cost, double price1 = 0, int agioFlag = 1,
              int groupID = 0, int mtlType = 0)
{
    static long next = 95000;
    const bool ok = c.Execute(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, SalePrice, CostPrice, Price1, "
                                             "AgioFlag, MtlType) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {qlonglong(++next), groupID, code, QStringLiteral("商品") + code, QStringLiteral("个"), sale,
                               cost, price1, agioFlag, mtlType});
    if (!ok)
        QTest::qFail(qPrintable(c.LastError()), __FILE__, __LINE__);
    return ok;
}

clsMtl picked(const QString& code, double amount, double sale, double cost, double price1 = 0)
{
    clsMtl m;
    m.Code = code;
    m.Name = QStringLiteral("商品") + code;
    m.Unit = QStringLiteral("个");
    m.SetAmount(amount);
    m.SalePrice = sale;
    m.CostPrice = cost;
    m.Price1 = price1;
    m.ID = 77; // a picker's own row ID
    return m;
}

double stock(db::Connection& c, const QString& code)
{
    return num(c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?"), {ZC, code});
}

// A stored sales order with its lines saved through the line rewrite.
clsOrderPtr salesOrder(db::Connection& c, const QString& code, long id, const QList<clsMtlPtr>& lines)
{
    auto o = order(5, code, id, -1, QString(), ZC);
    if (!head(c, *o))
        return nullptr;
    Form f(o);
    fill(f.page, lines, kGoodsKeys);
    const Result r = save(c, f);
    if (!r.ok) {
        QTest::qFail(qPrintable(r.reason), __FILE__, __LINE__);
        return nullptr;
    }
    return o;
}

} // namespace

class TestInsertLines : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase()
    {
        ParmSet().MoneyLen = 2; // money to two decimals, as the demo set keeps it
        m_shell = std::make_unique<ui::RecordingShellScope>();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }
    void init() { SysSetting().DftPriceType = 0; }

    // After the current row, at the current row, the same goods twice, into
    // an empty grid; each insertion marks the bill changed and keeps the
    // handed-in record as it was.
    void insertAfterAndAt_data() { dbtest::AddKindRows(); }
    void insertAfterAndAt()
    {
        LINES_OPEN_SET(c);
        for (const char* g : {"IA", "IB", "IC"})
            QVERIFY(goodsRow(*c, QString::fromLatin1(g), 5, 3, 0, 0));
        ui::ScriptedDialogsScope dialogs;
        Form f(order(41, QStringLiteral("XS9"), 9, -1, QString(), ZC));
        const clsMtl a = picked(QStringLiteral("IA"), 2, 5, 3);
        InsertMtl(f.ctx, f.view, a, false); // empty grid: the first data row whatever bAddRow says
        QCOMPARE(f.codes(), QStringLiteral("IA"));
        QVERIFY(f.ctx.Changed);
        QCOMPARE(a.ID, 77);
        const clsMtlPtr first = RowMtl(f.page, 1);
        QCOMPARE(first->ID, -1);
        QCOMPARE(first->OriginPrice(), 5.0); // the sales side lists the sale price
        QCOMPARE(first->Agio(), 1.0);        // undiscounted whatever the goods' flag
        QCOMPARE(first->AgioFlag, 0);
        QCOMPARE(f.cell(1, "Amount"), QStringLiteral("2"));
        QCOMPARE(f.cell(1, "SumP"), QStringLiteral("10"));
        QCOMPARE(f.page.TextMatrix(1, 0), QStringLiteral("1"));

        f.ctx.Changed = false;
        f.page.SetRow(1);
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("IB"), 1, 5, 3)); // after the current row
        QCOMPARE(f.codes(), QStringLiteral("IA,IB"));
        QCOMPARE(f.page.Row(), 2);
        QVERIFY(f.ctx.Changed);
        f.page.SetRow(2);
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("IC"), 1, 5, 3), false); // at the current row
        QCOMPARE(f.codes(), QStringLiteral("IA,IC,IB"));
        f.ctx.Changed = false;
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("IA"), 1, 5, 3), false); // present already: nothing
        QCOMPARE(f.codes(), QStringLiteral("IA,IC,IB"));
        QVERIFY(!f.ctx.Changed);
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("IA"), 1, 5, 3)); // the default makes a second line
        QCOMPARE(f.codes().count(QStringLiteral("IA")), 2);
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The list price by side and default price kind.
    void insertPrices_data()
    {
        QTest::addColumn<int>("business");
        QTest::addColumn<int>("priceKind");
        QTest::addColumn<double>("price1");
        QTest::addColumn<double>("sale");
        QTest::addColumn<double>("origin");
        QTest::newRow("sales, stored sale price") << 2 << 0 << 4.0 << 5.0 << 5.0;
        QTest::newRow("sales, Price1") << 2 << 1 << 4.0 << 4.0 << 4.0;
        QTest::newRow("sales, Price1 of 0: no fall-back") << 2 << 1 << 0.0 << 0.0 << 0.0;
        QTest::newRow("sales, last price without customer") << 2 << 3 << 4.0 << 5.0 << 5.0;
        QTest::newRow("purchase side: cost") << 1 << 1 << 4.0 << 5.0 << 3.0;
    }
    void insertPrices()
    {
        QFETCH(int, business);
        QFETCH(int, priceKind);
        QFETCH(double, price1);
        SysSetting().DftPriceType = priceKind;
        Form f(order(41, QStringLiteral("XS8"), 8, -1, QString(), ZC));
        f.ctx.BusinessType = business;
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("PX"), 1, 5, 3, price1));
        const clsMtlPtr m = RowMtl(f.page, 1);
        QVERIFY(m);
        QTEST(m->SalePrice, "sale");
        QTEST(m->OriginPrice(), "origin");
    }

    // Replacing the current row keeps the handed-in ID and takes the price
    // by the bill's direction; without a current data row it is refused.
    void replace()
    {
        ui::ScriptedDialogsScope dialogs;
        Form f(order(41, QStringLiteral("XS7"), 7, -1, QString(), ZC));
        ReplaceMtl(f.ctx, f.view, picked(QStringLiteral("RA"), 1, 5, 3));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("没有可供替换的行！")});
        QCOMPARE(f.page.Rows(), 1);
        QVERIFY(!f.ctx.Changed);

        InsertMtl(f.ctx, f.view, picked(QStringLiteral("RA"), 1, 5, 3));
        f.ctx.Changed = false;
        f.ctx.InOutType = 1;
        ReplaceMtl(f.ctx, f.view, picked(QStringLiteral("RB"), 4, 5, 3));
        QCOMPARE(f.codes(), QStringLiteral("RB"));
        QCOMPARE(RowMtl(f.page, 1)->ID, 77);
        QCOMPARE(RowMtl(f.page, 1)->OriginPrice(), 3.0);
        QCOMPARE(f.cell(1, "CLCode"), QStringLiteral("RB"));
        QVERIFY(f.ctx.Changed);
        f.ctx.InOutType = -1;
        ReplaceMtl(f.ctx, f.view, picked(QStringLiteral("RC"), 4, 5, 3));
        QCOMPARE(RowMtl(f.page, 1)->OriginPrice(), 5.0);
    }

    // A picker opened from the quick-entry boxes fills them, not a line nor the header.
    void setMtlForQuickEntry()
    {
        Form f(order(41, QStringLiteral("XS6"), 6, -1, QString(), ZC));
        f.ctx.PickForInput = 1;
        clsMtl m = picked(QStringLiteral("QA"), 0, 5, 3);
        SetMtl(f.ctx, f.view, m);
        QCOMPARE(f.view.quick.size(), 1);
        QCOMPARE(f.view.quick.first().Code, QStringLiteral("QA"));
        QCOMPARE(f.ctx.PickForInput, 0);
        QVERIFY(!f.ctx.HeaderMtl);
        QCOMPARE(f.page.Rows(), 1);
        // The next pick goes to the header goods.
        SetMtl(f.ctx, f.view, m);
        QCOMPARE(f.view.quick.size(), 1);
        QVERIFY(f.ctx.HeaderMtl);
        QCOMPARE(f.ctx.HeaderMtl->Code, QStringLiteral("QA"));
        QCOMPARE(m.Amount(), 1.0);
        QVERIFY(f.ctx.Changed);
    }

    // The goods of a picker opened for the header's goods: the fields the
    // header has, the quantity shown as handed in (or 1 in Custom9), the
    // record's quantity 1 afterwards, the lines replaced by the goods' bill
    // of materials.
    void setMtlIntoHeader_data() { dbtest::AddKindRows(); }
    void setMtlIntoHeader()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goodsRow(*c, QStringLiteral("P1"), 50, 20));
        QVERIFY(goodsRow(*c, QStringLiteral("C1"), 5, 2));
        QVERIFY(goodsRow(*c, QStringLiteral("C2"), 5, 3));
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, 'P1', 'C1', 2, 1), "
                                          "(2, 'P1', 'C2', 3, 2)")));
        const struct {
            QStringList fields;
            const char* shown; // field=text pairs after the pick, "|"-joined
        } cases[] = {
            {{"CLCode", "CLName", "Unit", "JGAmount", "Amount"}, "CLCode=P1|CLName=商品P1|Unit=个|JGAmount=0|Amount=0"},
            {{"Custom10", "Custom9", "Custom8", "XHType"}, "Custom10=P1|Custom9=1|Custom8=商品P1|XHType="},
        };
        for (const auto& cs : cases) {
            forms::Form host(QStringLiteral("dlgOrder"));
            ControlItems items;
            items.SetForm(&host);
            for (const QString& field : cs.fields)
                items.AddCtrl(ctlTextBox, field, QString(), 0, 0, 1000, 300);
            Form f(order(4701, QStringLiteral("JH1"), 1, 0, QString()));
            f.ctx.mCtrlItems = &items;
            f.ctx.ChildGridType = 0;
            clsMtl m = picked(QStringLiteral("P1"), 0, 50, 20);
            SetMtl(f.ctx, f.view, m);
            QStringList shown;
            for (const QString& field : cs.fields)
                shown << field + QLatin1Char('=') + items.GetItem(field)->Text();
            QCOMPARE(shown.join(QLatin1Char('|')), QString::fromUtf8(cs.shown));
            QCOMPARE(m.Amount(), 1.0);
            QVERIFY(f.ctx.HeaderMtl && f.ctx.HeaderMtl->Code == QStringLiteral("P1"));
            QCOMPARE(f.page.Rows(), 1); // a bill without lines keeps its grid
            f.ctx.mCtrlItems = nullptr;
        }
        // A bill with lines gets the components for one piece.
        Form f(order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC));
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("C2"), 9, 5, 3));
        clsMtl m = picked(QStringLiteral("P1"), 4, 50, 20);
        SetMtl(f.ctx, f.view, m);
        QCOMPARE(f.codes(), QStringLiteral("C1,C2"));
        QCOMPARE(RowMtl(f.page, 1)->Amount(), 2.0);
        QCOMPARE(RowMtl(f.page, 2)->Amount(), 3.0);
        QVERIFY(f.ctx.Changed);
    }

    // A stock count takes the quantity handed in as counted and shows the
    // difference to the book stock of the header's warehouse.
    void stockCount_data() { dbtest::AddKindRows(); }
    void stockCount()
    {
        LINES_OPEN_SET(c);
        ParmSet().AllowZeroKC = 1;
        QVERIFY(goodsRow(*c, QStringLiteral("K1"), 5, 2));
        auto rk = order(31, QStringLiteral("RK1"), 1);
        QVERIFY(head(*c, *rk));
        Form in(rk);
        fill(in.page, {line(QStringLiteral("K1"), 3)}, kGoodsKeys);
        LINES_OK(save(*c, in));

        forms::Form host(QStringLiteral("dlgOrder"));
        ControlItems items;
        items.SetForm(&host);
        items.AddCtrl(ctlTextBox, QStringLiteral("InCK"), QString(), 0, 0, 1000, 300);
        items.GetItem(QStringLiteral("InCK"))->SetText(ZC);
        Form f(order(56, QStringLiteral("PD1"), 1, 0, ZC),
               {QStringLiteral("CLCode"), QStringLiteral("QMAmount"), QStringLiteral("PDAmount"), QStringLiteral("Amount")});
        f.ctx.mCtrlItems = &items;
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("K1"), 5, 5, 2));
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("K1"), 0, 5, 2));
        f.ctx.mCtrlItems = nullptr;
        const clsMtlPtr five = RowMtl(f.page, 1), none = RowMtl(f.page, 2);
        QCOMPARE(five->QMAmount, 3.0);
        QCOMPARE(five->PDAmount, 5.0);
        QCOMPARE(five->Amount(), 2.0);
        QCOMPARE(f.cell(1, "Amount"), QStringLiteral("2"));
        QCOMPARE(none->PDAmount, 3.0);
        QCOMPARE(none->Amount(), 0.0);
    }

    // The open lines of a sales order into a sales issue: partial issue,
    // the rest taken by a second issue, double references refused, the
    // source line kept in RelLineID, temporary IDs below every line ID.
    void linesFromSalesOrder_data() { dbtest::AddKindRows(); }
    void linesFromSalesOrder()
    {
        LINES_OPEN_SET(c);
        ParmSet().AllowZeroKC = 1;
        for (const char* g : {"SA", "SB", "SC"})
            QVERIFY(goodsRow(*c, QString::fromLatin1(g), 5, 3));
        const clsOrderPtr so = salesOrder(*c, QStringLiteral("DD1"), 1,
                                          {line(QStringLiteral("SA"), 10, 5), line(QStringLiteral("SB"), 3, 5),
                                           line(QStringLiteral("SC"), 2, 5)});
        QVERIFY(so);
        const QStringList srcIDs = rows(*c, QStringLiteral("Select ID From JXC_OrderCJB Where BillCode='DD1' Order By OrderNo"));
        QCOMPARE(srcIDs.size(), 3);
        // An earlier stored line of the issue table with a negative ID.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount) Values (-7, 'OLD', 'SA', 0)")));
        ui::ScriptedDialogsScope dialogs;

        auto xs1 = order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC);
        QVERIFY(head(*c, *xs1));
        Form f(xs1);
        QVERIFY(InsertMtlByRelOrder(f.ctx, f.view, QStringLiteral("DD1"), 5));
        QCOMPARE(f.codes(), QStringLiteral("SA,SB,SC"));
        QVERIFY(f.ctx.Changed);
        QVERIFY(xs1->HasRelOrder);
        for (int r = 1; r <= 3; ++r) {
            const clsMtlPtr m = RowMtl(f.page, r);
            QCOMPARE(m->ID, -7 - r);
            QCOMPARE(f.cell(r, "ID"), QString::number(-7 - r));
            QCOMPARE(QString::number(m->RelLineID), srcIDs[r - 1]);
            QCOMPARE(m->RelBillCode, QStringLiteral("DD1"));
            QCOMPARE(m->RelOrderType, 5);
            QCOMPARE(m->AmountExec, 0.0);
        }
        QCOMPARE(RowMtl(f.page, 1)->Amount(), 10.0);
        QCOMPARE(RowMtl(f.page, 1)->UnAmountExec, 10.0);
        QVERIFY(xs1->TotalPrice > 0); // the totals follow

        // The same bill again: refused, nothing added.
        f.ctx.Changed = false;
        QVERIFY(!InsertMtlByRelOrder(f.ctx, f.view, QStringLiteral("DD1"), 5));
        QCOMPARE(dialogs->messages().last(), QStringLiteral("不能重复引用单据！"));
        QVERIFY(!InsertMtlByRelOrder(f.ctx, f.view, QStringLiteral("DD1"), 5, QStringLiteral("SB"), srcIDs[1].toLong()));
        QCOMPARE(dialogs->messages().last(), QStringLiteral("不能重复引用商品资料！"));
        QCOMPARE(f.page.Rows(), 4);
        QVERIFY(!f.ctx.Changed);

        // Issue 4 of SA and all of SB; SC taken off.
        RowMtl(f.page, 1)->SetAmount(4);
        f.page.RemoveItem(3);
        LINES_OK(save(*c, f));
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, AmountExec From JXC_OrderCJB Where BillCode='DD1' Order By OrderNo")),
                 (QStringList{QStringLiteral("SA|4"), QStringLiteral("SB|3"), QStringLiteral("SC|0")}));
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode, RelLineID From JXC_IOCKCJB Where BillCode='XS1' Order By OrderNo")),
                 (QStringList{QStringLiteral("SA|") + srcIDs[0], QStringLiteral("SB|") + srcIDs[1]}));

        // A second issue takes what is still open: 6 of SA, 2 of SC; the
        // temporary IDs stay below the stored and the present ones.
        auto xs2 = order(41, QStringLiteral("XS2"), 2, -1, QString(), ZC);
        QVERIFY(head(*c, *xs2));
        Form g(xs2);
        const long low = long(num(*c, QStringLiteral("Select Min(ID) From JXC_IOCKCJB")));
        QVERIFY(InsertMtlByRelOrder(g.ctx, g.view, QStringLiteral("DD1"), 5));
        QCOMPARE(g.codes(), QStringLiteral("SA,SC"));
        QCOMPARE(RowMtl(g.page, 1)->Amount(), 6.0);
        QCOMPARE(RowMtl(g.page, 2)->Amount(), 2.0);
        QCOMPARE(long(RowMtl(g.page, 1)->ID), std::min(low, 0L) - 1);
        QCOMPARE(FirstRelLineID(g.ctx), long(RowMtl(g.page, 2)->ID) - 1);

        // One line of a bill not yet taken goes in; of a taken bill only a goods not in the grid.
        Form h(order(41, QStringLiteral("XS3"), 3, -1, QString(), ZC));
        QVERIFY(InsertMtlByRelOrder(h.ctx, h.view, QStringLiteral("DD1"), 5, QStringLiteral("SA"), srcIDs[0].toLong()));
        QCOMPARE(h.codes(), QStringLiteral("SA"));
        QVERIFY(InsertMtlByRelOrder(h.ctx, h.view, QStringLiteral("DD1"), 5, QStringLiteral("SC"), srcIDs[2].toLong()));
        QCOMPARE(h.codes(), QStringLiteral("SA,SC"));

        // A bill with nothing open adds nothing and still answers true.
        Form k(order(41, QStringLiteral("XS4"), 4, -1, QString(), ZC));
        QVERIFY(c->Execute(QStringLiteral("Update JXC_OrderCJB Set AmountExec=Amount Where BillCode='DD1'")));
        QVERIFY(InsertMtlByRelOrder(k.ctx, k.view, QStringLiteral("DD1"), 5));
        QCOMPARE(k.page.Rows(), 1);
        QVERIFY(k.ctx.Order->HasRelOrder);
        QVERIFY(!k.ctx.Changed);
    }

    // The picker's grid of source bills: each selected bill, goods bills as
    // goods lines, other types as fee lines with the open amount.
    void relOrderInfo_data() { dbtest::AddKindRows(); }
    void relOrderInfo()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goodsRow(*c, QStringLiteral("RA"), 5, 3));
        QVERIFY(salesOrder(*c, QStringLiteral("DD7"), 7, {line(QStringLiteral("RA"), 2, 5)}));
        QVERIFY(salesOrder(*c, QStringLiteral("DD8"), 8, {line(QStringLiteral("RA"), 1, 5)}));
        grid::GridModel src;
        src.SetCols(3);
        src.SetFixedRows(1);
        src.SetRows(3);
        src.SetColKey(1, QStringLiteral("Code"));
        src.SetColKey(2, QStringLiteral("OrderType"));
        src.SetTextMatrix(1, 1, QStringLiteral("DD7"));
        src.SetTextMatrix(1, 2, QStringLiteral("5"));
        src.SetTextMatrix(2, 1, QStringLiteral("DD8"));
        src.SetTextMatrix(2, 2, QStringLiteral("5"));
        src.SetSelectionMode(grid::selListBox);
        src.SetIsSelected(1, true);
        src.SetIsSelected(2, true);
        Form f(order(41, QStringLiteral("XS5"), 5, -1, QString(), ZC));
        QVERIFY(InsertRelOrderInfo(f.ctx, f.view, src));
        QCOMPARE(f.codes(), QStringLiteral("RA,RA"));
        QCOMPARE(f.cell(1, "RelBillCode"), QStringLiteral("DD7"));
        QCOMPARE(f.cell(2, "RelBillCode"), QStringLiteral("DD8"));

        // A receipt from an issue: settled 10 + 30, open 100 - 10 - 30 - 5.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, TotalPrice, YUSFK, YSFMoney, YTMoney) "
                                          "Values (50, 41, 'XS50', 100, 10, 30, 5)")));
        Form r(order(81, QStringLiteral("SK1"), 1, 0, QString()),
               {QStringLiteral("RelBillCode"), QStringLiteral("RelTotalPrice"), QStringLiteral("YSFMoney"),
                QStringLiteral("WSFMoney"), QStringLiteral("BCSFMoney"), QStringLiteral("Remark")});
        src.SetTextMatrix(1, 1, QStringLiteral("XS50"));
        src.SetTextMatrix(1, 2, QStringLiteral("41"));
        src.SetIsSelected(2, false);
        QVERIFY(InsertRelOrderInfo(r.ctx, r.view, src));
        QCOMPARE(r.page.Rows(), 2);
        QCOMPARE(r.cell(1, "RelBillCode"), QStringLiteral("XS50"));
        QCOMPARE(r.cell(1, "RelTotalPrice"), QStringLiteral("100"));
        QCOMPARE(r.cell(1, "YSFMoney"), QStringLiteral("40"));
        QCOMPARE(r.cell(1, "WSFMoney"), QStringLiteral("55"));
        QCOMPARE(r.cell(1, "BCSFMoney"), QString());
        QVERIFY(r.page.RowObject<clsFee>(1));
        QCOMPARE(r.page.RowObject<clsFee>(1)->RelOrderType, 41L);
        QVERIFY(r.ctx.Changed);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!InsertFeeByRelOrder(r.ctx, r.view, QStringLiteral("XS50"), 41));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("不能重复引用单据！")});
        // A type without tables fails, logged.
        QVERIFY(!InsertFeeByRelOrder(r.ctx, r.view, QStringLiteral("X"), 60));
        QCOMPARE(r.page.Rows(), 2);

        // A requisition lists two bills: one fee line per listed row, the
        // listed bill already taken refused, the other taken.
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_SQDetail (ID, BillCode, RelBillCode, RelOrderType, Remark) Values "
                                          "(1, 'SQ1', 'XS50', 41, 'a'), (2, 'SQ1', 'XS51', 41, 'b')")));
        src.SetTextMatrix(1, 1, QStringLiteral("SQ1"));
        src.SetTextMatrix(1, 2, QStringLiteral("101"));
        r.ctx.Changed = false;
        QVERIFY(InsertRelOrderInfo(r.ctx, r.view, src));
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(r.page.Rows(), 3);
        QCOMPARE(r.cell(2, "RelBillCode"), QStringLiteral("XS51"));
        QCOMPARE(r.cell(2, "Remark"), QStringLiteral("b"));
        QCOMPARE(r.cell(2, "BCSFMoney"), QString());
        QCOMPARE(r.page.RowObject<clsFee>(2)->RelOrderType, 41L);
        QVERIFY(r.ctx.Changed);
    }

    // Audited, printed (FlagE counts prints up) and executed bills refuse
    // adding and deleting goods and fee lines.
    void addDeleteRefused_data()
    {
        QTest::addColumn<long>("check");
        QTest::addColumn<long>("flagE");
        QTest::newRow("audited") << 1L << 0L;
        QTest::newRow("printed once") << 0L << 1L;
        QTest::newRow("printed twice") << 0L << 2L;
    }
    void addDeleteRefused()
    {
        QFETCH(long, check);
        QFETCH(long, flagE);
        ui::ScriptedDialogsScope dialogs;
        auto o = order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC);
        Form f(o);
        InsertMtl(f.ctx, f.view, picked(QStringLiteral("DA"), 1, 5, 3));
        f.ctx.Changed = false;
        o->CheckFlag = check;
        o->FlagE = flagE;
        f.page.SetIsSelected(1, true);
        ProcAddDelMtl(f.ctx, f.view, 2);
        ProcAddDelMtl(f.ctx, f.view, 4);
        ProcAddDelFee(f.ctx, f.view, 2);
        ProcAddDelFee(f.ctx, f.view, 4);
        const QString refusal = QStringLiteral("已经审核或者执行的单据,不能再做增加删除操作!");
        QCOMPARE(dialogs->messages(), (QStringList{refusal, refusal, refusal, refusal}));
        QCOMPARE(f.codes(), QStringLiteral("DA"));
        QVERIFY(!f.ctx.Changed);
        // A void bill (-1) and a normal one take them.
        o->CheckFlag = 0;
        o->FlagE = -1;
        ProcAddDelMtl(f.ctx, f.view, 2);
        QCOMPARE(f.page.Rows(), 3);
        QVERIFY(f.ctx.Changed);
    }

    // A hospitality bill keeps its saved consumption lines: the whole
    // delete is refused and that line deselected.
    void savedConsumptionKept()
    {
        ui::ScriptedDialogsScope dialogs;
        Form f(order(2101, QStringLiteral("CY1"), 1, 0, QString()));
        f.ctx.PropType = 1;
        for (const char* code : {"HA", "HB", "HC"})
            InsertMtl(f.ctx, f.view, picked(QString::fromLatin1(code), 1, 5, 3), false);
        RowMtl(f.page, 2)->IsSaved = true;
        f.page.SetEditable(grid::edKbdMouse);
        f.page.SetSelectionMode(grid::selListBox);
        for (int r = 1; r <= 3; ++r)
            f.page.SetIsSelected(r, true);
        f.ctx.Changed = false;
        ProcAddDelMtl(f.ctx, f.view, 4);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！")});
        QCOMPARE(f.page.Rows(), 4);
        QVERIFY(!f.page.IsSelected(2));
        QVERIFY(f.page.IsSelected(1));
        QVERIFY(!f.ctx.Changed);
    }

    // A new empty line starts at the bill's discount, 1 when the bill has none.
    void addLineDiscount()
    {
        auto o = order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC);
        Form f(o);
        ProcAddDelMtl(f.ctx, f.view, 2);
        QCOMPARE(f.page.Rows(), 2);
        QVERIFY(RowMtl(f.page, 1));
        QCOMPARE(RowMtl(f.page, 1)->Agio(), 1.0);
        QCOMPARE(f.cell(1, "Agio"), QStringLiteral("1"));
        QCOMPARE(RowMtl(f.page, 1)->ID, -1);
        QCOMPARE(f.page.TextMatrix(1, 0), QStringLiteral("1"));
        QVERIFY(f.ctx.Changed);
        o->Agio = 0.9;
        ProcAddDelMtl(f.ctx, f.view, 2);
        QCOMPARE(RowMtl(f.page, 2)->Agio(), 0.9);
        QCOMPARE(f.page.TextMatrix(2, 0), QStringLiteral("2"));
        // A fee line gets its record.
        Form r(order(81, QStringLiteral("SK1"), 1, 0, QString()), {QStringLiteral("RelBillCode"), QStringLiteral("BCSFMoney")});
        ProcAddDelFee(r.ctx, r.view, 2);
        QCOMPARE(r.page.Rows(), 2);
        QVERIFY(r.page.RowObject<clsFee>(1));
        QVERIFY(r.ctx.Changed);
    }

    // Deleting lines of a stored issue writes nothing; the save that
    // follows gives the removed goods their stock back. A declined
    // confirmation keeps everything.
    void deleteThenSave_data() { dbtest::AddKindRows(); }
    void deleteThenSave()
    {
        LINES_OPEN_SET(c);
        ParmSet().AllowZeroKC = 1;
        auto xs = order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC);
        QVERIFY(head(*c, *xs));
        Form f(xs);
        fill(f.page, {line(QStringLiteral("GA"), 3), line(QStringLiteral("GB"), 2)}, kGoodsKeys);
        LINES_OK(save(*c, f));
        QCOMPARE(stock(*c, QStringLiteral("GA")), -3.0);
        QCOMPARE(stock(*c, QStringLiteral("GB")), -2.0);
        const QStringList before = snapshot(*c);

        ui::ScriptedDialogsScope dialogs;
        f.page.SetEditable(grid::edKbdMouse);
        f.page.SetRow(2);
        f.page.SetIsSelected(2, true);
        f.ctx.Changed = false;
        dialogs->QueueMsgResult(ui::vbNo);
        ProcAddDelMtl(f.ctx, f.view, 4);
        QCOMPARE(f.codes(), QStringLiteral("GA,GB"));
        QVERIFY(!f.ctx.Changed);
        dialogs->QueueMsgResult(ui::vbYes);
        f.page.SetIsSelected(2, true);
        ProcAddDelMtl(f.ctx, f.view, 4);
        QCOMPARE(f.codes(), QStringLiteral("GA"));
        QVERIFY(f.ctx.Changed);
        QCOMPARE(xs->TotalPrice, 3.0);
        QCOMPARE(snapshot(*c), before); // nothing stored changed yet
        LINES_OK(save(*c, f));
        QCOMPARE(stock(*c, QStringLiteral("GB")), 0.0);
        QCOMPARE(stock(*c, QStringLiteral("GA")), -3.0);
        QCOMPARE(rows(*c, QStringLiteral("Select CLCode From JXC_IOCKCJB Where BillCode='XS1'")), QStringList{QStringLiteral("GA")});
    }

    // A double click on a goods member inserts it with quantity 1 (code
    // from the text shown, or the tag without codes), on a group or a room
    // nothing.
    void goodsTreeDblClick_data() { dbtest::AddKindRows(); }
    void goodsTreeDblClick()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goodsRow(*c, QStringLiteral("A001"), 0.5, 0.2, 0, 1, 81));
        QVERIFY(goodsRow(*c, QStringLiteral("R001"), 50, 0, 0, 1, 81, 2));
        QVERIFY(goodsRow(*c, QStringLiteral("J001"), 50, 0, 0, 1, 81, 1));
        Form f(order(41, QStringLiteral("XS1"), 1, -1, QString(), ZC));
        QCOMPARE(GoodsTreeDblClick(f.ctx, f.view, QStringLiteral("81K"), QStringLiteral("五金"), QStringLiteral("81")),
                 TreeDblClickResult::None);
        QCOMPARE(GoodsTreeDblClick(f.ctx, f.view, QStringLiteral("81K95001C"), QStringLiteral("A001|商品A001[0.5]"),
                                   QStringLiteral("A001")),
                 TreeDblClickResult::Inserted);
        QCOMPARE(GoodsTreeDblClick(f.ctx, f.view, QStringLiteral("81K95001C"), QStringLiteral("商品A001[0.5]"),
                                   QStringLiteral("A001")),
                 TreeDblClickResult::Inserted);
        QCOMPARE(f.codes(), QStringLiteral("A001,A001"));
        QCOMPARE(RowMtl(f.page, 1)->Amount(), 1.0);
        QCOMPARE(f.ctx.Order->TotalPrice, 1.0);
        QVERIFY(f.ctx.Changed);
        QCOMPARE(GoodsTreeDblClick(f.ctx, f.view, QStringLiteral("81K2C"), QStringLiteral("R001|x"), QString()),
                 TreeDblClickResult::PickRoom);
        QCOMPARE(f.ctx.PickField, QStringLiteral("fj"));
        QCOMPARE(GoodsTreeDblClick(f.ctx, f.view, QStringLiteral("81K3C"), QStringLiteral("J001|x"), QString()),
                 TreeDblClickResult::PickTechnician);
        QCOMPARE(f.ctx.PickField, QStringLiteral("js"));
        QCOMPARE(f.ctx.HeaderMtl->Code, QStringLiteral("J001"));
        QCOMPARE(f.page.Rows(), 3);
    }

    // Date cells, cell-button picks and tips of the line grid.
    void cellEditors()
    {
        grid::GridModel g;
        fill(g, {line(QStringLiteral("TA"), 1)}, {QStringLiteral("CLName"), QStringLiteral("SJJHDate"),
                                                 QStringLiteral("Remark"), QStringLiteral("SubCode"),
                                                 QStringLiteral("SubName"), QStringLiteral("CertMemo")});
        g.SetColDataType(2, grid::dtDate);
        const QDate today(2026, 3, 10);
        const struct { const char* cell; const char* opens; } dates[] = {
            {"2025-12-31", "2025-12-31"}, {"1901-01-01", "2026-03-10"}, {"", "2026-03-09"}, {"abc", "2026-03-09"}};
        for (const auto& d : dates) {
            g.SetTextMatrix(1, 2, QString::fromLatin1(d.cell));
            QString v;
            QVERIFY(DateEditorValue(g, 1, 2, today, v));
            QCOMPARE(v, QString::fromLatin1(d.opens));
        }
        QString v;
        QVERIFY(!DateEditorValue(g, 1, 1, today, v));

        OrderContext ctx;
        QVERIFY(CellButtonPicker(ctx, g, 4).listKey.isEmpty()); // no bill type loaded
        ctx.HeadTable = QStringLiteral("CW_Cert");
        const CellPicker subject = CellButtonPicker(ctx, g, 5);
        QCOMPARE(subject.listKey, QStringLiteral("191K"));
        ApplyCellPick(g, 1, subject, QStringLiteral("1001|现金|备用"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("1001"));
        QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("现金|备用"));
        bool raised = false;
        try {
            ApplyCellPick(g, 1, subject, QStringLiteral("现金"));
        } catch (const rt::Error&) {
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("1001"));
        const CellPicker memo = CellButtonPicker(ctx, g, 6);
        QCOMPARE(memo.listKey, QStringLiteral("193K"));
        ApplyCellPick(g, 1, memo, QStringLiteral("收货款"));
        QCOMPARE(g.TextMatrix(1, 6), QStringLiteral("收货款"));
        QVERIFY(CellButtonPicker(ctx, g, 1).listKey.isEmpty());

        QString tip;
        g.SetTextMatrix(1, 3, QStringLiteral("whole remark"));
        QCOMPARE(CellTipFor(ctx, g, 1, 3, tip), CellTip::Show);
        QCOMPARE(tip, QStringLiteral("whole remark"));
        g.SetTextMatrix(1, 3, QString());
        QCOMPARE(CellTipFor(ctx, g, 1, 3, tip), CellTip::Keep);
        QCOMPARE(CellTipFor(ctx, g, 1, 4, tip), CellTip::Hide);
        ctx.HotelMode = true;
        QCOMPARE(CellTipFor(ctx, g, 1, 1, tip), CellTip::Keep);

        grid::GridModel sum;
        sum.SetCols(g.Cols());
        g.SetColWidth(0, 300);
        g.SetColWidth(3, 2000);
        CopyColWidth(g, &sum, 3);
        CopyColWidth(g, &sum, 0);
        QCOMPARE(sum.ColWidth(3), 2000);
        QVERIFY(sum.ColWidth(0) != 300);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestInsertLines t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_line_insert.moc"
