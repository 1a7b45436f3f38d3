#include "grids/GridOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridRowGoods.h"
#include "grids/GridRedraw.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* const kModule = "mdlGridEx";

QString failureText(const std::exception& e)
{
    rt::Err().Set(e);
    return rt::Err().Description;
}

// The table a renumbering writes to: the given name, else the data of cell
// (1, 1); raises when it is no plain table name.
QString orderTable(const grid::GridModel* g, const QString& table)
{
    QString name = table.trimmed();
    if (name.isEmpty() && g->Rows() > 1 && g->Cols() > 1)
        name = g->Cell(grid::cpData, 1, 1).toString().trimmed();
    if (name.isEmpty())
        rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("没有指定要更新序号的表"));
    if (!db::Connection::IsValidDatabaseName(name))
        rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("表名无效：") + name);
    return name;
}

// The record identifier of a row: its goods line's ID, else RowData, else
// the "ID" cell; 0 when the row has none.
struct RowRecord {
    qint64 id = 0;
    GoodsLinePtr line;
};
RowRecord rowRecord(const grid::GridModel* g, int r, int idCol)
{
    RowRecord rec;
    if ((rec.line = GoodsLines().RowLine(*g, r))) {
        rec.id = rec.line->ID();
        return rec;
    }
    const QVariant data = g->RowData(r);
    if (data.isValid() && !data.isNull())
        rec.id = std::llround(rt::Val(data.toString()));
    if (rec.id == 0 && idCol > 0)
        rec.id = std::llround(rt::Val(g->TextMatrix(r, idCol)));
    return rec;
}

// A shown row-number column is widened to hold the numbers just written;
// a hidden one (width 0) stays hidden, a wider one keeps its width.
void fitNumbers(grid::GridModel* g)
{
    const int before = g->ColWidth(0);
    if (before <= 0 || g->ColHidden(0))
        return;
    GridFitRowNoCol(g);
    if (g->ColWidth(0) < before)
        g->SetColWidth(0, before);
}

// Column 0 and, with save, OrderNo of rows from..to: every row is checked
// before anything is written; the statements run in one transaction, in the
// order of the identifiers (two stations renumbering at once then wait for
// each other instead of locking each other out). Raises on a failure.
void renumber(grid::GridModel* g, int from, int to, bool save, db::Connection* c, const QString& table)
{
    ui::ProgressScope progress(QStringLiteral("正在更新 序号"));
    const int span = to == from ? 1 : to - from;
    struct Item {
        int row;
        RowRecord rec;
    };
    std::vector<Item> items;
    items.reserve(size_t(std::max(0, to - from + 1)));
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    for (int i = from; i <= to; ++i) {
        // A totals row is no record and keeps its own texts.
        if (g->IsTotalsRow(i))
            continue;
        Item item{i, {}};
        if (save) {
            item.rec = rowRecord(g, i, idCol);
            if (item.rec.id == 0)
                rt::Raise(rt::errInvalidCall,
                          QStringLiteral("第%1行没有记录编号（还没有保存），不能更新序号").arg(i - g->FixedRows() + 1));
        }
        items.push_back(std::move(item));
    }
    if (!save) {
        int k = 0;
        for (const Item& item : items) {
            g->SetTextMatrix(item.row, 0, QString::number(item.row));
            progress.SetValue(std::min(100, int(std::lround(++k * 100.0 / span))));
        }
        fitNumbers(g);
        return;
    }
    if (!c)
        rt::Raise(rt::errObjectNotSet, QStringLiteral("没有数据库连接"));
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rec.id < b.rec.id; });
    const QString sql = QStringLiteral("update ") + table + QStringLiteral(" set OrderNo=? where id=?");
    {
        db::Transaction t(*c);
        int k = 0;
        for (const Item& item : items) {
            g->SetTextMatrix(item.row, 0, QString::number(item.row));
            // A row not stored yet has no record to number.
            if (item.rec.id > 0 && !c->Execute(sql, QVariantList{item.row, item.rec.id}, 600))
                rt::Raise(rt::errDatabase, c->LastError());
            progress.SetValue(std::min(100, int(std::lround(++k * 100.0 / span))));
        }
        if (!t.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
    }
    fitNumbers(g);
    for (const Item& item : items)
        if (item.rec.line)
            item.rec.line->SetOrderNo(item.row);
}

