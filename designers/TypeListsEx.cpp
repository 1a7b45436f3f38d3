/*
 * Reads the definition of a grouped list, turns edited cell text into bound updates of its item
 * and group tables, and vets deletes. A cell edit runs in a fixed order: names are checked,
 * CellValue converts the text, and only then does runUpdate execute the statement, so a rejected
 * edit never reaches the database. Counting a group's items and deleting the group go through the
 * same checks in checkTreeGroup. Nothing is kept between calls; connection, lookup and cell data
 * all arrive as arguments.
 */
#include "designers/TypeListsEx.h"
#include "designers/PayrollItems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include <QSet>
#include <cmath>

namespace {

// A column absent from the recordset reads as 0, so a definition row lacking one of the grid type
// columns still loads.
long numberOf(const db::Recordset& rs, const QString& field)
{
    return rs.HasField(field) ? long(rt::Val(rs.Text(field))) : 0;
}

QString textOf(const db::Recordset& rs, const QString& field)
{
    return rs.HasField(field) ? rs.Text(field) : QString();
}

// The code of the entry of a "#code;caption|..." list whose caption or code
// is the text; empty when none.
QString entryCodeOf(const QString& list, const QString& text)
{
    // For "#5;数字型" the semicolon is at index 2, so the code is the one character after "#", "5",
    // and the caption is the rest. An entry without a semicolon serves as both code and caption.
    // Pieces without "#" are skipped, and the first match wins.
    const QString t = text.trimmed();
    for (const QString& item : list.split(u'|', Qt::SkipEmptyParts)) {
        if (!item.startsWith(u'#'))
            continue;
        const int semi = item.indexOf(u';');
        const QString code = item.mid(1, semi < 0 ? -1 : semi - 1);
        const QString caption = semi < 0 ? code : item.mid(semi + 1);
        if (caption == t || code == t)
            return code;
    }
    return {};
}

// Placeholders can stand only for values, so table and column names are spliced into the SQL text.
// Callers must run this before building a statement from them.
Result checkNames(const QString& table, const QString& key)
{
    if (!db::IsSqlIdentifier(table))
        return Result::Fail(QStringLiteral("表名[%1]无效。").arg(table));
    if (!db::IsSqlIdentifier(key))
        return Result::Fail(QStringLiteral("字段[%1]无效。").arg(key));
    return Result::Ok();
}

Result runUpdate(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    if (!c.Execute(sql, binds))
        return Result::Fail(QStringLiteral("保存失败：") + c.LastError());
    // An update that matches no row is not an SQL error, so it is turned into a failure here;
    // otherwise an edit of a row that is already gone would be reported as saved.
    if (c.RowsAffected() == 0)
        return Result::Fail(QStringLiteral("保存失败：该行已经不存在，请刷新后再试。"));
    return Result::Ok();
}

} // namespace

Result ReadGroupedListDef(db::Connection& sys, long id, GroupedListDef* def)
{
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From TypeList Where ID=?"), {qlonglong(id)});
    if (!rs)
        return Result::Fail(sys.LastError());
    // def is left untouched here, so pass a freshly constructed one: a reused def would still
    // carry found = true from an earlier read.
    if (rs->Eof())
        return Result::Ok();
    def->found = true;
    def->id = id;
    def->code = textOf(*rs, QStringLiteral("Code"));
    def->name = textOf(*rs, QStringLiteral("Name"));
    // Blanks around the table names are trimmed because these names are later checked as
    // identifiers and placed in statements.
    def->tableName = textOf(*rs, QStringLiteral("TableName")).trimmed();
    def->tableGroup = textOf(*rs, QStringLiteral("TableGroup")).trimmed();
    def->gridType = numberOf(*rs, QStringLiteral("GridType"));
    def->gridTypeG = numberOf(*rs, QStringLiteral("GridTypeG"));
    def->gridTypeCmb = numberOf(*rs, QStringLiteral("GridTypeCmb"));
    return Result::Ok();
}

CodeLookup ReadCodeLookup(db::Connection& sys, long gridType)
{
    CodeLookup out;
    if (gridType == 0)
        return out;
    db::RecordsetPtr rs = sys.OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo, ID"), {qlonglong(gridType)});
    QString list;
    // A query that fails gives the same empty lookup as a layout without rows; no error is passed
    // on.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString key = rs->Text(QStringLiteral("Key"));
        const QString caption = rs->Text(QStringLiteral("Caption"));
        list += u'|' + key;
        // The first row to claim a text keeps it. With key "A1" and caption "Basic", both "A1" and
        // "Basic" lead to "Basic"; a later row whose key is also "A1" still adds to the list but
        // does not change the name.
        if (!key.isEmpty() && !out.names.contains(key))
            out.names.insert(key, caption);
        if (!caption.isEmpty() && !out.names.contains(caption))
            out.names.insert(caption, caption);
    }
    out.list = list == QLatin1String("|") ? QString() : list;
    return out;
}

