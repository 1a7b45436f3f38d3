#pragma once
// The folder-picking dialogs over an owner window.
#include <QString>

namespace forms { class Form; }
class QWidget;

// The folder dialog over the owner form, starting at startFolder; the chosen
// folder, or "" when cancelled.
QString BrowseFolder(forms::Form* owner, const QString& startFolder);
// The folder dialog with a title, limited to file-system folders; the chosen
// folder, or "" when cancelled or when the choice is no file-system folder.
QString BrowseFolderEx(QWidget* owner, const QString& title);

