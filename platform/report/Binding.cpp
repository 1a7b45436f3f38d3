/*
 * Turns a report template and its bound records into filled documents. Fill first has makeLayout
 * give the template rows their roles, then cuts the data into one Source per document, by group or
 * by main record, and fillOne writes each Source into a copy of the template. There the detail
 * band repeats once per unit, and a map from template rows to filled rows carries formulas, merges
 * and pictures along. Formulas free of page functions are worked out at the end. ApplyParameters
 * is a separate step that writes named values into cells by their user strings.
 */
#include "platform/report/Binding.h"
#include "platform/report/Internal.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include <QHash>
#include <algorithm>

namespace report {

// Ignores case; of two names that differ only in case the first wins. Gives -1 when there is none.
int DataTable::FieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataTable::Value(int row, const QString& field) const
{
    // A missing field, a row out of range and a row shorter than the field list all give an
    // invalid value, not an error.
    const int i = FieldIndex(field);
    if (row < 0 || row >= rows.size() || i < 0 || i >= rows[row].size())
        return {};
    return rows[row][i];
}

DataTable DataTable::FromRecordset(db::Recordset& rs)
{
    DataTable t;
    // A closed recordset gives a table without fields or rows.
    if (rs.IsClosed())
        return t;
    for (int i = 0; i < rs.FieldCount(); ++i)
        t.fields << rs.FieldName(i);
    // Read without moving: the caller's cursor stays, a pending edit is neither written nor lost.
    t.rows = rs.RowValues();
    return t;
}

namespace {

// A cell that already has a value is never a field, even if its text starts with "@"; filled cells
// are therefore not read as fields again.
bool isFieldCell(const Cell& c) { return !c.value.isValid() && c.text.startsWith(QLatin1Char('@')); }

// "@main.Code" -> ("Code", true); "@Code" -> ("Code", false).
void splitField(const QString& text, QString& name, bool& main)
{
    name = text.mid(1).trimmed();
    main = detail::TakeMain(name);
    // Trimmed again for blanks that stood between the prefix and the name.
    name = name.trimmed();
}

// Units and records are counted apart because blank units may pad a document. `main` points into
// the caller's data, which has to outlive the Source.
struct Source {
    const DataTable* main = nullptr; // the main records (main/sub)
    int mainRow = -1;                // this document's main record
    DataTable records;               // this document's detail records
    QList<int> units;                // per unit: record index or -1 (blank)
};

// Row ranges of the template, 1-based with both ends included; a range whose last row is below its
// first is empty. With 10 rows, 2 fixed, 1 pre-footer and 1 footer row, the body is 3 to 8, the
// pre-footer 9 and the footer 10.
struct Layout {
    int rows = 0;
    int fixed = 0;
    int bodyFirst = 1, bodyLast = 0;   // rows between the fixed rows and the pre-footer
    int preFirst = 0, preLast = -1;
    int footFirst = 0, footLast = -1;
    int bandFirst = 0, bandLast = -1;  // detail band; none when bandFirst == 0
    bool hasBand() const { return bandFirst > 0; }
    bool inBand(int r) const { return hasBand() && r >= bandFirst && r <= bandLast; }
    int role(int r) const
    {
        if (r <= fixed)
            return rrHeader;
        if (r >= footFirst && r <= footLast)
            return rrFooter;
        if (r >= preFirst && r <= preLast)
            return rrPreFooter;
        // Without a band the whole body counts as detail, so top and summary rows exist only
        // around a band.
        if (!hasBand())
            return rrDetail;
        if (r < bandFirst)
            return rrTop;
        if (r > bandLast)
            return rrSummary;
        return rrDetail;
    }
};

Outcome makeLayout(const Sheet& t, bool bound, Layout& l)
{
    l.rows = t.Rows();
    // Each count is limited to what the ones before it left, so the parts cannot overlap: 5 rows
    // with 2 fixed and 4 footer rows give a footer of 3 and no pre-footer.
    l.fixed = std::clamp(t.FixedRows(), 0, l.rows);
    const int foot = std::clamp(int(t.FooterRows()), 0, l.rows - l.fixed);
    const int pre = std::clamp(int(t.PreFooterRows()), 0, l.rows - l.fixed - foot);
    l.footFirst = l.rows - foot + 1;
    l.footLast = l.rows;
    l.preFirst = l.footFirst - pre;
    l.preLast = l.footFirst - 1;
    l.bodyFirst = l.fixed + 1;
    l.bodyLast = l.preFirst - 1;
    // Unbound reports never get a band, even if the template names one; their body prints once.
    if (!bound)
        return Outcome::Ok();
    if (t.DetailFirstRow() > 0) {
        l.bandFirst = t.DetailFirstRow();
        // A row count below 1 is taken as 1: first row 4 with count 0 gives the band 4 to 4.
        l.bandLast = l.bandFirst + std::max(t.DetailRowCount(), 1) - 1;
        if (l.bandFirst < l.bodyFirst || l.bandLast > l.bodyLast)
            return Outcome::Fail(QStringLiteral("明细行（第%1至%2行）不在表头与页脚之间").arg(l.bandFirst).arg(l.bandLast));
        return Outcome::Ok();
    }
    // With no band named, the first body row holding a detail field becomes a band of one row.
    // Fields of the main table do not count. The break leaves just the inner loop; hasBand() in
    // the condition ends the outer one. If no row qualifies, there is no band.
    for (int r = l.bodyFirst; r <= l.bodyLast && !l.hasBand(); ++r)
        for (int c = 1; c <= t.Cols(); ++c) {
            const Cell& cell = t.At(r, c);
            if (!isFieldCell(cell))
                continue;
            QString name;
            bool main = false;
            splitField(cell.text, name, main);
            if (!main && !name.isEmpty()) {
                l.bandFirst = l.bandLast = r;
                break;
            }
        }
    return Outcome::Ok();
}

QVariant fieldValue(const Source& src, int unit, const QString& name, bool main)
{
    // In the band: the unit's record; elsewhere the main record, then the first detail record.
    if (!main && unit >= 0) {
        // A blank unit (-1) gives an invalid value, which prints as an empty cell.
        const int rec = src.units.value(unit, -1);
        return rec < 0 ? QVariant() : src.records.Value(rec, name);
    }
    // A name marked as main takes this path inside the band too, and falls through to the first
    // detail record when the main table lacks the field.
    if (src.main && src.mainRow >= 0 && src.main->HasField(name))
        return src.main->Value(src.mainRow, name);
    if (src.records.Count() > 0)
        return src.records.Value(0, name);
    return {};
}

Document fillOne(const Sheet& t, const Layout& l, const Source& src, const QDateTime& now)
{
    Document doc;
    doc.records = src.records;
    doc.unitRecords = src.units;
    doc.printTime = now;

    const int n = int(src.units.size());
    // Template row -> filled rows (one per unit in the band).
    QList<QList<int>> rowMap(l.rows + 1);
    struct Out { int tRow; int unit; };
    QList<Out> outRows;
    for (int r = 1; r <= l.rows; ++r) {
        if (l.inBand(r)) {
            if (r == l.bandFirst) {
                // The first band row writes out the band for all units, and the later band rows
                // are skipped. With band 2 to 3 in a template of 4 rows and two units, the filled
                // rows come from 1, 2, 3, 2, 3, 4, so rowMap[2] is {2, 4}, rowMap[3] is {3, 5} and
                // rowMap[4] is {6}. Without units the band's entries stay empty.
                for (int u = 0; u < n; ++u)
                    for (int br = l.bandFirst; br <= l.bandLast; ++br) {
                        outRows << Out{br, u};
                        rowMap[br] << int(outRows.size());
                    }
            }
            continue;
        }
        outRows << Out{r, -1};
        rowMap[r] << int(outRows.size());
    }
    const int total = int(outRows.size());

    Sheet& s = doc.sheet;
    s = t;
    // The copy brings the sheet-wide settings along; the template's rows are dropped before the
    // filled ones are made.
    s.SetRows(0);
    s.SetRows(total);
    // The filled sheet is no template any more: its band is already repeated and its grouping and
    // links are used up.
    s.SetDetailBand(0, 0);
    s.SetGroupField({});
    s.SetLinkFields({}, {});
    s.SetFixedRows(0);

    const int beyond = total + 1; // a row that holds nothing
    int nextUnit = 0;
    for (int i = 0; i < total; ++i) {
        const int fr = i + 1;
        const Out o = outRows[i];
        const int role = l.role(o.tRow);
        doc.roles << role;
        if (l.hasBand()) {
            doc.units << (role == rrDetail ? o.unit : -1);
        } else if (role == rrDetail) {
            // Without a band every detail row is a unit of its own, numbered from 0.
            doc.units << nextUnit++;
        } else {
            doc.units << -1;
        }
        s.SetRowHeight(fr, t.RowHeight(o.tRow) == t.DefaultRowHeight() ? 0 : t.RowHeight(o.tRow));
        for (int c = 1; c <= t.Cols(); ++c) {
            Cell cell = t.At(o.tRow, c);
            if (isFieldCell(cell)) {
                QString name;
                bool main = false;
                splitField(cell.text, name, main);
                const QVariant v = fieldValue(src, o.unit, name, main);
                cell.text.clear();
                // A null or missing value becomes an empty string, so that the cell still holds a
                // valid value.
                cell.value = v.isValid() && !v.isNull() ? v : QVariant(QString());
            } else if (!cell.value.isValid() && cell.text.startsWith(QLatin1Char('='))) {
                const int unit = o.unit;
                // Field names turn into literals of this row's unit first, so the formula no
                // longer needs the records; cell references are moved after that.
                QString f = detail::MapFields(cell.text, [&](const QString& name, bool main) {
                    return detail::Literal(fieldValue(src, unit, name, main));
                });
                // A range that starts in a band without records covers nothing,
                // also when it runs to row 0 (the row above the formula).
                bool emptyStart = false;
                // `end` is 1 for the start of a range and 2 for its end. emptyStart is cleared at
                // each reference, so it carries over from a start only to the reference right
                // after it.
                f = detail::MapReferences(f, [&](int& row, int&, int end) {
                    const bool fromEmpty = emptyStart && end == 2;
                    emptyStart = false;
                    if (row == 0 && fromEmpty) {
                        row = beyond;
                        return;
                    }
                    if (row > l.rows) {
                        row = beyond; // below the template: nothing, also below the filled rows
                        return;
                    }
                    // Any other row below 1 has no entry to map and stays as written.
                    if (row < 1)
                        return;
                    const QList<int>& m = rowMap[row];
                    if (m.isEmpty()) {
                        row = beyond;
                        emptyStart = end == 1;
                        return;
                    }
                    if (l.inBand(row)) {
                        // Inside the band a reference stays with its own record; from
                        // outside, a range covers every record and a single cell is the first.
                        if (unit >= 0)
                            row = m[unit];
                        else if (end == 2)
                            row = m.last();
                        else
                            row = m.first();
                        return;
                    }
                    row = m.first();
                });
                cell.text = f;
            }
            s.SetCell(fr, c, cell);
        }
    }
    if (!l.hasBand()) {
        // The units numbered above stand for rows, not records, so each gets -1; the list stays as
        // long as the unit numbers need.
        doc.unitRecords.clear();
        for (int u = 0; u < nextUnit; ++u)
            doc.unitRecords << -1;
    }

    // Merges and pictures follow their rows; those in the band repeat per unit.
    auto mapSpan = [&](int r1, int r2, QList<std::pair<int, int>>& out) {
        // One span per unit when both ends lie in the band; outside it, a single span.
        if (l.hasBand() && (l.inBand(r1) || l.inBand(r2))) {
            if (!(l.inBand(r1) && l.inBand(r2)))
                return; // a merge across the band edge cannot repeat
            for (int u = 0; u < n; ++u)
                out << std::pair{rowMap[r1][u], rowMap[r2][u]};
            return;
        }
        if (rowMap[r1].isEmpty() || rowMap[r2].isEmpty())
            return;
        out << std::pair{rowMap[r1].first(), rowMap[r2].first()};
    };
    // A merge across rows that print on different pages (the rows above the
    // page foot print once, the page subtotal and foot on every page) is cut
    // where the rows part: each piece shows its own top-left cell.
    auto pagePart = [&](int r) {
        const int role = l.role(r);
        // Top, detail and summary rows count as one part, so a merge among them is not cut here;
        // one that crosses the band edge is dropped by mapSpan.
        return role == rrTop || role == rrDetail || role == rrSummary ? rrDetail : role;
    };
    for (const Range& m : t.Merges()) {
        for (int r1 = m.row1; r1 <= m.row2;) {
            int r2 = r1;
            // Extends the piece while the rows belong to the same part. A merge over a summary
            // row, a pre-footer row and a footer row falls into three pieces of one row each.
            while (r2 < m.row2 && pagePart(r2 + 1) == pagePart(r1))
                ++r2;
            QList<std::pair<int, int>> spans;
            // A piece of one row and one column is a plain cell and needs no merge.
            if (r1 < r2 || m.col1 < m.col2)
                mapSpan(r1, r2, spans);
            for (const auto& sp : spans)
                s.MergeCells(Range(sp.first, m.col1, sp.second, m.col2));
            r1 = r2 + 1;
        }
    }
    for (const Picture& p : t.Pictures()) {
        QList<std::pair<int, int>> spans;
        mapSpan(p.cells.row1, p.cells.row2, spans);
        for (const auto& sp : spans) {
            Picture q = p;
            q.cells.row1 = sp.first;
            q.cells.row2 = sp.second;
            s.AddPicture(q);
        }
    }
    // Fixed rows are the first rows of every document.
    s.SetFixedRows(l.fixed);
    // Taken from the layout, so the limited counts are used; an empty range gives 0, as with 10
    // rows and no footer: 10 - 11 + 1.
    s.SetFooterRows(qint16(l.footLast - l.footFirst + 1));
    s.SetPreFooterRows(qint16(l.preLast - l.preFirst + 1));

    // Formulas that do not depend on the page are worked out now.
    FormulaContext base;
    base.now = now;
    for (int r = 1; r <= total; ++r)
        for (int c = 1; c <= s.Cols(); ++c)
            if (s.IsFormula(r, c) && !UsesPageFunctions(s.CellText(r, c))) {
                const QVariant v = detail::SheetCellValue(s, r, c, base);
                Cell cell = s.At(r, c);
                cell.value = v;
                s.SetCell(r, c, cell); // keeps the formula text beside its value
            }
    // Filling the cells is not to count as a change to the document.
    s.SetModified(false);
    return doc;
}

// Keys are compared as text, so a number 7 and the text "7" match.
QString keyText(const QVariant& v) { return rt::CStr(v); }

} // namespace

Outcome Fill(const Sheet& templ, const BoundData& data, FilledReport& out, const FillOptions& options)
{
    // Cleared first, so a failure leaves no documents of an earlier run.
    out = {};
    if (templ.Rows() < 1 || templ.Cols() < 1)
        return Outcome::Fail(QStringLiteral("报表格式没有单元格"));
    const bool bound = data.kind == BoundData::Single || data.kind == BoundData::MainSub;
    Layout l;
    if (Outcome o = makeLayout(templ, bound, l); !o)
        return o;
    // Read once, so that all documents carry the same time.
    const QDateTime now = options.now.isValid() ? options.now : rt::Now();

    QList<Source> sources;
    auto subset = [&](const QList<int>& rows) {
        DataTable t;
        t.fields = data.sub.fields;
        for (int r : rows)
            t.rows << data.sub.rows[r];
        return t;
    };
    // A document of the records, one unit each.
    auto sourceOf = [](DataTable records) {
        Source s;
        s.records = std::move(records);
        for (int i = 0; i < s.records.Count(); ++i)
            s.units << i;
        return s;
    };

    if (!bound) {
        sources << Source{};
    } else if (data.kind == BoundData::Single) {
        const QString g = templ.GroupField();
        // A missing group field is an error only when there are records; without any, one document
        // without units is made.
        if (!g.isEmpty() && !data.sub.HasField(g) && data.sub.Count() > 0)
            return Outcome::Fail(QStringLiteral("分组字段") + g + QStringLiteral("不在数据中"));
        if (g.isEmpty() || data.sub.Count() == 0) {
            sources << sourceOf(data.sub);
        } else {
            const int gi = data.sub.FieldIndex(g);
            QList<int> run;
            QString key;
            // A new document starts whenever the key differs from the row before. Keys A, A, B, A
            // give three documents, so the records must come sorted by the group field to get one
            // per key.
            for (int r = 0; r < data.sub.Count(); ++r) {
                const QString k = keyText(data.sub.rows[r].value(gi));
                if (!run.isEmpty() && k != key) {
                    sources << sourceOf(subset(run));
                    run.clear();
                }
                key = k;
                run << r;
            }
            // The last run has no change of key after it and is added here; it cannot be empty, as
            // there is at least one record.
            sources << sourceOf(subset(run));
        }
    } else {
        const QString mf = templ.MasterField(), df = templ.DetailField();
        const bool linked = !mf.isEmpty() && !df.isEmpty();
        if (linked && data.main.Count() > 0 && !data.main.HasField(mf))
            return Outcome::Fail(QStringLiteral("主表字段") + mf + QStringLiteral("不在主表数据中"));
        if (linked && data.sub.Count() > 0 && !data.sub.HasField(df))
            return Outcome::Fail(QStringLiteral("从表字段") + df + QStringLiteral("不在从表数据中"));
        // Without both link fields only the first main record is used, with all detail records.
        // The loop below runs at least once, so a report without main records still gives one
        // document.
        const int mains = linked ? data.main.Count() : std::min(data.main.Count(), 1);
        for (int m = 0; m < std::max(mains, 1); ++m) {
            const int mainRow = m < data.main.Count() ? m : -1;
            QList<int> rows;
            if (linked && mainRow >= 0) {
                const QString key = keyText(data.main.Value(m, mf));
                // Can be -1 only when there are no detail records, and then the loop does not run.
                const int di = data.sub.FieldIndex(df);
                for (int r = 0; r < data.sub.Count(); ++r)
                    if (keyText(data.sub.rows[r].value(di)) == key)
                        rows << r;
            }
            Source s = sourceOf(linked && mainRow >= 0 ? subset(rows) : data.sub);
            s.main = &data.main;
            s.mainRow = mainRow;
            // Pads with blank units up to a full multiple: 7 records at 5 per page get 3 blanks,
            // 10 units in all. An exact multiple, and so also no records, gets none.
            const int per = data.minRecordsPerPage;
            if (per > 0) {
                const int rest = s.records.Count() % per;
                if (rest > 0)
                    for (int i = 0; i < per - rest; ++i)
                        s.units << -1;
            }
            sources << s;
        }
    }

    for (const Source& s : sources)
        out.documents << fillOne(templ, l, s, now);
    return Outcome::Ok();
}

// The user string is lowercased before the lookup, so the keys in params must be lower case to be
// found. A single name without a match leaves the cell as it is.
void ApplyParameters(Sheet& sheet, const QVariantMap& params)
{
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c) {
            const QString s = sheet.CellUserString(r, c).toLower().trimmed();
            if (s.isEmpty())
                continue;
            if (!s.contains(QLatin1Char('|'))) {
                const auto it = params.constFind(s);
                if (it != params.constEnd()) {
                    const QVariant v = it.value();
                    sheet.SetCellValue(r, c, v.isValid() && !v.isNull() ? v : QVariant(QString()));
                }
                continue;
            }
            QString joined;
            // Joins the values without a separator: "a|b" with a = 1 and b = 2 gives "12". Unknown
            // parts are skipped, and the cell is written even when none is found.
            for (const QString& part : s.split(QLatin1Char('|'))) {
                const auto it = params.constFind(part);
                if (it != params.constEnd())
                    joined += rt::CStr(it.value());
            }
            sheet.SetCellValue(r, c, joined);
        }
}

} // namespace report
