/*
 * Lists the users in a grid and opens the dialogs that add a user or change a password, while
 * deleting is done directly. Init hands over the connection that the load handler and the three
 * buttons use, so it comes before the window is shown. After the first load the list is not read
 * again: an added user is appended and a deleted one removed in the grid itself.
 */
#include "security/forms/dlgUserSet.h"
#include "core/ErrorLog.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Users.h"
#include "security/forms/dlgAddUser.h"
#include "security/forms/dlgPwd.h"

dlgUserSet::dlgUserSet(QWidget* parent) : forms::Form(QStringLiteral("dlgUserSet"), parent)
{
    SetCaption(QStringLiteral("用户设置"));
    Move(0, 0, 6600, 4800);
    grdUser = new grid::GridModel(this);
    m_view = new grid::GridView(grdUser);
    m_view->setGeometry(8, 8, 300, 290);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdUser"), m_view, grdUser);
    // Three columns: a narrow fixed one, the name and the grade. SetRows(1) leaves just the
    // heading row.
    grdUser->SetCols(3);
    grdUser->SetFixedCols(1);
    grdUser->SetRows(1);
    grdUser->SetColWidth(0, 255);
    grdUser->SetColKey(1, QStringLiteral("UserName"));
    grdUser->SetTextMatrix(0, 1, QStringLiteral("用户名"));
    grdUser->SetColWidth(1, 2000);
    grdUser->SetColKey(2, QStringLiteral("Grade"));
    grdUser->SetTextMatrix(0, 2, QStringLiteral("用户级别"));
    grdUser->SetColWidth(2, 1500);
    // button points at the member, so the loop below both creates each button and stores it in the
    // class.
    struct Btn { const char* caption; const char* name; forms::CommandButton** button; int top; };
    const Btn buttons[] = {
        {"增加用户", "cmdAddUser", &cmdAddUser, 120},
        {"删除用户", "cmdDelUser", &cmdDelUser, 620},
        {"修改密码", "cmdEditPwd", &cmdEditPwd, 1120},
        {"关闭", "cmdCancel", &cmdCancel, 3900},
    };
    for (const Btn& b : buttons) {
        *b.button = Create<forms::CommandButton>(QString::fromUtf8(b.name));
        (*b.button)->SetCaption(QString::fromUtf8(b.caption));
        (*b.button)->Move(5000, b.top, 1300, 400);
    }
    cmdCancel->SetCancel(true);

    connect(this, &forms::Form::LoadEvent, this, &dlgUserSet::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgUserSet::Form_Unload);
    connect(cmdAddUser, &forms::Control::Click, this, &dlgUserSet::cmdAddUser_Click);
    connect(cmdDelUser, &forms::Control::Click, this, &dlgUserSet::cmdDelUser_Click);
    connect(cmdEditPwd, &forms::Control::Click, this, &dlgUserSet::cmdEditPwd_Click);
    connect(cmdCancel, &forms::Control::Click, this, [this] { Unload(); });
}

// Sets the member gDbAdo, which inside this class hides the session function gDbAdo() that other
// dialogs call.
void dlgUserSet::Init(db::Connection* conn) { gDbAdo = conn; }

void dlgUserSet::Form_Load()
{
    // Maps the stored grade to a shown text: a cell holding 0 reads 超级用户, one holding 1 reads
    // 浏览用户. The cells must therefore be given the number, as here and in cmdAddUser_Click.
    grdUser->SetColComboList(2, QStringLiteral("#0;超级用户|#1;浏览用户"));
    grdUser->SetRows(grdUser->FixedRows());
    QList<UserListRow> rows;
    LoadUserList(gDbAdo, &rows); // a list that cannot be read stays empty
    for (const UserListRow& u : rows) {
        const int r = grdUser->AddItem();
        grdUser->SetTextMatrix(r, 1, u.UserName);
        grdUser->SetTextMatrix(r, 2, u.Grade);
    }
}

void dlgUserSet::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

// False on a heading row, when no row is current and when the list is empty: with one fixed row
// and Rows() at 1 no index passes both tests.
bool dlgUserSet::HasCurrentRow() const
{
    return grdUser->Row() >= grdUser->FixedRows() && grdUser->Row() < grdUser->Rows();
}

void dlgUserSet::cmdAddUser_Click()
{
    dlgAddUser dlg;
    dlg.SetConnection(gDbAdo);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.ModalResult == 1) {
        const int r = grdUser->AddItem();
        grdUser->SetTextMatrix(r, 1, dlg.mstrUserName);
        grdUser->SetTextMatrix(r, 2, QString::number(dlg.mlngGrade));
    }
}

void dlgUserSet::cmdDelUser_Click()
{
    if (!HasCurrentRow()) {
        ui::MsgBox(QStringLiteral("请选中删除的用户！"), ui::vbExclamation);
        return;
    }
    const int r = grdUser->Row();
    // The row leaves the grid only when the delete succeeded, so a user that is still stored stays
    // in the list.
    if (DeleteUserByUserName(gDbAdo, grdUser->TextMatrix(r, 1)))
        grdUser->RemoveItem(r);
}

void dlgUserSet::cmdEditPwd_Click()
{
    if (!HasCurrentRow()) {
        ui::MsgBox(QStringLiteral("还未选择用户，请选择用户！"), ui::vbExclamation);
        return;
    }
    dlgPwd dlg;
    // Type 0: the old password is asked, unlike in PermEditPassword, which passes 1. The result is
    // not looked at because the grid shows nothing of the password.
    dlg.Init(gDbAdo, grdUser->TextMatrix(grdUser->Row(), 1), 0);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
}
