/*
 * Copies record sets into grid rows and inserts single rows. The loaders first match grid columns
 * to fields in a ColumnMask, then walk the set and turn each value into text through GridCellText,
 * so a grid needs its column keys before it is filled. LoadGridBySQL opens a set and hands it to
 * LoadGridByRs, which appends rows in bulk or places them one by one through GridInsertRow. Errors
 * that stop a load go to the log, while the insert routines pass over failing steps.
 */
#include "grids/GridLoad.h"
#include "core/ErrorLog.h"
#include "grids/GridRedraw.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTranslate.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QSet>
#include <optional>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr qint64 kInfoBackColor = 0x80000018LL;

// A whole number in decimal, as QString::number writes it.
QString wholeText(qlonglong v)
{
    char16_t buf[24];
    int k = 24;
    // Negating in unsigned arithmetic keeps the smallest qlonglong correct, whose positive
    // counterpart does not fit the signed type.
    quint64 u = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    // The digits are written from the end of the buffer backwards; the loop tests last so that 0
    // still yields one digit.
    do {
        buf[--k] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        buf[--k] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + k), 24 - k);
}

// A number as QVariant::toString writes it (the shortest digits that read back
// as the same number; plain unless the exponent form is shorter, "e+05"),
// without the general number formatter.
QString numberText(double d)
{
    if (!std::isfinite(d) || d == 0)
        return QVariant(d).toString();
    if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d)) {
        // A whole number every digit of which the double holds: its shortest
        // digits are its own without the zeros at the end, and the plain
        // form is taken unless the exponent form is shorter.
        const qlonglong whole = qlonglong(d);
        quint64 u = quint64(whole < 0 ? -whole : whole);
        int total = 0, zeros = 0;
        for (bool tail = true; u; u /= 10, ++total) {
            if (tail && u % 10 == 0)
                ++zeros;
            else
                tail = false;
        }
        const int n = total - zeros;
        // The right side is the length of the exponent form: the digits, a point if there are
        // several, and four characters such as e+05. 10000 has 5 characters against 5 and stays
        // plain; 100000 has 6 against 5 and falls through to become 1e+05.
        if (total <= n + (n > 1 ? 1 : 0) + 4)
            return wholeText(whole);
    }
    char sci[32];
    const auto done = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    if (done.ec != std::errc())
        return QVariant(d).toString();
    // sci: [-]d[.ddd]e(+|-)XX
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    ++p;
    const bool expNegative = *p == '-';
    int x = 0;
    for (++p; p < done.ptr; ++p)
        x = x * 10 + (*p - '0');
    if (expNegative)
        x = -x;
    const int absX = x < 0 ? -x : x;
    // Both lengths leave out the minus sign, which the two forms share. For 12.5 the digits are
    // 125 and x is 1, so plain takes 4 characters against 8. A tie goes to plain: 0.001 has 5
    // against 5, while 0.0001 has 6 against 5 and becomes 1e-04.
    const int expLen = n + (n > 1 ? 1 : 0) + 2 + (absX >= 100 ? 3 : 2);
    const int decLen = x >= n - 1 ? x + 1 : (x >= 0 ? n + 1 : n + 1 - x);
    char out[400];
    int k = 0;
    if (negative)
        out[k++] = '-';
    if (decLen <= expLen) {
        if (x < 0) {
            out[k++] = '0';
            out[k++] = '.';
            for (int z = 0; z < -x - 1; ++z)
                out[k++] = '0';
            for (int i = 0; i < n; ++i)
                out[k++] = digits[i];
        } else {
            // The loop runs on past the last digit while places before the point remain, filling
            // them with zeros; the point goes in just before the digit at x + 1.
            for (int i = 0; i <= x || i < n; ++i) {
                if (i == x + 1)
                    out[k++] = '.';
                out[k++] = i < n ? digits[i] : '0';
            }
        }
    } else {
        out[k++] = digits[0];
        if (n > 1) {
            out[k++] = '.';
            for (int i = 1; i < n; ++i)
                out[k++] = digits[i];
        }
        out[k++] = 'e';
        out[k++] = expNegative ? '-' : '+';
        if (absX >= 100)
            out[k++] = char('0' + absX / 100);
        out[k++] = char('0' + absX / 10 % 10);
        out[k++] = char('0' + absX % 10);
    }
    return QString::fromLatin1(out, k);
}

