/*
 * Reads and changes the stored input layouts through SQL on the system database, for bill types
 * and for tables alike. A LayoutTables value picks the mode, and its names are joined into the
 * statements, so functions that receive one test Valid() before they touch the database.
 * Recordsets are turned into plain structs on the way out, and changes go back as bound
 * statements, with multi-statement changes held in a db::Transaction that counts only once Commit
 * succeeds. EnsureLayoutColumns has to run before the rest, since the later reads and writes name
 * columns it may have to add. No state is kept between calls: the database holds everything, and
 * layouts are tied together by ObjID, GridType and ParentID.
 */
#include "designers/LayoutRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "trees/GroupTree.h"
#include <algorithm>

namespace layout {

namespace {

// Takes the reason from the connection's last error, so it must be called right after the
// statement that failed, before another one runs on c. Inside a transaction the Result is built
// before the Transaction object is destroyed, so the reason is already captured when the change is
// dropped.
Result failed(db::Connection& c, const QString& what = {})
{
    const QString why = c.LastError();
    if (what.isEmpty())
        return Result::Fail(why);
    return Result::Fail(why.isEmpty() ? what : what + QStringLiteral("：") + why);
}

// Both names go into the message, because a list table of one mode paired with the field table of
// the other is refused too.
Result refuse(const LayoutTables& t)
{
    return Result::Fail(QStringLiteral("不是版面定义表：") + t.list + QLatin1Char('/') + t.field);
}

// Null becomes 0, so callers cannot tell an unset number from a stored 0. Other values go through
// their text form, which lets number columns and text columns holding digits be read the same way.
long number(const QVariant& v)
{
    if (v.isNull())
        return 0;
    return long(rt::Val(v.toString()));
}

// Keys keep the spelling the database returns, and QVariantMap compares keys by case, so a reader
// of the map has to allow for a different spelling.
QVariantMap rowValues(const db::Recordset& rs)
{
    QVariantMap m;
    for (int i = 0; i < rs.FieldCount(); ++i)
        m.insert(rs.FieldName(i), rs.Value(i));
    return m;
}

// Fills the typed members from the same map that is kept in values, so the two agree.
ListRow listRowOf(const db::Recordset& rs)
{
    ListRow r;
    r.values = rowValues(rs);
    // A linear search instead of a map lookup, because the column may be spelled "ID" or "Id"
    // depending on the database. A column the table lacks gives an invalid QVariant, which ends up
    // as 0 or an empty string.
    auto value = [&r](const char* name) {
        for (auto it = r.values.cbegin(); it != r.values.cend(); ++it)
            if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    r.ID = number(value("ID"));
    r.ParentID = number(value("ParentID"));
    r.GridType = number(value("GridType"));
    r.SoftID = number(value("SoftID"));
    r.BusinessType = number(value("BusinessType"));
    r.tblName = value("tblName").toString();
    r.Caption = value("Caption").toString();
    r.Rows = int(number(value("Rows")));
    r.Cols = int(number(value("Cols")));
    return r;
}

// The columns of a table as a probe reads them; empty when it will not open.
QStringList columnsOf(db::Connection& c, const QString& table)
{
    QStringList out;
    // The condition holds for no row, so the recordset brings the column names without data.
    if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0")))
        for (int i = 0; i < rs->FieldCount(); ++i)
            out << rs->FieldName(i);
    return out;
}

// Copies the rows of table whose GridType is from as new rows: every column
// as stored except those in skip, then the values of set over them.
Result copyRows(db::Connection& c, const QString& table, long from, const QStringList& skip, const QVariantMap& set,
                int* copied)
{
    *copied = 0;
    // Finding no rows is not an error: the result is Ok with *copied at 0, and the caller decides
    // whether that is acceptable.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where GridType=?"),
                                          {qlonglong(from)});
    if (!rs)
        return failed(c, table);
    // All rows are held in memory first because the copies go into the table being read; inserting
    // while the recordset is open could feed new rows back into the loop or block on it.
    QList<QVariantList> rows;
    QStringList names;
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (!skip.contains(rs->FieldName(i), Qt::CaseInsensitive))
            names << rs->FieldName(i);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList values;
        for (const QString& n : names) {
            bool replaced = false;
            // A replacement takes effect only where the table has a column of that name; a key of
            // set without a matching column is passed over.
            for (auto it = set.cbegin(); it != set.cend(); ++it)
                if (it.key().compare(n, Qt::CaseInsensitive) == 0) {
                    values << it.value();
                    replaced = true;
                    break;
                }
            if (!replaced)
                values << rs->Value(n);
        }
        rows << values;
    }
    // Closes the reader before the first Insert into the same table.
    rs.reset();
    QStringList cols, marks;
    // Names are bracketed since they come from the table itself and may be reserved words.
    // Columns, marks and each row's values all follow the order of names, which keeps the bound
    // values in line.
    for (const QString& n : names) {
        cols << QLatin1Char('[') + n + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + cols.join(u',') +
                           QStringLiteral(") Values (") + marks.join(u',') + QStringLiteral(")");
    for (const QVariantList& values : rows) {
        if (!c.Execute(insert, values, 600))
            return failed(c, table);
        ++*copied;
    }
    return Result::Ok();
}

} // namespace

LayoutTables LayoutTables::Bills()
{
    return {QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("OrderDftRpt")};
}

LayoutTables LayoutTables::Tables()
{
    return {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), QStringLiteral("DBTblDftRpt")};
}

