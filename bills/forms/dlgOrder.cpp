/*
 * Builds the bill form and takes one bill through it, from opening and display to the closing
 * question. The shared state is m_ctx, which holds the bill, its type, the modes and pointers to
 * the grids, and which the bill functions called here receive. Init or InitEx has to fill it
 * before the form loads, because Form_Load chooses grids, captions and the way of loading from it.
 * LoadUIFromOrder then puts the bill on the screen and locks it by its state. Form_Unload stores
 * positions, column widths and options once closing is certain.
 */
#include "bills/forms/dlgOrder.h"
#include "bills/forms/FollowOnMenu.h"
#include "bills/order/OrderCalc.h"
#include "bills/order/LineEdit.h"
#include "bills/order/OrderFind.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderSetup.h"
#include "controls/PanePos.h"
#include "core/System.h"
#include "core/Settings.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include "bills/record/BillHelp.h"
#include "bills/record/OrderControls.h"
#include "bills/record/OrderStore.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/ui/WinPos.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridCombo.h"
#include "grids/GridSetup.h"
#include "lookup/OrderTables.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/TotalsGrid.h"
#include "records/forms/dlgInput.h"
#include "bills/order/BillWindows.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/Elastic.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysColor.h"
#include <QDateTime>
#include <QResizeEvent>
#include <exception>
#include <memory>

namespace {

constexpr int kPx = 15; // twips a pixel

QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Blank text is turned away before the date test. LoadUIFromOrder uses this to decide whether a
// bill needs the present time as its date.
bool IsDateText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    return rt::IsDate(text);
}

// Gives null for a missing bar or an unknown key, which lets SetVisible and SetEnabled pass over
// buttons a bar does not have.
cmdbars::ToolbarButton* Button(cmdbars::Toolbar* bar, const char* key)
{
    if (!bar || !bar->Buttons().Exists(QString::fromLatin1(key)))
        return nullptr;
    return bar->Buttons().Item(QString::fromLatin1(key));
}

void SetVisible(cmdbars::Toolbar* bar, const char* key, bool on)
{
    if (auto* b = Button(bar, key))
        b->SetVisible(on);
}

void SetEnabled(cmdbars::Toolbar* bar, const char* key, bool on)
{
    if (auto* b = Button(bar, key))
        b->SetEnabled(on);
}

// Keys are plain Latin-1, while captions are Chinese text and must be read as UTF-8.
void AddButton(cmdbars::Toolbar* bar, const char* key, const char* caption, int style = cmdbars::tbrDefault)
{
    bar->Buttons().Add(0, QString::fromLatin1(key), QString::fromUtf8(caption), style);
}

// The button must already be on the bar: unlike SetVisible, this uses the result of Button without
// a null check.
void AddMenu(cmdbars::Toolbar* bar, const char* key, const char* menuKey, const char* caption)
{
    Button(bar, key)->ButtonMenus().Add(0, QString::fromLatin1(menuKey), QString::fromUtf8(caption));
}

} // namespace

