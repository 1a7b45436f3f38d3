#pragma once
// The built-in catalogue of the workspace pages: for a page number (the
// workspace's business areas, Part of frmDocument) the functions the page
// offers and the master-data and settings functions that go with them, each
// an icon with a caption, a command key (the command identifier followed by
// "K") and the position of its picture in the workspace icon list
// (frmPubRes::imgListSamll). A workspace opened for one page with its tabs
// hidden fills its two lists from here; in the normal mode the saved page
// layouts (WorkspacePos.h) are used instead.
#include <QList>
#include <QString>

namespace listview { class ListViewModel; }

struct NavCatalogEntry {
    QString caption;
    int cmdId = 0;
    int picture = 0; // 1-based position in the workspace icon list
    QString Key() const { return QString::number(cmdId) + QLatin1Char('K'); }
};

// The entries of a page, in list order; empty for a page without a catalogue.
QList<NavCatalogEntry> NavFuncCatalog(int lngPage);
QList<NavCatalogEntry> RelFuncCatalog(int lngPage);
// The pages that have a function catalogue.
QList<int> NavCatalogPages();

// Clears the list, then adds the page's entries in order, each with its key,
// caption and picture number. An entry the list refuses (a key it holds
// already, a picture its icon list lacks) is passed over; nothing is
// reported. A page without a catalogue leaves the list empty.
void LoadNavFuncList(listview::ListViewModel* lst, int lngPage);
void LoadRelFuncList(listview::ListViewModel* lst, int lngPage);
