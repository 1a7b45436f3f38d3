/*
 * Reads the rights of the logged-in user into UserPerms() and answers from that cache whether an
 * operation, a report or a warehouse is allowed. InitUserPermAll drives the load: first the
 * subject whose rows count, then the defaults of the role tree, the subject's own rows over them,
 * the report row and the warehouse scope. A failed load sets a flag which the cache-based checks
 * take as a refusal. HasUserRight and the group conditions query the tables at the time of the
 * call instead. Conditions are returned as SQL text, where an empty text means no restriction and
 * 1=0 matches no row.
 */
#include "security/Permissions.h"
#include "core/ErrorLog.h"
#include "core/Passwords.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Users.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

namespace {

const char* const kModule = "mdlSystem";

// The set whose rights are being loaded: the open set unless a load names
// another one.
db::Connection* g_loadSet = nullptr;
db::Connection* RightsDb() { return g_loadSet ? g_loadSet : gDbAdo(); }

long SoftID() { return SoftParm().SoftID; }
// The report rights of a product lie under one number of their own: SoftID 82 gives 100082.
// InitUserRptPerm stores the row under it and CheckRptPerm looks it up there, so both must use
// this function.
long RptObjID() { return 100000 + SoftID(); }
QVariant IdArg(long v) { return QVariant::fromValue<qlonglong>(v); }

// The numeric value of a text as the rights tables hold it ("" or "x" -> 0).
long NumVal(const QString& text) { return long(rt::Val(text.trimmed())); }

// A list of identifiers delimited by sep as a comma list ("In (...)") of its
// whole numbers only; empty when it names none.
QString WholeNumberList(const QString& stored, QChar sep)
{
    // With the separator '|', the text "|3|x|12|" gives "3,12". Each part is rebuilt from its
    // parsed number, so no other stored text can reach a statement that takes the list.
    QStringList ids;
    for (const QString& part : stored.split(sep, Qt::SkipEmptyParts)) {
        bool ok = false;
        const long id = part.trimmed().toLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(QLatin1Char(','));
}

QString SetError()
{
    db::Connection* c = RightsDb();
    return c && c->IsOpen() ? c->LastError() : QStringLiteral("没有打开的帐套");
}

// Opens a statement on the set; null (after the error log line) when there is
// no set or the statement fails.
db::RecordsetPtr OpenLogged(const QString& proc, const QString& sql, const QVariantList& params = {})
{
    db::Connection* c = RightsDb();
    if (!c || !c->IsOpen()) {
        WriteErrorLog(kModule, proc, {}, SetError());
        return {};
    }
    // A thrown error and a null recordset end the same way for the caller: one log line and a null
    // pointer. Callers therefore test the pointer and need no try block for the opening itself.
    try {
        db::RecordsetPtr rs = c->OpenRecordset(sql, params);
        if (!rs)
            WriteErrorLog(kModule, proc, {}, c->LastError());
        return rs;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, proc, {}, e.description());
        return {};
    }
}

void ShowRefusal(const QString& what)
{
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName + what + QStringLiteral("\r\r") +
                   QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
               ui::vbExclamation);
}

// What the walk of the role tree does with a node that has a Code: the row
// of the node, its Code and its ID.
using RoleNodeAction = std::function<void(db::Recordset& row, long code, long id)>;

// The rows of the top of the role tree: the children of the product's role
// index nodes, or every node when the product names none.
QString RoleTopWhere()
{
    const QString list = WholeNumberList(SoftParm().RoleStrIndex, QLatin1Char(','));
    return list.isEmpty() ? QString() : QStringLiteral(" Where R.ParentID In ( ") + list + QStringLiteral(")");
}

