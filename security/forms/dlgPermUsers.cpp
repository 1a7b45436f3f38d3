#include "security/forms/dlgPermUsers.h"
#include "core/NotBuilt.h"

bool PermAddUser(long, long&, QString&)
{
    ShowNotBuilt(QStringLiteral("增加用户"));
    return false;
}

void PermEditPassword(const QString&)
{
    ShowNotBuilt(QStringLiteral("修改密码"));
}
