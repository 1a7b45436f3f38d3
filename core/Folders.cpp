#include "core/Folders.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int errPathFileAccess = 75;
constexpr int errPathNotFound = 76;

} // namespace

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString FsParentFolder(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0 || p == u"/")
        return {};
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

void CreateFolderTree(const QString& path)
{
    const QString parent = FsParentFolder(path);
    if (!parent.isEmpty() && parent != path && !QFileInfo(parent).isDir())
        CreateFolderTree(parent);
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (path.isEmpty())
        rt::Raise(errPathNotFound, QStringLiteral("路径未找到"));
    if (info.exists() || !QDir().mkdir(path))
        rt::Raise(errPathFileAccess, QStringLiteral("路径/文件访问错误: ") + path);
}

QString MakeSubFolder(const QString& folder, const QString& subFolder)
{
    const QString path = JoinPath(folder, subFolder);
    CreateFolderTree(path);
    return path;
}

QString GetParentFolder(const QString& path)
{
    QString p = path.isEmpty() ? rt::App().Path : path;
    if (p.endsWith(u'/'))
        p.chop(1);
    const QStringList parts = p.split(u'/');
    QString out;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        out += u'/' + parts[i];
    if (out.startsWith(u'/'))
        out.remove(0, 1);
    return out;
}

bool WriteTextFile(const QString& text, const QString& filePath, bool append)
{
    QFile f(filePath);
    const QIODevice::OpenMode mode = append ? (QIODevice::WriteOnly | QIODevice::Append)
                                            : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (filePath.isEmpty() || !f.open(mode))
        return false;
    const QByteArray bytes = rt::ToGbk(text) + QByteArrayLiteral("\r\n");
    const bool written = f.write(bytes) == bytes.size();
    f.close();
    return written && f.error() == QFileDevice::NoError;
}
