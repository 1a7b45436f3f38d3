#pragma once
// The master-data browse form: any master table or simple document table
// chosen by a product row of SoftParm (Init) or by a row of DBTblList,
// OrderList or TypeList (InitEx), with the group tree and the navigation
// tree on the left, the tool bar and the search bar over the main list
// grdPage, and the detail tabs of the current record below it. The setters
// only store their values; the form is built from them when it loads.
//
// Its commands arrive as identifiers at WinCmdMsg (menus, tool bars, the
// search bar). As picker (a calling form given to Init/InitEx) a double
// click or 选择插入 hands the chosen rows to the caller's SetControlText
// (ControlHost) and closes the form, unless several picks are allowed.
//
// The form's code is split by area over several files of one class:
//   dlgCustomer.cpp       set-up and state, load and unload, the list
//   dlgCustomerCmd.cpp    command dispatch (WinCmdMsg) and the command bars
//   dlgCustomerGrid.cpp   pane layout, main grid events, picker hand-back
//   dlgCustomerProp.cpp   the detail pane
//   dlgCustomerNav.cpp    navigation tree, search bar, group tree, top tool bar
#include "bills/order/BillWindows.h"
#include "browse/BrowseCondition.h"
#include "controls/ControlHost.h"
#include "core/Result.h"
#include "designers/TabProps.h"
#include "goods/forms/GoodsReceiver.h"
#include "io/forms/ProcExport.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/db/Recordset.h"
#include "security/PropInfo.h"
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

struct BrowseListQuery;
struct CodeUse;
struct DeleteCall;
struct RecordEditCall;
class QDateEdit;
class QMimeData;
class QStackedWidget;
class QTextBrowser;
class QWidget;
namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }
namespace tree { class TreeModel; class TreeView; class Node; }
namespace listview { class ListViewModel; class ListView; }
namespace panes { class ElasticModel; class Elastic; class TabModel; class TabControl; }
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; class CommandBars; class CommandBarControl; }

// One detail tab (security/PropInfo.h).
using clsPropPtr = std::shared_ptr<clsProp>;

// One contact record of a customer.
struct clsRelInfo {
    long ID = 0, RelID = 0, PropType = 0, CustomerID = 0;
    QString Name, PersonType, ProjectName, RelContent, RelBeginTime, RelTime, RelAddress, RelMode, RelType, RelName,
        RelResult, RelCourse, NextRelDate, NextRelContent, BookinDate, Remark, Title, Cont, Result, EmpMan, RelDate,
        RelMan;
    clsRelInfo Clone() const { return *this; }
};

// The detail tabs in their order, each found by its Key.
class PropCollection {
public:
    void Clear() { m_items.clear(); }
    void Add(const clsPropPtr& p) { m_items.append(p); }
    int Count() const { return int(m_items.size()); }
    // 0-based position; null outside.
    clsPropPtr At(int i) const { return i >= 0 && i < m_items.size() ? m_items[i] : nullptr; }
    clsPropPtr Item(const QString& key) const
    {
        for (const clsPropPtr& p : m_items)
            if (p->Key() == key)
                return p;
        return nullptr;
    }
    const QList<clsPropPtr>& Items() const { return m_items; }

private:
    QList<clsPropPtr> m_items;
};

// The member card password rule: the typed text is the card's password (its
// stored salted hash, security/CardPin.h), or the operator's own when the
// card has none (an empty entry passes only
// where that password is empty too).
bool MemberPwdMatches(const QString& typed, const QString& cardPwd, const QString& operatorPwd);

