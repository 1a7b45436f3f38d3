#pragma once
// A bill form's engine state without its window for the bar-code tests: a
// line grid, a totals row and a detail grid laid out by column key, demo
// goods with bar codes and a goods sold by weight, and the lines read back
// as "code x quantity" texts.
#include "bills/order/OrderContext.h"
#include "goods/line/MtlGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "../BillTestSupport.h"

namespace bctest {

inline void LayOut(grid::GridModel& g, const QStringList& keys, const QStringList& numbers)
{
    g.SetCols(int(keys.size()));
    g.SetFixedRows(1);
    g.SetRows(1);
    for (int c = 0; c < keys.size(); ++c) {
        g.SetColKey(c, keys[c]);
        g.SetTextMatrix(0, c, keys[c]);
        if (numbers.contains(keys[c]))
            g.SetColDataType(c, 5);
    }
}

struct Bill {
    OrderContext ctx;
    grid::GridModel page, sum, detail, detailSum;
    struct View : OrderView {
        QString code = QStringLiteral("XS-T1");
        QString CodeText() const override { return code; }
    } view;

    explicit Bill(long orderType = 41, long inOut = -1)
    {
        const QStringList keys{QStringLiteral("ID"),       QStringLiteral("Code"),     QStringLiteral("Name"),
                               QStringLiteral("BarCode"),  QStringLiteral("Unit"),     QStringLiteral("PiHao"),
                               QStringLiteral("PosCode"),  QStringLiteral("Amount"),   QStringLiteral("PDAmount"),
                               QStringLiteral("QMAmount"), QStringLiteral("OriginPrice"), QStringLiteral("CJPrice"),
                               QStringLiteral("Price"),    QStringLiteral("SumP")};
        const QStringList numbers{QStringLiteral("Amount"), QStringLiteral("PDAmount"), QStringLiteral("QMAmount"),
                                  QStringLiteral("SumP")};
        LayOut(page, keys, numbers);
        LayOut(sum, keys, numbers);
        sum.SetFixedRows(0);
        sum.SetRows(1);
        const QStringList dkeys{QStringLiteral("ID"),      QStringLiteral("BillCode"), QStringLiteral("CLCode"),
                                QStringLiteral("BarCode"), QStringLiteral("AntiCode"), QStringLiteral("Amount")};
        LayOut(detail, dkeys, {QStringLiteral("Amount")});
        LayOut(detailSum, dkeys, {QStringLiteral("Amount")});
        detailSum.SetFixedRows(0);
        detailSum.SetRows(1);
        auto o = std::make_shared<clsOrder>();
        o->SetOrderType(orderType);
        o->Code = view.code;
        ctx.Order = o;
        ctx.OrderType = orderType;
        ctx.InOutType = inOut;
        ctx.BusinessType = inOut == 1 ? 1 : 2;
        ctx.PropType = 1;
        ctx.ChildGridType = 202;
        ctx.LineTable = QStringLiteral("JXC_IOCKCJB");
        ctx.grdPage = &page;
        ctx.grdSum = &sum;
        ctx.grdDetail = &detail;
        ctx.grdDetailSum = &detailSum;
    }

    // The goods lines: "code x quantity" in row order.
    QStringList Lines() const
    {
        QStringList out;
        for (int r = page.FixedRows(); r < page.Rows(); ++r)
            if (const clsMtlPtr m = RowMtl(page, r))
                out << m->Code + QStringLiteral("x") + rt::NumText(m->Amount());
        return out;
    }
    clsMtlPtr Line(int i) const { return RowMtl(page, page.FixedRows() + i); }

    // A line of goods put straight into the grid (a line typed before the scans).
    void Seed(const QString& code, const QString& barCode, double amount, double price = 10)
    {
        auto m = std::make_shared<clsMtl>();
        m->ID = -1;
        m->Code = code;
        m->Name = QStringLiteral("商品") + code;
        m->BarCode = barCode;
        m->SetAmount(amount);
        m->SetOriginPrice(price);
        const int row = page.AddItem(QString());
        UpdateMtlToGrid(page, m, row, true);
        page.SetRow(row);
    }

    // The detail rows: "anti code:goods:quantity".
    QStringList Details() const
    {
        QStringList out;
        const int a = detail.ColIndex(QStringLiteral("AntiCode"));
        const int c = detail.ColIndex(QStringLiteral("CLCode"));
        const int q = detail.ColIndex(QStringLiteral("Amount"));
        for (int r = detail.FixedRows(); r < detail.Rows(); ++r)
            out << detail.TextMatrix(r, a) + QLatin1Char(':') + detail.TextMatrix(r, c) + QLatin1Char(':') +
                       detail.TextMatrix(r, q);
        return out;
    }
};

// Demo goods: A1 and B1 with bar codes, C1 with a 13-digit bar code, the
// goods 10001 sold by weight (no bar code of its own).
inline bool AddGoods()
{
    struct G { int id; const char* code; const char* bar; double cost, sale; const char* unit; };
    const G goods[] = {{9001, "A1", "690001", 6, 10, "个"},
                       {9002, "B1", "690002", 3, 5, "个"},
                       {9003, "C1", "6900000000031", 2, 4, "袋"},
                       {9004, "10001", "", 4, 6, "千克"}};
    for (const G& g : goods)
        if (!billtest::Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, BarCode, CostPrice, SalePrice, "
                                           "AgioFlag, Cess) Values (?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                            {g.id, QString::fromLatin1(g.code), QStringLiteral("商品") + QString::fromLatin1(g.code),
                             QString::fromUtf8(g.unit), QString::fromLatin1(g.bar), g.cost, g.sale}))
            return false;
    return true;
}

} // namespace bctest
