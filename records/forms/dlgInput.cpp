#include "records/forms/dlgInput.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

dlgInput::dlgInput(QWidget* parent) : forms::Form(QStringLiteral("dlgInput"), parent)
{
    SetCaption(QStringLiteral("输入"));
    Move(0, 0, 4800, 2200);
    lblPrompt = Create<forms::Label>(QStringLiteral("lblPrompt"));
    lblPrompt->Move(300, 250, 4100, 300);
    cmbEdit = Create<forms::ComboBox>(QStringLiteral("cmbEdit"));
    cmbEdit->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbEdit->Move(300, 650, 4100, 330);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&O)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(1800, 1250, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3150, 1250, 1200, 420);

    connect(this, &forms::Form::LoadEvent, this, &dlgInput::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgInput::Form_Unload);
    connect(cmdOK, &forms::Control::Click, this, &dlgInput::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgInput::cmdCancel_Click);
}

void dlgInput::Init(int mode, const QVariant&, const QString&)
{
    m_mode = mode;
    mRet = 2;
    if (mode != 22)
        return;
    SetCaption(QStringLiteral("请选择权限模板"));
    lblPrompt->SetCaption(QStringLiteral("请选择权限模板"));
    cmbEdit->Clear();
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Users Where IsTemp=1 Order By ID"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        for (; !rs->Eof(); rs->MoveNext()) {
            cmbEdit->AddItem(rs->Text(QStringLiteral("Name")));
            cmbEdit->SetItemData(cmbEdit->NewIndex(), int(rt::Val(rs->Text(QStringLiteral("ID")))));
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Init"), QString::number(mode));
    }
}

void dlgInput::Form_Load()
{
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgInput::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgInput::cmdOK_Click()
{
    mRet = 1;
    Unload();
}

void dlgInput::cmdCancel_Click()
{
    mRet = 2;
    Unload();
}
