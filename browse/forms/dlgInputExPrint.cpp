// The record input form's print: the template of its table chosen in the
// template list, the company values and the parent record's columns as
// parameters, the record and its sub data, through the print preview.
#include "browse/forms/dlgInputEx.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputPrint.h"
#include "reports/RptParms.h"
#include "reports/RptTemplate.h"
#include "reports/forms/frmPreview.h"
#include "security/Permissions.h"
#include <QDir>
#include <QFileInfo>

// A name typed or chosen in cmbFile wins over the table's own RptFileName; a missing box or one
// holding only blanks falls back to it. The result is not tested for existence here, the caller
// does that.
QString dlgInputEx::RecordTemplatePath() const
{
    const QString chosen = cmbFile ? cmbFile->Text().trimmed() : QString();
    return RptTemplatePath(m_st.ParentPath, chosen.isEmpty() ? m_st.RptFileName : chosen);
}

// True at once only for a record that already has an ID and no pending edits. A new record (ID 0)
// goes through ProcSave even when untouched, and its result becomes the answer.
bool dlgInputEx::SaveBeforeCommand()
{
    if (m_st.ID > 0 && !IsChanged())
        return true;
    return ProcSave(false);
}

void dlgInputEx::ProcPrintPreview(int printType, int directPrint)
{
    // Declared outside the try so the handler can log it; it is still empty when the error came
    // before the template was resolved.
    QString path;
    try {
        if (m_st.MsgID != 0 && IsOperDeniedMsg(m_st.MsgID, 7))
            return;
        db::Connection* c = m_ctx.Conn ? m_ctx.Conn : gDbAdo();
        if (!c)
            return;
        // A key met twice (a company code, a parent column) keeps the later value; the print goes on.
        RptParms parms;
        // Company values go in before the parent record's columns, so a parent column with the
        // same key replaces the company value.
        AddCompanyParms(parms, c);
        path = RecordTemplatePath();
        if (!QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("报表文件[") + QDir::toNativeSeparators(path) +
                           QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                       ui::vbExclamation);
            return;
        }
        // The same fallback as in RecordTemplatePath, but the check takes the bare template name,
        // not the full path.
        const QString chosen = cmbFile ? cmbFile->Text().trimmed() : QString();
        if (!inputprint::SettlementAllowed(chosen.isEmpty() ? m_st.RptFileName : chosen, printType, mAdoRs.get()))
            return;
        if (m_st.GridTypeC >= 1)
            for (const auto& [key, value] : inputprint::ParentParms(mrsParent))
                parms.Add(key, value);
        const inputprint::PrintData data = inputprint::RecordPrintData(*c, m_st, mAdoRs);

        frmPreview* p = frmPreview::instance();
        if (printType == 0) {
            p->Init(0, path, c->Source(), data.main, data.sub);
            p->SetDirectToPrint(directPrint);
        } else if (printType == 1) {
            p->Init(1, path, c->Source(), data.main, data.sub);
        } else if (printType == 2) {
            // The file is asked for before Init, so a cancelled dialog leaves the shared preview
            // instance as it was.
            const QString file = ShowSaveFileDlg(QString(), QStringLiteral("xls"));
            if (file.isEmpty())
                return;
            p->Init(0, path, c->Source(), data.main, data.sub);
            p->SetExportExcel(1, file);
        } else {
            return;
        }
        p->SetParms(parms, QString(), nullptr);
        p->Show(forms::vbModal, ui::MainShell().OwnerWindow());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgInputEx", QStringLiteral("ProcPrintPreview"), path);
    }
}
