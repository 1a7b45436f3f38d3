// The bill finder's widgets, its opening calls, the load sequence with the
// mode switch, and what closing keeps.
#include "bills/forms/dlgFindOrder.h"
#include "controls/ComboList.h"
#include "controls/ControlItems.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "core/ui/WinPos.h"
#include "grids/GridSetup.h"
#include "lookup/OrderTables.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/TotalsGrid.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/App.h"
#include "platform/ui/Twips.h"
#include <QResizeEvent>
#include <exception>

namespace {

// The finder that instance() hands out. A QPointer turns null when the form is destroyed, so the
// next call builds a new one instead of returning a dangling pointer.
QPointer<dlgFindOrder> shared;

cmdbars::ToolbarButton* Button(cmdbars::Toolbar* bar, const char* key)
{
    // A missing bar or key gives null, which lets ShowButton pass over a button that the bar does
    // not have.
    if (!bar || !bar->Buttons().Exists(QString::fromLatin1(key)))
        return nullptr;
    return bar->Buttons().Item(QString::fromLatin1(key));
}

void ShowButton(cmdbars::Toolbar* bar, const char* key, bool on)
{
    if (auto* b = Button(bar, key))
        b->SetVisible(on);
}

// Adds a button and, when it is hidden by design, tags it "hidden". ApplyMode reads the tag at
// each opening: a tagged button stays hidden, an untagged one is shown again. A button hidden
// later through ShowButton gets no tag, so that hiding lasts only until the next opening.
cmdbars::ToolbarButton* AddButton(cmdbars::Toolbar* bar, const char* key, const char* caption,
                                  int style = cmdbars::tbrDefault, bool shown = true, const char* tip = nullptr)
{
    cmdbars::ToolbarButton* b = bar->Buttons().Add(0, QString::fromLatin1(key), QString::fromUtf8(caption), style);
    if (tip)
        b->SetToolTipText(QString::fromUtf8(tip));
    b->SetVisible(shown);
    if (!shown)
        b->SetTag(QStringLiteral("hidden")); // as designed: not shown
    return b;
}

// The button must already be on the bar, because the lookup result is used without a null check.
// The constructor therefore adds each drop-down button before its menu items.
void AddMenu(cmdbars::Toolbar* bar, const char* key, const char* menuKey, const char* caption)
{
    Button(bar, key)->ButtonMenus().Add(0, QString::fromLatin1(menuKey), QString::fromUtf8(caption));
}

// Runs one step of a sequence that passes over its failures.
template <class F>
void Step(F&& f)
{
    // A throw ends only the step it happens in: what the step changed before it stays changed, and
    // the caller goes on with the next step. Clearing rt::Err keeps a passed-over failure from
    // showing up later as a current one.
    try {
        f();
    } catch (...) {
        rt::Err().Clear();
    }
}

} // namespace

dlgFindOrder* dlgFindOrder::instance()
{
    if (!shared)
        shared = new dlgFindOrder();
    return shared;
}