// Walks the role tree from the level select + where reads (select names the
// node table "R"): every node of the level with a Code goes to act, in the
// order read; headings (Code 0) are then followed down to every depth, each
// once, so a loop in the tree ends. False (after the error log line under
// proc) when a level cannot be read; the other levels are still walked.
bool WalkRoleTree(const QString& proc, const QString& select, const QString& where, const QVariantList& params,
                  QSet<long>& seenHeadings, const RoleNodeAction& act)
{
    db::RecordsetPtr rs = OpenLogged(proc, select + where, params);
    if (!rs)
        return false;
    // Headings are only collected while the level is read and are followed after Close, so the
    // recursion does not hold one open recordset per depth.
    QList<long> headings;
    while (!rs->Eof()) {
        const long code = NumVal(rs->Text(QStringLiteral("Code")));
        const long id = NumVal(rs->Text(QStringLiteral("ID")));
        if (code != 0) {
            act(*rs, code, id);
        } else if (id != 0 && !seenHeadings.contains(id)) {
            seenHeadings.insert(id);
            headings << id;
        }
        rs->MoveNext();
    }
    rs->Close();
    bool ok = true;
    // The call stands left of && so that an earlier failure does not short-circuit it; the other
    // order would skip the remaining headings.
    for (long h : headings)
        ok = WalkRoleTree(proc, select, QStringLiteral(" Where R.ParentID = ?"), {IdArg(h)}, seenHeadings, act) && ok;
    return ok;
}

// The first row's PermString of the subject's row for the RoleID; *found
// tells whether there is one. False when the read failed.
bool ReadPermRow(const QString& proc, long subject, long roleID, QString* text, bool* found)
{
    db::RecordsetPtr rs = OpenLogged(proc, QStringLiteral("Select * From Sys_Permission Where UserID=? And RoleID=?"),
                                     {IdArg(subject), IdArg(roleID)});
    if (!rs)
        return false;
    *found = !rs->Eof();
    // Without a row *text keeps what the caller put there, so the caller has to look at *found or
    // start with an empty text.
    if (*found)
        *text = rs->Text(QStringLiteral("PermString"));
    rs->Close();
    return true;
}

} // namespace

long glngPermUserID() { return UserPerms().PermUserID(); }

// The order matters. The subject must be known before any row is stored, since it is part of the
// cache key, and InitUserPermission only changes entries that InitUserRoles has added. Each step
// runs even when an earlier one failed.
Result InitUserPermAll(long parentNode, db::Connection* set)
{
    // Points RightsDb at the named set for the length of the load. The destructor puts the former
    // set back on every way out, an exception included, so nested loads restore in the right
    // order. A null set means the open one.
    struct LoadSet {
        explicit LoadSet(db::Connection* c) : old(g_loadSet) { g_loadSet = c; }
        ~LoadSet() { g_loadSet = old; }
        db::Connection* old;
    } scope(set);
    UserPermCache& cache = UserPerms();
    cache.Clear();
    cache.SetPermUserID(GetPermUserID(LoginUser().UserID));
    bool ok = InitUserRoles();
    ok = InitUserPermission(parentNode) && ok;
    ok = InitUserRptPerm() && ok;
    Result r = InitUserCKPerm();
    // A warehouse error keeps its own message; the general one is used only when the warehouse
    // step succeeded and one of the others did not.
    if (r.ok && !ok)
        r = Result::Fail(QStringLiteral("用户权限读取失败：") + SetError());
    // From here on IsOperDenied refuses everything after a failed load, so a half-filled cache is
    // not taken for the user's real rights.
    cache.SetLoadFailed(!r.ok);
    return r;
}

// Finds whose rows in Sys_Permission count for a user. With UsePermGroup 1 that is the user's
// PermID, otherwise the UserAuthID: user 7 with UserAuthID 3 gives 3. A zero link, a missing row
// or a failed read gives the user's own ID. The out parameters are written on some paths only, and
// tempFlag not at all with permission groups, so callers must set them beforehand.
long GetPermUserID(long userID, long* tempFlag, QString* authName)
{
    const long result = userID;
    if (DataVersion().DBVer <= 13)
        return result;
    db::Connection* c = RightsDb();
    if (!c || !c->IsOpen())
        return result;
    const QVariantList id{IdArg(userID)};
    try {
        if (ParmSet().UsePermGroup == 1) {
            db::RecordsetPtr rs = c->OpenRecordset(
                QStringLiteral("SELECT S.PermID,  U.Name AS UserAuthName"
                               "   FROM Sys_Users AS S LEFT JOIN Sys_PermGroup AS U ON S.PermID = U.ID Where S.ID=?"),
                id);
            if (!rs || rs->Eof())
                return result;
            const long perm = NumVal(rs->Text(QStringLiteral("PermID")));
            if (perm == 0)
                return result;
            if (authName)
                *authName = rs->Text(QStringLiteral("UserAuthName"));
            return perm;
        }
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("SELECT S.IsTemp, S.ID, S.UserAuthID, U.Name AS UserAuthName"
                           "   FROM Sys_Users AS S LEFT JOIN Sys_Users AS U ON S.UserAuthID = U.ID Where S.ID=?"),
            id);
        if (!rs || rs->Eof())
            return result;
        long subject = result;
        const long auth = NumVal(rs->Text(QStringLiteral("UserAuthID")));
        if (auth != 0) {
            subject = auth;
            if (authName)
                *authName = rs->Text(QStringLiteral("UserAuthName"));
        }
        if (tempFlag)
            *tempFlag = NumVal(rs->Text(QStringLiteral("IsTemp")));
        return subject;
    } catch (const rt::Error&) {
        // A set without these fields: the user's own rights.
    }
    return result;
}

