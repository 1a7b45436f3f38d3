/*
 * Decides whether records may be changed or deleted, and deletes them together with the rows that
 * depend on them. ObjectDel and ObjectDelNull share one path: confirmDelete runs the rights, the
 * rules, the in-use test and the question over the grid's selection, then deleteSelected calls
 * DeleteRecord for the rows, one transaction each. The relations read from SysTblRelD drive both
 * halves: mode 1 blocks a delete, mode 0 cascades it. DeleteRecord repeats the in-use test,
 * because time passes while the question is open. It relies on its caller for the transaction, so
 * a failure halfway must be rolled back there.
 */
#include "records/RecordRules.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/Attachments.h"
#include "records/RecordOpsLog.h"
#include "security/Permissions.h"
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kCR = QStringLiteral("\r");

// Needed wherever a table or column name from a call or a relation row is joined into a statement.
// The empty text fails too, so optional names are tested for emptiness before they come here.
bool plainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// A column the grid lacks reads as empty text, so callers can ask for Code or Name without knowing
// which columns are shown.
QString cell(const grid::GridModel* g, int row, const char* key)
{
    const int c = g->ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : g->TextMatrix(row, c);
}

bool hasColumn(const grid::GridModel* g, const QString& key) { return g->ColIndex(key) >= 0; }

long number(const QString& text) { return long(rt::Val(text)); }

// Empty parts are dropped and the rest trimmed: "Orders | |Bills" gives Orders and Bills.
// Positions after a dropped part move up, which matters for the keys and fields that readRelations
// pairs by position.
QStringList splitList(const QString& text, QChar sep)
{
    QStringList out;
    for (const QString& part : text.split(sep))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

Result dbFailure(db::Connection& c) { return Result::Fail(c.LastError(), rt::errDatabase); }

// Whether the set holds the table, asked once per table and connection for one delete.
class TableCache {
public:
    explicit TableCache(db::Connection& c) : m_c(c) {}
    bool Has(const QString& table)
    {
        // Lower case makes OA_AuthStep and oa_authstep share one entry.
        const QString key = table.toLower();
        auto it = m_known.constFind(key);
        if (it != m_known.constEnd())
            return *it;
        // A "no" is remembered as well, so a table created during the life of this object can go
        // unnoticed. Keep one object per operation, not a longer-lived one.
        const bool has = m_c.TableExists(table);
        m_known.insert(key, has);
        return has;
    }

private:
    db::Connection& m_c;
    QHash<QString, bool> m_known;
};

Result readRelations(db::Connection& sys, const QString& table, QList<TableRelation>& out)
{
    db::RecordsetPtr rs = sys.OpenRecordset(
        QStringLiteral("Select * From SysTblRelD Where Lower(TableName) = ? Order By ID"), {table.toLower()});
    if (!rs)
        return dbFailure(sys);
    for (; !rs->Eof(); rs->MoveNext()) {
        TableRelation r;
        r.tables = splitList(rs->Text(QStringLiteral("TableRel")), QLatin1Char('|'));
        r.keys = splitList(rs->Text(QStringLiteral("RelKey")), QLatin1Char(','));
        if (rs->HasField(QStringLiteral("RelField")))
            r.fields = splitList(rs->Text(QStringLiteral("RelField")), QLatin1Char(','));
        r.key2 = rs->Text(QStringLiteral("RelKey2")).trimmed();
        if (rs->HasField(QStringLiteral("RelMode")))
            r.mode = int(rt::Val(rs->Text(QStringLiteral("RelMode"))));
        // An empty list passes std::all_of, so a row without related tables is accepted and has no
        // effect. One faulty row fails the whole load, which stops the delete instead of letting
        // it run with part of its rules.
        const bool namesOk = std::all_of(r.tables.begin(), r.tables.end(), plainName) &&
                             std::all_of(r.keys.begin(), r.keys.end(), plainName) &&
                             std::all_of(r.fields.begin(), r.fields.end(), plainName) &&
                             (r.key2.isEmpty() || plainName(r.key2));
        // Each key column takes one of the record's fields; without fields
        // the one key column holds the record's ID.
        if (!namesOk || r.keys.isEmpty() || (r.fields.isEmpty() ? r.keys.size() != 1 : r.fields.size() != r.keys.size()))
            return Result::Fail(QStringLiteral("关联表定义有误(SysTblRelD)：") + table, rt::errInvalidCall);
        out << r;
    }
    return Result::Ok();
}

// The record's values of the fields a relation names (its ID without
// fields), one per key column, an empty value as an empty text. False when
// the record lacks a field or every value is empty: such values name no
// rows. A rule that pairs fields (a bill header holds a customer's code
// and name) names the rows that hold all of them, an empty code too (a
// header written with the name alone).
bool relationValues(const TableRelation& r, const db::RecordsetPtr& rec, long recordID, QVariantList& values)
{
    values.clear();
    // The ID goes in as a number, not as text, so relationWhere binds it and does not mistake it
    // for an empty value.
    if (r.fields.isEmpty()) {
        values << qlonglong(recordID);
        return true;
    }
    bool any = false;
    for (const QString& f : r.fields) {
        // One missing field drops the whole relation for this record, even when the other fields
        // have values; a condition on fewer columns would match too many rows.
        if (!rec || rec->Eof() || !rec->HasField(f))
            return false;
        const QString v = rec->Text(f);
        const bool blank = v.trimmed().isEmpty();
        any = any || !blank;
        // Blanks become an empty text, the form relationWhere looks for. Values "  " and "North"
        // give "" and "North" and return true, since one of them is filled.
        values << (blank ? QString(QLatin1String("")) : v);
    }
    return any;
}

// The condition on the key columns for the values of relationValues (an
// empty value matches an empty or Null column; its bind is dropped) and
// RelKey2 for the list identifier.
QString relationWhere(const TableRelation& r, long listID, QVariantList& values)
{
    // Example: keys CustCode and CustName, values "" and "North", key2 DBID and listID 5 give
    // "Where (CustCode Is Null Or CustCode = '') And CustName = ? And DBID = ?", with North and 5
    // left in values. The binds must follow the order of the question marks, so a new condition
    // adds its text and its bind together.
    QStringList parts;
    QVariantList binds;
    for (int i = 0; i < r.keys.size(); ++i) {
        const QString& k = r.keys[i];
        const QVariant v = i < values.size() ? values[i] : QVariant();
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) {
            parts << QStringLiteral("(") + k + QStringLiteral(" Is Null Or ") + k + QStringLiteral(" = '')");
            continue;
        }
        parts << k + QStringLiteral(" = ?");
        binds << v;
    }
    if (!r.key2.isEmpty()) {
        parts << r.key2 + QStringLiteral(" = ?");
        binds << qlonglong(listID);
    }
    values = binds;
    return QStringLiteral(" Where ") + parts.join(QStringLiteral(" And "));
}

