/*
 * Works out what accompanies a single cell of the line grid: the opening date of an editor, the
 * picker behind a button and the tip text. The picker goes in two steps: CellButtonPicker
 * describes the list to show, and after the choice ApplyCellPick uses the same description to
 * decide which cells of the row to fill. The functions keep no state of their own and check column
 * indexes before they use them.
 */
#include "bills/order/CellEditors.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

bool DateEditorValue(const grid::GridModel& g, int row, int col, const QDate& today, QString& value)
{
    if (col < 0 || col >= g.Cols() || g.ColDataType(col) != grid::dtDate)
        return false;
    // A row outside the grid counts as a cell without a date, so the editor still gets a value.
    const QString text = row >= 0 && row < g.Rows() ? g.TextMatrix(row, col).trimmed() : QString();
    QDate d = rt::IsDate(text) ? rt::CDate(text).date() : today.addDays(-1);
    // The empty date is itself a valid date and passes the test above, so it has to be replaced
    // afterwards. With today 2024-03-01, a cell holding 1901-01-01 opens on 2024-03-01 and a blank
    // one on 2024-02-29.
    if (d == QDate(1901, 1, 1))
        d = today;
    value = d.toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

bool IsDateEditorOpen(const grid::GridModel& g)
{
    // The column range is tested before ColDataType is asked for it.
    return g.IsEditing() && g.EditCol() >= 0 && g.EditCol() < g.Cols() && g.ColDataType(g.EditCol()) == grid::dtDate;
}

void CopyColWidth(const grid::GridModel& g, grid::GridModel* sum, int col)
{
    if (!sum || col <= 0 || col >= g.Cols() || col >= sum->Cols())
        return;
    sum->SetColWidth(col, g.ColWidth(col));
}

CellPicker CellButtonPicker(const OrderContext& ctx, const grid::GridModel& g, int col)
{
    CellPicker p;
    if (ctx.HeadTable.isEmpty() || col < 0 || col >= g.Cols())
        return p;
    // The key is lowered once, so the literals compared below must be in lower case to match.
    const QString k = g.ColKey(col).toLower();
    if (k == u"subcode" || k == u"subname") {
        p.listKey = QStringLiteral("191K");
        p.table = QStringLiteral("CW_SubjectNew");
        p.showTree = true;
        p.subject = true;
    } else if (k == u"certmemo") {
        p.listKey = QStringLiteral("193K");
        p.table = QStringLiteral("Pub_TypeDetail");
    }
    return p;
}

void ApplyCellPick(grid::GridModel& g, int row, const CellPicker& picker, const QString& picked)
{
    if (picker.subject) {
        const int bar = picked.indexOf(QLatin1Char('|'));
        // Tested before the first write, so a text without a separator leaves both cells
        // untouched.
        if (bar < 0)
            rt::Raise(rt::errInvalidCall, QStringLiteral("科目文本没有编码：") + picked);
        const int codeCol = g.ColIndex(QStringLiteral("SubCode"));
        const int nameCol = g.ColIndex(QStringLiteral("SubName"));
        // Each column is looked up on its own; a grid lacking one of the two still gets the other.
        // "1001|Cash|USD" gives the code "1001" and the name "Cash|USD".
        if (codeCol >= 0)
            g.SetTextMatrix(row, codeCol, picked.left(bar));
        if (nameCol >= 0)
            g.SetTextMatrix(row, nameCol, picked.mid(bar + 1));
    } else if (!picker.listKey.isEmpty()) {
        // Reached only with a list key, so a picker that stands for no list writes nothing.
        const int memoCol = g.ColIndex(QStringLiteral("CertMemo"));
        if (memoCol >= 0)
            g.SetTextMatrix(row, memoCol, picked);
    }
}

// caption is valid only with Show: an empty remark overwrites it with an empty text and still
// answers Keep. Unlike in CellButtonPicker, the column keys are compared with their exact case.
CellTip CellTipFor(const OrderContext& ctx, const grid::GridModel& g, int row, int col, QString& caption)
{
    if (col < 0 || col >= g.Cols())
        return CellTip::Keep;
    const QString key = g.ColKey(col);
    if (key == u"CLName" || key == u"Name") {
        // Heading rows carry no goods line and are left out here, while the remark branch accepts
        // them.
        if (row < g.FixedRows() || row >= g.Rows() || ctx.HotelMode)
            return CellTip::Keep;
        const clsMtlPtr line = RowMtl(g, row);
        if (!line || line->Name.isEmpty())
            return CellTip::Keep;
        caption = GetMtlCKInfoText(*line, true);
        return CellTip::Show;
    }
    if (key == u"Remark") {
        if (row < 0 || row >= g.Rows())
            return CellTip::Keep;
        caption = g.TextMatrix(row, col);
        return caption.isEmpty() ? CellTip::Keep : CellTip::Show;
    }
    return CellTip::Hide;
}