class dlgCustomer : public forms::Form, public ControlHost, public OrderListHost, public GoodsReceiver,
                    public ExportTablesHost, public TabPropOwner {
    Q_OBJECT
public:
    explicit dlgCustomer(QWidget* parent = nullptr);
    ~dlgCustomer() override;

    // ---- set-up and state (dlgCustomer.cpp)
    // By the product row SoftParm.SoftID = lType; the calling form makes the
    // form a picker. Always succeeds: a missing row keeps the earlier values.
    void Init(long lType, forms::Form* frmP);
    // By row lType of the definition table ("DBTblList", "OrderList",
    // "TypeList" or another with the same fields); an empty name becomes
    // "TypeList", in the caller's variable too.
    void InitEx(long lType, QString& strTable, forms::Form* frmP);
    void InitEx(long lType, const QString& strTable, forms::Form* frmP)
    {
        QString t = strTable;
        InitEx(lType, t, frmP);
    }
    // The DBTblList row of the grid type: navigation lists, rights object,
    // report file, group field, detail-tab list.
    void InitDBTbl();

    void SetCaption(const QString& strCaption) { mstrCaption = strCaption; }
    void SetParm(const QString& sCaption) { mstrCaption = sCaption; }
    QString GetTableGroup() const override { return mstrTableGroup; }
    long GetGridTye() const { return mlngGridType; }
    QString GetTableName() const override { return mstrTableName; }
    // The TableName of every detail tab in order, joined by "|".
    QString GetTablePropList() const override;
    void SetSqlCont(const QString& strCont) { mstrSqlCont = strCont; }
    void SetGroupList(const QString& strGroupList) { mstrGroupList = strGroupList; }
    void SetAuthState(long l) { mlngAuthState = l; }
    void SetAuthStateZH(long l) { mlngAuthStateZH = l; }
    void SetAuthAuthBatch(long l) { mlngAuthBatch = l; }
    void SetBrowState(long l) { mlngBrowState = l; }
    void SetNeedAuth(long l) { mlngNeedAuth = l; }
    void SetHideToolBar(long l) { mlngHideToolBar = l; }
    void SetHideTreeGroup(long l) { mlngHideTreeGroup = l; }
    void SetPropID(long l) { mlngPropID = l; }
    void SetShowToolBar(long l) { mlngShowToolBar = l; }
    void SetMsgID(long l) { mlngMsgID = l; }
    long GetAuthState() const { return mlngAuthState; }
    void SetShowProp(bool b) { mbShowProp = b; }
    void SetShowNav(bool b) { mbShowNav = b; }
    void SetShowTree(long l) { mlngShowTree = l; }
    void SetLoadAll(long l) { mlngLoadAll = l; }
    void SetMulInsert(long l) { mlngMulInsert = l; }
    long SoftID() const { return mlngSoftID; }
    void SetSoftID(long l) { mlngSoftID = l; }
    forms::Form* Parent() const { return mfrmParent.data(); }
    // The account-set connection of the form (taken at load; before it the
    // session's).
    db::Connection* Db() const;

    // The detail text of the current record: caption and value per visible
    // column; empty without a current data row.
    QString GetDetailInfo();

    // ---- the list (dlgCustomer.cpp)
    // Fills grdPage from the form's state and the condition (empty: the
    // selected group); top > 0 lists the newest rows only. False when the
    // statement failed (logged; the grid is empty then).
    bool LoadList(const BrowseCondition& condition = {}, int top = 0);
    bool LoadPageGrid(const BrowseCondition& condition = {}, int top = 0) { return LoadList(condition, top); }
    // The statement LoadList would run now.
    BrowseCondition ListStatement(const BrowseCondition& condition = {}, int top = 0) const;
    // The list's query from the form's state, as LoadList and ListStatement use it.
    BrowseListQuery ListQuery(const BrowseCondition& condition, int top) const;

    // ---- commands (dlgCustomerCmd.cpp)
    void WinCmdMsg(long iMsgID);
    // 2 add, 3 edit, 8 add like the current record, through the record input
    // form (the right of the operation tested on the form's object first).
    void ObjectAddDelEx(int oper, long addChild = 0);
    // E-mail to the records (0) or the selected rows (1).
    void SendEmail(int mode);

    // ---- panes and main grid (dlgCustomerGrid.cpp)
    void ArrangeLeftPane();
    void ArrangeMainPane();
    // The batch row (first data row) copies its tick to every row; pass and
    // no pass exclude each other on a row.
    void GridAuthSel(grid::GridModel* g, const QString& colKey, long authState, int row);
    // Further keys of the main grid after the generic ones.
    void grdPage_KeyDownEx(grid::GridModel* g, int& keyCode, int shift);
    // Picker hand-back: 0 the selected rows, 1 the selected group.
    void ProcSelect(int mode);
    // Opens the record behind the current row of a combined approval list.
    void ProcAuthZH(int eOper);
    // The member card's password (empty: the operator's own).
    bool IsValidMemPwd();
    // The approval columns of the batch mode written through the approval
    // engine; false with the reason told when it refused.
    bool SaveBatchAuth(int mode);
    // The check cells the approval engine marks after each list load.
    void MarkBatchAuth();

    // ControlHost: a pick handed to the form (the project and department fields).
    void SetControlText(const QString& sCode, const QString& sText, int lID) override;
    // OrderListHost: a bill the bill form saved; its row refreshed or added.
    void LoadOrderToGridByRow(const clsOrderPtr& order, long operType) override;
    int GetMsgID() const override { return int(mlngMsgID); }

    // ---- detail pane (dlgCustomerProp.cpp)
    // Called once from the constructor after every widget exists.
    void SetupProp();
    // The tabs of the form's tab set (browse/BrowseTabs.h): the upper strip
    // TabProp from its TabPropM rows (mColPropM), and through the upper tab
    // chosen, or without upper rows at once, the detail strip TabPropEx
    // (mColProp); the remembered tab is loaded.
    void InitTabProp();
    // The detail tabs of the upper tab lID (0: all of the set, or of the
    // current upper tab when the set has upper tabs; with PropID -1 the
    // DBTblList rows of mstrPropIDList). The detail-tab editor calls it
    // after a save.
    void InitTabPropEx(long lID = 0) override;
    // Tab tabIndex of the record lID into the pane; setUp lays it out first.
    void LoadProp(long tabIndex, long lID, bool setUp);
    // The current tab's rows: 2 add, 3 edit, 4 delete.
    void ProcProp(int oper);
    // Copies the current tab's rows to the selected records.
    void PropPropCopy();
    // The detail grids and the picture list emptied (a list load does it).
    void ClearProp();
    // The detail-pane commands of WinCmdMsg: -3, 7, 14, 20, 21, 1044, 1052,
    // 1124, 1125, 1126, 1127, 1129, 1131.
    void ProcPropCommand(long iMsgID);
    void tbrProp_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrPropEx_ButtonClick(cmdbars::ToolbarButton* button);
    void TabProp_Click();
    void TabPropEx_Click();
    // The upper strip TabProp holds the TabPropM tabs of the set (mColPropM),
    // each naming the detail tabs of TabPropEx (mColProp) by its TabData.
    void TabProp_Switch(int oldTab, int newTab, bool& cancel);
    void TabPropEx_Switch(int oldTab, int newTab, bool& cancel);
    // The remark shown on a remark tab written back when the operator changed
    // it (the edit right and the record's edit rules first); true when
    // nothing is left unsaved.
    bool SavePropRemark();
    // The pop-up menus of the pane: 6 the tab strip, 7 the picture list,
    // 9 the child grid, 10 the picture grid.
    void ShowPropPopupMenu(int kind);
    // An entry of the form's pop-up menus: the command it sends to WinCmdMsg,
    // its caption, and whether a separator stands above it.
    struct PopupEntry {
        int id;
        const char* caption;
        bool group;
    };
    // The entries as a pop-up menu at the mouse.
    void ShowPopupEntries(const QList<PopupEntry>& entries);

    // ---- pop-up menus, detail-tab commands and relation rows (dlgCustomerMenus.cpp, dlgCustomerProp.cpp)
    // The menu of an area (browse/BrowseMenus.h: 0 group tree, 1 main list,
    // 2 detail grid, 5 main list of a picker, 6 tab strip, 7 picture list,
    // 8 navigation tree, 9 child grid, 10 picture grid) built on the command
    // bars and shown at the mouse; the entry chosen goes to WinCmdMsg.
    void ShowPopupMenu(int iType);
    // A summary tab (kind 4): the record's lines, or those of the record one
    // of its fields names; a grid tab (kind 5): its bills or sub-table rows.
    void LoadPropText(const clsProp& tab, long lID);
    void LoadPropGrid(const clsProp& tab, long lID);
    // The right-button hooks of the main list and the detail grid (from SetupProp).
    void SetupMenus();
    // The bill of a related-bill row (3 open the row's bill, 2 a new bill for
    // the record) in the bill form, modal over this form.
    void OpenPropBill(int oper);
    // The add (2), change (3) and delete (4) of a grid tab's rows.
    void ProcPropGrid(const clsProp& tab, int oper);
    // The detail grid's edit of a relation tab (TabData 9 to 11): the cell
    // written to its CRM_RelInfo row by the row's ID; refused or failed, the
    // editor stays open with the reason told.
    void grdProp_BeforeEdit(int row, int col, bool& cancel);
    void grdProp_ValidateEdit(int row, int col, bool& cancel);
    // Opens a prepared bill in the bill form (tests install a recorder):
    // the browse form as owner and list host, the permission object msgID.
    using PropBillOpener = std::function<void(dlgCustomer& owner, const clsOrderPtr& bill, long orderType, long objID,
                                              const QString& message, long msgID)>;
    static PropBillOpener SetPropBillOpener(PropBillOpener opener);
    forms::TextBox* txtDetail = nullptr;   // the summary page (kind 4): lines 1 to 19
    forms::TextBox* txtDetailEx = nullptr; // and the lines after them
    QWidget* fraDetail = nullptr;          // the summary page
    void mCtrlItems_Click(class ControlItem* item);
    void mCtrlItems_GotFocus(ControlItem* item);
    void mCtrlItems_Validate(ControlItem* item, bool& cancel);
    long mlngHasTabPropM = 0;    // 1 when the upper strip has tabs
    PropCollection mColPropM;    // the upper tabs
    long mcurPropGroupID = 0;    // picture group of new pictures
    QString mstrCurCtrlKey;      // field of the record control clicked last
    ControlItems* mCtrlItems = nullptr; // the record tab's controls (kind 0)
    long mlngPropLayoutID = 0;   // the layout mCtrlItems was built from
    long mlngRemarkID = -1;      // record whose remark rtfProp shows; -1 none
    QString mstrRemarkShown;     // the remark as read

    // ---- the picture pane of a pictures tab (dlgCustomerPics.cpp)
    // The mode strip TabPropPic (传统模式, 预览模式, 列表模式) over the
    // pane: the list view lstProp with its group tabs TabLstPic, the
    // thumbnail page WebBrowser1, the file grid grdPropPic.
    void SetupPics();
    // The view mode the pane shows (SysSetting().ImgBrowMode, kept in the
    // setting "ImgBrowMode"): 0 the list, 1 the thumbnail page, 2 the grid;
    // other values show the list, and with pictures kept on the server the
    // list becomes the grid.
    int PicMode() const;
    // Sets the mode for the run and the next start, and refills the pane.
    void SetImgBrowMode(int mode);
    void TabPropPic_Switch(int oldTab, int newTab, bool& cancel);
    void TabLstPic_Switch(int oldTab, int newTab, bool& cancel);
    void tbrPropEx_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    // The group tabs from HT_FileGroup (rows below the top row, in the
    // operator's data scope), after a tab 全部 for every picture.
    void LoadPropPic();
    // The pane laid out for the tab in the current mode, and its rows.
    void ShowPicPane(const clsProp& tab);
    void LoadPicRows(const clsProp& tab, long lID);
    // The picture commands of the tab: add, rename, delete, open (1131),
    // export (1129), the grid's columns (7); the record's main picture.
    void ProcPicProp(const clsProp& tab, int oper);
    void OpenPicFile();
    void ExportPicGrid();
    void PreviewObjPhoto();
    panes::TabModel* TabPropPic = nullptr; // the mode strip
    panes::TabModel* TabLstPic = nullptr;  // the picture groups of the list
    QStackedWidget* stkPic = nullptr;      // pages: 0 list, 1 thumbnail page, 2 file grid
    QWidget* fraPic = nullptr;             // the pane: strips over stkPic
    bool mbPicSyncing = false;             // the strips set by the form, not the operator

    // ---- navigation, search, group tree and top tool bar (dlgCustomerNav.cpp)
    // Called once from the constructor after every widget exists.
    void SetupNav();
    // At load with mbShowNav: the group tree (unless hidden), the saved
    // group selected again, the navigation tree; the list loads from there.
    void InitNav();
    // At unload: what the navigation side keeps (the current group).
    void SaveNav();
    void LoadNavigate();
    void treeNavigate_NodeClick(const tree::Node& node);
    void treeGroup_NodeClick(const tree::Node& node);
    // The search bar's condition (field, value or date range), values bound.
    BrowseCondition GetSqlCont() const;
    void cmbField_Click();
    void txtValue_KeyPress(int& keyAscii);
    void ProcAdvSearch(long lType);
    // The records whose field occurs more than once (名称相同 …).
    void ProcFindDup(const QString& field);
    // 1123: choose the navigation lists; 1216: rebuild the tree and reload.
    void ChooseNavLists();
    void RebuildNavigate();
    // The group commands of WinCmdMsg: 1034 to 1042.
    void ProcGroupCommand(long iMsgID);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrGroup_ButtonClick(cmdbars::ToolbarButton* button);
    void treeGroup_OLEDragDrop(const QMimeData* data, int& effect, double x, double y);
    void UpdateUI();
    // The drop test of the group tree (rows of this form's list over a group).
    void treeGroup_OLEDragOver(const QMimeData* data, int& effect, double x, double y);
    void treeGroup_Expand(const tree::Node& node);
    void tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void cmbValue_KeyPress(int& keyAscii);
    // The search bar's signals and the find button's periods (from SetupNav).
    void SetupSearch();
    // The format of the rows a drag from grdPage carries: "dlgCustomer", the
    // form's token, the main table, the row IDs (one a line each).
    static QString DragMimeType();
    // The alias the list gives the main table ("M" when it joins the group table).
    QString ListAlias() const;
    // The list reloaded with the search bar's condition; with emptyIsAll an
    // empty condition lists every row (查询), else the selected group.
    void RunSearch(bool emptyIsAll);
    // The export of grdPage; testRights: the form's export right and the
    // operator-management rights first.
    void ExportList(bool testRights);
    // The chosen search column: its key, its data type, the search mode
    // (0 date range, 1 value).
    QString mstrSearchKey;
    int mlngSearchType = 0;
    int mlngSearchMode = 0;
    QString mstrGroupPermList; // the operator's permitted groups of the group table

    // ---- rows added in the list, bills, scrapping, the date cell, templates
    //      and closing (dlgCustomerCmd.cpp, dlgCustomerGrid.cpp, dlgCustomerTop.cpp)
    // Insert or Down on the last row: an empty row of the table under a new
    // identifier in the chosen group (0 without one), below the current row.
    void ObjectAddDel(int oper);
    // The bill form on the list of bills: 2 a new bill, 3 the current row's
    // bill to change, 5 to approve (nothing without a current row).
    void OpenOrderDlg(int eOper, long orderType, grid::GridModel* g);
    // The call of the record input form for the list's table and group,
    // over this form and its list (the record is the list's current row).
    RecordEditCall InputCallOf(int oper, long msgID);
    // 资产清理: the scrapping layout of the current equipment; after its OK
    // the equipment is copied into Equip_BF (one transaction, a failure told).
    void ScrapEquipment();
    // The whole-table calculations of the installed BrowseAutoCalc: the
    // commands 1467, 1468, 1515 and 1829, and the once-a-day run of the
    // list's table when the form loads (the hourglass while they work).
    void RunAutoCalcCommand(long iMsgID);
    void RunDailyCalcOnLoad();
    // The tool bar of the asset list (message 5076): its first button gives
    // way to 资产计提 (key "ZCJT"). Any other list keeps its bar.
    static void AddZCJTButton(long msgID, cmdbars::Toolbar* bar);
    // The period menu of the search button: kind 0 for a date column, 1 for
    // another (the report periods, filled once), 2 the plan horizons.
    // A chosen period sets the first start and end pickers.
    void InitFindPeriodMenu(int kind);
    // GoodsReceiver: picked goods into the current detail tab's table for the
    // current record (once per code), and a row of the detail grid.
    void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) override;
    // The current record read again after its detail rows changed (the
    // customer or vendor totals of a bill first).
    void RefreshCurRow(const QString& table, const clsOrderPtr& order);
    // The roll-ups of the selected record after rows of table (a property
    // tab's, or "jxc_iock" for a bill) were written or deleted.
    void RollUpDetail(const QString& table);
    // The report templates of the grid type (DBTblDftRpt) into cmbFile, the
    // remembered one chosen; mstrRptFileName follows it.
    void LoadDftRpt();
    // 1903 (mode 0): the current group, 1904 (1): the chosen groups or every
    // group, get the layout chosen in the layout designer.
    void SetGroupGridType(int mode);
    // What the form keeps from one opening to the next (at unload).
    void SaveClosing();
    // The date editor over a date cell of grdPage: Enter or leaving it writes
    // the date (a refused write puts the cell back and is told), Esc puts
    // the cell back.
    void ShowDatePick(int row, int col);
    bool CommitDatePick();
    void CancelDatePick();
    bool DatePickShown() const;
    void grdPage_StartEdit(int row, int col, bool& cancel);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QDateEdit* dtPick = nullptr;
    int mlngPickRow = -1;
    int mlngPickCol = -1;
    QString mstrPickText; // the cell's text when the edit began

    // ---- state read by every area
    long mlngSoftID = 0;
    QPointer<forms::Form> mfrmParent;
    QString mstrDefTable;
    long mlngGridType = 0;
    long mlngGridTypeBase = 0;
    long mlngGridTypeG = 0;
    long mlngOrderType = 0;
    QString mstrCaption;
    QString mstrTableGroup;
    QString mstrTableName;
    QString mstrViewName;
    QString mstrParentKey;
    QString mstrTGField;
    QString mstrTabPropTable;
    QString mstrNavIndex;
    long mlngMsgID = 0;
    QString mstrRptFileName;
    QString mstrPropIDList;
    long mlngPropID = 0;
    bool mbShowNav = false;
    bool mbShowProp = false;
    QString mstrSqlCont;
    QString mstrGroupList;
    long mlngHideToolBar = 0;
    long mlngShowToolBar = 0;
    long mlngHideTreeGroup = 0;
    long mlngShowTree = 0;
    long mlngLoadAll = 0;
    long mlngAuthState = 0;
    long mlngAuthStateZH = 0;
    long mlngAuthBatch = 0;
    long mlngBrowState = 0;
    long mlngNeedAuth = 0;
    long mlngMulInsert = 0;
    long mlngCurID = 0;
    long mlngPicGridType = 0;
    long mlngSqlUnion = 0;
    long mlngShowSum = 0;      // chkShowSum
    long mlngShowPropSum = 0;  // chkShowPropSum
    QString mstrAuthStateText; // the approval state the list shows
    bool mbBatchRow = false;   // the list's first row is the batch row of the approval ticks
    QString mstrNavText;       // text of the navigation node clicked last
    // The condition of the last load (the list is loaded again with it).
    BrowseCondition mLastCond;

    // Public to every caller.
    long mCurGroupIndex = -1;   // selected group; -1 none
    QString mstrNodeIndexs;     // the selected group and its sub-groups, "3,5,8"
    long mcurPropPage = 0;
    long mcurPropType = 0;
    clsPropPtr mcurProp;
    PropCollection mColProp;
    int mlngElcState = 1;       // 1 detail pane open, 0 collapsed
    db::RecordsetPtr mAdoRs;    // the current list record

    // ---- widgets
    cmdbars::CommandBars* CmdBars = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;    // the record commands
    cmdbars::Toolbar* tbrGroup = nullptr;  // over the group tree
    cmdbars::Toolbar* tbrFind = nullptr;   // 查询, 高级查询 of the search bar
    cmdbars::Toolbar* tbrProp = nullptr;   // the main picture's tool bar
    cmdbars::Toolbar* tbrPropEx = nullptr; // the detail pane's tool bar
    panes::ElasticModel* elcMain = nullptr;   // column 0 navigation side, 1 the rest
    panes::ElasticModel* elcLeft = nullptr;   // rows: 0 strip, 1 group tree area, 2 navigation tree
    panes::ElasticModel* elcRight = nullptr;  // rows: 0 tool bar and search bar, 1 list, 2 detail pane
    panes::ElasticModel* elcGridEx = nullptr; // rows: 0 grdPage, 1 grdSum
    panes::ElasticModel* elcGrid = nullptr;   // detail grids: 0 tab strip, 1 grdProp, 2 grdPropSum
    panes::ElasticModel* elcLstPic = nullptr; // pictures: 0 strip, 1 list and picture grid
    tree::TreeModel* treeGroup = nullptr;
    tree::TreeModel* treeNavigate = nullptr;
    grid::GridModel* grdPage = nullptr;
    grid::GridModel* grdSum = nullptr;
    grid::GridModel* grdProp = nullptr;
    grid::GridModel* grdPropSum = nullptr;
    grid::GridModel* grdPropEx = nullptr;
    grid::GridModel* grdPropPic = nullptr;
    panes::TabModel* TabProp = nullptr;    // the detail tabs
    panes::TabModel* TabPropEx = nullptr;  // the second row of tabs (TabPropInfo)
    listview::ListViewModel* lstProp = nullptr; // pictures and files
    forms::TextBox* rtfProp = nullptr;     // the record's remark
    forms::PictureBox* picPhoto = nullptr; // the record's picture
    QTextBrowser* WebBrowser1 = nullptr;   // the thumbnail page
    QStackedWidget* stkProp = nullptr;     // pages: 0 grids, 1 pictures, 2 remark, 3 thumbnails, 4 input controls
    QWidget* fraPropInput = nullptr;       // the generated input controls of a kind-0 tab
    forms::ComboBox* cmbField = nullptr;
    forms::TextBox* txtValue = nullptr;
    forms::ComboBox* cmbValue = nullptr;
    forms::DTPicker* dtpStart = nullptr;
    forms::DTPicker* dtpEnd = nullptr;
    forms::ComboBox* cmbFile = nullptr;
    forms::CommandButton* cmdReadCard = nullptr;
    forms::CheckBox* chkSelType = nullptr;
    forms::CheckBox* chkShowSelGroup = nullptr;
    forms::CheckBox* chkShowSum = nullptr;
    forms::CheckBox* chkShowPropSum = nullptr;
    forms::CheckBox* chkSqlUnion = nullptr;
    forms::Label* lblField = nullptr;
    forms::Label* lblValue = nullptr;
    forms::Label* lblStart = nullptr;
    forms::Label* lblEnd = nullptr;
    forms::Label* lblNav = nullptr;        // the navigation text
    // Views (for tests and layout).
    grid::GridView* grdPageView = nullptr;
    tree::TreeView* treeGroupView = nullptr;
    tree::TreeView* treeNavigateView = nullptr;

    bool Loaded() const { return m_formLoaded; }

