/*
 * Keeps attachment and picture rows in the database together with the files they point to. Adding
 * a picture copies the source below the picture folder and inserts a row in a transaction; on a
 * server connection the file's bytes go into the row too. Opening goes the other way:
 * ResolveOpenPath tries the stored path, then the server share, then a local copy rebuilt from the
 * bytes. Relative paths pass through PathBelow, which refuses those that lead out of their folder.
 * The thumbnail functions turn rows into an HTML page, and local links carry the row ID back to
 * ThumbnailLinkID.
 */
#include "records/Attachments.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "trees/GroupTree.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

namespace {

Result badName(const QString& name)
{
    return Result::Fail(QStringLiteral("表名或字段名[") + name + QStringLiteral("]无效"), rt::errInvalidCall);
}

// Table and column names go into the SQL as plain text, since a ? can stand for a value but not
// for a name. Functions that are handed names therefore run this before they build a statement. It
// stops at the first name that is refused.
Result checkNames(std::initializer_list<QString> names)
{
    for (const QString& n : names)
        if (!db::IsSqlIdentifier(n))
            return badName(n);
    return Result::Ok();
}

Result dbFail(db::Connection& c) { return Result::Fail(c.LastError(), rt::errDatabase); }

// The last component of a stored path, whichever separator it was written with.
QString lastComponent(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so the larger result is the last one of either
    // kind: D:\pic\a.jpg gives a.jpg, and a bare a.jpg comes back whole.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

QString baseOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot must not be the first character: plan.v2.pdf gives plan.v2, while .profile stays
    // whole and extOf finds no extension in it.
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString extOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.mid(dot + 1) : QString();
}

// Takes a real date-time value or text in one of four layouts, tried in order. Null or unreadable
// text gives an invalid date, which RefreshLocalCopy treats as no date to compare.
QDateTime storedDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString t = v.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// The file's time, to the second, as rows keep it.
QDateTime fileTime(const QFileInfo& f)
{
    const QDateTime t = f.lastModified();
    // The fraction of a second has to go: a file system may keep it while the row does not, and an
    // unchanged file would then look different from its row.
    return t.isValid() ? QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch()) : QDateTime();
}

void readRow(const db::Recordset& rs, AttachRow& row)
{
    // A column the table lacks reads as empty text instead of failing, so tables of different
    // shape can share this reader.
    auto text = [&](const char* f) {
        const QString n = QString::fromLatin1(f);
        return rs.HasField(n) ? rs.Text(n) : QString();
    };
    auto number = [&](const char* f) { return qint64(rt::Val(text(f))); };
    row.id = long(number("ID"));
    row.objID = long(number("ObjID"));
    row.groupID = long(number("GroupID"));
    row.filePath = text("FilePath");
    row.fileName = text("FileName");
    row.fileExt = text("FileExt");
    row.fileLength = number("FileLength");
    row.relPath = text("RelPath");
    row.fileDate = rs.HasField(QStringLiteral("FileDate")) ? storedDate(rs.Value(QStringLiteral("FileDate"))) : QDateTime();
    // Reset first because the caller may pass a row that was used before. A null or empty blob
    // leaves hasBytes false, so an empty file counts as having no stored content.
    row.contB.clear();
    row.hasBytes = false;
    if (rs.HasField(QStringLiteral("ContB")) && !rs.IsNull(QStringLiteral("ContB"))) {
        row.contB = rs.Value(QStringLiteral("ContB")).toByteArray();
        row.hasBytes = !row.contB.isEmpty();
    }
}

// Layout of the tables that UpgradeAttachTables creates. It leaves existing attachment tables as
// they are, which is why insertRow and readRow look for a column before they use it.
QString attachColumns()
{
    return QStringLiteral("ID INTEGER, ObjID INTEGER DEFAULT 0, GroupID INTEGER DEFAULT 0, OrderNo INTEGER DEFAULT 0, "
                          "FilePath VARCHAR(255), FileName VARCHAR(255), FileExt VARCHAR(50), FileLength BIGINT DEFAULT 0, "
                          "FileDate DATETIME, RelPath VARCHAR(255), ContB BLOB, Cont TEXT, NoteF TEXT, EmpMan VARCHAR(50), "
                          "Remark VARCHAR(255)");
}

