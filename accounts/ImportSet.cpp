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

QString CopySetFileIn(const QString& file, int* counter, QString* name)
{
    const QString work = WorkFolder();
    const QString chosen = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QString target;
    for (;;) {
        *name = rt::App().EXEName + QString::number((*counter)++);
        target = JoinPath(work, *name) + QStringLiteral(".sys");
        if (QDir::cleanPath(target) == chosen || !QFileInfo::exists(target))
            break;
    }
    if (QDir::cleanPath(target) != chosen) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            rt::Raise(rt::errFileNotFound, QStringLiteral("文件[") + target + QStringLiteral("]无法写入"));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return target;
}
