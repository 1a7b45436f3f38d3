#pragma once
// The permission editor: on the left the subjects (users under their user
// groups, or the permission groups), in the middle the report tree, on the
// right the role tree and the rights grid with one check column per right.
// A click on a subject loads its rights; Save writes the grid and the report
// ticks back in one transaction and rebuilds the operator's rights cache.
//
// The group-rights mode (SetGroupSet before Show) shows the groups of a
// grouped table in the middle tree instead of the reports: its checks are
// the groups the clicked user may see. The mode ends when the form unloads.
//
// The form is one shared instance (instance()). Its database work runs on
// the open account set (gDbAdo), the report tree on the system database.
#include "platform/forms/Form.h"
#include <QString>
#include <memory>

namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

// One function row of the rights grid: the subject's rights record.
struct clsPermRow {
    long UserID = 0;
    QString RoleID;     // Sys_Roles.ID
    QString PermString; // the letters
    long MsgID = 0;     // the object (Sys_Roles.Code)
};

class dlgPerm : public forms::Form {
    Q_OBJECT
public:
    explicit dlgPerm(QWidget* parent = nullptr);
    ~dlgPerm() override;

    // The shared instance, made on first use.
    static dlgPerm* instance();

    // The type code of the setting "TypeCode" (default strKey); nothing in
    // the form reads it or the database object.
    void Init(const QString& strKey, db::Connection* c = nullptr);
    // Enters the group-rights mode for a group table (before Show).
    void SetGroupSet(const QString& strGroupName);
    // Ticks or clears many cells: "selall", "unselall", "unsel" (grid and
    // report tree), "selrow", "unselrow" (the current grid row).
    void SelectPerm(const QString& sSelType);
    // Deletes the selected node's row of the tree's table after the
    // operator confirmed it (a user's rights rows go with it); members of
    // strRelTblName move to group 1.
    void UserDel(tree::TreeModel* treeIndex, db::Connection* c, const QString& strRelTblName, bool bAllow);

    // Loading and saving of the shown subject's rights.
    void LoadPerm();
    void LoadUserRptPerm();
    void SavePermission();

    // The commands of the right-button menus and of the command handler
    // (5-8 grid selections, 1035-1042 user tree, 11-14 templates and copy).
    void PopupCommand(int id);
    // Builds and shows the menu of a kind (1 rights grid, 0 user tree).
    void ShowPopupMenu(int lType);

    QString mstrCurTypeCode;

    tree::TreeModel* treeUser = nullptr;
    tree::TreeModel* treeRole = nullptr;
    tree::TreeModel* treeRpt = nullptr;
    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;
    cmdbars::Toolbar* tblSel = nullptr;
    forms::CheckBox* chkUserPermGorup = nullptr;
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;

    long CurUserID() const { return mlngCurUserID; }
    long CurRoleID() const { return mlngCurRoleID; }
    long GroupMode() const { return mlngGroupMode; }
    // The function row data of a grid row (null for the header and the select-all row).
    std::shared_ptr<clsPermRow> RowPerm(int row) const;

    // Tree and grid events, as the models raise them.
    void treeUser_NodeClick(const tree::Node& node);
    void treeRole_NodeClick(const tree::Node& node);
    void treeUser_Expand(const tree::Node& node);
    void treeRole_Expand(const tree::Node& node);
    void treeRpt_Expand(const tree::Node& node);
    void treeRole_NodeCheck(const tree::Node& node);
    void treeRpt_NodeCheck(const tree::Node& node);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void chkUserPermGorup_Click();
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tblSel_ButtonClick(cmdbars::ToolbarButton* button);
    void treeUser_MouseDown(int button, int shift, double x, double y);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void ProcUserAdd(tree::TreeModel* t, int lMode);
    // A group added to the user tree is selected: its rights come on show.
    void AddGroup();
    void ProcEditPwd();
    void ProcPermCopyPaste(int lTemp, int lChoose);
    void ProcPermCopyGroup();
    // The checks shared by the template and copy commands; false after its message.
    bool CheckUserSelection();
    void LoadPermByRoleID(long headingID, int depth);
    void AddFunctionRow(const QString& roleID, const QString& code, const QString& name, const QString& perm);
    long RightsID(QString* authName, long* temp) const;
    void ReloadGrid();
    void LayoutControls();
    int FirstDataRow() const;

    long mlngCurUserID = -1;
    QString mstrCurUserName;
    long mlngCurRoleID = 0;
    long mlngGroupMode = 0;
    long mlngGroupRoleBase = 0;
    QString mstrRptTable = QStringLiteral("Anly_");
    db::Connection* m_db = nullptr;

    tree::TreeView* m_userView = nullptr;
    tree::TreeView* m_roleView = nullptr;
    tree::TreeView* m_rptView = nullptr;
    grid::GridView* m_gridView = nullptr;
    forms::Control* m_userCtl = nullptr;
    forms::Control* m_roleCtl = nullptr;
    forms::Control* m_rptCtl = nullptr;
    forms::Control* m_gridCtl = nullptr;
    forms::Control* m_topCtl = nullptr;
    forms::Control* m_selCtl = nullptr;
    bool m_rightCollapsed = false;
};
