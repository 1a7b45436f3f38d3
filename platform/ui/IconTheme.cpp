#include "platform/ui/IconTheme.h"
#include "platform/runtime/App.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QSet>
#include <QTextStream>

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

namespace {

// The picture names of the program's theme, read once from the folders its
// index lists (a handful of directory listings). The tool bars ask each
// button's icon whether it is null before the first window shows; a name
// found here answers that without the search through every folder of the
// theme that the real look-up makes (it waits until the picture is drawn).
// Empty when the theme in use is not the program's own.
const QSet<QString>& programThemeNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> found;
        const QString folder = IconThemeFolder();
        if (folder.isEmpty() || QIcon::themeName() != IconThemeName() || QIcon::themeSearchPaths() != QStringList{folder})
            return found;
        const QDir theme(QDir(folder).filePath(IconThemeName()));
        QFile index(theme.filePath(QStringLiteral("index.theme")));
        if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
            return found;
        QTextStream in(&index);
        QStringList dirs;
        for (QString line; in.readLineInto(&line);) {
            if (line.startsWith(QLatin1String("Directories=")) || line.startsWith(QLatin1String("ScaledDirectories=")))
                dirs += line.mid(line.indexOf(QLatin1Char('=')) + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        for (const QString& dir : std::as_const(dirs)) {
            const QStringList files = QDir(theme.filePath(dir.trimmed()))
                                          .entryList({QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files);
            for (const QString& file : files)
                found.insert(file.left(file.lastIndexOf(QLatin1Char('.'))));
        }
        return found;
    }();
    return names;
}

// A theme icon looked up in the theme at its first use: looking up every
// picture of the menus at once is what slowed the start. Copies of the icon
// share the one lookup.
class LazyThemeIcon : public QIconEngine {
public:
    explicit LazyThemeIcon(QString name) : m_name(std::move(name)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().actualSize(size, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    QString iconName() override { return icon().name(); }
    bool isNull() override
    {
        if (!m_loaded && programThemeNames().contains(m_name))
            return false;
        return icon().isNull();
    }
    QString key() const override { return QStringLiteral("VelboLazyThemeIcon"); }
    QIconEngine* clone() const override { return new LazyThemeIcon(*this); }

private:
    const QIcon& icon()
    {
        if (!m_loaded) {
            m_icon = QIcon::fromTheme(m_name);
            m_loaded = true;
        }
        return m_icon;
    }
    QString m_name;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

QIcon ThemeIcon(const QString& name)
{
    InstallIconTheme();
    return QIcon(new LazyThemeIcon(name));
}

} // namespace ui
