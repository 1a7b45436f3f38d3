/*
 * Maintains the type lists: which table holds a list's items, how cells, colours and report
 * templates are saved, and how the items form a tree. A caller typically resolves a key to a list
 * number, reads its definition with ReadTypeListDef and uses the item table found there for the
 * later calls. The functions share no state; results go out through pointers, and the outcome is
 * in the Result. The writers that take a table or column name check it with IsPlainName before
 * building a statement, and changes of several statements run in one transaction.
 */
#include "designers/TypeLists.h"
#include "core/TextHelp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableColumns.h"
#include "trees/GroupTree.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

// Guards names that become part of a statement, where binding is not possible. Letters, digits and
// underscores pass, with no digit in front: HTB2 is accepted, while 2HTB and dbo.HTB are refused.
bool IsPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

Result BadName(const QString& what, const QString& name)
{
    return Result::Fail(what + QStringLiteral("名称不正确：") + name);
}

// Compares without regard to letter case. It also answers false when the columns cannot be read,
// so a caller treats that like a missing column.
bool HasColumn(db::Connection& c, const QString& table, const QString& column)
{
    const auto cols = db::TableColumns(c, table);
    if (!cols)
        return false;
    for (const QString& n : cols->names)
        if (n.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Result Failed(db::Connection& c, const QString& what)
{
    return Result::Fail(what + QStringLiteral("失败：") + c.LastError());
}

} // namespace

// A blank name means the shared detail table, and any name starting with HTB in capitals is cut to
// HTB: " HTB_01 " gives HTB, while "htb_01" stays as it is.
QString TypeItemTable(const QString& tblName)
{
    const QString t = tblName.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Pub_TypeDetail");
    if (t.left(3) == QLatin1String("HTB"))
        return QStringLiteral("HTB");
    return t;
}

bool IsTypeDetailTable(const QString& table)
{
    return table.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0;
}

// Takes the number at the front and ignores what follows: "12abc" gives 12 and "-5x" gives -5. No
// leading number gives 0, and so does one too large for a long, so 0 cannot be read as a number
// that was really there.
long TypeKeyNumber(const QString& key)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*(-?\\d+)"));
    const auto m = lead.match(key);
    return m.hasMatch() ? m.captured(1).toLong() : 0;
}

Result TypeListIdByCode(db::Connection& c, const QString& key, long* id)
{
    *id = 0;
    const QString code = key.trimmed();
    // Only keys that do not start with a number are looked up as codes. The digit test catches
    // what the number test misses, such as "0" or "000", whose value is 0. In these cases, and
    // when no row has the code, id stays 0 and the result is Ok.
    if (code.isEmpty() || TypeKeyNumber(code) != 0 || code.at(0).isDigit())
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID From Pub_TypeList Where Code=? Order By ID"), {code});
    if (!rs)
        return Failed(c, QStringLiteral("读取类别"));
    if (rs->RecordCount() > 0 && !rs->Eof())
        *id = long(rs->Value(0).toLongLong());
    rs->Close();
    return Result::Ok();
}

Result ReadTypeListDef(db::Connection& c, long n, TypeListDef* def)
{
    *def = TypeListDef{};
    def->id = n;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where ID=?"), {qlonglong(n)});
    if (!rs)
        return Failed(c, QStringLiteral("读取类别定义"));
    // Decided from the columns before any row is looked at, so even a list that is not found tells
    // whether the table has IsTree: -1 means no such column, 0 or another value comes from a table
    // that has it.
    def->isTree = rs->HasField(QStringLiteral("IsTree")) ? 0 : -1;
    if (rs->RecordCount() < 1 || rs->Eof())
        return Result::Ok();
    def->found = true;
    def->code = rs->Text(QStringLiteral("Code"));
    def->name = rs->Text(QStringLiteral("Name"));
    def->itemTable = TypeItemTable(rs->Text(QStringLiteral("TblName")));
    const long grid = long(std::lround(rs->Value(QStringLiteral("GridType")).toDouble()));
    // An empty or zero GridType falls back to the standard detail grid, so callers do not get 0
    // for a list that was found.
    def->gridType = grid == 0 ? kTypeDetailGrid : grid;
    if (def->isTree == 0)
        def->isTree = rs->Value(QStringLiteral("IsTree")).toInt();
    rs->Close();
    return Result::Ok();
}

