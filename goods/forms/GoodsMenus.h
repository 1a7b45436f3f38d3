#pragma once
// The right-click menus of the goods form's list and tree: which entries each
// menu shows, in order, and the right each entry needs before it runs.
//
// Menus: 0 the goods list, 1 the group tree, 2 the goods list of a picker,
// 3 the price grid, 4 the bill-of-materials grid, 5 the stock grid of the
// detail tabs. Every entry of a menu is always shown; a refused right is
// told when it is chosen.
//
// Rights, by position in the permission letters of the form's command
// identifier (no identifier passes): add 2 for 1060 and 1124 (a price row,
// a component); modify 3 for 1061, -2 (batch edit), 1092 (pinyin codes),
// 1155 (own sort order), 18 (new order numbers), 1125 (default prices) and
// 17 (components by code); delete 4 for 1062 and 1126 (detail rows);
// execute 6 for 12 and 13 (the synchronising commands). Entry 8 needs
// right 5 on the goods object 1245 whatever the form's identifier; 1127 and
// 11 (the stock recomputed from its lines) need none. The group entries are
// tested by the group-tree services on the group object 1034 (1037, the
// delete, its right 4), 1034 itself against 1073 and 1249. An audited bill
// of materials refuses 1124, 1126 and 17 on its grid.
#include <QList>
#include <QString>

struct GoodsMenuEntry {
    int id = 0;
    QString caption;
    bool group = false; // a separator line above it
};

QList<GoodsMenuEntry> GoodsMenuEntries(int menu);

// The right an entry needs on the form's command identifier; 0 for none.
int GoodsMenuRight(int id);
