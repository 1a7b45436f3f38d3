#pragma once
// The grouped type-list editor ("类型设置"): one entry of TypeList, its
// groups on one side (a grid, or a tree when the display mode is not 0) and
// the items of the current group in an editable grid on the other. Cell
// edits are written at once; a write the database refuses, or a number that
// is none, is told and the cell goes back to what is stored. Groups and
// items are added, deleted and moved with the tool bars and the pop-up
// menus of the grids; nothing is added without a current group. The
// payroll account-set entry (Code "ZTSZ") protects the sheet's own columns
// from deletion and offers the automatic fill of its items.
//
// Rights: every command tests the list maintenance object 1246 (browse at
// load, add, delete, export), the pop-up entries as the tool bar's do.
#include "core/Result.h"
#include "designers/TypeListsEx.h"
#include "platform/forms/Form.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace panes { class ElasticModel; class Elastic; }
namespace cmdbars { class Toolbar; class ToolbarButton; class CommandBars; }
class Services;

class dlgTypeSetEx : public forms::Form {
    Q_OBJECT
public:
    explicit dlgTypeSetEx(QWidget* parent = nullptr);
    ~dlgTypeSetEx() override;

    // Reads the TypeList row lTypeID; db is the connection of its tables
    // (null: the open account set). Fails when the entry cannot be read or
    // does not exist.
    Result Init(long lTypeID, db::Connection* db, long lShowType);
    void SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }
    void SetParm(long lShowType) { mlngShowType = lShowType; }

    // The commands by key (group tool bar: any case; item tool bar: as
    // written) and by pop-up identifier.
    void GroupCommand(const QString& key);
    void ItemCommand(const QString& key);
    void PopupCommand(int id);

    const GroupedListDef& Entry() const { return m_def; }
    bool TreeMode() const { return mlngShowType != 0; }
    grid::GridModel* ItemGrid() const { return grdPage[mlngPage]; }
    db::Connection* Db() const { return mDbAdo; }
    const CodeLookup& Codes() const { return m_codes; }

    // Loads the items of a group into the item grid.
    void LoadItems(long groupID);

    int ModalResult = 0;
    bool mbChange = false;
    db::Connection* mDbAdo = nullptr;
    long mlngCurTypeID = 0;
    QString mstrTypeKey;
    long mlngMsgID = 0;

    panes::ElasticModel* elcMain = nullptr;
    grid::GridModel* grdLeft = nullptr;
    tree::TreeModel* treeGroup = nullptr;
    grid::GridModel* grdPage[2] = {nullptr, nullptr};
    cmdbars::Toolbar* tbrTop[2] = {nullptr, nullptr};
    cmdbars::Toolbar* tbrGroup = nullptr;
    forms::Label* lblMsg = nullptr;
    cmdbars::CommandBars* CmdBars = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void grdLeft_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdLeft_AfterCollapse(int row, int state);
    void grdLeft_BeforeEdit(int row, int col, bool& cancel);
    void grdLeft_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(grid::GridModel* g, int row, int col, bool& cancel);
    void treeGroup_Expand(const tree::Node& node);
    void treeGroup_NodeClick(const tree::Node& node);
    void ShowPopupMenu(bool itemGrid);
    void AddItem(bool like, bool fromPopup);
    void DeleteItems();
    void AddGroupRow();
    void DeleteGroupRows();
    void DeleteTreeGroup();
    void AutoFill();
    void ShowColumns(grid::GridModel* g, long gridType);
    void MoveRow(grid::GridModel* g, const QString& table, int code);
    void ArrangePanes();
    void RestorePaneSize();
    QString PaneName(const QString& suffix) const;
    bool ItemsReady(bool needGroup);

    GroupedListDef m_def;
    CodeLookup m_codes;
    long mlngShowType = 0;
    int mlngPage = 0;
    bool m_filling = false;
    panes::Elastic* m_elastic = nullptr;
    QWidget* m_groupPane = nullptr;
    QWidget* m_itemPane = nullptr;
    grid::GridView* m_leftView = nullptr;
    grid::GridView* m_pageView[2] = {nullptr, nullptr};
    tree::TreeView* m_treeView = nullptr;
    QWidget* m_groupBarView = nullptr;
    QWidget* m_topBarView[2] = {nullptr, nullptr};
};

// Provides the editor as the window of the grouped type-list commands
// (RecordWindowService::TypeSetEx); the other windows stay with the
// service installed before.
void InstallTypeSetExWindow(Services& services);
// The one shared editor, null when none is open.
dlgTypeSetEx* OpenTypeSetEx();
