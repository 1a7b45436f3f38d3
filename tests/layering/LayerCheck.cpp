/*
 * Reports quoted includes that break the folder order. The layers file is read first into a table
 * of folders and line numbers, then the sources under those folders are collected and sorted, and
 * then each one is scanned line by line. PlaceOf looks up both the including file and the included
 * path in that table, and comparing the two results gives the verdict, so both paths must be
 * relative to root.
 */
#include "layering/LayerCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace layering {

namespace {

// Where a repo-relative path sits: the deepest listed folder holding it, that
// folder's line in the layers file, and whether it is in the folder's forms/
// (also when that forms/ is listed on a line of its own).
struct Place {
    QString folder;
    int layer = -1;
    bool forms = false;
};

// The order of the hash doesn't matter, because the longest match wins. With core and core/ui
// listed, core/ui/A.h goes to core/ui (7 characters against 4), while core/uix/A.h goes to core,
// since the slash is part of the prefix.
Place PlaceOf(const QString& path, const QHash<QString, int>& layers, const QSet<QString>& windowFolders)
{
    Place p;
    for (auto it = layers.cbegin(); it != layers.cend(); ++it) {
        const QString& folder = it.key();
        if (folder.size() > p.folder.size() && path.startsWith(folder + QLatin1Char('/'))) {
            p.folder = folder;
            p.layer = it.value();
        }
    }
    // When core/forms has its own line, what is left of core/forms/A.h is only A.h, so the last
    // test checks the folder name instead: without the 6 characters of "/forms" it must be a
    // listed folder.
    if (p.layer >= 0)
        p.forms = windowFolders.contains(p.folder) || path.mid(p.folder.size() + 1).startsWith(QLatin1String("forms/")) ||
                  (p.folder.endsWith(QLatin1String("/forms")) && layers.contains(p.folder.chopped(6)));
    return p;
}

} // namespace

QStringList CheckLayers(const QString& root, const QString& layersFile)
{
    QFile lf(layersFile);
    if (!lf.open(QIODevice::ReadOnly | QIODevice::Text))
        return {layersFile + QStringLiteral(": cannot be read")};

    QHash<QString, int> layers; // folder -> its line among the layers, from 0
    QSet<QString> windowFolders; // folders written "@folder": all of it is window code
    int layer = 0;
    while (!lf.atEnd()) {
        const QString line = QString::fromUtf8(lf.readLine()).section(QLatin1Char('#'), 0, 0);
        const QStringList folders = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (folders.isEmpty())
            continue;
        for (QString f : folders) {
            const bool windows = f.startsWith(QLatin1Char('@'));
            if (windows)
                f.remove(0, 1);
            f = QDir::cleanPath(f);
            layers.insert(f, layer);
            if (windows)
                windowFolders.insert(f);
        }
        // Blank and comment-only lines never get here, so they don't open a layer.
        ++layer;
    }

    // Subfolders that are listed themselves are reached from their parent too.
    QSet<QString> files;
    const QDir rootDir(root);
    for (auto it = layers.cbegin(); it != layers.cend(); ++it) {
        QDirIterator walk(rootDir.filePath(it.key()), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                          QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext())
            files.insert(rootDir.relativeFilePath(walk.next()));
    }
    QStringList sorted(files.begin(), files.end());
    std::sort(sorted.begin(), sorted.end());

    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList out;
    for (const QString& file : sorted) {
        const Place from = PlaceOf(file, layers, windowFolders);
        QFile f(rootDir.filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out << file + QStringLiteral(": cannot be read");
            continue;
        }
        int lineNo = 0;
        while (!f.atEnd()) {
            ++lineNo;
            const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
            if (!m.hasMatch())
                continue;
            // The name is taken as relative to root, not to the including file, so a bare "A.h"
            // matches no folder and is reported as outside.
            const QString target = QDir::cleanPath(m.captured(1));
            const Place to = PlaceOf(target, layers, windowFolders);
            const QString where = file + QLatin1Char(':') + QString::number(lineNo) + QStringLiteral(": ");
            // With core on layer 0 and data and ui on layer 1, core including ui/A.h gives 1 > 0,
            // data including it is a peer, and ui including core/A.h passes both. One include
            // gives at most one entry.
            if (to.layer < 0)
                out << where + QStringLiteral("includes %1 (outside the listed folders)").arg(target);
            else if (to.layer > from.layer)
                out << where + QStringLiteral("includes %1 (%2 is above %3)").arg(target, to.folder, from.folder);
            else if (to.layer == from.layer && to.folder != from.folder)
                out << where + QStringLiteral("includes %1 (%2 is a peer of %3)").arg(target, to.folder, from.folder);
            else if (to.forms && !from.forms)
                out << where + QStringLiteral("engine file includes %1").arg(target);
        }
    }
    return out;
}

} // namespace layering
