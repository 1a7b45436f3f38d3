/*
 * Loads the column settings of a grid type from GridDisp into an editor grid, writes the edited
 * rows back and then brings the live grids into line with them. The editor has to be prepared
 * before rows are loaded, because its cells are found by column key. Each editor row carries the
 * ID of its record in a hidden column, and saving matches records by that ID, so keys, captions
 * and order can be changed freely. Saving runs in one transaction on the system database; the
 * target grid and the cached definition are touched only after it commits. Field lookups and the
 * adding or dropping of table columns go to the other connection, gDbAdo.
 */
#include "grids/GridSettings.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "trees/GroupTree.h"
#include <QSet>
#include <cmath>

namespace {

// One editor column. The key is read as Latin-1 and the header as UTF-8, so Chinese text belongs
// in the header only.
struct EditorCol {
    const char* key; // null: the unkeyed column 0
    const char* header;
    int width;
};

// The editor's columns, in their order.
const EditorCol kCols[] = {
    {nullptr, "", 600},         {"ID", "", 552},           {"IsShow", "显示", 552},
    {"Key", "编码", 1248},      {"Name", "名称", 1260},    {"Caption", "显示标题", 1680},
    {"SqlNo", "排序次序", 900}, {"SortMode", "升降序", 864}, {"Width", "宽度", 852},
    {"DataType", "数据类型", 948}, {"Format", "格式", 828}, {"EditType", "编辑方式", 1380},
    {"Alignment", "对齐方式", 852}, {"SQLFlag", "查询标志", 828},
};

// A negative result means the grid has no such column; callers that may meet a foreign or partial
// grid test for it.
int col(grid::GridModel* g, const char* key) { return g->ColIndex(QString::fromLatin1(key)); }

QString cell(grid::GridModel* g, int r, const char* key)
{
    // A missing column reads like an empty cell, so callers need no test of their own.
    const int c = col(g, key);
    return c < 0 ? QString() : g->TextMatrix(r, c);
}

// A number as the statements take it: the leading number of the text.
double number(const QString& text) { return rt::Val(text); }

// The nearest whole number, halves to the even neighbour.
qlonglong whole(double v) { return qlonglong(std::nearbyint(v)); }

// A number bound into a statement: whole numbers as such, others with their fraction.
QVariant bound(double v)
{
    // Below 9e15 a double still holds each whole number exactly and fits a qlonglong, so the cast
    // loses nothing: 12.0 is bound as 12, while 12.5, NaN and infinity stay doubles.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15)
        return qlonglong(v);
    return v;
}

// How a check cell reads: 1 true, 0 false, -1 not a truth value.
int truth(const QString& text)
{
    // The words are tried first, in any letter case, then numbers, where any value but 0 is true:
    // "-1" gives 1, "0" gives 0, "abc" gives -1. Callers compare with 0, so a text that is no
    // truth value falls on the side of true.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    if (rt::IsNumeric(t))
        return rt::Val(t) != 0 ? 1 : 0;
    return -1;
}

// A field text as the editor shows it: empty for Null.
QString fieldText(db::Recordset* rs, const QString& name)
{
    // Tables of older databases may lack a column; testing first turns that into an empty text
    // instead of a failed read.
    if (!rs->HasField(name))
        return {};
    return rs->Text(name);
}

// Gives codes and numbers one plain spelling, so "3.5" becomes "4". codeCaption depends on this,
// since it compares codes as text.
QString wholeText(db::Recordset* rs, const QString& name) { return QString::number(whole(number(fieldText(rs, name)))); }

// A coded cell of the editor shows the caption of its code ("#4;居中" shows
// 居中); a code the list lacks stays as its number.
QString codeCaption(const char* list, const QString& code)
{
    // The match is on the exact text of the code, so the caller passes it through wholeText first.
    for (const grid::ComboItem& it : grid::ParseComboList(QString::fromUtf8(list)).items)
        if (it.data == code)
            return it.text;
    return code;
}

// The code a coded cell holds: the code of its caption, else its leading number.
double cellCode(grid::GridModel* g, int r, const char* key, const char* list)
{
    // The way back from codeCaption: with "#4;居中" in the list, a cell showing 居中 gives 4. A cell
    // that kept a bare number because the list lacked its code matches no caption and gives that
    // number again, so unknown codes survive loading and saving.
    const QString t = cell(g, r, key);
    for (const grid::ComboItem& it : grid::ParseComboList(QString::fromUtf8(list)).items)
        if (it.text == t)
            return number(it.data);
    const int c = col(g, key);
    return c < 0 ? 0.0 : g->ValueMatrix(r, c);
}

// Table and field names cannot be bound as parameters and are joined into the SQL text, so each
// name passes this check before a statement is built from it.
bool isIdentifier(const QString& name) { return !name.isEmpty() && db::Connection::IsValidDatabaseName(name); }

// The permission object that decides a grid's confidential columns: the
// command's when one was given, else the one the grid was set up with.
int permObjOf(grid::GridModel* g, int msgID)
{
    // A msgID that is not 0 wins outright; without one and without a grid the result is 0.
    if (msgID != 0 || !g)
        return msgID;
    const QVariant p = g->property(kGridPermObjProperty);
    return p.isValid() ? p.toInt() : 0;
}

// The cached definition of the grid type read again from GridDisp and applied
// to the grid; without a grid the new definition takes the saved settings.
void refreshDefinition(grid::GridModel* g, int gridType, int msgID, const GridSetValues& v)
{
    // A live grid goes through GridRefreshDisp, which needs the permission object as well. The
    // code below it serves only the case without a grid.
    if (g) {
        GridRefreshDisp(g, gridType, permObjOf(g, msgID));
        return;
    }
    clsGridDisps* disps = gGridDisps();
    if (!disps || gridType == 0)
        return;
    // The new definition is complete before the old one leaves the cache. Row height, fixed rows
    // and word wrap come from the values just saved, and the old entry is removed first because
    // the new one goes in under the same key.
    auto def = std::make_shared<clsGridDisp>();
    def->CreatePage(gridType);
    def->SetFixRows(int(whole(number(v.fixRows))));
    def->SetRowHeightMin(int(whole(number(v.rowHeight))));
    def->SetWordWrap(v.wordWrap ? 1 : 0);
    disps->Remove(clsGridDisps::KeyOf(gridType));
    disps->Add(def, clsGridDisps::KeyOf(gridType));
}

// Puts the grid's columns into the order of the grid type's cached definition
// by key, a blank column where the grid lacks a key, so that what a column
// holds (the totals of a totals grid) moves with it before the grid is set up
// anew by position; columns of keys the definition no longer has end up last.
void orderColumnsByDefinition(grid::GridModel* g, int gridType)
{
    clsGridDisps* disps = gGridDisps();
    const auto def = disps ? disps->ByType(gridType) : nullptr;
    // Item(i) is matched to grid column i, which holds only when column 0 is the single fixed
    // column; a grid laid out otherwise is left as it is.
    if (!def || g->FixedCols() != 1)
        return;
    for (int i = 1; i <= def->Count(); ++i) {
        const int c = g->ColIndex(def->Item(i).Key);
        // Columns before i are already placed, so a key found at i or later is moved forward, and
        // one not found there gets a new column, added at the end and moved to i. With the
        // definition A, B, C and the grid columns C, A: A moves to 1, giving A, C; B is missing
        // and is put in at 2, giving A, B, C; C is then at 3 already.
        if (c >= i) {
            g->SetColPosition(c, i);
        } else {
            g->SetCols(g->Cols() + 1);
            g->SetColKey(g->Cols() - 1, def->Item(i).Key);
            g->SetColPosition(g->Cols() - 1, i);
        }
    }
}

} // namespace

