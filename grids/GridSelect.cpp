/*
 * Ticks, sums, clears and hides cells or columns by key, and carries rows between two grids whose
 * columns are matched by key, since their positions may differ. GridCopySrcToDst imports rows as
 * new lines and checks their goods codes. GridSelSrcToDst and GridSelDstToSrc are a pair: the
 * first leaves a link to the origin as cell data in column 1 of the target row, and the second
 * follows that link to show or rebuild the source row. These three log an exception and end, and
 * rows already carried stay as they are.
 */
#include "grids/GridSelect.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridRowGoods.h"
#include "grids/GridLoad.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "trees/GroupTree.h"
#include <vector>

namespace {

const char* const kModule = "mdlGridEx";

void logError(const char* function, const std::exception& e)
{
    rt::Err().Set(e);
    WriteErrorLog(kModule, QString::fromLatin1(function), QString(), rt::Err().Description);
}

// The column of a key the operation reads without testing it: raises 381
// when the grid has no such column.
int requiredCol(const grid::GridModel* g, const QString& key)
{
    const int col = g->ColIndex(key);
    if (col < 0)
        rt::Raise(rt::errBadIndex, QStringLiteral("表格中没有列 ") + key);
    return col;
}

// A null grid or an unknown key gives 0, the same as a column without numbers. For lines of 5 and
// 7 under a subtotal of 12, the sum is 12 with skipSubtotals and 24 without it.
double columnSum(const grid::GridModel* g, const QString& key, bool skipSubtotals)
{
    if (!g)
        return 0;
    const int col = g->ColIndex(key);
    if (col < 0)
        return 0;
    double sum = 0;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (!skipSubtotals || !(g->IsSubtotal(r) || g->IsTotalsRow(r)))
            sum += rt::Val(g->TextMatrix(r, col));
    return sum;
}

// A goods code as typed into a cell: without surrounding blanks and without
// line breaks.
QString cleanCode(const QString& text)
{
    // Trimming handles only the ends, so breaks inside the text are removed separately: "A\r\nB"
    // becomes "AB".
    QString code = text.trimmed();
    code.remove(QLatin1Char('\r'));
    code.remove(QLatin1Char('\n'));
    return code;
}

// The link a moved row keeps to its origin: its code, or its ID when it has
// no code.
QString originLink(const grid::GridModel* src, int row, int codeCol)
{
    // The prefix records which column the value came from, so a code "15" is not mistaken for the
    // ID 15. findOrigin depends on exactly these two prefixes.
    const QString code = src->TextMatrix(row, codeCol);
    if (!code.isEmpty())
        return QStringLiteral("Code:") + code;
    const int idCol = src->ColIndex(QStringLiteral("ID"));
    return idCol >= 0 ? QStringLiteral("ID:") + src->TextMatrix(row, idCol) : QString();
}

// The row of the first list a link names; -1 when none.
int findOrigin(const grid::GridModel* src, const QString& link)
{
    QString key, value;
    if (link.startsWith(QStringLiteral("Code:")))
        key = QStringLiteral("Code"), value = link.mid(5);
    else if (link.startsWith(QStringLiteral("ID:")))
        key = QStringLiteral("ID"), value = link.mid(3);
    else
        return -1;
    const int col = src->ColIndex(key);
    // An empty value would match the first row whose cell is empty, so it counts as not found.
    if (col < 0 || value.isEmpty())
        return -1;
    for (int r = src->FixedRows(); r < src->Rows(); ++r)
        if (src->TextMatrix(r, col).compare(value, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// Copies the cells of one row between grids for the column pairs given.
void copyCells(const grid::GridModel* from, int fromRow, grid::GridModel* to, int toRow,
               const std::vector<std::pair<int, int>>& cols)
{
    for (const auto& [fc, tc] : cols)
        to->SetTextMatrix(toRow, tc, from->TextMatrix(fromRow, fc));
}

// The columns of from whose key names a column of to above column 0.
std::vector<std::pair<int, int>> sharedColumns(const grid::GridModel* from, const grid::GridModel* to)
{
    std::vector<std::pair<int, int>> cols;
    for (int c = from->FixedCols(); c < from->Cols(); ++c) {
        const QString key = from->ColKey(c);
        if (key.isEmpty())
            continue;
        // Column 0 of the target is left out, so a copy does not overwrite its row numbers.
        const int t = to->ColIndex(key);
        if (t > 0)
            cols.emplace_back(c, t);
    }
    return cols;
}

} // namespace

void SelectGridByCol(grid::GridModel* g, const QString& mode, const QString& key)
{
    if (!g)
        return;
    try {
        const int col = requiredCol(g, key);
        const QString m = mode.toLower();
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            // The mode is compared in lower case, and any other word leaves the rows as they are.
            // "unsel" inverts each row; a cell that CBool rejects raises an error and ends the
            // loop there.
            if (m == QLatin1String("selall"))
                g->SetCellChecked(r, col, true);
            else if (m == QLatin1String("unselall"))
                g->SetCellChecked(r, col, false);
            else if (m == QLatin1String("unsel"))
                g->SetCellChecked(r, col, !rt::CBool(g->TextMatrix(r, col)));
        }
    } catch (const std::exception& e) {
        logError("SelectGridByCol", e);
    }
}

double GridGetColSum(const grid::GridModel* g, const QString& key)
{
    return columnSum(g, key, true);
}

double GridGetColSumAll(const grid::GridModel* g, const QString& key)
{
    return columnSum(g, key, false);
}

void GridKeyPressEdit(QObject* control, int keyCode, int shift)
{
    // The sender may be the model itself or a view showing it; any other object is ignored.
    grid::GridModel* g = qobject_cast<grid::GridModel*>(control);
    if (!g)
        if (auto* view = qobject_cast<grid::GridView*>(control))
            g = view->model();
    if (!g)
        return;
    // Key 8 acts whatever shift says, key 46 only when shift is 0. The text is cleared only once
    // the cell has really entered editing.
    if (keyCode == 8 || (keyCode == 46 && shift == 0)) {
        if (g->EditCell())
            g->SetEditText(QString());
    }
}

void GridHideColByKey(grid::GridModel* g, const QString& key, bool hidden)
{
    if (!g)
        return;
    // Zero is excluded along with a missing key, so column 0 cannot be hidden through here.
    const int col = g->ColIndex(key);
    if (col > 0)
        g->SetColHidden(col, hidden);
}

// With goodsMode set, each line is loaded from the goods data by its code and written into the
// target row. Otherwise the shared cells are copied and a line is built from them. Rows that fail
// the code checks are skipped and named in the closing message.
void GridCopySrcToDst(grid::GridModel* src, grid::GridModel* dst, long goodsMode, const QString& table, long ownerID,
                      long insertMode, long dupCheck)
{
    if (!src || !dst || src->SelectedRows() < 1)
        return;
    try {
        const std::vector<int> rows = src->SelectedRowList();
        long tempID = -1;
        if (!table.isEmpty()) {
            // New rows get temporary identifiers that are negative and below those in the table. A
            // smallest ID of 12 is cut to 0 and gives -1; a smallest of -3 gives -4, then -5 for
            // the next row. Without a table each row gets -1.
            long minID = GetMinID(gDbAdo(), table, QStringLiteral("ID"));
            if (minID > 0)
                minID = 0;
            tempID = minID - 1;
        }
        int codeCol = src->ColIndex(QStringLiteral("CLCode"));
        if (codeCol < 0)
            codeCol = src->ColIndex(QStringLiteral("Code"));
        const int dstCode = dst->ColIndex(QStringLiteral("Code"));
        const GoodsLineServices& goods = GoodsLines();
        const auto sourceCol = [&](const char* key) {
            const int c = src->ColIndex(QString::fromLatin1(key));
            return c > 0 ? c : -1;
        };
        const int amountCol = sourceCol("Amount"), priceCol = sourceCol("Price"), remarkCol = sourceCol("Remark"),
                  xqCol = sourceCol("XQDate");
        const std::vector<std::pair<int, int>> cols = sharedColumns(src, dst);
        QStringList missing, present;
        int count = 0;
        for (int row : rows) {
            QString code;
            // Without a code column above column 0 both checks are skipped and code stays empty.
            if (codeCol > 0) {
                code = cleanCode(src->TextMatrix(row, codeCol));
                if (!goods.IsExistMtlCode(code)) {
                    // The unknown row loses its selection and is coloured, so the operator can
                    // find it in the source grid after the message.
                    src->SetIsSelected(row, false);
                    src->SetCell(grid::cpBackColor, qint64(255), row, 0, row, src->Cols() - 1);
                    missing << code;
                    continue;
                }
                // The target is searched again for each row, so lines added earlier in this run
                // count as well.
                if (dupCheck && dstCode >= 0 &&
                    dst->FindRow(code, dst->FixedRows(), dstCode, false) >= 0) {
                    present << code;
                    continue;
                }
            }
            // What can fail is found out before the target row is made.
            GoodsLinePtr line;
            int dstID = -1;
            if (goodsMode != 0) {
                line = goods.GetMtlFromDBByCode(code, 1, QString(), QStringLiteral("Code"));
                if (!line)
                    rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("商品资料不存在：") + code);
            } else {
                dstID = requiredCol(dst, QStringLiteral("ID"));
            }
            int target = 0;
            if (insertMode > 0) {
                target = GridInsertRow(dst, true);
            } else {
                dst->SetRows(dst->Rows() + 1);
                target = dst->Rows() - 1;
            }
            if (goodsMode != 0) {
                // The loaded line keeps its own value wherever the source lacks the column. The
                // amount goes in before UpdatePrice, which also sets what derives from the price.
                if (amountCol > 0)
                    line->SetAmount(rt::Val(src->TextMatrix(row, amountCol)));
                if (priceCol > 0)
                    line->UpdatePrice(rt::Val(src->TextMatrix(row, priceCol)));
                if (remarkCol > 0)
                    line->SetRemark(src->TextMatrix(row, remarkCol));
                if (xqCol > 0)
                    line->SetXQDate(src->TextMatrix(row, xqCol));
                goods.UpdateMtlToGrid(*dst, line, target, true);
            } else {
                // The result may be null when no goods code is installed; the cells are still
                // copied and the steps that need a line are skipped.
                line = goods.NewLine();
                copyCells(src, row, dst, target, cols);
                long id = -1;
                if (!table.isEmpty()) {
                    id = tempID--;
                    if (line)
                        line->SetObjID(int(ownerID));
                } else {
                    tempID = -1;
                }
                if (line)
                    line->SetID(int(id));
                // Written after copyCells, because the ID may be a shared column and the source's
                // identifier would otherwise remain in the new row.
                dst->SetTextMatrix(target, dstID, QString::number(id));
                // Reads the cells back only now, when the copied values and the new identifier are
                // both in place.
                if (line)
                    goods.UpdateGridRowToMtl(*dst, target, *line);
            }
            if (line)
                goods.SetRowLine(*dst, target, line);
            ++count;
        }
        QString text = QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!");
        if (!missing.isEmpty())
            text += QStringLiteral("\r以下编码 ") + missing.join(QLatin1Char(',')) +
                    QStringLiteral(" 在系统中的基本商品资料不存在，无法导入!");
        if (!present.isEmpty())
            text += QStringLiteral("\r以下编码 ") + present.join(QLatin1Char(',')) + QStringLiteral(" 已经存在，不能重复导入!");
        ui::MsgBox(text, ui::vbInformation);
    } catch (const std::exception& e) {
        // Reached when a step raised: rows imported before it stay in the target, and the closing
        // message with the count is not shown.
        logError("GridCopySrcToDst", e);
    }
}

void GridSelSrcToDst(grid::GridModel* src, grid::GridModel* dst, bool allRows, bool remove, long /*unused*/)
{
    if (!src || !dst)
        return;
    try {
        const std::vector<std::pair<int, int>> cols = sharedColumns(src, dst);
        if (src->SelectedRows() == 0)
            return;
        const std::vector<int> rows = src->SelectedRowList();
        const int srcCode = requiredCol(src, QStringLiteral("Code"));
        const int dstCode = requiredCol(dst, QStringLiteral("Code"));
        // Bottom up, because RemoveItem shifts the rows below. New rows therefore arrive in
        // reverse: with rows 2 and 5 selected, row 5 is appended first.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const int row = *it;
            const QString code = src->TextMatrix(row, srcCode);
            const int there = dst->FindRow(code, dst->FixedRows(), dstCode, false);
            if (there < 0) {
                // Unless allRows is set, only rows below outline level 0 that have no children
                // move, so headings stay behind.
                bool move = allRows;
                if (!move && src->RowOutlineLevel(row) != 0) {
                    grid::GridNode node = src->GetNode(row);
                    move = !node || node.Children() == 0;
                }
                if (!move)
                    continue;
                dst->SetRows(dst->Rows() + 1);
                const int target = dst->Rows() - 1;
                copyCells(src, row, dst, target, cols);
                // The origin by its code (or ID), which stays true when rows
                // of the first list are removed.
                if (dst->Cols() > 1)
                    dst->SetCell(grid::cpData, originLink(src, row, srcCode), target, 1);
                // Done after the copy and the link, which both still read this row. A hidden row
                // is shown again by GridSelDstToSrc, a removed one is rebuilt there.
                if (remove)
                    src->RemoveItem(row);
                else
                    src->SetRowHidden(row, true);
            } else {
                // The code is already in the target, so that row is shown again instead of being
                // added twice.
                dst->SetRowHidden(there, false);
                if (remove)
                    src->RemoveItem(row);
            }
        }
    } catch (const std::exception& e) {
        logError("GridSelSrcToDst", e);
    }
}