// The comparison is exact, including case, and any other text, an empty one too, selects the table
// mode.
LayoutTables LayoutTables::OfReportTable(const QString& reportTable)
{
    return reportTable == QLatin1String("OrderDftRpt") ? Bills() : Tables();
}

// Table names cannot be bound as parameters, so this comparison with the fixed names is what keeps
// other text out of the statements. List and field must come from the same mode; report is not
// compared.
bool LayoutTables::Valid() const
{
    const LayoutTables b = Bills();
    const LayoutTables t = Tables();
    return (list == b.list && field == b.field) || (list == t.list && field == t.field);
}

QString RemarkText() { return QStringLiteral("备注说明行"); }
QString RemarkField() { return QStringLiteral("@备注说明行"); }
// The numbers follow each other without a separator: row 3, column 4 gives "rem_ark34".
QString RemarkCode(int row, int col) { return QStringLiteral("rem_ark") + QString::number(row) + QString::number(col); }

// Works in two passes: first compare each table with its wanted columns and collect the missing
// ones as Alter Table steps, then run the steps together. A second run finds nothing missing and
// returns before opening a transaction.
Result EnsureLayoutColumns(db::Connection& sys)
{
    struct Col { const char* name; const char* type; };
    static const Col listCols[] = {{"Rows", "INTEGER"},        {"Cols", "INTEGER"},        {"RowHeight", "FLOAT"},
                                   {"ColWidth", "FLOAT"},      {"lblWidth", "FLOAT"},      {"SpaceColWidth", "FLOAT"},
                                   {"SpaceRowHeight", "FLOAT"}, {"AutoCode", "BIT DEFAULT 0"}, {"PreCode", "VARCHAR(50)"},
                                   {"Format", "VARCHAR(50)"},  {"DateField", "VARCHAR(50)"}, {"RptFileName", "VARCHAR(255)"},
                                   {"ParentPath", "VARCHAR(255)"}, {"tblName", "VARCHAR(50)"}};
    // Added to the bill list table only; BusinessType is what ReadListRows filters on in bill
    // mode.
    static const Col orderListCols[] = {{"BusinessType", "INTEGER"}, {"OrderCaption", "VARCHAR(100)"}};
    static const Col fieldCols[] = {{"Style", "INTEGER DEFAULT 0"}, {"RowCount", "INTEGER DEFAULT 1"},
                                    {"ColCount", "INTEGER DEFAULT 1"}, {"HasButton", "INTEGER"},
                                    {"DataType", "INTEGER"},       {"DataFormat", "INTEGER"},
                                    {"IsMultiLine", "INTEGER"},    {"CmbStyle", "INTEGER"},
                                    {"IsLocked", "INTEGER"},       {"NotNull", "INTEGER"}};
    static const Col reportCols[] = {{"IsSys", "BIT DEFAULT 0"}};
    struct Want { QString table; QList<Col> cols; };
    QList<Want> wants;
    for (const LayoutTables& t : {LayoutTables::Bills(), LayoutTables::Tables()}) {
        Want list{t.list, QList<Col>(std::begin(listCols), std::end(listCols))};
        if (t.BillMode())
            list.cols += QList<Col>(std::begin(orderListCols), std::end(orderListCols));
        wants << list << Want{t.field, QList<Col>(std::begin(fieldCols), std::end(fieldCols))}
              << Want{t.report, QList<Col>(std::begin(reportCols), std::end(reportCols))};
    }
    QStringList steps;
    for (const Want& w : wants) {
        // A table that does not exist, or whose columns cannot be read, is passed over and not
        // treated as a failure, so a database with one mode's tables still gets its columns.
        if (!sys.TableExists(w.table))
            continue;
        const QStringList have = columnsOf(sys, w.table);
        if (have.isEmpty())
            continue;
        for (const Col& c : w.cols)
            if (!have.contains(QLatin1String(c.name), Qt::CaseInsensitive))
                steps << QStringLiteral("Alter Table ") + w.table + QStringLiteral(" Add ") + QLatin1String(c.name) +
                             QLatin1Char(' ') + QLatin1String(c.type);
    }
    if (steps.isEmpty())
        return Result::Ok();
    db::Transaction tr(sys);
    for (const QString& s : steps)
        if (!sys.Execute(s, 600))
            return failed(sys, s);
    if (!tr.Commit())
        return failed(sys);
    return Result::Ok();
}

