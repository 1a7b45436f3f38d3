#pragma once
// The include order of the source folders, as written in cmake/Layers.txt.
#include <QString>
#include <QStringList>

namespace layering {

// Reads the layers file (one layer a line, lowest first, peers side by side,
// '#' starts a comment; a folder written "@folder" is window code throughout,
// as a forms/ subfolder is) and checks every .h/.cpp under the listed folders of
// root. Returns one "file:line: what is wrong" entry per bad quoted include,
// file paths relative to root; empty when every include points downward.
QStringList CheckLayers(const QString& root, const QString& layersFile);

} // namespace layering
