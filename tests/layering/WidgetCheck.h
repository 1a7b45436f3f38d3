#pragma once
// Engine files include no widget header: no Qt Widgets header, and no header
// of the project that brings one in (directly or through the headers it
// includes), such as the window class forms::Form or a grid's view.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace layering {

// An include an engine file may keep: the file and the header it names.
struct WidgetException {
    QString file;
    QString header;
};

// Checks every .h/.cpp of the engine folders under root: a file belongs to
// the deepest folder of the layers file that holds it, and is an engine file
// when that folder is one of engineFolders and the file is not in its forms/.
// qtWidgetHeaders are the names of the Qt Widgets headers ("QWidget",
// "qwidget.h" …); <QtWidgets/…> counts too. Returns one "file:line: what"
// entry per include of a widget header that is not an exception; empty when
// there is none.
QStringList CheckEngineWidgets(const QString& root, const QString& layersFile, const QStringList& engineFolders,
                               const QSet<QString>& qtWidgetHeaders, const QList<WidgetException>& exceptions);

} // namespace layering