// The branches are tried in order of precedence: a group overrides the filter, bill mode ignores
// productID, and the product test applies to tables alone. rows is emptied first, so after a
// failure it holds nothing from an earlier call.
Result ReadListRows(db::Connection& sys, const LayoutTables& t, long softID, long groupGridType, long productID,
                    QList<ListRow>* rows)
{
    rows->clear();
    if (!t.Valid())
        return refuse(t);
    db::RecordsetPtr rs;
    // GridType finds the group's own row and ParentID its variants, which MakeVariant links by
    // storing the parent there.
    if (groupGridType > 0)
        rs = sys.OpenRecordset(QStringLiteral("Select * From ") + t.list +
                                   QStringLiteral(" Where (GridType=? Or ParentID=?) Order By ID"),
                               {qlonglong(groupGridType), qlonglong(groupGridType)});
    else if (t.BillMode())
        rs = sys.OpenRecordset(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where BusinessType=? Order By ID"),
                               {qlonglong(softID)});
    else if (productID == 117)
        rs = sys.OpenRecordset(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where SoftID=? And ID=7001 Order By ID"),
                               {qlonglong(softID)});
    else
        rs = sys.OpenRecordset(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where SoftID=? Order By ID"),
                               {qlonglong(softID)});
    if (!rs)
        return failed(sys, t.list);
    for (; !rs->Eof(); rs->MoveNext())
        rows->append(listRowOf(*rs));
    return Result::Ok();
}

// A missing row is Ok with *found false; a failed Result means the tables were refused or the
// query did not run. *row is reset in either case, so no old values remain in it.
Result ReadListRow(db::Connection& sys, const LayoutTables& t, long id, ListRow* row, bool* found)
{
    *found = false;
    *row = ListRow{};
    if (!t.Valid())
        return refuse(t);
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From ") + t.list + QStringLiteral(" Where ID=?"),
                                            {qlonglong(id)});
    if (!rs)
        return failed(sys, t.list);
    if (rs->Eof())
        return Result::Ok();
    *row = listRowOf(*rs);
    *found = true;
    return Result::Ok();
}

// Unset numbers arrive as 0, so a field row without a stored place shows up as Row 0 or Col 0,
// outside the grid, where rows start at 1 and control columns at 2.
Result ReadFieldRows(db::Connection& sys, const LayoutTables& t, long objID, QList<FieldRow>* rows)
{
    rows->clear();
    if (!t.Valid())
        return refuse(t);
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From ") + t.field +
                                                QStringLiteral(" Where ObjID=? Order By Row,Col"),
                                            {qlonglong(objID)});
    if (!rs)
        return failed(sys, t.field);
    for (; !rs->Eof(); rs->MoveNext()) {
        FieldRow f;
        f.ID = number(rs->Value(QStringLiteral("ID")));
        f.ObjID = number(rs->Value(QStringLiteral("ObjID")));
        f.Row = int(number(rs->Value(QStringLiteral("Row"))));
        f.Col = int(number(rs->Value(QStringLiteral("Col"))));
        f.Code = rs->Text(QStringLiteral("Code"));
        f.Title = rs->Text(QStringLiteral("Title"));
        f.Field = rs->Text(QStringLiteral("Field"));
        f.Style = int(number(rs->Value(QStringLiteral("Style"))));
        rows->append(f);
    }
    return Result::Ok();
}