// Fills the cache with each node's default PermString, stored under the subject. The object number
// is the node's Code, while its ID is kept as RoleID; later lookups go by the Code.
bool InitUserRoles()
{
    QSet<long> seen;
    const long subject = glngPermUserID();
    return WalkRoleTree(QStringLiteral("InitUserRoles"), QStringLiteral(" SELECT R.* FROM Sys_Roles As R "), RoleTopWhere(), {},
                        seen, [subject](db::Recordset& row, long code, long id) {
                            clsPerm p;
                            p.UserID = subject;
                            p.PermString = row.Text(QStringLiteral("PermString"));
                            p.RoleID = QString::number(id);
                            p.RoleName = row.Text(QStringLiteral("Name"));
                            p.MsgID = code;
                            UserPerms().Add(p); // the first node read for an object wins
                        });
}

// Lays the subject's own rows of the level under parentNode (the top when 0)
// and of every heading below it over the defaults.
bool InitUserPermission(long parentNode)
{
    QSet<long> seen;
    QString where;
    QVariantList params;
    if (parentNode != 0) {
        // Marks the start node as already followed, so a node further down that points back to it
        // does not start the walk again.
        seen.insert(parentNode);
        where = QStringLiteral(" Where R.ParentID = ?");
        params << IdArg(parentNode);
    } else {
        where = RoleTopWhere();
    }
    const long subject = glngPermUserID();
    return WalkRoleTree(QStringLiteral("InitUserPermission"),
                        QStringLiteral(" SELECT R.ParentID,R.ID, R.Code, R.Name, P.PermString,P.RoleID,P.UserID "
                                       " FROM Sys_Roles AS R LEFT JOIN Sys_Permission AS P ON R.ID = P.RoleID "),
                        where, params, seen, [subject](db::Recordset& row, long code, long) {
                            // The join returns the rows of all subjects, and nulls for nodes
                            // nobody has a row for. The choice is made here and not in the Where
                            // clause, because there it would also drop headings without a row, and
                            // with them everything below.
                            if (row.IsNull(QStringLiteral("UserID")) || NumVal(row.Text(QStringLiteral("UserID"))) != subject)
                                return;
                            // An own row replaces the text of an existing entry only; a Code that
                            // InitUserRoles did not store is passed over.
                            if (clsPerm* p = UserPerms().FindMutable(UserPermCache::Key(subject, code)))
                                p->PermString = row.Text(QStringLiteral("PermString"));
                        });
}

namespace {

// Puts the subject's own row for roleID, when it has one, into the cache in
// place of what is there (a role node's default list). False when the read
// failed.
bool LoadOwnPermRow(const QString& proc, long subject, long roleID)
{
    QString text;
    bool found = false;
    if (!ReadPermRow(proc, subject, roleID, &text, &found))
        return false;
    if (found) {
        clsPerm p;
        p.UserID = subject;
        // Here the RoleID itself serves as object number, unlike the nodes of the role tree, which
        // are cached under their Code.
        p.MsgID = roleID;
        p.PermString = text;
        UserPerms().Set(p);
    }
    return true;
}

} // namespace

bool InitUserRptPerm()
{
    return LoadOwnPermRow(QStringLiteral("InitUserRptPerm"), glngPermUserID(), RptObjID());
}

