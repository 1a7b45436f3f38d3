/*
 * Builds the entry form in its constructor and does the work in cmdOk_Click, which checks in
 * order: name present, name accepted by CheckNewUserName, both passwords equal, row stored by
 * AddUser. A check that fails shows a message, puts the focus on a box and leaves the form open.
 * The caller reads the outcome from the public fields after the form has unloaded.
 */
#include "security/forms/dlgAddUser.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Users.h"

dlgAddUser::dlgAddUser(QWidget* parent) : forms::Form(QStringLiteral("dlgAddUser"), parent)
{
    SetCaption(QStringLiteral("增加用户"));
    Move(0, 0, 4500, 2700);
    // The box member holds the address of one of the dialog's own pointer fields, so the loop
    // below can create a text box and store it in the right field.
    struct Row { const char* label; const char* name; forms::TextBox** box; };
    const Row rows[] = {
        {"用 户 名", "txtUserName", &txtUserName},
        {"密    码", "txtPwdNew", &txtPwdNew},
        {"确认密码", "txtPwdCheck", &txtPwdCheck},
    };
    int top = 240;
    for (const Row& r : rows) {
        // The label name is the box name with its first three letters replaced: txtPwdNew gives
        // lblPwdNew.
        auto* l = Create<forms::Label>(QStringLiteral("lbl") + QString::fromUtf8(r.name).mid(3));
        l->SetCaption(QString::fromUtf8(r.label));
        l->Move(240, top + 40, 1000, 300);
        *r.box = Create<forms::TextBox>(QString::fromUtf8(r.name));
        (*r.box)->Move(1300, top, 2800, 330);
        // The rows land at 240, 690 and 1140; top leaves the loop at 1590, which puts the buttons
        // at 1740.
        top += 450;
    }
    txtPwdNew->SetPasswordChar(QStringLiteral("*"));
    txtPwdCheck->SetPasswordChar(QStringLiteral("*"));
    cmdOk = Create<forms::CommandButton>(QStringLiteral("cmdOk"));
    cmdOk->SetCaption(QStringLiteral("确定"));
    cmdOk->SetDefault(true);
    cmdOk->Move(1600, top + 150, 1200, 400);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(2900, top + 150, 1200, 400);

    connect(this, &forms::Form::LoadEvent, this, &dlgAddUser::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgAddUser::Form_Unload);
    connect(cmdOk, &forms::Control::Click, this, &dlgAddUser::cmdOk_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgAddUser::cmdCancel_Click);
}

void dlgAddUser::Init(long lParentID) { m_parentID = lParentID; }

void dlgAddUser::Form_Load()
{
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgAddUser::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void dlgAddUser::cmdOk_Click()
{
    try {
        db::Connection* c = m_db ? m_db : gDbAdo();
        const QString name = txtUserName->Text().trimmed();
        if (name.isEmpty()) {
            ui::MsgBox(QStringLiteral("用户名不能为空！"), ui::vbExclamation);
            txtUserName->SetFocus();
            return;
        }
        if (const Result r = CheckNewUserName(c, name); !r) {
            ui::MsgBox(r.reason.isEmpty() ? QStringLiteral("用户不能增加！") : r.reason, ui::vbExclamation);
            txtUserName->SetFocus();
            return;
        }
        // The trimmed texts go back into the boxes, so the comparison and AddUser read the same
        // text the operator sees.
        txtPwdNew->SetText(txtPwdNew->Text().trimmed());
        txtPwdCheck->SetText(txtPwdCheck->Text().trimmed());
        if (txtPwdNew->Text() != txtPwdCheck->Text()) {
            ui::MsgBox(QStringLiteral("校验密码必须和新密码一致！"), ui::vbInformation);
            txtPwdCheck->SetFocus();
            return;
        }
        // The ID goes into a local first; the public result fields stay as they were if AddUser
        // refuses.
        long id = 0;
        if (const Result r = AddUser(c, name, m_parentID, txtPwdNew->Text(), &id); !r) {
            ui::MsgBox(r.reason.isEmpty() ? QStringLiteral("用户不能增加！") : r.reason, ui::vbExclamation);
            txtUserName->SetFocus();
            return;
        }
        mstrUserName = name;
        mlngUserID = id;
        ModalResult = 1;
        Unload();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdOk_Click"));
    }
}

void dlgAddUser::cmdCancel_Click()
{
    ModalResult = 2;
    Unload();
}
