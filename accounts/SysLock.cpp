/*
 * Keeps a lock flag in the parameter table of an account set and decides from it who may log in.
 * SysLockRefusal joins the two tests: the stored flag first, then the user's right, and its empty
 * result means "come in". ProcSysLock flips the flag of the open set after a question. The tests
 * run on the connection they are given, while ProcSysLock takes the program's current one.
 */
#include "accounts/SysLock.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"

namespace {

// The first row's text of a query; found false when it gave no row.
QString firstText(db::Connection& c, const QString& sql, const QVariantList& params, bool* found)
{
    *found = false;
    const db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof())
        return {};
    *found = true;
    return rt::CStr(rs->Value(0));
}

} // namespace

// A missing row and a query that gives no recordset both count as open. "1" locks; "0", an empty
// text and "-1" do not.
bool IsSetLocked(db::Connection& c)
{
    bool found = false;
    const QString v =
        firstText(c, QStringLiteral("Select Value From Pub_ParmSet Where Code = ?"), {QStringLiteral("SysLock")}, &found);
    return found && rt::Val(v) > 0;
}

// The role's Code leads to its ID, and that ID is the RoleID of the permission row.
bool UserMayLockSet(db::Connection& c, long userID)
{
    bool found = false;
    const QString role =
        firstText(c, QStringLiteral("Select ID From Sys_Roles Where Code = ?"), {QString::number(kSysLockObject)}, &found);
    if (!found)
        return true;
    clsPerm p;
    bool own = false;
    p.PermString = firstText(c, QStringLiteral("Select PermString From Sys_Permission Where UserID = ? And RoleID = ?"),
                             {qlonglong(userID), qlonglong(rt::Val(role))}, &own);
    // The defaults are read only when the user has no row. A row with an empty PermString still
    // counts as the user's own and goes straight to IsValidOper.
    if (!own) {
        bool roleRow = false;
        p.PermString = firstText(c, QStringLiteral("Select PermString From Sys_Roles Where ID = ?"),
                                 {qlonglong(rt::Val(role))}, &roleRow);
        (void)roleRow;
        // A role without default rights refuses nobody.
        if (p.PermString.isEmpty())
            return true;
    }
    return p.IsValidOper(1);
}

QString SysLockRefusal(db::Connection& c, long userID)
{
    if (!IsSetLocked(c) || UserMayLockSet(c, userID))
        return {};
    return QStringLiteral("当前帐套已经被锁定，只有具有系统锁定权限的用户才能进入帐套！");
}

void ProcSysLock()
{
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen())
        return;
    // The row is made with "0" when the set has none; the stored value is
    // read afresh, since another PC may have changed it.
    GetParmValue(QStringLiteral("SysLock"), QStringLiteral("0"));
    const bool locked = IsSetLocked(*c);
    QString value, done;
    if (!locked) {
        if (ui::MsgBox(QStringLiteral("是否确定锁定系统？\r锁定之后，将只有具有系统锁定功能的人进入帐套哦，其他用户均无法进入帐套操作？"),
                       ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return;
        value = QStringLiteral("1");
        done = QStringLiteral("系统已锁定！");
    } else {
        if (ui::MsgBox(QStringLiteral("当前系统已经锁定，是否确定解锁？"), ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return;
        value = QStringLiteral("0");
        done = QStringLiteral("系统已解锁！");
    }
    // The value written is the opposite of the state read before the question, "1" for an open
    // set.
    if (!StoreParmValue(QStringLiteral("SysLock"), value)) {
        ui::MsgBox(c->LastError().isEmpty() ? QStringLiteral("系统参数保存失败！") : c->LastError(), ui::vbExclamation);
        return;
    }
    ui::MsgBox(done, ui::vbInformation);
}
