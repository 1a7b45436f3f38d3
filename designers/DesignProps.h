#pragma once
// The properties the layout designer edits, as statements on the system
// database: the list rows of the tables and bill types (DBTblList,
// OrderList), the field rows of their layouts (DBTblField, OrderField), and
// the default report list of each (DBTblDftRpt, OrderDftRpt) with the copy of
// its templates into the report folder. It also holds the value lists the
// designer offers: the codes of the field rows' Style, DataFormat, HasButton
// and DataType (the one definition of those codes for every field row), the
// patterns of the automatic code and the business areas of the bill types.
// These lists are fixed by the program, so they are constants here rather
// than rows of a table an operator could change under the layout engine.
//
// Every value an operator types goes into its statement bound; the table
// names come from the designer's mode and are checked against the four
// tables (and the two report lists) it works on, the column names against
// the plain identifier form, so nothing typed can reach the statement text.
// A statement that fails, or a value a column cannot take, writes nothing and
// comes back as a failed Result with the reason.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace dsg {

// ---- Value lists ----

// One item of a coded value list: the stored code and the caption shown.
struct CodeItem {
    int code = 0;
    QString caption;
};

// The items of the field-row column (Style, DataFormat, HasButton, DataType;
// the name compared without regard to case); empty for any other column.
//   Style      0 文本型, 1 下拉框型, 2 日期型, 3 CheckBox型, 7 富文本, 8 备注说明行
//   DataFormat 0 短整型2008-08-08, 1 长整型 2008-08-08 08:08:08
//   HasButton  0 无按钮, 1 Button按钮, 2 UpDown按钮
//   DataType   0 普通文本型, 1 数字型
QList<CodeItem> FieldCodeItems(const QString& column);
// The same as the grid's list text ("|#0;文本型|#1;下拉框型|…"), exactly as the
// property editor is given it; empty for any other column.
QString FieldCodeListText(const QString& column);
// The caption of a code of the column; empty when the code is not listed.
QString FieldCodeCaption(const QString& column, int code);
// Whether the column is one of the four coded columns.
bool IsFieldCodeColumn(const QString& column);

// Codes of Style used by the designer's own rules.
enum FieldStyle : int {
    StyleText = 0,
    StyleCombo = 1,
    StyleDate = 2,
    StyleCheck = 3,
    StyleRichText = 7,
    StyleRemark = 8,
};

// The patterns of the automatic code offered in the list column "Format":
// twelve entries, the eleventh empty; the leading "|" lets a pattern be typed.
QString CodeFormatListText();

// An entry of the designer's type list: its text and the filter number.
struct TypeEntry {
    QString text;
    int number = 0;
};
// The business areas of the bill types: 所有单据 0, 进货管理 1, 销售管理 2,
// 仓库管理 3, 现金银行 5 (there is no area 4).
QList<TypeEntry> BusinessAreas();

// ---- List rows: the properties of a table or bill type ----

// The designer's tables, by mode.
bool IsListTable(const QString& table);    // DBTblList, OrderList
bool IsFieldTable(const QString& table);   // DBTblField, OrderField
bool IsReportTable(const QString& table);  // DBTblDftRpt, OrderDftRpt

// How a list-grid column is edited.
enum class ListPropRule {
    Refused,    // "Name", and "ID", which the layout rows and report rows hang on
    ButtonOnly, // "RptFileName": chosen with the cell's button, never typed
    Text,       // tblName, Caption, PreCode, DateField, Format, ParentPath
    Truth,      // AutoCode
    Number,     // every other column (Rows, Cols, the measures …)
};
ListPropRule ListPropRuleOf(const QString& key);
// Whether the cell may be typed into (Text, Truth and Number columns).
inline bool ListPropTypable(const QString& key)
{
    const ListPropRule r = ListPropRuleOf(key);
    return r != ListPropRule::Refused && r != ListPropRule::ButtonOnly;
}