// Adds the row in the caller's transaction.
Result insertRow(db::Connection& c, const NewAttach& a, long& newID)
{
    newID = 0;
    if (const Result r = checkNames({a.table, a.keyField, a.bytesField}); !r)
        return r;
    // The condition matches no row; the recordset is opened for its column list, which put()
    // consults below.
    db::RecordsetPtr shape = c.OpenRecordset(QStringLiteral("Select * From ") + a.table + QStringLiteral(" Where 1=-1"));
    if (!shape)
        return dbFail(c);
    const QFileInfo src(a.source);
    if (!src.isFile())
        return Result::Fail(QStringLiteral("文件[") + a.source + QStringLiteral("]不存在或无法读取"));
    if (!LockNewID(&c, a.table))
        return dbFail(c);
    const int id = GetNewID(&c, a.table);
    // An ID of 0 or less means that none was obtained, and the connection's last error becomes the
    // message.
    if (id <= 0)
        return dbFail(c);
    QStringList cols;
    QVariantList values;
    // Columns and values grow in step, so their order matches in the insert. A column the table
    // lacks is left out together with its value.
    auto put = [&](const QString& col, const QVariant& v) {
        if (shape->HasField(col)) {
            cols << col;
            values << v;
        }
    };
    // The stored path is what the row will say, while the source is what is read now for size,
    // date and bytes. Without a stored path the row points at the source itself. A blank name
    // comes from the stored path: /pic/plan.v2.pdf gives plan.v2.
    const QString stored = a.storedPath.isEmpty() ? a.source : a.storedPath;
    const QString name = a.name.trimmed().isEmpty() ? QFileInfo(stored).completeBaseName() : a.name.trimmed();
    put(QStringLiteral("ID"), id);
    // An owner of 0 leaves the key column out of the insert, so the table's own default applies.
    if (a.ownerID != 0)
        put(a.keyField, qlonglong(a.ownerID));
    if (a.groupID > 0)
        put(QStringLiteral("GroupID"), qlonglong(a.groupID));
    put(QStringLiteral("FilePath"), stored);
    put(QStringLiteral("FileName"), name);
    put(QStringLiteral("FileExt"), src.suffix());
    put(QStringLiteral("FileLength"), qlonglong(src.size()));
    put(QStringLiteral("FileDate"), fileTime(src));
    if (!a.relPath.isEmpty())
        put(QStringLiteral("RelPath"), a.relPath);
    // The content goes into the row on a server connection alone, and there only if the table has
    // the bytes column and the file is not empty. Otherwise the row holds just the path, and
    // opening it later depends on finding the file.
    if (c.Kind() == db::KindServer && shape->HasField(a.bytesField) && src.size() > 0) {
        QFile f(a.source);
        if (!f.open(QIODevice::ReadOnly))
            return Result::Fail(QStringLiteral("文件[") + a.source + QStringLiteral("]无法读取：") + f.errorString());
        put(a.bytesField, f.readAll());
    }
    // One ? for each collected column: three columns give "?, ?, ?".
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    if (!c.Execute(QStringLiteral("Insert Into ") + a.table + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                       QStringLiteral(") Values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   values))
        return dbFail(c);
    newID = id;
    return Result::Ok();
}

const QSet<QString>& executableExts()
{
    // Entries are lower case and without a dot, as IsExecutableExt looks them up after trimming
    // and lowering an extension such as QFileInfo::suffix() returns.
    static const QSet<QString> exts{
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("msi"),
        QStringLiteral("msp"), QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("hta"),
        QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"),  QStringLiteral("jse"), QStringLiteral("wsf"),
        QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("psm1"), QStringLiteral("reg"), QStringLiteral("lnk"),
        QStringLiteral("jar"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("csh"), QStringLiteral("zsh"),
        QStringLiteral("ksh"), QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"),
        QStringLiteral("desktop"), QStringLiteral("command"), QStringLiteral("py"), QStringLiteral("pyw"),
        QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"), QStringLiteral("deb"), QStringLiteral("rpm"),
        QStringLiteral("apk"), QStringLiteral("app"), QStringLiteral("elf"), QStringLiteral("out"), QStringLiteral("so"),
        QStringLiteral("dll"), QStringLiteral("sys"), QStringLiteral("inf"), QStringLiteral("url"), QStringLiteral("xpi")};
    return exts;
}

} // namespace

void ReadAttachRecord(const db::Recordset& rs, AttachRow& row) { readRow(rs, row); }

QString AttachRow::ShownName() const
{
    // A name made of blanks counts as none; for the path D:\pic\a.jpg the fallback is "a".
    if (!fileName.trimmed().isEmpty())
        return fileName;
    return baseOf(lastComponent(filePath));
}

// The suffix ties both tables to their master: Pub_Customer has Pub_CustomerFJ for attachments and
// Pub_CustomerImg for pictures. Rows already stored are found through these names, so the suffixes
// must not change.
QString AttachTableOf(const QString& masterTable) { return masterTable + QStringLiteral("FJ"); }
QString PictureTableOf(const QString& masterTable) { return masterTable + QStringLiteral("Img"); }

QStringList AttachMasterTables()
{
    return {QStringLiteral("Pub_Customer"), QStringLiteral("Pub_Vender"), QStringLiteral("RS_Employee"),
            QStringLiteral("Member"), QStringLiteral("HTB")};
}

// UpgradeAttachTables gives each of these an attachment table but, unlike the master tables, no
// picture table.
QStringList BillHeaderTables()
{
    return {QStringLiteral("JXC_Order"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB"), QStringLiteral("JXC_SQD"),
            QStringLiteral("SC_JHD"),    QStringLiteral("SC_JGD"),   QStringLiteral("SC_FYD"),  QStringLiteral("SC_YSD"),
            QStringLiteral("CW_Cert"),   QStringLiteral("Hotel_SFB")};
}

QString PictureFolder()
{
    QString f = SysSetting().DftPathPhoto.trimmed();
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

// Joins the parts below the folder in three stages: each part is checked as text, the joined path
// is compared with the root, and links on disk are resolved and compared again. The target need
// not exist yet. On failure out stays empty, so callers must look at the Result first.
Result PathBelow(const QString& folder, const QStringList& parts, QString& out)
{
    out.clear();
    if (folder.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("没有设置图片文件夹"));
    // Made absolute and cleaned once, because the checks below compare paths as text and need one
    // spelling of the root.
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    QStringList comps;
    for (const QString& part : parts) {
        QString p = part;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Blank parts are skipped, so an empty subfolder yields the folder itself;
        // CopyIntoPictureFolder relies on this when ReplaceObjPhoto passes none.
        if (p.trimmed().isEmpty())
            continue;
        auto refuse = [&] {
            return Result::Fail(QStringLiteral("附件路径[") + part + QStringLiteral("]不在图片文件夹之内，已拒绝"));
        };
        // Refuses absolute paths and anything with a drive letter, including the drive-relative
        // form C:a.jpg. This runs after the separators are unified, so \\host\x is caught by its
        // leading slash.
        if (p.startsWith(QLatin1Char('/')) || drive.match(p).hasMatch())
            return refuse();
        for (const QChar ch : p)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
                return refuse();
        for (const QString& comp : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            // Any ".." is refused, even in a/../b, which would end up inside the folder. A "." is
            // simply dropped.
            if (comp == QLatin1String(".."))
                return refuse();
            if (comp != QLatin1String("."))
                comps << comp;
        }
    }
    const QString joined = comps.isEmpty() ? root : QDir::cleanPath(root + QLatin1Char('/') + comps.join(QLatin1Char('/')));
    // The slash after the root matters: without it /pic2/a.jpg would pass as lying below /pic.
    if (joined != root && !joined.startsWith(root + QLatin1Char('/')))
        return Result::Fail(QStringLiteral("附件路径[") + parts.join(QLatin1Char('/')) + QStringLiteral("]不在图片文件夹之内，已拒绝"));
    // A link inside the folder must not lead out of it: the nearest part that
    // exists is compared as the file system resolves it.
    const QString canonRoot = QFileInfo(root).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist. If the root itself is missing
    // there are no links below it to follow, and this stage is skipped.
    if (!canonRoot.isEmpty()) {
        QString probe = joined;
        // Climbs to the nearest existing part: with only /pic on disk, /pic/new/a.jpg is probed as
        // /pic. The link test stops the climb at a dangling link, for which exists() is false
        // because it follows the link.
        while (probe.size() > root.size() && !QFileInfo(probe).exists() && !QFileInfo(probe).isSymLink())
            probe = QFileInfo(probe).path();
        const QString canon = QFileInfo(probe).canonicalFilePath();
        // A dangling link has no resolvable target, so it cannot be shown to stay inside and is
        // refused.
        if (QFileInfo(probe).isSymLink() && canon.isEmpty())
            return Result::Fail(QStringLiteral("附件路径[") + parts.join(QLatin1Char('/')) + QStringLiteral("]不在图片文件夹之内，已拒绝"));
        if (!canon.isEmpty() && canon != canonRoot && !canon.startsWith(canonRoot + QLatin1Char('/')))
            return Result::Fail(QStringLiteral("附件路径[") + parts.join(QLatin1Char('/')) + QStringLiteral("]不在图片文件夹之内，已拒绝"));
    }
    out = joined;
    return Result::Ok();
}

bool IsExecutableExt(const QString& ext) { return executableExts().contains(ext.trimmed().toLower()); }

bool IsExecutableFile(const QString& path)
{
    // Three tests in turn: the extension, which needs no file on disk, then the first bytes, then
    // the execute permission. A renamed program is thus still found by its content.
    const QFileInfo f(path);
    if (IsExecutableExt(f.suffix()))
        return true;
    if (!f.isFile())
        return false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4);
        // The ELF literal is split because E is a hex digit and "\x7fELF" would read it as part of
        // the escape. Four bytes are enough for the longest of the three marks.
        if (head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ"))
            return true;
    }
    // A file marked executable without a kind of its own is run by the desktop.
    return f.suffix().isEmpty() && f.isExecutable();
}

QString UniqueTargetPath(const QString& folder, const QString& source)
{
    const QFileInfo src(source);
    const QString base = src.completeBaseName(), ext = src.suffix();
    QString candidate = QDir(folder).filePath(src.fileName());
    // exists() follows links and is false for a dangling one, so links are tested separately. If
    // a.jpg and a_1.jpg are taken, the result is a_2.jpg.
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = QDir(folder).filePath(base + QLatin1Char('_') + QString::number(n) +
                                          (ext.isEmpty() ? QString() : QLatin1Char('.') + ext));
    return candidate;
}

// Puts the source below the picture folder and returns its path in target. copied tells the caller
// whether target is a new file it may remove again; when the source is already in place, target is
// the user's own file.
Result CopyIntoPictureFolder(const QString& source, const QString& subFolder, QString& target, bool& copied)
{
    target.clear();
    copied = false;
    const QFileInfo src(source);
    if (!src.isFile() || !src.isReadable())
        return Result::Fail(QStringLiteral("文件[") + source + QStringLiteral("]不存在或无法读取"));
    QString folder;
    if (const Result r = PathBelow(PictureFolder(), {subFolder}, folder); !r)
        return r;
    if (!QDir().mkpath(folder))
        return Result::Fail(QStringLiteral("无法创建文件夹[") + folder + QStringLiteral("]"));
    const QString same = QDir(folder).filePath(src.fileName());
    // A file already in that folder is used where it lies; otherwise each save would leave another
    // numbered copy beside it.
    if (QFileInfo(same).absoluteFilePath() == src.absoluteFilePath()) {
        target = src.absoluteFilePath();
        return Result::Ok();
    }
    const QString to = UniqueTargetPath(folder, source);
    QFile in(source);
    if (!in.copy(to))
        return Result::Fail(QStringLiteral("文件[") + source + QStringLiteral("]无法复制到[") + to + QStringLiteral("]：") +
                            in.errorString());
    target = to;
    copied = true;
    return Result::Ok();
}

Result AddAttachRow(db::Connection& c, const NewAttach& a, long& newID)
{
    newID = 0;
    db::Transaction tr(c);
    // insertRow sets newID before the commit, so both failure paths put it back to 0. A caller
    // thus sees an ID only for a row that was committed.
    if (const Result r = insertRow(c, a, newID); !r) {
        newID = 0;
        return r;
    }
    if (!tr.Commit()) {
        newID = 0;
        return dbFail(c);
    }
    return Result::Ok();
}

// Gives the owner one new picture in place of the rows it had. The file is copied first and the
// rows change afterwards, so no row is committed that points to a file not yet there. Files of the
// replaced rows stay on disk.
Result ReplaceObjPhoto(db::Connection& c, const NewAttach& a, QString& storedPath, long& newID)
{
    storedPath.clear();
    newID = 0;
    // Checked here as well as in insertRow, so that a bad name is refused before a file has been
    // copied.
    if (const Result r = checkNames({a.table, a.keyField, a.bytesField}); !r)
        return r;
    if (a.ownerID <= 0)
        return Result::Fail(QStringLiteral("无主项目或者主属性，无法增加图片"));
    QString target;
    bool copied = false;
    if (const Result r = CopyIntoPictureFolder(a.source, {}, target, copied); !r)
        return r;
    NewAttach row = a;
    row.storedPath = target;
    // Takes the name from the copy, replacing the caller's: if a.jpg had to be stored as a_1.jpg,
    // the row is called a_1.
    row.name = QFileInfo(target).completeBaseName();
    Result outcome = Result::Ok();
    long id = 0;
    {
        // The inner block ends the transaction object before the file is cleaned up below.
        db::Transaction tr(c);
        outcome = insertRow(c, row, id);
        // The new row goes in first and its ID is excluded here, so the delete removes the owner's
        // other rows and leaves the new one.
        if (outcome && !c.Execute(QStringLiteral("Delete From ") + a.table + QStringLiteral(" Where ") + a.keyField +
                                      QStringLiteral("=? And ID<>?"),
                                  {qlonglong(a.ownerID), qlonglong(id)}))
            outcome = dbFail(c);
        if (outcome && !tr.Commit())
            outcome = dbFail(c);
    }
    if (!outcome) {
        // Undoes the copy when the database work failed. A source that already lay in the folder
        // was not copied and must not be deleted.
        if (copied)
            QFile::remove(target);
        return outcome;
    }
    storedPath = target;
    newID = id;
    return Result::Ok();
}

Result ReadAttachRow(db::Connection& c, const QString& table, long id, AttachRow& row)
{
    // Emptied first, so a failed read does not leave the values of an earlier row behind.
    row = AttachRow();
    if (const Result r = checkNames({table}); !r)
        return r;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)});
    if (!rs)
        return dbFail(c);
    if (rs->Eof())
        return Result::Fail(QStringLiteral("该附件已不存在"));
    readRow(*rs, row);
    return Result::Ok();
}

Result ReadAttachRows(db::Connection& c, const QString& table, long ownerID, QList<AttachRow>& rows, long groupID)
{
    rows.clear();
    if (const Result r = checkNames({table}); !r)
        return r;
    QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=?");
    QVariantList params{qlonglong(ownerID)};
    // A group of 0 or less means no filter: the rows of every group are returned.
    if (groupID > 0) {
        sql += QStringLiteral(" And GroupID=?");
        params << qlonglong(groupID);
    }
    db::RecordsetPtr rs = c.OpenRecordset(sql + QStringLiteral(" Order By ID"), params);
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        AttachRow row;
        readRow(*rs, row);
        rows << row;
    }
    return Result::Ok();
}