// The table name must have passed plainName already. A null result means the query failed, while a
// record set at Eof means no such record; callers treat the two differently.
db::RecordsetPtr readRecord(db::Connection& c, const QString& table, long recordID)
{
    return c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID = ?"), {qlonglong(recordID)});
}

// The record's title as the messages name it: Title, else Name, else Code.
QString titleOf(const db::RecordsetPtr& rec)
{
    if (!rec || rec->Eof())
        return {};
    for (const char* f : {"Title", "Name", "Code"})
        if (rec->HasField(QString::fromLatin1(f)) && !rec->Text(QString::fromLatin1(f)).isEmpty())
            return rec->Text(QString::fromLatin1(f));
    return {};
}

// Stops at the first related table with a matching row and puts the finished message into inUse.
// Ok with an empty inUse means not in use; a failed Result means the question could not be
// answered, and the delete must not go on.
Result inUseOf(db::Connection& c, TableCache& tables, long listID, long recordID,
               const QList<TableRelation>& relations, const db::RecordsetPtr& rec, QString& inUse)
{
    inUse.clear();
    for (const TableRelation& r : relations) {
        if (r.mode != 1)
            continue;
        QVariantList base;
        if (!relationValues(r, rec, recordID, base))
            continue;
        for (const QString& t : r.tables) {
            // Relations may name tables this set does not have; they are passed over, as querying
            // them would fail the check.
            if (!tables.Has(t))
                continue;
            // relationWhere overwrites the list and drops empty values from it, so each table
            // starts from a fresh copy; reusing the shortened list would pair values with the
            // wrong keys.
            QVariantList values = base;
            const QString sql = QStringLiteral("Select Count(*) As N From ") + t + relationWhere(r, listID, values);
            db::RecordsetPtr rs = c.OpenRecordset(sql, values);
            if (!rs)
                return dbFailure(c);
            if (!rs->Eof() && rt::Val(rs->Text(QStringLiteral("N"))) > 0) {
                inUse = QStringLiteral("「") + titleOf(rec) + QStringLiteral("」已被使用(") + t +
                        QStringLiteral(")，不能删除！");
                return Result::Ok();
            }
        }
    }
    return Result::Ok();
}

