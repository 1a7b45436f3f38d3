/*
 * Fills a grid with outline rows from database tables, using the grid itself as the only record of
 * what is loaded. LoadGridIndex stores each record's ID in RowData and puts a marked placeholder
 * under it; a later call for that node reads both to decide whether to query and for which parent.
 * LoadGridChild hangs rows of another table under nodes marked as having no children of their own.
 * LoadGridIndexEx instead loads both levels in one run. Failures inside the loaders are raised as
 * exceptions, which each loader catches and logs.
 */
#include "grids/GridTree.h"
#include "core/ErrorLog.h"
#include "grids/GridLoad.h"
#include "grids/GridRedraw.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <cmath>
#include <vector>

namespace {

const char* const kModule = "mdlGridEx";

// The placeholder marks of a node whose children are not loaded.
constexpr qint64 kChildrenInTable = -2;
constexpr qint64 kNoChildren = -1;
constexpr int kPlaceholderHeight = 2;

// A step whose bad grid index or missing field is passed over; any other
// error ends the operation.
template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        if (e.number() != rt::errBadIndex && e.number() != rt::errItemNotFound)
            throw;
    }
}

// Table and field names are joined into the statement text, where a parameter cannot stand, so
// they must pass this check before the SQL is built.
void checkName(const QString& name)
{
    if (!db::Connection::IsValidDatabaseName(name))
        rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("名称无效：") + name);
}

// Turns a missing connection or a failed statement into an exception, so callers can use the
// returned set without testing it.
db::RecordsetPtr open(db::Connection* c, const QString& sql, const QVariantList& params = {})
{
    if (!c)
        rt::Raise(rt::errObjectNotSet);
    db::RecordsetPtr rs = c->OpenRecordset(sql, params);
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError());
    return rs;
}

// The leading-number value of a value's text, as a whole number.
qint64 idOf(const QVariant& v) { return std::llround(rt::Val(rt::CStr(v))); }

// The grid columns (FixedCols on) whose key names a field of the set.
std::vector<int> columnMap(const grid::GridModel* g, const db::Recordset& rs)
{
    // Worked out once per record set, so that each record visits only the columns it can fill.
    std::vector<int> cols;
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        const QString key = g->ColKey(c);
        if (!key.isEmpty() && rs.HasField(key))
            cols.push_back(c);
    }
    return cols;
}

void writeRecord(grid::GridModel* g, int r, const std::vector<int>& cols, const db::Recordset& rs)
{
    // Each cell is its own step: a column that cannot be written leaves the rest of the record
    // intact.
    for (int c : cols)
        step([&] { g->SetTextMatrix(r, c, rt::CStr(rs.Value(g->ColKey(c)))); });
}

// Real rows keep their record's ID in RowData, so -1 and -2 are reserved for placeholders.
// LoadGridIndex accepts both marks, LoadGridChild only -1.
bool isPlaceholder(const grid::GridModel* g, int r, bool minusTwoToo)
{
    const QVariant d = g->RowData(r);
    if (!d.isValid() || d.isNull())
        return false;
    const qint64 v = idOf(d);
    return v == kNoChildren || (minusTwoToo && v == kChildrenInTable);
}

// The parent's row, identifier and the level of its children.
struct Parent {
    int row = -1;
    qint64 id = 0;
    int level = 0;
};
// The node must be valid and its RowData must hold the record's ID. A parent at level 1 gives
// level 2 for its children.
Parent parentOf(grid::GridModel* g, const grid::GridNode& node)
{
    Parent p;
    p.row = node.Row();
    p.id = idOf(g->RowData(p.row));
    p.level = g->RowOutlineLevel(p.row) + 1;
    return p;
}

void logFailure(const char* proc, const std::exception& e)
{
    // Err is filled first because the log call takes its description from there.
    rt::Err().Set(e);
    WriteErrorLog(kModule, QString::fromLatin1(proc), QString(), rt::Err().Description);
}

} // namespace