// The order of the steps counts: the grids exist before m_ctx takes their pointers, and
// CreateMoreControls runs before the panes are built and the handlers wired. The bill itself is
// not touched here; that waits for Form_Load.
dlgOrder::dlgOrder(QWidget* parent) : forms::Form(QStringLiteral("dlgOrder"), parent)
{
    SetCaption(QStringLiteral("单据"));
    // In twips, so 15600 by 9900 makes 1040 by 660 pixels at 15 twips a pixel.
    Move(0, 0, 15600, 9900);

    for (int i = 0; i < 3; ++i)
        tbrTop[i] = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    cmdbars::Toolbar* t0 = tbrTop[0];
    AddButton(t0, "Card", "房卡", cmdbars::tbrDropdown);
    AddMenu(t0, "Card", "BuildCard", "制作房卡");
    AddMenu(t0, "Card", "Buzzer", "蜂鸣");
    AddMenu(t0, "Card", "LogoutCard", "注销卡片");
    AddMenu(t0, "Card", "ReadCard", "读卡");
    AddButton(t0, "Add", "增加");
    AddButton(t0, "Edit", "修改");
    AddButton(t0, "Delete", "删除");
    AddButton(t0, "First", "首项");
    AddButton(t0, "Pre", "前项");
    AddButton(t0, "Next", "后项");
    AddButton(t0, "Last", "末项");
    AddButton(t0, "sep1", "", cmdbars::tbrSeparator);
    AddButton(t0, "Excel", "导出");
    AddButton(t0, "PrintPreview", "打印");
    AddButton(t0, "Cancel", "取消");
    AddButton(t0, "Audit", "审核", cmdbars::tbrDropdown);
    AddMenu(t0, "Audit", "auth", "评审");
    AddButton(t0, "Auth", "审核");
    AddButton(t0, "Oper", "操作", cmdbars::tbrDropdown);
    AddMenu(t0, "Oper", "Exec", "执行");
    AddMenu(t0, "Oper", "UnExec", "反执行");
    AddMenu(t0, "Oper", "ExecF", "引用完成");
    AddMenu(t0, "Oper", "UnExecF", "反引用");
    AddButton(t0, "sep2", "", cmdbars::tbrSeparator);
    AddButton(t0, "Attach", "附件");
    AddButton(t0, "Set", "设置");
    AddButton(t0, "Design", "设计", cmdbars::tbrDropdown);
    AddMenu(t0, "Design", "styleexp", "导出设计样式");
    AddMenu(t0, "Design", "styleimp", "导入设计样式");
    AddButton(t0, "Save", "保存");
    AddButton(t0, "OK", "确定");
    AddButton(t0, "Exit", "退出");
    AddButton(tbrTop[1], "SaveAdd", "保存并增加");
    AddButton(tbrTop[1], "JZ", "结账");
    AddButton(tbrTop[2], "PrintPreview", "打印", cmdbars::tbrDropdown);
    AddMenu(tbrTop[2], "PrintPreview", "PrintDirect", "直接打印");
    AddMenu(tbrTop[2], "PrintPreview", "PrintSet", "报表设置");
    tbrRelOper = new cmdbars::Toolbar(QStringLiteral("tbrRelOper"), this);
    AddButton(tbrRelOper, "relorder", "引用订单  ", cmdbars::tbrDropdown);
    AddMenu(tbrRelOper, "relorder", "preorder", "引用出入库商品");
    AddMenu(tbrRelOper, "relorder", "relcgjh", "引用采购计划");
    AddMenu(tbrRelOper, "relorder", "relcgsq", "引用采购申请单");
    AddMenu(tbrRelOper, "relorder", "relxsdd", "引用销售订单");
    AddMenu(tbrRelOper, "relorder", "relfksq", "引用付款申请");

    cmdbars::Toolbar* bars[4] = {tbrTop[0], tbrTop[1], tbrTop[2], tbrRelOper};
    // Three bars share the name tbrTop and are told apart by the index 0 to 2; the related-bill
    // bar stands alone and gets -1.
    for (int i = 0; i < 4; ++i) {
        auto* view = new cmdbars::ToolbarView(bars[i]);
        view->setGeometry(0, 0, 400, view->sizeHint().height());
        m_barViews[i] = view;
        Host(QStringLiteral("Toolbar"), i == 3 ? QStringLiteral("tbrRelOper") : QStringLiteral("tbrTop"), view,
             bars[i], nullptr, i == 3 ? -1 : i);
        if (i == 3)
            continue; // the related-bill bar has handlers of its own
        connect(bars[i], &cmdbars::Toolbar::ButtonClick, this, &dlgOrder::tbrTop_ButtonClick);
        connect(bars[i], &cmdbars::Toolbar::ButtonMenuClick, this, &dlgOrder::tbrTop_ButtonMenuClick);
    }
    // The first bar's height serves for all three top bars in layoutWidgets.
    m_barHeight = m_barViews[0]->height();

    lblOrderName = Create<forms::Label>(QStringLiteral("lblOrderName"));
    lblOrderName->SetFontSize(16);
    lblOrderName->SetFontBold(true);
    lblOrderName->SetAlignment(forms::vbCenter);
    // Returns the label so that a caller can keep it. Only the two auditor labels are kept,
    // because LoadOrder hides them for some bill types.
    auto label = [this](const char* name, const char* caption) {
        auto* l = Create<forms::Label>(QString::fromLatin1(name));
        l->SetCaption(QString::fromUtf8(caption));
        return l;
    };
    label("lblCode", "单据编号");
    txtCode = Create<forms::TextBox>(QStringLiteral("txtCode"));
    label("lblDate", "单据日期");
    dtpDate = Create<forms::DTPicker>(QStringLiteral("dtpDate"));
    lblFlag = Create<forms::Label>(QStringLiteral("lblFlag"));
    lblFlag->SetCaption(QStringLiteral("审核标志"));
    lblFlag->SetFontBold(true);
    lblFlagF = Create<forms::Label>(QStringLiteral("lblFlagF"));
    lblFlagF->SetCaption(QStringLiteral("引用标志"));
    lblSFK = Create<forms::Label>(QStringLiteral("lblSFK"));
    // Stays hidden until LoadUIFromOrder shows it for bill types 31 and 41.
    lblSFK->SetVisible(false);
    frameLine = Create<forms::Frame>(QStringLiteral("frameLine"));
    // Hidden spare boxes for long remarks. InitDynamicControl hands them to the header controls,
    // and SerialOrderEx uses those whose Tag names a field.
    for (int i = 0; i < 3; ++i) {
        auto* box = Create<forms::TextBox>(QStringLiteral("txtRemark"), frameLine, i);
        box->SetMultiLine(true);
        box->SetVisible(false);
    }
    frameInput = Create<forms::Frame>(QStringLiteral("frameInput"));
    frameInput->SetCaption(QStringLiteral("F3定位条码输入,F4定位数量"));
    txtBarCode = Create<forms::TextBox>(QStringLiteral("txtBarCode"), frameInput);
    lblCKInfo = Create<forms::Label>(QStringLiteral("lblCKInfo"));
    lblCKInfo->SetCaption(QString());
    label("lblBillMan", "制单人");
    txtBillMan = Create<forms::TextBox>(QStringLiteral("txtBillMan"));
    label("lblBillDate", "制单日期");
    txtBillDate = Create<forms::TextBox>(QStringLiteral("txtBillDate"));
    lblAuthMan = label("lblAuthMan", "审核人");
    txtAuthMan = Create<forms::TextBox>(QStringLiteral("txtAuthMan"));
    lblAuthDate = label("lblAuthDate", "审核日期");
    txtAuthDate = Create<forms::TextBox>(QStringLiteral("txtAuthDate"));
    // Maker, auditor and their dates are filled from the bill and are not for typing.
    for (forms::TextBox* box : {txtBillMan, txtBillDate, txtAuthMan, txtAuthDate})
        box->SetLocked(true);

    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(grid::edKbdMouse);
    m_pageView = new grid::GridView(grdPage);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_pageView, grdPage);
    m_sumView = new grid::TotalsGrid();
    grdSum = m_sumView->model();
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdSum"), m_sumView, grdSum);
    m_sumView->Follow(m_pageView);
    grdDetail = new grid::GridModel(this);
    m_detailView = new grid::GridView(grdDetail);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdDetail"), m_detailView, grdDetail);
    m_detailView->setVisible(false);

    // The context gets plain pointers to the same grids, so code that holds only m_ctx reaches the
    // lines. It does not own them; grdPage and grdDetail belong to the form.
    m_ctx.grdPage = grdPage;
    m_ctx.grdSum = grdSum;
    m_ctx.grdDetail = grdDetail;

    connect(this, &forms::Form::LoadEvent, this, &dlgOrder::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgOrder::Form_Unload);
    CreateMoreControls();
    CmdBars = new cmdbars::CommandBars(this);
    new cmdbars::CommandBarsView(CmdBars, this);
    // A command without a control is passed on as id 0.
    connect(CmdBars, &cmdbars::CommandBars::Execute, this,
            [this](cmdbars::CommandBarControl* control) { CmdBars_Execute(control ? control->Id() : 0); });
    connect(CmdBars, &cmdbars::CommandBars::Update, this, &dlgOrder::CmdBars_Update);
    BuildPanes();
    WireForm();
    WireLines();
    WireInsert();
    WirePrint();
    WireRel();
    WireBarCode();
    // Comes last because layoutWidgets returns at once while the labels or the pane views are
    // missing.
    layoutWidgets();
}

