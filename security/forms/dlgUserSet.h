#pragma once
// A simple list of the users of Sys_Users (list name and grade) with add,
// delete and change-password buttons. Init takes the connection; the list is
// read when the window loads. 删除用户 deletes every row of the current
// row's list name at once, without asking.
#include "platform/forms/Form.h"

namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }

class dlgUserSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgUserSet(QWidget* parent = nullptr);

    void Init(db::Connection* conn);

    long Modal = 0;
    db::Connection* gDbAdo = nullptr;

    grid::GridModel* grdUser = nullptr;
    forms::CommandButton* cmdAddUser = nullptr;
    forms::CommandButton* cmdDelUser = nullptr;
    forms::CommandButton* cmdEditPwd = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmdAddUser_Click();
    void cmdDelUser_Click();
    void cmdEditPwd_Click();
    bool HasCurrentRow() const;

    grid::GridView* m_view = nullptr;
};