// Gives the grid its columns, keys and header row and drops the rows it had. It has to run before
// GridSetLoadRows, which finds its cells by these keys.
void GridSetPrepareEditor(grid::GridModel* g)
{
    const int n = int(std::size(kCols));
    g->SetRedraw(false);
    g->SetCols(n);
    g->SetFixedCols(1);
    g->SetRows(1);
    g->SetFixedRows(1);
    for (int c = 0; c < n; ++c) {
        g->SetColKey(c, kCols[c].key ? QString::fromLatin1(kCols[c].key) : QString());
        g->SetTextMatrix(0, c, QString::fromUtf8(kCols[c].header));
        g->SetColWidth(c, kCols[c].width);
    }
    // These lookups work only after the loop above has set the keys. The hidden ID and EditType
    // columns still matter: SaveGridSet uses ID to find the record and writes EditType back from
    // its cell.
    g->SetColHidden(col(g, "ID"), true);
    g->SetColHidden(col(g, "Name"), true);
    g->SetColHidden(col(g, "EditType"), true);
    g->SetColDataType(col(g, "IsShow"), grid::dtBoolean);
    g->SetColDataType(col(g, "SQLFlag"), grid::dtBoolean);
    g->SetRedraw(true);
}

// A showSort other than 0 hides the layout columns to leave room for the sort columns, which
// GridSetLoadRows switches the opposite way. A key the grid lacks is skipped.
void GridSetShowLayout(grid::GridModel* g, int showSort)
{
    for (const char* k : {"Width", "DataType", "Alignment", "Format"})
        if (col(g, k) >= 0)
            g->SetColHidden(col(g, k), showSort != 0);
}

