/*
 * Copies definition rows between the system database and a style file, which is itself a database
 * holding at least GridList and GridDisp. The two dialog functions ask for a path and show the
 * outcome; the import and export functions under them open the file, run their copies in one
 * transaction on the side being written, and hand back a Result. Direction 1 goes from the file
 * into the system database, -1 the other way. After a single import that names a grid type, the
 * cached grid definition is renewed as well.
 */
#include "grids/GridStyle.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "lookup/DefTransfer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QFile>
#include <QFileInfo>

namespace {

const QString kModule = QStringLiteral("mdlGridEx");

Result failure(const QString& proc, const QString& context, const std::exception& e)
{
    rt::Err().Set(e);
    // Taken out before the log call, so the reason returned does not depend on what logging does
    // with the shared error object.
    const QString why = rt::Err().Description;
    WriteErrorLog(kModule, proc, context);
    return Result::Fail(why);
}

// The three pairs, each with its identifier.
struct Pair {
    long id;
    const char* list;
    const char* detail;
    // Name of the key field that goes with id: GridType for the grid pair, ObjID for the other
    // two.
    const char* key;
};

Result copyPairs(int direction, db::Connection& file, const Pair (&pairs)[3])
{
    // The transaction belongs on the side that is written: the system database for an import, the
    // file for an export.
    db::Connection* target = direction == 1 ? gDbSys() : &file;
    if (!target)
        return Result::Fail(QStringLiteral("系统数据库没有打开"));
    db::Transaction t(*target);
    for (const Pair& p : pairs) {
        const Result r = GridDispImpExpSingle(direction, p.id, QString::fromLatin1(p.list),
                                              QString::fromLatin1(p.detail), QString::fromLatin1(p.key), &file);
        // Leaving before Commit gives up the whole transaction, so a failure in the third pair
        // also undoes the first two.
        if (!r)
            return r;
    }
    if (!t.Commit())
        return Result::Fail(target->LastError());
    return Result::Ok();
}

// The grid settings of the grid type's GridList row in the system database.
struct ListSettings {
    int fixRows = 1;
    int rowHeight = 300;
    int wordWrap = 0;
};

// False when the system database is not open, the grid type has no GridList row, or a setting
// cannot be read. In the last case out may be partly filled, so refreshGrid uses the settings only
// after true.
bool listSettings(int gridType, ListSettings* out)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    try {
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From GridList Where GridType=?"), {gridType});
        if (!rs || rs->Eof())
            return false;
        const auto number = [&](const char* field) { return int(rt::Round(rt::Val(rs->Text(QString::fromLatin1(field))))); };
        // At least one header row: a stored 0 becomes 1, a stored 2 stays 2.
        out->fixRows = std::max(1, number("FixRows"));
        out->rowHeight = number("RowHeight");
        // Any value other than 0 counts as on, so a stored -1 becomes 1.
        out->wordWrap = number("WordWrap") != 0 ? 1 : 0;
        return true;
    } catch (const std::exception&) {
        // The failure is answered by false alone; clearing keeps it from being taken for a later
        // error.
        rt::Err().Clear();
        return false;
    }
}

