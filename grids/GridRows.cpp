/*
 * Deletes selected grid rows together with their records, removes rows from the grid alone, and
 * saves a new record as a new row. A delete runs through deleteRows in a fixed order: ShowDelMsg
 * asks, planDelete checks and collects identifiers, deleteInDatabase changes the tables in one
 * transaction, and removeFromGrid follows only when that succeeded. The planned row indices hold
 * until that last step because none of the steps here takes a row out earlier. Two things outlive
 * a call: the recalculation hook and the row mark picture.
 */
#include "grids/GridRows.h"
#include "core/ErrorLog.h"
#include "grids/GridRowGoods.h"
#include "grids/GridLoad.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "trees/GroupTree.h"
#include <QImage>
#include <algorithm>
#include <set>
#include <utility>

namespace {

const char* const kModule = "mdlGridEx";
// Limits what a confirmation shows, not what is acted on: with 12 rows selected, 8 are listed and
// the selection handed on still holds all 12.
constexpr int kListedRows = 8;
constexpr int kTimeout = 600;

// The record identifier a row stands for when its order number is written:
// its goods line's ID, else RowData, else the leading number of the ID cell.
long rowRecordID(const grid::GridModel* g, int row, int idCol)
{
    // A goods line decides alone: its ID is returned as it is, without a look at RowData or the ID
    // cell.
    if (GoodsLinePtr line = GoodsLines().RowLine(*g, row))
        return line->ID();
    long id = 0;
    // A row object is not a number, so RowData is read as an identifier only when the row holds no
    // object.
    if (!g->HasRowObject(row)) {
        const QVariant data = g->RowData(row);
        if (data.isValid() && !data.isNull())
            id = long(rt::CLng(rt::Val(data.toString())));
    }
    // Column 0 holds the row number, so an ID column found there is not read as an identifier.
    // When no source gives a number the result stays 0, and the renumbering skips such a row.
    if (id == 0 && idCol > 0)
        id = long(rt::CLng(rt::Val(g->TextMatrix(row, idCol))));
    return id;
}

struct DeleteRow {
    int row = 0;
    long id = 0;
    long objID = 0; // the equipment of an equipment sheet row
};

// What one delete needs: the rows with their identifiers, checked before the
// database is touched. ok false with the reason (told already when empty).
struct DeletePlan {
    bool ok = false;
    QString reason;
    std::vector<DeleteRow> rows;
};

// Walks the selected rows without changing the grid or the database and stops at the first one
// that rules the delete out, so one bad row refuses the whole selection. Totals rows are passed
// over and do not enter the plan.
DeletePlan planDelete(grid::GridModel* g, const std::vector<int>& rows, bool noSysCheck, bool wholeNumberID,
                      bool readObjID)
{
    DeletePlan plan;
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    const int sysCol = g->ColIndex(QStringLiteral("IsSys"));
    const int objCol = g->ColIndex(QStringLiteral("ObjID"));
    if (idCol < 0) {
        plan.reason = QStringLiteral("表格中没有ID列");
        return plan;
    }
    for (int r : rows) {
        if (g->IsTotalsRow(r))
            continue; // no record, and the totals stay under the lines
        if (!noSysCheck && sysCol > 0) {
            // An empty flag is a row the operator made (the field was never
            // set); any other text must read as a truth value.
            const QString flag = g->TextMatrix(r, sysCol).trimmed();
            if (!flag.isEmpty()) {
                bool isSys = false;
                try {
                    isSys = rt::CBool(flag);
                } catch (const rt::Error&) {
                    // The exception has become a reason in the plan, so the global error state is
                    // emptied and later code does not find a stale error.
                    rt::Err().Clear();
                    plan.reason = QStringLiteral("第%1行的系统数据标志无效：%2").arg(r).arg(flag);
                    return plan;
                }
                if (isSys) {
                    ui::MsgBox(QStringLiteral("不能删除系统初始化数据！"), ui::vbExclamation);
                    plan.reason.clear();
                    return plan;
                }
            }
        }
        DeleteRow d;
        d.row = r;
        const QString idText = g->TextMatrix(r, idCol).trimmed();
        // The strict reading refuses the plan when CLng rejects the text, naming the row. The
        // other reading goes through Val, which takes the leading number: "12a" gives 12 and an
        // empty cell gives 0.
        if (wholeNumberID) {
            try {
                d.id = long(rt::CLng(idText));
            } catch (const rt::Error&) {
                rt::Err().Clear();
                plan.reason = QStringLiteral("第%1行的ID不是数字：%2").arg(r).arg(idText);
                return plan;
            }
        } else {
            d.id = long(rt::CLng(rt::Val(idText)));
        }
        if (readObjID && objCol >= 0)
            d.objID = long(rt::CLng(rt::Val(g->TextMatrix(r, objCol))));
        plan.rows.push_back(d);
    }
    plan.ok = true;
    return plan;
}

// Deletes the planned rows (and their children) and writes the order numbers
// the remaining rows will have, all in one transaction. Empty on success,
// else the reason.
QString deleteInDatabase(grid::GridModel* g, db::Connection* c, const QString& table, const QString& childTable,
                         const std::vector<DeleteRow>& rows)
{
    // Both names are joined into SQL text, so they are checked before any statement is built. A
    // null childTable means that there are no children, while an empty one still has to pass the
    // check.
    if (!db::Connection::IsValidDatabaseName(table))
        return QStringLiteral("表名无效: ") + table;
    if (!childTable.isNull() && !db::Connection::IsValidDatabaseName(childTable))
        return QStringLiteral("表名无效: ") + childTable;
    // Only a table that keeps an order number is renumbered.
    bool hasOrderNo = false;
    {
        // The condition matches no record; the query is run only to learn whether the table has
        // the field.
        db::RecordsetPtr probe = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
        if (!probe)
            return c->LastError();
        hasOrderNo = probe->HasField(QStringLiteral("OrderNo"));
    }
    std::set<int> gone;
    for (const DeleteRow& d : rows)
        gone.insert(d.row);

    // From here each early return leaves the scope without Commit. The promise that a failed
    // delete changes nothing rests on this, so no statement that writes may move above it.
    db::Transaction tx(*c);
    const QString del = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?");
    const QString delChild = childTable.isNull() ? QString() : QStringLiteral("Delete From ") + childTable + QStringLiteral(" Where ObjID =?");
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!c->Execute(del, {QVariant(qint64(it->id))}, kTimeout))
            return c->LastError();
        if (!delChild.isEmpty() && !c->Execute(delChild, {QVariant(qint64(it->id))}, kTimeout))
            return c->LastError();
    }
    if (hasOrderNo) {
        ui::ProgressScope progress(QStringLiteral("正在更新 序号"));
        const int idCol = g->ColIndex(QStringLiteral("ID"));
        const QString upd = QStringLiteral("update ") + table + QStringLiteral(" set OrderNo=? where id=?");
        // An empty grid would give a span of 0, and the progress calculation divides by it.
        const int span = std::max(1, g->Rows() - g->FixedRows());
        int removedAbove = 0, k = 0;
        // Each remaining row gets the index it will have once the planned rows are gone. With one
        // fixed row, data rows 1 to 5 and rows 2 and 4 deleted, row 1 writes 1, row 3 writes 3 - 1
        // = 2 and row 5 writes 5 - 2 = 3. removeFromGrid later arrives at the same numbers by
        // counting the rows that are left.
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            ++k;
            if (gone.count(r)) {
                ++removedAbove;
                continue;
            }
            if (g->IsTotalsRow(r))
                continue;
            const long id = rowRecordID(g, r, idCol);
            // An identifier of 0 means that the row stands for no record, so there is nothing to
            // update.
            if (id != 0 && !c->Execute(upd, {QVariant(r - removedAbove), QVariant(qint64(id))}, kTimeout))
                return c->LastError();
            ui::MainShell().ProgressValue(std::min(100, k * 100 / span));
        }
    }
    // An empty return value means success, so a failed commit without an error text needs words of
    // its own.
    if (!tx.Commit())
        return c->LastError().isEmpty() ? QStringLiteral("事务提交失败") : c->LastError();
    return {};
}

