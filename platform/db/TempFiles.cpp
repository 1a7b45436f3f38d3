#include "platform/db/TempFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Eight hex digits naming this computer, so that a folder shared by several
// computers keeps the temporaries of the others.
QString computerMark()
{
    static const QString mark = [] {
        QByteArray id = QSysInfo::machineUniqueId();
        if (id.isEmpty()) id = QSysInfo::machineHostName().toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(8));
    }();
    return mark;
}

bool isRunning(qint64 pid)
{
    if (pid <= 0) return true; // not a name of ours: never touched
    if (::kill(pid_t(pid), 0) == 0) return true;
    return errno != ESRCH; // EPERM: a process of another user holds that id
}

} // namespace

QString OwnTempPrefix()
{
    return QStringLiteral(".velbo-tmp-") + computerMark() + u'-';
}

bool IsOwnTempName(const QString& fileName, qint64* pid)
{
    const QString prefix = OwnTempPrefix();
    if (!fileName.startsWith(prefix)) return false;
    QString rest = fileName.mid(prefix.size());
    // The embedded engine's journals of a temporary copy go with it.
    for (const char* side : {"-journal", "-wal", "-shm"})
        if (rest.endsWith(QLatin1String(side))) {
            rest.chop(qsizetype(qstrlen(side)));
            break;
        }
    const qsizetype dash = rest.indexOf(u'-');
    if (dash <= 0 || rest.size() - dash - 1 != 8) return false;
    bool ok = false;
    const qint64 id = rest.left(dash).toLongLong(&ok);
    if (!ok || id <= 0 || rest.left(dash) != QString::number(id)) return false;
    for (const QChar c : rest.mid(dash + 1))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    if (pid) *pid = id;
    return true;
}

int RemoveLeftoverTemps(const QString& folder)
{
    if (folder.isEmpty()) return 0;
    const QDir dir(folder);
    int removed = 0;
    const QStringList names = dir.entryList({OwnTempPrefix() + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        qint64 pid = 0;
        if (!IsOwnTempName(name, &pid) || isRunning(pid)) continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        // Plain files only: a link of that name is left alone.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(QFile::encodeName(path).constData()) == 0) ++removed;
    }
    return removed;
}

QString NewTempBeside(const QString& target)
{
    const QFileInfo fi(target);
    const QString folder = fi.absolutePath();
    RemoveLeftoverTemps(folder);
    const QString stem = folder + u'/' + OwnTempPrefix() + QString::number(QCoreApplication::applicationPid()) + u'-';
    for (;;) {
        const QString path = stem + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(path)) return path;
    }
}

} // namespace db
