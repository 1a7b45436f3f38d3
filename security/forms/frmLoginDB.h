#pragma once
// The server connection settings dialog: server, login, password and the
// project database. 测试连接 tries the values against the server's
// maintenance database and says whether the project database is there
// (writes nothing). 应用 writes section DBSet of SysInfo.ini (each value
// trimmed, the password encoded) and reads it back into the run's connection
// settings, as often as it is pressed. OK applies and hides the window (the
// opener reads the boxes and unloads it); Cancel unloads it and writes
// nothing more. Modal: 1 OK, 2 Cancel.
#include "platform/forms/Form.h"

namespace db { class Connection; }

class frmLoginDB : public forms::Form {
    Q_OBJECT
public:
    explicit frmLoginDB(QWidget* parent = nullptr);

    // Takes the connection's source, user, password and database name as the
    // starting texts of the four boxes (shown when the window loads).
    void Init(db::Connection* conn);
    // The same from four texts.
    void InitEx(const QString& strServer, const QString& strUser, const QString& strPwd, const QString& strDBName);

    int Modal = 0;

    forms::Frame* Frame1 = nullptr;
    forms::TextBox* txtServer = nullptr;
    forms::TextBox* txtUserName = nullptr;
    forms::TextBox* txtPwd = nullptr;
    forms::TextBox* txtDBName = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* lblMsg = nullptr;
    forms::CommandButton* cmdTest = nullptr;
    forms::CommandButton* cmdApply = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdTest_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void SaveDBSetting();

    QString m_server, m_user, m_pwd, m_dbName;
};