QString ItemColumnList(const QString& key)
{
    // Column keys match in any letter case. The lists that start with "|" have an empty first
    // entry, which entryCodeOf skips when it looks up a code.
    const QString k = key.toLower();
    if (k == u"typef")
        return QStringLiteral("|#2;文本项目|#0;工资项目|#1;计算项目|#-1;所得税项目");
    if (k == u"state")
        return QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用");
    if (k == u"datatype")
        return QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
    if (k == u"alignment")
        return QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
    return {};
}

bool IsCodedItemColumn(const QString& key)
{
    return !ItemColumnList(key).isEmpty();
}

CellKind CellKindOf(int type)
{
    switch (type) {
    case grid::dtShort:
    case grid::dtLong:
    case grid::dtSingle:
    case grid::dtDouble:
    case grid::dtCurrency:
    case grid::dtDecimal:
        return CellKind::Number;
    case grid::dtBoolean:
        return CellKind::Truth;
    // Every type not named above, dates included, is written as the text stands, without
    // validation.
    default:
        return CellKind::Text;
    }
}

bool CellTextChecked(const QString& text)
{
    // " TRUE ", "-1" and "0.5" count as checked; "0", an empty text and words other than "true" do
    // not.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

Result CellValue(const CellWrite& w, QVariant* value)
{
    switch (w.kind) {
    case CellKind::Truth:
        *value = CellTextChecked(w.text) ? 1 : 0;
        return Result::Ok();
    case CellKind::Text:
        *value = w.text;
        return Result::Ok();
    case CellKind::Number:
        break;
    }
    // The number is sought in three steps: the chosen entry's code, then the code found through
    // the column's list, then the typed text itself. With the State list, "开单" becomes "1" and is
    // stored as 1, while a text that matches no entry must parse as a number.
    QString t = w.entryCode;
    if (t.isEmpty() && !w.list.isEmpty())
        t = entryCodeOf(w.list, w.text);
    if (t.isEmpty())
        t = w.text.trimmed();
    // A cleared numeric cell is stored as 0, not as null.
    if (t.isEmpty()) {
        *value = 0;
        return Result::Ok();
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return Result::Fail(QStringLiteral("[%1]必须是数字，[%2]不是有效的数字！")
                                .arg(w.caption.isEmpty() ? w.key : w.caption, w.text));
    // Whole numbers are bound as integers: "12.0" is stored as 12, while "2.5" stays a double.
    if (v == double(qlonglong(v)) && std::abs(v) < 9e15)
        *value = qlonglong(v);
    else
        *value = v;
    return Result::Ok();
}

Result WriteItemCell(db::Connection& c, const CellWrite& w, const CodeLookup& codes, QString* name)
{
    // Cleared before anything can fail, so a non-empty name afterwards means that Name was written
    // along with Code.
    if (name)
        name->clear();
    if (Result r = checkNames(w.table, w.key); !r)
        return r;
    QVariant value;
    if (Result r = CellValue(w, &value); !r)
        return r;
    // The key must be exactly "Code" here, unlike the case-blind match in ItemColumnList. Code
    // takes the text as typed and Name the caption found for it; one statement sets both, so they
    // cannot be stored apart. Text unknown to the lookup changes Code alone.
    if (w.kind == CellKind::Text && w.key == QLatin1String("Code") && codes.names.contains(w.text)) {
        const QString n = codes.names.value(w.text);
        if (Result r = runUpdate(c, QStringLiteral("Update %1 Set Code=?, Name=? Where ID=?").arg(w.table),
                                 {value, n, qlonglong(w.id)});
            !r)
            return r;
        if (name)
            *name = n;
        return Result::Ok();
    }
    return runUpdate(c, QStringLiteral("Update %1 Set %2=? Where ID=?").arg(w.table, w.key), {value, qlonglong(w.id)});
}

Result WriteGroupCell(db::Connection& c, const CellWrite& w)
{
    // A group's Code is written by itself here; its Name stays as it was.
    if (Result r = checkNames(w.table, w.key); !r)
        return r;
    QVariant value;
    if (Result r = CellValue(w, &value); !r)
        return r;
    return runUpdate(c, QStringLiteral("Update %1 Set %2=? Where ID=?").arg(w.table, w.key), {value, qlonglong(w.id)});
}

Result WriteItemCodeName(db::Connection& c, const QString& table, long id, const QString& code, const QString& name)
{
    // The column names are fixed in the statement below, so this call really serves to check the
    // table name.
    if (Result r = checkNames(table, QStringLiteral("Code")); !r)
        return r;
    return runUpdate(c, QStringLiteral("Update %1 Set Code=?, Name=? Where ID=?").arg(table),
                     {code, name, qlonglong(id)});
}

QString ItemDeleteRefusal(const grid::GridModel& g, const std::vector<int>& rows, bool payroll)
{
    const int stateCol = g.ColIndex(QStringLiteral("State"));
    const int nameCol = g.ColIndex(QStringLiteral("Name"));
    const int codeCol = g.ColIndex(QStringLiteral("Code"));
    // The caption comes from the last fixed row, the one directly above the data.
    const QString nameHeader =
        nameCol >= 0 && g.FixedRows() > 0 ? g.TextMatrix(g.FixedRows() - 1, nameCol).left(2) : QString();
    for (int r : rows) {
        // Row numbers in the header or past the end are skipped rather than refused. The first row
        // that fails a check decides the message.
        if (r < g.FixedRows() || r >= g.Rows())
            continue;
        // In the codes of ItemColumnList, 0 (可供) passes, while 1 (开单) to 6 (停用) block the delete.
        if (stateCol > 0 && rt::Val(g.TextMatrix(r, stateCol)) > 0)
            return QStringLiteral("该") + nameHeader + QStringLiteral("已处于占用状态，无法删除！");
        if (payroll && codeCol >= 0) {
            const QString code = g.TextMatrix(r, codeCol);
            if (IsProtectedPayrollCode(code))
                return ProtectedPayrollCodeMessage(code, nameCol >= 0 ? g.TextMatrix(r, nameCol) : QString());
        }
    }
    return {};
}

QString NoGroupMessage()
{
    return QStringLiteral("请先在左边选择一个分组！");
}

namespace {

// The checks of a tree group's delete; the number of its items.
Result checkTreeGroup(db::Connection& c, const QString& groupTable, const QString& itemTable, long groupID, int* items)
{
    // An empty item table name is allowed and means the groups have no items to count or delete; a
    // group table name is required.
    if (!db::IsSqlIdentifier(groupTable) || (!itemTable.isEmpty() && !db::IsSqlIdentifier(itemTable)))
        return Result::Fail(QStringLiteral("表名无效。"));
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select ParentID From %1 Where ID=?").arg(groupTable), {qlonglong(groupID)});
    if (!rs)
        return Result::Fail(c.LastError());
    if (rs->Eof())
        return Result::Fail(QStringLiteral("该分组已经不存在，请刷新后再试。"));
    // A ParentID of 0 marks a top-level group.
    if (long(rt::Val(rs->Text(QStringLiteral("ParentID")))) == 0)
        return Result::Fail(QStringLiteral("根目录不能删除！"));
    rs = c.OpenRecordset(QStringLiteral("Select Count(*) From %1 Where ParentID=?").arg(groupTable), {qlonglong(groupID)});
    if (!rs)
        return Result::Fail(c.LastError());
    // With sub-groups ruled out, the item count below covers all that would go with the group, and
    // a delete cannot leave child groups without a parent.
    if (!rs->Eof() && rt::Val(rs->Value(0).toString()) > 0)
        return Result::Fail(QStringLiteral("不能删除此目录,请先删除该目录的子目录!"));
    // The delete passes null because it needs only the checks. The counter is reset first, so it
    // reads 0 when there is no item table.
    if (items) {
        *items = 0;
        if (!itemTable.isEmpty()) {
            rs = c.OpenRecordset(QStringLiteral("Select Count(*) From %1 Where ObjID=?").arg(itemTable), {qlonglong(groupID)});
            if (!rs)
                return Result::Fail(c.LastError());
            if (!rs->Eof())
                *items = int(rt::Val(rs->Value(0).toString()));
        }
    }
    return Result::Ok();
}

} // namespace

Result CountGroupItems(db::Connection& c, const QString& groupTable, const QString& itemTable, long groupID, int* items)
{
    // The count is a snapshot for the question put to the operator; DeleteGroupWithItems repeats
    // the checks, since the data may change before the answer.
    return checkTreeGroup(c, groupTable, itemTable, groupID, items);
}

Result DeleteGroupWithItems(db::Connection& c, const QString& groupTable, const QString& itemTable, long groupID)
{
    // Opened before the checks so that they and both deletes belong to one transaction. Each
    // failure returns before Commit is reached.
    db::Transaction trans(c);
    if (Result r = checkTreeGroup(c, groupTable, itemTable, groupID, nullptr); !r)
        return r;
    // Items go before their group, so at no step do rows point through ObjID at a group already
    // deleted. Deleting no items is fine, as a group may be empty.
    if (!itemTable.isEmpty() &&
        !c.Execute(QStringLiteral("Delete From %1 Where ObjID=?").arg(itemTable), {qlonglong(groupID)}))
        return Result::Fail(QStringLiteral("删除失败：") + c.LastError());
    if (!c.Execute(QStringLiteral("Delete From %1 Where ID=?").arg(groupTable), {qlonglong(groupID)}))
        return Result::Fail(QStringLiteral("删除失败：") + c.LastError());
    if (!trans.Commit())
        return Result::Fail(QStringLiteral("删除失败：") + c.LastError());
    return Result::Ok();
}
