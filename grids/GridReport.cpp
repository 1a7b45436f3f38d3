/*
 * Fills a report grid in one forward pass over a record set, adding a subtotal row whenever the
 * group text changes and a totals row at the end. The Loader keeps, per column, the source field
 * and whether it is summed; both are settled before the first record is read. Sums are read back
 * from the grid's cells, so rows must be written before their group is closed. RowData separates
 * record rows (0) from subtotal rows (1), which keeps the totals from counting an amount twice.
 * Records of one group must be adjacent in the set, or the group gets several subtotals.
 */
#include "grids/GridReport.h"
#include "core/ErrorLog.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Working state of one load. Both vectors are indexed by grid column, so the number of columns
// must not change while it is in use.
struct Loader {
    grid::GridModel* g;
    std::vector<int> field;   // per column: the field that fills it, or -1
    std::vector<char> summed; // per column: a filled whole-number or floating column
    int label = 0;

    // For each row from..to-1, whether it counts in a total: never a totals
    // row, and with subtotalsOnly only a subtotal row (RowData 1).
    std::vector<char> countedRows(int from, int to, bool subtotalsOnly) const
    {
        // The lower bound of 0 keeps a reversed range from turning into a huge unsigned size.
        std::vector<char> counted(size_t(std::max(to - from, 0)));
        for (int r = from; r < to; ++r)
            counted[size_t(r - from)] = !IsGridTotalsRow(g, r) && (!subtotalsOnly || g->RowData(r) == QVariant(1));
        return counted;
    }

    // A subtotal row summing rows from..the row above it.
    void closeGroup(int from, bool rowIndex)
    {
        const int sub = g->Rows();
        g->SetRows(sub + 1);
        // Worked out once for all columns; entry 0 belongs to row from, hence the offset in the
        // lookups.
        const std::vector<char> counted = countedRows(from, sub, false);
        for (int c = g->FixedCols(); c < g->Cols(); ++c) {
            if (!summed[size_t(c)])
                continue;
            double t = 0;
            for (int r = from; r < sub; ++r)
                if (counted[size_t(r - from)])
                    t += g->ValueMatrix(r, c);
            g->SetTextMatrix(sub, c, GridTotalText(t));
        }
        g->SetRowData(sub, 1);
        if (rowIndex)
            g->SetTextMatrix(sub, 0, QString::number(sub));
        g->SetTextMatrix(sub, label, QStringLiteral("小计："));
    }

    // Raises errBadIndex for a missing column, which ratio catches to leave its cell alone; column
    // 0 counts as missing too.
    double cellOf(int row, const char* key) const
    {
        const int c = g->ColIndex(QString::fromLatin1(key));
        if (c <= 0)
            rt::Raise(rt::errBadIndex);
        return g->ValueMatrix(row, c);
    }

    // A ratio cell of the totals row: 100 * part / base of the totals.
    void ratio(int row, const char* cell, const char* part, const char* base, bool hundredForZero)
    {
        // Ratios cannot be added up: rows of 20 and 40 percent would sum to 60, while totals of 30
        // on a base of 120 give 25. The cell already holds that plain sum, and each early return
        // leaves it there.
        try {
            const int c = g->ColIndex(QString::fromLatin1(cell));
            if (c <= 0)
                return;
            if (hundredForZero && g->ColIndex(QString::fromLatin1(base)) <= 0)
                return;
            const double b = cellOf(row, base);
            // The part is read only after this test, so a zero base can yield "100" even when the
            // part's column is missing.
            if (b == 0) {
                if (hundredForZero)
                    g->SetTextMatrix(row, c, QStringLiteral("100"));
                return; // the profit rate keeps its plain sum
            }
            const double p = cellOf(row, part);
            g->SetTextMatrix(row, c, GridTotalText(100 * p / b));
        } catch (const rt::Error& e) {
            // Only a missing column is forgiven; other errors go on to the handler of
            // LoadGridByRsSum.
            if (e.number() != rt::errBadIndex)
                throw;
            rt::Err().Clear();
        }
    }
};

} // namespace