// Works in three stages: create the controls, connect the signals, lay out once. Lists, saved
// settings and grid columns are not filled here but in Form_Load, because they depend on the mode
// that the opening calls set. Positions inside the frames are fixed twips; the frames, bars and
// grids themselves are placed by layoutWidgets.
dlgFindOrder::dlgFindOrder(QWidget* parent) : forms::Form(QStringLiteral("dlgFindOrder"), parent)
{
    SetCaption(QStringLiteral("查找订单"));
    Move(0, 0, 15000, 9600);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    AddButton(tbrTop, "Add", "增加", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "Edit", "修改", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "Delete", "删除", cmdbars::tbrDefault, false, "删除");
    AddButton(tbrTop, "FindOrder", "查找");
    AddButton(tbrTop, "Export", "导出", cmdbars::tbrDefault, true, "导出到Excel");
    AddButton(tbrTop, "sep1", "", cmdbars::tbrSeparator);
    AddButton(tbrTop, "First", "顶部", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "Up", "向上", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "Down", "向下", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "Last", "底部", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "sep2", "", cmdbars::tbrSeparator, false);
    AddButton(tbrTop, "Audit", "审核", cmdbars::tbrDefault, false);
    AddButton(tbrTop, "PrintPreview", "套打", cmdbars::tbrDropdown);
    AddMenu(tbrTop, "PrintPreview", "PrintList", "打印所有");
    AddMenu(tbrTop, "PrintPreview", "PrintAll", "套打所有");
    AddMenu(tbrTop, "PrintPreview", "PrintSel", "套打选中");
    AddMenu(tbrTop, "PrintPreview", "PrintSet", "报表设置");
    AddButton(tbrTop, "Cancel", "", cmdbars::tbrPlaceholder);
    AddButton(tbrTop, "Set", "设置", cmdbars::tbrDropdown);
    AddMenu(tbrTop, "Set", "SetOrderList", "设置显示订单");
    AddButton(tbrTop, "Refresh", "刷新");
    AddButton(tbrTop, "Build", "生成", cmdbars::tbrDefault, true, "自动生成收付款单");
    AddButton(tbrTop, "Exit", "退出");
    auto* topView = new cmdbars::ToolbarView(tbrTop);
    m_topView = topView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), topView, tbrTop);

    auto label = [this](const char* name, const char* caption, forms::Control* in) {
        auto* l = Create<forms::Label>(QString::fromLatin1(name), in);
        l->SetCaption(QString::fromUtf8(caption));
        return l;
    };

    Frame2 = Create<forms::Frame>(QStringLiteral("Frame2"));
    lblType = label("lblType", "单据类型", Frame2);
    lblType->Move(120, 120, 900, 300);
    cmbType = Create<forms::ComboBox>(QStringLiteral("cmbType"), Frame2);
    cmbType->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbType->Move(1020, 60, 2000, 330);
    lblFile = label("lblFile", "打印样式", Frame2);
    lblFile->Move(3140, 120, 900, 300);
    cmbFile = Create<forms::ComboBox>(QStringLiteral("cmbFile"), Frame2);
    cmbFile->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbFile->Move(4040, 60, 2200, 330);
    lblAudit = label("lblAudit", "审核状态", Frame2);
    lblAudit->Move(6360, 120, 900, 300);
    cmbAutdit = Create<forms::ComboBox>(QStringLiteral("cmbAutdit"), Frame2);
    cmbAutdit->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbAutdit->Move(7260, 60, 1200, 330);
    lblUserID = label("lblUserID", "制单人", Frame2);
    lblUserID->Move(8580, 120, 700, 300);
    cmbUserID = Create<forms::ComboBox>(QStringLiteral("cmbUserID"), Frame2);
    cmbUserID->Move(9280, 60, 1400, 330);
    chkShowWSF = Create<forms::CheckBox>(QStringLiteral("chkShowWSF"), Frame2);
    chkShowWSF->SetCaption(QStringLiteral("仅显示未收付"));
    chkShowWSF->Move(10800, 90, 1500, 300);
    // Stays hidden unless ApplyMode finds message number 1404 or 1405.
    chkShowWSF->SetVisible(false);
    chkShowDel = Create<forms::CheckBox>(QStringLiteral("chkShowDel"), Frame2);
    chkShowDel->SetCaption(QStringLiteral("显示作废"));
    chkShowDel->Move(12400, 90, 1200, 300);

    frameSql = Create<forms::Frame>(QStringLiteral("frameSql"));
    frameSql->SetCaption(QStringLiteral("查询条件"));
    lblStart = label("lblStart", "起始日期", frameSql);
    lblStart->Move(120, 300, 900, 300);
    dtpStart = Create<forms::DTPicker>(QStringLiteral("dtpStart"), frameSql);
    dtpStart->Move(1020, 250, 1700, 330);
    lblEnd = label("lblEnd", "终止日期", frameSql);
    lblEnd->Move(2860, 300, 900, 300);
    dtpEnd = Create<forms::DTPicker>(QStringLiteral("dtpEnd"), frameSql);
    dtpEnd->Move(3760, 250, 1700, 330);
    lblCode = label("lblCode", "单号：", frameSql);
    lblCode->Move(5600, 300, 700, 300);
    txtCode = Create<forms::TextBox>(QStringLiteral("txtCode"), frameSql);
    txtCode->Move(6300, 250, 2000, 330);
    cmdSql = Create<forms::CommandButton>(QStringLiteral("cmdSql"), frameSql);
    cmdSql->SetCaption(QStringLiteral("设置过滤条件"));
    cmdSql->Move(8460, 230, 1500, 370);

    frameLine = Create<forms::Frame>(QStringLiteral("frameLine"));
    // A hidden frame takes no room: layoutWidgets moves the top edge down for visible frames only.
    frameLine->SetVisible(false);
    // The boxes the layout gives multi-line fields (a remark condition).
    for (int i = 0; i < 3; ++i) {
        auto* box = Create<forms::TextBox>(QStringLiteral("txtRemark"), frameLine, i);
        box->SetVisible(false);
    }

    frameHT = Create<forms::Frame>(QStringLiteral("frameHT"));
    frameHT->SetCaption(QStringLiteral("请选择项目"));
    frameHT->SetVisible(false);
    cmdSelHT = Create<forms::CommandButton>(QStringLiteral("cmdSelHT"), frameHT);
    cmdSelHT->SetCaption(QStringLiteral("选择工程项目"));
    cmdSelHT->Move(120, 250, 1500, 370);
    lblGCType = label("lblGCType", "", frameHT);
    lblGCType->Move(1740, 300, 1500, 300);
    cmdAudid = Create<forms::CommandButton>(QStringLiteral("cmdAudid"), frameHT);
    cmdAudid->SetCaption(QStringLiteral("允许项目结算"));
    cmdAudid->Move(3360, 250, 1500, 370);
    cmdAuthTemp = Create<forms::CommandButton>(QStringLiteral("cmdAuthTemp"), frameHT);
    cmdAuthTemp->SetCaption(QStringLiteral("编辑审核模板"));
    cmdAuthTemp->Move(4980, 250, 1500, 370);

    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(grid::edKbdMouse);
    m_pageView = new grid::GridView(grdPage);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_pageView, grdPage);
    auto* sumView = new grid::TotalsGrid();
    m_sumView = sumView;
    // Unlike grdPage and grdProp, this model is not created here: it is the one the totals view
    // brings with it, so it must not be used before the view exists.
    grdSum = sumView->model();
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdSum"), sumView, grdSum);
    // The totals view is tied to the list view, so m_pageView has to be created first.
    sumView->Follow(m_pageView);
    grdProp = new grid::GridModel(this);
    grdProp->SetEditable(grid::edNone);
    m_propView = new grid::GridView(grdProp);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdProp"), m_propView, grdProp);

    tbrPropEx = new cmdbars::Toolbar(QStringLiteral("tbrPropEx"), this);
    AddButton(tbrPropEx, "Add", "增加", cmdbars::tbrDefault, true, "增加记录");
    AddButton(tbrPropEx, "Edit", "修改", cmdbars::tbrDefault, true, "修改记录");
    AddButton(tbrPropEx, "ReName", "更名", cmdbars::tbrDefault, false);
    AddButton(tbrPropEx, "Delete", "删除", cmdbars::tbrDefault, true, "删除记录");
    AddButton(tbrPropEx, "Find", "查看", cmdbars::tbrDefault, true, "点击查看大图");
    AddButton(tbrPropEx, "Import", "导入", cmdbars::tbrDefault, false);
    AddButton(tbrPropEx, "Export", "导出", cmdbars::tbrDefault, false, "导出到Excel");
    AddButton(tbrPropEx, "Design", "设计", cmdbars::tbrDefault, false, "设计输入框形式");
    auto* propBar = new cmdbars::ToolbarView(tbrPropEx);
    m_propBarView = propBar;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrPropEx"), propBar, tbrPropEx);

    // The connections come after the controls are set up, so that setting styles, captions and
    // visibility above cannot run a handler on a half-built form.
    connect(this, &forms::Form::LoadEvent, this, &dlgFindOrder::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgFindOrder::Form_Unload);
    // An exception must not travel out of a slot into Qt's signal code, so it ends here: it is
    // stored in rt::Err and logged with the button's key. The two connections after this one
    // follow the same pattern.
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        try {
            tbrTop_ButtonClick(b->Key());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), b->Key());
        }
    });
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, [this](cmdbars::ButtonMenu* m) {
        try {
            tbrTop_ButtonMenuClick(m->Key());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("tbrTop_ButtonMenuClick"), m->Key());
        }
    });
    connect(tbrPropEx, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        try {
            tbrPropEx_ButtonClick(b->Key());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("tbrPropEx_ButtonClick"), b->Key());
        }
    });
    connect(cmbType, &forms::Control::Click, this, [this] { cmbType_Click(); });
    connect(cmbFile, &forms::Control::Click, this, [this] { cmbFile_Click(); });
    connect(cmdSql, &forms::Control::Click, this, [this] { cmdSql_Click(); });
    connect(cmdSelHT, &forms::Control::Click, this, [this] { cmdSelHT_Click(); });
    connect(cmdAudid, &forms::Control::Click, this, [this] { cmdAudid_Click(); });
    connect(cmdAuthTemp, &forms::Control::Click, this, [this] { cmdAuthTemp_Click(); });
    connect(txtCode, &forms::Control::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13)
            LoadRsOrderToGrid();
    });
    connect(grdPage, &grid::GridModel::DblClick, this, [this] { grdPage_DblClick(); });
    connect(grdPage, &grid::GridModel::MouseDown, this,
            [this](int button, int shift, double x, double y) { grdPage_MouseDown(button, shift, x, y); });
    connect(grdProp, &grid::GridModel::MouseDown, this,
            [this](int button, int shift, double x, double y) { grdProp_MouseDown(button, shift, x, y); });
    connect(grdPage, &grid::GridModel::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_BeforeEdit(row, col, cancel); });
    connect(grdPage, &grid::GridModel::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_ValidateEdit(row, col, cancel); });
    connect(grdPage, &grid::GridModel::AfterRowColChange, this,
            [this](int oldRow, int oldCol, int newRow, int) { grdPage_AfterRowColChange(oldRow, oldCol, newRow); });
    // Carries a column width dragged by the user over to the totals row, so that sums stay under
    // their columns. Column 0 is left out, and the bound check covers a totals grid with fewer
    // columns than the list.
    connect(grdPage, &grid::GridModel::AfterUserResize, this, [this](int, int col) {
        if (col > 0 && col < grdSum->Cols())
            grdSum->SetColWidth(col, grdPage->ColWidth(col));
    });
    connect(grdSum, &grid::GridModel::AfterScroll, this,
            [this](int oldTop, int oldLeft, int newTop, int newLeft) { grdSum_AfterScroll(oldTop, oldLeft, newTop, newLeft); });
    // Refuses every edit at its start, in addition to edNone above, so the grid stays read-only
    // even if its editable setting is changed later.
    connect(grdProp, &grid::GridModel::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
    // Places everything once, since earlier layout calls return until the views exist.
    layoutWidgets();
}

