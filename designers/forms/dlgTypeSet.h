#pragma once
// 类别维护: the classification lists of the account set (Pub_TypeList) with
// their items, and the picker through which other windows choose one item.
//
// Two opening modes: Init on a list key ("82K", or empty for the list shown
// last) over a connection and item table, the navigation tree of lists
// shown or not; InitEx on a TypeList row of the system database (grouped
// tables, the report list 28), its group tree as navigation. A list whose
// IsTree is 1 shows its items as a tree (treeRight) instead of the grid.
//
// Items are written cell by cell as they are edited (TypeLists.h): a cell
// the database refuses goes back to its stored text and the operator is
// told why. A list's definition is read once for the window's life and
// kept per list number; only the tree-form switch and the refresh of the
// lists make it read again.
//
// ModalResult is 2 after Init, InitEx and SetParm and 1 once the operator
// confirmed a choice (OK, 选择, a double-click on a leaf of the item tree in
// picker mode); the window is then hidden, not unloaded, for the caller to
// read grdPage, treeRight or mstrNavIndex.
#include "core/Result.h"
#include "designers/TypeLists.h"
#include "platform/forms/Form.h"
#include <QHash>
#include <QPointer>

class ControlItem;
namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; class CommandBars; }
namespace panes { class ElasticModel; }

class dlgTypeSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgTypeSet(QWidget* parent = nullptr);
    ~dlgTypeSet() override;

    // Public fields.
    int ModalResult = 2;
    db::Connection* mDbAdo = nullptr;
    QString mstrNavIndex;
    long mlngMsgID = 0;

    void Init(const QString& strKey, db::Connection* conn, const QString& strTableName, bool bShowNav);
    void SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }
    // Check boxes on the navigation nodes (with the OK button that reads
    // them back into mstrNavIndex), the lists checked at opening.
    void SetParm(bool bShowCheck, const QString& strNavIndex);
    void SetReadMode() { m_readMode = true; }
    void SetGridShowTree(int lGridShowTree) { m_treeForm = lGridShowTree; }
    int GetGridShowTree() const { return m_treeForm; }
    // Grouped-table mode on TypeList row lTypeID; loads the window.
    Result InitEx(long lTypeID, const QString& strCu);
    void SetParentInfo(forms::Form* frmParent, ControlItem* contItem);
    // The command entry of the menus and the tree-form buttons.
    void WinCmdMsg(int iMsgID, long wParam = 0, long lParam = 0);
    // The custodian rule for the current row of grid.
    bool IsNotCanDel(grid::GridModel* grid, long lCurTypeID);
    // Adds a node beside (0) or below (1) the selected node of the item tree.
    void IndexAddDlg(tree::TreeModel* treeIndex, db::Connection* c, long lAddType);
    // Edits code and name of the selected node of the item tree.
    void IndexEdit(tree::TreeModel* treeIndex, db::Connection* c, const QString& sTblChild);

    // The tool-bar command of a button key (as the buttons pass it).
    void RunButton(const QString& key);

    // State for the callers and tests.
    QString CurrentKey() const { return m_curKey; }
    long CurrentList() const;
    QString ItemTable() const { return m_itemTable; }
    long GridType() const { return m_gridType; }
    bool PickerMode() const { return m_picker; }
    int ShowCode() const { return m_showCode; }
    // How often list definitions were read since the window was made.
    int DefinitionReads() const { return m_defReads; }
    // Selects a list node by key (as a click does); false when the
    // navigation tree has none.
    bool SelectListByKey(const QString& key);

    cmdbars::Toolbar* tbrTop = nullptr;
    tree::TreeModel* treeNavigate = nullptr;
    grid::GridModel* grdPage = nullptr;
    tree::TreeModel* treeRight = nullptr;
    cmdbars::CommandBars* CmdBars = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void LayoutControls();
    void OpeningSteps();
    void ApplyTreeFormButtons();
    // The definition of list n, read once.
    const TypeListDef& Definition(long n);
    void ReadDefinitionInto(long n);
    void TreeFormTest(long n);
    void SelectList(const tree::Node& node);
    void LoadItems(const tree::Node& node);
    void SetUpColumns();
    void PaintColours();

    void treeNavigate_NodeClick(tree::Node node);
    void treeNavigate_Expand(tree::Node node);
    void treeNavigate_MouseDown(int button, int shift, double x, double y);
    void treeRight_Expand(tree::Node node);
    void treeRight_MouseDown(int button, int shift, double x, double y);
    void treeRight_DblClick();
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_CellButtonClick(int row, int col);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void CmdBars_Execute(int id);

    void ShowPopup(int area);
    bool Denied(long obj, int oper);   // with the warning
    void AddItem();
    void DeleteItems();
    void MoveRow(int how);
    void SelectCurrentRowOnly();
    void Export();
    void Import();
    void RefreshLists();
    void SetTreeForm(int n);
    void TreeMoveUpDown(int direction);
    void TreeMoveLevel(int direction);
    void TreeDelete();
    void Confirm(bool fromOK);
    void Exit();
    void Tell(const QString& what, const Result& r);
    long RowID(int row) const;

    // Opening state.
    QString m_curKey;
    QString m_itemTable;
    QString m_initTable;
    QString m_navTable = QStringLiteral("Pub_TypeList");
    QString m_listName;
    long m_gridType = 0;
    bool m_showNav = true;
    bool m_grouped = false;
    bool m_reportLists = false;
    int m_check = 0;
    bool m_picker = false;
    int m_treeForm = 0;
    int m_showCode = 1;
    bool m_readMode = false;
    bool m_widthsChanged = false;
    bool m_gridLocked = false;
    bool m_opened = false;
    QPointer<forms::Form> m_parent;
    ControlItem* m_parentItem = nullptr;
    QHash<long, TypeListDef> m_defs;
    int m_defReads = 0;
    // The text of the cell when its edit began (restored after a refusal).
    QString m_editStart;

    panes::ElasticModel* m_elc = nullptr;
    QWidget* m_elcView = nullptr;
    QWidget* m_barView = nullptr;
    grid::GridView* m_gridView = nullptr;
    tree::TreeView* m_navView = nullptr;
    tree::TreeView* m_rightView = nullptr;
};

// The shared window of the list commands (a new one after it was closed).
dlgTypeSet* SharedTypeSet();