// Rebuilds the grid type's cached definition from the imported rows and
// applies it to the grid: the imported header rows, row height and word wrap
// first, then the columns, hiding the confidential ones by the permission
// object the grid was set up with.
void refreshGrid(grid::GridModel* g, int gridType)
{
    ListSettings s;
    const bool haveSettings = listSettings(gridType, &s);
    if (g) {
        // These must be on the grid before GridRefreshDisp runs, because that function copies row
        // height, word wrap and fixed rows from the grid into the new definition. Called first, it
        // would cache the values from before the import.
        if (haveSettings) {
            // Heights below 270 twips are replaced by 300: 255 becomes 300, while 270 is kept.
            g->SetRowHeightMin(s.rowHeight < 270 ? 300 : s.rowHeight);
            g->SetWordWrap(s.wordWrap != 0);
            g->SetFixedRows(s.fixRows);
        }
        // A grid that was not set up through GridInitByType may lack the property; permission
        // object 0 is passed then.
        const QVariant permObj = g->property(kGridPermObjProperty);
        GridRefreshDisp(g, gridType, permObj.isValid() ? permObj.toInt() : 0);
    } else if (clsGridDisps* disps = gGridDisps()) {
        // Read again at the next set-up.
        auto def = disps->ByType(gridType);
        // A grid type that came with the import may have no cache entry yet. GridInitByType would
        // make one with one fixed row and 300 twips, so an entry with the imported settings is put
        // in here first.
        if (!def && haveSettings) {
            def = std::make_shared<clsGridDisp>();
            disps->Add(def, clsGridDisps::KeyOf(gridType));
        }
        if (def) {
            // The entry stays in the cache without columns; a Count of 0 is what makes
            // GridInitByType read them from GridDisp again.
            def->Clear();
            if (haveSettings) {
                def->SetFixRows(s.fixRows);
                def->SetRowHeightMin(s.rowHeight);
                def->SetWordWrap(s.wordWrap);
            }
        }
    }
}

// The target of an export: made from the template when it does not exist.
Result prepareTarget(const QString& path, bool* created)
{
    *created = false;
    // An existing file is written into, not replaced by the template. created stays false, which
    // keeps a failed export from deleting a file the operator already had.
    if (QFileInfo::exists(path))
        return Result::Ok();
    const QString tpl = StyleTemplatePath();
    if (!QFileInfo::exists(tpl))
        return Result::Fail(QStringLiteral("模版文件") + tpl + QStringLiteral("不存在，无法导出！"));
    if (!QFile::copy(tpl, path))
        return Result::Fail(QStringLiteral("无法创建文件") + path);
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // copy that the export could not write.
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner);
    *created = true;
    return Result::Ok();
}

Result openFile(db::Connection& c, const QString& path)
{
    if (!OpenStyleFile(c, path))
        return Result::Fail(QStringLiteral("无法打开样式文件") + path + QStringLiteral("：") + c.LastError());
    return Result::Ok();
}

} // namespace

QString StyleTemplatePath() { return DataRoot() + QStringLiteral("/Data/style.grd"); }

bool OpenStyleFile(db::Connection& c, const QString& path)
{
    // Tested before the connection is set up, so an empty path, a folder or a missing file fails
    // with nothing opened.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    c.SetKind(db::KindFile);
    c.SetSource(path);
    if (!c.Open())
        return false;
    // A file that is no style file has no definition tables.
    if (!c.TableExists(QStringLiteral("GridList")) || !c.TableExists(QStringLiteral("GridDisp"))) {
        // Closed again so that false leaves the caller no open connection to a foreign file.
        c.Close();
        return false;
    }
    return true;
}

// Starts no transaction here. copyPairs and the two functions for all styles open one around their
// calls, and a new caller that copies several definitions has to do the same to keep them
// together.
Result GridDispImpExpSingle(int direction, long id, const QString& listTable, const QString& detailTable,
                            const QString& keyField, db::Connection* other)
{
    return TransferDefinition(direction, id, listTable, detailTable, keyField, other, QStringLiteral("样式文件"));
}

QString GridListSqlByCondition(const QString& condition)
{
    if (condition.isEmpty())
        return QStringLiteral("Select * From GridList");
    const QString c = condition.trimmed();
    // A condition may come ready to be appended to others. "and SoftID=3" becomes "Where 1=1 and
    // SoftID=3", while "SoftID=3" becomes "Where SoftID=3".
    if (c.left(3) == QLatin1String("and"))
        return QStringLiteral("Select * From GridList Where 1=1 ") + c;
    return QStringLiteral("Select * From GridList Where ") + c;
}