dlgFindOrder::~dlgFindOrder()
{
    // This form owns mCtrlItems and frees it here; deleting a null pointer does nothing, so a form
    // that never built the items needs no check.
    delete mCtrlItems;
    mCtrlItems = nullptr;
}

// ---- the callers' calls ---------------------------------------------------------

void dlgFindOrder::Init(const clsOrderPtr& cOrder, long lngOrderType)
{
    try {
        // An opening call only records what to show; the mode is worked out in ApplyMode when the
        // form loads.
        Openers().UnloadDlg(QStringLiteral("dlgOrder"));
        mlngOrderType = lngOrderType;
        mstrTableName = GetOrderTableName(lngOrderType);
        // Both mode marks are reset, so SetMsgID has to be called after Init: a number set before
        // it would be lost and the form would load in its ordinary mode.
        mlngMsgID = 0;
        mlngRelFlag = 0;
        mcOrder = cOrder;
        // The property grid's type depends on the bill type alone: type 6 gives 516, type 41 gives
        // 517.
        mlngGridTypeProp = lngOrderType < 10 ? 516 : 517;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Init"));
    }
}

void dlgFindOrder::InitEx(forms::Form* frmP, long lngOrderType)
{
    // Selects the related-orders mode through mlngRelFlag. The table and grid type set here are
    // provisional, as ApplyMode replaces both according to the bill type. ApplyMode tests the
    // message numbers 1404 and 1405 before this flag, so the mode takes effect only while neither
    // is set.
    mfrmCaller = frmP;
    mlngOrderType = lngOrderType;
    mstrTableName = QStringLiteral("v_cjio");
    mlngRelFlag = 1;
    mlngGridType = 304;
}

