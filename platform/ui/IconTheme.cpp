#include "platform/ui/IconTheme.h"
#include "platform/runtime/App.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {

QString IconThemeName() { return QStringLiteral("breeze"); }

QString IconThemeFolder()
{
    QStringList programs{rt::App().Path, qEnvironmentVariable("VELBO_PROGRAM_DIR")};
    if (QCoreApplication::instance())
        programs << QCoreApplication::applicationDirPath();
    for (const QString& program : programs) {
        if (program.isEmpty())
            continue;
        const QString icons = QDir(program).filePath(QStringLiteral("icons"));
        if (QFileInfo::exists(QDir(icons).filePath(IconThemeName() + QStringLiteral("/index.theme"))))
            return icons;
    }
    return {};
}

void InstallIconTheme()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QString folder = IconThemeFolder();
    QIcon::setThemeSearchPaths(folder.isEmpty() ? QStringList() : QStringList{folder});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(IconThemeName());
}

QIcon ThemeIcon(const QString& name)
{
    InstallIconTheme();
    return QIcon::fromTheme(name);
}

} // namespace ui