// After the database took the delete: the rows leave the grid, the rest is
// renumbered in column 0 and the goods lines get their new order numbers.
void removeFromGrid(grid::GridModel* g, const std::vector<DeleteRow>& rows)
{
    // The caller may already have switched redrawing off, so the former state is put back instead
    // of simply switching it on.
    const bool redraw = g->Redraw();
    g->SetRedraw(false);
    // Rows leave from the bottom up, which relies on the plan being in ascending order. With rows
    // 2 and 4 planned, removing 2 first would turn row 4 into row 3 and the wrong row would go
    // next.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        g->RemoveItem(it->row);
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (g->IsTotalsRow(r))
            continue;
        if (g->FixedCols() > 0)
            g->SetTextMatrix(r, 0, QString::number(r));
        if (GoodsLinePtr line = GoodsLines().RowLine(*g, r))
            line->SetOrderNo(r);
    }
    g->SetRedraw(redraw);
}

// The common path of GridDelFromDB and GridDelFromDBEx. The name in function goes only into the
// error log, and afterGrid runs last, when the rows have left the grid. Reasons are logged and
// shown here, so callers get a bare failure and need not report it again.
Result deleteRows(const char* function, grid::GridModel* g, db::Connection* c, const QString& table,
                  const QString& childTable, bool noSysCheck, bool wholeNumberID, int typeID,
                  const std::function<void()>& afterGrid)
{
    if (!g)
        return Result::Fail();
    QString text;
    std::vector<int> rows;
    if (!ShowDelMsg(g, text, 0, rows))
        return Result::Fail();
    const bool equipment = typeID == 5106;
    DeletePlan plan = planDelete(g, rows, noSysCheck, wholeNumberID, equipment);
    QString why = plan.reason;
    if (plan.ok) {
        if (!c)
            why = QStringLiteral("没有数据库连接");
        else
            why = deleteInDatabase(g, c, table, childTable, plan.rows);
        if (why.isEmpty()) {
            // The recalculation waits for the commit, so that the deleted sheets no longer count.
            // It uses the ObjID values kept in the plan; a grid without that column gives 0 for
            // each row.
            if (equipment)
                for (const DeleteRow& d : plan.rows)
                    CalcEquipSBAmount(d.objID, typeID, 0);
            removeFromGrid(g, plan.rows);
            if (afterGrid)
                afterGrid();
            return Result::Ok();
        }
    }
    if (why.isEmpty())
        return Result::Fail(); // refused, and told
    WriteErrorLog(kModule, QString::fromLatin1(function), QStringLiteral("strTablName:=") + table, why);
    ui::MsgBox(QStringLiteral("删除失败：") + why, ui::vbExclamation);
    return Result::Fail();
}

