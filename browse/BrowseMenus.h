#pragma once
// The pop-up menus of the browse form as data, without widgets: which
// entries each working area offers, in which order, with which separators,
// chosen by the form's state and the running product. Each entry carries
// the command identifier the form's WinCmdMsg carries out; the window shows
// them through its command bars.
//
// Kinds of menu: 0 the group tree, 1 the main list of a browsing form,
// 2 the detail grid, 5 the main list of a picker, 6 the detail tab strip,
// 7 the picture list, 8 the navigation tree, 9 the child grid, 10 the
// picture grid. Any other kind has no menu.
#include "core/Result.h"
#include <QList>
#include <QString>

// One entry. A separator stands above an entry that begins a group; an
// entry with items is a sub-menu host, its items the sub-menu.
struct BrowseMenuItem {
    long id = 0;
    QString caption;
    bool beginGroup = false;
    QList<BrowseMenuItem> items;
};

// What the menus are chosen by.
struct BrowseMenuState {
    long softID = 0;        // the product row the form was opened with
    long productID = 0;     // the running product (glngSoftID)
    long showTree = 0;      // the main list is drawn as a tree
    long gridType = 0;      // the listed table's grid type
    QString tableName;      // the listed table
    bool hasFilePath = false; // the main list has a column keyed "FilePath" (above column 0)
    bool hasCurrentTab = false; // the detail pane has a current tab
    long tabGridType = 0;   // that tab's grid type
};

// The entries of the menu of the kind. The detail grid's menu (2) needs the
// current tab: without one it fails, and no menu is shown. A kind without
// a menu gives no entries.
Result BrowseMenu(int kind, const BrowseMenuState& state, QList<BrowseMenuItem>& entries);

// The commands that stay enabled in a view-only or approval list.
bool BrowseViewOnlyCommand(long id);
// Whether an entry is enabled: 1158 only with the detail pane shown; in a
// view-only or approval list only the commands above.
bool BrowseMenuEnabled(long id, bool showProp, bool viewOnly);
