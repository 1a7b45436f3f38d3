/*
 * Reads column records from the GridDisp table into a vector with a lower-case key index beside
 * it, then applies them to grids and list views. A definition must be loaded before it is applied,
 * since applying just walks the records held at that moment. The grid routines share applyColumn
 * and applyHeaderRows and differ in how they find a column: by position, or by key followed by a
 * move. The last functions own the one cache object that gGridDisps hands out.
 */
#include "grids/GridDisp.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "grids/GridRedraw.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

std::unique_ptr<clsGridDisps> cache;

// The log source of the class's own lines.
const char* const kSource = "clsGridDisp.";

// A field's number: the value its text begins with, to the nearest whole
// number, halves to the even neighbour.
int fieldNumber(const db::Recordset& rs, const QString& name)
{
    // "2.5" gives 2 and "3.5" gives 4; a text with no leading number gives 0.
    return int(rt::Round(rt::Val(rs.Text(name))));
}

// Drawing and merging off while the columns are applied; drawing comes back
// on however the work ends.
struct DrawingOff {
    GridRedrawOff redraw;
    // Only drawing comes back by itself, so each routine has to set mergeFixedOnly once its
    // columns are done.
    explicit DrawingOff(grid::GridModel* g) : redraw(g, GridRedrawOff::TurnOn) { g->SetMergeCells(grid::mergeNever); }
};

} // namespace

// ---- clsGridDisp

int clsGridDisp::GetRowHeightMin()
{
    if (m_rowHeightMin < 270)
        m_rowHeightMin = 300;
    return m_rowHeightMin;
}

bool clsGridDisp::CreatePage(int lGridType)
{
    return createPage(gDbSys(), lGridType, "CreatePage");
}

bool clsGridDisp::CreatePageEx(db::Connection* db, int lGridType)
{
    return createPage(db, lGridType, "CreatePageEx");
}

// Two nested handlers split the errors: the inner one lets the loop go on after a duplicate key,
// the outer one ends the load. The procedure name only labels the log lines.
bool clsGridDisp::createPage(db::Connection* db, int lGridType, const char* procedure)
{
    const QString proc = QString::fromLatin1(procedure);
    try {
        // Raised inside the try so that a null connection is logged and answered with false, like
        // a failed query.
        if (!db)
            rt::Raise(rt::errObjectNotSet);
        db::RecordsetPtr rs =
            db->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {lGridType});
        if (!rs)
            rt::Raise(rt::errDatabase, db->LastError());
        if (rs->Eof())
            return false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Text(QStringLiteral("Key"));
            const QString caption = rs->Text(QStringLiteral("Caption"));
            const QString format = rs->Text(QStringLiteral("Format"));
            const int width = fieldNumber(*rs, QStringLiteral("Width"));
            const int dataType = fieldNumber(*rs, QStringLiteral("DataType"));
            const int alignment = fieldNumber(*rs, QStringLiteral("Alignment"));
            const int sqlNo = fieldNumber(*rs, QStringLiteral("SqlNo"));
            const int sqlFlag = fieldNumber(*rs, QStringLiteral("SQLFlag"));
            // The field's text: "True"/"False" or a number; anything else
            // (an empty field too) is an error that ends the load.
            const bool hidden = rt::CBool(rs->Text(QStringLiteral("IsHidden")));
            try {
                AddGridCol(key, caption, width, dataType, alignment, format, hidden, sqlNo, sqlFlag);
            } catch (const rt::Error& e) {
                if (e.number() != rt::errKeyNotUnique)
                    throw;
                rt::Err().Set(e);
                WriteErrorLog(kSource, proc, QString(), rt::Err().Description + QStringLiteral(": ") + key);
            }
        }
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kSource, proc, QString(), rt::Err().Description);
        return false;
    }
}

void clsGridDisp::AddGridCol(const QString& key, const QString& caption, int width, int dataType, int alignment,
                             const QString& format, bool hidden, int sqlNo, int sqlFlag)
{
    // The check comes before either container is touched, so a refused key leaves vector and index
    // in step. "Name" and "NAME" count as one key.
    const QString lower = key.toLower();
    if (m_index.contains(lower))
        rt::Raise(rt::errKeyNotUnique);
    clsGridCol c;
    c.Key = key;
    c.Caption = caption;
    c.Width = width;
    c.DataType = dataType;
    c.Alignment = alignment;
    c.Format = format;
    c.Hidden = hidden;
    c.SqlNo = sqlNo;
    c.SQLFlag = sqlFlag;
    // The size before the append is the position the record is about to take, so this must come
    // before push_back.
    m_index.insert(lower, int(m_cols.size()));
    m_cols.push_back(std::move(c));
}

void clsGridDisp::applyColumn(grid::GridModel* g, int col, const clsGridCol& def, int fixRows, bool caption) const
{
    g->SetColKey(col, def.Key);
    // With two header rows the caption goes into rows 0 and 1; the equal texts are what the merge
    // settings can then join into one cell.
    if (caption && fixRows > 0)
        g->SetCell(grid::cpText, def.Caption, 0, col, fixRows - 1, col);
    g->SetColWidth(col, def.Width);
    g->SetColDataType(col, def.DataType);
    g->SetColFormat(col, def.Format);
    g->SetColHidden(col, def.Hidden);
    g->SetColAlignment(col, def.Alignment);
    // A value list already on the column is dropped here, so lists have to be assigned after the
    // definitions are applied.
    g->SetColComboList(col, QString());
    // This uses the grid's own fixed-row count, not fixRows, so headers are centred even when no
    // caption is written.
    if (g->FixedRows() > 0)
        g->SetCell(grid::cpAlignment, int(grid::alCenterCenter), 0, col, g->FixedRows() - 1, col);
    g->SetMergeCol(col, true);
}

