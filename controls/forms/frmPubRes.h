#pragma once
// The hidden resource holder: the shared image lists of the program, made on
// first use. Nothing of it is ever shown.
#include <QIcon>
#include <QString>

namespace ui { class ImageList; }

namespace frmPubRes {
// The shared tool-bar pictures, keyed by the tool-bar button keys and menu
// command keys of ToolIconTable.h ("OK", "Add", "Edit", "Delete", "Export",
// "First", "Up", "Down", "Last", "Save", "PrintPreview", "Cancel", "Set",
// "Exit" ...): the icons of the program's icon theme.
ui::ImageList& imlToolbarIcons();
// The theme icon name of a key (compared without case); empty when the table has none.
QString ToolIconName(const QString& key);
// The picture of a key (compared without case) as an icon; null when none.
QIcon ToolIcon(const QString& key);
// The same pictures for command bars, keyed by the icon identifier of each
// key (ToolIconId) as decimal text.
ui::ImageList& imlCommandIcons();
// The icon identifier of a key in imlCommandIcons; 0 when the table has none.
int ToolIconId(const QString& key);
}

// The pictures of group trees: 1 a group node, 2 a selected group node
// (keys "Group" and "GroupSelected"), for the loaders' Image and
// SelectedImage positions.
namespace frmPubRes {
ui::ImageList& imgTreeIcons();
}
