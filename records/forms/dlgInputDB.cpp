/*
 * Builds the code-and-name dialog and runs it for callers through ShowInputDB, which creates it on
 * the stack, fills it with Init, hands over the optional check and shows it modally. The outcome
 * travels in Modal, mstrCode and mstrName, which stay readable after Unload because the object
 * outlives its window.
 */
#include "records/forms/dlgInputDB.h"
#include "records/RecordOps.h"
#include "core/ui/WinPos.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"

dlgInputDB::dlgInputDB(QWidget* parent) : forms::Form(QStringLiteral("dlgInputDB"), parent)
{
    SetCaption(QStringLiteral("输入"));
    Move(0, 0, 5000, 2700);
    lblCode = Create<forms::Label>(QStringLiteral("lblCode"));
    lblCode->SetCaption(QStringLiteral("代号"));
    lblCode->Move(300, 360, 900, 300);
    txtCode = Create<forms::TextBox>(QStringLiteral("txtCode"));
    txtCode->Move(1250, 300, 3300, 330);
    lblName = Create<forms::Label>(QStringLiteral("lblName"));
    lblName->SetCaption(QStringLiteral("名称"));
    lblName->Move(300, 860, 900, 300);
    txtName = Create<forms::TextBox>(QStringLiteral("txtName"));
    txtName->Move(1250, 800, 3300, 330);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&Y)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(2000, 1500, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3350, 1500, 1200, 420);

    connect(this, &forms::Form::LoadEvent, this, &dlgInputDB::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgInputDB::Form_Unload);
    connect(cmdOK, &forms::Control::Click, this, &dlgInputDB::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgInputDB::cmdCancel_Click);
}

void dlgInputDB::Init(const QString& caption, const QString& code, const QString& name)
{
    SetCaption(caption);
    txtCode->SetText(code);
    txtName->SetText(name);
    mstrCode = code;
    mstrName = name;
    // A close through the frame runs neither button handler, so the cancelled state has to be in
    // place before the dialog shows.
    Modal = 2;
}

void dlgInputDB::Form_Load()
{
    // A position that can't be restored must not keep the dialog from opening, so the error is
    // dropped.
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgInputDB::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgInputDB::cmdOK_Click()
{
    // Working on copies leaves the boxes as typed when an entry is refused.
    QString code = txtCode->Text();
    QString name = txtName->Text();
    if (const Result r = CheckCodeAndName(code, name); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        SetFocusTo(txtName);
        return;
    }
    // An empty m_check counts as acceptance.
    if (m_check && !m_check(code, name)) {
        SetFocusTo(txtCode);
        txtCode->SetSelStart(0);
        // The length comes from the box, since code may be shorter than the text shown once
        // trimmed.
        txtCode->SetSelLength(int(txtCode->Text().size()));
        return;
    }
    // Written after both tests, so a refused entry followed by Cancel still leaves the texts from
    // Init.
    mstrCode = code;
    mstrName = name;
    Modal = 1;
    Unload();
}

void dlgInputDB::cmdCancel_Click()
{
    Modal = 2;
    Unload();
}

bool ShowInputDB(const QString& caption, QString& code, QString& name, const dlgInputDB::EntryCheck& check)
{
    dlgInputDB dlg;
    dlg.Init(caption, code, name);
    dlg.SetCheck(check);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    // On cancel the caller's code and name stay untouched.
    if (dlg.Modal != 1)
        return false;
    code = dlg.mstrCode;
    name = dlg.mstrName;
    return true;
}