void dlgFindOrder::InitJH(forms::Form* frmP, long lngOrderType, const QString& strTable, long lGridType)
{
    mfrmCaller = frmP;
    mlngOrderType = lngOrderType;
    mstrTableName = strTable;
    mlngGridType = lGridType;
}

void dlgFindOrder::InitAuth()
{
    // Sets the audit mode. Table and types are recorded here, but mlngAuthFlag is what counts at
    // load: it makes ApplyMode write the two 4089 values again after its ordinary branch has
    // changed them.
    mstrTableName = QStringLiteral("HT_Auth");
    mlngOrderType = 4089;
    mlngGridType = 4089;
    mlngAuthFlag = 1;
}

void dlgFindOrder::SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }

// Joins grid type and related flag as text, so each mode keeps its own window position: grid type
// 304 gives "3041" in related mode and "3040" otherwise. The name is right only while both fields
// hold the values of the current opening.
QString dlgFindOrder::PosName() const { return QString::number(mlngGridType) + QString::number(mlngRelFlag); }

void dlgFindOrder::SetPropPaneWidth(int twips)
{
    // 15 twips is the smallest width and also stands for a closed pane: layoutWidgets shows the
    // property grid and its bar only above that. A request of 0 or less therefore closes the pane.
    mlngPropWidth = std::max(15, twips);
    layoutWidgets();
}

