#pragma once
// The program's icon theme. The build copies the files of the pictures the
// program uses from Debian's Breeze theme (breeze-icon-theme) into the folder
// icons/breeze of the program folder, with the theme's index.theme; at start
// that folder becomes the only place Qt looks for theme icons, so the look does
// not depend on the desktop the program runs on. SVG pictures need Qt's SVG
// icon engine (libqt6svg6).
#include <QIcon>
#include <QString>

namespace ui {

// "breeze".
QString IconThemeName();
// The folder the theme lies in: icons/ of the program folder (rt::App().Path),
// of the built program folder (VELBO_PROGRAM_DIR) or of the executable's folder,
// the first that holds the theme.
QString IconThemeFolder();
// Makes that folder the theme search path and the theme the current one.
// Safe to call again; the first call does the work.
void InstallIconTheme();
// The theme's icon of a name (installing the theme first); null when the
// theme has no such picture. The theme is searched at the icon's first use.
QIcon ThemeIcon(const QString& name);

} // namespace ui