// The shared detail table holds the items of many lists and is always narrowed by ObjID; another
// table only when grouped is set. The statement and params belong together: one placeholder goes
// with one value, none with an empty list.
QString TypeItemsSql(const QString& itemTable, long listNo, bool grouped, QVariantList* params)
{
    params->clear();
    if (IsTypeDetailTable(itemTable) || grouped) {
        *params << qlonglong(listNo);
        return QStringLiteral("Select * From ") + itemTable + QStringLiteral(" Where ObjID=? Order By OrderNo");
    }
    return QStringLiteral("Select * From ") + itemTable + QStringLiteral(" Order By OrderNo");
}

// Empty text counts as 0. On failure value is left untouched and why, if given, receives the
// reason. The conversion does not follow the user's locale, so "1,000" is refused.
bool ParseTypeNumber(const QString& text, double* value, QString* why)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Words such as "nan" and "inf" convert successfully, so the finite test is needed to keep
    // them out of the database.
    if (!ok || !std::isfinite(v)) {
        if (why)
            *why = QStringLiteral("“") + t + QStringLiteral("”不是有效的数字");
        return false;
    }
    *value = v;
    return true;
}

// Anything that is neither "true" nor a number other than 0 gives 0, the empty cell included;
// TabVisibleValue reads an empty cell as 1, so the two are not interchangeable.
int TypeBoolValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0 ? 1 : 0;
}

// Puts a blank where a negative number has its sign: 12 gives " 12" and -3 gives "-3". Fifteen
// digits keep binary remainders out of sight, so 0.1 reads " 0.1".
QString TypeNumberText(double value)
{
    const QString s = QString::number(value, 'g', 15);
    return value < 0 ? s : QStringLiteral(" ") + s;
}

// Works out the value and the statement first and opens the transaction last, so bad input is
// refused before anything is written. The contents of written count only when the result is Ok,
// because they are partly filled before the statements run.
Result WriteTypeCell(db::Connection& c, const TypeCellEdit& e, TypeCellWritten* written)
{
    *written = TypeCellWritten{};
    if (!IsPlainName(e.table))
        return BadName(QStringLiteral("表"), e.table);
    if (!IsPlainName(e.key))
        return BadName(QStringLiteral("列"), e.key);
    QVariant value;
    switch (e.kind) {
    case TypeCellKind::Number: {
        double v = 0;
        QString why;
        // A cell chosen from a list saves the entry's data but goes on showing its text: data "3"
        // with text "Monthly" stores 3 and shows "Monthly".
        if (e.hasListData) {
            if (!ParseTypeNumber(e.listData.toString(), &v, &why))
                return Result::Fail(why);
        } else if (!ParseTypeNumber(e.text, &v, &why)) {
            return Result::Fail(why);
        }
        // Whole numbers are bound as integers, so "12.0" is stored as 12 and "12.5" as a double.
        // The limit lies below 2^53, up to which a double holds every whole number exactly, and it
        // also keeps the conversion to 64 bits in range.
        value = v == std::floor(v) && std::fabs(v) < 9e15 ? QVariant(qlonglong(v)) : QVariant(v);
        written->shown = e.hasListData ? e.text : TypeNumberText(v);
        break;
    }
    case TypeCellKind::Boolean:
        value = TypeBoolValue(e.text);
        written->shown = e.text;
        break;
    case TypeCellKind::Text:
        value = e.text;
        written->shown = e.text;
        break;
    }
    // For these two columns the ID alone is not taken as enough: the row must also belong to the
    // list given. The extra value has to be appended after the ID to match the order of the
    // placeholders.
    const bool byList = e.key == QLatin1String("ChangeType") || e.key == QLatin1String("InOutType");
    QString sql = QStringLiteral("Update ") + e.table + QStringLiteral(" Set ") + e.key + QStringLiteral(" = ? Where ID=?");
    QVariantList params{value, qlonglong(e.id)};
    if (byList) {
        sql += QStringLiteral(" And ObjID=?");
        params << qlonglong(e.listNo);
    }
    // Renaming an item in the standard detail grid also renews its phonetic initials, but only if
    // the table has SName. The column look-up is done before the transaction starts.
    const bool initials = e.key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 &&
                          e.gridType == kTypeDetailGrid && HasColumn(c, e.table, QStringLiteral("SName"));
    db::Transaction tr(c);
    if (!c.Execute(sql, params))
        return Failed(c, QStringLiteral("保存"));
    if (c.RowsAffected() < 1)
        return Result::Fail(QStringLiteral("该行(ID=") + QString::number(e.id) + QStringLiteral(")已经不存在，没有保存。"));
    // Runs in the same transaction as the name, so a failure here undoes the new name too and the
    // two columns cannot drift apart.
    if (initials) {
        written->initials = GetPyInitials(e.text);
        if (!c.Execute(QStringLiteral("Update ") + e.table + QStringLiteral(" Set SName = ? Where ID=?"),
                       {written->initials, qlonglong(e.id)}))
            return Failed(c, QStringLiteral("保存拼音码"));
        written->wroteInitials = true;
    }
    if (!tr.Commit())
        return Failed(c, QStringLiteral("保存"));
    return Result::Ok();
}

