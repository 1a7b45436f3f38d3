#include "accounts/ImportSet.h"
#include "core/Folders.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CheckImportFile(const QString& file, QString* reason)
{
    db::Connection test;
    test.SetKind(db::KindFile);
    test.SetSource(file);
    test.SetUser(DBSetting().DBUser);
    if (!test.Open()) {
        if (reason)
            *reason = QStringLiteral("数据库 不是一个有效的数据库！请检查后再导入！");
        return false;
    }
    db::RecordsetPtr rs = test.OpenRecordset(QStringLiteral("Select * From Sys_DBInfo"));
    const bool ours = bool(rs);
    rs.reset();
    test.Close();
    rt::Err().Clear();
    if (!ours && reason)
        *reason = QStringLiteral("数据库 不是") + SoftParm().CompanyName + QStringLiteral("系列的数据库！请检查后再导入！");
    return ours;
}

Result CopySetFileIn(const QString& file, int* counter, QString* name, QString* target)
{
    const QString work = WorkFolder();
    const QString chosen = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QString& to = *target;
    for (;;) {
        *name = rt::App().EXEName + QString::number((*counter)++);
        to = JoinPath(work, *name) + QStringLiteral(".sys");
        if (QDir::cleanPath(to) == chosen || !QFileInfo::exists(to))
            break;
    }
    if (QDir::cleanPath(to) != chosen) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        if (!QFile::copy(file, to))
            return Result::Fail(QStringLiteral("文件[") + to + QStringLiteral("]无法写入"), rt::errFileNotFound);
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    }
    return Result::Ok();
}