// Takes no LayoutTables because GridDisp serves both modes. The remark entry comes last and its id
// of -1 is the mark PlaceField tests for; when GridDisp cannot be read, the list stays empty,
// without that entry.
Result ReadFieldChoices(db::Connection& sys, long gridType, QList<FieldChoice>* choices)
{
    choices->clear();
    db::RecordsetPtr rs =
        sys.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {qlonglong(gridType)});
    if (!rs)
        return failed(sys, QStringLiteral("GridDisp"));
    for (; !rs->Eof(); rs->MoveNext())
        choices->append({number(rs->Value(QStringLiteral("ID"))), rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Caption"))});
    choices->append({-1, QString(), RemarkText()});
    return Result::Ok();
}

// Each entry brings its own leading bar, so the text starts with one: id 12 named 数量 gives
// "|#12;@数量", and the remark line gives "|#-1;@备注说明行". The "@" makes the shown text equal to what
// PlaceField stores in Field.
QString FieldListText(const QList<FieldChoice>& choices)
{
    QString s;
    for (const FieldChoice& c : choices)
        s += QStringLiteral("|#") + QString::number(c.id) + QStringLiteral(";@") + c.name;
    return s;
}

// Same entries in the same order as FieldListText, but without identifiers and without the "@",
// matching what PlaceField stores in Title.
QString TitleListText(const QList<FieldChoice>& choices)
{
    QString s;
    for (const FieldChoice& c : choices)
        s += QLatin1Char('|') + c.name;
    return s;
}

// Settles first whether the row is updated or inserted, then builds one list of names and values
// that serves both statements. For example, the remark line put at row 2, column 4 over a cell
// carrying 40 deletes what stands at (2, 4), leaves exists false, and inserts a new row with code
// "rem_ark24" and Style 8.
Result PlaceField(db::Connection& sys, const LayoutTables& t, long objID, long cellID, int row, int col,
                  const FieldChoice& choice, long* id)
{
    *id = cellID;
    if (!t.Valid())
        return refuse(t);
    // Controls stand in even columns with their label to the left, so (1, 2) is the first place
    // and an odd column is refused.
    if (row < 1 || col < 2 || col % 2 != 0)
        return Result::Fail(QStringLiteral("字段只能放在内容列：第%1行第%2列").arg(row).arg(col));
    const bool remark = choice.id == -1;
    db::Transaction tr(sys);
    // The remark line takes the place whole: whatever stood there goes.
    if (remark && !sys.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where Row=? And Col=? And ObjID=?"),
                               {row, col, qlonglong(objID)}, 600))
        return failed(sys, t.field);
    // A remark line is always a row of its own.
    bool exists = false;
    // The cell may carry an identifier whose row has since been deleted. An Update would then
    // match nothing, so the row is looked up and a missing one leads to an Insert.
    if (cellID > 0 && !remark) {
        db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select ID From ") + t.field + QStringLiteral(" Where ID=?"),
                                                {qlonglong(cellID)});
        if (!rs)
            return failed(sys, t.field);
        exists = !rs->Eof();
    }
    const QString code = remark ? RemarkCode(row, col) : choice.code;
    const QString field = QLatin1Char('@') + choice.name;
    // names and values run in parallel; anything added to one must be added to the other at the
    // same position.
    QStringList names{QStringLiteral("ObjID"), QStringLiteral("GridType"), QStringLiteral("Row"), QStringLiteral("Col"),
                      QStringLiteral("Title"), QStringLiteral("Field"), QStringLiteral("Code")};
    // The layout's identifier fills both ObjID and GridType, and in bill mode OrderType as well.
    QVariantList values{qlonglong(objID), qlonglong(objID), row, col, choice.name, field, code};
    if (t.BillMode()) {
        names << QStringLiteral("OrderType");
        values << qlonglong(objID);
    }
    // Style is written for the remark line alone. An ordinary field leaves it out, so changing a
    // row in place keeps the Style it had.
    if (remark) {
        names << QStringLiteral("Style");
        values << 8;
    }
    if (exists) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral("=?");
        // Goes last because the Where mark is the last one in the Update.
        values << qlonglong(cellID);
        if (!sys.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set ") + sets.join(u',') + QStringLiteral(" Where ID=?"),
                         values, 600))
            return failed(sys, t.field);
    } else {
        // The new number is drawn inside the transaction; zero or less means none was obtained.
        const long newID = GetNewID(&sys, t.field);
        if (newID <= 0)
            return failed(sys, QStringLiteral("没有取到新的编号"));
        // Put at the front of both lists, so names and values stay aligned.
        names.prepend(QStringLiteral("ID"));
        values.prepend(qlonglong(newID));
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        if (!sys.Execute(QStringLiteral("Insert Into ") + t.field + QStringLiteral(" (") + names.join(u',') +
                             QStringLiteral(") Values (") + marks.join(u',') + QStringLiteral(")"),
                         values, 600))
            return failed(sys, t.field);
        *id = newID;
    }
    if (!tr.Commit())
        return failed(sys);
    if (exists)
        *id = cellID;
    return Result::Ok();
}

