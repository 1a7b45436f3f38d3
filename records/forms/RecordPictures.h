#pragma once
// The pictures and attached files of a record on the screen: the picture
// lists (a list view of thumbnails, one item per attachment row: key ID + "K"
// + the list's tag, text the shown name, icon the thumbnail, tag the file's
// path), the main picture in a picture box, the opening of a file with the
// desktop's program and the thumbnail page in a text browser. The rows,
// paths and copies are the engine's (records/Attachments.h).
//
// Thumbnails are the files drawn at 128 by 128 pixels into the shared image
// list "imgListViewPic", under a key of the file's path, size and time, so a
// changed file is drawn again; a file that cannot be loaded gives an empty
// picture and its item is still listed.
//
// Opening: a file that would run (records/Attachments.h IsExecutableFile) is
// opened only when the operator confirms it; one written from the database's
// stored bytes is refused. Failures are told to the operator or, where the
// listing runs without him, written to the error log ("mdlDraw").
//
// Every operation takes the account-set connection and the attachment
// table; the owner field is "ObjID" and the bytes field "ContB".
#include "records/Attachments.h"
#include <QImage>

class QTextBrowser;
class QUrl;
namespace db { class Connection; class Recordset; }
namespace forms { class PictureBox; }
namespace grid { class GridModel; }
namespace listview { class ListItem; class ListViewModel; }

// The picture file stretched to width by height pixels; a file that does not
// load gives an empty (white) picture.
QImage DrawPictureFile(const QString& path, int width = 128, int height = 128);

// The row ID an item's key starts with ("12K" gives 12); 0 for none.
long PicItemID(const listview::ListItem& item);

// Fills the list with the rows of the record set from its current row on
// (none: the list is emptied).
void LoadListViewPic(listview::ListViewModel& list, db::Recordset* rs);
void LoadListViewPic(listview::ListViewModel& list, const QList<AttachRow>& rows);
// Reads the owner's rows of the table (of one group when groupID > 0) and
// lists them; false (logged, the list emptied) when the table cannot be read.
bool LoadPictureList(listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID,
                     long groupID = 0);

// Lets the operator pick one or more files ("picex") and adds each
// (AddPic), with the group when groupID > 0. An owner of 0 or less is
// refused with "无主项目或者主属性，无法增加图片". The number of files added.
int ListViewAddPic(listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID,
                   long groupID = 0, const QString& subFolder = {});
// One file: asks its name ("请输入图片名称", the file's base name proposed;
// empty or Cancel keeps that), copies it into the picture folder, adds its
// row and its item (selected). The new row's ID, or -1 when it was not added
// (the operator has been told why; a copy made is taken away again).
long AddPic(const QString& path, listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID,
            long groupID = 0, const QString& subFolder = {});
// Renames the selected item's row after the input box ("请输入图片名称");
// true when renamed. Nothing without a selected item.
bool ListViewReNamePic(listview::ListViewModel& list, db::Connection& c, const QString& table);
// Deletes the selected item's row after "确实要删除选定的图片信息？"; the file
// in the picture folder stays. True when deleted.
bool ListViewDelPic(listview::ListViewModel& list, db::Connection& c, const QString& table);
// Opens the selected item's file (its tag, else the row's FilePath, the
// server share, or the local copy of the stored bytes). True when opened.
bool ListViewOpenPic(listview::ListViewModel& list, db::Connection& c, const QString& table);

// Opens a file found for a row: confirms one that would run, refuses one
// written from stored bytes that would; tells the operator when the desktop
// has no program for it. True when opened.
bool OpenAttachFile(const QString& path, bool fromBytes);

// The grid's current data row (columns keyed "ID", "FilePath") opened as
// ListViewOpenPic does, RelPath defaulting to defaultRel on the server share.
bool GridOpenFile(grid::GridModel& g, db::Connection& c, const QString& table, const QString& defaultRel = {});

// The record set's current row (fields "ID", "FilePath") opened as
// GridOpenFile does, an empty RelPath meaning the share folder itself; a
// path given (the input form's path field as the operator sees it) comes
// before the row's FilePath. Without a row only the given path is tried.
bool RsOpenFile(db::Recordset* rs, db::Connection& c, const QString& table, const QString& given = {});

// Sets the record's main picture: the operator picks a file ("pic"), which is
// copied into the picture folder and becomes the owner's one row of the
// table (the new row first, then the old ones go, in one transaction); the
// box shows it stretched over its size and keeps the file's path in its tag.
// True when set.
bool SetObjPhoto(forms::PictureBox* box, db::Connection& c, const QString& table, long ownerID);
// Shows the owner's main picture of the table in the box (empty when none).
void LoadObjPhoto(forms::PictureBox* box, db::Connection& c, const QString& table, long ownerID);

// Loads the rows into the grid (cleared first) and shows their thumbnail
// page (written to ThumbnailPagePath()) in the browser; without a record set
// the grid and the page are emptied.
void LoadHttpPic(QTextBrowser* browser, grid::GridModel* g, db::Recordset* rs);
// The same for files kept on this computer: the page shows each picture
// itself (its file, or the local copy of its stored bytes, found through
// the connection c in table), the other files by an icon; the browser opens
// no link itself: OpenThumbnailLink opens the one clicked.
void LoadLocalPic(QTextBrowser* browser, grid::GridModel* g, db::Recordset* rs, db::Connection* c, const QString& table);
// Opens the row a link of the local thumbnail page names, as
// ListViewOpenPic does. False when the link names no row or nothing opened.
bool OpenThumbnailLink(const QUrl& link, db::Connection& c, const QString& table);

// The file grid's current data row (columns keyed "ID", "FileName"):
// renamed after the input box ("请输入图片名称"), or deleted after
// "确实要删除选定的图片信息？" (the file stays). Without a data row the
// operator is told "请选定要修改的行！" or "请选定要删除的行！". True when
// the row changed.
bool GridReNamePic(grid::GridModel& g, db::Connection& c, const QString& table);
bool GridDelPic(grid::GridModel& g, db::Connection& c, const QString& table);

// Opens the owner's main picture of the table (its last row) as
// ListViewOpenPic opens a list's file: a stored path that would leave the
// picture folder is refused, a file that would run is confirmed. Nothing
// without a row. True when opened.
bool OpenObjPhoto(db::Connection& c, const QString& table, long ownerID);