void dlgOrder::CreateMoreControls()
{
    auto check = [this](const char* name, const char* caption) {
        auto* box = Create<forms::CheckBox>(QString::fromLatin1(name));
        box->SetCaption(QString::fromUtf8(caption));
        return box;
    };
    chkPriintDirect = check("chkPriintDirect", "直接到打印机");
    chkShowFZInPut = check("chkShowFZInPut", "辅助输入");
    chkPrintGroup = check("chkPrintGroup", "按照商品类别打印");
    chkMergeCode = check("chkMergeCode", "编码相同打印合并");
    chkGCLInPutType = check("chkGCLInPutType", "显示尺码");
    chkBCard = check("chkBCard", "开单时制作门卡");
    chkShowCode = check("chkShowCode", "显示编码");
    chkBarCodeMode = check("chkBarCodeMode", "带防伪码混合输入");
    chkPrintOrder = check("chkPrintOrder", "确定后打印");
    chkFZUnit = check("chkFZUnit", "多单位");
    chkRelOper = check("chkRelOper", "开单后添加消费");
    // Hidden boxes still carry values: Form_Unload reads chkPrintGroup and chkGCLInPutType when it
    // stores the options.
    for (forms::CheckBox* hidden : {chkPrintGroup, chkGCLInPutType, chkFZUnit, chkBCard, chkPrintOrder, chkRelOper})
        hidden->SetVisible(false);
    cmbFile = Create<forms::ComboBox>(QStringLiteral("cmbFile"));

    txtCLCode = Create<forms::TextBox>(QStringLiteral("txtCLCode"), frameInput);
    txtCLName = Create<forms::TextBox>(QStringLiteral("txtCLName"), frameInput);
    txtCLName->SetLocked(true);
    txtAmount = Create<forms::TextBox>(QStringLiteral("txtAmount"), frameInput);
    txtPrice = Create<forms::TextBox>(QStringLiteral("txtPrice"), frameInput);
    cmbUnit = Create<forms::ComboBox>(QStringLiteral("cmbUnit"), frameInput);
    cmdBrow = Create<forms::CommandButton>(QStringLiteral("cmdBrow"), frameInput);
    cmdBrow->SetCaption(QStringLiteral("..."));
    cmbSep = Create<forms::ComboBox>(QStringLiteral("cmbSep"), frameInput);
    // Text and position both matter: Form_Unload stores the chosen text, and Form_Load compares it
    // with these same words to select entry 0 or 1.
    cmbSep->AddItem(QStringLiteral("Tab键"));
    cmbSep->AddItem(QStringLiteral("逗号"));
    cmbSep->SetListIndex(0);
    // Index 1 is the manual mode; Form_Unload stores InputMode 1 when it is chosen and 0
    // otherwise.
    for (int i = 0; i < 2; ++i) {
        optInputMode[i] = Create<forms::OptionButton>(QStringLiteral("optInputMode"), frameInput, i);
        optInputMode[i]->SetCaption(i == 0 ? QStringLiteral("条码扫描模式") : QStringLiteral("手工模式"));
    }
    lblTXM = Create<forms::Label>(QStringLiteral("lblTXM"), frameInput);
    lblTXM->SetCaption(QStringLiteral("条码"));
    lblTip = Create<forms::Label>(QStringLiteral("lblTip"));
    lblTip->SetCaption(QString());
    frameQD = Create<forms::Frame>(QStringLiteral("frameQD"));
    frameQD->SetCaption(QStringLiteral("签单金额"));
    frameQD->SetVisible(false);
    cmdExit = Create<forms::CommandButton>(QStringLiteral("cmdExit"), frameQD);
    frameFkType = Create<forms::Frame>(QStringLiteral("frameFkType"));
    frameFkType->SetVisible(false);

    tbrProp = new cmdbars::Toolbar(QStringLiteral("tbrProp"), this);
    tbrPropEx = new cmdbars::Toolbar(QStringLiteral("tbrPropEx"), this);
    AddButton(tbrProp, "Add", "增加");
    AddButton(tbrProp, "AddLike", "消费退单");
    AddButton(tbrProp, "Edit", "修改");
    AddButton(tbrProp, "Delete", "删除");
    AddButton(tbrProp, "Import", "导入", cmdbars::tbrDropdown);
    AddMenu(tbrProp, "Import", "ImpPrice", "导入单价");
    AddMenu(tbrProp, "Import", "ImpBarCode", "导入卡号");
    AddButton(tbrProp, "Excel", "导出", cmdbars::tbrDropdown);
    AddMenu(tbrProp, "Excel", "ExpPrice", "导出单价");
    SetVisible(tbrProp, "AddLike", false);
    SetVisible(tbrProp, "Edit", false);
    AddButton(tbrPropEx, "Add", "增加");
    AddButton(tbrPropEx, "Edit", "修改");
    AddButton(tbrPropEx, "ReName", "更名");
    AddButton(tbrPropEx, "Delete", "删除");
    AddButton(tbrPropEx, "Find", "查看");
    AddButton(tbrPropEx, "Export", "导出");
    AddButton(tbrPropEx, "Design", "设计");
    // Exporting and designing the attachment list do nothing here.
    SetVisible(tbrPropEx, "Export", false);
    SetVisible(tbrPropEx, "Design", false);
    // Both views are kept in m_propViews in this order: 0 for the line bar, 1 for the attachment
    // bar.
    for (int i = 0; i < 2; ++i) {
        cmdbars::Toolbar* bar = i == 0 ? tbrProp : tbrPropEx;
        auto* view = new cmdbars::ToolbarView(bar);
        Host(QStringLiteral("Toolbar"), bar->objectName(), view, bar);
        m_propViews[i] = view;
    }

    auto* sumDetail = new grid::TotalsGrid();
    grdDetailSum = sumDetail->model();
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdDetailSum"), sumDetail, grdDetailSum);
    // Tied to the detail view just as grdSum is tied to the line view, and hidden with it at the
    // start.
    sumDetail->Follow(m_detailView);
    sumDetail->setVisible(false);
    grdLeft = new grid::GridModel(this);
    auto* leftView = new grid::GridView(grdLeft);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdLeft"), leftView, grdLeft);
    leftView->setVisible(false);
    auto* treeView = new tree::TreeView();
    treeNavigate = treeView->Model();
    Host(QStringLiteral("TreeView"), QStringLiteral("treeNavigate"), treeView, treeNavigate);
    treeView->setVisible(false);
    auto* listView = new listview::ListView();
    lstProp = listView->Model();
    Host(QStringLiteral("ListView"), QStringLiteral("lstProp"), listView, lstProp);
    listView->setVisible(false);

    // These models hold the sizes of the form's areas. layoutWidgets sets the height of elcMain's
    // row 0, and Form_Unload stores sizes of elcMain and elcGrid, for a stay also of elcBottom.
    elcMain = new panes::ElasticModel(this);
    elcGrid = new panes::ElasticModel(this);
    elcTop = new panes::ElasticModel(this);
    elcBottom = new panes::ElasticModel(this);
}