// Caches the group row of one kind of data for any user, not only the one logged in. The base
// 120000 with SoftID 82 reads row 120082. The entry goes under the subject GetPermUserID finds for
// userID, so a later lookup must use that subject too.
bool InitUserGroupPerm(long base, long userID)
{
    return LoadOwnPermRow(QStringLiteral("InitUserGroupPerm"), GetPermUserID(userID), base + SoftID());
}

bool IsOperDenied(long objID, int right)
{
    // Rights that could not be read refuse everything.
    if (UserPerms().LoadFailed())
        return true;
    const clsPerm* perm = UserPerms().Find(glngPermUserID(), objID);
    // An object without a cache entry is not refused; only an entry that lacks the right denies
    // it. CheckRptPerm goes the other way and needs an entry.
    return perm && !perm->IsValidOper(right);
}

// Returns true when the operation is refused, after telling the operator, so a caller can simply
// leave on true.
bool IsOperDeniedMsg(long objID, int right)
{
    if (!IsOperDenied(objID, right))
        return false;
    ShowRefusal(QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！"));
    return true;
}

bool IsAdministrator()
{
    // Both objects must be open to the user. After a failed load IsOperDenied returns true for
    // each, so nobody counts as administrator then.
    return !IsOperDenied(1073, 1) && !IsOperDenied(1249, 1);
}

bool CheckRptPerm(long rptID)
{
    // A failed load is treated like a missing entry, so both end in the same refusal message.
    const clsPerm* perm = UserPerms().LoadFailed() ? nullptr : UserPerms().Find(glngPermUserID(), RptObjID());
    const bool allowed = perm && perm->IsValidRpt(rptID);
    if (!allowed)
        ShowRefusal(QStringLiteral("没有对该报表查询的权限，请联系管理员为您开通权限！"));
    return allowed;
}

// Reads the right from the tables, not from the cache, because userID may be someone other than
// the logged-in user. A missing row, a closed set or an error all give false, so here a right must
// be granted explicitly.
bool HasUserRight(long userID, long objCode, int right)
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        return false;
    try {
        const long subject = GetPermUserID(userID);
        db::RecordsetPtr rs =
            c->OpenRecordset(QStringLiteral("SELECT R.Code, R.Name, P.UserID, P.RoleID, P.PermString"
                                            "  FROM Sys_Roles AS R INNER JOIN Sys_Permission AS P ON R.ID = P.RoleID "
                                            " Where  P.UserID=? and R.Code=?"),
                             {IdArg(subject), QVariant(QString::number(objCode))});
        if (!rs || rs->Eof())
            return false;
        clsPerm p;
        p.PermString = rs->Text(QStringLiteral("PermString"));
        return p.IsValidOper(right);
    } catch (const rt::Error&) {
        return false;
    }
}

// The return value speaks only of name and password; the right is reported through *granted. A
// correct password without the right thus gives true with *granted false. *granted stays untouched
// when the login fails or objID is 0, so the caller must set it first.
bool CheckUserPwdPerm(const QString& name, const QString& pwd, long objID, int right, bool* granted)
{
    // One text serves an unreadable table, an unknown name and a wrong password, so the message
    // does not tell which of them it was.
    const QString refusal = QStringLiteral("用户") + name + QStringLiteral("不存在或者密码错误！请重新输入");
    // The typed name stands for one user whatever its letter case, as at
    // login; group rows and rows without a name are no users.
    db::RecordsetPtr rs = OpenLogged(QStringLiteral("CheckUserPwdPerm"),
                                     QStringLiteral("Select ID, Name, Pwd, IsGroup From Sys_Users"));
    if (!rs) {
        ui::MsgBox(refusal, ui::vbExclamation);
        return false;
    }
    QStringList names, pwds;
    QList<long> ids;
    while (!rs->Eof()) {
        if (NumVal(rs->Text(QStringLiteral("IsGroup"))) != 0 || rs->IsNull(QStringLiteral("Name")) ||
            !SameUserName(rs->Text(QStringLiteral("Name")), name)) {
            rs->MoveNext();
            continue;
        }
        // The three lists grow together, so the index PickUserName returns for names also selects
        // the matching ID and password.
        names << rs->Text(QStringLiteral("Name"));
        ids << NumVal(rs->Text(QStringLiteral("ID")));
        pwds << rs->Text(QStringLiteral("Pwd"));
        rs->MoveNext();
    }
    rs->Close();
    const int at = PickUserName(names, name);
    if (at < 0 || DecodePwd(pwds.at(at)) != pwd) {
        ui::MsgBox(refusal, ui::vbExclamation);
        return false;
    }
    if (objID != 0 && granted)
        *granted = HasUserRight(ids.at(at), objID, right);
    return true;
}