// Changes FileName alone; FilePath and the file on disk keep their names. LocalCopyPath builds on
// FileName, so a copy rebuilt from bytes gets a new path after a rename.
Result RenameAttachRow(db::Connection& c, const QString& table, long id, const QString& name)
{
    if (const Result r = checkNames({table}); !r)
        return r;
    const QString n = name.trimmed();
    if (n.isEmpty())
        return Result::Fail(QStringLiteral("名称不能为空!"));
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set FileName=? Where ID=?"), {n, qlonglong(id)}))
        return dbFail(c);
    // The update succeeds even when no row has this ID, so the row count is what shows that the
    // attachment is gone.
    if (c.RowsAffected() == 0)
        return Result::Fail(QStringLiteral("该附件已不存在"));
    return Result::Ok();
}

// Removes the row and leaves the file it points to on disk. An ID that no longer exists counts as
// success, unlike in RenameAttachRow.
Result DeleteAttachRow(db::Connection& c, const QString& table, long id)
{
    if (const Result r = checkNames({table}); !r)
        return r;
    if (!c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)}))
        return dbFail(c);
    return Result::Ok();
}

// Works out where the local copy belongs without touching the file: row 12 named "plan" with
// extension "pdf" and RelPath "2024" gives 2024/12_plan.pdf below the picture folder. The ID keeps
// rows of one table with equal names apart.
Result LocalCopyPath(const AttachRow& row, QString& path)
{
    path.clear();
    const QString stored = lastComponent(row.filePath);
    const QString name = row.fileName.trimmed().isEmpty() ? baseOf(stored) : row.fileName.trimmed();
    const QString ext = row.fileExt.trimmed().isEmpty() ? extOf(stored) : row.fileExt.trimmed();
    // RelPath may name subfolders, but a separator in the name or extension would move the file to
    // another folder.
    for (const QString& part : {name, ext})
        if (part.contains(QLatin1Char('/')) || part.contains(QLatin1Char('\\')) || part == QLatin1String(".."))
            return Result::Fail(QStringLiteral("附件名称[") + part + QStringLiteral("]不能作为文件名"));
    const QString file = QString::number(row.id) + QLatin1Char('_') + name + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    return PathBelow(PictureFolder(), {row.relPath, file}, path);
}

