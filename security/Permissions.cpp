#include "security/Permissions.h"
#include "core/Session.h"
#include "platform/ui/Dialogs.h"

void InitUserPermAll(int)
{
    // The rights tables come with the users subsystem; until then the cache
    // holds no record and every operation is allowed.
    UserPerms().Clear();
}

bool IsOperDenied(long objID, int operNo)
{
    // No user name is special: an administrator has the rights the records give.
    const LoginIdentity& who = LoginUser();
    const clsUserPerm* perm = UserPerms().Find(who.UserID, objID);
    if (!perm)
        return false;
    return !perm->TestOper(operNo);
}

bool IsOperDeniedMsg(long objID, int operNo)
{
    if (!IsOperDenied(objID, operNo))
        return false;
    ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                   QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QStringLiteral("\r\r") +
                   QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
               ui::vbExclamation);
    return true;
}