// ---- the bill-type row and list ---------------------------------------------------

long dlgFindOrder::ReadOrderListRow(long lngOrderType)
{
    // Returns the grid type of the bill type's row and, as a side effect, keeps its parent path
    // and report file name. Without a system database or a matching row the result is 31, and the
    // two texts keep their previous values.
    db::Connection* sys = gDbSys();
    if (!sys)
        return 31;
    db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {qlonglong(lngOrderType)});
    if (!rs || rs->Eof())
        return 31;
    mstrParentPath = rs->Text(QStringLiteral("ParentPath"));
    mstrRptFileName = rs->Text(QStringLiteral("RptFileName"));
    return long(rt::Val(rs->Text(QStringLiteral("GridType"))));
}

void dlgFindOrder::LoadOrderList()
{
    try {
        // The saved bill type, or 41 when none is saved, takes the place of the value in
        // mlngOrderType. Despite its name the setting holds a type number and not a list position,
        // because Form_Unload writes the item data of the chosen entry.
        mlngOrderType = long(rt::Val(GetRegSetting(QStringLiteral("OrderListIndex"), QStringLiteral("41")).toString()));
        db::Connection* sys = gDbSys();
        if (!sys)
            return;
        std::vector<FindOrderTypeRow> rows;
        // The rows are read before the combo is cleared, so a failed load is logged and leaves the
        // old list standing.
        if (const Result r = LoadFindOrderTypes(*sys, true, rows); !r) {
            WriteErrorLog(this, QStringLiteral("LoadOrderList"), {}, r.reason);
            return;
        }
        cmbType->Clear();
        int chosen = -1;
        for (const FindOrderTypeRow& row : rows) {
            cmbType->AddItem(row.name);
            cmbType->SetItemData(cmbType->NewIndex(), int(row.orderType));
            // The first row of the wanted type wins if the type occurs more than once. With no
            // match, chosen stays -1 and no entry is selected, so the choice event is not raised
            // from here.
            if (chosen < 0 && row.orderType == mlngOrderType)
                chosen = cmbType->NewIndex();
        }
        if (chosen >= 0)
            cmbType->SetListIndex(chosen); // raises the bill-type choice
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadOrderList"));
    }
}