bool LoadGridByRsSum(grid::GridModel* g, db::Recordset* rs, bool subtotals, bool totals, bool clear, int mergeMode,
                     int pageNo, int pageSize)
{
    if (!g || !rs)
        return false;
    try {
        g->SetMergeCells(mergeMode == 1 ? 3 : 5);
        const QString groupKey = g->Cols() > 1 ? g->ColKey(1) : QString();
        if (clear)
            g->SetRows(g->FixedRows());
        Loader l{g, {}, {}, GridSumLabelCol(g)};
        l.field.assign(size_t(g->Cols()), -1);
        l.summed.assign(size_t(g->Cols()), 0);
        for (int c = g->FixedCols(); c < g->Cols(); ++c) {
            const QString key = g->ColKey(c);
            // A column without a key, or whose key is no field of the set, gets -1: it stays blank
            // in record rows and is left out of the sums.
            const int f = key.isEmpty() ? -1 : rs->FieldIndex(key);
            l.field[size_t(c)] = f;
            l.summed[size_t(c)] = f >= 0 && IsGridNumberCol(g, c);
        }
        const int groupField = groupKey.isEmpty() ? -1 : rs->FieldIndex(groupKey);
        int groupStart = g->FixedRows();
        // Tested after the clearing above, so an empty set leaves a cleared grid without rows.
        if (rs->RecordCount() < 1)
            return false;
        int loaded = 0;
        // Marks that no record has been read yet. An empty string would not do, since it is the
        // group text of Null and "".
        QString previous = QStringLiteral("\r");
        rs->MoveFirst();
        if (pageSize != 0) {
            // Page 3 of size 50 skips 100 records. The product is taken in 64 bits so that it
            // cannot wrap before the range check; page 0 gives a negative offset and ends as a
            // logged overflow.
            const qint64 offset = (qint64(pageNo) - 1) * pageSize;
            if (offset < 0 || offset > std::numeric_limits<qint32>::max())
                rt::Raise(rt::errOverflow);
            if (offset >= rs->RecordCount())
                return false; // a page past the last record
            if (offset > 0)
                rs->Move(int(offset));
        }
        while (!rs->Eof()) {
            QString current;
            // Without a grouping field the text stays empty for each record, so the whole load
            // forms one group.
            if (subtotals) {
                if (groupField >= 0)
                    current = GridCellText(rs->Value(groupField));
                if (previous != QLatin1String("\r") && previous != current) {
                    // The old group is closed before the new record's row is added. With one fixed
                    // row and groups A, A, B, the A rows are 1 and 2, their subtotal is 3, B is 4
                    // and its subtotal, added after the loop, is 5; the totals row 6 then adds
                    // rows 3 and 5.
                    l.closeGroup(groupStart, true);
                    groupStart = g->Rows();
                }
            }
            const int r = g->Rows();
            g->SetRows(r + 1);
            std::vector<QString> texts(static_cast<size_t>(g->Cols()));
            // Set before the loop, so a grid without fixed columns can still replace it with a
            // field of column 0.
            texts[0] = QString::number(r);
            for (int c = g->FixedCols(); c < g->Cols(); ++c)
                if (const int f = l.field[size_t(c)]; f >= 0)
                    texts[size_t(c)] = GridCellText(rs->ListValue(f), g->ColDataType(c) == grid::dtBoolean);
            g->SetRowTexts(r, std::move(texts));
            g->SetRowData(r, 0);
            previous = current;
            ++loaded;
            // Advancing before the page limit is tested leaves the set on the first record not
            // loaded.
            rs->MoveNext();
            if (pageSize > 1 && loaded >= pageSize)
                break;
        }
        if (loaded == 0 || g->Rows() == g->FixedRows())
            return false;
        // The loop closes a group only when another begins, so the last one is still open here. If
        // a page ends inside a group, this subtotal covers just the rows loaded.
        if (subtotals)
            l.closeGroup(groupStart, false);
        if (totals) {
            const int t = g->Rows();
            g->SetRows(t + 1);
            MarkGridTotalsRow(g, t);
            const int fixed = g->FixedRows();
            // With subtotals only those rows count, since the record rows are already contained in
            // them.
            const std::vector<char> counted = l.countedRows(fixed, t, subtotals);
            for (int c = g->FixedCols(); c < g->Cols(); ++c) {
                if (!l.summed[size_t(c)])
                    continue;
                double sum = 0;
                bool any = false;
                for (int r = fixed; r < t; ++r) {
                    if (!counted[size_t(r - fixed)])
                        continue;
                    sum += g->ValueMatrix(r, c);
                    any = true;
                }
                if (any)
                    g->SetTextMatrix(t, c, GridTotalText(sum));
            }
            // Must follow the summing loop: the ratios read their part and base from this row's
            // finished cells.
            l.ratio(t, "PerSumLR", "SumLR", "SumRealPrice", false);
            l.ratio(t, "PerAmount", "IncAmount", "PreAmount", true);
            l.ratio(t, "PerSumPrice", "IncSumPrice", "PreSumPrice", true);
        }
        GridFitRowNoCol(g);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridByRsSum"), QString(), rt::Err().Description);
        return false;
    }
}