// Writes the typed text of the list-grid column key into the list row id.
// Text columns take the text as typed; AutoCode is True when the text is the
// number 1 (or the word True, as a check-box cell gives it), else False; any
// other column as the table holds it: a text column the text, a yes/no
// column as AutoCode, a number column a number written in full ("12", "-3",
// "1.5"; blanks around it allowed), an empty text clearing it; a
// whole-number column refuses a fraction, Rows, Cols and the measures
// (RowHeight, ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight) a number
// below 0. Refused: the keys of Refused and ButtonOnly columns, a key that is
// not a plain identifier or not a column of the table, a text that is no
// such number, and a list row that is not there.
Result SaveListProp(db::Connection* c, const QString& listTable, int id, const QString& key,
                    const QString& text);

// The name a report template is recorded by: the file name of the path
// without its folder and its last extension ("\" counts as a separator);
// empty for an empty path (a cancelled dialog).
QString TemplateBaseName(const QString& path);

// Records the main report file of the list row: RptFileName = baseName.
Result SaveListRptFile(db::Connection* c, const QString& listTable, int id, const QString& baseName);

// ---- Field rows: the properties of one placed field ----

// One row of the property grid: the field-table column and the value shown.
struct FieldPropRow {
    QString name;
    QString shown;
};

// The fifteen property names, in the order of the property grid: ID, Title,
// Code, Row, Col, RowCount, ColCount, Style, HasButton, IsMultiLine,
// CmbStyle, IsLocked, NotNull, DataFormat, DataType.
const QStringList& FieldPropNames();

// The properties of the field row id of the field table: every one of the
// fifteen with its stored value as text (a Null as ""), the coded columns
// shown by the caption of their code when the code is listed (a Null, or a
// text that does not begin with a number, reads as code 0), other values as
// stored. Empty when there is no such row; ok is false (with the reason)
// only when the row could not be read.
QList<FieldPropRow> LoadFieldProps(db::Connection* c, const QString& fieldTable, int id, Result* ok = nullptr);

// How a property is edited.
enum class FieldPropRule {
    Fixed,  // ID, Code, Row, Col: shown, never written
    Text,   // Title
    Code,   // Style, HasButton, DataFormat, DataType: an item of the column's list
    Number, // RowCount, ColCount, IsMultiLine, CmbStyle, IsLocked, NotNull
};
// By the name without regard to case; an unknown name is Fixed.
FieldPropRule FieldPropRuleOf(const QString& name);

// Writes the edited property of the field row id. Title takes the text as
// typed. A number property takes the number the text begins with (0 when it
// begins with none: "12abc" 12, "abc" 0), which must be a whole number. A
// coded property takes the code of the chosen list item (codeChosen false:
// the text matched no item, and nothing is written, with a reason); a code
// that is not in the column's list is refused. Fixed properties write
// nothing (Ok). Refused too: a field row that is not there.
Result SaveFieldProp(db::Connection* c, const QString& fieldTable, int id, const QString& name,
                     const QString& text, bool codeChosen = false, int code = 0);

// ---- Default report lists ----

// The statement that lists the report rows of one table or bill type in
// their order (the grid of the report list is loaded from it).
QString DftRptListSql(const QString& rptTable, int objId);

// Where a template chosen for a default report goes: the report folder, the
// sub-folder named by the list row's ParentPath ("\" counts as "/"; an empty
// one is the report folder itself) and the base name + ".tab".
struct TemplateCopy {
    QString source;       // the chosen file
    QString baseName;     // what the report row records
    QString targetFolder;
    QString target;
    bool sameFile = false;     // the source is the target: nothing to copy
    bool targetExists = false; // a file of that name is there and will be replaced
};
// Plans the copy; refused for an empty or missing source and for a ParentPath with a
// ".." step, which would leave the report folder (a leading separator is
// read as a folder below it).
Result PlanTemplateCopy(const QString& rptFolder, const QString& parentPath, const QString& source,
                        TemplateCopy* plan);
// Copies the template: the folder is made when missing, and the file is
// written beside the target first and then put in its place, so that a copy
// that fails leaves an earlier template of that name as it was. Nothing is
// done when source and target are the same file.
Result CopyTemplate(const TemplateCopy& plan);

// Records the template of the report row id: FileName = baseName.
Result SaveDftRptFile(db::Connection* c, const QString& rptTable, int id, const QString& baseName);

// The report folder of the run: the setting DftPathRpt, else Report in the
// program folder.
QString DesignRptFolder();

} // namespace dsg