void clsGridDisp::applyHeaderRows(grid::GridModel* g, int fixRows) const
{
    for (int r = 0; r < fixRows && r < g->Rows(); ++r) {
        g->SetMergeRow(r, true);
        g->SetRowHeight(r, fixRows == 1 ? 350 : 250);
    }
}

void clsGridDisp::LoadToGrid(grid::GridModel* GridIn, bool bCaption)
{
    grid::GridModel* g = GridIn;
    const int n = Count();
    const int f = m_fixRows;
    DrawingOff off(g);
    g->SetCols(n + 1);
    g->SetFixedCols(1);
    if (bCaption) {
        // Going through zero rows discards the old contents before the header rows are made anew.
        g->SetRows(0);
        g->SetRows(f);
        g->SetFixedRows(f);
    }
    g->SetColWidth(0, m_fixColWidth > 250 ? m_fixColWidth : 250);
    g->SetWordWrap(m_wordWrap != 0);
    g->SetRowHeightMin(m_rowHeightMin);
    for (int i = 0; i < n; ++i)
        applyColumn(g, i + 1, m_cols[size_t(i)], f, bCaption);
    if (bCaption)
        applyHeaderRows(g, f);
    g->SetMergeCells(grid::mergeFixedOnly);
}

void clsGridDisp::LoadToListView(listview::ListViewModel* lstView) const
{
    lstView->ColumnHeaders().Clear();
    for (const clsGridCol& c : m_cols)
        lstView->ColumnHeaders().Add(0, c.Key, c.Caption, c.Width);
}

void clsGridDisp::UpdateGridDisp(grid::GridModel* GridIn)
{
    grid::GridModel* g = GridIn;
    const int f = m_fixRows;
    DrawingOff off(g);
    g->SetWordWrap(m_wordWrap != 0);
    g->SetRowHeightMin(m_rowHeightMin);
    // The grid may have fewer rows than the definition has header rows; the smaller count keeps
    // the caption range inside the grid.
    for (int i = 0; i < Count(); ++i)
        applyColumn(g, i + 1, m_cols[size_t(i)], std::min(f, g->Rows()), true);
    applyHeaderRows(g, f);
    g->SetMergeCells(grid::mergeFixedOnly);
}

void clsGridDisp::UpdateGridDispEx(grid::GridModel* GridIn)
{
    if (!GridIn)
        return;
    grid::GridModel* g = GridIn;
    try {
        DrawingOff off(g);
        // The stored count is overwritten for good, so a later LoadToGrid with captions makes this
        // many header rows.
        m_fixRows = g->FixedRows();
        const int f = m_fixRows;
        g->SetWordWrap(m_wordWrap != 0);
        g->SetRowHeightMin(m_rowHeightMin);
        for (int i = 0; i < Count(); ++i) {
            const clsGridCol& def = m_cols[size_t(i)];
            // Looked up afresh for each record because the moves below shift the column positions.
            const int c = g->ColIndex(def.Key);
            if (c == -1)
                return; // the later records stay unapplied, merging stays off
            applyColumn(g, c, def, f, true);
            g->SetColPosition(c, i + 1);
        }
        applyHeaderRows(g, f);
        g->SetMergeCells(grid::mergeFixedOnly);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kSource, QStringLiteral("UpdateGridDispEx"), QString(), rt::Err().Description);
    }
}

clsGridCol& clsGridDisp::Item(int index)
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errSubscript);
    return m_cols[size_t(index - 1)];
}

const clsGridCol& clsGridDisp::Item(int index) const
{
    return const_cast<clsGridDisp*>(this)->Item(index);
}

clsGridCol& clsGridDisp::Item(const QString& key)
{
    const auto it = m_index.constFind(key.toLower());
    if (it == m_index.constEnd())
        rt::Raise(rt::errSubscript);
    return m_cols[size_t(*it)];
}

const clsGridCol& clsGridDisp::Item(const QString& key) const
{
    return const_cast<clsGridDisp*>(this)->Item(key);
}

void clsGridDisp::Clear()
{
    // Both go together: an index entry left behind would point at a record that no longer exists.
    m_cols.clear();
    m_index.clear();
}

// ---- the cache

void clsGridDisps::Add(std::shared_ptr<clsGridDisp> item, const QString& key)
{
    const QString lower = key.toLower();
    if (m_items.contains(lower))
        rt::Raise(rt::errKeyNotUnique);
    m_items.insert(lower, std::move(item));
}

clsGridDisps* gGridDisps() { return cache.get(); }

clsGridDisps& ResetGridDisps()
{
    // Pointers and references to the former cache end here, while a definition someone still holds
    // by shared_ptr lives on.
    cache = std::make_unique<clsGridDisps>();
    return *cache;
}
