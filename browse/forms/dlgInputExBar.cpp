// The record input form's top tool bar: 审核 and 执行 with their
// withdrawals, 设计 with its drop-down items (style files, the three field
// lists), and the approval command 提交 with the tool-bar states the
// approval controls set.
#include "browse/forms/InputApproval.h"
#include "browse/forms/dlgInputEx.h"
#include "bills/order/BillWindows.h"
#include "core/SoftParm.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "grids/GridStyle.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputApproval.h"
#include "records/InputAudit.h"
#include "records/InputSave.h"
#include "records/forms/dlgInput.h"
#include "security/Permissions.h"
#include "platform/grid/GridModel.h"
#include <QComboBox>
#include <QPointer>

namespace {

// A missing bar or key gives null, so each caller tests the result and a tool bar built without
// that button simply skips the step.
cmdbars::ToolbarButton* TopButton(cmdbars::Toolbar* bar, const char* key)
{
    if (!bar || !bar->Buttons().Exists(QString::fromLatin1(key)))
        return nullptr;
    return bar->Buttons().Item(QString::fromLatin1(key));
}

}  // namespace

// The engine does the write. The label and button are then read from m_st.CheckFlag rather than
// from lFlag, so they show the state the form holds after the call. When Done is false, neither
// they nor the caller's grid row is touched.
void dlgInputEx::ProcAudit(int lFlag)
{
    // The engine gets both m_st and m_ctx, so the context's ID is brought in line first; otherwise
    // the two could name different records.
    m_ctx.RecordID = m_st.ID;
    const inputaudit::Outcome out = inputaudit::ProcAudit(m_st, m_ctx, lFlag, mrsParent);
    if (!out.Done)
        return;
    lblFlag->SetCaption(inputaudit::AuditLabel(m_st.CheckFlag));
    if (auto* b = TopButton(tbrTop, "Audit"))
        b->SetCaption(inputaudit::AuditButton(m_st.CheckFlag));
    // mgrdParent is a QPointer, so this test also fails once the caller's grid model has been
    // destroyed while the form was open.
    if (mgrdParent)
        RefreshCallerRow(m_st, m_ctx, mgrdParent.data(), m_st.CallerRow, false);
}

// Same sequence as ProcAudit, but driven by m_st.FlagE and without the parent recordset.
void dlgInputEx::ProcExec(int lFlag)
{
    m_ctx.RecordID = m_st.ID;
    const inputaudit::Outcome out = inputaudit::ProcExec(m_st, m_ctx, lFlag);
    if (!out.Done)
        return;
    lblExec->SetCaption(inputaudit::ExecLabel(m_st.FlagE));
    if (auto* b = TopButton(tbrTop, "Exec"))
        b->SetCaption(inputaudit::ExecButton(m_st.FlagE));
    if (mgrdParent)
        RefreshCallerRow(m_st, m_ctx, mgrdParent.data(), m_st.CallerRow, false);
}

void dlgInputEx::ProcDesign()
{
    // A form with MsgID 0 has no operation to ask about, so the right is only checked for other
    // values.
    if (m_st.MsgID != 0 && IsOperDenied(m_st.MsgID, 6)) {
        ui::MsgBox(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), ui::vbExclamation);
        return;
    }
    // The layout designer on this table; a confirmed design may have
    // changed the default reports.
    if (BillWins().ShowDBStyle(this, m_st.GridType, SoftParm().SoftID, QStringLiteral("DBTblDftRpt"))) {
        // The old entries go first, so a report that the design dropped cannot stay in the list
        // beside the reloaded ones.
        cmbFile->Clear();
        LoadDftRpt();
    }
}

void dlgInputEx::ProcTopMenu(const QString& menuKey)
{
    try {
        // The key is lowered once, so StyleImp and styleimp reach the same branch. A key that
        // matches none of the four goes on to ProcFieldList, which returns without effect when
        // FieldListOfKey does not know it.
        const QString key = menuKey.toLower();
        if (key == QLatin1String("printset"))
            ProcPrintPreview(1, 0);
        else if (key == QLatin1String("printdirect"))
            ProcPrintPreview(0, 1);
        else if (key == QLatin1String("styleimp"))
            GridDispImpExp(1, mgrdParent.data(), int(m_st.GridType), 0, int(m_st.GridType));
        else if (key == QLatin1String("styleexp"))
            GridDispImpExp(-1, mgrdParent.data(), int(m_st.GridType), 0, int(m_st.GridType));
        else
            ProcFieldList(key);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonMenuClick"));
    }
}

