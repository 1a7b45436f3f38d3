#include "accounts/SetFiles.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include <QFile>
#include <QFileInfo>
#include <filesystem>

void ClearFileAttributes(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

void CopyReplacing(const QString& source, const QString& target, const std::function<QString(const QString&)>& check)
{
    const QString tmp = target + QStringLiteral(".tmp~");
    QFile::remove(tmp);
    if (!QFile::copy(source, tmp)) {
        QFile::remove(tmp);
        rt::Raise(75, QStringLiteral("文件[") + source + QStringLiteral("]无法复制到[") + tmp + QStringLiteral("]"));
    }
    ClearFileAttributes(tmp);
    if (check) {
        const QString why = check(tmp);
        if (!why.isEmpty()) {
            QFile::remove(tmp);
            rt::Raise(errNotAnAccountSet, why);
        }
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()), std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tmp);
        rt::Raise(70, QString::fromStdString(ec.message()));
    }
}

bool IsAccountSetFile(const QString& file)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(file);
    const bool ok = c.Open() && c.TableExists(QStringLiteral("Sys_Users"));
    c.Close();
    return ok;
}

Result BackupSetFile(db::Connection& set, const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        ClearFileAttributes(target);
    // The set is closed for the copy and opened again afterwards.
    const bool wasOpen = set.IsOpen();
    set.Close();
    Result r;
    try {
        CopyReplacing(source, target);
    } catch (const rt::Error& e) {
        r = Result::Fail(e.description(), e.number());
    }
    if (wasOpen)
        set.Open();
    return r;
}

Result RestoreSetFile(db::Connection& set, const QString& backup, const QString& current)
{
    // The live file is replaced only by a complete copy that is an account set.
    set.Close();
    if (QFileInfo::exists(current))
        ClearFileAttributes(current);
    try {
        CopyReplacing(backup, current, [&backup](const QString& copy) {
            return IsAccountSetFile(copy) ? QString()
                                          : QStringLiteral("文件[") + backup + QStringLiteral("]不是帐套数据库，请重新选择！");
        });
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    return Result::Ok();
}
