#pragma once
// Adds a user with a name and a password under a parent node of the user
// tree (Init). OK: the name is trimmed once and that text is both checked
// against the names taken (any letter case) and stored; an empty name is
// refused; the password and its check must be the same (trimmed). The new
// row gets the next ID, the name, the parent and the encoded password.
// ModalResult: 1 added (mlngUserID, mstrUserName), 2 cancelled, 0 closed.
#include "platform/forms/Form.h"

namespace db { class Connection; }

class dlgAddUser : public forms::Form {
    Q_OBJECT
public:
    explicit dlgAddUser(QWidget* parent = nullptr);

    void Init(long lParentID);
    // The account-set connection (not owned); null takes the run's open set.
    void SetConnection(db::Connection* c) { m_db = c; }

    long ModalResult = 0;
    QString mstrUserName;
    long mlngUserID = 0;
    QString mstrPwd;
    long mlngGrade = 0;

    forms::TextBox* txtUserName = nullptr;
    forms::TextBox* txtPwdNew = nullptr;
    forms::TextBox* txtPwdCheck = nullptr;
    forms::CommandButton* cmdOk = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdOk_Click();
    void cmdCancel_Click();

    long m_parentID = 0;
    const QString m_tableName = QStringLiteral("Sys_Users");
    db::Connection* m_db = nullptr;
};
