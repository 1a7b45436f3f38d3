#pragma once
// The goods form "商品管理(注意 自动编码Code不能相同)": the goods groups as a
// tree on the left, the search bar and the goods list on the right, and below
// the list an area for the details of the selected goods (detailArea, with a
// layout; the detail tabs are placed there).
//
// Kinds (Init): 0 maintenance, opened by the command router and the main
// window with the command identifier (SetMsgID), whose rights the form tests
// (1 browse, 2 add, 3 modify, 4 delete, 5 audit, 7 print; no identifier
// passes every test); 1 picker for an opener, which receives the picked goods
// through its GoodsReceiver: SetMtl in the edit-text-box mode, InsertMtlBom
// when the opener is a goods form, else InsertMtl; ReplaceMtl for 替换商品.
// The picker stays open after each pick.
//
// The list (grid type 4, read-only) is filled by a click on a group, by the
// search, and by FindPos; a group lists the goods of its whole subtree in the
// group table, a top-level group every goods, always within the operator's
// goods-group data scope. "仅显示仓库商品" lists only goods with a stock limit
// in a warehouse the operator may see, from the next load on.
//
// Rows dragged from the list onto a group move those goods into it (the
// modify right tested; only rows of this form's own list are taken). The
// tree's tool bar adds groups beside or below the selected one, renames the
// selected one (proposing its name) and deletes an empty one; the goods
// library buttons are announced through LibraryCommand. The detail grids'
// right clicks open their menus (GoodsMenus.h), whose commands work on the
// goods the detail tabs show. A product without bills of materials
// (SoftParm().BomSwitch 1) shows no bill-of-materials tab.
//
// Settings "frmGoods" + ShowCode, ExpandAll, ShowCK, TabPropCurTab; the place
// of the window under its own name, of a picker under its opener's name.
#include "goods/GoodsList.h"
#include "goods/forms/GoodsLibraryCommands.h"
#include "goods/forms/GoodsReceiver.h"
#include "goods/line/clsMtl.h"
#include "platform/forms/Form.h"
#include <QPointer>
#include <QStringList>
#include <functional>

class GoodsDetailTabs;
class QMimeData;
class QVBoxLayout;
namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; class CommandBars; class CommandBarControl; }

class frmGoods : public forms::Form, public GoodsReceiver, public GoodsLibraryHost {
    Q_OBJECT
public:
    explicit frmGoods(QWidget* parent = nullptr);
    ~frmGoods() override;

    // The mime type of goods rows dragged from a goods list: lines of text,
    // "frmGoods", the list's own token, the goods table, the goods IDs
    // ("3,5,8").
    static QString DragMimeType();

    // Kind 0 or 1, the opener (null for maintenance) and the goods to show
    // first (a picker positions on it when it loads). Loads nothing.
    void Init(long lngType, forms::Form* frmParent, const clsMtlPtr& cMtl = {});
    void SetMsgID(long lMsgID);
    void SetSCBOM() { m_scBOM = 1; }
    void SetEditTextBox() { m_editTextBox = 1; }

    long FormType() const { return m_type; }
    long MsgID() const { return m_msgID; }
    forms::Form* Opener() const { return m_parent.data(); }
    db::Connection* Connection() const;
    // The group whose goods the list shows (-1 after unload) and its subtree.
    long CurGroupIndex() const { return m_curGroup; }
    const QList<long>& NodeIndexs() const { return m_nodeIndexs; }
    // The goods codes of the selected list rows, in selection order.
    QStringList SelectedCodes() const;
    // The goods line of a data row (its row data, else read from its cells
    // and, with keep, stored as its row data); null for another row.
    clsMtlPtr RowGoods(int row, bool keep = false);
    // The goods of the current row, or the one given at Init before any.
    clsMtlPtr CurrentGoods() const { return m_curMtl; }

    // Positions on the goods (its group selected and listed, its row
    // current). colKey "Code" only. Tells "没有可查询的数据！" when the code is
    // unknown and showMsg is set. Always false.
    bool FindPos(const clsMtl& cMtl, const QString& colKey, bool showMsg);
    // Reloads the list with the condition (empty: the selected group);
    // true when rows were loaded.
    bool LoadMainRSToGrid(const SqlCond& condition = {});
    // The list again as it was last loaded (after an edit command).
    bool RefreshList();

