/*
 * Shows, adds, renames, deletes and opens the files attached to a record, in a thumbnail list, a
 * grid, an HTML page or as the record's one photo. The ID of the stored row ties a view to the
 * database: the list carries it in the item key, the grid in its "ID" column and the page in its
 * links. Changes go to the database first and the view follows only on success, so a failed step
 * leaves the view matching the stored rows. Paths are resolved before opening, and the opening
 * itself runs through OpenAttachFile, which holds the rule for executable files.
 */
#include "records/forms/RecordPictures.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/SysParm.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>

namespace {

const char kLog[] = "mdlDraw";
const char kNoOwner[] = "无主项目或者主属性，无法增加图片";
const char kNamePrompt[] = "请输入图片名称";

// The image list is shared by name. Its size is set only while it is empty, and it must agree with
// the 128 by 128 that thumbnailOf draws.
ui::ImageList& thumbnails()
{
    ui::ImageList& list = ui::SharedImageList(QStringLiteral("imgListViewPic"));
    if (list.Count() == 0)
        list.SetImageSize(QSize(128, 128));
    return list;
}

// The thumbnail's key: the file as it is now, so that a changed file is drawn again.
QString thumbnailKey(const QString& path)
{
    // A file of 5000 bytes gives "path|5000|time in milliseconds", a missing one "path|-1|0". A
    // file that turns up later therefore gets a new key, and its blank thumbnail is not used
    // again.
    const QFileInfo f(path);
    return f.absoluteFilePath() + QLatin1Char('|') + QString::number(f.exists() ? f.size() : -1) + QLatin1Char('|') +
           QString::number(f.exists() ? f.lastModified().toMSecsSinceEpoch() : 0);
}

// Draws the file only when its key is new and returns the key for the list item. A file that
// cannot be read as a picture gets a plain white thumbnail.
QString thumbnailOf(const QString& path)
{
    ui::ImageList& list = thumbnails();
    const QString key = thumbnailKey(path);
    if (!list.HasKey(key))
        list.Add(DrawPictureFile(path, 128, 128), key);
    return key;
}

// The number must come first and a letter must follow it, because PicItemID reads the ID back with
// Val. ID 12 with the tag "34" gives "12K34", which reads as 12; without the K it would read as
// 1234.
QString itemKey(const listview::ListViewModel& list, long id)
{
    return QString::number(id) + QLatin1Char('K') + list.Tag().toString();
}

// The list shows its thumbnails whole, with the name below each.
void showThumbnails(listview::ListViewModel& list)
{
    if (list.Icons() != &thumbnails())
        list.SetIcons(&thumbnails());
    // In twips, at 15 to the pixel. This leaves 22 pixels beside and 34 below a 128 pixel
    // thumbnail. The spacing only grows: a list at 3000 by 2000 becomes 3000 by 2430.
    const QSize cell(2250, 2430); // 150 by 162 pixels
    if (list.IconSpacing().width() < cell.width() || list.IconSpacing().height() < cell.height())
        list.SetIconSpacing(cell.expandedTo(list.IconSpacing()));
}

// An item with the same key is removed first, so a row that is added again shows once, with its
// newer name and path. The path goes into the tag, where ListViewOpenPic finds it.
listview::ListItem addItem(listview::ListViewModel& list, long id, const QString& name, const QString& path)
{
    showThumbnails(list);
    const QString key = itemKey(list, id);
    if (list.ListItems().Exists(key))
        list.ListItems().Remove(key);
    listview::ListItem item = list.ListItems().Add(0, key, name, thumbnailOf(path));
    item.SetTag(path);
    return item;
}

// False means the box was cancelled. A confirmed box can still give an empty name, as blanks are
// trimmed, so callers that need a name must test both.
bool askName(const QString& proposed, QString& name)
{
    bool ok = false;
    const QString typed = ui::Ui().InputBox(QString::fromUtf8(kNamePrompt), QString(), proposed, &ok);
    name = ok ? typed.trimmed() : QString();
    return ok;
}

// A failure may come without a reason; it shows no box, since an empty one would tell the operator
// nothing.
void tell(const Result& r)
{
    if (!r.reason.isEmpty())
        ui::MsgBox(r.reason, ui::vbExclamation);
}

} // namespace

