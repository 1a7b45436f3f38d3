#include "security/forms/frmLoginDB.h"
#include "core/ErrorLog.h"
#include "core/Passwords.h"
#include "core/System.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

frmLoginDB::frmLoginDB(QWidget* parent) : forms::Form(QStringLiteral("frmLoginDB"), parent)
{
    SetCaption(QStringLiteral("设置连接数据库服务器 项目库"));
    Move(0, 0, 5400, 3600);
    struct Row { const char* label; const char* name; forms::TextBox** box; };
    const Row rows[] = {
        {"服务器：", "txtServer", &txtServer},
        {"用户名：", "txtUserName", &txtUserName},
        {"密  码：", "txtPwd", &txtPwd},
        {"项目库：", "txtDBName", &txtDBName},
    };
    int top = 300;
    for (const Row& r : rows) {
        auto* l = Create<forms::Label>(QStringLiteral("lbl") + QString::fromUtf8(r.name).mid(3));
        l->SetCaption(QString::fromUtf8(r.label));
        l->Move(300, top + 30, 1100, 300);
        *r.box = Create<forms::TextBox>(QString::fromUtf8(r.name));
        (*r.box)->Move(1450, top, 3400, 330);
        top += 500;
    }
    txtPwd->SetPasswordChar(QStringLiteral("*"));
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&O)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(2300, top + 200, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(3650, top + 200, 1200, 420);

    connect(this, &forms::Form::LoadEvent, this, &frmLoginDB::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmLoginDB::Form_Unload);
    connect(cmdOK, &forms::Control::Click, this, &frmLoginDB::cmdOK_Click);
    connect(cmdCancel, &forms::Control::Click, this, &frmLoginDB::cmdCancel_Click);
}

void frmLoginDB::Init(db::Connection* conn)
{
    if (!conn)
        return;
    m_server = conn->Source();
    m_user = conn->User();
    m_pwd = conn->Password();
    m_dbName = conn->DBName();
}

void frmLoginDB::Form_Load()
{
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
    txtServer->SetText(m_server);
    txtUserName->SetText(m_user);
    txtPwd->SetText(m_pwd);
    txtDBName->SetText(m_dbName);
}

void frmLoginDB::Form_Unload(int&)
{
    try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
}

void frmLoginDB::cmdOK_Click()
{
    try {
        Modal = 1;
        clsIniFile& ini = gIniSys();
        const QString sec = QStringLiteral("DBSet");
        ini.WriteString(sec, QStringLiteral("DBSource"), txtServer->Text());
        ini.WriteString(sec, QStringLiteral("DBUser"), txtUserName->Text());
        ini.WriteString(sec, QStringLiteral("DBPwd"), EncodePwd(txtPwd->Text().trimmed()));
        ini.WriteString(sec, QStringLiteral("DBProj"), txtDBName->Text());
        ReadDBSetting();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdOK_Click"));
    }
    Hide();
}

void frmLoginDB::cmdCancel_Click()
{
    Modal = 2;
    Unload();
}