Result ImportStyleFile(const QString& path, grid::GridModel* g, int gridType, int billType, int tableEntry)
{
    db::Connection file;
    if (const Result r = openFile(file, path); !r)
        return r;
    const Pair pairs[3] = {{gridType, "GridList", "GridDisp", "GridType"},
                           {billType, "OrderList", "OrderField", "ObjID"},
                           {tableEntry, "DBTblList", "DBTblField", "ObjID"}};
    const Result r = copyPairs(1, file, pairs);
    file.Close();
    // Runs after the commit, so the refresh reads the imported rows. A null g is allowed: then
    // only the cache entry is reset. The result returned speaks for the copy alone.
    if (r && gridType != 0)
        refreshGrid(g, gridType);
    return r;
}

Result ExportStyleFile(const QString& path, int gridType, int billType, int tableEntry)
{
    bool created = false;
    if (const Result r = prepareTarget(path, &created); !r)
        return r;
    db::Connection file;
    if (const Result r = openFile(file, path); !r)
        return r;
    const Pair pairs[3] = {{gridType, "GridList", "GridDisp", "GridType"},
                           {billType, "OrderList", "OrderField", "ObjID"},
                           {tableEntry, "DBTblList", "DBTblField", "ObjID"}};
    const Result r = copyPairs(-1, file, pairs);
    // Closed before the removal below, since some platforms refuse to delete a file that is still
    // open.
    file.Close();
    if (!r && created)
        QFile::remove(path); // a file made for this export goes with it
    return r;
}

Result ImportAllStyles(const QString& path)
{
    db::Connection file;
    if (const Result r = openFile(file, path); !r)
        return r;
    db::Connection* sys = gDbSys();
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开"));
    try {
        // The grid types are collected and the record set closed before copying starts, so no
        // cursor is open on GridList while the transfers read the same file.
        QList<long> types;
        db::RecordsetPtr rs = file.OpenRecordset(QStringLiteral("Select * From GridList"));
        if (!rs)
            rt::Raise(rt::errDatabase, file.LastError());
        for (; !rs->Eof(); rs->MoveNext())
            types << long(rt::Val(rs->Text(QStringLiteral("GridType"))));
        rs->Close();
        ui::BusyScope busy;
        // One transaction for the whole list: if the fifth type fails, the four before it are
        // given up too.
        db::Transaction t(*sys);
        for (long type : types)
            if (const Result r = GridDispImpExpSingle(1, type, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                                                      QStringLiteral("GridType"), &file);
                !r)
                return r;
        if (!t.Commit())
            rt::Raise(rt::errDatabase, sys->LastError());
        return Result::Ok();
    } catch (const std::exception& e) {
        return failure(QStringLiteral("GridDispImpExp"), path, e);
    }
}

Result ExportAllStyles(const QString& path, const QString& condition)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开"));
    bool created = false;
    if (const Result r = prepareTarget(path, &created); !r)
        return r;
    db::Connection file;
    if (const Result r = openFile(file, path); !r)
        return r;
    // Removes a file made for this export on each way out of the block below until on is cleared.
    // It is declared after file and outside the try block, so the transaction has ended by the
    // time it closes the connection, and the connection still exists. For a file that was there
    // before, on is false from the start.
    struct Drop {
        db::Connection& file;
        const QString& path;
        bool on;
        ~Drop()
        {
            if (on) {
                file.Close();
                QFile::remove(path);
            }
        }
    } drop{file, path, created};
    try {
        ui::BusyScope busy;
        QList<long> types;
        db::RecordsetPtr rs = sys->OpenRecordset(GridListSqlByCondition(condition));
        if (!rs)
            rt::Raise(rt::errDatabase, sys->LastError());
        for (; !rs->Eof(); rs->MoveNext())
            types << long(rt::Val(rs->Text(QStringLiteral("GridType"))));
        rs->Close();
        ui::ProgressScope progress(QStringLiteral("开始导出"));
        db::Transaction t(file);
        int done = 0;
        for (long type : types) {
            if (const Result r = GridDispImpExpSingle(-1, type, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                                                      QStringLiteral("GridType"), &file);
                !r)
                return r;
            ++done;
            // Whole percent: three types give 33, 66 and 100. The loop body runs only when types
            // has an entry, so the divisor is not 0.
            progress.SetValue(done * 100 / int(types.size()));
        }
        if (!t.Commit())
            rt::Raise(rt::errDatabase, file.LastError());
        // From here the file is complete and has to stay; clearing this before the commit would
        // leave a half-made file behind when the commit fails.
        drop.on = false;
        return Result::Ok();
    } catch (const std::exception& e) {
        return failure(QStringLiteral("GridDispImpExp"), path, e);
    }
}