// ---- opening and closing ----------------------------------------------------------

void dlgFindOrder::Form_Load()
{
    // Loading is a chain of separate steps, so that one bad setting or a failed query does not
    // keep the form from opening. The filters come first, then the mode, and last the grids and
    // the window position, which both need the grid type that the mode decides.
    Step([&] {
        cmbAutdit->Clear();
        cmbAutdit->AddItem(QStringLiteral("所有"));
        cmbAutdit->AddItem(QStringLiteral("已审核"));
        cmbAutdit->AddItem(QStringLiteral("未审核"));
        // A saved index outside the three entries falls back to 0, the entry for all bills: 2 is
        // kept, while 5 or -1 becomes 0.
        const int i = int(rt::Val(GetRegSetting(QStringLiteral("AuditListIndex"), QStringLiteral("0")).toString()));
        cmbAutdit->SetListIndex(i >= 0 && i < 3 ? i : 0);
    });
    Step([&] {
        // Any saved number other than 0 counts as checked and is brought to 1.
        chkShowWSF->SetValue(rt::Val(GetRegSetting(QStringLiteral("chkShowWSF"), QStringLiteral("0")).toString()) != 0 ? 1 : 0);
        chkShowDel->SetValue(rt::Val(GetRegSetting(QStringLiteral("chkShowDel"), QStringLiteral("0")).toString()) != 0 ? 1 : 0);
    });
    Step([&] {
        cmbUserID->Clear();
        LoadComboListBySql(cmbUserID, gDbAdo(), QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                           QStringLiteral("Name"), QString(), true);
        // Clears the text after the load, so the finder opens without a user as filter.
        cmbUserID->SetText(QString());
    });
    Step([&] { SetDlgToolBar(tbrTop); });
    Step([&] { SetDlgToolBar(tbrPropEx); });
    Step([&] {
        const QDate today = rt::Date();
        // The default range ends today and starts 30 days before, both at midnight: on 31 March it
        // starts on 1 March.
        dtpEnd->SetValue(QDateTime(today, QTime(0, 0)));
        dtpStart->SetValue(QDateTime(today.addDays(-30), QTime(0, 0)));
    });
    Step([&] {
        mbShowFilter = false;
        InitDynamicControl();
        // The condition controls are built while the filter is marked as not shown, and the
        // property pane is then closed with the width 15.
        SetPropPaneWidth(15);
    });
    // Must run before the grids are set up and the position is loaded: it settles mlngGridType,
    // which GridInitByType and PosName both read.
    ApplyMode();
    Step([&] {
        // List and totals are set up from the same grid type, so their columns correspond; the
        // resize handler relies on that when it copies a width by column number.
        GridInitByType(grdPage, int(mlngGridType), true);
        GridInitByType(grdSum, int(mlngGridType), false);
        grdPage->SetSelectionMode(grid::selByRow);
        grdPage->SetAllowSelection(true);
    });
    Step([&] { LoadFormPosEx(this, PosName()); });
    rt::Err().Clear();
    // ApplyMode may have shown or hidden frames and the tool bar, so the room is shared out again
    // at the end.
    layoutWidgets();
}

