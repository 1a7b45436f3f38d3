/*
 * Creates the approval tables that an account set lacks and adds missing columns, views and value
 * lists to those it has. UpgradeApprovalTables runs one Upgrade object through a fixed order of
 * steps, with the column lists at the top as the target layout. A step first looks at what the
 * database holds, so a second run repeats only what is still absent. A failed step does not stop
 * the later ones; its message stays in the shared field first and decides the final result. The
 * order matters: tables come before the index and the views that read them.
 */
#include "records/ApprovalData.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QStringList>
#include <utility>

namespace {

using Columns = QList<std::pair<const char*, const char*>>;

// This list serves both the first creation of OA_AuthStep and its rebuild in numberedHistory, so a
// column added here reaches both ways. COUNTER is the self-numbering type of Access SQL, and
// numbered() later tests the catalog for that trait.
const Columns kHistory{{"ID", "COUNTER"},          {"DBID", "INTEGER DEFAULT 0"},   {"FlowID", "INTEGER DEFAULT 0"},
                       {"ObjID", "INTEGER DEFAULT 0"}, {"StepNo", "INTEGER DEFAULT 0"}, {"StepName", "VARCHAR(100)"},
                       {"AuthMan", "VARCHAR(50)"},  {"AuthTime", "DATETIME"},        {"AuthResult", "VARCHAR(50)"},
                       {"AuthNote", "TEXT"},        {"AuthCont", "TEXT"},            {"NextAuthMan", "TEXT"},
                       {"AuthStatus", "VARCHAR(50)"}};
// DBID, ObjID and FlowID together identify a state row; UpgradeApprovalTables puts a unique index
// over these three when the existing rows allow it.
const Columns kState{{"ID", "INTEGER NOT NULL"},  {"DBID", "INTEGER DEFAULT 0"},     {"FlowID", "INTEGER DEFAULT 0"},
                     {"ObjID", "INTEGER DEFAULT 0"}, {"StepNo", "INTEGER DEFAULT 0"},  {"AuthStatus", "VARCHAR(50)"},
                     {"NextAuthMan", "TEXT"},      {"FlowSDate", "DATETIME"},        {"Code", "VARCHAR(50)"},
                     {"Name", "VARCHAR(255)"},     {"OrderCaption", "VARCHAR(100)"}, {"AuthStepName", "VARCHAR(100)"},
                     {"AuthStepNo", "INTEGER DEFAULT 0"}, {"BillMan", "VARCHAR(50)"}, {"BillDate", "VARCHAR(50)"},
                     {"AuthTime", "DATETIME"},     {"AuthMan", "VARCHAR(50)"},       {"AuthResult", "VARCHAR(50)"},
                     {"AuthEdManList", "TEXT"},    {"FlowEDate", "DATETIME"}};
const Columns kSteps{{"ID", "INTEGER"}, {"ObjID", "INTEGER DEFAULT 0"}, {"StepNo", "INTEGER DEFAULT 0"},
                     {"Name", "VARCHAR(100)"}, {"AuthManList", "TEXT"}};
const Columns kRegister{{"ID", "INTEGER"},           {"OrderID", "INTEGER DEFAULT 0"}, {"OrderType", "INTEGER DEFAULT 0"},
                        {"OrderCaption", "VARCHAR(100)"}, {"TableName", "VARCHAR(50)"}, {"Cont", "TEXT"},
                        {"BillMan", "VARCHAR(50)"},  {"HTCode", "VARCHAR(50)"},     {"ProjName", "VARCHAR(100)"},
                        {"BillCode", "VARCHAR(50)"}, {"FileName", "VARCHAR(255)"},  {"RelPath", "VARCHAR(255)"},
                        {"FilePath", "VARCHAR(255)"}, {"FileExt", "VARCHAR(20)"},   {"BillDate", "VARCHAR(50)"},
                        {"ObjID", "INTEGER DEFAULT 0"}, {"FileLength", "FLOAT DEFAULT 0"}, {"OrderNo", "INTEGER DEFAULT 0"},
                        {"DBInputID", "INTEGER DEFAULT 0"}, {"FlowCurStep", "INTEGER DEFAULT 0"},
                        {"FlowState", "VARCHAR(50)"}, {"AuthMan", "VARCHAR(50)"},   {"AuthDate", "DATETIME"},
                        {"AuthResult", "VARCHAR(50)"}, {"AuthMemo", "TEXT"}};
const Columns kRegisterKinds{{"ID", "INTEGER"}, {"AuthRequire", "VARCHAR(255)"}, {"OrderType", "INTEGER DEFAULT 0"},
                             {"OrderCaption", "VARCHAR(100)"}, {"NeedAuth", "INTEGER DEFAULT 0"}};
// The approval columns of a record under approval.
const Columns kRecord{{"BillMan", "VARCHAR(50)"},   {"FlowID", "INTEGER DEFAULT 0"}, {"AuthStepNo", "INTEGER DEFAULT 0"},
                      {"AuthStepName", "VARCHAR(100)"}, {"AuthStatus", "VARCHAR(50)"}, {"AuthResult", "VARCHAR(50)"},
                      {"AuthNote", "TEXT"},          {"AuthMan", "VARCHAR(50)"},      {"AuthTime", "DATETIME"},
                      {"NextAuthMan", "TEXT"},       {"AuthEdManList", "TEXT"},       {"FlowSDate", "DATETIME"},
                      {"FlowEDate", "DATETIME"}};
// The default 0 on the quantity columns matters: CalcEquipSBAmount subtracts them from each other
// in SQL, where one null operand would make the whole Amount null.
const Columns kEquipment{{"ID", "INTEGER"},         {"GroupID", "INTEGER DEFAULT 0"}, {"Code", "VARCHAR(50)"},
                         {"Name", "VARCHAR(100)"},  {"Model", "VARCHAR(100)"},        {"EquipType1", "VARCHAR(50)"},
                         {"EquipType2", "VARCHAR(50)"}, {"Remark2", "VARCHAR(255)"},  {"EmCust1", "VARCHAR(100)"},
                         {"Amount", "FLOAT DEFAULT 0"}, {"AmountDJ", "FLOAT DEFAULT 0"}, {"Price", "PRICEDEC DEFAULT 0"},
                         {"SumP", "MONEYDEC DEFAULT 0"}, {"AmountIn", "FLOAT DEFAULT 0"}, {"AmountOut", "FLOAT DEFAULT 0"},
                         {"AmountInReal", "FLOAT DEFAULT 0"}, {"AmountOutReal", "FLOAT DEFAULT 0"},
                         {"AmountKC", "FLOAT DEFAULT 0"}, {"AmountBG", "FLOAT DEFAULT 0"}, {"AmountCZ", "FLOAT DEFAULT 0"},
                         {"AmountHB", "FLOAT DEFAULT 0"}};
// SaveAuthInfoOneAfter writes CKName, Address, LYType and DBState here when a sheet is concluded,
// and finds the units by ObjID, the equipment's ID.
const Columns kUnits{{"ID", "INTEGER"}, {"ObjID", "INTEGER DEFAULT 0"}, {"Code", "VARCHAR(50)"}, {"CKName", "VARCHAR(100)"},
                     {"Address", "VARCHAR(255)"}, {"LYType", "VARCHAR(50)"}, {"DBState", "VARCHAR(50)"}};
// An empty CWCode marks a sheet that does not count in the posted totals: CalcEquipSBAmount
// filters on CWCode<>'', which neither the default '' nor a null passes.
const Columns kInOut{{"ID", "INTEGER"},         {"ObjID", "INTEGER DEFAULT 0"}, {"Code", "VARCHAR(50)"},
                     {"Name", "VARCHAR(100)"},  {"ZCIOType", "VARCHAR(50)"},    {"CWCode", "VARCHAR(50) DEFAULT ''"},
                     {"MXList", "TEXT"},        {"InCK", "VARCHAR(100)"},       {"OutCK", "VARCHAR(100)"},
                     {"Address", "VARCHAR(255)"}, {"LYType", "VARCHAR(50)"},    {"AmountEx", "FLOAT DEFAULT 0"}};
// One layout for two tables, Equip_ZCBG and Equip_ZCCZ; a column added here appears in both.
const Columns kSheet{{"ID", "INTEGER"}, {"ObjID", "INTEGER DEFAULT 0"}, {"Code", "VARCHAR(50)"},
                     {"AmountEx", "FLOAT DEFAULT 0"}, {"BillMan", "VARCHAR(50)"}};
const Columns kLineSheet{{"ID", "INTEGER"}, {"Code", "VARCHAR(50)"}, {"Name", "VARCHAR(100)"}, {"BillMan", "VARCHAR(50)"}};
// PID is the key by which SaveAuthInfoOneAfter collects the lines of one sheet, and ObjID names
// the equipment that a line concerns.
const Columns kLines{{"ID", "INTEGER"}, {"PID", "INTEGER DEFAULT 0"}, {"ObjID", "INTEGER DEFAULT 0"},
                     {"AmountEx", "FLOAT DEFAULT 0"}};

// Builds the column part of a Create Table statement, for example "ID INTEGER, PID INTEGER DEFAULT
// 0". The texts go into the SQL as they are, so the lists must hold valid names and types.
QString definition(const Columns& columns)
{
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts << QString::fromLatin1(name) + QLatin1Char(' ') + QString::fromUtf8(type);
    return parts.join(QStringLiteral(", "));
}

// Gives the listed columns that also occur in only, in the order and spelling of the list. The
// rebuild uses the one string for both its Insert and its Select, so the values land in their own
// columns.
QString names(const Columns& columns, const QStringList& only)
{
    QStringList parts;
    for (const auto& [name, type] : columns)
        if (only.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            parts << QString::fromLatin1(name);
    return parts.join(QStringLiteral(", "));
}

// Carries the connection, which it does not own, and the outcome through all steps. The connection
// must stay open for as long as the object is used.
struct Upgrade {
    db::Connection& c;
    // Message of the earliest recorded failure. Later failures do not overwrite it, since they are
    // often only consequences of the first; empty means that no failure was recorded.
    QString first;

    // Runs one statement and lets the upgrade go on if it fails, so one table that cannot be
    // changed does not keep the others from being brought up to date.
    void step(const QString& sql)
    {
        if (!c.TryExecute(sql) && first.isEmpty())
            first = c.LastError();
    }
    // The condition 1=-1 is never true, so no rows are read, yet the result still carries the
    // column names. A statement that cannot be opened gives an empty list, which callers must
    // treat as unknown and not as a table without columns.
    QStringList fields(const QString& table)
    {
        QStringList out;
        if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1")))
            for (int i = 0; i < rs->FieldCount(); ++i)
                out << rs->FieldName(i);
        return out;
    }
    // The table with these columns: made when missing, its missing columns added.
    void table(const QString& name, const Columns& columns)
    {
        if (!c.TableExists(name)) {
            step(QStringLiteral("Create Table ") + name + QStringLiteral(" (") + definition(columns) + QStringLiteral(")"));
            return;
        }
        const QStringList have = fields(name);
        // Without this stop an unreadable table would seem to lack every column, and each one
        // would be added again.
        if (have.isEmpty())
            return;
        // Only names are compared, without regard to case, because PostgreSQL reports unquoted
        // names in lower case: "flowid" counts as FlowID. An existing column keeps its type and
        // default even when the list says otherwise.
        for (const auto& [column, type] : columns)
            if (!have.contains(QString::fromLatin1(column), Qt::CaseInsensitive))
                step(QStringLiteral("Alter Table %1 Add %2 %3")
                         .arg(name, QString::fromLatin1(column), QString::fromUtf8(type)));
    }
    // A view that exists is left alone even if its select differs, so changing the text passed
    // here has no effect on account sets that already have the view.
    void view(const QString& name, const QString& select)
    {
        if (!c.ViewExists(name))
            step(QStringLiteral("Create View ") + name + QStringLiteral(" AS ") + select);
    }
    // The history's ID numbered by the database: a table whose ID takes no
    // value of its own is rebuilt under that rule, with its rows.
    // Whether the history's ID is numbered by the database, read from the
    // catalog (no write, so an open set is not held for it).
    bool numbered()
    {
        // SQLite keeps the original Create Table text in sqlite_master, where the word
        // AUTOINCREMENT can be searched. Any other kind is asked through information_schema, where
        // a serial column shows a default that calls nextval; unquoted names are stored there in
        // lower case.
        db::RecordsetPtr rs =
            c.Kind() == db::KindFile
                ? c.OpenRecordset(QStringLiteral("Select sql From sqlite_master Where type='table' And lower(name)='oa_authstep'"))
                : c.OpenRecordset(QStringLiteral("Select column_default From information_schema.columns Where "
                                                 "table_schema=current_schema() And table_name='oa_authstep' And "
                                                 "column_name='id'"));
        if (!rs || rs->Eof())
            return true; // cannot tell: left as it is
        // A column without a default gives null here, which becomes an empty text and therefore
        // counts as not numbered.
        const QString text = rs->Value(0).toString();
        return c.Kind() == db::KindFile ? text.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)
                                        : text.contains(QLatin1String("nextval"), Qt::CaseInsensitive);
    }
    // Copies the history into a new table with the wanted ID rule, drops the old one and takes
    // over its name, all in one transaction. It must run after table() has added the missing
    // columns.
    void numberedHistory()
    {
        if (numbered())
            return;
        const QStringList have = fields(QStringLiteral("OA_AuthStep"));
        if (have.isEmpty())
            return;
        // Only columns present in both the old table and kHistory are copied. ID is among them, so
        // the history rows keep their numbers.
        const QString kept = names(kHistory, have);
        if (!c.BeginTrans()) {
            if (first.isEmpty())
                first = c.LastError();
            return;
        }
        // The chain stops at the first failing statement. The index comes last because dropping
        // the old table also removes its indexes, which frees the name OA_AuthStep_Obj.
        const bool ok =
            c.Execute(QStringLiteral("Create Table OA_AuthStep_vbnew (") + definition(kHistory) + QStringLiteral(")")) &&
            c.Execute(QStringLiteral("Insert Into OA_AuthStep_vbnew (") + kept + QStringLiteral(") Select ") + kept +
                      QStringLiteral(" From OA_AuthStep Order By ID")) &&
            c.Execute(QStringLiteral("Drop Table OA_AuthStep")) &&
            c.Execute(QStringLiteral("Alter Table OA_AuthStep_vbnew Rename To OA_AuthStep")) &&
            c.Execute(QStringLiteral("Create Index OA_AuthStep_Obj On OA_AuthStep (DBID, FlowID, ObjID)"));
        if (!ok) {
            // The message is taken before the rollback, which runs on the same connection and
            // could replace it.
            if (first.isEmpty())
                first = c.LastError();
            c.RollbackTrans();
            return;
        }
        if (!c.CommitTrans() && first.isEmpty())
            first = c.LastError();
    }
    // A value list of Pub_TypeList with its entries, when the set lacks it.
    void valueList(int id, int orderNo, const QString& code, const QString& caption, const QStringList& entries)
    {
        if (!c.TableExists(QStringLiteral("Pub_TypeList")) || !c.TableExists(QStringLiteral("Pub_TypeDetail")))
            return;
        // Either a matching code or a matching ID counts as present, so a list that users have
        // edited is not touched and a number already taken is not used twice.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID From Pub_TypeList Where Code=? Or ID=?"),
                                              QVariantList{code, id});
        if (!rs || !rs->Eof())
            return;
        if (!c.BeginTrans())
            return;
        bool ok = c.Execute(QStringLiteral("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, DataField, tblName, "
                                           "GridType, NotDropDown, IsTree) Values (?, 0, ?, ?, ?, ?, '', 12, 0, 0)"),
                            QVariantList{id, orderNo, code, caption, code});
        // The entries are numbered directly after their list: list 11580 gets 11581 with code "01"
        // and 11582 with code "02". The next list must therefore start at 11583 or higher, and a
        // third entry in the first list would collide with it.
        for (int i = 0; ok && i < entries.size(); ++i)
            ok = c.Execute(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, ParentID, OrderNo, Code, Name, Data, "
                                          "InOutType, Agio, YHAgio, BackColor, Remark) Values (?, ?, 0, ?, ?, ?, 0, 0, 0, 0, 0, '')"),
                           QVariantList{id + 1 + i, id, i + 1, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                        entries.at(i)});
        if (!ok) {
            if (first.isEmpty())
                first = c.LastError();
            c.RollbackTrans();
            return;
        }
        c.CommitTrans();
    }
};

} // namespace

