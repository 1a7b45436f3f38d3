#pragma once
// The saved icon layouts and the report lists of the workspace pages.
//
// A function list of the workspace names its position table in its Tag:
// "ListViewPos" (the page's functions) or "ListRelViewPos" (the related
// functions), tables of the system database (gDbSys) with one row per icon
// and page: CurPage, No (1-based position in the list when saved), Key (the
// command key, "1221K"), Name (the caption), Left and Top (the icon's place,
// twips). In the normal mode of the workspace these rows are all a page
// offers; the layout is shared by every account set of the installation.
//
// The report list of a page shows the reports of AnlyList (system database)
// whose ParentID is the page's report group, in OrderNo order: hidden ones
// (IsHide 1) only when the setting ShowHideRpt is 1; a report without an
// IsHide value is shown.
//
// The loaders clear the list first; a statement that fails leaves it empty
// and reports nothing. Each call without a connection works on gDbSys().
#include "core/Result.h"
#include <QString>

namespace listview { class ListViewModel; }
namespace db { class Connection; }

// Rewrites the page's rows of the list's table from the list's items, in one
// transaction: the page's earlier rows go and one row per item is written,
// numbered in list order; an empty list leaves the page without rows. When
// any step fails, the earlier layout stays as it was and the reason is
// returned. A Tag that names no position table is refused.
Result SaveListViewPos(listview::ListViewModel& lst, int lngPage, db::Connection* c);
Result SaveListViewPos(listview::ListViewModel& lst, int lngPage);

// Rebuilds the list from the page's rows, in saved order: one item per row
// with the row's key and caption, its picture the image of the list's icon
// list under the same key, placed at the row's Left and Top. A row whose key
// names no image adds no item.
void LoadListViewPos(listview::ListViewModel& lst, int lngPage, db::Connection* c);
void LoadListViewPos(listview::ListViewModel& lst, int lngPage);

// The report group of a page: 162 → 2, 172 → 20, 161 → 1, 171 → 20, 181 → 1,
// 182 → 11; then below 156: 151..155 → 1..5, 141..150 and 131..140 → 1..10;
// any other page is its own group.
int RptGroupOfPage(int lngPage);

// Fills the report list: key = report ID + "K", text = name, tag = ID,
// pictures 1 (large) and 2 (small) of the list's image lists when it has them.
void LoadRptList(listview::ListViewModel& lst, int lngPage, db::Connection* c, bool showHidden);
// With gDbSys() and the setting ShowHideRpt read at start.
void LoadRptList(listview::ListViewModel& lst, int lngPage);