// One statement, so no transaction is opened; a row that has gone is noticed by the count of
// changed rows and reported as a failure.
Result WriteTypeColour(db::Connection& c, const QString& table, const QString& key, long id, qint64 colour)
{
    if (!IsPlainName(table))
        return BadName(QStringLiteral("表"), table);
    if (!IsPlainName(key))
        return BadName(QStringLiteral("列"), key);
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + key + QStringLiteral(" = ? Where ID=?"),
                   {qlonglong(colour), qlonglong(id)}))
        return Failed(c, QStringLiteral("保存颜色"));
    if (c.RowsAffected() < 1)
        return Result::Fail(QStringLiteral("该行(ID=") + QString::number(id) + QStringLiteral(")已经不存在，没有保存。"));
    return Result::Ok();
}

// Only looks at the disk and changes nothing, so the caller can ask before replacing a file.
// Choosing C:/in/a.b.tab with folder D:/rpt/ and group G gives the base name a.b and the target
// D:/rpt/G/a.b.tab. The target ends in .tab whatever the chosen file's extension was.
TemplateCopy PlanTemplateCopy(const QString& chosen, const QString& reportFolder, const QString& group)
{
    TemplateCopy p;
    QString folder = reportFolder;
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    p.folder = folder + QLatin1Char('/') + group;
    p.baseName = QFileInfo(chosen).completeBaseName();
    p.target = p.folder + QLatin1Char('/') + p.baseName + QStringLiteral(".tab");
    const QFileInfo from(chosen);
    const QFileInfo to(p.target);
    // A missing file has an empty canonical path, so without the two existence tests two missing
    // files would count as the same. Comparing canonical paths also recognises one file reached
    // through different spellings or links.
    p.same = to.exists() && from.exists() && from.canonicalFilePath() == to.canonicalFilePath();
    // Excludes the same file, so same and exists are never both true.
    p.exists = !p.same && to.exists();
    return p;
}

Result CopyTemplate(const QString& chosen, const TemplateCopy& plan)
{
    // Must come before the removal below: when source and target are one file, removing the target
    // would delete the chosen template itself.
    if (plan.same)
        return Result::Ok();
    if (!QDir().mkpath(plan.folder))
        return Result::Fail(QStringLiteral("无法建立文件夹：") + plan.folder);
    // QFile::copy does not overwrite, so an existing target has to go first. The disk is asked
    // again because the file may have appeared since the plan was made.
    if (plan.exists || QFileInfo::exists(plan.target)) {
        if (!QFile::remove(plan.target))
            return Result::Fail(QStringLiteral("无法替换文件：") + plan.target);
    }
    if (!QFile::copy(chosen, plan.target))
        return Result::Fail(QStringLiteral("无法复制文件到：") + plan.target);
    return Result::Ok();
}

Result WriteTypeFileName(db::Connection& c, const QString& table, const QString& key, long id, const QString& baseName)
{
    if (!IsPlainName(table))
        return BadName(QStringLiteral("表"), table);
    if (!IsPlainName(key))
        return BadName(QStringLiteral("列"), key);
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + key + QStringLiteral(" = ? Where ID=?"),
                   {baseName, qlonglong(id)}))
        return Failed(c, QStringLiteral("保存报表文件"));
    return Result::Ok();
}

// Applies to the custodian list alone; for other lists the answer is no without a query. A
// database without the asset table or its BGMan column also gives Ok with holds false, so the lack
// of assets there does not count as an error.
Result CustodianHoldsAssets(db::Connection& c, long listNo, const QString& name, bool* holds)
{
    *holds = false;
    if (listNo != kCustodianList)
        return Result::Ok();
    if (!c.TableExists(QStringLiteral("EquipMent")) || !HasColumn(c, QStringLiteral("EquipMent"), QStringLiteral("BGMan")))
        return Result::Ok();
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select Count(*) From EquipMent Where BGMan=?"), {name});
    if (!rs)
        return Failed(c, QStringLiteral("查询保管员的资产"));
    *holds = rs->RecordCount() > 0 && rs->Value(0).toLongLong() > 0;
    rs->Close();
    return Result::Ok();
}

