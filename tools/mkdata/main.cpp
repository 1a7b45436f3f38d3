// velbo-mkdata <sourceDir> <out.sys>
// Makes the database file <out.sys> from the data source folder <sourceDir>
// (schema.sql and rows/*.csv). The file is written under a temporary name and
// renamed at the end, so a failed run leaves no half-made file behind.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: velbo-mkdata <sourceDir> <out.sys>\n");
        return 2;
    }
    const QString source = args[1];
    const QString out = QFileInfo(args[2]).absoluteFilePath();
    if (!QFileInfo(source).isDir()) {
        std::fprintf(stderr, "velbo-mkdata: no such folder: %s\n", qPrintable(source));
        return 1;
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    const QString tmp = out + QStringLiteral(".new");
    db::RemoveDatabaseFile(tmp);

    db::Connection c;
    c.SetKind(db::KindFile);
    const QString reason = c.CreateDatabase(tmp, source);
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "velbo-mkdata: %s: %s\n", qPrintable(source), qPrintable(reason));
        db::RemoveDatabaseFile(tmp);
        return 1;
    }
    // The made file is one file with its log folded in (nothing beside it),
    // and takes the place of an earlier one without keeping that one's log.
    if (const QString why = db::ReplaceDatabaseFile(tmp, out); !why.isEmpty()) {
        std::fprintf(stderr, "velbo-mkdata: cannot write %s: %s\n", qPrintable(out), qPrintable(why));
        db::RemoveDatabaseFile(tmp);
        return 1;
    }
    return 0;
}