// A field's value as the grid shows it: dates "yyyy-MM-dd HH:mm:ss", truth
// values True/False, Null empty, anything else as its text.
QString fieldText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
    case QMetaType::QDateTime:
        return db::sql::DateText(*static_cast<const QDateTime*>(v.constData()));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
        return wholeText(*static_cast<const int*>(v.constData()));
    case QMetaType::LongLong:
        return wholeText(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Double:
        return numberText(*static_cast<const double*>(v.constData()));
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

// The column mask: for each column, the first field whose name equals its
// key (letter case not counting), or -1.
struct ColumnMask {
    std::vector<int> field; // per column
    std::vector<char> check; // per column: a truth-value column
    int width = 0;          // one past the last masked column

    ColumnMask(const grid::GridModel* g, const db::Recordset* rs)
    {
        const int cols = g->Cols();
        field.assign(size_t(cols), -1);
        check.assign(size_t(cols), 0);
        const int fields = rs->FieldCount();
        std::vector<QString> names;
        names.reserve(size_t(fields));
        for (int i = 0; i < fields; ++i)
            names.push_back(rs->FieldName(i).toLower());
        // Fixed columns stay at -1 even if they have a key; the row number in column 0 is written
        // by the loaders themselves.
        for (int c = std::max(g->FixedCols(), 0); c < cols; ++c) {
            const QString key = g->ColKey(c).toLower();
            if (key.isEmpty())
                continue;
            // The first matching field wins when a set repeats a name, as a join can; two columns
            // with the same key are both filled from it.
            for (int i = 0; i < fields; ++i)
                if (names[size_t(i)] == key) {
                    field[size_t(c)] = i;
                    check[size_t(c)] = g->ColDataType(c) == grid::dtBoolean;
                    width = c + 1;
                    break;
                }
        }
    }
    bool any() const { return width > 0; }
};

// Runs one step; an error in it is passed over.
template <class F> void step(F&& f)
{
    // The runtime error record is cleared too, so a skipped step leaves no stale description for a
    // later log line.
    try {
        f();
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

void logError(const char* proc, const QString& context = {})
{
    // The text comes from rt::Err, so a handler must call Err().Set before this.
    WriteErrorLog("mdlGridEx", QString::fromLatin1(proc), context, rt::Err().Description);
}

} // namespace

QString GridCellText(const QVariant& v, bool checkColumn)
{
    QString text = fieldText(v);
    // A check column gets one of two words, so a numeric or text field is converted; a Bool field
    // already has them from fieldText.
    if (checkColumn && v.typeId() != QMetaType::Bool)
        text = rt::StrToBool(text) ? QStringLiteral("True") : QStringLiteral("False");
    return text;
}

// An empty set also returns true, after clearing if asked. With insertFlag above 0 each record
// goes in next to the current row; otherwise rows are appended at the end.
bool LoadGridByRs(grid::GridModel* g, db::Recordset* rs, bool clear, int outlineLevel, bool nodeRows, int insertFlag,
                  int pageNo, int pageSize)
{
    if (!g || !rs)
        return false;
    std::optional<ui::ProgressScope> progress;
    try {
        if (!nodeRows)
            progress.emplace(QStringLiteral("开始加载数据"));
        GridRedrawOff redraw(g);
        const int n = rs->RecordCount();
        if (clear)
            g->SetRows(g->FixedRows());
        if (n >= 1) {
            int start = 1;
            if (pageSize != 0) {
                rs->SetPageSize(pageSize);
                rs->SetAbsolutePage(std::max(pageNo, 1));
                start = rs->AbsolutePosition();
            } else {
                rs->MoveFirst();
            }
            const ColumnMask mask(g, rs);
            const int fixed = g->FixedRows();
            const int width = std::max(mask.width, 1);
            const int level = std::clamp(outlineLevel, -32768, 32767);
            const bool marks = nodeRows || level != 0;
            const bool inserting = insertFlag > 0;
            // Counts from the starting record to the last: with 120 records and a start at 51 this
            // makes 70 rows.
            const int expected = rs->Eof() ? 0 : n - start + 1;
            // Appended rows are made at once; trimmed to those filled should
            // the set stop early.
            const int first = g->Rows();
            if (!inserting)
                g->SetRows(first + expected);
            int filled = first;
            int loaded = 0;
            int shown = -1;
            try {
                for (; !rs->Eof(); rs->MoveNext()) {
                    int r;
                    if (inserting) {
                        // GridInsertRow makes the new row current, so the next record goes below
                        // it and the set keeps its order.
                        r = GridInsertRow(g, true);
                    } else {
                        r = filled;
                        // Reached when the set yields more records than RecordCount promised; the
                        // grid then grows by one row at a time.
                        if (r >= g->Rows())
                            g->SetRows(r + 1);
                    }
                    filled = r + 1;
                    std::vector<QString> texts(static_cast<size_t>(width));
                    // The number counts data rows: with 2 fixed rows, grid row 2 gets 1.
                    texts[0] = wholeText(r - fixed + 1);
                    for (int c = 0; c < mask.width; ++c) {
                        const int f = mask.field[size_t(c)];
                        if (f >= 0)
                            texts[size_t(c)] = GridCellText(rs->ListValue(f), mask.check[size_t(c)]);
                    }
                    if (inserting) {
                        for (int c = 0; c < width; ++c)
                            if (c == 0 || mask.field[size_t(c)] >= 0)
                                g->SetTextMatrix(r, c, texts[size_t(c)]);
                    } else {
                        g->SetRowTexts(r, std::move(texts));
                    }
                    if (marks) {
                        g->SetIsSubtotal(r, nodeRows);
                        g->SetRowOutlineLevel(r, level);
                    }
                    ++loaded;
                    if (progress) {
                        // The bar is touched only when the rounded percentage changes, so 10000
                        // records cause about 100 updates, not 10000.
                        const int value = int(std::nearbyint(double(loaded) * 100.0 / n));
                        if (value != shown) {
                            shown = value;
                            progress->SetValue(value);
                        }
                    }
                }
            } catch (...) {
                // Rows made in advance but not reached are cut off before the error goes on, so
                // that records already loaded stay and no blank rows follow.
                if (!inserting && g->Rows() > filled)
                    g->SetRows(filled);
                throw;
            }
            if (!inserting && g->Rows() > filled)
                g->SetRows(filled);
            GridFitRowNoCol(g);
        }
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        logError("LoadGridByRs");
        return false;
    }
}

bool LoadGridBySQL(grid::GridModel* g, db::Connection* c, const QString& sql, bool clear, int outlineLevel, bool nodeRows)
{
    if (!g)
        return false;
    db::RecordsetPtr rs;
    try {
        // A null connection, a refused statement and an exception all end up as a null set,
        // handled once below; the grid has not been touched yet.
        if (c)
            rs = c->OpenRecordset(sql);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        rs.reset();
    }
    if (!rs) {
        WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), QStringLiteral("[数据库应该升级]") + sql,
                      c ? c->LastError() : rt::Err().Description);
        return false;
    }
    const bool done = LoadGridByRs(g, rs.get(), clear, outlineLevel, nodeRows, 0, 0, 0);
    rs->Close();
    return done;
}