// Replaces the account set's type lists with those of the system database. Source rows and target
// columns are read before the delete, so a failed read leaves the target untouched, and the
// transaction covers only the target connection.
Result RefreshTypeLists(db::Connection& sys, db::Connection& ado)
{
    db::RecordsetPtr from = sys.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Order By ID"));
    if (!from)
        return Failed(sys, QStringLiteral("读取系统数据库的类别"));
    const auto cols = db::TableColumns(ado, QStringLiteral("Pub_TypeList"));
    if (!cols)
        return Failed(ado, QStringLiteral("读取帐套的类别表"));
    // The columns both tables have, in the account set's spelling.
    QStringList names;
    QList<int> srcIndex;
    for (const QString& n : cols->names) {
        // names and srcIndex grow together, so entry i of one belongs to entry i of the other. If
        // the target has ID, Code and Extra but the source only ID and Code, the insert names ID
        // and Code and leaves Extra to the database.
        const int i = from->FieldIndex(n);
        if (i >= 0) {
            names << n;
            srcIndex << i;
        }
    }
    if (names.isEmpty())
        return Result::Fail(QStringLiteral("系统数据库的类别表没有可以复制的列"));
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("Insert Into Pub_TypeList (") + names.join(QLatin1Char(',')) +
                           QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    db::Transaction tr(ado);
    if (!ado.Execute(QStringLiteral("Delete From Pub_TypeList")))
        return Failed(ado, QStringLiteral("删除帐套的类别"));
    if (from->RecordCount() > 0) {
        for (from->MoveFirst(); !from->Eof(); from->MoveNext()) {
            QVariantList values;
            for (int i : srcIndex)
                values << from->Value(i);
            if (!ado.Execute(insert, values))
                return Failed(ado, QStringLiteral("复制类别"));
        }
    }
    if (!tr.Commit())
        return Failed(ado, QStringLiteral("更新类别"));
    return Result::Ok();
}

