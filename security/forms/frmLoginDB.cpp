/*
 * Edits the four values that reach the database server, tries them on request and writes them to
 * the system ini file. Init or InitEx stores the starting values in members, and the load handler
 * copies them into the boxes, so either one must run before the window loads. From then on only
 * the boxes count: the test and the save both read them and never the members. Apply and OK share
 * SaveDBSetting, and Modal tells the opener how the window ended.
 */
#include "security/forms/frmLoginDB.h"
#include "core/ErrorLog.h"
#include "core/Passwords.h"
#include "core/System.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

frmLoginDB::frmLoginDB(QWidget* parent) : forms::Form(QStringLiteral("frmLoginDB"), parent)
{
    SetCaption(QStringLiteral("数据库连接设置"));
    Move(0, 0, 6300, 5100);
    Frame1 = Create<forms::Frame>(QStringLiteral("Frame1"));
    Frame1->SetCaption(QStringLiteral("数据库连接设置"));
    Frame1->Move(120, 120, 6000, 4200);
    // box is the address of a member pointer; the loop creates each text box inside Frame1 and
    // stores it there.
    struct Row { const char* label; const char* labelName; const char* name; forms::TextBox** box; };
    const Row rows[] = {
        {"数据库服务器:", "Label1", "txtServer", &txtServer},
        {"用户名：", "lblUserName", "txtUserName", &txtUserName},
        {"密码：", "lblPwd", "txtPwd", &txtPwd},
        {"数据库：", "lblDBName", "txtDBName", &txtDBName},
    };
    int top = 330;
    for (const Row& r : rows) {
        auto* l = Create<forms::Label>(QString::fromUtf8(r.labelName), Frame1);
        l->SetCaption(QString::fromUtf8(r.label));
        l->Move(180, top + 40, 1400, 300);
        *r.box = Create<forms::TextBox>(QString::fromUtf8(r.name), Frame1);
        (*r.box)->Move(1650, top, 4100, 330);
        top += 450;
    }
    // Done after the loop because the rows are built alike and only this box hides its text. By
    // now top is 330 + 4 * 450 = 2130, where the two notes begin.
    txtPwd->SetPasswordChar(QStringLiteral("*"));
    Label2 = Create<forms::Label>(QStringLiteral("Label2"), Frame1);
    Label2->SetCaption(QStringLiteral("数据库是缺省的工程项目库名称，建议不要随便修改，按缺省即可"));
    Label2->Move(180, top, 5600, 480);
    lblMsg = Create<forms::Label>(QStringLiteral("lblMsg"), Frame1);
    lblMsg->SetCaption(QStringLiteral("说明：数据库服务器填写运行PostgreSQL数据库服务器的机器名称或者IP地址（可带端口，如 192.168.1.10:5432），用户名和密码填写登录该数据库服务器的用户名及密码"));
    lblMsg->Move(180, top + 520, 5600, 1000);
    struct Btn { const char* caption; const char* name; forms::CommandButton** button; int left; };
    const Btn buttons[] = {
        {"测试连接", "cmdTest", &cmdTest, 120},
        {"应用(&A)", "cmdApply", &cmdApply, 1750},
        {"确  定", "cmdOK", &cmdOK, 3300},
        {"取  消", "cmdCancel", &cmdCancel, 4850},
    };
    for (const Btn& b : buttons) {
        *b.button = Create<forms::CommandButton>(QString::fromUtf8(b.name));
        (*b.button)->SetCaption(QString::fromUtf8(b.caption));
        (*b.button)->Move(b.left, 4450, 1300, 420);
    }
    cmdOK->SetDefault(true);
    cmdCancel->SetCancel(true);

    connect(this, &forms::Form::LoadEvent, this, &frmLoginDB::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmLoginDB::Form_Unload);
    connect(cmdTest, &forms::Control::Click, this, &frmLoginDB::cmdTest_Click);
    connect(cmdApply, &forms::Control::Click, this, &frmLoginDB::cmdApply_Click);
    connect(cmdOK, &forms::Control::Click, this, &frmLoginDB::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &frmLoginDB::cmdCancel_Click);
}

// Copies the texts and does not keep the connection. A null connection leaves the starting values
// as they were, which for a new dialog means empty boxes.
void frmLoginDB::Init(db::Connection* conn)
{
    if (!conn)
        return;
    m_server = conn->Source();
    m_user = conn->User();
    m_pwd = conn->Password();
    m_dbName = conn->DBName();
}

void frmLoginDB::InitEx(const QString& strServer, const QString& strUser, const QString& strPwd, const QString& strDBName)
{
    m_server = strServer;
    m_user = strUser;
    m_pwd = strPwd;
    m_dbName = strDBName;
}

// The texts are set before the position is restored, so a failure to restore it costs only the
// position.
void frmLoginDB::Form_Load()
{
    txtServer->SetText(m_server);
    txtUserName->SetText(m_user);
    txtPwd->SetText(m_pwd);
    txtDBName->SetText(m_dbName);
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void frmLoginDB::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void frmLoginDB::cmdTest_Click()
{
    try {
        // A connection of its own, so a test with wrong values cannot disturb the one the program
        // is working on.
        db::Connection c;
        c.SetKind(db::KindServer);
        c.SetPassword(txtPwd->Text());
        c.SetUser(txtUserName->Text().trimmed());
        c.SetSource(txtServer->Text());
        c.SetDBName(QString()); // the server's maintenance database
        // Logging in and looking for the project database are two steps, so a wrong server, user
        // or password gives another message than a database that does not exist yet. The first
        // message carries the server's error text.
        if (!c.Open()) {
            ui::MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!错误信息：") + c.LastError(),
                       ui::vbExclamation);
            return;
        }
        if (c.DatabaseExists(txtDBName->Text().trimmed()))
            ui::MsgBox(QStringLiteral("连接服务器和数据库成功!"), ui::vbInformation);
        else
            ui::MsgBox(QStringLiteral("连接服务器成功，但是数据库") + txtDBName->Text() +
                           QStringLiteral("并不存在，建议先创建数据库！"),
                       ui::vbInformation);
        c.Close();
    } catch (...) {
        rt::Err().Clear();
    }
}

// Writes the keys one by one and then reads the section back. An error part way leaves the keys
// written so far, skips the reading and goes to the error log.
void frmLoginDB::SaveDBSetting()
{
    try {
        clsIniFile& ini = gIniSys();
        const QString sec = QStringLiteral("DBSet");
        ini.WriteString(sec, QStringLiteral("DBSource"), txtServer->Text().trimmed());
        ini.WriteString(sec, QStringLiteral("DBUser"), txtUserName->Text().trimmed());
        ini.WriteString(sec, QStringLiteral("DBPwd"), EncodePwd(txtPwd->Text().trimmed()));
        ini.WriteString(sec, QStringLiteral("DBProj"), txtDBName->Text().trimmed());
        // Reads from the file rather than from the boxes, so the settings in use are the trimmed
        // and stored ones.
        ReadDBSetting();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("SaveDBSetting"));
    }
}

// Modal is left alone: Cancel after Apply reports 2 although the applied values stay written.
void frmLoginDB::cmdApply_Click() { SaveDBSetting(); }

void frmLoginDB::cmdOK_Click()
{
    // Hide keeps the window and its boxes alive for the opener, where Cancel's Unload does not.
    Modal = 1;
    SaveDBSetting();
    Hide();
}

void frmLoginDB::cmdCancel_Click()
{
    Modal = 2;
    Unload();
}