dlgOrder::~dlgOrder()
{
    // The header controls' list is made with new in InitDynamicControl and has no other owner in
    // this form. The pointer is cleared so that m_ctx never holds a deleted object.
    if (m_ctx.mCtrlItems) {
        delete m_ctx.mCtrlItems;
        m_ctx.mCtrlItems = nullptr;
    }
}

// ---- opening ---------------------------------------------------------------

void dlgOrder::SetParentForm(forms::Form* mfrmParent) { m_parent = mfrmParent; }
void dlgOrder::SetNeedAuth(int lNeedAuth) { m_ctx.NeedAuth = lNeedAuth; }
void dlgOrder::SetMsgID(long lRoleID) { m_ctx.MsgID = lRoleID; }
// Call this after Init, which sets SeeMode back to 0.
void dlgOrder::SetSeeMode(int lSeeMode) { m_ctx.SeeMode = lSeeMode; }
int dlgOrder::GetMsgID() const { return int(m_ctx.MsgID); }
// Init also writes Modal, so a call made before it is lost.
void dlgOrder::SetModal() { m_ctx.Modal = 1; }

// Prepares m_ctx only; no control is filled until Form_Load. The bill may be null, in which case
// LoadOrder has ProcOrder supply one. The MsgID is not among the arguments, so callers set it
// through SetMsgID.
void dlgOrder::Init(const clsOrderPtr& cOrder, long lngID, int lngModal, long lngObjID, const QString& strMsg)
{
    try {
        m_ctx.Modal = lngModal;
        m_ctx.ObjID = lngObjID;
        m_ctx.DefID = lngID;
        m_ctx.SeeMode = 0;
        // Must run first: the table names and the PropType below are looked up by m_ctx.OrderType,
        // not by lngID.
        InitOrderInfo(m_ctx, lngID);
        m_ctx.HeadTable = GetOrderTableName(m_ctx.OrderType);
        m_ctx.LineTable = GetOrderDetailTableName(m_ctx.OrderType);
        m_ctx.Changed = false;
        m_ctx.Order = cOrder;
        m_ctx.Message = strMsg;
        m_ctx.PropType = GetPropType(m_ctx.OrderType);
        m_ctx.mRet = 2;
        m_ctx.mlngRelOper = 0;
        // Only switches AuthMode on; for other bills it keeps the value it had.
        if (cOrder && cOrder->OperType == 5)
            m_ctx.AuthMode = 1;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Init"), QStringLiteral("cOrder"));
    }
}

void dlgOrder::InitEx(const clsHotelPtr& cHotle, long lngOrderType, int lngModal, long lngObjID, const QString& strMsg)
{
    HotelModeWins().InitEx(m_ctx, *this, cHotle, lngOrderType, lngModal, lngObjID, strMsg);
}

void dlgOrder::SetKDModal(long lType) { HotelModeWins().SetKDModal(m_ctx, lType); }

// ---- load and unload -------------------------------------------------------

void dlgOrder::Form_Load()
{
    // Stays false while the form fills itself, so that code which asks FormLoaded can tell loading
    // from the operator's work.
    m_ctx.FormLoaded = false;
    try {
        ui::BusyScope busy;
        lblOrderName->SetCaption(m_ctx.Caption);
        for (cmdbars::Toolbar* bar : {tbrTop[0], tbrTop[1], tbrTop[2], tbrProp, tbrRelOper})
            SetDlgToolBar(bar);
        QString relCaption;
        const bool rel = GetRelOperCaption(m_ctx.OrderType, relCaption);
        if (auto* b = Button(tbrRelOper, "relorder")) {
            b->SetVisible(rel);
            // The caption made for the bill type is Chinese, so it is not put over the button when
            // the program runs in English.
            const bool english = SysIni().LanMul == 1 && SysIni().LanKind == 1;
            if (rel && !relCaption.isEmpty() && !english)
                b->SetCaption(relCaption);
        }
        dtpDate->SetTabIndex(0);
        txtCode->SetTabIndex(1);
        chkFZUnit->SetVisible(false);
        chkFZUnit->SetValue(int(SysSetting().UseFZUnit) == 1 ? 1 : 0);
        // A ChildGridType of 0 means a bill without lines: no grid is set up and the bars for
        // lines and related bills are hidden.
        if (m_ctx.ChildGridType != 0) {
            GridInitByType(grdPage, int(m_ctx.ChildGridType), true, int(m_ctx.MsgID));
            GridInitByType(grdSum, int(m_ctx.ChildGridType), false, int(m_ctx.MsgID));
            // Type 9 takes detail grid 92 and the separate Auth button. Other types take detail
            // grid 90 and the Audit button.
            if (m_ctx.OrderType == 9) {
                m_ctx.DetailGridType = 92;
                SetVisible(tbrTop[0], "Audit", false);
                SetVisible(tbrTop[0], "Auth", true);
            } else {
                m_ctx.DetailGridType = 90;
                // The default style takes away the drop-down arrow the constructor gave this
                // button.
                if (auto* b = Button(tbrTop[0], "Audit"))
                    b->SetStyle(cmdbars::tbrDefault);
                SetVisible(tbrTop[0], "Auth", false);
            }
            GridInitByType(grdDetail, int(m_ctx.DetailGridType), true, int(m_ctx.MsgID));
            GridInitByType(grdDetailSum, int(m_ctx.DetailGridType), false, int(m_ctx.MsgID));
            InitGridComboList(grdPage, int(m_ctx.ChildGridType), true);
        } else {
            // With 0 here Form_Unload saves no column widths for the detail grid.
            m_ctx.DetailGridType = 0;
            tbrRelOper->SetVisible(false);
            tbrProp->SetVisible(false);
            SetVisible(tbrTop[0], "Auth", false);
        }
        LoadReportFiles();
        // The header controls must exist before LoadOrder, since LoadUIFromOrder writes the bill's
        // fields into them.
        InitDynamicControl();
        if (m_ctx.HotelMode)
            HotelModeWins().InitFormEx(m_ctx, *this);
        else
            LoadOrder();
        UpdateToolBarState();
        LoadOrderOptions(m_ctx);
        // A stored separator that matches neither word leaves the first entry selected, as set
        // when the box was made.
        if (m_ctx.BarCodeSep == QStringLiteral("Tab键"))
            cmbSep->SetListIndex(0);
        else if (m_ctx.BarCodeSep == QStringLiteral("逗号"))
            cmbSep->SetListIndex(1);
        ShowOptions();
        chkMergeCode->SetVisible(m_ctx.PropType == 1);
        chkPrintGroup->SetVisible(false);
        m_ctx.FormLoaded = true;
        // Filling the form is no edit by the operator, so whatever the steps above marked as
        // changed is dropped.
        m_ctx.Changed = false;
        // The commands the keys reach, owned by a hidden pop-up bar.
        if (CmdBars->Count() == 0) {
            cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
            bar->SetVisible(false);
            const std::pair<int, const char*> commands[] = {{1166, "宾客结账"}, {1, "确定"}, {2, "保存"}, {3, "打印"}, {8, "打印"}};
            for (const auto& [id, caption] : commands)
                bar->Controls().Add(cmdbars::ControlButton, id, QString::fromUtf8(caption));
            // Only the Ctrl bit is carried over to the command bars; a binding without it gets
            // modifier 0.
            for (const OrderKeyBinding& k : OrderKeyBindings())
                CmdBars->KeyBindings().Add((k.shift & ui::vbCtrlMask) ? cmdbars::FCONTROL : 0, k.key, k.id);
        }
        chkGCLInPutType->SetVisible(false);
        if (auto* relBtn = Button(tbrRelOper, "relorder")) {
            // All four entries are hidden first and at most one comes back: relxsdd for type 1,
            // relcgjh for type 31, none for other types. The entry preorder is not touched here.
            for (const char* k : {"relxsdd", "relcgjh", "relcgsq", "relfksq"})
                if (relBtn->ButtonMenus().Exists(QString::fromLatin1(k)))
                    relBtn->ButtonMenus().Item(QString::fromLatin1(k))->SetVisible(false);
            const char* shown = m_ctx.OrderType == 1 ? "relxsdd" : m_ctx.OrderType == 31 ? "relcgjh" : nullptr;
            if (shown && relBtn->ButtonMenus().Exists(QString::fromLatin1(shown)))
                relBtn->ButtonMenus().Item(QString::fromLatin1(shown))->SetVisible(true);
        }
        QString caption = m_ctx.Caption;
        if (m_ctx.SeeMode == 1)
            caption += QStringLiteral("[查看模式]");
        else if (m_ctx.SeeMode == 2)
            caption += QStringLiteral("[查找模式]");
        SetCaption(caption);
        // The place is kept per DefID, with a suffix for the viewing and search modes: DefID 12
        // gives "12" or "12_1". Form_Unload has to build the same key, or the stored place is not
        // found again.
        LoadFormPosEx(this, QString::number(m_ctx.DefID) + (m_ctx.SeeMode != 0 ? QStringLiteral("_1") : QString()));
        ArrangePanes();
        layoutWidgets();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
        // Set after a failure as well, or the form would count as still loading for as long as it
        // is open.
        m_ctx.FormLoaded = true;
    }
}

