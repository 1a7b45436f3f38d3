#include "accounts/forms/dlgLogin.h"
#include "accounts/SysLock.h"
#include "accounts/DbOpen.h"
#include "accounts/LoginLog.h"
#include "controls/ComboList.h"
#include "core/ErrorLog.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/System.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "security/Users.h"
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>

namespace {
const QString UserListSql = QStringLiteral("Select * From Sys_Users Where 1=1  Order By OrderNo");

int RegInt(const QString& name, int def)
{
    bool ok = false;
    const int v = GetRegSetting(name, def).toString().trimmed().toInt(&ok);
    return ok ? v : def;
}
// The banner across the top of the dialog: the program's icon and title on a
// band of colour, the size of the picture box.
QImage BannerImage(int width, int height, const QString& title)
{
    QImage img(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient band(0, 0, img.width(), 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    band.setColorAt(1, QColor(0x7f, 0xa9, 0xdc));
    p.fillRect(img.rect(), band);
    int left = 12;
    const int side = qMax(0, img.height() - 10);
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull() && side > 0) {
        icon.paint(&p, QRect(left, (img.height() - side) / 2, side, side));
        left += side + 10;
    }
    QFont font = p.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 1.3 : 12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(left, 0, img.width() - left - 8, img.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    return img;
}
} // namespace


frmLogin::frmLogin(db::Connection* accountSet, QWidget* parent)
    : forms::Form(QStringLiteral("frmLogin"), parent), m_db(accountSet)
{
    SetCaption(QStringLiteral("登录"));
    Move(0, 0, 5600, 3900);
    picBanner = Create<forms::PictureBox>(QStringLiteral("picBanner"));
    picBanner->Move(0, 0, 5600, 600);
    lblNote = Create<forms::Label>(QStringLiteral("lblNote"));
    lblNote->SetCaption(QStringLiteral("请输入用户名和密码，第一次登录用户名Admin，密码为空"));
    lblNote->Move(240, 700, 5100, 300);
    auto* l1 = Create<forms::Label>(QStringLiteral("lblUser"));
    l1->SetCaption(QStringLiteral("用户名："));
    l1->Move(480, 1150, 1000, 300);
    cmbUserID = Create<forms::ComboBox>(QStringLiteral("cmbUserID"));
    cmbUserID->Move(1500, 1100, 3000, 330);
    auto* l2 = Create<forms::Label>(QStringLiteral("lblPwd"));
    l2->SetCaption(QStringLiteral("密  码："));
    l2->Move(480, 1600, 1000, 300);
    txtPwd = Create<forms::TextBox>(QStringLiteral("txtPwd"));
    txtPwd->SetPasswordChar(QStringLiteral("*"));
    txtPwd->Move(1500, 1550, 3000, 330);
    lblBranch = Create<forms::Label>(QStringLiteral("lblBranch"));
    lblBranch->SetCaption(QStringLiteral("分支机构："));
    lblBranch->Move(480, 2050, 1000, 300);
    cmbBranch = Create<forms::ComboBox>(QStringLiteral("cmbBranch"));
    cmbBranch->Move(1500, 2000, 3000, 330);
    chkLoadDB = Create<forms::CheckBox>(QStringLiteral("chkLoadDB"));
    chkLoadDB->SetCaption(QStringLiteral("从帐套中读用户名"));
    chkLoadDB->Move(1500, 2450, 1900, 300);
    chkIsSave = Create<forms::CheckBox>(QStringLiteral("chkIsSave"));
    chkIsSave->SetCaption(QStringLiteral("记住密码"));
    chkIsSave->Move(3450, 2450, 2000, 300);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&Y)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(1900, 2950, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3300, 2950, 1200, 420);

    connect(this, &forms::Form::LoadEvent, this, &frmLogin::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmLogin::Form_Unload);
    connect(chkLoadDB, &forms::Control::Click, this, &frmLogin::chkLoadDB_Click);
    connect(cmbUserID, &forms::Control::Click, this, &frmLogin::cmbUserID_Click);
    connect(cmbUserID, &forms::Control::Validate, this, &frmLogin::cmbUserID_Validate);
    connect(cmdOK, &forms::Control::Click, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &frmLogin::cmdCancel_Click);
}

db::Connection* frmLogin::Connection() const { return m_db ? m_db : gDbAdo(); }

QString frmLogin::WinKey(const QString& name) const { return Start().WinUserName + name; }

void frmLogin::FillUserList()
{
    db::Connection* c = Connection();
    if (!c)
        return;
    const int before = cmbUserID->ListCount();
    LoadComboListBySql(cmbUserID, c, UserListSql, QStringLiteral("Name"), QString(), true);
    // Group rows are no users: they stay out of the list.
    db::RecordsetPtr groups = c->OpenRecordset(QStringLiteral("Select ID From Sys_Users Where IsGroup=1"), 300);
    QSet<int> ids;
    for (; groups && !groups->Eof(); groups->MoveNext())
        ids.insert(int(rt::Val(groups->Text(QStringLiteral("ID")))));
    for (int i = cmbUserID->ListCount() - 1; i >= before; --i)
        if (ids.contains(cmbUserID->ItemData(i)))
            cmbUserID->RemoveItem(i);
}

void frmLogin::Form_Load()
{
    // Each step goes on when one fails.
    m_loaded = false;
    Modal = 0;
    mlngLoginID.clear();
    mstrUserName.clear();
    mstrUserPwd.clear();
    picBanner->SetPicture(BannerImage(ui::ToPixels(picBanner->Width()), ui::ToPixels(picBanner->Height()), rt::App().Title));
    try { LoadFormPos(this); } catch (...) {}
    try { chkLoadDB->SetValue(RegInt(WinKey(QStringLiteral("chkLoadDB")), 1) ? 1 : 0); } catch (...) {}
    cmbBranch->SetVisible(false);
    lblBranch->SetVisible(false);
    try {
        if (chkLoadDB->Value() == forms::CheckBox::vbChecked) {
            FillUserList();
            if (cmbUserID->ListCount() == 0 && Connection())
                Connection()->TryExecute(QStringLiteral("alter table Sys_Users add IsGroup int Default(0)"));
        } else {
            LoadCmbHistory(this, cmbUserID);
        }
    } catch (...) {}
    try { cmbUserID->SetText(GetRegSetting(WinKey(QStringLiteral("UserName")), QStringLiteral("Admin")).toString()); } catch (...) {}
    try { chkIsSave->SetValue(RegInt(WinKey(QStringLiteral("IsSave")), 1) ? 1 : 0); } catch (...) {}
    try { cmbBranch->SetText(GetRegSetting(WinKey(QStringLiteral("Branch")), QStringLiteral("总部")).toString()); } catch (...) {}
    try {
        if (chkIsSave->Value() == forms::CheckBox::vbChecked)
            txtPwd->SetText(DecodePwd(GetRegSetting(WinKey(QStringLiteral("UserPwd")) + cmbUserID->Text(), QString()).toString()));
    } catch (...) {}
    rt::Err().Clear();
    m_loaded = true;
}

void frmLogin::chkLoadDB_Click()
{
    if (!m_loaded)
        return;
    try {
        if (chkLoadDB->Value() == forms::CheckBox::vbChecked) {
            forms::WaitCursor wait;
            FillUserList();
        } else {
            cmbUserID->Clear();
            LoadCmbHistory(this, cmbUserID);
        }
        cmbUserID->SetText(GetRegSetting(WinKey(QStringLiteral("UserName")), QStringLiteral("Admin")).toString());
    } catch (...) {
        rt::Err().Clear();
    }
}

void frmLogin::cmbUserID_Click()
{
    if (chkIsSave->Value() == forms::CheckBox::vbChecked)
        txtPwd->SetText(DecodePwd(GetRegSetting(WinKey(QStringLiteral("UserPwd")) + cmbUserID->Text(), QString()).toString()));
}

void frmLogin::cmbUserID_Validate(bool&)
{
    AddToComboBoxList(cmbUserID, cmbUserID->Text());
}

void frmLogin::cmdOK_Click()
{
    const QString name = cmbUserID->Text().trimmed();
    const QString pwd = txtPwd->Text().trimmed();
    // The rows are read whole and the name matched here, by one rule on both
    // database kinds (their engines compare letter case differently).
    const QString sql = QStringLiteral("Select * From Sys_Users Order By ID");
    try {
        db::Connection* c = Connection();
        db::RecordsetPtr rs = c ? c->OpenRecordset(sql, 300) : nullptr;
        if (!rs) {
            ui::MsgBox(QStringLiteral("目标数据库") + (c ? c->Source() : QString()) +
                           QStringLiteral("不可能不是一个正确的数据库！请连写管理员！"),
                       ui::vbExclamation);
            return;
        }
        // A group row is no user one can log in as.
        const bool hasGroupFlag = rs->HasField(QStringLiteral("IsGroup"));
        QStringList names, pwds, ids;
        for (; !rs->Eof(); rs->MoveNext()) {
            if (hasGroupFlag && rt::Val(rs->Text(QStringLiteral("IsGroup"))) != 0)
                continue;
            if (rs->IsNull(QStringLiteral("Name")))
                continue; // a row without a name is no one's: no typed name stands for it
            names << rs->Text(QStringLiteral("Name"));
            pwds << rs->Text(QStringLiteral("Pwd"));
            ids << rs->Text(QStringLiteral("ID"));
        }
        const int row = PickUserName(names, name);
        if (row < 0) {
            ui::MsgBox(QStringLiteral("用户") + name + QStringLiteral("不存在！请重新输入"), ui::vbExclamation);
            return;
        }
        // A stored value that does not decode opens nothing, not even with an empty password.
        if (!PwdMatches(pwds[row], pwd)) {
            ui::MsgBox(QStringLiteral("用户") + name + QStringLiteral("不存在或者密码错误！请重新输入"), ui::vbExclamation);
            return;
        }
        // A locked set lets in only those who hold the right of the lock.
        if (const QString locked = SysLockRefusal(*c, long(rt::Val(ids[row]))); !locked.isEmpty()) {
            ui::MsgBox(locked, ui::vbExclamation);
            return;
        }
        mstrUserName = names[row]; // the user's own name, whatever the case typed
        mstrUserPwd = pwd;
        mlngLoginID = QString::number(qint64(rt::Val(ids[row])));
        LoginUser().BranchName = cmbBranch->Text().trimmed();
        Modal = 1;
        SetLoginResult(mstrUserName, 1, Connection());
        SaveRegSetting(WinKey(QStringLiteral("UserName")), cmbUserID->Text());
        SaveRegSetting(WinKey(QStringLiteral("IsSave")), chkIsSave->Value());
        if (chkIsSave->Value() == forms::CheckBox::vbChecked)
            SaveRegSetting(WinKey(QStringLiteral("UserPwd")) + cmbUserID->Text(), EncodePwd(txtPwd->Text()));
        else
            SaveRegSetting(WinKey(QStringLiteral("UserPwd")) + cmbUserID->Text(), QString());
        Unload();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdOK_Click"), sql);
    }
}

void frmLogin::cmdCancel_Click()
{
    Modal = 2;
    Unload();
}

void frmLogin::Form_Unload(int&)
{
    try {
        SaveRegSetting(WinKey(QStringLiteral("chkLoadDB")), chkLoadDB->Value());
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}

bool ShowLogin(db::Connection* accountSet)
{
    frmLogin dlg(accountSet);
    dlg.Show(forms::vbModal, ui::Ui().Owner());
    if (dlg.Modal != 1)
        return false;
    LoginIdentity id = LoginUser(); // the branch the dialog chose stays
    id.UserName = dlg.mstrUserName;
    id.UserPwd = dlg.mstrUserPwd;
    id.UserID = long(rt::Val(dlg.mlngLoginID));
    CurrentSession().LogIn(id);
    return true;
}