// Returns an image even when the file is missing or unreadable: a white canvas of the wanted size,
// at least 1 by 1, because a painter cannot work on an empty image. The picture is stretched over
// the whole canvas without keeping its proportions, so 400 by 200 fills 128 by 128. Transparent
// parts show white.
QImage DrawPictureFile(const QString& path, int width, int height)
{
    QImage canvas(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QImageReader reader(path);
    // Applies the orientation stored in the file, so photos taken with a turned camera are drawn
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (!picture.isNull()) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, canvas.width(), canvas.height()), picture);
    }
    return canvas;
}

// Reads the leading number of the key that itemKey built; 0 means no item.
long PicItemID(const listview::ListItem& item)
{
    if (item.IsNothing())
        return 0;
    return long(rt::Val(item.Key()));
}

void LoadListViewPic(listview::ListViewModel& list, const QList<AttachRow>& rows)
{
    list.ListItems().Clear();
    for (const AttachRow& row : rows)
        addItem(list, row.id, row.ShownName(), row.filePath);
}

// Reads from the recordset's current row, not from its first, so the caller must place it. A null
// recordset empties the list. An error midway is logged and the rows read so far are still shown.
void LoadListViewPic(listview::ListViewModel& list, db::Recordset* rs)
{
    QList<AttachRow> rows;
    try {
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            AttachRow row;
            ReadAttachRecord(*rs, row);
            rows << row;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("LoadListViewPic"));
    }
    LoadListViewPic(list, rows);
}

// The list is reloaded even when the read failed, so it does not go on showing the pictures of the
// record before; the return value tells the two cases apart.
bool LoadPictureList(listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID, long groupID)
{
    QList<AttachRow> rows;
    const Result r = ReadAttachRows(c, table, ownerID, rows, groupID);
    if (!r)
        WriteErrorLog(kLog, QStringLiteral("LoadListViewPic"), table, r.reason);
    LoadListViewPic(list, rows);
    return r.ok;
}