    // ---- search bar
    void cmbField_Click();
    SqlCond GetSearchCondition() const;
    // 查询: the search bar's condition into the list.
    void RunSearch();
    // 高级查询.
    void ProcAdvSearch();

    // ---- group tree
    void treeGroup_NodeClick(const tree::Node& node);
    void GroupAdd(bool child);
    void GroupRename();

    // ---- hand-over to the opener
    // A double click (or Enter) on a data row: the goods to the opener in
    // picker mode, else EditCommandRequested("Edit").
    void PickRow(int row);
    // 插入商品: every selected goods to the opener.
    void ProcInsertMtl();
    // 替换商品: the first selected goods to the opener's ReplaceMtl.
    void ProcReplaceMtl();
    // Receiving goods from a second goods form as picker. InsertMtl adds a
    // goods whose code is new to the goods table and the list; InsertMtlBom
    // refuses the goods itself and passes the rest to the bill-of-materials
    // receiver (SetBomReceiver), which refuses repeats.
    void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) override;
    bool InsertMtlBom(clsMtl& tMtl) override;
    bool InsertMtlChecked(const clsMtl& tMtl);
    void SetBomReceiver(std::function<bool(clsMtl&)> receiver) { m_bomReceiver = std::move(receiver); }
    // A second goods form as picker whose picks come back through InsertMtlBom.
    void ProcSelectBomMtl(const clsMtlPtr& current);

    // ---- menus and tool bars
    // The right-click menu (GoodsMenus.h: 0 the list, 1 the tree, 2 the
    // picker's list) at the pointer; the chosen entry runs ProcMenuCommand.
    void ShowPopupMenu(int menu);
    // One entry of the menus, its right tested first (GoodsMenus.h).
    void ProcMenuCommand(int id);
    // The main tool bar's command by button key (lower case compared).
    void RunToolCommand(const QString& key);
    // The goods whose code (or name) occurs more than once, within the
    // operator's data scope, into the list.
    bool ProcFindSame(const QString& field);
    int ShowCode() const { return m_showCode; }
    int ExpandAll() const { return m_expandAll; }

    // ---- the detail grids' menus and the group commands (GoodsMenusDetail.cpp)
    // On the goods the detail tabs show, each told and refused as GoodsMenus.h
    // says; true when something was written or opened.
    // 重算并刷新库存: its stock rebuilt from its lines in every warehouse of
    // the operator's scope, in one transaction; the tab loaded again.
    bool ProcReCalcStock();
    // 设置为当前缺省价格: the current price row's stored cost and sale price
    // become the goods' own, in the table and in its list row.
    bool ProcSetDftPrice();
    // 增加价格 on the price tab: a stored price row of the goods; 增加 on the
    // bill-of-materials tab: an empty component row, as the tab's 增加 does.
    bool ProcAddDetailRow();
    // 删除 on the price or bill-of-materials tab: the selected rows after a
    // question, deleted from the set by their own identifiers in one
    // transaction (component rows not stored yet only leave the grid).
    bool ProcDelDetailRows();
    // 按编码重新排序: the stored components numbered by code, the tab loaded again.
    bool ProcSortBom();
    // 显示隐藏列 of the current tab's grid (21, 22 or 154).
    void ShowDetailGridSet();
    // 删除分组: the selected goods group after a question, refused while a
    // group lies below it or goods are in it (needs right 4 of 1034).
    bool ProcDelGroup();
    // 查看权限设置: the permission editor on the goods groups each user may
    // see (administrators only); the tree is loaded again afterwards.
    void ShowGroupRights();

    // ---- moving goods into a group
    // The drop of a drag on the tree at (x, y) twips; effect becomes 0.
    void treeGroup_OLEDragDrop(const QMimeData* data, int& effect, double x, double y);
    // The goods of the IDs into the group, in one transaction; false when
    // refused (right, unknown group) or failed (told).
    bool MoveGoodsToGroup(const QList<long>& goodsIDs, long groupID);

    tree::TreeModel* treeGroup = nullptr;
    cmdbars::Toolbar* tbrGroup = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;   // the goods commands
    cmdbars::Toolbar* tbrFind = nullptr;  // 查询, 高级查询 in the search bar
    cmdbars::CommandBars* CmdBars = nullptr; // the right-click menus
    grid::GridModel* grdPage = nullptr;
    forms::ComboBox* cmbField = nullptr;
    forms::TextBox* txtValue = nullptr;
    forms::ComboBox* cmbValue = nullptr;
    forms::DTPicker* dtpStart = nullptr;
    forms::DTPicker* dtpEnd = nullptr;
    forms::CheckBox* chkShowCK = nullptr;
    forms::Label* lblField = nullptr;
    forms::Label* lblValue = nullptr;
    forms::Label* lblStart = nullptr;
    forms::Label* lblEnd = nullptr;
    // The place of the detail tabs below the list.
    QWidget* detailArea = nullptr;
    QVBoxLayout* detailLayout = nullptr;
    // The detail tabs of the selected goods (stock, prices, bill of
    // materials, movements, pictures).
    GoodsDetailTabs* tabsDetail = nullptr;

    // The goods library host: the set's connection, or the goods file being
    // browsed after 打开 (the tree and the list then read the file).
    db::Connection* LibraryDb() override { return Connection(); }
    void BrowseLibrary(std::unique_ptr<db::Connection> file) override;

    int SearchKind() const { return m_searchKind; }
    QString SearchField() const { return m_searchField; }

