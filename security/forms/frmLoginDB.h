#pragma once
// The server connection settings dialog: server, login, password and the
// project database. OK writes section DBSet of SysInfo.ini, reads it back into
// the run's connection settings and hides the window (the opener reads the
// boxes and unloads it); Cancel unloads it. Modal: 1 OK, 2 Cancel.
#include "platform/forms/Form.h"

namespace db { class Connection; }

class frmLoginDB : public forms::Form {
    Q_OBJECT
public:
    explicit frmLoginDB(QWidget* parent = nullptr);

    // Takes the connection's source, user, password and database name as the
    // starting texts of the four boxes (shown when the window loads).
    void Init(db::Connection* conn);

    int Modal = 0;

    forms::TextBox* txtServer = nullptr;
    forms::TextBox* txtUserName = nullptr;
    forms::TextBox* txtPwd = nullptr;
    forms::TextBox* txtDBName = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();

    QString m_server, m_user, m_pwd, m_dbName;
};