// Either output pointer may be null. When the result is false, because the system database is not
// open or the type has no row, the outputs are left untouched.
bool GridSetListRow(int gridType, QString* tblName, QString* chineseName)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From GridList Where GridType=?"), {gridType});
    if (!rs || rs->Eof())
        return false;
    if (tblName)
        *tblName = fieldText(rs.get(), QStringLiteral("TblName"));
    if (chineseName)
        *chineseName = fieldText(rs.get(), QStringLiteral("ChineseName"));
    return true;
}

// Fills the prepared editor with one row per GridDisp record, in OrderNo order. Failures are
// raised inside the try so that they share one way out, which turns redrawing on again, logs the
// error and returns false.
bool GridSetLoadRows(grid::GridModel* g, int gridType, int showSort)
{
    db::Connection* sys = gDbSys();
    try {
        if (!sys)
            rt::Raise(rt::errObjectNotSet);
        db::RecordsetPtr rs =
            sys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
        if (!rs)
            rt::Raise(rt::errDatabase, sys->LastError());
        // The record set was opened before the column is added, so its SortMode cells load empty
        // this time; fieldText copes with the absent field.
        if (!rs->HasField(QStringLiteral("SortMode")))
            sys->Execute(QStringLiteral(" alter table GridDisp add SortMode varchar(50) "), 600);
        const bool hasName = SysVersions().DBSysVer >= 2;

        g->SetRedraw(false);
        g->SetWordWrap(true);
        // Cuts the grid back to its header, so that a second load replaces the rows instead of
        // adding to them.
        g->SetRows(g->FixedRows());
        // The cells of the coded columns hold captions, not codes. Loading and saving must use the
        // same lists, or a caption would not find its code again.
        g->SetColComboList(col(g, "DataType"), QString::fromUtf8(gridset::kDataTypeList));
        g->SetColComboList(col(g, "Alignment"), QString::fromUtf8(gridset::kAlignmentList));
        g->SetColComboList(col(g, "SortMode"), QString::fromUtf8(gridset::kSortModeList));
        GridSetShowLayout(g, showSort);
        g->SetColHidden(col(g, "SqlNo"), showSort == 0);
        g->SetColHidden(col(g, "SortMode"), showSort == 0);
        g->SetColHidden(col(g, "Name"), true);
        g->SetColWidth(0, 600);
        g->SetColDataType(0, 3);
        g->SetOutlineCol(1);
        g->SetOutlineBar(5);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int r = g->Rows();
            g->SetRows(r + 1);
            g->SetTextMatrix(r, 0, wholeText(rs.get(), QStringLiteral("OrderNo")));
            g->SetTextMatrix(r, col(g, "ID"), wholeText(rs.get(), QStringLiteral("ID")));
            // The table stores IsHidden while the editor shows IsShow, so the value is turned
            // round here and turned back in SaveGridSet.
            g->SetTextMatrix(r, col(g, "IsShow"),
                             rt::StrToBool(fieldText(rs.get(), QStringLiteral("IsHidden"))) ? QStringLiteral("False")
                                                                                             : QStringLiteral("True"));
            g->SetTextMatrix(r, col(g, "Key"), fieldText(rs.get(), QStringLiteral("Key")));
            if (hasName)
                g->SetTextMatrix(r, col(g, "Name"), fieldText(rs.get(), QStringLiteral("Name")));
            g->SetTextMatrix(r, col(g, "Caption"), fieldText(rs.get(), QStringLiteral("Caption")));
            g->SetTextMatrix(r, col(g, "SqlNo"), wholeText(rs.get(), QStringLiteral("SqlNo")));
            g->SetTextMatrix(r, col(g, "SortMode"), fieldText(rs.get(), QStringLiteral("SortMode")));
            g->SetTextMatrix(r, col(g, "Width"), fieldText(rs.get(), QStringLiteral("Width")));
            g->SetTextMatrix(r, col(g, "DataType"),
                             codeCaption(gridset::kDataTypeList, wholeText(rs.get(), QStringLiteral("DataType"))));
            g->SetTextMatrix(r, col(g, "Format"), fieldText(rs.get(), QStringLiteral("Format")));
            g->SetTextMatrix(r, col(g, "EditType"), fieldText(rs.get(), QStringLiteral("EditType")));
            g->SetTextMatrix(r, col(g, "Alignment"),
                             codeCaption(gridset::kAlignmentList, wholeText(rs.get(), QStringLiteral("Alignment"))));
            g->SetTextMatrix(r, col(g, "SQLFlag"),
                             number(fieldText(rs.get(), QStringLiteral("SQLFlag"))) != 0 ? QStringLiteral("True")
                                                                                          : QStringLiteral("False"));
            // Keeps the record ID with the row as well as in the hidden cell; AddGridDispRow sets
            // the row data in the same way.
            g->SetRowData(r, rs->Value(QStringLiteral("ID")));
            g->SetRowOutlineLevel(r, 0);
            // Makes the row an outline node at level 0, so that AddGridDispRow can ask for the
            // node of a loaded row and add the new one beside it.
            g->SetIsSubtotal(r, true);
        }
        g->SetRedraw(true);
        return true;
    } catch (const std::exception& e) {
        g->SetRedraw(true);
        rt::Err().Set(e);
        WriteErrorLog("dlgGridSet", QStringLiteral("cmbGrid_Click"), QStringLiteral("ndParent"));
        return false;
    }
}

