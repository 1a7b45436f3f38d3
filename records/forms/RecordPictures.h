#pragma once
// The pictures and attached files of a record on the screen: the picture
// list (a list view, one item per attachment row: key ID + "K" + the list's
// tag, text the shown name, tag the file's path), the main picture in a
// picture box, the opening of a file and the thumbnail page. Every
// operation takes the account-set connection and the attachment table; the
// owner field is "ObjID" and the bytes field "ContB".
#include <QString>

class QTextBrowser;
namespace db { class Connection; class Recordset; }
namespace forms { class PictureBox; }
namespace grid { class GridModel; }
namespace listview { class ListViewModel; }

// Fills the list with the rows of the record set from its current row on
// (none: the list is emptied).
void LoadListViewPic(listview::ListViewModel& list, db::Recordset* rs);
// Lets the operator pick files and adds each as a row of the owner (with the
// group when groupID > 0). The number of files added.
int ListViewAddPic(listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID,
                   long groupID = 0, const QString& subFolder = {});
// Renames, deletes or opens the selected item's row; true when done.
bool ListViewReNamePic(listview::ListViewModel& list, db::Connection& c, const QString& table);
bool ListViewDelPic(listview::ListViewModel& list, db::Connection& c, const QString& table);
bool ListViewOpenPic(listview::ListViewModel& list, db::Connection& c, const QString& table);
// Sets the record's main picture from a file the operator picks; true when set.
bool SetObjPhoto(forms::PictureBox* box, db::Connection& c, const QString& table, long ownerID);
// Loads the rows into the grid (cleared first) and shows their thumbnail
// page in the browser; without a record set both are emptied.
void LoadHttpPic(QTextBrowser* browser, grid::GridModel* g, db::Recordset* rs);