// The rows below each selected outline row that belong to it join the selection.
void selectChildRows(grid::GridModel* g)
{
    // The list is taken before the selection grows, so rows added below do not start a scan of
    // their own. They need none, since the scan from the outer row already covers deeper levels.
    // For a selected outline row of level 1, level 2 headings and plain rows join until the next
    // heading of level 1 or 0.
    const std::vector<int> rows = g->SelectedRowList();
    for (int r : rows) {
        if (!g->IsSubtotal(r))
            continue;
        const int level = g->RowOutlineLevel(r);
        for (int k = r + 1; k < g->Rows(); ++k) {
            if (g->IsSubtotal(k) && g->RowOutlineLevel(k) <= level)
                break;
            if (!g->IsSelected(k))
                g->SetIsSelected(k, true);
        }
    }
}

QImage makeRowMarkPicture()
{
    // A small red flag on a dark staff.
    QImage img(12, 12, QImage::Format_ARGB32);
    // A new QImage of this size holds undefined pixels until it is filled.
    img.fill(Qt::transparent);
    for (int y = 1; y < 12; ++y)
        img.setPixel(2, y, qRgb(64, 64, 64));
    // The flag narrows away from row 4: there it is 7 pixels wide (x 3 to 9), in row 1 it is 7 - 6
    // = 1 and in row 6 it is 7 - 4 = 3.
    for (int y = 1; y < 7; ++y)
        for (int x = 3; x < 3 + (7 - std::abs(y - 4) * 2) && x < 12; ++x)
            img.setPixel(x, y, qRgb(220, 30, 30));
    return img;
}

// The hook lives inside the function, so it is constructed on first use and can be installed even
// while other static objects are still being set up.
CalcEquipSBAmountFn& equipHook()
{
    static CalcEquipSBAmountFn fn;
    return fn;
}

} // namespace

const QImage& RowMarkPicture()
{
    // Drawn on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QImage img = makeRowMarkPicture();
    return img;
}