// Gives the fields of a table without reading its data. The result is null when the name is empty
// or not valid, or no database is open, and IsExistField then takes each field as present.
std::shared_ptr<db::Recordset> GridSetFieldList(const QString& table)
{
    if (table.isEmpty() || !isIdentifier(table))
        return nullptr;
    db::Connection* ado = gDbAdo();
    if (!ado)
        return nullptr;
    // The condition is never true, so the record set comes back with its fields but no rows.
    db::RecordsetPtr rs = ado->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    return rs;
}

bool IsExistField(const QString& field, db::Recordset* fields)
{
    // Without a field list nothing can be checked, so the field counts as present; otherwise each
    // key would be marked and reported as missing.
    if (!fields)
        return true;
    if (field.toLower() == QLatin1String("groupname"))
        return true;
    for (int i = 0; i < fields->FieldCount(); ++i)
        if (fields->FieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsNeverReportedKey(const QString& key)
{
    // The key is lowered before the lookup, so entries have to be written in lower case.
    static const QSet<QString> keys = {
        QStringLiteral("groupname"), QStringLiteral("sumcost"),   QStringLiteral("sumhk"),   QStringLiteral("fzunit"),
        QStringLiteral("uamount1"),  QStringLiteral("uamount2"),  QStringLiteral("ubamount"), QStringLiteral("uprice1"),
        QStringLiteral("uprice2"),   QStringLiteral("pihao"),     QStringLiteral("sumlr"),   QStringLiteral("sumlrrate"),
        QStringLiteral("pwdex"),     QStringLiteral("age"),       QStringLiteral("objcode"), QStringLiteral("objname"),
        QStringLiteral("perjs"),
    };
    return keys.contains(key.toLower());
}

// Writes the grid's general settings and, when rows were changed, each editor row, all in one
// transaction. The target grid is changed only after the commit, so a failed save leaves it as it
// was.
Result SaveGridSet(GridSetValues& v, grid::GridModel* editor, grid::GridModel* target)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开"));
    // Corrected in the caller's values too, since ApplyGridSet passes the same v on to build the
    // new definition.
    if (number(v.fixRows) < 1)
        v.fixRows = QStringLiteral("1");
    const double rowHeight = number(v.rowHeight);
    const double fixRows = number(v.fixRows);

    QStringList missing;
    try {
        db::Transaction t(*sys);
        // Turns a failed statement into an exception, so the first failure leaves the block before
        // Commit is reached.
        const auto run = [&](const QString& sql, const QVariantList& params) {
            if (!sys->Execute(sql, params, 600))
                rt::Raise(rt::errDatabase, sys->LastError());
        };
        run(QStringLiteral("Update GridList Set RowHeight =?,FixRows=?, WordWrap=? Where GridType=?"),
            {bound(rowHeight), bound(fixRows), v.wordWrap ? 1 : 0, v.gridType});

        // The row height, fixed rows and word wrap above are saved in any case; the column rows
        // only when something in them changed.
        if (v.changed && editor) {
            QSet<QString> seen;
            for (int r = editor->FixedRows(); r < editor->Rows(); ++r) {
                const QString key = cell(editor, r, "Key");
                // The first row with a key wins. A later one is reported and skipped, so its
                // record keeps its stored values while the rest of the save goes on. The
                // comparison respects letter case.
                if (seen.contains(key)) {
                    ui::MsgBox(QStringLiteral("编码【") + key +
                                   QStringLiteral("】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"),
                               ui::vbExclamation);
                    continue;
                }
                seen.insert(key);
                const qlonglong id = whole(number(cell(editor, r, "ID")));
                // The record is marked whenever the field is absent, but the user hears of it only
                // when there is a business table and the key is not on the list of
                // IsNeverReportedKey.
                if (!IsExistField(key, v.fieldList)) {
                    run(QStringLiteral("Update GridDisp Set DBNotExist=1 Where ID= ?"), {id});
                    if (!v.businessTable.isEmpty() && !IsNeverReportedKey(key))
                        missing << key;
                }
                // Only a clear false hides the column, and only a clear false clears the query
                // flag below; text that is no truth value counts as shown and as set.
                const int hidden = truth(cell(editor, r, "IsShow")) == 0 ? 1 : 0;
                const int query = truth(cell(editor, r, "SQLFlag")) == 0 ? 0 : 1;
                // The row index r becomes OrderNo, so the order on screen is the order of the next
                // load. With one header row, the first data row is stored as 1.
                run(QStringLiteral("Update GridDisp Set [Key]=?, IsHidden = ? , Caption = ?,Format=?, OrderNo = ?, "
                                   "Width =? ,Alignment=?,DataType =? ,SqlNo=? ,SQLFlag=? Where ID= ?"),
                    {key, hidden, cell(editor, r, "Caption"), cell(editor, r, "Format"), r,
                     bound(number(cell(editor, r, "Width"))), bound(cellCode(editor, r, "Alignment", gridset::kAlignmentList)),
                     bound(cellCode(editor, r, "DataType", gridset::kDataTypeList)), bound(number(cell(editor, r, "SqlNo"))),
                     query, id});
                run(QStringLiteral("Update GridDisp Set SortMode = ? Where ID= ?"), {cell(editor, r, "SortMode"), id});
                run(QStringLiteral("Update GridDisp Set EditType=? Where ID= ?"), {cell(editor, r, "EditType"), id});
            }
        }
        if (!t.Commit())
            rt::Raise(rt::errDatabase, sys->LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        // The text is copied before the log is written, so the message to the user does not depend
        // on what logging does to the error state.
        const QString why = rt::Err().Description;
        WriteErrorLog("dlgGridSet", QStringLiteral("SaveGridSet"), QString::number(v.gridType));
        return Result::Fail(QStringLiteral("表格设置未能保存：") + why);
    }

    if (target) {
        // Heights under 270 are replaced by 300: 250 gives 300, while 270 stays 270. The stored
        // value in GridList remains as entered.
        target->SetRowHeightMin(rowHeight < 270 ? 300 : int(rowHeight));
        // The grid follows the box both ways: the rebuilt definition takes
        // its word wrap.
        target->SetWordWrap(v.wordWrap);
        if (fixRows > target->Rows())
            target->SetRows(target->Rows() + 1);
        target->SetFixedRows(int(whole(fixRows)));
    }
    // Absent fields are only a notice: the settings are committed by now and the save still
    // succeeds.
    if (!missing.isEmpty())
        ui::MsgBox(QStringLiteral("[") + missing.join(QLatin1Char(',')) +
                       QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"),
                   ui::vbInformation);
    return Result::Ok();
}

// Stores a new record with default values and then adds its row to the grid, returning the row
// index or -1 on failure. The relation is handed to AddNode and decides where the new row goes
// relative to the node at position.
int AddGridDispRow(grid::GridModel* g, int relation, db::Connection* c, const QString& table,
                   const QString& fieldName, const QVariant& fieldValue, int position)
{
    try {
        if (!c || !isIdentifier(table) || (!fieldName.isEmpty() && !isIdentifier(fieldName)))
            rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("表名或字段名无效"));
        const int newID = GetNewID(c, table, QString());
        if (newID < 1)
            rt::Raise(rt::errDatabase, c->LastError());
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        // Position 0 stands for the current row. A position in the header is pulled to the last
        // fixed row, so with one fixed row it becomes 0 and the record gets OrderNo 1.
        if (position == 0)
            position = g->Row();
        // Above the data rows the new row becomes the first one.
        if (position < g->FixedRows())
            position = g->FixedRows() - 1;
        // The record is written before the grid changes, so an error raised up to here leaves no
        // row without a record. The OrderNo of other records is not moved; SaveGridSet numbers the
        // rows anew when changed rows are saved.
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), newID);
        rs->SetValue(QStringLiteral("OrderNo"), position + 1);
        rs->SetValue(QStringLiteral("Width"), 1000);
        rs->SetValue(QStringLiteral("Alignment"), 1);
        if (!fieldName.isEmpty())
            rs->SetValue(fieldName, fieldValue);
        rs->Update();

        int row = -1;
        // With no data rows, or the current row in the header, there is no node to attach to, so
        // the row goes in directly below the header.
        if (g->Rows() == g->FixedRows() || g->Row() < g->FixedRows()) {
            row = g->AddItem(QString(), g->FixedRows());
            g->SetIsSubtotal(row, true);
            g->SetRowOutlineLevel(row, 0);
        } else {
            // The branch above has dealt with an empty grid, so the lower bound cannot exceed the
            // upper one, as std::clamp requires.
            const int at = std::clamp(position, g->FixedRows(), g->Rows() - 1);
            grid::GridNode node = g->GetNode(at);
            // When there is no node at that row, or AddNode gives none, the row is inserted just
            // below and made a level 0 node by hand, like the loaded rows.
            grid::GridNode added = node ? node.AddNode(relation, QString()) : grid::GridNode();
            if (added) {
                row = added.Row();
            } else {
                row = g->AddItem(QString(), at + 1);
                g->SetIsSubtotal(row, true);
                g->SetRowOutlineLevel(row, 0);
            }
        }
        // Check cells start as False, so one that the record does not fill still reads as a truth
        // value. This has to come before the record is copied in, or it would overwrite the stored
        // values.
        for (int cc = g->FixedCols(); cc < g->Cols(); ++cc)
            if (g->ColDataType(cc) == grid::dtBoolean)
                g->SetTextMatrix(row, cc, QStringLiteral("False"));
        // The stored record, by column key.
        db::RecordsetPtr back = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                                 {newID});
        if (back && !back->Eof())
            RefreshGridRowByRs(g, back.get(), row);
        g->SetRowData(row, newID);
        g->SetTextMatrix(row, 0, QString::number(row));
        g->SetRow(row);
        return row;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgGridSet", QStringLiteral("AddGridDispRow"), table);
        return -1;
    }
}