// Brings the local copy in line with the bytes in the row and writes only if something differs.
// LocalCopyPath fills path first, so path may be set even when this fails.
Result RefreshLocalCopy(const AttachRow& row, QString& path)
{
    if (const Result r = LocalCopyPath(row, path); !r)
        return r;
    if (!row.hasBytes)
        return Result::Fail(QStringLiteral("数据库中没有保存文件[") + row.ShownName() + QStringLiteral("]的内容"));
    const QFileInfo have(path);
    // Stale means missing, of another size, or of another time to the second. Without a valid
    // stored date the size alone decides, so changed content of equal length goes unnoticed.
    const bool stale = !have.isFile() || have.size() != row.contB.size() ||
                       (row.fileDate.isValid() && fileTime(have) != QDateTime::fromSecsSinceEpoch(row.fileDate.toSecsSinceEpoch()));
    if (!stale)
        return Result::Ok();
    if (!QDir().mkpath(have.path()))
        return Result::Fail(QStringLiteral("无法创建文件夹[") + have.path() + QStringLiteral("]"));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a write that breaks
    // off leaves the earlier copy intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(row.contB) != row.contB.size() || !out.commit())
        return Result::Fail(QStringLiteral("无法写入文件[") + path + QStringLiteral("]：") + out.errorString());
    QFile written(path);
    // Sets no execute permission, so the copy cannot be started as a program by its mode.
    written.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (row.fileDate.isValid() && written.open(QIODevice::ReadWrite)) {
        // The copy takes the row's date; with the time of writing instead, the next call would
        // find it stale and write it again.
        written.setFileTime(row.fileDate, QFileDevice::FileModificationTime);
        written.close();
    }
    return Result::Ok();
}

