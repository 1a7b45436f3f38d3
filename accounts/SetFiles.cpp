#include "accounts/SetFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/TempFiles.h"
#include "platform/runtime/Error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

QString CleanFilePath(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void ClearFileAttributes(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

int RenameToFreeName(const QString& tmp, const QString& target)
{
    const QByteArray from = QFile::encodeName(tmp), to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that kind of renaming: a new link fails on a name that is taken.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

void CopyReplacing(const QString& source, const QString& target, const std::function<QString(const QString&)>& check,
                   bool replace)
{
    if (QFileInfo(source).isDir())
        rt::Raise(75, QStringLiteral("[") + source + QStringLiteral("]是文件夹，不是文件，请重新选择！"));
    const QString tmp = db::NewTempBeside(target);
    if (!QFile::copy(source, tmp)) {
        QFile::remove(tmp);
        rt::Raise(75, QStringLiteral("文件[") + source + QStringLiteral("]无法复制到[") + target + QStringLiteral("]"));
    }
    ClearFileAttributes(tmp);
    if (check) {
        const QString why = check(tmp);
        if (!why.isEmpty()) {
            QFile::remove(tmp);
            rt::Raise(errNotAnAccountSet, why);
        }
    }
    if (!replace) {
        if (const int why = RenameToFreeName(tmp, target); why != 0) {
            QFile::remove(tmp);
            if (why == EEXIST)
                rt::Raise(58, QStringLiteral("文件[") + target + QStringLiteral("]已经存在"));
            rt::Raise(70, QStringLiteral("文件[") + target + QStringLiteral("]无法写入：") + QString::fromLocal8Bit(std::strerror(why)));
        }
        return;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()), std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tmp);
        rt::Raise(70, QString::fromStdString(ec.message()));
    }
}

QString SetFileRefusal(const QString& copy, const QString& shown)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(copy);
    QString why;
    if (!c.Open() || !c.TableExists(QStringLiteral("Sys_Users")))
        why = QStringLiteral("文件[") + shown + QStringLiteral("]不是帐套数据库，请重新选择！");
    else if (const QString faults = c.CheckIntegrity(); !faults.isEmpty())
        why = QStringLiteral("文件[") + shown + QStringLiteral("]已经损坏，不能用来恢复，请重新选择！") + QStringLiteral("\r\n") + faults;
    c.Close();
    return why;
}

bool IsAccountSetFile(const QString& file)
{
    return SetFileRefusal(file, file).isEmpty();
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
    if (QFileInfo(backup).isDir())
        return Result::Fail(QStringLiteral("所选择的[") + backup + QStringLiteral("]是文件夹，不是备份文件，请重新选择！"),
                            errNotAnAccountSet);
    set.Close();
    if (QFileInfo::exists(current))
        ClearFileAttributes(current);
    try {
        CopyReplacing(backup, current, [&backup](const QString& copy) { return SetFileRefusal(copy, backup); });
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    return Result::Ok();
}