// The last row of the subtree of the node row r.
int subtreeEnd(const grid::GridModel* g, int r)
{
    const int level = g->RowOutlineLevel(r);
    int e = r + 1;
    while (e < g->Rows() && !(g->IsSubtotal(e) && g->RowOutlineLevel(e) <= level))
        ++e;
    return e - 1;
}

// The place of the node row r among its siblings, from 0.
int siblingIndex(grid::GridModel* g, int r)
{
    int n = 0;
    for (int s = g->GetNodeRow(r, grid::ntFirstSibling); s >= 0 && s != r; s = g->GetNodeRow(s, grid::ntNextSibling))
        ++n;
    return n;
}

// The row a position word names.
int targetRow(const grid::GridModel* g, const QString& word)
{
    const QString w = word.toLower();
    const int row = g->Row();
    if (w == QLatin1String("first") || w == QLatin1String("top"))
        return g->FixedRows();
    if (w == QLatin1String("pre") || w == QLatin1String("up"))
        return std::max(row - 1, g->FixedRows());
    if (w == QLatin1String("next") || w == QLatin1String("down"))
        return std::min(row + 1, g->Rows() - 1);
    if (w == QLatin1String("last") || w == QLatin1String("bottom"))
        return g->Rows() - 1;
    return row;
}

// Moves the current row to the target and keeps it in view.
void rowMove(grid::GridModel* g, int target)
{
    if (g->Row() < g->FixedRows() || g->Row() >= g->Rows())
        rt::Raise(rt::errBadIndex); // a fixed row stays where it is
    g->SetRowPosition(g->Row(), target);
    g->SetRow(target);
    const int col = g->Col() >= 0 && g->Col() < g->Cols() ? g->Col() : g->FixedCols();
    g->ShowCell(g->Row(), col);
    if (g->BottomRow() <= g->Row())
        g->SetTopRow(g->Row());
}

void sendKey(grid::GridModel* g, int keyCode) { g->UserKeyDown(keyCode, 0); }

// Makes the column of the key current and opens its editor; nothing when the
// grid has no such column.
void editColumn(grid::GridModel* g, const QString& key)
{
    const int c = g->ColIndex(key);
    if (c <= 0)
        return;
    g->SetCol(c);
    g->ShowCell(g->Row(), g->Col());
    g->EditCell();
}

} // namespace

bool UpdateOrderByField(grid::GridModel* g, const QString& table, const QString& field)
{
    if (!g || g->Rows() <= g->FixedRows())
        return false;
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectNotSet, QStringLiteral("没有打开的帐套"));
        if (!db::Connection::IsValidDatabaseName(table) || !db::Connection::IsValidDatabaseName(field))
            rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("表名或字段名无效：") + table + QLatin1Char('.') + field);
        const int idCol = g->ColIndex(QStringLiteral("ID"));
        if (idCol < 0)
            rt::Raise(rt::errBadIndex);
        QStringList ids;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            if (!g->IsTotalsRow(r)) // no record behind it
                ids << QString::number(rt::CLng(g->TextMatrix(r, idCol)));
        if (ids.isEmpty())
            return false;
        // The identifiers are whole numbers made here, never operator text.
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID In (") +
                                               ids.join(QLatin1Char(',')) + QStringLiteral(")  Order By ") + field);
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        db::Transaction t(*c);
        const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo= ? Where ID=?");
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext())
            if (!c->Execute(sql, QVariantList{++n, std::llround(rt::Val(rs->Value(QStringLiteral("ID")).toString()))}, 600))
                rt::Raise(rt::errDatabase, c->LastError());
        if (!t.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("UpdateOrderByField"), QString(), rt::Err().Description);
        return false;
    }
}