void dlgInputEx::ProcFieldList(const QString& menuKey)
{
    inputaudit::FieldList list;
    if (!inputaudit::FieldListOfKey(menuKey, list))
        return;
    if (!inputaudit::MayChangeFieldLists())
        return;
    // The dialog deletes itself after Unloaded, which can happen during the modal show. The
    // QPointer turns null then, and the tests after Show rely on that.
    QPointer<dlgInput> dlg = new dlgInput;
    connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
    dlg->SetGridType(int(m_st.GridType));
    // This is a reference into m_st, not a copy: assigning to it below changes the list the form
    // itself works with, and SetParmValue then stores the same text.
    QString& current = inputaudit::FieldListOf(m_st, list);
    dlg->Init(inputaudit::FieldListMode(list), current);
    // The strict list's dialog is owned by the main window, the other two by this form.
    QWidget* owner = list == inputaudit::FieldList::Strict ? ui::MainShell().OwnerWindow() : static_cast<QWidget*>(this);
    dlg->Show(forms::vbModal, owner);
    if (!dlg)
        return;
    // Only a return of 1 replaces the list. Confirming with nothing ticked still counts and stores
    // the join of no names.
    if (dlg->mRet == 1) {
        QStringList chosen;
        for (int i = 0; i < dlg->ListCount(); ++i)
            if (dlg->ListTicked(i))
                chosen << dlg->ListText(i);
        current = inputaudit::JoinFieldList(chosen);
        SetParmValue(inputaudit::FieldListCode(m_st, list), current);
    }
    // A dialog that was merely hidden is still loaded; unloading it raises Unloaded, which in turn
    // deletes it.
    if (dlg && dlg->IsLoaded())
        dlg->Unload();
}

// ---- the approval command ------------------------------------------------------

void dlgInputEx::ApplyAuthPane()
{
    if (!m_approval)
        return;
    const inputauth::AuthPane& p = m_approval->Pane();
    m_approval->setEnabled(true);
    if (auto* b = TopButton(tbrTop, "BatchSubmit")) {
        b->SetCaption(p.submitCaption);
        b->SetVisible(p.submitShown);
        b->SetEnabled(p.submitEnabled);
    }
    if (auto* b = TopButton(tbrTop, "OK")) {
        // Both conditions must hold, so a view-only form keeps OK disabled even when the pane
        // enables it.
        b->SetEnabled(p.okEnabled && !m_st.ViewOnly());
        if (!p.okCaption.isEmpty())
            b->SetCaption(p.okCaption);
    }
    // For GridType 5101 the print button stays hidden whatever the pane says, while the report
    // list follows printShown alone.
    if (auto* b = TopButton(tbrTop, "Print"))
        b->SetVisible(p.printShown && m_st.GridType != 5101);
    cmbFile->SetVisible(p.printShown);
    tbrProp->SetEnabled(p.propEnabled && !m_st.ViewOnly());
    // The detail bar stays enabled in this finished state, so single buttons are set instead:
    // lines can no longer be picked or deleted, but they can be printed.
    if (p.propEnabled && m_st.GridTypeC == 6094 && p.phase == inputauth::AuthPhase::Finished) {
        for (const char* key : {"Sel", "Delete"})
            if (auto* b = TopButton(tbrProp, key))
                b->SetEnabled(false);
        if (auto* b = TopButton(tbrProp, "Print"))
            b->SetVisible(true);
    }
    // Strict fields are only ever disabled here; clearing lockStrict and calling again does not
    // enable them.
    if (p.lockStrict && mCtrlItems)
        for (ControlItem* it : mCtrlItems->Items())
            if (FieldListHas(m_st.FieldStrict, it->FieldName))
                it->SetEnabled(false);
}

// Collects the request from the approval controls, checks it, saves the record, then writes the
// approval. A refusal or exception at any of these steps leaves the form open with mRet unchanged
// by this method.
void dlgInputEx::SaveAuthInfo()
{
    if (!m_approval)
        return;
    try {
        db::Connection* c = m_ctx.Conn ? m_ctx.Conn : gDbAdo();
        if (!c)
            return;
        inputauth::AuthRequest r;
        r.approveMode = m_st.AuthMode == 1;
        r.result = m_approval->ResultText();
        r.note = m_approval->Note();
        r.approvers = m_approval->Approvers();
        r.nextApprovers = m_approval->NextApprovers();
        r.flowID = m_approval->FlowID();
        r.seenStep = m_approval->Info().step;
        m_ctx.RecordID = m_st.ID;
        if (!inputauth::AuthChecks(*c, m_ctx, m_st.NeedAuth == 1, r)) {
            // An approver who left the result blank is taken straight to that box.
            if (r.approveMode && r.result.trimmed().isEmpty())
                m_approval->ResultBox()->setFocus();
            return;
        }
        // The record is saved first; the form closes only once the approval is written.
        if (!SaveBeforeCommand())
            return;
        // Taken again after the save, since a new record may only have received its ID there.
        m_ctx.RecordID = m_st.ID;
        Result done;
        {
            // The inner block ends the wait cursor before a message box can appear.
            forms::WaitCursor wait;
            done = inputauth::SaveAuth(*c, m_ctx, m_st.Caption, r);
        }
        if (!done) {
            if (!done.reason.isEmpty())
                ui::MsgBox(done.reason, ui::vbExclamation);
            WriteErrorLog(this, QStringLiteral("SaveAuthInfo"), QString::number(m_st.ID), done.reason);
            return;
        }
        if (mgrdParent)
            RefreshCallerRow(m_st, m_ctx, mgrdParent.data(), m_st.CallerRow, false);
        // The caller learns the outcome through Ret(), so it has to be in place before the form
        // hides.
        mRet = inputSaved;
        mblnCancel = true;
        Hide();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("SaveAuthInfo"));
    }
}