bool ShowDelMsg(grid::GridModel* g, QString& text, int /*col*/, std::vector<int>& rows)
{
    try {
        const int count = g->SelectedRows();
        if (count == 0)
            return false;
        // The count of selected rows can be above zero although the grid has only fixed rows,
        // hence this second test.
        if (g->Rows() <= g->FixedRows()) {
            ui::MsgBox(QStringLiteral("没有选中行，无法删除!"), ui::vbExclamation);
            return false;
        }
        const std::vector<int> selected = g->SelectedRowList();
        const int lastCol = std::min(10, g->Cols() - 1);
        QString list;
        for (int i = 0; i < int(selected.size()) && i < kListedRows; ++i) {
            QString line;
            for (int c = g->FixedCols(); c <= lastCol; ++c)
                if (!g->ColHidden(c))
                    line += QLatin1Char(' ') + g->TextMatrix(selected[size_t(i)], c);
            list += line + QLatin1Char('\r');
        }
        QString message = text.isEmpty() ? QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + QString(25, QLatin1Char(' '))
                                         : text + QString(9, QLatin1Char(' '));
        message += QStringLiteral("\r\r") + list;
        // text is both input and output: the heading has been used by now, and the list replaces
        // it before the question is asked, so the caller has it after a No as well. rows is filled
        // only after a Yes.
        text = list;
        if (ui::MsgBox(message, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return false;
        rows = selected;
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("ShowDelMsg"), QString(), rt::Err().Description);
        // An exception counts as a refusal, so a delete does not go ahead on a confirmation that
        // could not be shown.
        return false;
    }
}

Result GridDelFromDB(grid::GridModel* g, db::Connection* c, const QString& table, bool noSysCheck, bool updateSum,
                     int typeID)
{
    std::function<void()> after;
    // deleteRows calls this only after a successful delete, when the rows are gone, so the totals
    // row is refreshed from what remains.
    if (updateSum)
        after = [g] { GridUpdateSumRow(g); };
    return deleteRows("GridDelFromDB", g, c, table, QString(), noSysCheck, false, typeID, after);
}

Result GridDelFromDBEx(grid::GridModel* g, db::Connection* c, const QString& table, const QString& childTable,
                       bool noSysCheck)
{
    // A null name would mean a table without children and skip the name check in deleteInDatabase.
    // Turning it into an empty one makes a missing child table go through that check.
    return deleteRows("GridDelFromDBEx", g, c, table, childTable.isNull() ? QStringLiteral("") : childTable, noSysCheck,
                      true, 0, {});
}

bool GridDelSelRows(grid::GridModel* g, const QString& title, int textCol)
{
    if (!g || g->Editable() == grid::edNone)
        return false;
    if (g->SelectedRows() == 0)
        return false;
    if (g->Row() < g->FixedRows()) {
        ui::MsgBox(QStringLiteral("请选定要删除的行！"), ui::vbExclamation);
        return false;
    }
    bool removed = false;
    try {
        const std::vector<int> selected = g->SelectedRowList();
        QString list;
        for (int i = 0; i < int(selected.size()) && i < kListedRows; ++i) {
            const int r = selected[size_t(i)];
            QString line;
            // Any textCol that is not a data column of this grid, negative or too large ones
            // included, falls back to the text of the whole row from column 1.
            if (textCol != 0 && textCol > 0 && textCol < g->Cols())
                line = g->TextMatrix(r, textCol);
            else if (g->Cols() > 1)
                line = g->Cell(grid::cpText, r, 1, r, g->Cols() - 1).toString();
            list += line + QLatin1Char('\r');
        }
        if (int(selected.size()) > kListedRows)
            list += QStringLiteral("...\r");
        QString message = title.isEmpty() ? QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' '))
                                          : title + QString(9, QLatin1Char(' '));
        message += QStringLiteral("\r\r") + list;
        // The selection grows after the message was built but before the question, so child rows
        // are not listed, yet they are already selected while the operator decides. A No removes
        // nothing, and the selection is cut back below.
        selectChildRows(g);
        if (ui::MsgBox(message, ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
            const std::vector<int> doomed = g->SelectedRowList();
            const bool redraw = g->Redraw();
            g->SetRedraw(false);
            // Bottom up, as in removeFromGrid, so the indices still to come stay right. A totals
            // row may have joined through its heading and is left out here.
            for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
                if (!g->IsTotalsRow(*it))
                    g->RemoveItem(*it);
            g->SetRedraw(redraw);
            removed = true;
        }
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
    // Back to a selection of the current row only.
    for (int r : g->SelectedRowList())
        if (r != g->Row())
            g->SetIsSelected(r, false);
    // Removing rows can leave the current row outside the data rows, and then no selection is set.
    if (g->Row() >= g->FixedRows() && g->Row() < g->Rows())
        g->SetRowSel(g->Row());
    return removed;
}

// Works in two phases: the record is saved in a transaction, then the grid gets its row. Up to the
// commit a failure returns -1 and leaves the grid alone. After it the record exists, so the later
// steps swallow their errors and still return a row.
int GridSaveNewRows(grid::GridModel* g, int relation, db::Connection* c, const QString& table, const QString& field,
                    const QVariant& value, int position)
{
    if (!g || !c)
        return -1;
    const auto fail = [&](const QString& why) {
        WriteErrorLog(kModule, QStringLiteral("GridSaveNewRows"), QStringLiteral("strTablName:=") + table, why);
        return -1;
    };
    if (!db::Connection::IsValidDatabaseName(table))
        return fail(QStringLiteral("表名无效: ") + table);
    if (position == 0)
        position = g->Row();

    // The new identifier and the record are one step for every workstation.
    long newID = 0;
    // Declared outside the transaction block because the saved record is read once more when the
    // new row is filled.
    db::RecordsetPtr rs;
    {
        db::Transaction tx(*c);
        // The lock has to come before GetNewID; otherwise two workstations could read the same
        // number and both try to use it.
        if (!LockNewID(c, table))
            return fail(c->LastError());
        newID = GetNewID(c, table);
        if (newID < 1)
            return fail(c->LastError());
        rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
        if (!rs)
            return fail(c->LastError());
        try {
            rs->AddNew();
            rs->SetValue(QStringLiteral("ID"), qint64(newID));
            // The record takes the place after the given row: a position of 4 stores OrderNo 5.
            if (rs->HasField(QStringLiteral("OrderNo")))
                rs->SetValue(QStringLiteral("OrderNo"), position + 1);
            if (!field.isEmpty())
                rs->SetValue(field, value);
            rs->Update();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            const QString why = rt::Err().Description;
            rt::Err().Clear();
            return fail(why);
        }
        if (!tx.Commit())
            return fail(c->LastError());
    }

    int row = -1;
    try {
        // Without a current data row there is no node to relate to, so the row goes in directly
        // below the fixed rows as an outline row of level 0.
        if (g->Rows() == g->FixedRows() || g->Row() < g->FixedRows()) {
            row = g->AddItem(QString(), g->FixedRows());
            g->SetIsSubtotal(row, true);
            g->SetRowOutlineLevel(row, 0);
        } else {
            grid::GridNode node = position < g->Rows() ? g->GetNode(position) : grid::GridNode();
            if (node) {
                grid::GridNode added = node.AddNode(relation, QString());
                if (added)
                    row = added.Row();
            }
            // Still -1 when the position has no node or the node refused the new one; the row then
            // goes to the end.
            if (row < 1) {
                g->SetRows(g->Rows() + 1);
                row = g->Rows() - 1;
            }
        }
    } catch (const std::exception&) {
        // The record is committed by now, so a failed tree insert falls back to a plain row at the
        // end instead of reporting that nothing was saved.
        rt::Err().Clear();
        g->SetRows(g->Rows() + 1);
        row = g->Rows() - 1;
    }
    // Check boxes start unchecked. This runs before RefreshGridRowByRs so that values from the
    // record are not overwritten.
    for (int col = g->FixedCols(); col < g->Cols(); ++col)
        if (g->ColDataType(col) == grid::dtBoolean)
            g->SetCellChecked(row, col, false);
    try {
        rs->MoveFirst();
        RefreshGridRowByRs(g, rs.get(), row);
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
    // Set even when filling the row failed, because rowRecordID can later find the record through
    // this value.
    g->SetRowData(row, qint64(newID));
    if (g->Cols() > 0)
        g->SetTextMatrix(row, 0, QString::number(row));
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    if (idCol > 0)
        g->SetTextMatrix(row, idCol, QString::number(newID));
    return row;
}

void GridSetRowMark(grid::GridModel* g, int row, int mark)
{
    if (!g || row < 0 || row >= g->Rows() || g->Cols() < 1)
        return;
    // A null image clears the cell, so any mark other than 1 removes the picture.
    g->SetCell(grid::cpPicture, mark == 1 ? QVariant(RowMarkPicture()) : QVariant(QImage()), row, 0);
}

CalcEquipSBAmountFn SetCalcEquipSBAmount(CalcEquipSBAmountFn fn)
{
    return std::exchange(equipHook(), std::move(fn));
}

void CalcEquipSBAmount(long equipID, int gridType, long skipSheetID)
{
    // Calling an empty std::function throws, so the hook is tested first and nothing happens while
    // none is installed.
    if (equipHook())
        equipHook()(equipID, gridType, skipSheetID);
}
