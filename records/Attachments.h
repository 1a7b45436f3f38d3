#pragma once
// The pictures and attached files of records, without widgets: the
// attachment rows, the picture folder and the files in it, the local copies
// written from stored bytes, and the thumbnail page.
//
// Attachment row: one picture or file of a record, in the table its record
// kind names (the master table + "FJ", a bill's header table + "FJ", the
// goods' Pub_CJImg, the main pictures in the master table + "Img"): ID,
// ObjID (the owning record), GroupID (its picture group), FilePath (the file
// as kept: for pictures added here the copy in the picture folder),
// FileName (the name shown, without extension), FileExt (without the dot),
// FileLength (bytes), FileDate (the file's time when it was added), RelPath
// (the record's folder below the picture folder or the server share) and
// ContB (the file's bytes, stored on a server set so that other stations
// can open the file). A column the table lacks is passed over.
//
// Paths: the picture folder is the setting DftPathPhoto. A sub-folder, a
// RelPath or a file name read from a row is joined below it only when the
// result stays inside it ("..", an absolute path or a drive refuses), so
// what another station stored never writes or opens a file elsewhere.
// Local copies of stored bytes are named by the row's ID (folder/RelPath/
// ID + "_" + name + "." + ext) and written again when their size or date
// differ from the row's.
//
// Table and key field names come from the program, never from the operator;
// they are checked as plain identifiers. Every value is bound.
#include "core/Result.h"
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; class Recordset; }

// One attachment row as read.
struct AttachRow {
    long id = 0;
    long objID = 0;
    long groupID = 0;
    QString filePath;
    QString fileName;
    QString fileExt;
    qint64 fileLength = 0;
    QDateTime fileDate; // invalid when the table or the row has none
    QString relPath;
    QByteArray contB;
    bool hasBytes = false; // the row holds stored bytes (ContB not Null, not empty)
    // The name shown: FileName, or the base name of FilePath when that is empty.
    QString ShownName() const;
};

// The current record of a set of attachment rows (columns it lacks stay empty).
void ReadAttachRecord(const db::Recordset& rs, AttachRow& row);

// The tables of a record kind.
QString AttachTableOf(const QString& masterTable);  // master + "FJ"
QString PictureTableOf(const QString& masterTable); // master + "Img"
// The masters with attachment and picture tables in every account set.
QStringList AttachMasterTables();
// The bill header tables with attachment tables (header + "FJ").
QStringList BillHeaderTables();

// The picture folder (DftPathPhoto, without a trailing separator).
QString PictureFolder();

// folder joined with the parts (each may hold "/" or "\" between folders),
// cleaned; refused with a reason when a part is absolute, names a drive,
// holds ".." or a control character, or the result would not lie inside the
// folder (also through a link). Empty parts are passed over.
Result PathBelow(const QString& folder, const QStringList& parts, QString& out);

// Files the desktop would run rather than show: programs and scripts by
// their extension, and files that are marked executable or begin as a
// program does ("#!", ELF, "MZ").
bool IsExecutableFile(const QString& path);
bool IsExecutableExt(const QString& ext);

// The first free name for source in folder: name.ext, then name_1.ext,
// name_2.ext ... (the folder must exist).
QString UniqueTargetPath(const QString& folder, const QString& source);

// Copies source into the picture folder (or its sub-folder, made when
// missing): the target is source itself when it is there under its own name,
// else the first free name. Refused when the sub-folder would leave the
// picture folder or the source is not a readable file.
Result CopyIntoPictureFolder(const QString& source, const QString& subFolder, QString& target, bool& copied);

// What AddAttachRow writes.
struct NewAttach {
    QString table;
    QString keyField = QStringLiteral("ObjID");
    QString bytesField = QStringLiteral("ContB");
    long ownerID = 0;
    long groupID = 0;       // 0: none
    QString source;         // the file chosen
    QString storedPath;     // FilePath (the copy in the picture folder)
    QString name;           // FileName; empty: the base name of the stored path
    QString relPath;        // RelPath; empty: none
};