// Turns the marks left by the opening calls into what the form shows, in three steps whose order
// matters. The bar is restored first, then one of three modes is chosen, and the audit mode is
// laid over the result last.
void dlgFindOrder::ApplyMode()
{
    // Every opening starts from the bar as designed: an earlier mode's
    // hidden buttons come back.
    Step([&] {
        // The collection counts from 1. "Set", for example, is hidden by the audit mode and has no
        // "hidden" tag, so this loop is what brings it back at the next ordinary opening.
        for (int i = 1; i <= tbrTop->Buttons().Count(); ++i) {
            cmdbars::ToolbarButton* b = tbrTop->Buttons().Item(i);
            b->SetVisible(b->Tag().toString() != QLatin1String("hidden"));
        }
    });
    Step([&] {
        // The message number is tested before the related flag and so wins if both are set. Number
        // 1404 fixes the bill type to 41 and 1405 to 31.
        if (mlngMsgID == 1404 || mlngMsgID == 1405) {
            const bool rec = mlngMsgID == 1404;
            SetCaption(rec ? QStringLiteral("应收管理") : QStringLiteral("应付管理"));
            // The type is set before the combo is filled, because the entry's item data is taken
            // from it and choosing the entry raises the bill-type event at once.
            mlngOrderType = rec ? 41 : 31;
            cmbType->Clear();
            cmbType->AddItem(rec ? QStringLiteral("销售出库单") : QStringLiteral("采购入库单"));
            cmbType->SetItemData(0, int(mlngOrderType));
            cmbType->SetListIndex(0); // raises the bill-type choice
            cmbType->SetVisible(false);
            lblType->SetVisible(false);
            chkShowWSF->SetVisible(true);
            ShowButton(tbrTop, "Build", true);
        } else if (mlngRelFlag == 1) {
            SetCaption(QStringLiteral("查找订单"));
            ShowButton(tbrTop, "Build", false);
            cmbType->Clear();
            cmbType->AddItem(QStringLiteral("相关订单"));
            cmbType->SetItemData(0, int(mlngOrderType));
            cmbType->SetListIndex(0); // raises the bill-type choice
            // Table and grid type are assigned after the combo choice above, so these values stand
            // whatever the choice handler did. Types 31 and 36 read v_cjStock with grid 304; any
            // other type, such as 41, reads v_cjSale with grid 319.
            if (mlngOrderType == 31 || mlngOrderType == 36) {
                mstrTableName = QStringLiteral("v_cjStock");
                mlngGridType = 304;
            } else {
                mstrTableName = QStringLiteral("v_cjSale");
                mlngGridType = 319;
            }
            cmbType->SetVisible(false);
            lblType->SetVisible(false);
            chkShowWSF->SetVisible(false);
        } else {
            SetCaption(QStringLiteral("查找订单"));
            cmbType->SetVisible(true);
            lblType->SetVisible(true);
            chkShowWSF->SetVisible(false);
            ShowButton(tbrTop, "Build", true);
            mlngGridType = ReadOrderListRow(mlngOrderType);
            LoadOrderList();
        }
    });
    Step([&] {
        // The audit mode is no branch of its own above: the form first passes through one of the
        // three modes and is then changed here. Frame2, the query frame and the whole tool bar
        // give way to frameHT.
        const bool auth = mlngAuthFlag == 1;
        frameHT->SetVisible(auth);
        Frame2->SetVisible(!auth);
        cmbFile->SetVisible(!auth);
        lblFile->SetVisible(!auth);
        frameSql->SetVisible(!auth);
        tbrTop->SetVisible(!auth);
        if (auth) {
            // Written again because the ordinary branch has by now put the grid type from
            // OrderList and the saved bill type in place of the values from InitAuth.
            mlngGridType = 4089;
            mlngOrderType = 4089;
            for (const char* key : {"Audit", "PrintPreview", "Set", "Build"})
                ShowButton(tbrTop, key, false);
        }
    });
}

