#pragma once
// Opening a file or folder with the program the desktop has for it (the
// shell's "open"). A desktop without such a program, or a path that does not
// exist, makes the opening fail; files the program wrote itself then name
// the file to the operator so that he can open it himself. Tests replace the
// desktop with a DesktopOpenerScope.
#include <QString>
#include <QUrl>
#include <functional>

namespace ui {

// The desktop's opening of a path: true when a program took it.
using DesktopOpener = std::function<bool(const QString& path)>;

// Opens the path with the desktop (QDesktopServices, or the opener of a
// test); false when the path does not exist or nothing opened it.
bool OpenWithDesktop(const QString& path);

// Opens a file or folder the program has just written. When that fails it
// says so, naming the full path ("无法自动打开文件：" / "无法自动打开文件夹："
// + the path, then that no program on this computer opens it and the
// operator may open it himself); true when it was opened.
bool OpenWrittenFile(const QString& path);
// The text OpenWrittenFile shows for a path it could not open.
QString CannotOpenText(const QString& path);

// The desktop's opening of an address (mailto:, http:): true when a program took it.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Opens the address with the desktop (QDesktopServices, or the opener of a
// test); false when the address is empty or invalid, or no program took it.
bool OpenUrlWithDesktop(const QUrl& url);

// Replaces the desktop's opening of addresses for the life of the object.
class UrlOpenerScope {
public:
    explicit UrlOpenerScope(UrlOpener opener);
    ~UrlOpenerScope();
    UrlOpenerScope(const UrlOpenerScope&) = delete;
    UrlOpenerScope& operator=(const UrlOpenerScope&) = delete;

private:
    UrlOpener m_previous;
};

// Replaces the desktop's opening for the life of the object.
class DesktopOpenerScope {
public:
    explicit DesktopOpenerScope(DesktopOpener opener);
    ~DesktopOpenerScope();
    DesktopOpenerScope(const DesktopOpenerScope&) = delete;
    DesktopOpenerScope& operator=(const DesktopOpenerScope&) = delete;

private:
    DesktopOpener m_previous;
};

} // namespace ui
