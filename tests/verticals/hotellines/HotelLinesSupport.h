#pragma once
// A stay's line grid without its window for the consumption-line tests: the
// bill form's engine state with a line grid and a totals row laid out by
// column key, lines put straight into the grid, and the lines read back.
#include "bills/order/OrderContext.h"
#include "goods/line/MtlGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "verticals/HotelLines.h"
#include "bills/BillTestSupport.h"

namespace hltest {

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

// Answers the supervisor and rate questions from fixed values and counts them.
struct Questions : HotelLineQuestions {
    bool confirm = true;
    QString user = QStringLiteral("Admin");
    QString pwd;
    int rate = 0;
    int asked = 0;
    bool AskSupervisor(QString& u, QString& p) override
    {
        ++asked;
        u = user;
        p = pwd;
        return confirm;
    }
    bool AskRateType(int& r) override
    {
        ++asked;
        if (confirm)
            r = rate;
        return confirm;
    }
};

struct Stay {
    OrderContext ctx;
    grid::GridModel page, sum;
    OrderView view;
    QString code = QStringLiteral("8101"); // the stay's own room

    Stay()
    {
        const QStringList keys{QStringLiteral("ID"),     QStringLiteral("Code"),     QStringLiteral("Name"),
                               QStringLiteral("CodeEx"), QStringLiteral("CusText2"), QStringLiteral("Amount"),
                               QStringLiteral("OriginPrice"), QStringLiteral("Agio"), QStringLiteral("CJPrice"),
                               QStringLiteral("Price"),  QStringLiteral("SumP"),     QStringLiteral("Remark")};
        const QStringList numbers{QStringLiteral("Amount"), QStringLiteral("SumP")};
        LayOut(page, keys, numbers);
        LayOut(sum, keys, numbers);
        sum.SetFixedRows(0);
        sum.SetRows(1);
        auto o = std::make_shared<clsOrder>();
        o->SetOrderType(2103);
        o->Code = QStringLiteral("HB-1");
        o->Agio = 0.5; // a header discount the return copy must not take
        ctx.Order = o;
        ctx.OrderType = 2103;
        ctx.InOutType = -1;
        ctx.BusinessType = 2;
        ctx.PropType = 1;
        ctx.HotelMode = true;
        ctx.MsgID = 1164;
        ctx.LineTable = QStringLiteral("Hotel_XFMX");
        ctx.grdPage = &page;
        ctx.grdSum = &sum;
    }

    // A line straight into the grid; it becomes the current row.
    clsMtlPtr Add(const QString& code, double amount, double originPrice, double agio = 1, int isRoom = 0,
                  int mtlType = 0)
    {
        auto m = std::make_shared<clsMtl>();
        m->ID = 10 + page.Rows();
        m->Code = code;
        m->Name = QStringLiteral("品") + code;
        m->SetAmount(amount);
        m->SetOriginPrice(originPrice);
        m->SetAgio(agio);
        m->IsRoom = isRoom;
        m->MtlType = mtlType;
        m->IsSaved = true;
        const int row = page.AddItem(QString());
        UpdateMtlToGrid(page, m, row, true);
        page.SetRow(row);
        return m;
    }
    clsMtlPtr Line(int i) const { return RowMtl(page, page.FixedRows() + i); }
    int Lines() const { return page.Rows() - page.FixedRows(); }
    void Select(int i) { page.SetRow(page.FixedRows() + i); }

    // Each line as "code qty origin/agio/deal remark td stop".
    QStringList Text() const
    {
        QStringList out;
        for (int i = 0; i < Lines(); ++i)
            if (const clsMtlPtr m = Line(i))
                out << QStringLiteral("%1 %2 %3/%4/%5 %6 td%7 stop%8")
                           .arg(m->Code, rt::NumText(m->Amount()), rt::NumText(m->OriginPrice()),
                                rt::NumText(m->Agio()), rt::NumText(m->CJPrice()), m->Remark)
                           .arg(m->TDFlag)
                           .arg(m->StopJS);
        return out;
    }
    double SumCell() const { return rt::Val(sum.TextMatrix(0, sum.ColIndex(QStringLiteral("SumP")))); }
};

} // namespace hltest
