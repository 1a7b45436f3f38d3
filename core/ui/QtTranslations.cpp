/*
 * Picks the interface language from the settings, finds the matching Qt translation file and keeps
 * at most one translator installed through this code. The translator lives in a function-local
 * static, so a later call can take it out before it puts in the next.
 */
#include "core/ui/QtTranslations.h"
#include "core/System.h"
#include "platform/runtime/App.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace

bool SecondLanguageOn() { return SysIni().LanKind == 1 && SysIni().LanMul == 1; }

QString InterfaceLocale() { return SecondLanguageOn() ? QStringLiteral("en") : QStringLiteral("zh_CN"); }

QString QtTranslationFile(const QString& locale)
{
    const QString name = QStringLiteral("qtbase_") + locale + QStringLiteral(".qm");
    const QStringList folders{rt::App().Path + QStringLiteral("/translations"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The order matters: a file in the program folder wins over Qt's own.
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (!folder.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString InstallQtTranslations(const QString& locale)
{
    std::unique_ptr<QTranslator>& current = installed();
    // The old translator goes first, so when the new file is missing or fails to load, none stays
    // behind.
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    const QString file = QtTranslationFile(locale);
    if (file.isEmpty() || !QCoreApplication::instance())
        return {};
    auto t = std::make_unique<QTranslator>();
    if (!t->load(file))
        return {};
    QCoreApplication::installTranslator(t.get());
    // Qt does not take ownership of an installed translator; this pointer keeps it alive.
    current = std::move(t);
    return file;
}

QString InstallQtTranslations() { return InstallQtTranslations(InterfaceLocale()); }