void LoadGridIndex(grid::GridModel* g, db::Connection* c, const QString& table, const grid::GridNode& parent)
{
    if (!g)
        return;
    ui::ProgressScope progress(QStringLiteral("开始加载数据"));
    GridRedrawOff redraw(g, GridRedrawOff::TurnOn);
    try {
        checkName(table);
        g->SetOutlineCol(1);
        g->SetOutlineBar(4);
        QString sql;
        QVariantList params;
        int level = 0;
        grid::GridNode node = parent;
        // An invalid node stands for the top level: ParentID 0 and outline level 0.
        if (!node.IsValid()) {
            sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID= 0 ");
        } else {
            if (node.Children() >= 1) {
                const int first = node.GetNode(grid::ntFirstChild).Row();
                // Only the first child is examined. A real row there ends the call, so opening a
                // node again adds no duplicates.
                if (!isPlaceholder(g, first, true))
                    return; // loaded already
                // Removed before the query, so a node whose query finds nothing is left without a
                // child and a later call queries again.
                g->RemoveItem(first);
            }
            const Parent p = parentOf(g, node);
            level = p.level;
            sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID=?");
            params << p.id;
        }
        db::RecordsetPtr rs = open(c, sql, params);
        if (rs->RecordCount() < 1)
            return;
        const std::vector<int> cols = columnMap(g, *rs);
        // Run once for each loaded record; only its row count is used, to choose the placeholder's
        // mark.
        const QString probe = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID =? Order By OrderNo ");
        for (; !rs->Eof(); rs->MoveNext()) {
            // The top level goes in at the first data row, children as the last child.
            g->SetRow(node.IsValid() ? node.Row() : g->FixedRows() - 1);
            const int r = GridInsertNodeRow(g, grid::ntLastChild, 0);
            step([&] { g->SetRowOutlineLevel(r, level); });
            step([&] { g->SetTextMatrix(r, 0, QString::number(r)); });
            writeRecord(g, r, cols, *rs);
            // Not wrapped in a step: without an ID the node could not be opened later, so a
            // missing field ends the load.
            const qint64 id = idOf(rs->Value(QStringLiteral("ID")));
            g->SetRowData(r, id);
            g->SetIsSubtotal(r, true);
            g->SetIsCollapsed(r, grid::outlineCollapsed);
            g->SetRow(r);
            db::RecordsetPtr kids = c->OpenRecordset(probe, QVariantList{id});
            if (!kids)
                rt::Raise(rt::errDatabase, c->LastError());
            // The placeholder gives the collapsed node a child, so that it can be opened before
            // its children are read. A record with three children gets -2, one with none gets -1.
            const int ph = GridInsertNodeRow(g, grid::ntFirstChild, r);
            g->SetRowHeight(ph, kPlaceholderHeight);
            g->SetRowData(ph, kids->RecordCount() > 0 ? kChildrenInTable : kNoChildren);
        }
    } catch (const std::exception& e) {
        logFailure("LoadGridIndex", e);
    }
}

void LoadGridChild(grid::GridModel* g, db::Connection* c, const QString& table, const grid::GridNode& parent,
                   const QString& linkField, const QString& condition)
{
    if (!g)
        return;
    ui::ProgressScope progress(QStringLiteral("开始加载数据"));
    GridRedrawOff redraw(g, GridRedrawOff::TurnOn);
    try {
        if (!parent.IsValid())
            return;
        checkName(table);
        checkName(linkField);
        if (const grid::GridNode first = parent.GetNode(grid::ntFirstChild); first.IsValid()) {
            // A -2 mark is not accepted here, as it means child groups that LoadGridIndex has yet
            // to load under this node.
            if (!isPlaceholder(g, first.Row(), false))
                return; // members or child groups are there, or still to come
            g->RemoveItem(first.Row());
        }
        const Parent p = parentOf(g, parent);
        QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + linkField + QStringLiteral("=?");
        // The condition follows And directly, so one with an Or at its top level needs its own
        // parentheses; it must not bring an ordering, because Order By is added after it.
        if (!condition.trimmed().isEmpty())
            sql += QStringLiteral(" And ") + condition;
        sql += QStringLiteral(" Order By OrderNo");
        db::RecordsetPtr rs = open(c, sql, {p.id});
        if (rs->RecordCount() < 1)
            return;
        const std::vector<int> cols = columnMap(g, *rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Inserting moves on from the parent, so the parent is made current again for each
            // record.
            g->SetRow(parent.Row());
            const int r = GridInsertNodeRow(g, grid::ntLastChild, 0);
            step([&] { g->SetRowOutlineLevel(r, p.level); });
            step([&] { g->SetTextMatrix(r, 0, QString::number(r)); });
            writeRecord(g, r, cols, *rs);
            // Unlike in LoadGridIndex, a missing ID field is passed over: these rows are leaves,
            // and no later load starts from them here.
            step([&] { g->SetRowData(r, idOf(rs->Value(QStringLiteral("ID")))); });
            g->SetIsSubtotal(r, true);
        }
        g->SetRow(parent.Row());
    } catch (const std::exception& e) {
        logFailure("LoadGridChild", e);
    }
}

