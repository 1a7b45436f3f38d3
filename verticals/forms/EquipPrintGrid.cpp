#include "verticals/forms/EquipPrintGrid.h"
#include "browse/forms/InputSubPrint.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptParms.h"
#include "reports/forms/frmPreview.h"
#include "security/Permissions.h"
#include "verticals/EquipPrint.h"
#include <QDir>
#include <QFileInfo>

namespace {

// The selected rows in the order they were selected, by column key; the
// grid's first column counts as no column.
QList<equipprint::DocRow> selectedRows(const grid::GridModel& g)
{
    QList<equipprint::DocRow> rows;
    const int n = g.SelectedRows();
    for (int i = 0; i < n; ++i) {
        const int r = g.SelectedRow(i, true);
        if (r < g.FixedRows())
            continue;
        equipprint::DocRow row;
        for (int c = 1; c < g.Cols(); ++c) {
            const QString key = g.ColKey(c);
            if (!key.isEmpty() && !row.Has(key))
                row.Set(key, g.TextMatrix(r, c));
        }
        rows << row;
    }
    return rows;
}

void showPreview(int previewType, const QString& path, db::Connection& c, db::RecordsetPtr main, db::RecordsetPtr sub,
                 int mode, int directPrint)
{
    frmPreview* p = frmPreview::instance();
    if (mode == 2) {
        const QString file = ShowSaveFileDlg(QString(), QStringLiteral("xls"));
        if (file.isEmpty())
            return;
        p->Init(0, path, c.Source(), main, sub);
        p->SetExportExcel(1, file);
    } else {
        p->Init(previewType, path, c.Source(), main, sub);
        if (mode == 0)
            p->SetDirectToPrint(directPrint);
    }
    RptParms parms;
    AddCompanyParms(parms, &c);
    parms.Add(QStringLiteral("billman"), LoginUser().UserName);
    p->SetParms(parms);
    p->Show(forms::vbModal, ui::MainShell().OwnerWindow());
}

} // namespace

void PrintPreviewGrid(long gridType, grid::GridModel& grid, long msgID, const QString& templatePath, int mode,
                      int directPrint)
{
    try {
        if (msgID != 0 && IsOperDeniedMsg(msgID, 7))
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // The template first: a print that cannot be shown makes no batch.
        if (!QFileInfo::exists(templatePath)) {
            ui::MsgBox(QStringLiteral("报表文件[") + QDir::toNativeSeparators(templatePath) +
                           QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                       ui::vbExclamation);
            return;
        }
        if (mode == 1) {
            showPreview(1, templatePath, *c, nullptr, nullptr, mode, 0);
            return;
        }
        if (ui::MsgBox(QStringLiteral("请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？"),
                       ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return;
        const QList<equipprint::DocRow> rows = selectedRows(grid);
        if (rows.size() > 6 &&
            ui::MsgBox(QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?"),
                       ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return;
        if (rows.size() > 8) {
            ui::MsgBox(QStringLiteral("选中超过8条记录，请选中不要超过8条记录!"), ui::vbInformation);
            return;
        }
        equipprint::Selection sel;
        if (Result r = equipprint::CheckSelection(gridType, rows, QFileInfo(templatePath).completeBaseName(), sel); !r) {
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        if (Result r = equipprint::PrintBatch(*c, gDbSys(), LoginUser().UserName, sel); !r) {
            WriteErrorLog("mdlRpt", QStringLiteral("PrintPreviewGrid"), QString::number(gridType), r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        // The open form shows the code without reloading.
        if (const int col = grid.ColIndex(QStringLiteral("CWCode")); col > 0)
            for (int i = 0; i < grid.SelectedRows(); ++i)
                if (const int r = grid.SelectedRow(i); r >= grid.FixedRows())
                    grid.SetTextMatrix(r, col, sel.flowCode);
        db::RecordsetPtr main, sub;
        if (Result r = equipprint::OpenBatch(*c, gridType, sel.flowCode, main, sub); !r) {
            WriteErrorLog("mdlRpt", QStringLiteral("PrintPreviewGrid"), sel.flowCode, r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        showPreview(0, templatePath, *c, main, sub, mode, directPrint);
    } catch (const std::exception& e) {
        WriteErrorLog("mdlRpt", QStringLiteral("PrintPreviewGrid"), templatePath, QString::fromUtf8(e.what()));
    }
}

void InstallEquipPrint()
{
    InstallSubGridPrinter([](const SubGridPrint& p) {
        if (!p.grid || !equipprint::DocKindOf(p.gridType))
            return false;
        PrintPreviewGrid(p.gridType, *p.grid, p.msgID, p.templatePath, 0, 0);
        return true;
    },
    [](long gridType) { return equipprint::DocKindOf(gridType).has_value(); });
}