// Needs an open connection. Steps that succeeded stay in place when another one fails, so the call
// can be repeated once the cause is removed.
Result UpgradeApprovalTables(db::Connection& c)
{
    if (!c.IsOpen())
        return Result::Fail(QStringLiteral("没有打开的帐套"), rt::errObjectRequired);
    Upgrade u{c, {}};
    u.table(QStringLiteral("OA_AuthStep"), kHistory);
    u.numberedHistory();
    u.table(QStringLiteral("OA_FlowAuthList"), kState);
    // A unique index cannot be built while two rows share the same DBID, ObjID and FlowID. The
    // inner query finds such groups, and the index is tried only when their count is 0.
    db::RecordsetPtr twice = c.OpenRecordset(QStringLiteral(
        "Select Count(*) As N From (Select DBID, ObjID, FlowID From OA_FlowAuthList Group By DBID, ObjID, FlowID "
        "Having Count(*) > 1) T"));
    // TryExecute is called directly and not through step(), so the refusal on a later run, when
    // the index already exists, is not recorded as a failure.
    if (twice && !twice->Eof() && rt::Val(twice->Text(QStringLiteral("N"))) == 0)
        c.TryExecute(QStringLiteral("Create Unique Index OA_FlowAuthList_Flow On OA_FlowAuthList (DBID, ObjID, FlowID)"));
    u.table(QStringLiteral("OA_FlowStep"), kSteps);
    u.table(QStringLiteral("HT_Auth"), kRegister);
    u.table(QStringLiteral("HT_AUTHTemp"), kRegisterKinds);
    // These tables are only extended. Without the TableExists test, table() would create an absent
    // one with nothing but the approval columns.
    for (const char* t : {"JXC_Order", "JXC_IOCK", "JXC_SFB", "JXC_SQD", "SC_JHD", "SC_JGD", "SC_FYD", "SC_YSD", "CW_Cert",
                          "Pub_Customer", "Pub_Vender"})
        if (c.TableExists(QString::fromLatin1(t)))
            u.table(QString::fromLatin1(t), kRecord);
    // The joined lists must not share a column name, since a new table would then be created with
    // the same column twice.
    u.table(QStringLiteral("EquipMent"), kEquipment + kRecord);
    u.table(QStringLiteral("Equip_MX"), kUnits);
    u.table(QStringLiteral("Equip_ZCIO"), kInOut + kRecord);
    u.table(QStringLiteral("Equip_ZCBG"), kSheet);
    u.table(QStringLiteral("Equip_ZCCZ"), kSheet);
    u.table(QStringLiteral("Equip_FSD"), kLineSheet);
    u.table(QStringLiteral("Equip_FS"), kLines);
    // The views come after their tables, because PostgreSQL checks the selected columns when a
    // view is created. CalcEquipSBAmount filters and sums on exactly these columns.
    u.view(QStringLiteral("v_Equip_ZCIO"), QStringLiteral("Select ID, ObjID, ZCIOType, CWCode, AmountEx From Equip_ZCIO"));
    u.view(QStringLiteral("v_Equip_ZCBG"), QStringLiteral("Select ID, ObjID, AmountEx From Equip_ZCBG"));
    u.view(QStringLiteral("v_Equip_ZCCZ"), QStringLiteral("Select ID, ObjID, AmountEx From Equip_ZCCZ"));
    u.valueList(11580, 113, QStringLiteral("authresult"), QStringLiteral("审批结果"),
                {QStringLiteral("通过"), QStringLiteral("未通过")});
    u.valueList(11583, 114, QStringLiteral("AuthCont"), QStringLiteral("评审意见"),
                {QStringLiteral("通过"), QStringLiteral("未通过")});
    if (!u.first.isEmpty()) {
        WriteErrorLog("mdlSystem", QStringLiteral("UpgradeApprovalTables"), {}, u.first);
        return Result::Fail(u.first);
    }
    return Result::Ok();
}