// Limits a bill list to the user's own bills when the audit right on objID is refused. Empty text
// means that no condition is to be added.
QString GetBillManFilter(int, long objID)
{
    if (IsOperDenied(objID, operAudit))
        return QStringLiteral("billman = ") + db::Connection::Quote(LoginUser().UserName);
    return {};
}

long GetPropPermID(const clsProp& tab)
{
    const long soft = SoftID();
    // These two products number the rights by property page: ID 12 with SoftID 82 gives 200000 +
    // 1200 + 82 = 201282. The others use the grid type, so GridType 25 gives 10025, and only for
    // control types 5 and 6; 0 stands for no object.
    if (soft == 82 || soft == 38)
        return 200000 + tab.ID * 100 + soft;
    if (tab.ControlType == 5 || tab.ControlType == 6)
        return tab.GridType + 10000;
    return 0;
}

long GetOrderCmdID(int billType)
{
    // Several bill types may share one command, as 3, 41 and 48 share 1084, so the table cannot be
    // turned round to find the type. A type not listed gives 0.
    static const QHash<int, long> cmds{
        {1, 1221},    {2, 1083},    {3, 1084},    {4, 1605},    {9, 1611},    {31, 1381},   {33, 1080},
        {35, 1079},   {36, 1081},   {41, 1084},   {42, 1086},   {43, 1087},   {44, 1089},   {45, 1088},
        {48, 1084},   {51, 1090},   {52, 1047},   {53, 1091},   {54, 1049},   {55, 1051},   {56, 1382},
        {57, 1094},   {58, 1092},   {71, 1082},   {81, 1085},   {101, 1612},  {2451, 1602}, {4701, 1420},
        {4702, 1423}, {4703, 1425}, {4704, 1424}};
    return cmds.value(billType, 0);
}

long GetGroupPermType(const QString& table)
{
    // The keys must be in lower case, since the lookup lowers the table name: "JXC_CK" finds
    // 102000. A group table and the table of its members mostly share a base, and so one stored
    // list. An unlisted table gives 0, which GetGroupPermList answers with an empty list, meaning
    // no restriction.
    static const QHash<QString, long> bases{
        {QStringLiteral("jxc_ck"), 102000},       {QStringLiteral("pub_cjgroup"), 105000},
        {QStringLiteral("pub_cjb"), 105000},      {QStringLiteral("pub_vengroup"), 110000},
        {QStringLiteral("pub_vender"), 110000},   {QStringLiteral("pub_cusgroup"), 120000},
        {QStringLiteral("pub_customer"), 120000}, {QStringLiteral("ht_group"), 140000},
        {QStringLiteral("htb"), 140000},          {QStringLiteral("equip_group"), 150000},
        {QStringLiteral("equipment"), 150000},    {QStringLiteral("sys_ugroup"), 150000},
        {QStringLiteral("rs_empgroup"), 170000},  {QStringLiteral("rs_employee"), 170000},
        {QStringLiteral("hotel_group"), 310000},  {QStringLiteral("hotel"), 310000},
        {QStringLiteral("cy_group"), 320000},     {QStringLiteral("cy_table"), 320000},
        {QStringLiteral("ht_filegroup"), 330000}, {QStringLiteral("rs_dagroup"), 370000},
        {QStringLiteral("rs_dab"), 370000},       {QStringLiteral("oa_flowgroup"), 380000},
        {QStringLiteral("yl_spgroup"), 2740000},  {QStringLiteral("yl_sp"), 2740000}};
    return bases.value(table.toLower(), 0);
}

