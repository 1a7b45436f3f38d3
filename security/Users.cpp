#include "security/Users.h"
#include "platform/db/Connection.h"

bool SameUserName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int PickUserName(const QStringList& names, const QString& typed)
{
    const int exact = int(names.indexOf(typed));
    if (exact >= 0)
        return exact;
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (!SameUserName(names[i], typed))
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

Result CheckNewUserName(db::Connection* conn, const QString& name)
{
    const QString wanted = name.trimmed();
    db::RecordsetPtr rs = conn ? conn->OpenRecordset(QStringLiteral("Select Name From Sys_Users"), 300) : nullptr;
    if (!rs)
        return Result::Fail(conn ? conn->LastError() : QString());
    for (; !rs->Eof(); rs->MoveNext())
        if (SameUserName(rs->Text(QStringLiteral("Name")).trimmed(), wanted))
            return Result::Fail(QStringLiteral("用户名") + wanted + QStringLiteral("已经存在，请重新输入！"));
    return Result::Ok();
}
