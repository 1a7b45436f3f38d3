/*
 * Runs the export commands of the list windows and the import of an exchange file into the open
 * account set. An export command first collects the operator's choices, then builds the target
 * path, writes under the progress window, and offers to open the result once the write has
 * succeeded. Grid exports run through written(), while table copies run through onAccountSet,
 * which hands the work a database connection of its own. Exceptions stop in the command that was
 * called, which records them in rt::Err and the error log, so callers see a plain return.
 */
#include "io/forms/ProcExport.h"
#include "bills/SysLog.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "io/CopyTable.h"
#include "io/Export.h"
#include "io/ExchangeFile.h"
#include "io/forms/dlgExport.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkRunner.h"
#include "records/forms/dlgInput.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

const QString kFileQuestion = QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！");
const QString kFolderQuestion = QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！");

// A failed export: its reason, or nothing for a cancel.
void tellFailure(const Result& r, const QString& head = QStringLiteral("导出失败！"))
{
    if (!r.reason.isEmpty())
        ui::MsgBox(head + r.reason, ui::vbExclamation);
}

void askOpenFile(const QString& path, const QString& before = {})
{
    if (ui::MsgBox(before + kFileQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
        ui::OpenWrittenFile(path);
}

void askOpenFolder(const QString& folder, const QString& before = {})
{
    if (ui::MsgBox(before + kFolderQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
        ui::OpenWrittenFile(folder);
}

// A connection of its own to the database of c, for work on another thread.
std::unique_ptr<db::Connection> connectionLike(const db::Connection& c)
{
    // The copy takes over the settings but is handed back unopened; onAccountSet opens it inside
    // the long work, so connecting happens where the queries run.
    auto own = std::make_unique<db::Connection>();
    own->SetKind(c.Kind());
    own->SetSource(c.Source());
    own->SetDBName(c.DBName());
    own->SetUser(c.User());
    own->SetPassword(c.Password());
    return own;
}

// Runs the work on a connection of its own to the open account set.
template <typename Work>
Result onAccountSet(const QString& title, Work work)
{
    // Without an open account set there is nothing to copy settings from, so the work does not
    // start and the caller shows this reason through tellFailure.
    db::Connection* set = gDbAdo();
    if (!set)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    std::unique_ptr<db::Connection> own = connectionLike(*set);
    // own and work are captured by reference and live in this frame, so this function must not
    // return before the work has ended.
    return ui::RunLongWork(title, [&](rt::Feedback& feedback) {
        // A failed connect becomes a Result with the database's own message, so callers treat it
        // like a failure of the work itself.
        if (!own->Open())
            return Result::Fail(own->LastError(), rt::errDatabase);
        Result r = work(*own, feedback);
        own->Close();
        return r;
    });
}

// The exchange file of a window's tables.
void exportTables(forms::Form* form, const QString& path, const QString& folder)
{
    // dynamic_cast on a null form gives null, so a missing form and a form without tables to offer
    // end in the same refusal.
    auto* host = dynamic_cast<ExportTablesHost*>(form);
    if (!host || host->GetTableName().isEmpty()) {
        ui::MsgBox(QStringLiteral("当前窗体的内容不支持导出到交换数据库文件 操作！"), ui::vbInformation);
        return;
    }
    // The table names are read from the window before the long work starts, so the work uses this
    // copied set and does not reach back into the form.
    const CopyTableSet set = CopyTableSet::Of(host->GetTableGroup(), host->GetTableName(), host->GetTablePropList());
    CopyTableOutcome copied;
    // The writer fills copied through the pointer; it is read only after the run returned success,
    // for the summary placed above the folder question.
    const Result r = onAccountSet(QStringLiteral("正在导出"), [&](db::Connection& c, rt::Feedback& f) {
        return WriteExchangeFile(c, path, set, &copied, {}, &f);
    });
    if (!r) {
        tellFailure(r);
        return;
    }
    askOpenFolder(folder, QStringLiteral("导出的记录：\n") + copied.Summary() + QStringLiteral("\n\n"));
}

// The column chosen in the input dialog and the values per row; false when
// the operator cancelled.
bool chooseColumn(grid::GridModel& g, int* col, int* perRow)
{
    dlgInput dlg;
    dlg.Init(9, g.Tag());
    dlg.cmbField->Clear();
    // The lowest fixed row holds the captions. With no fixed rows this is -1, and the entries
    // below get an empty caption after the bar.
    const int captionRow = g.FixedRows() - 1;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        const QString key = g.ColKey(c);
        if (key.isEmpty())
            continue; // a column without a key cannot be found again
        // An entry is key, bar, caption: key "Code" with caption "Name" gives "Code|Name". The key
        // comes first because the chosen text is cut at the first bar to find the column again.
        dlg.cmbField->AddItem(key + QLatin1Char('|') + (captionRow >= 0 ? g.TextMatrix(captionRow, c) : QString()));
    }
    dlg.RegLoadCmbField();
    dlg.txtEdit->SetText(QStringLiteral("3"));
    dlg.Show(forms::vbModal, ui::Ui().Owner());
    if (dlg.mRet != 1)
        return false;
    // For "Code|Name" the bar is at 4, so left(4) gives "Code". Text without a bar is passed on
    // whole, since left(-1) returns the full string.
    const QString text = dlg.cmbField->Text();
    *col = g.ColIndex(text.left(text.indexOf(QLatin1Char('|'))));
    // An unknown key ends the command here, so the exporters called later receive a column index
    // of 0 or more.
    if (*col < 0) {
        ui::MsgBox(QStringLiteral("请选择要导出的字段！"), ui::vbExclamation);
        return false;
    }
    *perRow = int(rt::Val(dlg.txtEdit->Text()));
    // Text that converts to 0 or less becomes 1, so the column exporters get at least one value
    // per row.
    if (*perRow < 1)
        *perRow = 1;
    return true;
}

// The export dialog over the form: the operator's choice.
ExportChoice chooseExport(forms::Form* form, const QString& title)
{
    // The dialog is a local object, so its choice is copied out after the modal Show returns and
    // before the object goes away. Unless OK was accepted, the choice carries ok = false.
    dlgExport dlg;
    dlg.Init(1, form, title);
    dlg.Show(forms::vbModal, ui::Ui().Owner());
    return dlg.Choice();
}

// Writes a file under the progress window; false, the operator told why,
// when it failed or was stopped.
template <typename Work>
bool written(Work work)
{
    // Cancel and failure both give false here; tellFailure keeps quiet for a cancel because its
    // reason is empty. Callers can therefore simply return on false.
    const Result r = ui::RunLongWork(QStringLiteral("正在导出"), work);
    if (!r)
        tellFailure(r);
    return bool(r);
}

} // namespace

ExportChoice ShowExportDialog(const QString& title) { return chooseExport(nullptr, title); }

void ProcExportExcel(forms::Form* form, grid::GridModel* grid)
{
    try {
        if (!grid)
            return;
        // The caption serves twice, as the proposed file name and as the title handed to the sheet
        // writer. Without a form both are empty.
        const QString caption = form ? form->Caption() : QString();
        const QString path = ShowSaveFileDlg(QDir(SysSetting().DftPathOutput).filePath(caption), QStringLiteral("xlsx"));
        if (path.isEmpty())
            return; // cancelled: no file, no question
        // The name passes through ExportFileName again, so the file written can differ from the
        // path the save dialog returned. The steps below must use file, not path.
        const QString file = QFileInfo(path).dir().filePath(ExportFileName(QFileInfo(path).fileName(), ExportExcel));
        if (!written([&](rt::Feedback& f) { return ExportGridXlsx(*grid, file, caption, &f, true); }))
            return;
        askOpenFile(file);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(QStringLiteral("导出失败！") + rt::Err().Description, ui::vbExclamation);
        WriteErrorLog(form, QStringLiteral("ProcExportExcel"));
    }
}

void ProcExport(forms::Form* form, grid::GridModel* grid, const QString& title)
{
    try {
        if (!grid)
            return;
        const ExportChoice c = chooseExport(form, title);
        if (!c.ok)
            return;
        // These are the pieces dlgExport::TargetPath joins for the overwrite question. Keep both
        // in step, or the operator confirms one file and another is written.
        const QString path = QDir(c.folder).filePath(ExportFileName(c.fileName, c.kind));
        switch (c.kind) {
        case ExportExcel: {
            if (!written([&](rt::Feedback& f) { return ExportGridXlsx(*grid, path, title, &f, c.excelLook); }))
                return;
            askOpenFile(path);
            break;
        }
        case ExportCsv: {
            if (!written([&](rt::Feedback& f) { return ExportGridCsv(*grid, path, c.encoding, &f); }))
                return;
            askOpenFolder(c.folder);
            break;
        }
        case ExportExchangeFile:
            exportTables(form, path, c.folder);
            break;
        default:
            ui::MsgBox(QStringLiteral("请选择导出文件类型！"), ui::vbExclamation);
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(QStringLiteral("导出失败！") + rt::Err().Description, ui::vbExclamation);
        WriteErrorLog("mdlExport", QStringLiteral("ProcExport"), title);
    }
}

void ProcExportByField(forms::Form* form, grid::GridModel* grid, const QString& title)
{
    try {
        if (!grid)
            return;
        int col = -1, perRow = 1;
        // The column is asked first, so a cancel there ends the command before the export dialog
        // appears.
        if (!chooseColumn(*grid, &col, &perRow))
            return;
        const ExportChoice c = chooseExport(form, title);
        if (!c.ok)
            return;
        const QString path = QDir(c.folder).filePath(ExportFileName(c.fileName, c.kind));
        switch (c.kind) {
        case ExportExcel: {
            if (!written([&](rt::Feedback& f) { return ExportGridColumnXlsx(*grid, col, perRow, path, &f); }))
                return;
            askOpenFile(path);
            break;
        }
        case ExportCsv: {
            if (!written([&](rt::Feedback& f) {
                    return ExportGridColumnCsv(*grid, col, perRow, path, c.encoding, &f);
                }))
                return;
            askOpenFolder(c.folder);
            break;
        }
        default:
            // One column makes no table set: nothing is written.
            ui::MsgBox(QStringLiteral("导出选定字段只能导出到Excel文件或CSV文件，不能导出到交换数据库文件！"), ui::vbInformation);
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        ui::MsgBox(QStringLiteral("导出失败！") + rt::Err().Description, ui::vbExclamation);
        WriteErrorLog("mdlExport", QStringLiteral("ProcExportByField"), title);
    }
}

bool ProcImportTable(const QString& groupTable, const QString& mainTable, const QString& detailList)
{
    try {
        const QString path = ShowOpenFileDlg(QString(), QStringLiteral("mdb"));
        if (path.isEmpty())
            return false;
        {
            // The probe has a block of its own, so this reader is destroyed before
            // ImportExchangeFile opens the same path. A wrong file is refused before the log entry
            // and the question.
            ExchangeFileReader probe;
            if (!probe.Open(path)) {
                ui::MsgBox(NotAnExchangeFileText(), ui::vbOKOnly);
                return false;
            }
        }
        // Logged before the confirmation and the import, so the entry marks an attempt and says
        // nothing about its success.
        AddLogInfoEx(QStringLiteral("ProcImportTable"), QStringLiteral("导入操作"),
                     QStringLiteral("导入") + groupTable + QLatin1Char('|') + mainTable);
        const CopyTableSet set = CopyTableSet::Of(groupTable, mainTable, detailList);
        // Only an import with a group table asks for confirmation; with an empty group the work
        // starts at once.
        if (!set.group.isEmpty() &&
            ui::MsgBox(QStringLiteral("此次导入操作将把文件中的左边分组信息和主表信息追加到当前帐套中（重新编号，现有的信息保留不变），"
                                      "操作是不可逆的，建议先备份数据库之后再执行此操作,单击确定开始导入！"),
                       ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return false;
        CopyTableOutcome copied;
        const Result r = onAccountSet(QStringLiteral("正在导入"), [&](db::Connection& c, rt::Feedback& f) {
            // The full outcome is kept in copied for the summary and row count, while its result
            // travels back through the long work.
            copied = ImportExchangeFile(path, c, set, &f);
            return copied.result;
        });
        if (!r) {
            tellFailure(r, QStringLiteral("导入失败，没有导入任何数据：\n"));
            return false;
        }
        ui::MsgBox(QStringLiteral("导入完成：\n") + copied.Summary(), ui::vbInformation);
        // An import that succeeds with no rows still shows its summary but returns false, as
        // nothing changed that the caller would have to reload.
        return copied.TotalRows() > 0;
    } catch (const std::exception& e) {
        // Here an exception is logged without a message box and counts as nothing imported.
        rt::Err().Set(e);
        WriteErrorLog("mdlIO", QStringLiteral("ProcImportTable"));
        return false;
    }
}
