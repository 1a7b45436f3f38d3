#pragma once
// The pop-up cell editor: a small modal window under a grid cell with a
// title and one editor by kind: 0 a text box for free text, 1 a choice among
// the comma-separated items of the text, 2 the goods picker, 3 a list of
// goods codes and names (Pub_CJB) whose chosen code is the result.
// ModalResult is 0 after loading; Enter or OK confirms (1, ResultText; free
// text trimmed at both ends), Esc or Cancel cancels (2); a window closed
// otherwise keeps 0, which the caller reads as cancelled too.
//
// The goods picker (kind 2) shows the goods groups of Pub_CJGroup as a tree
// (the top level by ParentID 0, loaded level by level, within the operator's
// group rights), the goods of the clicked group in a list of grid type 4, and
// for the goods under the cursor its stock per warehouse (grid 21), its price
// rows (22) and its bill of materials (154) in tabs under the list. A group
// lists the goods of itself and of all groups below it in the table (loaded
// in the tree or not); the single top-level group of a tree with only one
// lists the whole library, goods outside every group included; always
// within the operator's group rights. "仅显示仓库商品" keeps only goods with
// a stock limit in a warehouse the operator may see. The tool bar's "置空" confirms an
// empty text, "查找" the text "Find", "确定" the current goods' code, "取消"
// cancels. Showing the stock tab adds the missing stock row of each visible
// warehouse (its ID made by the database). The options "ShowProp", "ShowCK",
// "GridHeight" and "TabPropCurTab" are kept in the settings store under
// "popParms" followed by the option's name.
#include "grids/GridPop.h"
#include "platform/forms/Form.h"
#include <QString>

class clsMtl;
namespace cmdbars { class Toolbar; class ToolbarButton; }
namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace panes { class TabModel; class TabControl; }
namespace tree { class TreeModel; class TreeView; class Node; }

class popParms : public forms::Form {
    Q_OBJECT
public:
    explicit popParms(QWidget* parent = nullptr);
    ~popParms() override;

    void Init(const QString& title, const QString& text, int kind, db::Connection* c);

    int ModalResult = 0;
    QString ResultText;

    forms::Label* lblTitle = nullptr;
    forms::TextBox* txtEdit = nullptr;
    forms::ComboBox* cmbList = nullptr;
    grid::GridModel* grdList = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // The goods picker's controls (kind 2).
    tree::TreeModel* treeGroup = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;
    forms::CheckBox* chkShowProp = nullptr;
    forms::CheckBox* chkShowCK = nullptr;
    grid::GridModel* grdPage = nullptr;
    panes::TabModel* TabProp = nullptr;
    grid::GridModel* grdProp[3] = {nullptr, nullptr, nullptr};

    void Confirm();
    void Cancel();

    // The group whose goods are listed (0 until one is clicked).
    long CurrentGroup() const { return m_curGroup; }
    // The height of the property band as laid out (1 when collapsed).
    int PropBandHeight() const { return m_bandHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Unload(int& cancel);
    void grdList_KeyDown(int& keyCode, int shift);
    void grdList_DblClick();
    void InitPicker();
    void treeGroup_Expand(const tree::Node& node);
    void treeGroup_NodeClick(const tree::Node& node);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void TabProp_Switch(int oldTab, int newTab, bool& cancel);
    void LoadGroupMtl(const tree::Node& node);
    void LoadProp(const clsMtl& goods);
    void LoadStockTab(const QString& code);
    void ApplyBandHeight();
    void LayoutPicker();
    QString GroupTreeFilter() const;

    grid::GridView* m_view = nullptr;
    forms::Control* m_treeCtl = nullptr;
    forms::Control* m_barCtl = nullptr;
    forms::Control* m_pageCtl = nullptr;
    forms::Control* m_tabCtl = nullptr;
    QWidget* m_tabBar = nullptr;
    int m_kind = 0;
    long m_curGroup = 0;
    int m_curTab = 0;
    int m_showProp = 1;
    int m_showCK = 0;
    int m_gridHeight = 1500;
    int m_bandHeight = 1500;
};

// The editor service of the grid library (SetPopEditorService): opens
// popParms under the grid's current cell over the main window.
bool ShowPopParms(const PopEditorRequest& request, QString& result);
