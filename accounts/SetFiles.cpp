#include "accounts/SetFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/TempFiles.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Feedback.h"
#include "platform/ui/WorkRunner.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <exception>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

namespace {
bool canceled(rt::Feedback* feedback) { return feedback && feedback->IsCanceled(); }

[[noreturn]] void raiseCanceled() { rt::Raise(errWorkCanceled, QString()); }

// The copy of source in tmp: through the engine's backup for a database (so
// that the rows still in its log come along), as the bytes are for a file
// that is no database (the check tells what it is). Raises 75, or
// errWorkCanceled when the feedback asked to stop.
void copyToTemp(const QString& source, const QString& target, const QString& tmp, rt::Feedback* feedback)
{
    bool notADatabase = false;
    const QString why = db::CopyDatabaseFile(source, tmp, &notADatabase, feedback);
    if (why.isEmpty())
        return;
    db::RemoveDatabaseFile(tmp);
    if (canceled(feedback))
        raiseCanceled();
    if (notADatabase && QFile::copy(source, tmp))
        return;
    QFile::remove(tmp);
    rt::Raise(75, QStringLiteral("文件[") + source + QStringLiteral("]无法复制到[") + target + QStringLiteral("]"));
}

// The checked copy of source beside target (its temporary name), or raises.
// The copy is 0..90 of the progress, the check the rest.
QString checkedCopy(const QString& source, const QString& target, const std::function<QString(const QString&)>& check,
                    rt::Feedback* feedback)
{
    if (QFileInfo(source).isDir())
        rt::Raise(75, QStringLiteral("[") + source + QStringLiteral("]是文件夹，不是文件，请重新选择！"));
    const QString tmp = db::NewTempBeside(target);
    {
        rt::FeedbackPart part(feedback, 0, 90);
        copyToTemp(source, target, tmp, feedback);
    }
    ClearFileAttributes(tmp);
    if (check) {
        const QString why = check(tmp);
        if (!why.isEmpty()) {
            db::RemoveDatabaseFile(tmp);
            rt::Raise(errNotAnAccountSet, why);
        }
    }
    // The last moment to stop: the copy is whole and checked, nothing replaced yet.
    if (feedback)
        feedback->SetProgress(95);
    if (canceled(feedback)) {
        db::RemoveDatabaseFile(tmp);
        raiseCanceled();
    }
    return tmp;
}

// The failure of a piece of long work that raised: a cancel fails without a reason.
Result failureOf(const rt::Error& e)
{
    if (e.number() == errWorkCanceled)
        return Result::Fail();
    return Result::Fail(e.description(), e.number());
}
} // namespace

void CopyReplacing(const QString& source, const QString& target, const std::function<QString(const QString&)>& check,
                   bool replace, rt::Feedback* feedback)
{
    const QString tmp = checkedCopy(source, target, check, feedback);
    const auto done = qScopeGuard([feedback] {
        if (feedback && std::uncaught_exceptions() == 0)
            feedback->SetProgress(100);
    });
    if (!replace) {
        // A log that a deleted file of that name left is not the copy's.
        db::RemoveOrphanSideFiles(target);
        if (const int why = RenameToFreeName(tmp, target); why != 0) {
            db::RemoveDatabaseFile(tmp);
            if (why == EEXIST)
                rt::Raise(58, QStringLiteral("文件[") + target + QStringLiteral("]已经存在"));
            rt::Raise(70, QStringLiteral("文件[") + target + QStringLiteral("]无法写入：") + QString::fromLocal8Bit(std::strerror(why)));
        }
        return;
    }
    if (const QString why = db::ReplaceDatabaseFile(tmp, target); !why.isEmpty()) {
        db::RemoveDatabaseFile(tmp);
        rt::Raise(70, why);
    }
}

bool IsDamagedDatabaseError(const QString& error)
{
    return error.contains(QLatin1String("malformed"), Qt::CaseInsensitive);
}

QString SetFileRefusal(const QString& copy, const QString& shown)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(copy);
    QString why;
    if (!c.Open() || !c.TableExists(QStringLiteral("Sys_Users"))) {
        // A database whose table list itself is damaged is a damaged file, not a foreign one.
        const QString error = c.LastError();
        if (IsDamagedDatabaseError(error))
            why = QStringLiteral("文件[") + shown + QStringLiteral("]已经损坏，不能用来恢复，请重新选择！") + QStringLiteral("\r\n") + error;
        else
            why = QStringLiteral("文件[") + shown + QStringLiteral("]不是帐套数据库，请重新选择！");
    } else if (const QString faults = c.CheckIntegrity(); !faults.isEmpty())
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
    // The set is closed for the copy and opened again afterwards; the copy
    // reads the file on a handle of its own.
    const bool wasOpen = set.IsOpen();
    set.Close();
    const Result r = ui::RunLongWork(QStringLiteral("正在备份帐套"), [&](rt::Feedback& feedback) {
        feedback.SetStep(QStringLiteral("正在备份帐套……"));
        try {
            CopyReplacing(source, target, {}, true, &feedback);
        } catch (const rt::Error& e) {
            return failureOf(e);
        }
        return Result::Ok();
    });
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
    return ui::RunLongWork(QStringLiteral("正在恢复帐套"), [&](rt::Feedback& feedback) {
        feedback.SetStep(QStringLiteral("正在恢复帐套……"));
        QString tmp;
        try {
            rt::FeedbackPart part(&feedback, 0, 30);
            tmp = checkedCopy(backup, current, [&backup](const QString& copy) { return SetFileRefusal(copy, backup); }, &feedback);
        } catch (const rt::Error& e) {
            return failureOf(e);
        }
        // A live file that opens takes the backup through the engine, so that a
        // log beside it (another program may have the set open) stays its own;
        // one that is missing or does not open as a database is replaced whole.
        QString why;
        {
            rt::FeedbackPart part(&feedback, 30, 100);
            db::Connection live;
            live.SetKind(db::KindFile);
            live.SetSource(current);
            if (QFileInfo::exists(current) && live.Open()) {
                why = live.RestoreFrom(tmp, &feedback);
                live.Close();
            } else if (feedback.IsCanceled()) {
                why = db::CanceledReason();
            } else {
                // What lies beside a file that is no database is no log of the copy's.
                for (const QString& side : db::DatabaseSideFiles(current))
                    QFile::remove(side);
                why = db::ReplaceDatabaseFile(tmp, current);
            }
        }
        db::RemoveDatabaseFile(tmp);
        if (why == db::CanceledReason())
            return Result::Fail();
        if (!why.isEmpty())
            return Result::Fail(QStringLiteral("文件[") + current + QStringLiteral("]无法写入：") + why, 70);
        return Result::Ok();
    });
}
