/*
 * Builds the input of the report sheet tests and measures ink in the images they yield. The @
 * names in BillTemplate match the columns of BillLines, and its user strings match the keys of
 * CompanyParams, so a rename in one place needs the same rename in the other. The two ink
 * functions work on a finished image, one finding separate boxes along x, the other the rows that
 * a band of columns covers. No state is shared: a call returns a fresh sheet, recordset or map.
 */
#pragma once
// A bill-like template and its data for the report sheet tests.
#include "platform/db/Recordset.h"
#include "platform/report/Sheet.h"
#include <QDate>
#include <QImage>
#include <QList>
#include <QRect>
#include <utility>

namespace reportfixture {

// Rows: 1 title, 2 customer and bill number, 3 date and company telephone,
// 4 column captions (rows 1-4 fixed); 5 the detail row; 6 totals; 7 the page
// subtotal (pre-footer); 8 the page number and the company name (footer).
// Ten detail rows per page.
inline report::Sheet BillTemplate()
{
    using namespace report;
    Sheet s(8, 6);
    s.SetCellText(1, 1, QStringLiteral("销售出库单"));
    s.MergeCells(Range(1, 1, 1, 6));
    s.SetHorzAlign(Range(1, 1, 1, 6), alCenter);
    s.SetBold(Range(1, 1, 1, 6), true);
    s.SetFontSize(Range(1, 1, 1, 6), 16);
    s.SetRowHeight(1, 40);
    s.SetCellText(2, 1, QStringLiteral("客户："));
    // The blanks and capitals differ from the key c_name in CompanyParams, so an exact lookup
    // would not find the customer.
    s.SetCellUserString(2, 2, QStringLiteral(" C_Name "));
    s.MergeCells(Range(2, 2, 2, 4));
    s.SetCellText(2, 5, QStringLiteral("单号："));
    s.SetCellText(2, 6, QStringLiteral("@BillCode"));
    s.SetCellText(3, 1, QStringLiteral("电话："));
    // Two keys in one cell, parted by a bar. With the values of CompanyParams they join to
    // 010-1234/5678.
    s.SetCellUserString(3, 2, QStringLiteral("l_tel|l_fax"));
    s.SetCellText(3, 5, QStringLiteral("日期："));
    s.SetCellText(3, 6, QStringLiteral("@BillDate"));
    const QStringList caps{QStringLiteral("行号"), QStringLiteral("编码"), QStringLiteral("名称"),
                           QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")};
    const QStringList fields{QStringLiteral("@OrderNo"), QStringLiteral("@CLCode"), QStringLiteral("@CLName"),
                             QStringLiteral("@Qty"), QStringLiteral("@Price"), QStringLiteral("@Money")};
    // Sheet columns count from 1 and the lists from 0, hence c - 1; both lists must keep six
    // entries.
    for (int c = 1; c <= 6; ++c) {
        s.SetCellText(4, c, caps[c - 1]);
        s.SetCellText(5, c, fields[c - 1]);
    }
    s.SetHorzAlign(Range(4, 1, 4, 6), alCenter);
    s.SetNumberStyle(Range(5, 4, 5, 4), nsNumber, 0);
    s.SetNumberStyle(Range(5, 5, 5, 6), nsThousands, 2);
    s.SetCellText(6, 1, QStringLiteral("合计"));
    s.SetCellText(6, 4, QStringLiteral("=Sum(D5:D0)"));
    s.SetCellText(6, 6, QStringLiteral("=Sum(F5:F5)"));
    s.SetNumberStyle(Range(6, 6, 6, 6), nsThousands, 2);
    s.SetCellText(7, 1, QStringLiteral("本页小计"));
    // The comma before the 0 is the full-width character, not the ASCII one. Retyping it changes
    // what the formula parser is given.
    s.SetCellText(7, 6, QStringLiteral("=FieldPageCount(\"@Money\"，0)"));
    s.SetNumberStyle(Range(7, 6, 7, 6), nsThousands, 2);
    s.SetCellText(8, 1, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
    s.MergeCells(Range(8, 1, 8, 3));
    s.SetCellUserString(8, 4, QStringLiteral("l_companyname"));
    s.MergeCells(Range(8, 4, 8, 6));
    s.DrawCellBorder(Range(4, 1, 7, 6), lsThin, bkAll);
    // Drawn over the same range after the thin pass, so the outline ends up medium while the inner
    // lines stay thin.
    s.DrawCellBorder(Range(4, 1, 7, 6), lsMedium, bkOuter);
    s.SetColWidth(3, 160);
    s.SetFixedRows(4);
    s.SetDetailRowsPerPage(10);
    s.SetPreFooterRows(1);
    s.SetFooterRows(1);
    // Cleared last, after the edits above, so that a test starts from an unmodified sheet.
    s.SetModified(false);
    return s;
}

// n bill lines: quantity i, price 2.5, amount 2.5 i; names with a leading
// "=" on every seventh line (they must print as text).
inline db::RecordsetPtr BillLines(int n, const QString& billCode = QStringLiteral("XS-001"), int startNo = 1)
{
    using db::Recordset;
    auto rs = Recordset::CreateDetached({{QStringLiteral("BillCode"), db::adVarWChar},
                                         {QStringLiteral("BillDate"), db::adDate},
                                         {QStringLiteral("OrderNo"), db::adInteger},
                                         {QStringLiteral("CLCode"), db::adVarWChar},
                                         {QStringLiteral("CLName"), db::adVarWChar},
                                         {QStringLiteral("Qty"), db::adDouble},
                                         {QStringLiteral("Price"), db::adDouble},
                                         {QStringLiteral("Money"), db::adDouble}});
    for (int i = startNo; i < startNo + n; ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("BillCode"), billCode);
        rs->SetValue(QStringLiteral("BillDate"), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        rs->SetValue(QStringLiteral("OrderNo"), i);
        // Padded to at least three digits: 7 becomes G007, while 1000 stays G1000.
        rs->SetValue(QStringLiteral("CLCode"), QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')));
        rs->SetValue(QStringLiteral("CLName"), i % 7 == 0 ? QStringLiteral("=Sum(A1:A9)") : QStringLiteral("螺丝%1").arg(i));
        rs->SetValue(QStringLiteral("Qty"), double(i));
        rs->SetValue(QStringLiteral("Price"), 2.5);
        rs->SetValue(QStringLiteral("Money"), 2.5 * i);
        rs->Update();
    }
    // Adding leaves the cursor at the last line, so readers would miss the earlier ones; an empty
    // recordset has no first row to go to.
    if (n > 0)
        rs->MoveFirst();
    return rs;
}

inline QVariantMap CompanyParams()
{
    // This value starts with "=" as well, so a parameter taken for a formula would show up in the
    // output.
    return {{QStringLiteral("l_companyname"), QStringLiteral("=维博商贸有限公司")},
            {QStringLiteral("l_tel"), QStringLiteral("010-1234")},
            {QStringLiteral("l_fax"), QStringLiteral("/5678")},
            {QStringLiteral("c_name"), QStringLiteral("华东客户")}};
}

// Inked boxes of an image, parted where no ink is found for gap columns.
inline QList<QRect> inkBlobs(const QImage& img, int gap)
{
    QList<QRect> out;
    // Puts column 0 at a distance of gap + 1, so the first inked column opens a box and out.last()
    // is not called on an empty list. For gap 5, last is -6 and 0 - (-6) = 6 > 5.
    int last = -gap - 1;
    for (int x = 0; x < img.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        // A blank column leaves last alone, so the distance to the next ink keeps growing.
        if (top < 0)
            continue;
        const QRect col(x, top, 1, bottom - top + 1);
        if (x - last > gap)
            out << col;
        else
            out.last() = out.last().united(col);
        // With gap 4, ink at x = 10 and x = 14 joins into one box (4 > 4 is false); ink at 15
        // opens a new one.
        last = x;
    }
    return out;
}

// The inked rows of the columns [x1, x2] of an image.
inline std::pair<int, int> inkRows(const QImage& img, int x1, int x2)
{
    // Stays {-1, -1} when the columns hold no ink. Both x1 and x2 are read, so they must lie
    // inside the image.
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x1; x <= x2; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                // One dark pixel settles the row, so the rest of it need not be read.
                break;
            }
    return {top, bottom};
}

} // namespace reportfixture