// Returns the ID of the new row, or -1 when the operator refuses or a step fails. The file is
// copied before the row is written, because the row stores the path of the copy.
long AddPic(const QString& path, listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID,
            long groupID, const QString& subFolder)
{
    // No is the preset button, so pressing Enter by habit does not attach a program.
    if (IsExecutableFile(path) &&
        ui::MsgBox(QStringLiteral("文件[") + QFileInfo(path).fileName() +
                       QStringLiteral("]是可执行的程序或脚本，打开它会运行其中的程序。确定要把它作为附件保存吗？"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
        return -1;
    QString target;
    bool copied = false;
    if (const Result r = CopyIntoPictureFolder(path, subFolder, target, copied); !r) {
        tell(r);
        return -1;
    }
    QString name;
    // The answer is ignored on purpose: cancelling the name box does not cancel the adding. The
    // file's own name is used then, without its last extension, so "plan.v2.jpg" becomes
    // "plan.v2".
    askName(QFileInfo(path).completeBaseName(), name);
    if (name.isEmpty())
        name = QFileInfo(path).completeBaseName();
    NewAttach a;
    a.table = table;
    a.ownerID = ownerID;
    a.groupID = groupID;
    a.source = path;
    a.storedPath = target;
    a.name = name;
    long id = 0;
    if (const Result r = AddAttachRow(c, a, id); !r) {
        // Without its row the copy would belong to nothing. It is removed only if this call made
        // it; a target that was not copied here must stay.
        if (copied)
            QFile::remove(target);
        WriteErrorLog(kLog, QStringLiteral("AddPic"), path, r.reason);
        tell(r);
        return -1;
    }
    listview::ListItem item = addItem(list, id, name, target);
    // Selected so that a rename, delete or open that follows acts on the new picture.
    list.SetSelectedItem(item);
    return id;
}

int ListViewAddPic(listview::ListViewModel& list, db::Connection& c, const QString& table, long ownerID, long groupID,
                   const QString& subFolder)
{
    // The rows refer to their owner by ID, so a record without one yet cannot take pictures.
    if (ownerID <= 0) {
        ui::MsgBox(QString::fromUtf8(kNoOwner));
        return 0;
    }
    const QString chosen = ShowOpenFileDlg(QString(), QStringLiteral("picex"), true);
    if (chosen.isEmpty())
        return 0;
    QStringList files;
    // The dialog returns one full path, or for several files the folder followed by the bare
    // names, separated by null characters. "C:/pic", "a.jpg", "b.jpg" becomes C:/pic/a.jpg and
    // C:/pic/b.jpg.
    const QStringList parts = chosen.split(QChar(0), Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        files = parts;
    } else {
        for (int i = 1; i < parts.size(); ++i)
            files << QDir(parts.first()).filePath(parts.at(i));
    }
    int added = 0;
    // A file that is refused or fails does not stop the ones after it; the result counts only
    // those added.
    for (const QString& f : files)
        if (AddPic(f, list, c, table, ownerID, groupID, subFolder) > 0)
            ++added;
    return added;
}

bool ListViewReNamePic(listview::ListViewModel& list, db::Connection& c, const QString& table)
{
    listview::ListItem item = list.SelectedItem();
    if (item.IsNothing())
        return false;
    QString name;
    // Cancelling and clearing the name both leave the picture as it is; a blank name is never
    // stored.
    if (!askName(item.Text(), name) || name.isEmpty())
        return false;
    if (const Result r = RenameAttachRow(c, table, PicItemID(item), name); !r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewReNamePic"), name, r.reason);
        tell(r);
        return false;
    }
    item.SetText(name);
    return true;
}

bool ListViewDelPic(listview::ListViewModel& list, db::Connection& c, const QString& table)
{
    listview::ListItem item = list.SelectedItem();
    if (item.IsNothing())
        return false;
    if (ui::MsgBox(QStringLiteral("确实要删除选定的图片信息？"), ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return false;
    if (const Result r = DeleteAttachRow(c, table, PicItemID(item)); !r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewDelPic"), item.Key(), r.reason);
        tell(r);
        return false;
    }
    // Removed only after the row is gone, so a failed delete keeps the picture in view and can be
    // tried again.
    list.ListItems().Remove(item);
    return true;
}

// An executable taken from the bytes in the database is refused outright; one opened from its path
// needs a Yes, with No preset. The caller must pass on fromBytes as the lookup set it, as the
// choice between the two rests on it.
bool OpenAttachFile(const QString& path, bool fromBytes)
{
    if (IsExecutableFile(path)) {
        const QString name = QFileInfo(path).fileName();
        if (fromBytes) {
            ui::MsgBox(QStringLiteral("文件[") + name + QStringLiteral("]是可执行的程序或脚本，不能从数据库中取出打开。"),
                       ui::vbExclamation);
            return false;
        }
        if (ui::MsgBox(QStringLiteral("文件[") + name + QStringLiteral("]是可执行的程序或脚本，打开它会运行其中的程序。确定要打开吗？"),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
            return false;
    }
    return ui::OpenWrittenFile(path);
}

namespace {

// The file of row id found (ResolveOpenPath, the hourglass showing) and
// opened; a row without a file is named to the operator (and logged under
// logProc when one is given).
bool openRowFile(db::Connection& c, const QString& table, long id, const QString& given, const QString& defaultRel,
                 const QString& logProc = {})
{
    QString path;
    bool fromBytes = false;
    Result r;
    {
        // The inner block ends the hourglass before a message box or the opened program appears.
        // OpenThumbnailLink and OpenObjPhoto use the same block for this reason.
        ui::BusyScope wait;
        r = ResolveOpenPath(c, table, id, given, defaultRel, path, fromBytes);
    }
    if (!r) {
        if (!logProc.isEmpty())
            WriteErrorLog(kLog, logProc, given, r.reason);
        tell(r);
        return false;
    }
    return OpenAttachFile(path, fromBytes);
}

} // namespace

bool ListViewOpenPic(listview::ListViewModel& list, db::Connection& c, const QString& table)
{
    listview::ListItem item = list.SelectedItem();
    if (item.IsNothing())
        return false;
    // The path in the tag goes along with the ID, so the lookup has both the file as listed and
    // the stored row.
    return openRowFile(c, table, PicItemID(item), item.Tag().toString(), QString(), QStringLiteral("ListViewOpenPic"));
}

bool GridOpenFile(grid::GridModel& g, db::Connection& c, const QString& table, const QString& defaultRel)
{
    const int row = g.Row();
    // Fixed rows are headings, and row 0 is refused even in a grid without fixed rows.
    if (row < g.FixedRows() || row < 1 || row >= g.Rows())
        return false;
    const int idCol = g.ColIndex(QStringLiteral("ID")), pathCol = g.ColIndex(QStringLiteral("FilePath"));
    // A grid may lack either column: the ID is then 0 or the path empty, and the lookup works with
    // what is left.
    const long id = idCol >= 0 ? long(rt::Val(g.TextMatrix(row, idCol))) : 0;
    const QString given = pathCol >= 0 ? g.TextMatrix(row, pathCol) : QString();
    return openRowFile(c, table, id, given, defaultRel);
}

// The path given by the caller comes before the one in the record. With a null recordset, or one
// standing before its first or after its last row, only the given path counts.
bool RsOpenFile(db::Recordset* rs, db::Connection& c, const QString& table, const QString& given)
{
    const bool onRow = rs && !rs->Eof() && !rs->Bof();
    long id = 0;
    QString path = given.trimmed();
    if (onRow) {
        if (rs->FieldIndex(QStringLiteral("ID")) >= 0)
            id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
        if (path.isEmpty() && rs->FieldIndex(QStringLiteral("FilePath")) >= 0)
            path = rs->Text(QStringLiteral("FilePath"));
    }
    // One of the two is enough: a record not yet saved has no ID, but the path typed into it can
    // still be opened. With neither there is nothing to look for, and no box is shown.
    if (id <= 0 && path.isEmpty())
        return false;
    return openRowFile(c, table, id, path, QString());
}

// Stores a chosen file as the owner's photo, then shows it. The box may be null, in which case the
// photo is only stored. The picture is drawn from the chosen file, so the stored copy need not be
// read back.
bool SetObjPhoto(forms::PictureBox* box, db::Connection& c, const QString& table, long ownerID)
{
    if (ownerID <= 0) {
        ui::MsgBox(QString::fromUtf8(kNoOwner));
        return false;
    }
    const QString source = ShowOpenFileDlg(QString(), QStringLiteral("pic"), false);
    if (source.isEmpty())
        return false;
    NewAttach a;
    a.table = table;
    a.ownerID = ownerID;
    a.source = source;
    QString stored;
    long id = 0;
    if (const Result r = ReplaceObjPhoto(c, a, stored, id); !r) {
        WriteErrorLog(kLog, QStringLiteral("SetObjPhoto"), source, r.reason);
        tell(r);
        return false;
    }
    if (box) {
        // The box measures in twips and the drawing in pixels.
        box->SetPicture(DrawPictureFile(source, std::max(1, ui::ToPixels(box->Width())), std::max(1, ui::ToPixels(box->Height()))));
        box->SetTag(source);
    }
    return true;
}

void LoadObjPhoto(forms::PictureBox* box, db::Connection& c, const QString& table, long ownerID)
{
    if (!box)
        return;
    QList<AttachRow> rows;
    if (const Result r = ReadAttachRows(c, table, ownerID, rows); !r)
        WriteErrorLog(kLog, QStringLiteral("LoadObjPhoto"), table, r.reason);
    // Also reached when the read failed. The box is cleared so that the photo of the record shown
    // before does not appear to belong to this one.
    if (rows.isEmpty()) {
        box->SetPicture(QImage());
        box->SetTag(QString());
        return;
    }
    // The last row read counts as the owner's photo. OpenObjPhoto picks the same way and must keep
    // doing so, or a click would open another picture than the one shown.
    const AttachRow& row = rows.last();
    QString path = row.filePath;
    // When the file is missing, the bytes stored in the row are written out and shown instead. If
    // that fails too, the empty path gives a white picture and an empty tag.
    if (!QFileInfo(path).isFile() && row.hasBytes && !RefreshLocalCopy(row, path))
        path.clear();
    box->SetPicture(DrawPictureFile(path, std::max(1, ui::ToPixels(box->Width())), std::max(1, ui::ToPixels(box->Height()))));
    box->SetTag(path);
}

namespace {

// The rows of a thumbnail page: into the grid beside it (emptied without
// rows) and as the page's file rows.
QList<AttachRow> LoadPageRows(grid::GridModel* g, db::Recordset* rs)
{
    if (g) {
        if (rs)
            LoadGridByRs(g, rs, true);
        else
            g->SetRows(g->FixedRows());
    }
    QList<AttachRow> rows;
    if (rs) {
        // Filling the grid can leave the recordset at its end, so reading starts again from the
        // first row. The count is tested because an empty recordset has no row to move to.
        if (rs->RecordCount() > 0)
            rs->MoveFirst();
        for (; !rs->Eof(); rs->MoveNext()) {
            AttachRow row;
            ReadAttachRecord(*rs, row);
            rows << row;
        }
    }
    return rows;
}

} // namespace

void LoadHttpPic(QTextBrowser* browser, grid::GridModel* g, db::Recordset* rs)
{
    QList<AttachRow> rows;
    try {
        ui::BusyScope wait;
        rows = LoadPageRows(g, rs);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("LoadHttpPic"));
    }
    const QString page = ThumbnailPagePath();
    // After an error above, rows is still empty and a page without pictures is written. If the
    // writing itself fails, the browser keeps what it shows.
    if (const Result r = WriteThumbnailPage(ThumbnailPageHtml(rows, ParmSet().ServerHTTP), page); !r) {
        WriteErrorLog(kLog, QStringLiteral("LoadHttpPic"), page, r.reason);
        return;
    }
    if (browser) {
        browser->setOpenLinks(true);
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl::fromLocalFile(page));
        // If the page has the same path as before, setting the source alone need not read it
        // again; the reload brings in the new content.
        browser->reload();
    }
}

namespace {

// The icons of the local page beside it, made once from the style's own.
void writePageIcons(const QString& folder)
{
    QStyle* style = QApplication::style();
    if (!style)
        return;
    for (const auto& [name, icon] : {std::pair{"video.png", QStyle::SP_MediaPlay}, std::pair{"word.png", QStyle::SP_FileIcon}}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            style->standardIcon(icon).pixmap(100, 100).save(path);
    }
}

// Returns -1 when the current row is a heading, row 0 or outside the grid. With one fixed row and
// five rows in total, 1 to 4 are accepted.
int currentDataRow(const grid::GridModel& g)
{
    const int row = g.Row();
    return row >= g.FixedRows() && row >= 1 && row < g.Rows() ? row : -1;
}

long rowID(const grid::GridModel& g, int row)
{
    const int col = g.ColIndex(QStringLiteral("ID"));
    return col >= 0 ? long(rt::Val(g.TextMatrix(row, col))) : 0;
}

} // namespace

void LoadLocalPic(QTextBrowser* browser, grid::GridModel* g, db::Recordset* rs, db::Connection* c, const QString& table)
{
    QList<AttachRow> rows;
    // Runs parallel to rows: the loop appends one entry per row, an empty one where no picture
    // file can be shown, so the page can match them by position.
    QStringList shown;
    try {
        ui::BusyScope wait;
        rows = LoadPageRows(g, rs);
        // A picture shows the file it opens with here; only pictures are
        // looked for (a stored copy may be written for them).
        for (const AttachRow& row : rows) {
            QString path;
            bool fromBytes = false;
            // The order of the tests matters: the kind comes first, so that no file is looked up
            // for other rows, and c is tested before it is used. A row without an extension of its
            // own is judged by that of its path.
            if (ThumbnailKind(row.fileExt.isEmpty() ? QFileInfo(row.filePath).suffix() : row.fileExt) == 0 && c &&
                ResolveOpenPath(*c, table, row.id, QString(), QString(), path, fromBytes) && !IsExecutableFile(path))
                shown << path;
            else
                shown << QString();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("LoadHttpPic"));
    }
    const QString page = ThumbnailPagePath();
    const QString folder = QFileInfo(page).path();
    writePageIcons(folder);
    if (const Result r = WriteThumbnailPage(LocalThumbnailPageHtml(rows, shown, folder), page); !r) {
        WriteErrorLog(kLog, QStringLiteral("LoadHttpPic"), page, r.reason);
        return;
    }
    if (browser) {
        // With both switched off the browser does not follow a click but only reports it through
        // anchorClicked; the link it reports is what OpenThumbnailLink takes.
        browser->setOpenExternalLinks(false);
        browser->setOpenLinks(false);
        browser->setSource(QUrl::fromLocalFile(page));
        browser->reload();
    }
}

bool OpenThumbnailLink(const QUrl& link, db::Connection& c, const QString& table)
{
    // A link without a row ID is left alone: false and no message. No path is taken from the link,
    // so the stored row alone decides which file opens.
    const long id = ThumbnailLinkID(link.toString());
    if (id <= 0)
        return false;
    QString path;
    bool fromBytes = false;
    Result r;
    {
        ui::BusyScope wait;
        r = ResolveOpenPath(c, table, id, QString(), QString(), path, fromBytes);
    }
    if (!r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewOpenPic"), link.toString(), r.reason);
        tell(r);
        return false;
    }
    return OpenAttachFile(path, fromBytes);
}

bool GridReNamePic(grid::GridModel& g, db::Connection& c, const QString& table)
{
    const int row = currentDataRow(g);
    if (row < 0) {
        ui::MsgBox(QStringLiteral("请选定要修改的行！"), ui::vbExclamation);
        return false;
    }
    // The column is optional. Without it the name box starts empty and no cell is changed, but the
    // stored row is still renamed.
    const int nameCol = g.ColIndex(QStringLiteral("FileName"));
    QString name;
    if (!askName(nameCol >= 0 ? g.TextMatrix(row, nameCol) : QString(), name) || name.isEmpty())
        return false;
    if (const Result r = RenameAttachRow(c, table, rowID(g, row), name); !r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewReNamePic"), name, r.reason);
        tell(r);
        return false;
    }
    if (nameCol >= 0)
        g.SetTextMatrix(row, nameCol, name);
    return true;
}

bool GridDelPic(grid::GridModel& g, db::Connection& c, const QString& table)
{
    const int row = currentDataRow(g);
    if (row < 0) {
        ui::MsgBox(QStringLiteral("请选定要删除的行！"), ui::vbExclamation);
        return false;
    }
    if (ui::MsgBox(QStringLiteral("确实要删除选定的图片信息？"), ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return false;
    // Taken before the delete, while the grid row still exists; the log entry needs it as well.
    const long id = rowID(g, row);
    if (const Result r = DeleteAttachRow(c, table, id); !r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewDelPic"), QString::number(id), r.reason);
        tell(r);
        return false;
    }
    g.RemoveItem(row);
    return true;
}

bool OpenObjPhoto(db::Connection& c, const QString& table, long ownerID)
{
    QList<AttachRow> rows;
    if (const Result r = ReadAttachRows(c, table, ownerID, rows); !r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewOpenPic"), table, r.reason);
        tell(r);
        return false;
    }
    if (rows.isEmpty())
        return false;
    const AttachRow& row = rows.last();
    QString path;
    bool fromBytes = false;
    Result r;
    {
        ui::BusyScope wait;
        // The main picture is a copy in the picture folder: a stored path
        // elsewhere is refused, and only the stored bytes may stand in.
        QString inside;
        // An absolute path is tested as seen from the picture folder: with D:/pic, D:/pic/a/1.jpg
        // becomes "a/1.jpg" and passes, while D:/other/1.jpg becomes "../other/1.jpg" and is
        // refused. A path that is not absolute skips the test and goes to ResolveOpenPath.
        const Result below = QFileInfo(row.filePath).isAbsolute()
                                 ? PathBelow(PictureFolder(), {QDir(PictureFolder()).relativeFilePath(row.filePath)}, inside)
                                 : Result::Ok();
        if (!below) {
            // Without stored bytes the refusal itself becomes the result and is told below. With
            // them, the path from the row is passed over and fromBytes makes OpenAttachFile refuse
            // an executable.
            r = row.hasBytes ? RefreshLocalCopy(row, path) : below;
            fromBytes = true;
        } else {
            r = ResolveOpenPath(c, table, row.id, QString(), QString(), path, fromBytes);
        }
    }
    if (!r) {
        WriteErrorLog(kLog, QStringLiteral("ListViewOpenPic"), row.filePath, r.reason);
        tell(r);
        return false;
    }
    return OpenAttachFile(path, fromBytes);
}
