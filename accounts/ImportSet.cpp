#include "accounts/ImportSet.h"
#include "accounts/DbMaint.h"
#include "accounts/SetFiles.h"
#include "core/Folders.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Feedback.h"
#include "platform/ui/WorkRunner.h"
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
            *reason = IsDamagedDatabaseError(test.LastError())
                          ? QStringLiteral("数据库 已经损坏！请检查后再导入！") + QStringLiteral("\r\n") + test.LastError()
                          : QStringLiteral("数据库 不是一个有效的数据库！请检查后再导入！");
        return false;
    }
    // A damaged file is refused before anything is copied or listed.
    if (const QString faults = test.CheckIntegrity(); !faults.isEmpty()) {
        test.Close();
        rt::Err().Clear();
        if (reason)
            *reason = QStringLiteral("数据库 已经损坏！请检查后再导入！") + QStringLiteral("\r\n") + faults;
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

QString ProposeImportName(const QString& file, int* counter)
{
    const QString chosen = CleanFilePath(file);
    for (;;) {
        const QString name = rt::App().EXEName + QString::number((*counter)++);
        const QString to = JoinPath(WorkFolder(), name) + QStringLiteral(".sys");
        if (CleanFilePath(to) == chosen || !QFileInfo::exists(to))
            return name;
    }
}

Result CopySetFileTo(const QString& file, const QString& target)
{
    if (CleanFilePath(target) == CleanFilePath(file))
        return Result::Ok();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The copy takes the target's name only once it is complete and sound;
    // it runs through the long-work runner, and a cancelled one leaves nothing.
    return ui::RunLongWork(QStringLiteral("正在导入帐套"), [&](rt::Feedback& feedback) {
        feedback.SetStep(QStringLiteral("正在导入帐套……"));
        try {
            CopyReplacing(file, target, [&file](const QString& copy) {
                db::Connection c;
                c.SetKind(db::KindFile);
                c.SetSource(copy);
                QString faults = c.Open() ? c.CheckIntegrity() : c.LastError();
                c.Close();
                return faults.isEmpty() ? QString()
                                        : QStringLiteral("文件[") + file + QStringLiteral("]已经损坏，不能导入！") + QStringLiteral("\r\n") + faults;
            }, false, &feedback);
        } catch (const rt::Error& e) {
            if (e.number() == errWorkCanceled)
                return Result::Fail();
            // A target that another program made meanwhile is never replaced.
            if (e.number() == errNotAnAccountSet || e.number() == 58)
                return Result::Fail(e.description(), e.number());
            return Result::Fail(QStringLiteral("文件[") + target + QStringLiteral("]无法写入"), rt::errFileNotFound);
        }
        return Result::Ok();
    });
}

Result CopySetFileIn(const QString& file, int* counter, QString* name, QString* target)
{
    *name = ProposeImportName(file, counter);
    *target = JoinPath(WorkFolder(), *name) + QStringLiteral(".sys");
    return CopySetFileTo(file, *target);
}

Result RestoreSetDump(const QString& file, const QString& code)
{
    const QString why = DBRestoreDatabase(file, code, QString(), 1, false);
    if (WorkCanceled(why))
        return Result::Fail(); // the operator stopped it: no database of the code was made
    return why.isEmpty() ? Result::Ok() : Result::Fail(why, rt::errDatabase);
}