// Unlike LoadGridByRs this starts at the set's current record. If the first unfixed column's key
// names a field, a record is loaded only when its value there is new.
void LoadGridByRsEx(grid::GridModel* g, db::Recordset* rs, bool clear)
{
    if (!g || !rs)
        return;
    try {
        GridRedrawOff redraw(g);
        if (clear)
            g->SetRows(g->FixedRows());
        const ColumnMask mask(g, rs);
        const int first = g->FixedCols();
        const int keyField = first >= 0 && first < g->Cols() && !g->ColKey(first).isEmpty() ? rs->FieldIndex(g->ColKey(first)) : -1;
        // The values are gathered for one call, so rows already in the grid are not compared. Null
        // values share one entry, so only the first record with a Null is taken.
        QSet<QString> seen;
        for (; !rs->Eof(); rs->MoveNext()) {
            if (keyField >= 0) {
                const QString v = fieldText(rs->Value(keyField)) + QLatin1Char('K');
                if (seen.contains(v))
                    continue;
                seen.insert(v);
            }
            const int r = g->Rows();
            g->SetRows(r + 1);
            std::vector<QString> texts(static_cast<size_t>(std::max(mask.width, 1)));
            texts[0] = wholeText(r);
            for (int c = 0; c < mask.width; ++c)
                if (const int f = mask.field[size_t(c)]; f >= 0)
                    texts[size_t(c)] = GridCellText(rs->ListValue(f), mask.check[size_t(c)]);
            g->SetRowTexts(r, std::move(texts));
        }
        if (rs->RecordCount() > 0)
            rs->MoveFirst();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        logError("LoadGridByRsEx");
    }
}