// The text is joined directly to the field name, hence the leading space. An unlisted type gives
// an empty text, which RsFieldAdd takes as a reason not to run anything.
QString FieldTypeDefinition(int type)
{
    switch (type) {
    case 3:
        return QStringLiteral(" int Default(0)");
    case 7:
    case 133:
    case 134:
        return QStringLiteral(" datetime DEFAULT (date())");
    case 14:
        return QStringLiteral(" float Default(0)");
    case 200:
        return QStringLiteral(" varchar(100)");
    default:
        return {};
    }
}

bool IsFixedBillTable(const QString& table)
{
    // Lookups use the lowered name, so new entries have to be in lower case. RsFieldAdd adds no
    // field when the business table is one of these.
    static const QSet<QString> tables = {
        QStringLiteral("jxc_iock"),   QStringLiteral("jxc_order"),    QStringLiteral("jxc_ordercjb"),
        QStringLiteral("jxc_iockcjb"), QStringLiteral("jxc_sfb"),     QStringLiteral("jxc_sfdetail"),
        QStringLiteral("hotel_bkkd"), QStringLiteral("hotel_order"),
    };
    return tables.contains(table.toLower());
}

// Adds a column to table. businessTable only decides whether that is allowed: it must be given and
// must not be a fixed bill table. A statement that fails is logged with its SQL and not raised.
bool RsFieldAdd(const QString& field, int type, const QString& table, const QString& businessTable)
{
    if (businessTable.isEmpty() || IsFixedBillTable(businessTable) || field.toLower() == QLatin1String("groupname"))
        return false;
    const QString definition = FieldTypeDefinition(type);
    if (definition.isEmpty() || !isIdentifier(field) || !isIdentifier(table))
        return false;
    db::Connection* ado = gDbAdo();
    if (!ado)
        return false;
    // The connection writes the date default in its own engine's words.
    const QString sql = QStringLiteral("alter table ") + table + QStringLiteral(" add ") + field + definition;
    if (!ado->Execute(sql, 600))
        WriteErrorLog("dlgGridSet", QStringLiteral("RsFieldAdd"), sql, ado->LastError());
    return false;
}

