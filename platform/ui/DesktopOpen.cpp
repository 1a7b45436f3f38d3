/*
 * Opens paths and addresses through QDesktopServices unless a replacement function is set. Two
 * function-local statics hold the replacements, and an empty one means the real desktop. The scope
 * objects move the earlier replacement aside and put it back on destruction, so nested scopes must
 * end in reverse order. OpenWrittenFile adds a message box when the plain opening fails.
 */
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ui {

namespace {
DesktopOpener& opener()
{
    static DesktopOpener o;
    return o;
}
UrlOpener& urlOpener()
{
    static UrlOpener o;
    return o;
}
} // namespace

bool OpenUrlWithDesktop(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

// A moved-from std::function has unspecified content, so the static is assigned right after its
// old value is saved.
UrlOpenerScope::UrlOpenerScope(UrlOpener o) : m_previous(std::move(urlOpener())) { urlOpener() = std::move(o); }

UrlOpenerScope::~UrlOpenerScope() { urlOpener() = std::move(m_previous); }

bool OpenWithDesktop(const QString& path)
{
    // The check runs ahead of the replacement too, so a test's opener is not called for a missing
    // path.
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return false;
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString CannotOpenText(const QString& path)
{
    const QFileInfo info(path);
    return (info.isDir() ? QStringLiteral("无法自动打开文件夹：") : QStringLiteral("无法自动打开文件：")) + QStringLiteral("\r") +
           QDir::toNativeSeparators(info.absoluteFilePath()) + QStringLiteral("\r\r") +
           QStringLiteral("这台计算机上没有可以打开它的程序，请自行打开。");
}

bool OpenWrittenFile(const QString& path)
{
    if (OpenWithDesktop(path))
        return true;
    MsgBox(CannotOpenText(path), vbExclamation);
    return false;
}

DesktopOpenerScope::DesktopOpenerScope(DesktopOpener o) : m_previous(std::move(opener())) { opener() = std::move(o); }

DesktopOpenerScope::~DesktopOpenerScope() { opener() = std::move(m_previous); }

} // namespace ui