Result RefreshOrderNo(grid::GridModel* g, int& fromRow, int& toRow, bool save, db::Connection* c, QString& table)
{
    try {
        if (!g)
            rt::Raise(rt::errObjectNotSet);
        if (table.isEmpty() && g->Rows() > 1 && g->Cols() > 1)
            table = g->Cell(grid::cpData, 1, 1).toString();
        if (fromRow == 0)
            fromRow = g->FixedRows();
        if (toRow == 0)
            toRow = g->Rows() - 1;
        if (fromRow < 0 || toRow >= g->Rows())
            rt::Raise(rt::errBadIndex);
        renumber(g, fromRow, toRow, save, c, save ? orderTable(g, table) : table);
        return Result::Ok();
    } catch (const std::exception& e) {
        const QString why = failureText(e);
        const int number = rt::Err().Number;
        WriteErrorLog(kModule, QStringLiteral("RefreshOrderNo"), table, why);
        return Result::Fail(why, number);
    }
}

Result ProcGridMove(grid::GridModel* g, int moveKind, bool save, db::Connection* c, const QString& table)
{
    if (!g)
        return Result::Fail(rt::ErrorText(rt::errObjectNotSet), rt::errObjectNotSet);
    ui::BusyScope busy;
    GridRedrawOff redraw(g, GridRedrawOff::TurnOn);
    try {
        const int r = g->Row();
        if (r < g->FixedRows() || r >= g->Rows())
            return Result::Ok();
        grid::GridNode node = g->GetNode(r);
        if (!node)
            return Result::Ok();
        const bool known = moveKind >= grid::nmUp && moveKind <= grid::nmLast;
        const bool stays = !known || (moveKind == grid::nmUp && g->GetNodeRow(r, grid::ntPreviousSibling) < 0) ||
                           (moveKind == grid::nmDown && g->GetNodeRow(r, grid::ntNextSibling) < 0);
        if (stays) {
            if (!known && g->SelectedRows() > 0)
                g->SetRow(g->SelectedRow(0));
            return Result::Ok();
        }
        // The node's siblings with their subtrees: the rows whose places the
        // move changes, and the rows whose order numbers must follow.
        const int first = g->GetNodeRow(r, grid::ntFirstSibling);
        const int end = subtreeEnd(g, g->GetNodeRow(r, grid::ntLastSibling));
        QString tbl;
        if (save) {
            if (!c)
                rt::Raise(rt::errObjectNotSet, QStringLiteral("没有数据库连接"));
            tbl = orderTable(g, table);
            const int idCol = g->ColIndex(QStringLiteral("ID"));
            for (int i = first; i <= end; ++i)
                if (rowRecord(g, i, idCol).id == 0)
                    rt::Raise(rt::errInvalidCall,
                              QStringLiteral("第%1行没有记录编号（还没有保存），不能移动").arg(i - g->FixedRows() + 1));
        }
        const int placeBefore = siblingIndex(g, r);
        node.Move(moveKind);
        if (node.Row() == r)
            return Result::Ok();
        try {
            renumber(g, first, end, save, c, tbl);
        } catch (...) {
            // Back to its place: the grid keeps showing the table's order.
            for (int n = siblingIndex(g, node.Row()); n != placeBefore; n += n < placeBefore ? 1 : -1)
                node.Move(n < placeBefore ? grid::nmDown : grid::nmUp);
            rt::PassOver([&] { renumber(g, first, end, false, nullptr, QString()); });
            g->SetRow(node.Row());
            throw;
        }
        g->SetRow(node.Row());
        return Result::Ok();
    } catch (const std::exception& e) {
        const QString why = failureText(e);
        const int number = rt::Err().Number;
        WriteErrorLog(kModule, QStringLiteral("ProcGridMove"), QStringLiteral("MoveType = ") + QString::number(moveKind), why);
        return Result::Fail(why, number);
    }
}