// Drops the column together with its data. An empty businessTable or a name that fails the
// identifier check stops it before any SQL is built.
bool RsFeildDelete(const QString& field, const QString& table, const QString& businessTable)
{
    if (businessTable.isEmpty() || !isIdentifier(field) || !isIdentifier(table))
        return false;
    db::Connection* ado = gDbAdo();
    if (!ado)
        return false;
    const QString sql = QStringLiteral("alter table ") + table + QStringLiteral(" drop column  ") + field + QStringLiteral(" ");
    if (!ado->Execute(sql, 600))
        WriteErrorLog("dlgGridSet", QStringLiteral("RsFeildDelete"), sql, ado->LastError());
    return false;
}

// Saves, then refreshes the target and the totals grid. The order matters: the definition is read
// again from the tables just saved, and a failed save returns before any grid is rebuilt.
Result ApplyGridSet(GridSetValues& v, grid::GridModel* editor, grid::GridModel* target, grid::GridModel* sum,
                    int gridTypeGiven, int msgID)
{
    const Result saved = SaveGridSet(v, editor, target);
    if (!saved)
        return saved;
    refreshDefinition(target, gridTypeGiven, msgID, v);
    if (sum) {
        // Needs the cached definition that refreshDefinition has just renewed. It must also run
        // before GridInitByType, which sets columns up by position and would otherwise put the
        // totals under the wrong headings.
        orderColumnsByDefinition(sum, gridTypeGiven);
        // The totals grid is asked for its own permission object, since the 0 passed here makes
        // permObjOf read the grid's property instead of using msgID.
        GridInitByType(sum, gridTypeGiven, false, permObjOf(sum, 0));
    }
    return Result::Ok();
}