// Rewrites one grid row from the record the set stands on. The set is not moved, a set without a
// current record leaves the row as it is, and cells of unmatched columns keep their text.
void RefreshGridRowByRs(grid::GridModel* g, db::Recordset* rs, int row)
{
    if (!g || !rs)
        return;
    try {
        const ColumnMask mask(g, rs);
        if (rs->RecordCount() < 1 || rs->Eof() || rs->Bof())
            return;
        for (int c = 0; c < mask.width; ++c) {
            const int f = mask.field[size_t(c)];
            if (f < 0)
                continue;
            const QVariant& v = rs->ListValue(f);
            QString text;
            if (g->ColDataType(c) == grid::dtBoolean) {
                // A truth value as the number it stands for (True -1), so that
                // a set field shows a set check box; other values by their
                // leading number, Null 0.
                if (v.typeId() == QMetaType::Bool)
                    text = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
                else
                    text = rt::NumText(rt::Val(fieldText(v)));
            } else {
                text = fieldText(v);
            }
            step([&] { g->SetTextMatrix(row, c, text); });
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        logError("RefreshGridRowByRs");
    }
}

// Adds an empty row beside the current data row, copies that row's height and makes the new row
// current. With the current row at 3 the new one is 4 if after is set, else 3, which pushes the
// old row down.
int GridInsertRow(grid::GridModel* g, bool after)
{
    if (!g)
        return 0;
    step([&] {
        if (g->Row() < 0)
            g->SetRow(0);
    });
    int height = 0;
    step([&] { height = g->Row() <= 0 ? 0 : g->RowHeight(g->Row()); });
    const int fixed = g->FixedRows();
    int r = fixed;
    if (g->Rows() > fixed && g->Row() >= fixed && g->Row() < g->Rows()) {
        r = after ? g->Row() + 1 : g->Row();
    } else if (g->Rows() > fixed && g->Cols() > 1) {
        // An information row on top stays there.
        step([&] {
            if (g->HasCellBackColor(fixed, 1) && g->CellBackColor(fixed, 1) == kInfoBackColor)
                r = fixed + 1;
        });
    }
    r = std::min(r, g->Rows());
    step([&] { r = g->AddItem(QString(), r); });
    step([&] { g->SetRow(r); });
    if (height != 0)
        step([&] { g->SetRowHeight(r, height); });
    return r;
}

// Returns -1 if no row was added and 0 without a grid. When there is no current data row, the new
// row becomes a level 0 node at the top of the data, and relation and position are not used.
int GridInsertNodeRow(grid::GridModel* g, int relation, int position)
{
    if (!g)
        return 0;
    const int fixed = g->FixedRows();
    step([&] {
        if (g->Row() < 0)
            g->SetRow(fixed);
    });
    const int current = g->Row();
    const int at = position == 0 ? current : position;
    int height = 0;
    step([&] { height = current <= 0 ? 0 : g->RowHeight(current); });
    int r = -1;
    if (g->Rows() > fixed && current >= fixed && current < g->Rows()) {
        step([&] {
            // Both tests are needed: the row may have no node, and AddNode may give none; r then
            // stays -1.
            if (grid::GridNode node = g->GetNode(at))
                if (grid::GridNode added = node.AddNode(relation, QString()))
                    r = added.Row();
        });
    } else {
        step([&] {
            r = g->AddItem(QString(), fixed);
            g->SetIsSubtotal(r, true);
            g->SetRowOutlineLevel(r, 0);
        });
    }
    if (r >= 0 && height != 0)
        step([&] { g->SetRowHeight(r, height); });
    // Unlike GridInsertRow, the current row index is put back if the insertion moved it.
    step([&] {
        if (g->Row() != current && current >= 0 && current < g->Rows())
            g->SetRow(current);
    });
    return r;
}