signals:
    // The selected goods changed (row change or load): their codes.
    void CurrentGoodsChanged(const QStringList& codes);
    // A goods command whose engine is not the form's own, for the owner of
    // the goods editing commands, with the selected goods codes (rights
    // tested already): "Add" (tool bar 增加; 增加货品 passes no right),
    // "AddSame" (类似), "Edit" (修改货品, a double click outside picker
    // mode), "Delete" (删除, 删除货品), "SyncName" and "SyncUnit" (同步名称型号
    // 规格, 同步单位), "ReCode" (重编), "Import" (导入).
    void EditCommandRequested(const QString& key, const QStringList& codes);
    // A goods library button of the tree's tool bar: "Open", "Save", "ImpMtl".
    void LibraryCommand(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void treeGroup_Expand(const tree::Node& node);
    void treeGroup_OLEDragOver(const QMimeData* data, int& effect, int button, int shift, double x, double y, int state);
    void tbrGroup_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrGroup_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void CmdBars_Update(cmdbars::CommandBarControl* control);
    bool Denied(int right) const;
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdPage_StartDrag(QMimeData* data, int& allowedEffects);
    void grdPage_KeyDown(int& keyCode, int shift);
    void txtValue_KeyPress(int& keyAscii);
    void HandOver(const clsMtlPtr& line);
    void RunEditCommand(const QString& key, const QStringList& codes);
    void RunLibraryCommand(const QString& key);
    void LoadGroupTree();
    void AnnounceSelection();
    bool GridFindRow(const QString& colKey, const QString& value);
    void LayoutControls();
    // The detail grids' right clicks to their menus (GoodsMenusDetail.cpp).
    void WireDetailMenus();
    void RunDetailCommand(int id);
    void FillFieldList();
    QString Token() const;

    long m_type = 0;
    QPointer<forms::Form> m_parent;
    clsMtlPtr m_curMtl;
    long m_msgID = 0;
    std::unique_ptr<db::Connection> m_library;
    int m_editTextBox = 0;
    int m_scBOM = 0;
    int m_showCode = 1;
    int m_expandAll = 0;
    int m_showCK = 0;
    long m_curGroup = 0;
    bool m_allGroups = true;
    QList<long> m_nodeIndexs;
    QString m_groupPermList;
    SqlCond m_lastCond;
    int m_searchKind = 0;
    QString m_searchField;
    std::function<bool(clsMtl&)> m_bomReceiver;

    tree::TreeView* m_treeView = nullptr;
    grid::GridView* m_gridView = nullptr;
    forms::HostedControl* m_treeCtl = nullptr;
    forms::HostedControl* m_groupBarCtl = nullptr;
    forms::HostedControl* m_topBarCtl = nullptr;
    forms::HostedControl* m_findBarCtl = nullptr;
    forms::HostedControl* m_gridCtl = nullptr;
    forms::HostedControl* m_detailCtl = nullptr;
};