// Adds one row in a transaction of its own (or of the caller's): a new ID
// from the database, FileExt, FileLength and FileDate of the source, its
// bytes into the bytes field on a server set. newID is the row's ID.
Result AddAttachRow(db::Connection& c, const NewAttach& a, long& newID);

// Sets a record's main picture: copies the source into the picture folder,
// adds its row, then deletes the owner's earlier rows, all in one
// transaction, so that a failure keeps the old picture (and takes the new
// copy away again). storedPath is the copy's path.
Result ReplaceObjPhoto(db::Connection& c, const NewAttach& a, QString& storedPath, long& newID);

// The row of the ID; fails when the table cannot be read or holds no such row.
Result ReadAttachRow(db::Connection& c, const QString& table, long id, AttachRow& row);
// The rows of an owner (of one group when groupID > 0), by ID.
Result ReadAttachRows(db::Connection& c, const QString& table, long ownerID, QList<AttachRow>& rows, long groupID = 0);
// The shown name of the row; an empty name is refused.
Result RenameAttachRow(db::Connection& c, const QString& table, long id, const QString& name);
Result DeleteAttachRow(db::Connection& c, const QString& table, long id);

// The local copy of a row's stored bytes: picture folder / RelPath /
// ID_name.ext, refused when a part would leave the picture folder.
Result LocalCopyPath(const AttachRow& row, QString& path);
// Writes the local copy when it is missing or its size or date differ from
// the row's (the copy takes the row's FileDate as its time, and is never
// marked executable); path is the copy.
Result RefreshLocalCopy(const AttachRow& row, QString& path);

// Where a row's file is to be opened from, in this order: the path given
// (the list item's tag) or the row's FilePath when that file exists (a
// relative one is taken below the picture folder and refused when it would
// leave it); with the
// system parameter UseServerShare at 1, the share folder + RelPath (or
// defaultRel) + the file's name; else the local copy of the stored bytes.
// fromBytes tells the last. A row without a file anywhere fails with a reason
// naming it.
Result ResolveOpenPath(db::Connection& c, const QString& table, long id, const QString& givenPath,
                       const QString& defaultRel, QString& path, bool& fromBytes);

// The thumbnail page of rows: one table with a row of links (a picture shows
// itself, a video the server's video.jpg, any other file word.jpg) and a row
// of names. Addresses are serverHttp ("http://" put in front when it does
// not begin so, one trailing "/" dropped) + "/" + FilePath + "/" + name,
// each path segment percent-encoded; names and addresses are HTML-escaped
// and every attribute is quoted.
QString ThumbnailPageHtml(const QList<AttachRow>& rows, const QString& serverHttp);
QString ThumbnailBase(const QString& serverHttp);
// What a file shows on a thumbnail page by its extension: 0 a picture
// (itself), 1 a video, 2 any other file.
int ThumbnailKind(const QString& ext);
// The thumbnail page of rows kept on this computer: shown[i] is the local
// file of rows[i] (empty when there is none here). A picture with a file
// shows itself, the others the icon video.png or word.png of iconFolder.
// Each link is the file's address (empty without one) followed by "#" and
// the row's ID (ThumbnailLinkID), so that a click opens the row through the
// checked opener; names and addresses are HTML-escaped, attributes quoted.
QString LocalThumbnailPageHtml(const QList<AttachRow>& rows, const QStringList& shown, const QString& iconFolder);
// The row ID a link of the local page names; 0 for none.
long ThumbnailLinkID(const QString& link);
// The page file: index.html in the state folder; written whole (UTF-8).
QString ThumbnailPagePath();
Result WriteThumbnailPage(const QString& html, const QString& path);

// Brings an account set up to the attachment tables: the missing tables
// of AttachMasterTables (+ "FJ" and + "Img") and of the bill header tables
// present (+ "FJ"), and the attachment columns Pub_CJImg lacks. Each step on
// its own; the first failure's reason is given.
Result UpgradeAttachTables(db::Connection& c);