// Finds a file to open, in this order: the given or stored path, the server share, then a copy
// made from the bytes in the row. fromBytes is true for the last case alone, even if the copy was
// already current and nothing was written.
Result ResolveOpenPath(db::Connection& c, const QString& table, long id, const QString& givenPath,
                       const QString& defaultRel, QString& path, bool& fromBytes)
{
    path.clear();
    fromBytes = false;
    AttachRow row;
    // The outcome is held back, because a given path may still lead to a file when the row is
    // gone.
    const Result read = ReadAttachRow(c, table, id, row);
    const QString stored = givenPath.isEmpty() ? row.filePath : givenPath;
    // A relative path is a file below the picture folder, never one beside
    // the program's working folder; one that would leave the folder is
    // refused (told when nothing else is found).
    Result refused = Result::Ok();
    if (!stored.isEmpty()) {
        QString local = stored;
        if (QFileInfo(stored).isRelative()) {
            refused = PathBelow(PictureFolder(), {stored}, local);
            if (!refused)
                local.clear();
        }
        if (!local.isEmpty() && QFileInfo(local).isFile()) {
            path = QFileInfo(local).absoluteFilePath();
            return Result::Ok();
        }
    }
    // The later steps need the row. If the path was refused as well, that refusal is the message
    // returned.
    if (!read)
        return refused ? read : refused;
    if (rt::Val(ParmSet().UseServerShare) == 1 && !ParmSet().ServerSharePath.trimmed().isEmpty()) {
        QString shared;
        const QString rel = row.relPath.isEmpty() ? defaultRel : row.relPath;
        // Only the last component of the stored path is used, since its folders belong to the
        // machine that saved it: D:\x\a.pdf is looked up as a.pdf below the relative folder. A
        // refused path here just moves on to the next step.
        if (PathBelow(ParmSet().ServerSharePath.trimmed(), {rel, lastComponent(row.filePath)}, shared) &&
            QFileInfo(shared).isFile()) {
            path = shared;
            return Result::Ok();
        }
    }
    if (row.hasBytes) {
        if (const Result r = RefreshLocalCopy(row, path); !r) {
            // RefreshLocalCopy may have filled path before it failed, and callers should not get a
            // path to a file that was not written.
            path.clear();
            return r;
        }
        fromBytes = true;
        return Result::Ok();
    }
    if (!refused)
        return refused;
    return Result::Fail(QStringLiteral("找不到附件文件：") + (stored.isEmpty() ? row.ShownName() : stored));
}