// Brings the bill into the form when it is not in hotel mode. There are three ways: no bill was
// given, the given one can be read by GetOrderInfo, or it cannot and a replacement takes over a
// few of its values.
void dlgOrder::LoadOrder()
{
    const long t = m_ctx.OrderType;
    // For these types the audit flag, the auditor and the audit date are not shown.
    if (t == 3 || t == 46 || t == 47 || t == 48) {
        for (forms::Control* c : std::initializer_list<forms::Control*>{lblFlag, lblAuthMan, lblAuthDate, txtAuthDate,
                                                                        txtAuthMan})
            c->SetVisible(false);
    }
    if (!m_ctx.Order) {
        ProcOrder(m_ctx, *this, 2, true);
    } else {
        // A given bill that cannot be read may still carry values its opener filled in. Customer,
        // vendor, grade and discount are copied out before the object is dropped, then put into
        // the bill ProcOrder supplies.
        if (!GetOrderInfo(*m_ctx.Order, t)) {
            const clsOrderPtr given = m_ctx.Order;
            const QString customer = given->Customer, customerCode = given->CustomerCode, vender = given->Vender,
                          grade = given->MemGrade;
            const double agio = given->Agio;
            m_ctx.Order.reset();
            ProcOrder(m_ctx, *this, 2, true);
            if (m_ctx.Order) {
                m_ctx.Order->Customer = customer;
                m_ctx.Order->CustomerCode = customerCode;
                m_ctx.Order->Vender = vender;
                m_ctx.Order->MemGrade = grade;
                m_ctx.Order->Agio = agio;
            }
        }
        if (m_ctx.Order)
            LoadUIFromOrder(m_ctx.Order);
    }
    // Has to follow LoadUIFromOrder, which writes the audit state into the same label; in modal
    // use the opener's message takes its place.
    if (m_ctx.Modal == 1) {
        lblFlag->SetFontSize(9);
        lblFlag->SetCaption(m_ctx.Message);
    }
    // The menu is loaded for the bill type first and then adjusted to the bill, which may still be
    // null here.
    LoadOperMenu(*tbrTop[0], m_ctx.OrderType);
    UpdateOperMenu(*tbrTop[0], m_ctx.OrderType, m_ctx.Order.get());
}

// Order matters: open edits are committed, then the question is asked, and only when the form is
// really closing are places, options and the bill number dealt with.
void dlgOrder::Form_Unload(int& cancel)
{
    try {
        // What is typed into an open cell counts for the closing question.
        LineCommitEdits(m_ctx);
        if (UnloadAsksSave(m_ctx)) {
            if (ui::MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"), ui::vbYesNo + ui::vbQuestion) == ui::vbYes) {
                // Yes saves and also stops the closing, so the form stays open with the result in
                // view. No goes on and closes without saving.
                ProcSaveOrder(m_ctx, *this, 0);
                cancel = 1;
                return;
            }
        }
        SaveFormPosEx(this, QString::number(m_ctx.DefID) + (m_ctx.SeeMode != 0 ? QStringLiteral("_1") : QString()));
        if (m_ctx.ChildGridType != 0)
            GridSaveColWidth(grdPage, int(m_ctx.ChildGridType));
        if (m_ctx.DetailGridType > 0 && m_ctx.ChildGridType != 0)
            GridSaveColWidth(grdDetail, int(m_ctx.DetailGridType));
        const QString id = QString::number(m_ctx.DefID);
        // The keys end in the DefID, so each definition keeps its own sizes. Columns 3 and 4 of
        // elcGrid share one key and are told apart by the column number passed along.
        RegSaveElasticPos(QStringLiteral("dlgOrderelcRight") + id, elcMain, panes::elcRowHeight, 1, 1);
        RegSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, panes::elcColWidth, 3, 1);
        RegSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, panes::elcColWidth, 4, 1);
        if (m_ctx.HotelMode)
            RegSaveElasticPos(QStringLiteral("dlgOrderelcBottom") + id, elcBottom, panes::elcColWidth, 0, 1);
        // The boxes hold what the operator chose last.
        m_ctx.PrintDirect = chkPriintDirect->Value() == 1 ? 1 : 0;
        m_ctx.PrintMergeCode = chkMergeCode->Value() == 1 ? 1 : 0;
        m_ctx.PrintGroup = chkPrintGroup->Value() == 1 ? 1 : 0;
        m_ctx.BarCodeSep = cmbSep->Text();
        m_ctx.GCLInPutType = chkGCLInPutType->Value() == 1 ? 1 : 0;
        m_ctx.InputMode = optInputMode[1]->Value() ? 1 : 0;
        // Must come after the boxes were read into m_ctx just above, as it is given nothing but
        // the context.
        SaveOrderOptions(m_ctx);
        // Not reached when the operator chose to save, so the bill that stays open also keeps its
        // number.
        ReleaseOrderNumber(m_ctx);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Unload"));
    }
}

