#pragma once
// The login dialog: checks an operator's name and password against Sys_Users
// of the account set just connected and hands the identity back to its
// opener through public fields. It remembers, per operating-system user, the
// last user name, the remember-password choice, the remembered passwords and
// whether the user list is read from the account set.
#include "core/Session.h"
#include "platform/forms/Form.h"
#include <QString>

namespace db { class Connection; }

class frmLogin : public forms::Form {
    Q_OBJECT
public:
    // The account-set connection the dialog checks against (not owned); null
    // takes the run's open account set.
    explicit frmLogin(db::Connection* accountSet = nullptr, QWidget* parent = nullptr);

    // Public fields read by the opener after the dialog closed.
    int Modal = 0;           // 1 logged in, 2 cancelled, 0 closed otherwise
    QString mlngLoginID;     // Sys_Users.ID as text
    QString mstrUserName;    // the user's name as stored (typed, trimmed, in any letter case)
    QString mstrUserPwd;     // the password, trimmed

    // Controls.
    forms::PictureBox* picBanner = nullptr; // the program's icon and title across the top
    forms::Label* lblNote = nullptr;
    forms::ComboBox* cmbUserID = nullptr;
    forms::TextBox* txtPwd = nullptr;
    forms::CheckBox* chkLoadDB = nullptr;
    forms::CheckBox* chkIsSave = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::ComboBox* cmbBranch = nullptr;
    forms::Label* lblBranch = nullptr;

    db::Connection* Connection() const;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void chkLoadDB_Click();
    void cmbUserID_Click();
    void cmbUserID_Validate(bool& cancel);
    void cmdOK_Click();
    void cmdCancel_Click();
    void FillUserList();
    QString WinKey(const QString& name) const;

    db::Connection* m_db = nullptr;
    bool m_loaded = false;
};

// Shows the login dialog modally over the main window on an account set.
// On a confirmed login hands the identity to the session (LoginUser()) and
// returns true.
bool ShowLogin(db::Connection* accountSet = nullptr);