void dlgFindOrder::Form_Unload(int&)
{
    // The position is saved first, while the grid type and related flag still form the name used
    // at load. After the reset below, a related-mode position kept as "3041" would go to "3040".
    Step([&] { SaveFormPosEx(this, PosName()); });
    Step([&] {
        // Grid type 0 means that no grid definition was chosen, so there is nothing to file the
        // column widths under.
        if (mlngGridType != 0)
            GridSaveColWidth(grdPage, int(mlngGridType));
    });
    Step([&] { SaveRegSetting(QStringLiteral("AuditListIndex"), QString::number(cmbAutdit->ListIndex())); });
    Step([&] {
        // Without a chosen entry the index is -1, and the bill type saved earlier is kept.
        const int i = cmbType->ListIndex();
        if (i >= 0 && i < cmbType->ListCount())
            SaveRegSetting(QStringLiteral("OrderListIndex"), QString::number(cmbType->ItemData(i)));
    });
    Step([&] {
        SaveRegSetting(QStringLiteral("chkShowWSF"), QString::number(chkShowWSF->Value()));
        SaveRegSetting(QStringLiteral("chkShowDel"), QString::number(chkShowDel->Value()));
    });
    // The finder is shared, so marks left standing would carry this mode into the next opening.
    // They are cleared last, since the saving above still depends on them.
    mlngMsgID = 0;
    mlngRelFlag = 0;
    mlngAuthFlag = 0;
    rt::Err().Clear();
}

// ---- layout ------------------------------------------------------------------------

void dlgFindOrder::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    layoutWidgets();
}

void dlgFindOrder::layoutWidgets()
{
    // A resize can arrive while the constructor is still creating the views; until the property
    // view exists there is nothing to lay out.
    if (!m_propView)
        return;
    // Widget geometry is in pixels while Move takes twips, so frame positions are multiplied by tp
    // and frame heights divided by it. The minimum of 400 by 300 keeps the sizes below positive in
    // a very small window.
    const int tp = ui::TwipsPerPixel;
    const int w = std::max(width(), 400);
    const int h = std::max(height(), 300);
    int top = 0;
    m_topView->setVisible(tbrTop->Visible());
    if (tbrTop->Visible()) {
        const int bar = m_topView->sizeHint().height();
        m_topView->setGeometry(0, 0, w, bar);
        top = bar + 2;
    }
    // Each visible part moves top down by its height and a gap of 2 pixels. At 15 twips to the
    // pixel, 460 twips are 30 pixels, so the next part starts 32 lower.
    if (Frame2->Visible()) {
        Frame2->Move(60, top * tp, w * tp - 120, 460);
        top += 460 / tp + 2;
    }
    if (frameHT->Visible()) {
        frameHT->Move(60, top * tp, w * tp - 120, 700);
        top += 700 / tp + 2;
    }
    if (frameSql->Visible()) {
        frameSql->Move(60, top * tp, w * tp - 120, 700);
        top += 700 / tp + 2;
    }
    if (frameLine->Visible()) {
        int lineH = 900;
        // The condition frame grows with its rows, counting one extra row, but is never lower than
        // 900 twips. Two rows of 330 with a spacing of 60 need 3 * 390 = 1170.
        if (mCtrlItems && mCtrlItems->RowHeight > 0 && mCtrlItems->Rows > 0)
            lineH = std::max(lineH, (mCtrlItems->Rows + 1) * (mCtrlItems->RowHeight + mCtrlItems->SpaceRowHeight));
        frameLine->Move(60, top * tp, w * tp - 120, lineH);
        top += lineH / tp + 2;
    }
    // The pane gets at most half the window, so the list cannot be squeezed out. In a window 1000
    // pixels wide, a pane asking for 700 gets 500 and the list keeps 496 after the gap of 4.
    const int propW = std::min(mlngPropWidth / tp, w / 2);
    const bool propOpen = mlngPropWidth > 15;
    m_propView->setVisible(propOpen);
    m_propBarView->setVisible(propOpen);
    const int listW = propOpen ? w - propW - 4 : w;
    const int sumH = 26;
    // At least 60 pixels are kept for list and totals even if the frames fill the window, which
    // leaves the list 34 above the totals strip of 26.
    const int rest = std::max(h - top, 60);
    m_pageView->setGeometry(0, top, listW, rest - sumH);
    m_sumView->setGeometry(0, top + rest - sumH, listW, sumH);
    if (propOpen) {
        // The pane's bar sits on top and the property grid takes what remains, so both together
        // end level with the totals strip.
        const int bar = m_propBarView->sizeHint().height();
        m_propBarView->setGeometry(listW + 4, top, propW, bar);
        m_propView->setGeometry(listW + 4, top + bar + 2, propW, rest - bar - 2);
    }
}
