/*
 * Builds the password window in code and, on OK, checks the boxes and stores the new password.
 * Init has to run before the window is shown, because the load handler takes the caption and the
 * second note from the user name and the permission type. The OK handler reads the stored password
 * through ReadUserPwd, compares the texts and writes through SetUserPwd; a refusal at one of these
 * steps shows a message and leaves the window open for another try.
 */
#include "security/forms/dlgPwd.h"
#include "core/ErrorLog.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Users.h"

dlgPwd::dlgPwd(QWidget* parent) : forms::Form(QStringLiteral("dlgPwd"), parent)
{
    SetCaption(QStringLiteral("修改密码"));
    Move(0, 0, 4800, 3300);
    // box holds the address of the member pointer, so the loop below fills txtPwdOld, txtPwdNew
    // and txtPwdCheck itself.
    struct Row { const char* label; const char* name; forms::TextBox** box; };
    const Row rows[] = {
        {"原  密  码", "txtPwdOld", &txtPwdOld},
        {"新  密  码", "txtPwdNew", &txtPwdNew},
        {"确认新密码", "txtPwdCheck", &txtPwdCheck},
    };
    int top = 240;
    for (const Row& r : rows) {
        // mid(3) drops the "txt" of the box name: txtPwdOld gets the label lblPwdOld.
        auto* l = Create<forms::Label>(QStringLiteral("lbl") + QString::fromUtf8(r.name).mid(3));
        l->SetCaption(QString::fromUtf8(r.label));
        l->Move(240, top + 40, 1100, 300);
        *r.box = Create<forms::TextBox>(QString::fromUtf8(r.name));
        (*r.box)->Move(1400, top, 3000, 330);
        (*r.box)->SetPasswordChar(QStringLiteral("*"));
        top += 450;
    }
    // After three rows top is 240 + 3 * 450 = 1590; the notes and buttons are placed from there.
    lblNote = Create<forms::Label>(QStringLiteral("lblNote"));
    lblNote->SetCaption(QStringLiteral("原密码为当前用户登陆密码，如果输入的新密码为空，则表示取消密码"));
    lblNote->Move(240, top, 4300, 480);
    lblNote2 = Create<forms::Label>(QStringLiteral("lblNote2"));
    lblNote2->SetCaption(QStringLiteral("对于具有用户设置管理员权限的无需输入原密码"));
    lblNote2->Move(240, top + 500, 4300, 300);
    cmdOk = Create<forms::CommandButton>(QStringLiteral("cmdOk"));
    cmdOk->SetCaption(QStringLiteral("确定"));
    cmdOk->SetDefault(true);
    cmdOk->Move(1900, top + 900, 1200, 400);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3200, top + 900, 1200, 400);

    connect(this, &forms::Form::LoadEvent, this, &dlgPwd::Form_Load);
    connect(cmdOk, &forms::Control::Click, this, &dlgPwd::cmdOk_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgPwd::cmdCancel_Click);
}

void dlgPwd::Init(db::Connection* conn, const QString& strUsrName, long lPermType)
{
    mDbAdo = conn;
    mstrUserName = strUsrName;
    mlngPermType = lPermType;
}

void dlgPwd::Form_Load()
{
    SetCaption(QStringLiteral("修改密码") + mstrUserName);
    lblNote2->SetVisible(mlngPermType == 1);
}

void dlgPwd::cmdOk_Click()
{
    try {
        // Read again at each press and for both permission types, so a user that cannot be read is
        // refused before the boxes are looked at.
        QString stored;
        if (const Result r = ReadUserPwd(mDbAdo, mstrUserName, &stored); !r) {
            ui::MsgBox(r.reason.isEmpty() ? QStringLiteral("修改密码失败！") : r.reason, ui::vbExclamation);
            return;
        }
        mstrPwd = stored;
        if (mlngPermType == 0 && txtPwdOld->Text().trimmed() != mstrPwd) {
            ui::MsgBox(QStringLiteral("原密码不正确！"), ui::vbExclamation);
            return;
        }
        const QString pwdNew = txtPwdNew->Text().trimmed();
        // Two empty boxes are equal and pass, which is how a password gets removed.
        if (pwdNew != txtPwdCheck->Text().trimmed()) {
            ui::MsgBox(QStringLiteral("校验密码必须和新密码一致！"), ui::vbExclamation);
            txtPwdCheck->SetFocus();
            return;
        }
        if (const Result r = SetUserPwd(mDbAdo, mstrUserName, pwdNew); !r) {
            ui::MsgBox(QStringLiteral("修改密码失败！") + r.reason, ui::vbExclamation);
            return;
        }
        mstrPwd = pwdNew;
        // Set before Unload, so the result is in place when the window closes; the success box
        // then appears with the dialog already gone.
        ModalResult = 1;
        Unload();
        ui::MsgBox(QStringLiteral("修改密码成功！"), ui::vbInformation);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdOk_Click"));
    }
}

void dlgPwd::cmdCancel_Click()
{
    Unload();
}