bool GridReOrderNo(grid::GridModel* g, const QString& word, db::Connection* c, const QString& table)
{
    try {
        if (!g)
            rt::Raise(rt::errObjectNotSet);
        if (!c)
            rt::Raise(rt::errObjectNotSet, QStringLiteral("没有数据库连接"));
        const QString tbl = orderTable(g, table);
        const int idCol = g->ColIndex(QStringLiteral("ID"));
        const int orderCol = g->ColIndex(QStringLiteral("OrderNo"));
        if (idCol < 0 || orderCol < 0)
            rt::Raise(rt::errBadIndex, QStringLiteral("网格没有 ID 或 OrderNo 列"));
        // Every identifier is read before the row moves.
        for (int i = g->FixedRows(); i < g->Rows(); ++i)
            rt::CLng(g->TextMatrix(i, idCol));
        rowMove(g, targetRow(g, word));
        ui::ProgressScope progress(QStringLiteral("正在进行新的排序，请稍后！"));
        const QString sql = QStringLiteral("Update ") + tbl + QStringLiteral(" Set OrderNo=? Where ID=? ");
        db::Transaction t(*c);
        for (int i = g->FixedRows(); i < g->Rows(); ++i) {
            const qint32 id = rt::CLng(g->TextMatrix(i, idCol));
            if (!c->Execute(sql, QVariantList{i, id}, 600))
                rt::Raise(rt::errDatabase, c->LastError());
        }
        if (!t.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
        // The column shows the numbers once the table holds them.
        for (int i = g->FixedRows(); i < g->Rows(); ++i)
            g->SetTextMatrix(i, orderCol, QString::number(i));
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("GridReOrderNo"), QString(), rt::Err().Description);
        return false;
    }
}

bool GridGotoPos(grid::GridModel* g, const QString& word)
{
    try {
        if (!g)
            rt::Raise(rt::errObjectNotSet);
        rowMove(g, targetRow(g, word));
        GridSetRowNo(g);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("GridGotoPos"), QString(), rt::Err().Description);
        return false;
    }
}

void GridSetRowNo(grid::GridModel* g)
{
    if (!g)
        return;
    for (int i = g->FixedRows(); i < g->Rows(); ++i)
        rt::PassOver([&] { g->SetTextMatrix(i, 0, QString::number(i - g->FixedRows() + 1)); });
}

void GridKeyEnter(grid::GridModel* g, int mode)
{
    if (!g)
        return;
    try {
        if (mode == 2) {
            sendKey(g, ui::vbKeyRight);
            return;
        }
        if (mode != 0 && mode != 1)
            return;
        // Without a current data cell (a grid just filled, its rows taken
        // away) Enter has nowhere to go from.
        if (g->Row() < g->FixedRows() || g->Row() >= g->Rows() || g->Col() < 0 || g->Col() >= g->Cols())
            return;
        int next = -1;
        for (int i = g->Col() + 1; i < g->Cols(); ++i)
            if (!g->ColHidden(i)) {
                next = i;
                break;
            }
        if (next < 0) {
            sendKey(g, ui::vbKeyHome);
            if (g->Row() < g->Rows() - 1)
                sendKey(g, ui::vbKeyDown);
            return;
        }
        const QString key = g->ColKey(g->Col());
        bool nextLine = false;
        if (key == QLatin1String("CLCode")) {
            editColumn(g, QStringLiteral("Amount"));
        } else if (key == QLatin1String("Amount")) {
            if (mode == 1)
                editColumn(g, QStringLiteral("CJPrice"));
            else
                nextLine = true;
        } else if (key == QLatin1String("CJPrice")) {
            nextLine = true;
        } else {
            sendKey(g, ui::vbKeyRight);
        }
        if (!nextLine)
            return;
        if (g->Row() == g->Rows() - 1) {
            const int r = g->AddItem();
            // The new line is kept as the row's object under its interface type.
            if (GoodsLinePtr line = GoodsLines().NewLine())
                GoodsLines().SetRowLine(*g, r, line);
        }
        g->SetRow(g->Row() + 1);
        editColumn(g, QStringLiteral("CLCode"));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("GridKeyEnter"), QString(), rt::Err().Description);
    }
}
