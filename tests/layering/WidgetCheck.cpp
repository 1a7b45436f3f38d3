/*
 * Reports engine files that include a Qt Widgets header, either directly or through a project
 * header outside the engine files. The layers file serves only to decide which folder owns a file;
 * the order of its lines plays no part here. The engine files are gathered first, because the scan
 * needs the full list to tell engine headers from other ones. For those others WidgetChains
 * follows the includes recursively and hands back the path it found, which goes into the message.
 */
#include "layering/WidgetCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace layering {

namespace {

struct Include {
    int line = 0;
    bool system = false; // <…> rather than "…"
    QString name;
};

// Lists the includes in file order with lines counted from 1. A file that can't be opened gives an
// empty list, just like one without includes.
QList<Include> IncludesOf(const QString& path)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QList<Include> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
        if (m.hasMatch())
            out.append({lineNo, m.captured(1) == QLatin1String("<"), QDir::cleanPath(m.captured(2))});
    }
    return out;
}

// The set is asked only for names without a slash, so with QWidget in it <QWidget> matches, but a
// name such as Other/QWidget does not.
bool IsQtWidgetsHeader(const QString& name, const QSet<QString>& qtWidgetHeaders)
{
    if (name == QLatin1String("QtWidgets") || name.startsWith(QLatin1String("QtWidgets/")))
        return true;
    return !name.contains(QLatin1Char('/')) && qtWidgetHeaders.contains(name);
}

// Whether a header of the project brings in a Qt Widgets header: the chain
// that does ("platform/forms/Form.h -> <QWidget>"), empty when it does not.
class WidgetChains {
public:
    WidgetChains(const QDir& root, const QSet<QString>& qtWidgetHeaders) : m_root(root), m_qt(qtWidgetHeaders) {}

    // Goes depth first and stops at the first widget header, so the chain shows one route, not all
    // of them. If a.h includes b.h and b.h includes <QWidget>, the inner call returns "b.h ->
    // <QWidget>" and the outer one puts "a.h -> " in front. An empty result is stored as well, so
    // a header without a chain isn't read again.
    QString ChainOf(const QString& header)
    {
        if (auto it = m_chains.constFind(header); it != m_chains.cend())
            return *it;
        // This entry has to be there before the loop recurses: if a.h and b.h include each other,
        // the inner call for a.h finds it and returns instead of recursing without end.
        m_chains.insert(header, QString()); // a cycle of includes brings nothing in by itself
        QString chain;
        for (const Include& inc : IncludesOf(m_root.filePath(header))) {
            if (inc.system) {
                if (IsQtWidgetsHeader(inc.name, m_qt)) {
                    chain = header + QStringLiteral(" -> <") + inc.name + QLatin1Char('>');
                    break;
                }
            } else if (m_root.exists(inc.name)) {
                const QString below = ChainOf(inc.name);
                if (!below.isEmpty()) {
                    chain = header + QStringLiteral(" -> ") + below;
                    break;
                }
            }
        }
        m_chains.insert(header, chain);
        return chain;
    }

private:
    QDir m_root;
    // Held by reference, so the caller's set must outlive this object.
    const QSet<QString>& m_qt;
    QHash<QString, QString> m_chains;
};

} // namespace

QStringList CheckEngineWidgets(const QString& root, const QString& layersFile, const QStringList& engineFolders,
                               const QSet<QString>& qtWidgetHeaders, const QList<WidgetException>& exceptions)
{
    QFile lf(layersFile);
    if (!lf.open(QIODevice::ReadOnly | QIODevice::Text))
        return {layersFile + QStringLiteral(": cannot be read")};
    QStringList listed;
    while (!lf.atEnd()) {
        const QString line = QString::fromUtf8(lf.readLine()).section(QLatin1Char('#'), 0, 0);
        for (QString f : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            listed << QDir::cleanPath(f.startsWith(QLatin1Char('@')) ? f.mid(1) : f);
    }
    const auto folderOf = [&](const QString& path) {
        QString best;
        for (const QString& folder : listed)
            if (folder.size() > best.size() && path.startsWith(folder + QLatin1Char('/')))
                best = folder;
        return best;
    };

    const QDir rootDir(root);
    QStringList files;
    for (const QString& folder : engineFolders) {
        QDirIterator walk(rootDir.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString file = rootDir.relativeFilePath(walk.next());
            const QString folderOfFile = folderOf(file);
            // The comparison is by exact text, so an engine folder must be written as the cleaned
            // layers entry is: "core/" would match no file, and neither would a folder the layers
            // file doesn't list.
            if (folderOfFile != folder || file.mid(folder.size() + 1).startsWith(QLatin1String("forms/")))
                continue; // a listed subfolder of its own (core/ui) or a window file
            files << file;
        }
    }
    // A folder given twice in engineFolders adds its files twice; unique drops only neighbours, so
    // the sort must come first.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    // The header is the name in the engine file's own include line, without brackets or quotes,
    // not the widget header at the end of a chain.
    const auto excepted = [&](const QString& file, const QString& header) {
        return std::any_of(exceptions.begin(), exceptions.end(),
                           [&](const WidgetException& e) { return e.file == file && e.header == header; });
    };

    // Shared by the whole scan, so a header included by many engine files is followed once.
    WidgetChains chains(rootDir, qtWidgetHeaders);
    QStringList out;
    for (const QString& file : files) {
        for (const Include& inc : IncludesOf(rootDir.filePath(file))) {
            QString what;
            if (inc.system) {
                if (IsQtWidgetsHeader(inc.name, qtWidgetHeaders))
                    what = QStringLiteral("includes <%1>, a Qt Widgets header").arg(inc.name);
            } else if (rootDir.exists(inc.name) && !files.contains(inc.name)) {
                // Engine headers are checked on their own; the first file that
                // reaches a widget header is the one named.
                const QString chain = chains.ChainOf(inc.name);
                if (!chain.isEmpty())
                    what = QStringLiteral("includes %1, a widget header (%2)").arg(inc.name, chain);
            }
            if (!what.isEmpty() && !excepted(file, inc.name))
                out << file + QLatin1Char(':') + QString::number(inc.line) + QStringLiteral(": engine file ") + what;
        }
    }
    return out;
}

} // namespace layering