// ---- header ----------------------------------------------------------------

void dlgOrder::InitDynamicControl()
{
    try {
        // The old controls go first, so a second call does not put a new layout on top of them.
        if (m_ctx.mCtrlItems)
            m_ctx.mCtrlItems->Clear();
        db::Connection* sys = gDbSys();
        if (!sys)
            return;
        db::RecordsetPtr rs = sys->OpenRecordset(OrderLayoutSql(int(m_ctx.DefID)));
        if (!rs || rs->Eof())
            return;
        // Made and wired once, then reused; wiring again on a later call would make the handlers
        // run twice.
        if (!m_ctx.mCtrlItems) {
            m_ctx.mCtrlItems = new ControlItems();
            WireHeaderKeys(*m_ctx.mCtrlItems);
            WireHeaderEvents(*m_ctx.mCtrlItems);
        }
        ControlItems& items = *m_ctx.mCtrlItems;
        // The list needs the form, the frame and the three remark boxes before InitControls places
        // the fields from the layout rows.
        items.SetForm(this, frameLine);
        items.SetRemarkTextBox(this, 3);
        InitControls(items, *rs);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InitDynamicControl"));
    }
    // The header's height depends on the rows of controls just made, so the form is laid out
    // again.
    layoutWidgets();
}

// Puts a bill on the screen in full: fields, flags, locks, header controls, lines and attachments.
// A null bill changes nothing. The flags are worked through from audited to voided, and a later
// state writes over the label of an earlier one.
void dlgOrder::LoadUIFromOrder(const clsOrderPtr& cOrder)
{
    if (!cOrder)
        return;
    // Writes the present time into the bill itself, so the fields, the date picker and the copy
    // taken below agree.
    if (!IsDateText(cOrder->BillDate))
        cOrder->BillDate = NowText();
    SetEnabled(tbrTop[0], "Delete", true);
    txtCode->SetText(cOrder->Code);
    txtBillMan->SetText(cOrder->BillMan);
    txtBillDate->SetText(cOrder->BillDate);
    txtAuthMan->SetText(cOrder->AuthMan);
    txtAuthDate->SetText(cOrder->AuthDate);
    dtpDate->SetValue(cOrder->BillDate);
    lblFlag->SetForeColor(ui::SysColor(ui::vbButtonText));
    // Starts unlocked and lets the states below lock again; otherwise a lock from the bill shown
    // before would stay.
    LockOrderUI(false);
    m_ctx.LoadedID = cOrder->ID;
    if (cOrder->CheckFlag == 1) {
        lblFlag->SetCaption(QStringLiteral("已审核"));
        LockOrderUI(true);
    } else {
        // Type 46 hides the flag while it is not audited. ShowOrderFlag leaves the label alone in
        // the same case.
        if (m_ctx.OrderType == 46)
            lblFlag->SetVisible(false);
        else
            lblFlag->SetCaption(QStringLiteral("未审核"));
        txtAuthDate->SetText(QString());
    }
    // The button names the step that comes next: audit for an open bill, reversal for an audited
    // one.
    if (auto* audit = Button(tbrTop[0], "Audit"))
        audit->SetCaption(cOrder->CheckFlag == 0 ? QStringLiteral("审核") : QStringLiteral("反审"));
    // Voided wins over audited: the label is replaced and turned red, and the bill is locked
    // whatever its CheckFlag says.
    if (cOrder->FlagE == -1) {
        lblFlag->SetCaption(QStringLiteral("作废"));
        lblFlag->SetForeColor(ui::vbRed);
        lblSFK->SetVisible(false);
        LockOrderUI(true);
    } else {
        // Added to the audit text, so an audited and executed bill reads "已审核[已执行]".
        if (cOrder->FlagE >= 1)
            lblFlag->SetCaption(lblFlag->Caption() + QStringLiteral("[已执行]"));
        const long t = cOrder->OrderType();
        if (t == 9) {
            if (cOrder->AuthStatus == QStringLiteral("办理审结"))
                LockOrderUI(true);
        } else if (t == 31 || t == 41) {
            lblSFK->SetVisible(true);
            ShowOpenAmount();
        } else {
            lblSFK->SetVisible(false);
        }
    }
    lblFlagF->SetCaption(cOrder->FlagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用"));
    // A copy of the bill as loaded, taken before the controls are filled, so later edits to cOrder
    // leave it as it was.
    m_ctx.Loaded = cOrder->Clone();
    OrderToControls(m_ctx.mCtrlItems, cOrder.get());
    // The header goods shown are the bill's: leaving the field looks nothing up.
    m_ctx.HeaderGoodsTyped = m_ctx.HeaderAmountTyped = false;
    // Loading the lines must not look like typing. The former value is put back rather than true,
    // because LoadOrder also calls this from Form_Load, where loading is not finished yet.
    const bool wasLoaded = m_ctx.FormLoaded;
    m_ctx.FormLoaded = false;
    if (db::Connection* c = gDbAdo())
        LoadProp(*c, m_ctx);
    // Rows without a goods object are passed over; the others get the bill's number, so that lines
    // and header agree.
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
        if (clsMtlPtr line = RowMtl(*grdPage, r))
            line->BillCode = cOrder->Code;
    EnsureInputRow();
    m_ctx.FormLoaded = wasLoaded;
    UpdateStockTip();
    LoadAttachments();
}

void dlgOrder::ShowOpenAmount()
{
    if (!m_ctx.Order || !lblSFK->Visible())
        return;
    double w = 0;
    rt::PassOver([&] { w = m_ctx.Order->WSFMoney(); });
    if (w != 0) {
        // Any amount other than 0 counts as open, a negative one too. It is shown with two places,
        // so 1234.567 reads 1234.57.
        lblSFK->SetCaption(QStringLiteral("未收付款：") + rt::NumText(rt::Round(w, 2)));
        lblSFK->SetForeColor(ui::vbRed);
    } else {
        lblSFK->SetCaption(QStringLiteral("无欠款"));
        lblSFK->SetForeColor(ui::SysColor(ui::vbButtonText));
    }
}

// The one switch for editing the header controls and the lines. The tool bars are not touched
// here; SetToolBarState sees to them.
void dlgOrder::LockOrderUI(bool lock)
{
    // In viewing mode a call to unlock locks instead, so LoadUIFromOrder can ask for either
    // without checking the mode.
    if (m_ctx.SeeMode == 1)
        lock = true;
    if (lock) {
        if (m_ctx.mCtrlItems)
            m_ctx.mCtrlItems->LockAll(true);
        grdPage->SetEditable(grid::edNone);
    } else {
        if (m_ctx.mCtrlItems) {
            m_ctx.mCtrlItems->EnalbleAll(true);
            m_ctx.mCtrlItems->LockAll(false);
        }
        grdPage->SetEditable(grid::edKbdMouse);
    }
}

// Refreshes the state labels and the audit button after the bill's flags changed, without loading
// header or lines again. It does not lock or unlock either.
void dlgOrder::ShowOrderFlag()
{
    if (!m_ctx.Order)
        return;
    if (m_ctx.Order->FlagE == -1) {
        lblFlag->SetCaption(QStringLiteral("作废"));
        lblFlag->SetForeColor(ui::vbRed);
    } else if (!(m_ctx.OrderType == 46 && m_ctx.Order->CheckFlag == 0)) {
        lblFlag->SetCaption(OrderFlagText(*m_ctx.Order));
        lblFlag->SetForeColor(ui::SysColor(ui::vbButtonText));
    }
    if (auto* audit = Button(tbrTop[0], "Audit"))
        audit->SetCaption(m_ctx.Order->CheckFlag == 0 ? QStringLiteral("审核") : QStringLiteral("反审"));
    txtAuthMan->SetText(m_ctx.Order->AuthMan);
    // A bill that is not audited shows no audit date, even if it still holds one.
    txtAuthDate->SetText(m_ctx.Order->CheckFlag == 1 ? m_ctx.Order->AuthDate : QString());
    lblFlagF->SetCaption(m_ctx.Order->FlagF == 1 ? QStringLiteral("已被引用") : QStringLiteral("未引用"));
}

QString dlgOrder::CodeText() const { return txtCode->Text(); }
void dlgOrder::SetCodeText(const QString& code) { txtCode->SetText(code); }
QString dlgOrder::DateText() const { return dtpDate->DateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
void dlgOrder::SetDateText(const QString& date) { dtpDate->SetValue(date); }

// Empties the form for another bill. The line grid is not cleared here.
void dlgOrder::ResetFormControls()
{
    for (forms::TextBox* box : {txtCode, txtBillMan, txtBillDate, txtAuthMan, txtAuthDate, txtBarCode})
        box->SetText(QString());
    dtpDate->SetValue(QDateTime::currentDateTime());
    lstProp->ListItems().Clear(); // the files of the bill shown before
    if (m_ctx.mCtrlItems)
        m_ctx.mCtrlItems->ClearText();
    // Emptying the controls is not typing, so the marks for typed header goods and amount are
    // taken back.
    m_ctx.HeaderGoodsTyped = m_ctx.HeaderAmountTyped = false;
}

// The leading :: is needed: inside the class the bare name finds this member, which takes no
// context.
void dlgOrder::CalcOrderMtlPrice() { ::CalcOrderMtlPrice(m_ctx); }

// Ignores rows outside the data, the fixed header rows included, so a stale row number does no
// harm.
void dlgOrder::SelectLine(int row)
{
    if (row >= grdPage->FixedRows() && row < grdPage->Rows())
        grdPage->SetRow(row);
}

void dlgOrder::CloseForm() { Unload(); }

// The text goes in as the proposal and comes back changed only when the dialog was confirmed; on
// false it is as the caller left it.
bool dlgOrder::AskReviewNote(QString& text)
{
    dlgInput dlg;
    dlg.Init(16, text);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.mRet != 1)
        return false;
    text = dlg.cmbEdit->Text();
    return true;
}

bool dlgOrder::ChooseFlow(long gridType, long& flowID)
{
    dlgInput dlg;
    // The grid type is set before Init so that the dialog has it when it prepares its list.
    dlg.SetGridType(int(gridType));
    dlg.Init(21);
    // Over the form that opened the bill, else over the main window.
    QWidget* owner = m_parent ? static_cast<QWidget*>(m_parent) : ui::MainShell().OwnerWindow();
    dlg.Show(forms::vbModal, owner);
    if (dlg.mRet != 1)
        return false;
    const int i = dlg.cmbEdit->ListIndex();
    // The id is taken only if the text still equals the selected entry. Text typed over it, or no
    // selection at all, gives flow 0, and the method still returns true because the dialog was
    // confirmed.
    flowID = i >= 0 && dlg.cmbEdit->List(i) == dlg.cmbEdit->Text() ? dlg.cmbEdit->ItemData(i) : 0;
    return true;
}

void dlgOrder::TellParent(const clsOrderPtr& order, long msgID)
{
    // The cast gives null when there is no opener or the opener shows no bill list; then the
    // active window is tried, and if that is no list either nothing is told.
    OrderListHost* list = dynamic_cast<OrderListHost*>(m_parent);
    if (!list)
        list = dynamic_cast<OrderListHost*>(ui::MainShell().ActiveWindow());
    if (list && order)
        list->LoadOrderToGridByRow(order, msgID);
}

// Moves header texts between the controls and the current row of rs: into the controls with bLoad,
// into the row without it. It returns false when rs stands on no row or a field fails, and true
// when there are no controls. Update is left to the caller.
bool dlgOrder::SerialOrderEx(ControlItems* mCtrlItems, db::Recordset& rs, bool bLoad)
{
    if (rs.Eof() || rs.Bof())
        return false;
    if (!mCtrlItems)
        return true;
    try {
        // Controls are counted from 1, the remark boxes below from 0.
        for (int i = 1; i <= mCtrlItems->Count(); ++i) {
            ControlItem* item = mCtrlItems->Item(i);
            // Only control types 0 to 2 that have a real control behind them take part.
            if (!item || item->ControlType < 0 || item->ControlType > 2 || !item->mCtrl)
                continue;
            if (bLoad) {
                const QVariant v = rs.Value(item->FieldName);
                item->mCtrl->SetText(v.isNull() ? QString() : v.toString());
            } else {
                rs.SetValue(item->FieldName, item->mCtrl->Text());
            }
        }
        for (int i = 0; i < mCtrlItems->RemarkCount(); ++i) {
            forms::TextBox* box = mCtrlItems->txtRemark(i);
            // The Tag holds the field name; an empty one marks a remark box the layout does not
            // use.
            if (!box || box->Tag().isEmpty())
                continue;
            if (bLoad) {
                const QVariant v = rs.Value(box->Tag());
                box->SetText(v.isNull() ? QString() : v.toString());
            } else {
                rs.SetValue(box->Tag(), box->Text());
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("SerialOrderEx"));
        return false;
    }
    return true;
}

// ---- tool bars ---------------------------------------------------------------

void dlgOrder::SetToolBarState()
{
    // Later rules write over earlier ones: first whether there is a bill, then modal use, viewing
    // mode, bill type and hotel mode. Moving a block changes which rule wins.
    cmdbars::Toolbar* t = tbrTop[0];
    const bool has = bool(m_ctx.Order);
    const bool modal = m_ctx.Modal == 1;
    for (const char* k : {"Oper", "Delete", "Edit", "Excel", "PrintPreview"})
        SetEnabled(t, k, has);
    for (const char* k : {"Audit", "First", "Pre", "Next", "Last", "sep1", "sep2", "Save"})
        SetVisible(t, k, has);
    // Save and OK exclude each other here: modal use confirms with OK, other use saves. Hotel mode
    // further down shows both.
    SetVisible(t, "Save", !modal);
    SetVisible(t, "OK", modal);
    for (const char* k : {"Add", "Delete", "Audit", "Oper", "First", "Pre", "Next", "Last", "sep1", "sep2"})
        SetVisible(t, k, !modal);
    // Viewing mode only takes buttons away; it never brings one back.
    if (m_ctx.SeeMode == 1)
        for (const char* k : {"OK", "Save", "Add", "Delete", "First", "Pre", "Next", "Last", "sep1", "sep2"})
            SetVisible(t, k, false);
    if (ParmSet().DelState == 1)
        if (auto* b = Button(t, "Delete"))
            b->SetCaption(QStringLiteral("作废"));
    // Audit keeps the state the rules above gave it unless the form is in hotel mode. Type 9 never
    // shows it, as it has the Auth button instead.
    if (m_ctx.OrderType != 9)
        SetVisible(t, "Audit", Button(t, "Audit") && Button(t, "Audit")->Visible() && !m_ctx.HotelMode);
    else
        SetVisible(t, "Audit", false);
    SetVisible(t, "Oper", Button(t, "Oper")->Visible() && !m_ctx.HotelMode);
    if (m_ctx.HotelMode) {
        // One operation on one stay: confirm, save, print, close; no browsing
        // of bills.
        SetVisible(t, "Audit", false);
        SetVisible(t, "Oper", false);
        for (const char* k : {"Add", "Edit", "Delete", "First", "Pre", "Next", "Last", "sep1", "Excel", "Attach", "Cancel"})
            SetVisible(t, k, false);
        // Shown whatever the modal and viewing rules decided above.
        SetVisible(t, "OK", true);
        SetVisible(t, "Save", true);
        SetVisible(tbrTop[1], "SaveAdd", false);
    }
    SetVisible(t, "Card", false);
    // The drop-down entry "preorder" (引用出入库商品) stays shown: it opens the bill finder.
    tbrTop[1]->SetVisible(!modal);
    if (auto* jz = Button(tbrTop[1], "JZ"); jz && jz->Visible() && m_ctx.HotelMode)
        tbrTop[1]->SetVisible(true);
    SetVisible(tbrTop[1], "JZ", m_ctx.HotelMode);
    // The bar and the widget that draws it are separate, and layoutWidgets goes by the widget, so
    // the state is passed on.
    m_barViews[1]->setVisible(tbrTop[1]->Visible());
}

// 5 empties the bar code box and puts the cursor there, ready for the next code; 6 opens the
// Amount cell of the current row. Other values do nothing.
void dlgOrder::SetInputFocus(int lWhere)
{
    if (lWhere == 5) {
        txtBarCode->SetText(QString());
        txtBarCode->SetFocus();
    } else if (lWhere == 6) {
        const int c = grdPage->ColIndex(QStringLiteral("Amount"));
        if (c >= 0) {
            grdPage->SetCol(c);
            grdPage->EditCell();
        }
    }
}

// ---- layout --------------------------------------------------------------------

void dlgOrder::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    layoutWidgets();
}

void dlgOrder::layoutWidgets()
{
    // A resize can arrive while the constructor is still making controls; until the last label and
    // the first pane view exist there is nothing to place.
    if (!lblCKInfo || !m_elcView[0])
        return;
    // Below 600 by 400 pixels the layout stops shrinking and the window cuts it off instead.
    const int w = std::max(width(), 600);
    const int h = std::max(height(), 400);
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        QWidget* v = m_barViews[i];
        // A hidden bar takes no room, so the next one moves up to its place.
        if (!v || v->isHidden())
            continue;
        const int bw = v->sizeHint().width();
        v->setGeometry(x, 0, bw, m_barHeight);
        x += bw + 4;
    }
    // The header's height follows its rows of generated controls.
    int frameH = 40;
    // Control heights are in twips, with 360 added as a margin. Two rows of 300 with 60 between
    // give (2 * 360 + 360) / 15 = 72 pixels; without generated controls the height stays at 40.
    if (m_ctx.mCtrlItems && m_ctx.mCtrlItems->RowHeight > 0)
        frameH = (m_ctx.mCtrlItems->Rows * (m_ctx.mCtrlItems->RowHeight + m_ctx.mCtrlItems->SpaceRowHeight) + 360) / kPx;
    const int topH = 32 + 28 + frameH + 4;

    // Pane heights are in twips again: a header of 72 pixels gives topH 136 and a row height of
    // 2040. It is set only when it differs, so a plain resize leaves the row alone.
    if (elcMain->RowHeight(0) != topH * kPx)
        elcMain->SetRowHeight(0, topH * kPx);
    // The panes fill the window below the bars. PlaceInPanes comes after this, when the outer view
    // has its new size.
    m_elcView[0]->setGeometry(0, m_barHeight + 4, w, h - m_barHeight - 4);
    PlaceInPanes();
}