bool tableHasField(db::Connection& c, const QString& table, const QString& field)
{
    // The condition is false for all rows, so the query brings the columns without data. A query
    // that fails counts as a missing field.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    return rs && rs->HasField(field);
}

void tell(const QString& text) { ui::MsgBox(text, ui::vbExclamation); }

// The rules, the in-use relations and the confirmation before a delete of
// the grid's selected rows; false when refused or answered No (told).
bool confirmDelete(const DeleteCall& call, db::Connection& c, const QString& heading)
{
    // A MsgID of 0 means there is no rights object to ask, and this step is skipped.
    if (call.MsgID != 0 && IsOperDeniedMsg(call.MsgID, operDelete))
        return false;
    if (!CanEditRows(call.MsgID, call.Grid, call.TableName))
        return false;
    QList<TableRelation> relations;
    if (const Result r = LoadTableRelations(call.TableName, relations); !r) {
        tell(QStringLiteral("删除失败：") + r.reason);
        return false;
    }
    TableCache tables(c);
    // The in-use test covers the whole selection before the question is asked, so one used record
    // refuses the batch while nothing has been deleted yet.
    for (const int row : call.Grid->SelectedRowList()) {
        const long id = number(cell(call.Grid, row, "ID"));
        if (id < 1)
            continue;
        QString inUse;
        const db::RecordsetPtr rec = readRecord(c, call.TableName, id);
        Result r = rec ? inUseOf(c, tables, call.ListID, id, relations, rec, inUse) : dbFailure(c);
        if (!r) {
            tell(QStringLiteral("删除失败：") + r.reason);
            return false;
        }
        if (!inUse.isEmpty()) {
            tell(inUse);
            return false;
        }
    }
    QString text = heading;
    std::vector<int> rows;
    return ShowDelMsg(call.Grid, text, 0, rows);
}

// Deletes the selected rows, last first, one transaction each; see ObjectDel.
Result deleteSelected(const DeleteCall& call, db::Connection& c, int* deleted)
{
    std::vector<int> rows = call.Grid->SelectedRowList();
    std::sort(rows.begin(), rows.end());
    int count = 0;
    Result failure = Result::Ok();
    // Going from the bottom keeps the remaining row numbers valid. With rows 3, 5 and 7, removing
    // 7 leaves 3 and 5 in place; removing 3 first would move the others to 4 and 6.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int row = *it;
        const long id = number(cell(call.Grid, row, "ID"));
        if (id < 1)
            continue;
        const QString code = cell(call.Grid, row, "Code");
        const QString name = cell(call.Grid, row, "Name");
        Result r;
        {
            // The inner block ends the transaction object's life before the error log and the
            // message box, so it is not held while the user reads the message.
            db::Transaction tr(c);
            r = DeleteRecord(c, call, id, code, name);
            if (r && !tr.Commit())
                r = dbFailure(c);
        }
        if (!r) {
            WriteErrorLog("mdlDoc", QStringLiteral("ObjectDel"), QStringLiteral("ID=") + QString::number(id), r.reason);
            tell(QStringLiteral("删除失败：") + (code.isEmpty() ? name : code + QLatin1Char(' ') + name) + kCR +
                 r.reason);
            // The reason has been shown already, so the Result carries none. The loop stops here,
            // but rows committed before this one stay deleted and are counted.
            failure = Result::Fail();
            break;
        }
        // The grid row goes after the commit, so a row whose delete failed stays visible.
        call.Grid->RemoveItem(row);
        ++count;
    }
    if (deleted)
        *deleted = count;
    // This also runs after a failure if earlier rows were deleted, since their removal left gaps
    // in the numbering. A grid left with just its fixed rows has nothing to number.
    if (count > 0 && call.Grid->Rows() > call.Grid->FixedRows()) {
        int from = call.Grid->FixedRows(), to = 0;
        QString table = call.TableName;
        const bool save = tableHasField(c, call.TableName, QStringLiteral("OrderNo"));
        RefreshOrderNo(call.Grid, from, to, save, &c, table);
    }
    return failure;
}

} // namespace