void LoadGridIndexEx(grid::GridModel* g, db::Connection* c, const QString& parentSql, QString& childSql,
                     const QString& linkField, const QString& keyField, bool quote)
{
    if (!g)
        return;
    ui::ProgressScope progress(QStringLiteral("开始加载数据"));
    // Lower-casing lets the search for "where" below ignore letter case. It affects the whole
    // statement, including any text literals in it.
    childSql = childSql.toLower();
    try {
        checkName(linkField);
        g->SetOutlineCol(1);
        g->SetOutlineBar(4);
        db::RecordsetPtr rs = open(c, parentSql);
        const int total = rs->RecordCount();
        if (total < 1)
            return;
        const std::vector<int> cols = columnMap(g, *rs);
        // Decides how the link condition is joined: And after an existing where, otherwise Where.
        // The statement must therefore end at a point where a condition can follow.
        const bool hasWhere = childSql.contains(QLatin1String("where"));
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++n;
            int r = 0;
            {
                // The block ends this redraw hold once the parent row is complete, before its
                // children are loaded and events are processed.
                GridRedrawOff redraw(g, GridRedrawOff::TurnOn);
                r = g->AddItem();
                step([&] { g->SetRowOutlineLevel(r, 0); });
                step([&] { g->SetTextMatrix(r, 0, QString::number(r)); });
                g->SetIsSubtotal(r, true);
                writeRecord(g, r, cols, *rs);
                step([&] { g->SetRowData(r, idOf(rs->Value(QStringLiteral("ID")))); });
            }
            // The key is a value of the table, never statement text: a literal.
            const QVariant keyValue = rs->Value(keyField);
            const QString text = rt::CStr(keyValue);
            bool plainNumber = false;
            text.toDouble(&plainNumber);
            // Key text 12 goes in as the number 12, or as a quoted literal when quote is set; A12
            // and an empty key are quoted either way.
            const QString key = quote || !plainNumber ? db::Connection::Quote(text) : text;
            const QString sql = childSql + (hasWhere ? QStringLiteral(" And ") : QStringLiteral(" Where ")) + linkField +
                                QStringLiteral(" = ") + key;
            LoadGridBySQL(g, c, sql, false, 1, true);
            // Pending events are handled between parents, so other handlers of the program can run
            // before the loop goes on.
            QCoreApplication::processEvents();
            // The first of three parents gives 33, the last gives 100.
            progress.SetValue(int(std::lround(n * 100.0 / total)));
        }
    } catch (const std::exception& e) {
        logFailure("LoadGridIndexEx", e);
    }
}

void GridDelNoChild(grid::GridModel* g)
{
    if (!g)
        return;
    GridRedrawOff redraw(g, GridRedrawOff::TurnOn);
    try {
        // Walks from the bottom up, so a removal does not shift rows still to be tested. A
        // placeholder counts as a child, so a node that still has one stays.
        for (int r = g->Rows() - 1; r >= g->FixedRows(); --r)
            if (g->RowOutlineLevel(r) == 0 && g->GetNode(r).Children() == 0)
                g->RemoveItem(r);
        // Removals have moved the rows below them, so the numbers are written anew.
        for (int i = g->FixedRows(); i < g->Rows(); ++i)
            g->SetTextMatrix(i, 0, QString::number(i));
    } catch (const std::exception& e) {
        logFailure("GridDelNoChild", e);
    }
}

void GridSelChildRows(grid::GridModel* g, bool value)
{
    if (!g)
        return;
    rt::PassOver([&] {
        // Marking rows changes the selection being walked: take it first.
        const std::vector<int> rows = g->SelectedRowList();
        // The list may hold a node together with its own descendants; marking those twice to the
        // same value changes nothing.
        for (int r : rows)
            GridSelNodeChildren(g, r, value);
    });
}

void GridSelNodeChildren(grid::GridModel* g, int row, bool value)
{
    if (!g)
        return;
    // Each level of the recursion has its own guard, so an error deep in one branch does not keep
    // its siblings from being marked.
    rt::PassOver([&] {
        if (!g->IsSubtotal(row))
            return;
        const grid::GridNode node = g->GetNode(row);
        if (!node || node.Children() < 1)
            return;
        // The node row itself is not changed, only its descendants. A row index of 0 or less ends
        // the walk over the siblings.
        for (int r = g->GetNodeRow(row, grid::ntFirstChild); r > 0; r = g->GetNodeRow(r, grid::ntNextSibling)) {
            g->SetIsSelected(r, value);
            // The whole subtree follows the node, deselection included.
            GridSelNodeChildren(g, r, value);
        }
    });
}