void GridDispImpExp(int direction, grid::GridModel* g, int gridType, int billType, int tableEntry)
{
    if (direction == 1) {
        const QString path = ShowOpenFileDlg(QString(), QStringLiteral("grd"), false);
        if (path.isEmpty())
            return;
        const Result r = ImportStyleFile(path, g, gridType, billType, tableEntry);
        if (!r) {
            ui::MsgBox(QStringLiteral("导入失败，系统中的样式没有改变：") + r.reason, ui::vbExclamation);
            return;
        }
        QString text = QStringLiteral("成功导入");
        // The import renews the grid's definition only. Bill and table-entry definitions are not
        // reloaded here, so the operator is asked to leave the form and open it again.
        if (billType != 0 || tableEntry != 0)
            text += QStringLiteral(", 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！");
        ui::MsgBox(text, ui::vbExclamation);
    } else if (direction == -1) {
        // The export reads GridDisp, not the grid, so the widths on screen are stored first to be
        // part of it. They stay stored when the file dialog is cancelled afterwards.
        if (g && gridType != 0)
            GridSaveColWidth(g, gridType);
        const QString tpl = StyleTemplatePath();
        // Tested ahead of the dialog, so the operator is not asked for a name when the template is
        // missing. This applies even if an existing file would have been chosen.
        if (!QFileInfo::exists(tpl)) {
            ui::MsgBox(QStringLiteral("模版文件") + tpl + QStringLiteral("不存在，无法导出！"), ui::vbExclamation);
            return;
        }
        const QString path = ShowSaveFileDlg(QString::number(gridType), QStringLiteral("grd"));
        if (path.isEmpty())
            return;
        const Result r = ExportStyleFile(path, gridType, billType, tableEntry);
        if (!r) {
            ui::MsgBox(QStringLiteral("导出失败：") + r.reason, ui::vbExclamation);
            return;
        }
        ui::MsgBox(QStringLiteral("成功导出！"), ui::vbInformation);
    }
}

// The condition narrows an export only; an import takes every grid type in the file's GridList.
// Directions other than 1 and -1 do nothing.
void GridDispImpExpAll(int direction, const QString& condition)
{
    if (direction == 1) {
        const QString path = ShowOpenFileDlg(QString(), QStringLiteral("grd"), false);
        if (path.isEmpty())
            return;
        if (const Result r = ImportAllStyles(path); !r)
            ui::MsgBox(QStringLiteral("导入失败，系统中的样式没有改变：") + r.reason, ui::vbExclamation);
    } else if (direction == -1) {
        const QString tpl = StyleTemplatePath();
        if (!QFileInfo::exists(tpl)) {
            ui::MsgBox(QStringLiteral("模版文件") + tpl + QStringLiteral("不存在，无法导出！"), ui::vbExclamation);
            return;
        }
        const QString path = ShowSaveFileDlg(QString(), QStringLiteral("grd"));
        if (path.isEmpty())
            return;
        if (const Result r = ExportAllStyles(path, condition); !r) {
            ui::MsgBox(QStringLiteral("导出失败：") + r.reason, ui::vbExclamation);
            return;
        }
        ui::MsgBox(QStringLiteral("成功导出！"), ui::vbInformation);
    }
}