Result LoadTableRelations(const QString& table, QList<TableRelation>& out)
{
    out.clear();
    db::Connection* sys = gDbSys();
    if (sys && sys->TableExists(QStringLiteral("SysTblRelD")))
        return readRelations(*sys, table, out);
    // A system database copied before the relation table shipped: the rules
    // of the shipped one.
    std::unique_ptr<db::Connection> shipped = OpenShippedSysDb();
    if (shipped && shipped->TableExists(QStringLiteral("SysTblRelD")))
        return readRelations(*shipped, table, out);
    // With no relation table in either database the list is empty and the result Ok: relations
    // then neither block a delete nor cascade it.
    return Result::Ok();
}

Result RecordInUse(db::Connection& c, const QString& table, long listID, long recordID,
                   const QList<TableRelation>& relations, QString& inUse)
{
    if (!plainName(table))
        return Result::Fail(QStringLiteral("表名无效：") + table, rt::errInvalidCall);
    TableCache tables(c);
    const db::RecordsetPtr rec = readRecord(c, table, recordID);
    if (!rec)
        return dbFailure(c);
    return inUseOf(c, tables, listID, recordID, relations, rec, inUse);
}

bool CanEditRecord(long msgID, long recordID, const QString& table)
{
    db::Connection* c = gDbAdo();
    db::RecordsetPtr rs;
    if (c && plainName(table))
        rs = readRecord(*c, table, recordID);
    // A record that cannot be read is refused, because none of the rules below could be judged.
    if (!rs) {
        tell(QStringLiteral("读取记录失败：") + (c ? c->LastError() : QStringLiteral("没有打开的帐套")));
        return false;
    }
    // No stored record means nothing to protect. DeleteRecord likewise treats a vanished record as
    // done, so its row can leave the grid.
    if (rs->Eof())
        return true;
    QString title, maker;
    if (rs->HasField(QStringLiteral("Name")))
        title = rs->Text(QStringLiteral("Name"));
    // Title replaces Name when the table has both, even if it is empty; the tests and messages
    // below use the result.
    if (rs->HasField(QStringLiteral("Title")))
        title = rs->Text(QStringLiteral("Title"));
    if (rs->HasField(QStringLiteral("BillMan")))
        maker = rs->Text(QStringLiteral("BillMan"));
    // This stands before the early return for auditors, so it binds them as well, and calls
    // without a rights object.
    if (table.toLower() == QLatin1String("sys_users") && title.toLower() == QLatin1String("admin")) {
        tell(QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！"));
        return false;
    }
    // Without a rights object only the administrator rule applies; an
    // auditor passes the approval and maker rules.
    if (msgID == 0 || !IsOperDenied(msgID, operAudit))
        return true;
    // The AuthStatus column marks a table with approval, but AuthResult decides. Empty and 未通过
    // (not passed) leave the record open; any other text locks it for users without the audit
    // right.
    if (rs->HasField(QStringLiteral("AuthStatus"))) {
        const QString result = rs->HasField(QStringLiteral("AuthResult")) ? rs->Text(QStringLiteral("AuthResult")) : QString();
        if (!result.isEmpty() && result != QStringLiteral("未通过")) {
            tell(title + QStringLiteral("已提交审核，不能修改或删除！") + kCR + QStringLiteral("如果想要删除该记录，除非取得相应的审核权限") +
                 kCR + QStringLiteral("或请下阶段审核不通过退回，修改后重新提交！"));
            return false;
        }
    }
    // A record with no maker is open to everyone, as there is no name to compare with the
    // logged-in user.
    if (ParmSet().OnlyOperMe == 1 && !maker.isEmpty() && maker != LoginUser().UserName) {
        tell(QStringLiteral("该单据由[") + maker +
             QStringLiteral("]制作，只有具有审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！"));
        return false;
    }
    return true;
}

bool CanEditRows(long msgID, grid::GridModel* grid, const QString& table)
{
    if (!grid || grid->SelectedRows() == 0)
        return false;
    for (int i = 0; i < grid->SelectedRows(); ++i) {
        const int row = grid->SelectedRow(i, true);
        // The first refusal ends the loop, so the user sees one message and not one per row.
        if (!CanEditRecord(msgID, number(cell(grid, row, "ID")), table))
            return false;
    }
    return true;
}

Result DeleteRecord(db::Connection& c, const DeleteCall& call, long recordID, const QString& code, const QString& name)
{
    const QString& table = call.TableName;
    if (!plainName(table))
        return Result::Fail(QStringLiteral("表名无效：") + table, rt::errInvalidCall);
    QList<TableRelation> relations;
    // Loaded on each call, so DeleteRecord does not depend on confirmDelete having run.
    if (Result r = LoadTableRelations(table, relations); !r)
        return r;
    TableCache tables(c);
    const db::RecordsetPtr rec = readRecord(c, table, recordID);
    if (!rec)
        return dbFailure(c);
    // Another station deleted it meanwhile, with its dependents: nothing to do.
    if (rec->Eof())
        return Result::Ok();
    // Read again inside the transaction: another station may have used it since.
    QString inUse;
    if (Result r = inUseOf(c, tables, call.ListID, recordID, relations, rec, inUse); !r)
        return r;
    // The in-use message becomes the failure reason, which deleteSelected shows and logs.
    if (!inUse.isEmpty())
        return Result::Fail(inUse);
    // The values of the cascade are read before the record goes.
    QList<QPair<QString, QVariantList>> cascade;
    // Modes other than 0 and 1 neither block nor cascade. The statements are only prepared here
    // and run after the record's own delete.
    for (const TableRelation& r : relations) {
        if (r.mode != 0)
            continue;
        QVariantList base;
        if (!relationValues(r, rec, recordID, base))
            continue;
        for (const QString& t : r.tables) {
            if (!tables.Has(t))
                continue;
            QVariantList values = base;
            const QString where = relationWhere(r, call.ListID, values);
            cascade << qMakePair(QStringLiteral("Delete From ") + t + where, values);
        }
    }
    rec->Close();

    // The record goes first and its dependents after, because the row count of this statement
    // tells whether this call or another station owns the rest of the work.
    if (!c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID = ?"), {qlonglong(recordID)}))
        return dbFailure(c);
    // A station deleting the same record at once waited for the other's
    // commit and finds it gone: the other logged it and took its dependents.
    if (c.RowsAffected() == 0)
        return Result::Ok();
    // A log row that cannot be written fails the delete, so no record disappears unlogged. For
    // code C01 and name North the action text is 删除C01North.
    if (Result r = WriteRecordLog(c, code, QStringLiteral("删除"), QStringLiteral("删除") + code + name); !r)
        return r;
    for (const auto& [sql, values] : cascade)
        if (!c.Execute(sql, values))
            return dbFailure(c);
    // Record IDs can repeat between lists, so approval rows are found by list and record together.
    // The one key serves both statements below because each names the list column first.
    if (call.ListID > 0) {
        const QVariantList key{qlonglong(call.ListID), qlonglong(recordID)};
        for (const char* t : {"OA_AuthStep", "OA_FlowAuthList"})
            if (tables.Has(QString::fromLatin1(t)) &&
                !c.Execute(QStringLiteral("Delete From ") + QString::fromLatin1(t) + QStringLiteral(" Where DBID = ? And ObjID = ?"), key))
                return dbFailure(c);
        if (tables.Has(QStringLiteral("HT_Auth")) &&
            !c.Execute(QStringLiteral("Delete From HT_Auth Where OrderType = ? And OrderID = ?"), key))
            return dbFailure(c);
    }
    // The record's pictures and files go with it (the files on disk stay).
    for (const QString& t : {AttachTableOf(table), PictureTableOf(table)})
        if (tables.Has(t) &&
            !c.Execute(QStringLiteral("Delete From ") + t + QStringLiteral(" Where ObjID = ?"), {qlonglong(recordID)}))
            return dbFailure(c);
    // Relations, approval rows and attachments are handled either way; this switch covers just the
    // tabs and the detail table.
    if (!call.DelDependents)
        return Result::Ok();
    for (const DeleteTab& tab : call.Tabs) {
        const QString tabTable = tab.TableName.trimmed();
        if (tabTable.isEmpty())
            continue;
        if (!plainName(tabTable))
            return Result::Fail(QStringLiteral("表名无效：") + tabTable, rt::errInvalidCall);
        // An absent table is skipped, while a malformed name above fails the delete.
        if (!tables.Has(tabTable))
            continue;
        // A tab of bills lists bills that name the record: they carry stock
        // and the party's amounts and go only through the bill form (a record
        // the bills name is refused above). Their table holds bills of every
        // type, of other records with the same ObjID too.
        if (tab.OrderType != 0)
            continue;
        // A tab showing another table's record (a summary) owns no rows.
        {
            db::RecordsetPtr shape =
                c.OpenRecordset(QStringLiteral("Select * From ") + tabTable + QStringLiteral(" Where 1=0"));
            if (!shape)
                return dbFailure(c);
            if (!shape->HasField(QStringLiteral("ObjID")))
                continue;
        }
        // A tab on the record's own table is left alone: its ObjID column may hold this ID in rows
        // that are records in their own right.
        if (tabTable.toLower() != table.toLower() &&
            !c.Execute(QStringLiteral("Delete From ") + tabTable + QStringLiteral(" Where ObjID = ?"), {qlonglong(recordID)}))
            return dbFailure(c);
    }
    const QString detail = call.DetailTable.trimmed();
    if (!detail.isEmpty() && call.Grid) {
        if (!plainName(detail))
            return Result::Fail(QStringLiteral("表名无效：") + detail, rt::errInvalidCall);
        if (tables.Has(detail)) {
            // Detail rows may hang on the bill's code or on its ID. The code link is used when the
            // grid has a Code column, and the PID delete runs in both cases.
            if (hasColumn(call.Grid, QStringLiteral("Code")) &&
                !c.Execute(QStringLiteral("Delete From ") + detail + QStringLiteral(" Where BillCode = ?"), {code}))
                return dbFailure(c);
            if (!c.Execute(QStringLiteral("Delete From ") + detail + QStringLiteral(" Where PID = ?"), {qlonglong(recordID)}))
                return dbFailure(c);
        }
    }
    return Result::Ok();
}

Result ObjectDel(const DeleteCall& call, int* deleted)
{
    if (deleted)
        *deleted = 0;
    db::Connection* c = gDbAdo();
    // Nothing selected fails without a message; the other failures in this function have been told
    // to the user by the time it returns.
    if (!call.Grid || call.Grid->SelectedRows() == 0)
        return Result::Fail();
    if (!c) {
        tell(QStringLiteral("删除失败：没有打开的帐套"));
        return Result::Fail();
    }
    if (!plainName(call.TableName)) {
        tell(QStringLiteral("删除失败：表名无效：") + call.TableName);
        return Result::Fail();
    }
    if (!confirmDelete(call, *c, QString()))
        return Result::Fail();
    return deleteSelected(call, *c, deleted);
}

Result ObjectDelNull(const DeleteCall& call, const QString& columnKey, int* deleted)
{
    if (deleted)
        *deleted = 0;
    grid::GridModel* g = call.Grid;
    db::Connection* c = gDbAdo();
    // A missing grid or column means there is nothing to look for and is Ok, whereas ObjectDel
    // fails without a grid.
    if (!g || !hasColumn(g, columnKey))
        return Result::Ok();
    if (!c) {
        tell(QStringLiteral("删除失败：没有打开的帐套"));
        return Result::Fail();
    }
    if (!plainName(call.TableName)) {
        tell(QStringLiteral("删除失败：表名无效：") + call.TableName);
        return Result::Fail();
    }
    const int col = g->ColIndex(columnKey);
    // Kept so that a refusal or a No can give the user's own selection back.
    const std::vector<int> before = g->SelectedRowList();
    std::vector<int> empty;
    // Subtotal rows are not records, and a row without a positive ID has nothing stored to delete.
    // Text made of blanks counts as empty.
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (!g->IsSubtotal(r) && g->TextMatrix(r, col).trimmed().isEmpty() && number(cell(g, r, "ID")) > 0)
            empty.push_back(r);
    if (empty.empty()) {
        ui::MsgBox(QStringLiteral("没有需要删除的空记录！"), ui::vbInformation);
        return Result::Ok();
    }
    // The empty rows are the selection the rules, the question and the delete work on.
    auto select = [g](const std::vector<int>& rows) {
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            g->SetIsSelected(r, std::find(rows.begin(), rows.end(), r) != rows.end());
    };
    select(empty);
    if (!confirmDelete(call, *c, QStringLiteral("是否删除下列空记录？删除后数据将不可恢复："))) {
        select(before);
        return Result::Fail();
    }
    return deleteSelected(call, *c, deleted);
}