// Finds the row by identifier alone, without checking its layout; DeleteFieldOf is the variant
// that checks ObjID too. Zero or a negative id is a cell without a stored row and succeeds without
// a statement.
Result RemoveField(db::Connection& sys, const LayoutTables& t, long id)
{
    if (!t.Valid())
        return refuse(t);
    if (id <= 0)
        return Result::Ok();
    if (!sys.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where ID=?"), {qlonglong(id)}, 600))
        return failed(sys, t.field);
    return Result::Ok();
}

// Changes the label only: Field and Code stay as they are, so a renamed label keeps its tie to the
// column.
Result SetFieldTitle(db::Connection& sys, const LayoutTables& t, long id, const QString& title)
{
    if (!t.Valid())
        return refuse(t);
    if (id <= 0)
        return Result::Ok();
    if (!sys.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set Title=? Where ID=?"), {title, qlonglong(id)}, 600))
        return failed(sys, t.field);
    return Result::Ok();
}

// With fields in rows 2, 3 and 4, inserting at 3 moves them to 2, 4 and 5 and leaves row 3 empty.
// One Update does it, so no transaction object is needed. The Rows count of the list row is not
// touched.
Result InsertLayoutRow(db::Connection& sys, const LayoutTables& t, long objID, int row)
{
    if (!t.Valid())
        return refuse(t);
    if (!sys.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set Row=Row+1 Where Row>=? And ObjID=?"),
                     {row, qlonglong(objID)}, 600))
        return failed(sys, t.field);
    return Result::Ok();
}

// rows is taken by value because it is sorted here. Deleting {2, 4} of five rows handles 4 first
// (5 becomes 4), then 2 (3 becomes 2, 4 becomes 3). In rising order, removing 2 would move old row
// 4 to 3, and the second step would hit old row 5. The list row's Rows is left alone.
Result DeleteLayoutRows(db::Connection& sys, const LayoutTables& t, long objID, QList<int> rows)
{
    if (!t.Valid())
        return refuse(t);
    // From the bottom up, so that the numbers of the rows still to do stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // std::unique drops neighbours only, hence after the sort. A number left in twice would also
    // delete the row that had just moved up into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    db::Transaction tr(sys);
    for (int x : rows) {
        if (x < 1)
            continue;
        // The Delete must come before the Update: once row x is empty, "Row>=x" matches just the
        // rows below it. The other way round, the row to be deleted would move up and survive.
        if (!sys.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where Row=? And ObjID=?"), {x, qlonglong(objID)}, 600) ||
            !sys.Execute(QStringLiteral("Update ") + t.field + QStringLiteral(" Set Row=Row-1 Where Row>=? And ObjID=?"),
                         {x, qlonglong(objID)}, 600))
            return failed(sys, t.field);
    }
    if (!tr.Commit())
        return failed(sys);
    return Result::Ok();
}

Result DeleteFieldAt(db::Connection& sys, const LayoutTables& t, long objID, int row, int col)
{
    if (!t.Valid())
        return refuse(t);
    // Column 3 is the label of the pair stored under column 4, so an odd column is raised to the
    // control column the field row carries.
    if (col % 2 != 0)
        ++col;
    if (!sys.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where Row=? And Col=? And ObjID=?"),
                     {row, col, qlonglong(objID)}, 600))
        return failed(sys, t.field);
    return Result::Ok();
}

