/*
 * Checks the grid template and the export file, then sets up the shared preview window and runs
 * it. Init clears the window's settings, so it has to come before SetDirectToPrint, SetExportExcel
 * and SetParms. The template and file questions come before Init, so giving up there leaves the
 * window as it was.
 */
#include "reports/forms/PrintGrid.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "platform/ui/Dialogs.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include <QFileInfo>

QString GridTemplatePath()
{
    return RptTemplatePath(QStringLiteral("Public"), QStringLiteral("Grid"));
}

bool PrintGridPreview(QWidget* owner, grid::GridModel* grid, const QString& title, const RptParms& parms, int kind,
                      bool direct, const QString& exportFile, const QString& templatePath)
{
    const QString path = templatePath.isEmpty() ? GridTemplatePath() : templatePath;
    if (!QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), ui::vbExclamation);
        return false;
    }
    QString file = exportFile;
    if (kind == 2 && file.isEmpty()) {
        file = ShowSaveFileDlg(QString(), QStringLiteral("xlsx")); // the file written, asked about
        if (file.isEmpty())
            return false;
    }
    frmPreview* p = frmPreview::instance();
    p->Init(kind == 1 ? 1 : 0, path, QString(), nullptr, nullptr);
    if (kind == 0)
        p->SetDirectToPrint(direct ? 1 : 0);
    else if (kind == 2)
        p->SetExportExcel(1, file);
    RptParms all;
    AddCompanyParms(all, gDbAdo());
    all.Add(QStringLiteral("billman"), LoginUser().UserName);
    // The caller's parameters go in last, after the company values and the user's name.
    for (const QString& k : parms.Keys())
        all.Set(k, parms.Value(k));
    p->SetParms(all, title, grid);
    p->Show(forms::vbModal, owner ? owner : ui::Ui().Owner());
    // Show is modal, so the result is read after the window has closed; unloading does not clear
    // it.
    return p->PrintSent();
}
