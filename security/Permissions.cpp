#include "security/Permissions.h"
#include "platform/ui/Dialogs.h"

long glngPermUserID() { return UserPerms().PermUserID(); }
Result InitUserPermAll(long) { UserPerms().Clear(); return Result::Ok(); }
long GetPermUserID(long userID, long*, QString*) { return userID; }
bool InitUserRoles() { return true; }
bool InitUserPermission(long) { return true; }
bool InitUserRptPerm() { return true; }
bool InitUserGroupPerm(long, long) { return true; }

bool IsOperDenied(long objID, int right)
{
    const clsPerm* perm = UserPerms().Find(glngPermUserID(), objID);
    return perm && !perm->IsValidOper(right);
}

bool IsOperDeniedMsg(long objID, int right)
{
    if (!IsOperDenied(objID, right))
        return false;
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                   QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QStringLiteral("\r\r") +
                   QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
               ui::vbExclamation);
    return true;
}

bool IsAdministrator() { return !IsOperDenied(1073, 1) && !IsOperDenied(1249, 1); }
bool CheckRptPerm(long) { return true; }
bool HasUserRight(long, long, int) { return false; }
bool CheckUserPwdPerm(const QString&, const QString&, long, int, bool*) { return false; }
QString GetBillManFilter(int, long) { return {}; }
long GetPropPermID(const clsProp&) { return 0; }
long GetOrderCmdID(int) { return 0; }
long GetGroupPermType(const QString&) { return 0; }
QString GetGroupPermString(long, long, Result*) { return QStringLiteral("all"); }
QString GetGroupPermList(long, long, Result*) { return {}; }
QString GetGroupPermSql(const QString&, const QString&, long, long, long, Result*) { return {}; }
Result InitUserCKPerm() { return Result::Ok(); }
QString gstrPermCKList() { return UserPerms().PermCKList(); }
QString& gstrUserGroupName()
{
    static QString name;
    return name;
}
void LoadUserGroupName() {}