void GridSelDstToSrc(grid::GridModel* dst, grid::GridModel* src, long /*unused*/)
{
    if (!src || !dst)
        return;
    try {
        // Raised only to reach the handler below, so an empty selection is logged here, whereas
        // GridSelSrcToDst just returns.
        if (dst->SelectedRows() == 0)
            rt::Raise(rt::errBadIndex, QStringLiteral("没有选中行"));
        const std::vector<int> rows = dst->SelectedRowList();
        const std::vector<std::pair<int, int>> back = sharedColumns(dst, src);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const int row = *it;
            // The link sits in column 1, so a grid with a single column has none. A row without a
            // link is only removed from the target.
            const QString link = dst->Cols() > 1 ? dst->Cell(grid::cpData, row, 1).toString() : QString();
            const int origin = findOrigin(src, link);
            if (origin >= 0) {
                src->SetRowHidden(origin, false);
            } else if (!link.isEmpty()) {
                // The origin was removed from the first list: it comes back
                // at its end.
                src->SetRows(src->Rows() + 1);
                // Only columns known to both grids come back; the other cells of the rebuilt row
                // are not filled here.
                copyCells(dst, row, src, src->Rows() - 1, back);
            }
            dst->RemoveItem(row);
        }
    } catch (const std::exception& e) {
        logError("GridSelDstToSrc", e);
    }
}
