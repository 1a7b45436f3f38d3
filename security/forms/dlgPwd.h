#pragma once
// Changes one user's password. Init takes the connection, the user and
// whether the old password is asked (0) or not (1, an administrator changing
// another user's). OK: the old password must match when asked, the new one
// and its check must be the same (both compared trimmed); the trimmed new
// password is stored encoded (an empty one removes the password), the dialog
// closes and says "修改密码成功！". A user that is not in the table is refused
// with a message and nothing is written. ModalResult: 1 saved, 0 closed
// without saving.
#include "platform/forms/Form.h"

namespace db { class Connection; }

class dlgPwd : public forms::Form {
    Q_OBJECT
public:
    explicit dlgPwd(QWidget* parent = nullptr);

    void Init(db::Connection* conn, const QString& strUsrName, long lPermType);

    long ModalResult = 0;
    db::Connection* mDbAdo = nullptr;
    QString mstrUserName;
    QString mstrPwd;
    long mlngPermType = 0;

    forms::TextBox* txtPwdOld = nullptr;
    forms::TextBox* txtPwdNew = nullptr;
    forms::TextBox* txtPwdCheck = nullptr;
    forms::Label* lblNote = nullptr;
    forms::Label* lblNote2 = nullptr;
    forms::CommandButton* cmdOk = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void cmdOk_Click();
    void cmdCancel_Click();
};
