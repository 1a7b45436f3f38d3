/*
 * Runs the dialogs around opening, saving and importing a goods file and leaves the file work to
 * the GoodsLibrary rules. The host supplies the connection to save from or import into, and takes
 * over the connection of an opened file. Each command returns quietly when no path is chosen, and
 * shows the rule's reason when the work fails.
 */
#include "goods/forms/GoodsLibraryCommands.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "goods/rules/GoodsLibrary.h"
#include "goods/rules/MtlFile.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include <QDir>
#include <QFileInfo>

namespace {

// The stored path may use backslashes; with forward slashes the callers can append "/" and a file
// name.
QString OutputFolder() { return QDir::fromNativeSeparators(SysSetting().DftPathOutput); }

} // namespace

bool ProcOpenDBFile(GoodsLibraryHost& host)
{
    const QString path = ShowOpenFileDlg(MtlTemplatePath(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return false;
    // Owned here until the host takes it. If opening fails it is released on return and the host
    // keeps the database it had.
    std::unique_ptr<db::Connection> file;
    {
        ui::BusyScope busy;
        if (const Result r = OpenGoodsLibrary(path, file); !r) {
            // The message opens while the scope is still alive, so the busy pointer has to be
            // taken back by hand first.
            busy.Restore();
            ui::MsgBox(r.reason, ui::vbExclamation);
            return false;
        }
    }
    host.BrowseLibrary(std::move(file));
    return true;
}

bool ProcSaveDBFile(GoodsLibraryHost& host)
{
    const QString path = ShowSaveFileDlg(OutputFolder() + QStringLiteral("/导出商品库.mtl"), QStringLiteral("mtl"));
    if (path.isEmpty())
        return false;
    // Asked for after the dialog has closed. While a goods file is browsed, that file is the
    // source and not the account set.
    db::Connection* source = host.LibraryDb();
    if (!source || !source->IsOpen())
        return false;
    Result r;
    {
        ui::BusyScope busy;
        r = SaveGoodsLibrary(*source, path);
    }
    if (!r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    ui::MsgBox(QStringLiteral("保存成功!"), ui::vbExclamation);
    return true;
}

bool ProcImpMtlFile(GoodsLibraryHost& host)
{
    // Lacking either right is enough to refuse.
    if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
        ui::MsgBox(QStringLiteral("需要有管理员操作权限才能执行此操作，在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                   ui::vbExclamation);
        return false;
    }
    const QString path = ShowOpenFileDlg(OutputFolder() + QStringLiteral("/"), QStringLiteral("mtl"));
    // isFile is also false for a folder.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    db::Connection* target = host.LibraryDb();
    if (!target || !target->IsOpen())
        return false;
    Result r;
    {
        ui::BusyScope busy;
        r = ImportGoodsLibrary(path, *target);
    }
    if (!r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    // The host is not told to reload here, which is why the operator is asked to reopen the form.
    ui::MsgBox(QStringLiteral("导入成功，请退出该界面后，再重新开启！"), ui::vbExclamation);
    return true;
}