signals:
    // A pick was handed to the calling form (tests and the module wait on it).
    void Picked(int rows);

private:
    void BuildWidgets();
    void Form_Load();
    void InitDisp();
    void Form_Unload(int& cancel);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_DblClick();
    void grdPage_KeyDown(int& keyCode, int shift);
    void grdPage_KeyUp(int& keyCode, int shift);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdPage_AfterUserResize(int row, int col);
    void grdPage_StartDrag(QMimeData* data, int& allowedEffects);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void CmdBars_Update(cmdbars::CommandBarControl* control);
    // The execute right of the form's object (1133 when it has none), told
    // with the command's tail when refused.
    bool BatchRightDenied(const QString& tail);
    // The right on 1133 and then on the form's object, each told.
    bool DoubleRightDenied(int oper);
    void ShowGridSet(grid::GridModel* g, long gridType, long flag, bool modal);
    // The delete of the selected rows (1137) or of the rows without a name
    // (1138) with the form's table, object and detail tabs; the list is
    // read again when records went.
    DeleteCall DeleteCallOf() const;
    void DeleteRecords(bool emptyNames);
    // Where the table's codes are named (SysTblRelD): the columns of rows
    // deleted with a record follow its new code, those of rows that refuse
    // the delete keep theirs. A relation row that cannot be read fails.
    Result ReCodeUses(QList<CodeUse>& uses) const;
    // 1159 on grdPage, the table of old and new codes through the export.
    void ReCodeRows();
    // 9, 10, 11: the records whose field occurs more than once, into grdPage.
    void FindSame(const QString& field);
    void ToggleDetailPane();
    void ProcCardLoss(bool lose);
    void ShowCurrentRecord();
    void ReadDefinition(db::Recordset& rs, const QString& field, QString& into);
    void ReadDefinition(db::Recordset& rs, const QString& field, long& into);
    QString PaneName(const char* pane) const;

    bool m_formLoaded = false;
    QWidget* m_tbrTopView = nullptr; // hidden with the top tool bar; the search bar stays
    db::Connection* mDbAdo = nullptr;
    int m_keyEnter = 0;
};