// Both conditions must hold, so an identifier belonging to another layout deletes nothing here.
Result DeleteFieldOf(db::Connection& sys, const LayoutTables& t, long objID, long id)
{
    if (!t.Valid())
        return refuse(t);
    if (!sys.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where ID=? And ObjID=?"),
                     {qlonglong(id), qlonglong(objID)}, 600))
        return failed(sys, t.field);
    return Result::Ok();
}

// A repeated field is described by its text, the first placement and then this one; for "@ID" the
// message is fixed and the place is not mentioned.
QString SameFinding::Message() const
{
    if (kind == IdField)
        return QStringLiteral("ID不能放在设计录入界面！");
    return cell.text + QStringLiteral(" 在第[") + QString::number(firstRow) + QStringLiteral("行，第") + QString::number(firstCol) +
           QStringLiteral("列]和第[") + QString::number(cell.row) + QStringLiteral("行，第") + QString::number(cell.col) +
           QStringLiteral("列]已经有该字段 重复选择使用了！");
}

// Walks the cells in grid order and remembers where each text was first met. "@数量" at (1, 2), (1,
// 4) and (2, 2) gives two findings, both naming (1, 2) as the first place. Texts are compared
// exactly, and empty cells do not count.
QList<SameFinding> FindSame(const QList<PlacedCell>& cells)
{
    QList<PlacedCell> ordered = cells;
    // Sorted on a copy, so the caller may pass the cells in any order and "first" still means
    // topmost, then leftmost.
    std::stable_sort(ordered.begin(), ordered.end(), [](const PlacedCell& a, const PlacedCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    QList<SameFinding> out;
    QHash<QString, QPair<int, int>> seen;
    for (const PlacedCell& c : ordered) {
        if (c.text.isEmpty())
            continue;
        // There is no jump to the next cell here: "@ID" goes on to the repeat check, so a second
        // one yields both an IdField and a Repeated finding.
        if (c.text == QLatin1String("@ID")) {
            SameFinding f;
            f.kind = SameFinding::IdField;
            f.cell = c;
            out << f;
        }
        if (c.text == RemarkField())
            continue;
        const auto it = seen.constFind(c.text);
        if (it != seen.constEnd()) {
            SameFinding f;
            f.kind = SameFinding::Repeated;
            f.cell = c;
            f.firstRow = it->first;
            f.firstCol = it->second;
            out << f;
        } else {
            // Stored at the first meeting only, so later repeats keep pointing to that place and
            // not to the one before them.
            seen.insert(c.text, {c.row, c.col});
        }
    }
    return out;
}

// Builds the number as text. Parent 7001 with two variants starts at serial 3 and tries 700103; if
// that is taken, 700104 follows. Parent 12 is padded to 1200, so its first variant is 120001. The
// number is not reserved: it stays free until a row is written with it.
Result NextVariantID(db::Connection& sys, const LayoutTables& t, long parent, long* id)
{
    *id = 0;
    if (!t.Valid())
        return refuse(t);
    const QString p = QString::number(parent);
    if (parent <= 0 || p.size() > 4)
        return Result::Fail(QStringLiteral("录入界面样式[%1]的编号超过四位，不能增加分组样式").arg(p));
    db::RecordsetPtr rs =
        sys.OpenRecordset(QStringLiteral("Select Count(*) From ") + t.list + QStringLiteral(" Where ParentID=?"), {qlonglong(parent)});
    if (!rs)
        return failed(sys, t.list);
    long c = rs->Eof() ? 0 : number(rs->Value(0));
    rs.reset();
    const QString prefix = p + QString(4 - p.size(), QLatin1Char('0'));
    // The count is just a starting point. After a deletion it can land on a number still in use,
    // and parents such as 12 and 1200 share a prefix, so each candidate is looked up by ID
    // whatever its parent.
    for (int tries = 0; tries < 100000; ++tries) {
        ++c;
        const QString serial = c < 10 ? QStringLiteral("0") + QString::number(c) : QString::number(c);
        bool ok = false;
        const qlonglong v = (prefix + serial).toLongLong(&ok);
        // 2147483647 is the largest signed 32-bit value; a longer serial only makes the number
        // bigger, so the search ends here.
        if (!ok || v > 2147483647LL)
            break;
        db::RecordsetPtr taken =
            sys.OpenRecordset(QStringLiteral("Select ID From ") + t.list + QStringLiteral(" Where ID=?"), {v});
        if (!taken)
            return failed(sys, t.list);
        if (taken->Eof()) {
            *id = long(v);
            return Result::Ok();
        }
    }
    return Result::Fail(QStringLiteral("录入界面样式[%1]没有可用的新编号").arg(p));
}

// Copies GridList, then the list row, then GridDisp, each selected by GridType equal to parent and
// rewritten to the new number. The number is picked inside the same transaction that uses it, and
// *id is set only after the commit, so it stays 0 on failure.
Result MakeVariant(db::Connection& sys, const LayoutTables& t, long parent, long* id)
{
    *id = 0;
    if (!t.Valid())
        return refuse(t);
    db::Transaction tr(sys);
    long n = 0;
    if (const Result r = NextVariantID(sys, t, parent, &n); !r)
        return r;
    int copied = 0;
    if (const Result r = copyRows(sys, QStringLiteral("GridList"), parent, {}, {{QStringLiteral("GridType"), qlonglong(n)}}, &copied); !r)
        return r;
    // copyRows reports success for zero rows, so a parent without a grid definition has to be
    // caught here, before the list row is copied.
    if (copied == 0)
        return Result::Fail(QStringLiteral("表格定义中没有录入界面样式[%1]，不能增加分组样式").arg(parent));
    // ID and GridType both take the new number, and ParentID is what ReadListRows and
    // DeleteVariants later recognise the variant by.
    if (const Result r = copyRows(sys, t.list, parent, {},
                                  {{QStringLiteral("GridType"), qlonglong(n)},
                                   {QStringLiteral("ID"), qlonglong(n)},
                                   {QStringLiteral("ParentID"), qlonglong(parent)}},
                                  &copied);
        !r)
        return r;
    if (copied == 0)
        return Result::Fail(QStringLiteral("没有找到录入界面样式[%1]").arg(parent));
    // ID is left out so the copies do not repeat the identifiers of the source columns. The count
    // is not tested: a parent without column rows still gets its variant.
    if (const Result r = copyRows(sys, QStringLiteral("GridDisp"), parent, {QStringLiteral("ID")},
                                  {{QStringLiteral("GridType"), qlonglong(n)}}, &copied);
        !r)
        return r;
    if (!tr.Commit())
        return failed(sys);
    *id = n;
    return Result::Ok();
}

// Checks the whole list before the transaction opens, so one refused id stops the call before
// anything is deleted.
Result DeleteVariants(db::Connection& sys, const LayoutTables& t, long baseID, const QList<long>& ids)
{
    if (!t.Valid())
        return refuse(t);
    for (long id : ids) {
        if (id == baseID)
            return Result::Fail(QStringLiteral("分组自己的录入界面样式[%1]不能删除").arg(baseID));
        ListRow row;
        bool found = false;
        if (const Result r = ReadListRow(sys, t, id, &row, &found); !r)
            return r;
        // An id without a list row passes this test, and the deletes below still run for it,
        // taking along field or grid rows stored under that number.
        if (found && row.ParentID != baseID)
            return Result::Fail(QStringLiteral("录入界面样式[%1]不是[%2]的分组样式，不能删除").arg(id).arg(baseID));
    }
    db::Transaction tr(sys);
    for (long id : ids) {
        const QVariantList v{qlonglong(id)};
        // The same number is ObjID, ID and GridType in the four tables, because MakeVariant gives
        // a variant one number for all of them. The chain stops at the first failing statement, so
        // the reported reason belongs to it.
        if (!sys.Execute(QStringLiteral("Delete From ") + t.field + QStringLiteral(" Where ObjID=?"), v, 600) ||
            !sys.Execute(QStringLiteral("Delete From ") + t.list + QStringLiteral(" Where ID=?"), v, 600) ||
            !sys.Execute(QStringLiteral("Delete From GridDisp Where GridType=?"), v, 600) ||
            !sys.Execute(QStringLiteral("Delete From GridList Where GridType=?"), v, 600))
            return failed(sys);
    }
    if (!tr.Commit())
        return failed(sys);
    return Result::Ok();
}

} // namespace layout