// No row and an empty row both mean "all". An empty return means that the read failed, and only
// *err carries the reason.
QString GetGroupPermString(long subjectID, long roleID, Result* err)
{
    QString text;
    bool found = false;
    if (!ReadPermRow(QStringLiteral("GetGroupPermString"), subjectID, roleID, &text, &found)) {
        if (err)
            *err = Result::Fail(SetError());
        return {};
    }
    return text.isEmpty() ? QStringLiteral("all") : text;
}

QString GetGroupPermList(long base, long offset, Result* err)
{
    if (base == 0)
        return {};
    // A nonzero offset takes the place of SoftID and is not added to it: base 120000 with offset 5
    // reads row 120005.
    const long roleID = base + (offset != 0 ? offset : SoftID());
    Result r;
    const QString stored = GetGroupPermString(glngPermUserID(), roleID, &r);
    if (!r.ok) {
        if (err)
            *err = r;
        return {};
    }
    if (stored == QLatin1String("all"))
        return stored;
    // Only identifiers go on into the conditions built from the list. A row
    // that grants no group ("|") grants none: the list of group 0 alone,
    // which no group row carries, keeps the trees and lists empty.
    const QString list = WholeNumberList(stored, QLatin1Char('|'));
    return list.isEmpty() ? QStringLiteral("0") : list;
}

// Builds the condition that keeps field within the permitted groups. The stored list "|3|12|"
// gives field In (3,12,0), where the added 0 also lets rows through whose field is 0. An empty
// text means no restriction, so a failed read must return 1=0 and never an empty text, even when
// the caller passes no err.
QString GetGroupPermSql(const QString& table, const QString& field, long offset, long, long subGroupFlag, Result* err)
{
    const QString noRow = QStringLiteral(" 1=0");
    Result r;
    const QString list = GetGroupPermList(GetGroupPermType(table), offset, &r);
    if (!r.ok) {
        if (err)
            *err = r;
        return noRow;
    }
    QString cond;
    if (!list.isEmpty() && list != QLatin1String("all"))
        cond = field + QStringLiteral(" In (") + list + QStringLiteral(",0)");

    const QString lower = table.toLower();
    // For these two tables a user without the audit right on 1811 is held to the user group named
    // by gstrUserGroupName. That name must have been loaded by LoadUserGroupName before; if no row
    // bears it, no condition is added here.
    if ((lower == QLatin1String("v_equipmentex") || lower == QLatin1String("sys_ugroup")) &&
        IsOperDenied(1811, operAudit)) {
        db::RecordsetPtr rs = OpenLogged(QStringLiteral("GetGroupPermSql"),
                                         QStringLiteral("select * from ") + table + QStringLiteral(" Where Name =?"),
                                         {QVariant(gstrUserGroupName())});
        if (!rs) {
            if (err)
                *err = Result::Fail(SetError());
            return noRow;
        }
        if (!rs->Eof()) {
            const long id = NumVal(rs->Text(QStringLiteral("ID")));
            QString ids = QString::number(id);
            // The IDs from GetParentIndexS go in front of the group's own: "2,5" and group 7 give
            // In (2,5,7,0).
            if (subGroupFlag == 1) {
                const QString parents = GetParentIndexS(RightsDb(), id, table);
                if (!parents.isEmpty())
                    ids = parents + QLatin1Char(',') + ids;
            }
            // A list stored in the rights table takes precedence; the user's own group counts only
            // where there was none.
            if (cond.isEmpty())
                cond = field + QStringLiteral(" In (") + ids + QStringLiteral(",0)");
        }
        rs->Close();
    }
    return cond;
}

// Keeps the warehouse scope as two values read together: PermCKNone true means no warehouse, false
// with an empty list means all, and false with a list means the named ones. Starting with none
// makes each early return after a failed read leave the narrowest scope.
Result InitUserCKPerm()
{
    UserPermCache& cache = UserPerms();
    cache.SetPermCKList(QString());
    // Until the scope is known it matches no warehouse.
    cache.SetPermCKNone(true);
    Result r;
    const QString cond = GetGroupPermSql(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0, &r);
    if (!r.ok)
        return r;
    if (cond.isEmpty()) {
        cache.SetPermCKNone(false);
        return Result::Ok();
    }
    db::RecordsetPtr rs = OpenLogged(QStringLiteral("InitUserCKPerm"),
                                     QStringLiteral("Select * From JXC_CK where ") + cond + QStringLiteral("  Order By OrderNo"));
    if (!rs)
        return Result::Fail(SetError());
    QStringList names;
    while (!rs->Eof()) {
        names << db::Connection::Quote(rs->Text(QStringLiteral("Name")));
        rs->MoveNext();
    }
    rs->Close();
    cache.SetPermCKList(names.join(QLatin1Char(',')));
    // When the condition matches no warehouse the list is empty as well, and without this flag
    // PermCKAll would read that as all warehouses.
    cache.SetPermCKNone(names.isEmpty());
    return Result::Ok();
}