QString ThumbnailBase(const QString& serverHttp)
{
    QString base = serverHttp.trimmed();
    if (!base.startsWith(QLatin1String("http")))
        base = QStringLiteral("http://") + base;
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// Returns 0 for a picture, 1 for a video and 2 for anything else, an empty extension included. The
// alt texts and the icons of both pages depend on these numbers.
int ThumbnailKind(const QString& ext)
{
    static const QSet<QString> pictures{QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("bmp"),
                                        QStringLiteral("ico"), QStringLiteral("png"), QStringLiteral("jpeg")};
    static const QSet<QString> videos{
        QStringLiteral("avi"), QStringLiteral("dat"), QStringLiteral("mkv"), QStringLiteral("vob"), QStringLiteral("flv"),
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("swf"), QStringLiteral("wmv"), QStringLiteral("asf"),
        QStringLiteral("asx"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("mpe")};
    const QString e = ext.trimmed().toLower();
    return pictures.contains(e) ? 0 : videos.contains(e) ? 1 : 2;
}

namespace {

// One cell pair of a thumbnail page, every text as shown (escaped here).
struct ThumbnailCell {
    QString href;
    QString picture;
    int kind = 2;
    QString name;
};

// Builds a table of two rows, pictures above names, filled in one pass so that both stay in the
// same column order. Addresses and names are escaped here; escaping them earlier as well would
// show entities in the text.
QString thumbnailCellsHtml(const QList<ThumbnailCell>& cells)
{
    QString links, names;
    for (const ThumbnailCell& cell : cells) {
        const QString alt = cell.kind == 0   ? QStringLiteral("点击查看大图")
                            : cell.kind == 1 ? QStringLiteral("点击查看视频")
                                             : QStringLiteral("点击查看相应文档");
        links += QStringLiteral("<td><a href=\"") + cell.href.toHtmlEscaped() +
                 QStringLiteral("\" target=\"_blank\"><img width=\"100\" height=\"100\" src=\"") +
                 cell.picture.toHtmlEscaped() + QStringLiteral("\" border=\"0\" alt=\"") + alt + QStringLiteral("\"></a></td>");
        names += QStringLiteral("<td>") + cell.name.toHtmlEscaped() + QStringLiteral("</td>");
    }
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table><tr>") + links +
           QStringLiteral("</tr><tr>") + names + QStringLiteral("</tr></table></body></html>");
}

QString nameWithExt(const AttachRow& row)
{
    // An empty extension adds no dot, so "readme" stays "readme".
    return row.fileName + (row.fileExt.isEmpty() ? QString() : QLatin1Char('.') + row.fileExt);
}

} // namespace

QString ThumbnailPageHtml(const QList<AttachRow>& rows, const QString& serverHttp)
{
    const QString base = ThumbnailBase(serverHttp);
    // Each segment is encoded alone so that the slashes between them survive: "a b\c#1" becomes
    // "a%20b/c%231".
    auto segments = [](const QString& path) {
        QStringList out;
        QString p = path;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        for (const QString& s : p.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            out << QString::fromLatin1(QUrl::toPercentEncoding(s));
        return out.join(QLatin1Char('/'));
    };
    QList<ThumbnailCell> cells;
    for (const AttachRow& row : rows) {
        const QString name = nameWithExt(row);
        QString address = base + QLatin1Char('/');
        if (const QString folder = segments(row.filePath); !folder.isEmpty())
            address += folder + QLatin1Char('/');
        address += QString::fromLatin1(QUrl::toPercentEncoding(name));
        ThumbnailCell cell;
        cell.href = address;
        cell.kind = ThumbnailKind(row.fileExt);
        // A picture serves as its own thumbnail, scaled by the page; other kinds show a fixed
        // image from the server's root.
        cell.picture = cell.kind == 0 ? address : base + (cell.kind == 1 ? QStringLiteral("/video.jpg") : QStringLiteral("/word.jpg"));
        cell.name = name;
        cells << cell;
    }
    return thumbnailCellsHtml(cells);
}

QString LocalThumbnailPageHtml(const QList<AttachRow>& rows, const QStringList& shown, const QString& iconFolder)
{
    QList<ThumbnailCell> cells;
    for (int i = 0; i < rows.size(); ++i) {
        const AttachRow& row = rows.at(i);
        // value() gives an empty string past the end, so shown may be shorter than rows. Such a
        // row gets an icon and a link made of its ID alone.
        const QString file = shown.value(i);
        ThumbnailCell cell;
        cell.kind = ThumbnailKind(row.fileExt.isEmpty() ? QFileInfo(file).suffix() : row.fileExt);
        const QString address = file.isEmpty() ? QString() : QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        cell.href = address + QLatin1Char('#') + QString::number(row.id);
        if (cell.kind == 0 && !address.isEmpty())
            cell.picture = address;
        else
            cell.picture = QUrl::fromLocalFile(QDir(iconFolder).filePath(cell.kind == 1 ? QStringLiteral("video.png")
                                                                                          : QStringLiteral("word.png")))
                               .toString(QUrl::FullyEncoded);
        // With neither name nor extension in the row, the name comes from the stored path.
        cell.name = row.fileName.isEmpty() && row.fileExt.isEmpty() ? row.ShownName() : nameWithExt(row);
        cells << cell;
    }
    return thumbnailCellsHtml(cells);
}

long ThumbnailLinkID(const QString& link)
{
    const int hash = link.lastIndexOf(QLatin1Char('#'));
    if (hash < 0)
        return 0;
    bool ok = false;
    const long id = link.mid(hash + 1).toLong(&ok);
    return ok && id > 0 ? id : 0;
}

QString ThumbnailPagePath() { return QDir(rt::StateFolder()).filePath(QStringLiteral("index.html")); }

Result WriteThumbnailPage(const QString& html, const QString& path)
{
    QSaveFile out(path);
    // The length is compared in UTF-8 bytes, since one Chinese character takes several of them and
    // the character count would not match.
    const QByteArray bytes = html.toUtf8() + "\r\n";
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return Result::Fail(QStringLiteral("无法写入文件[") + path + QStringLiteral("]：") + out.errorString());
    return Result::Ok();
}

// Creates the attachment and picture tables that are missing and adds missing columns to
// Pub_CJImg. What exists is skipped, so it can run again on the same account set.
Result UpgradeAttachTables(db::Connection& c)
{
    if (!c.IsOpen())
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    QString first;
    // A failed statement does not stop the rest; the first error is remembered and returned at the
    // end, when the other changes have been tried.
    auto step = [&](const QString& sql) {
        if (!c.TryExecute(sql) && first.isEmpty())
            first = c.LastError();
    };
    auto make = [&](const QString& table) {
        if (c.TableExists(table))
            return;
        step(QStringLiteral("Create Table ") + table + QStringLiteral(" (") + attachColumns() + QStringLiteral(")"));
        step(QStringLiteral("Create Index ") + table + QStringLiteral("_ObjID On ") + table + QStringLiteral(" (ObjID)"));
    };
    // A master table that this account set lacks gets no attachment tables either.
    for (const QString& m : AttachMasterTables())
        if (c.TableExists(m)) {
            make(AttachTableOf(m));
            make(PictureTableOf(m));
        }
    for (const QString& h : BillHeaderTables())
        if (c.TableExists(h))
            make(AttachTableOf(h));
    if (c.TableExists(QStringLiteral("Pub_CJImg"))) {
        // Opened without rows to learn the columns present, so that only missing ones are added.
        db::RecordsetPtr shape = c.OpenRecordset(QStringLiteral("Select * From Pub_CJImg Where 1=-1"));
        const QList<std::pair<const char*, const char*>> columns{
            {"OrderNo", "INTEGER DEFAULT 0"}, {"FileExt", "VARCHAR(50)"}, {"FileLength", "BIGINT DEFAULT 0"},
            {"FileDate", "DATETIME"},         {"RelPath", "VARCHAR(255)"}, {"Cont", "TEXT"},
            {"NoteF", "TEXT"},                {"EmpMan", "VARCHAR(50)"}};
        for (const auto& [name, type] : columns)
            if (shape && !shape->HasField(QString::fromLatin1(name)))
                step(QStringLiteral("Alter Table Pub_CJImg Add %1 %2").arg(QLatin1String(name), QLatin1String(type)));
    }
    if (!first.isEmpty())
        return Result::Fail(first);
    return Result::Ok();
}
