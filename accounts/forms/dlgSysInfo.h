#pragma once
// The company information of the open account set: the rows of Sys_Info
// (code, caption, content) in one grid with a tool bar. Edits, new rows and
// deleted rows stay in the grid until 保存 stores them (SaveSysInfo, in one
// transaction); 取消 discards them after asking, and closing the dialog with
// unsaved changes asks whether to store them (yes stores, no discards,
// cancel keeps the dialog open). System rows (IsOrg) cannot be deleted and
// keep their codes.
#include "accounts/SysInfo.h"
#include "platform/forms/Form.h"
#include <QHash>
#include <QList>

namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgSysInfo : public forms::Form {
    Q_OBJECT
public:
    // The one shared instance.
    static dlgSysInfo* instance();

    explicit dlgSysInfo(QWidget* parent = nullptr);
    ~dlgSysInfo() override;

    void Init(long lGridType);
    void SetMsgID(long lMsgID);
    long MsgID() const { return m_msgID; }
    // Fills the grid from Sys_Info.
    void LoadSysInfo();
    // The account-set connection (not owned); null takes the run's open set.
    void SetConnection(db::Connection* c) { m_db = c; }
    db::Connection* Connection() const;

    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;

    // Tool-bar command by key (compared in lower case) and pop-up menu entry (1 add, 2 delete, 3 export).
    void RunCommand(const QString& key);
    void PopupCommand(int id);
    // Whether the grid takes edits at all (false when the user has no edit right).
    bool GridEditable() const;
    // The changes made in the grid since it was loaded or saved.
    SysInfoChanges PendingChanges() const;
    bool IsDirty() const { return !PendingChanges().isEmpty(); }
    // 保存: stores the pending changes and loads the stored rows; false (the
    // reason shown, the edits kept) when they could not be stored.
    bool SaveChanges();

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_QueryUnload(int& cancel, int unloadMode);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void ProcAddCLInfo();
    void ProcDelCLInfo();
    void ProcEditCell();
    void ProcCancel();
    void PrintSysInfo();
    void FinishOpenEdit();
    void ExportSysInfo();
    bool IsSystemRow(int row) const;
    void ShowPopupMenu();

    db::Connection* m_db = nullptr;
    long m_msgID = 0;
    long m_gridType = 0;
    grid::GridView* m_view = nullptr;
    // The rows as loaded, by ID, with the content as the grid shows it.
    QHash<long, SysInfoRow> m_loaded;
    QList<long> m_deleted;
};
