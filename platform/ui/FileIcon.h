#pragma once
// An icon of picture files, one a size, read when a picture is first asked
// for (drawn, or handed to the window system) instead of when the icon is
// made: the program's icon is set before its first window, and a platform
// that never shows window icons never reads the files. Once read it is the
// icon QIcon::addFile would have made of the same files.
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace ui {

struct IconFile {
    QSize size;
    QString path;
};
// Files that are not there are left out; an icon of none is null.
QIcon IconFromFiles(const QList<IconFile>& files);

} // namespace ui