QString gstrPermCKList() { return UserPerms().PermCKList(); }

// The names of a quoted list 'A','B''s'.
QStringList SplitQuotedList(const QString& list)
{
    QStringList out;
    const int n = int(list.size());
    int i = 0;
    while (i < n) {
        // Skips separators and blanks, so empty unquoted items such as in A,,B produce no name; a
        // quoted '' does give an empty one.
        while (i < n && (list[i] == QLatin1Char(',') || list[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        QString name;
        if (list[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (list[i] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one quote within the name, undoing the
                    // doubling: 'B''s' becomes B's. A single quote ends the name, and if it is
                    // absent the name runs to the end of the text.
                    if (i + 1 < n && list[i + 1] == QLatin1Char('\'')) {
                        name += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += list[i++];
            }
            // Anything between the closing quote and the next comma is dropped.
            while (i < n && list[i] != QLatin1Char(','))
                ++i;
        } else {
            const int start = i;
            while (i < n && list[i] != QLatin1Char(','))
                ++i;
            name = list.mid(start, i - start).trimmed();
        }
        out << name;
    }
    return out;
}

bool PermCKAll()
{
    const UserPermCache& cache = UserPerms();
    return !cache.LoadFailed() && !cache.PermCKNone() && cache.PermCKList().isEmpty();
}

// An empty result has two meanings, no warehouse or all of them, so callers ask PermCKAll first,
// as IsCKInScope and PermCKCondition do.
QStringList PermCKNames()
{
    const UserPermCache& cache = UserPerms();
    if (cache.LoadFailed() || cache.PermCKNone())
        return {};
    return SplitQuotedList(cache.PermCKList());
}

// Blanks around either name are ignored, but letter case counts.
bool IsCKInScope(const QString& warehouse)
{
    if (PermCKAll())
        return true;
    const QString name = warehouse.trimmed();
    for (const QString& n : PermCKNames())
        if (n.trimmed() == name)
            return true;
    return false;
}

// Appends one parameter per mark, so two names give In (?,?) and two more values. The marks are
// positional: the condition must stand in the statement where its values stand in params. With all
// warehouses, or none, params stays as it was.
QString PermCKCondition(const QString& field, QVariantList& params)
{
    if (PermCKAll())
        return {};
    const QStringList names = PermCKNames();
    if (names.isEmpty())
        return QStringLiteral(" 1=0");
    QStringList marks;
    for (const QString& n : names) {
        marks << QStringLiteral("?");
        params << n;
    }
    return field + QStringLiteral(" In (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Field must hold the warehouse ID here, whereas PermCKCondition compares names. The group row is
// read anew at each call, and a failed read shows only as the condition 1=0.
QString GetCKPermSql(const QString& field)
{
    if (UserPerms().LoadFailed())
        return QStringLiteral(" 1=0");
    return GetGroupPermSql(QStringLiteral("JXC_CK"), field, 0, 0, 0);
}

QString& gstrUserGroupName()
{
    static QString name;
    return name;
}

void LoadUserGroupName()
{
    // Cleared first, so that a closed set, an error or a user without a group does not leave the
    // former user's group name in force.
    gstrUserGroupName().clear();
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        return;
    try {
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("Select G.Name From Sys_Users AS U INNER JOIN Sys_UGroup AS G ON U.GroupID = G.ID Where U.ID=?"),
            {IdArg(LoginUser().UserID)});
        if (rs && !rs->Eof())
            gstrUserGroupName() = rs->Text(QStringLiteral("Name"));
    } catch (const rt::Error&) {
        // A set without user groups: no group name.
    }
}