// Has two outcomes the caller must tell apart by schemaAdded. With the IsTree column present,
// treeForm is stored for the list; without it, the columns are added and treeForm is not written,
// so the new column keeps its default.
Result SetTypeTreeForm(db::Connection& c, long n, int treeForm, bool* schemaAdded)
{
    *schemaAdded = false;
    if (HasColumn(c, QStringLiteral("Pub_TypeList"), QStringLiteral("IsTree"))) {
        if (!c.Execute(QStringLiteral("Update Pub_TypeList Set IsTree=? Where ID=?"), {treeForm, qlonglong(n)}))
            return Failed(c, QStringLiteral("设置树形显示"));
        return Result::Ok();
    }
    db::Transaction tr(c);
    if (!c.Execute(QStringLiteral("Alter Table Pub_TypeList Add IsTree INTEGER DEFAULT 0")))
        return Failed(c, QStringLiteral("增加列IsTree"));
    if (!HasColumn(c, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ParentID")) &&
        !c.Execute(QStringLiteral("Alter Table Pub_TypeDetail Add ParentID INTEGER DEFAULT 0")))
        return Failed(c, QStringLiteral("增加列ParentID"));
    // Covers every row of the detail table, whichever list it belongs to, and also runs when
    // ParentID already existed, so all items start out without a parent.
    if (!c.Execute(QStringLiteral("Update Pub_TypeDetail Set ParentID=0")))
        return Failed(c, QStringLiteral("设置上级"));
    if (!tr.Commit())
        return Failed(c, QStringLiteral("设置树形显示"));
    *schemaAdded = true;
    return Result::Ok();
}

Result AddTypeTreeNode(db::Connection& c, const QString& table, long listNo, long parentID, const QString& code,
                       const QString& name, TypeTreeNode* added)
{
    if (!IsPlainName(table))
        return BadName(QStringLiteral("表"), table);
    // Tables with an ObjID column hold several lists, so both the sibling search and the insert
    // need the list number there; the shared detail table is known to have it and is not queried.
    const bool withList = IsTypeDetailTable(table) || HasColumn(c, table, QStringLiteral("ObjID"));
    db::Transaction tr(c);
    // The lock comes before the number is taken, and both lie in the transaction of the insert, so
    // the number is claimed and used as one step.
    if (!LockNewID(&c, table))
        return Failed(c, QStringLiteral("取新编号"));
    const int id = GetNewID(&c, table);
    if (id < 1)
        return Failed(c, QStringLiteral("取新编号"));
    // After the stored siblings.
    QString orderSql = QStringLiteral("Select Max(OrderNo) From ") + table + QStringLiteral(" Where ParentID=?");
    QVariantList orderParams{qlonglong(parentID)};
    if (withList) {
        orderSql += QStringLiteral(" And ObjID=?");
        orderParams << qlonglong(listNo);
    }
    // With siblings numbered 1, 2 and 5 the new node gets 6. Without siblings Max gives one row
    // holding Null, which converts to 0, so the first node gets 1.
    long order = 1;
    if (db::RecordsetPtr rs = c.OpenRecordset(orderSql, orderParams); rs && rs->RecordCount() > 0)
        order = long(rs->Value(0).toLongLong()) + 1;
    else if (!rs)
        return Failed(c, QStringLiteral("读取序号"));
    // The values follow the column order, with ObjID last in both, so the list number can simply
    // be appended.
    QString sql = QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, ParentID, OrderNo, Code, Name");
    QVariantList params{id, qlonglong(parentID), qlonglong(order), code, name};
    if (withList) {
        sql += QStringLiteral(", ObjID) Values (?,?,?,?,?,?)");
        params << qlonglong(listNo);
    } else {
        sql += QStringLiteral(") Values (?,?,?,?,?)");
    }
    if (!c.Execute(sql, params))
        return Failed(c, QStringLiteral("增加节点"));
    if (!tr.Commit())
        return Failed(c, QStringLiteral("增加节点"));
    // Filled only after the commit, so a failure leaves the caller's node unchanged.
    added->id = id;
    added->parentID = parentID;
    added->code = code;
    added->name = name;
    return Result::Ok();
}

Result AddTypeTreeRoot(db::Connection& c, const QString& table, long listNo, TypeTreeNode* added)
{
    // A parent of 0 marks the top level; the root gets an empty code and is numbered and ordered
    // like any other node.
    return AddTypeTreeNode(c, table, listNo, 0, QString(), QStringLiteral("所有"), added);
}

// A missing row is not an error: the result is Ok, found is false and node keeps its old contents,
// so found must be checked before node is used.
Result ReadTypeTreeNode(db::Connection& c, const QString& table, long id, TypeTreeNode* node, bool* found)
{
    *found = false;
    if (!IsPlainName(table))
        return BadName(QStringLiteral("表"), table);
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                          {qlonglong(id)});
    if (!rs)
        return Failed(c, QStringLiteral("读取节点"));
    if (rs->RecordCount() > 0 && !rs->Eof()) {
        *found = true;
        node->id = id;
        // A table without ParentID has no tree, so its rows read as top-level nodes.
        node->parentID = rs->HasField(QStringLiteral("ParentID")) ? long(rs->Value(QStringLiteral("ParentID")).toLongLong()) : 0;
        node->code = rs->Text(QStringLiteral("Code"));
        node->name = rs->Text(QStringLiteral("Name"));
    }
    rs->Close();
    return Result::Ok();
}

Result EditTypeTreeNode(db::Connection& c, const QString& table, long id, const QString& code, const QString& name)
{
    if (!IsPlainName(table))
        return BadName(QStringLiteral("表"), table);
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set Code=?, Name=? Where ID=?"),
                   {code, name, qlonglong(id)}))
        return Failed(c, QStringLiteral("修改节点"));
    if (c.RowsAffected() < 1)
        return Result::Fail(QStringLiteral("该节点(ID=") + QString::number(id) + QStringLiteral(")已经不存在。"));
    return Result::Ok();
}

// Refuses a node that still has children, which would otherwise point to a parent that is gone.
// The count and the delete share one transaction, and an ID that names no row still gives Ok.
Result DeleteTypeTreeNode(db::Connection& c, const QString& table, long id)
{
    if (!IsPlainName(table))
        return BadName(QStringLiteral("表"), table);
    db::Transaction tr(c);
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ParentID=?"),
                                          {qlonglong(id)});
    if (!rs)
        return Failed(c, QStringLiteral("删除节点"));
    if (rs->RecordCount() > 0 && rs->Value(0).toLongLong() > 0)
        return Result::Fail(QStringLiteral("不能删除此节点,请先删除它的下级节点!"));
    rs->Close();
    if (!c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)}))
        return Failed(c, QStringLiteral("删除节点"));
    if (!tr.Commit())
        return Failed(c, QStringLiteral("删除节点"));
    return Result::Ok();
}
