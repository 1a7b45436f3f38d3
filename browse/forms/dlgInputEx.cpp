/*
 * Shows one record of a table in a form whose fields are built at run time from a definition in
 * the system database, with optional sub-record rows and approval controls. Init copies the
 * caller's request into m_st and must run before ShowModal, whose load builds the controls, fills
 * m_ctx and reads the record. From then on control events pass to the rules in inputrules, which
 * work on m_ctx. The flag mblnElcInit holds back changes, checks and clicks until loading is done.
 * Saving and cancelling hide the form; ShowModal then unloads it, and settings and position are
 * kept.
 */
#include "browse/forms/dlgInputEx.h"
#include "browse/forms/InputSubPrint.h"
#include "browse/forms/InputApproval.h"
#include "browse/forms/InputSubGrid.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "goods/line/clsMtl.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/InputAudit.h"
#include "records/InputFormPick.h"
#include "records/InputRules.h"
#include "records/InputSave.h"
#include "records/InputSubRows.h"
#include "records/InputSubRowsEdit.h"
#include "records/InputTransfer.h"
#include "security/Permissions.h"
#include <QResizeEvent>
#include <algorithm>

namespace {

// Widgets are laid out in pixels while the form controls' Move takes twips, so pixel values are
// multiplied at the call: 24 pixels become 360 twips.
constexpr int kPx = 15; // twips a pixel
const QString kForm = QStringLiteral("dlgInputEx");

// Gives null for a null bar or an unknown key, so ShowButton and AddMenu quietly do nothing when
// the button is not there. A misspelt key therefore shows no error.
cmdbars::ToolbarButton* Button(cmdbars::Toolbar* bar, const char* key)
{
    if (!bar || !bar->Buttons().Exists(QString::fromLatin1(key)))
        return nullptr;
    return bar->Buttons().Item(QString::fromLatin1(key));
}

void ShowButton(cmdbars::Toolbar* bar, const char* key, bool on)
{
    if (auto* b = Button(bar, key))
        b->SetVisible(on);
}

void AddButton(cmdbars::Toolbar* bar, const char* key, const char* caption, const char* tip = "",
               int style = cmdbars::tbrDefault)
{
    cmdbars::ToolbarButton* b = bar->Buttons().Add(0, QString::fromLatin1(key), QString::fromUtf8(caption), style);
    if (b && *tip)
        b->SetToolTipText(QString::fromUtf8(tip));
}

// The button has to be added before its menu entries; an entry for a button not yet on the bar is
// dropped.
void AddMenu(cmdbars::Toolbar* bar, const char* key, const char* menuKey, const char* caption)
{
    if (auto* b = Button(bar, key))
        b->ButtonMenus().Add(0, QString::fromLatin1(menuKey), QString::fromUtf8(caption));
}

} // namespace

// Creates the fixed controls and connects their events, without reading the database. What depends
// on the table waits for Form_Load, because Init has not yet told the form which grid type it
// serves.
dlgInputEx::dlgInputEx(QWidget* parent) : forms::Form(kForm, parent)
{
    SetCaption(QStringLiteral("资料录入"));
    Move(0, 0, 12000, 7200);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    AddButton(tbrTop, "Print", "打印", "打印预览单据", cmdbars::tbrDropdown);
    AddMenu(tbrTop, "Print", "PrintDirect", "直接打印");
    AddMenu(tbrTop, "Print", "PrintSet", "报表设置");
    AddButton(tbrTop, "Excel", "导出");
    AddButton(tbrTop, "Set", "设置", "报表设置");
    AddButton(tbrTop, "Design", "设计", "设计输入表格形式", cmdbars::tbrDropdown);
    AddMenu(tbrTop, "Design", "styleexp", "导出设计样式");
    AddMenu(tbrTop, "Design", "styleimp", "导入设计样式");
    AddMenu(tbrTop, "Design", "SetField", "设置校验字段");
    AddMenu(tbrTop, "Design", "setcryptfield", "设置保密字段");
    AddMenu(tbrTop, "Design", "setfieldstrict", "设置严管字段");
    AddButton(tbrTop, "Audit", "审核");
    AddButton(tbrTop, "Exec", "执行");
    AddButton(tbrTop, "OK", "确定", "确定操作");
    AddButton(tbrTop, "BatchSubmit", "提交");
    AddButton(tbrTop, "Cancel", "取消", "取消操作");
    // These start hidden. InitFormDisp shows Audit and Exec for records that use them.
    ShowButton(tbrTop, "Audit", false);
    ShowButton(tbrTop, "Exec", false);
    ShowButton(tbrTop, "BatchSubmit", false);
    m_topView = new cmdbars::ToolbarView(tbrTop);
    m_topView->setGeometry(0, 0, 600, m_topView->sizeHint().height());
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), m_topView, tbrTop);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgInputEx::tbrTop_ButtonClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgInputEx::tbrTop_ButtonMenuClick);

    cmbFile = Create<forms::ComboBox>(QStringLiteral("cmbFile"));
    cmdSelObj = Create<forms::CommandButton>(QStringLiteral("cmdSelObj"));
    cmdSelObj->SetVisible(false);
    cmdReadCard = Create<forms::CommandButton>(QStringLiteral("cmdReadCard"));
    cmdReadCard->SetCaption(QStringLiteral("读取卡号"));
    cmdReadCard->SetVisible(false);
    txtDetail = Create<forms::TextBox>(QStringLiteral("txtDetail"));
    txtDetail->SetMultiLine(true);
    txtDetail->SetLocked(true);
    frameParent = Create<forms::Frame>(QStringLiteral("frameParent"));
    // Three remark boxes with indexes 0 to 2. InitDynamicControl passes the same count, 3, to
    // SetRemarkTextBox, so the two numbers must change together.
    for (int i = 0; i < 3; ++i) {
        auto* box = Create<forms::TextBox>(QStringLiteral("txtRemark"), frameParent, i);
        box->SetMultiLine(true);
        box->SetVisible(false);
    }
    lblFlag = Create<forms::Label>(QStringLiteral("lblFlag"));
    lblFlag->SetCaption(QStringLiteral("审核标志"));
    lblFlag->SetVisible(false);
    lblExec = Create<forms::Label>(QStringLiteral("lblExec"));
    lblExec->SetCaption(QStringLiteral("执行标志"));
    lblExec->SetVisible(false);
    chkAddType = Create<forms::CheckBox>(QStringLiteral("chkAddType"));
    chkAddType->SetCaption(QStringLiteral("连续增加"));
    cmdAddLike = Create<forms::CommandButton>(QStringLiteral("cmdAddLike"));
    cmdAddLike->SetCaption(QStringLiteral("复制增加"));
    cmdAddLike->SetVisible(false);
    connect(cmdAddLike, &forms::Control::Click, this, &dlgInputEx::cmdAddLike_Click);
    chkCheckCode = Create<forms::CheckBox>(QStringLiteral("chkCheckCode"));
    chkCheckCode->SetCaption(QStringLiteral("编码校验"));
    chkCheckCode->SetVisible(false);
    connect(chkCheckCode, &forms::Control::Click, this,
            [this] { m_st.CheckCode = QString::number(chkCheckCode->Value() == forms::CheckBox::vbChecked ? 1 : 0); });

    lblTXM = Create<forms::Label>(QStringLiteral("lblTXM"));
    lblTXM->SetCaption(QStringLiteral("条码"));
    lblTXM->SetVisible(false);
    txtBarCode = Create<forms::TextBox>(QStringLiteral("txtBarCode"));
    txtBarCode->SetVisible(false);
    tbrProp = new cmdbars::Toolbar(QStringLiteral("tbrProp"), this);
    AddButton(tbrProp, "Add", "增加", "增加记录");
    AddButton(tbrProp, "AddNew", "新增");
    AddButton(tbrProp, "Sel", "引用");
    AddButton(tbrProp, "Edit", "修改", "修改记录");
    AddButton(tbrProp, "ReName", "更名");
    AddButton(tbrProp, "Delete", "删除", "删除记录");
    AddButton(tbrProp, "Find", "查看", "点击查看大图", cmdbars::tbrDropdown);
    AddMenu(tbrProp, "Find", "FindHttp", "网页模式浏览");
    AddMenu(tbrProp, "Find", "FindGrid", "表格式浏览");
    AddButton(tbrProp, "Import", "引用");
    AddButton(tbrProp, "Export", "导出", "导出到Excel");
    AddButton(tbrProp, "Print", "打印", "设计输入框形式");
    m_propView = new cmdbars::ToolbarView(tbrProp);
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrProp"), m_propView, tbrProp);
    connect(tbrProp, &cmdbars::Toolbar::ButtonClick, this, &dlgInputEx::tbrProp_ButtonClick);
    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(grid::edKbdMouse);
    m_subGrid = new InputSubGrid(this);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_subGrid, grdPage);
    m_propView->setVisible(false);
    m_subGrid->setVisible(false);
    // Rows filled in while the form loads must not recompute the total over the stored value, so
    // changes count from the end of the load.
    connect(m_subGrid, &InputSubGrid::RowsChanged, this, [this] {
        if (mblnElcInit)
            inputrules::UpdateTotalFromGrid(m_ctx);
    });
    connect(m_subGrid, &InputSubGrid::CommandRequested, this, &dlgInputEx::subGrid_CommandRequested);
    connect(cmdSelObj, &forms::Control::Click, this, [this] {
        if (mblnElcInit)
            inputrules::SelectObject(m_ctx);
    });

    // These pointers stay the same for the life of the form. The rest of the context depends on
    // the table and is filled by Form_Load.
    m_ctx.Form = this;
    m_ctx.SubGrid = grdPage;
    m_ctx.Host = this;
    connect(this, &forms::Form::LoadEvent, this, &dlgInputEx::Form_Load);
    connect(this, &forms::Form::QueryUnload, this, &dlgInputEx::Form_QueryUnload);
    connect(this, &forms::Form::Unloaded, this, &dlgInputEx::Form_Unload);
}

dlgInputEx::~dlgInputEx() = default;

// Adds the grid type, so each type keeps its own setting: cmbFile for type 6027 becomes
// cmbFile6027. Some callers put kForm before the result and AddType does not; reading and saving
// must agree on this or the setting is lost.
QString dlgInputEx::SettingName(const char* word) const
{
    return QString::fromLatin1(word) + QString::number(m_st.GridType);
}

// ---- the opening ---------------------------------------------------------------

void dlgInputEx::Init(const RecordInputSetup& setup)
{
    // Copies the request and resets the result to inputNotSaved, so a form closed without saving
    // reports that to its caller.
    try {
        m_st.Oper = setup.Oper;
        m_st.GridType = setup.GridType;
        m_st.ParentID = setup.ParentID;
        m_st.ObjDetail = setup.Detail;
        mrsParent = setup.ParentRs;
        mgrdParent = setup.Grid;
        mAdoRs = setup.Rs;
        mRet = inputNotSaved;
        mblnElcInit = false;
        m_st.TableGroup = setup.TableGroup;
        m_st.MsgID = setup.MsgID;
        m_st.Saving = false;
        m_st.PropType = 0;
        // The asset sheets of the equipment module.
        switch (setup.GridType) {
        case 4051:
        case 4082:
        case 6026:
        case 6027:
        case 6053:
        case 6073:
            m_st.PropType = 6;
            break;
        case 4054:
            m_st.PropType = 7;
            break;
        case 6003:
        case 6028:
            m_st.PropType = 6;
            // The related ID is taken from the record at hand when it is opened with Oper 3; other
            // operations leave m_st.RelID as it was.
            if (setup.Oper == 3 && mAdoRs && !mAdoRs->Eof() && mAdoRs->HasField(QStringLiteral("RelID")))
                m_st.RelID = long(rt::Val(mAdoRs->Text(QStringLiteral("RelID"))));
            break;
        default:
            break;
        }
        // With AuthMode 1 the record is open for approval: InitFormDisp makes the sub-record grid
        // read-only, disables its tool bar and creates the approval controls.
        if (setup.Oper == 5)
            m_st.AuthMode = 1;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Init"));
    }
}

void dlgInputEx::ShowModal(QWidget* owner)
{
    // The form may be destroyed while the modal loop runs, so its members are touched afterwards
    // just when the pointer still holds.
    QPointer<dlgInputEx> keep(this);
    // A table without a definition or layout has been told at the load:
    // no empty form is shown.
    Load();
    if (!keep || !mCloseAtLoad)
        Show(forms::vbModal, owner);
    // Saving and cancelling merely hide the form, which ends the modal wait. The unload happens
    // here, when the form is no longer visible, so Form_QueryUnload asks nothing.
    if (keep && keep->IsLoaded())
        keep->Unload();
}

// ---- the load ------------------------------------------------------------------

bool dlgInputEx::InitDynamicControl()
{
    // Builds the field controls and returns false when there is no system database, no readable
    // definition or no layout row. In a view-only form the last two are not told to the user, and
    // Form_Load still lets that form appear.
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    if (const Result r = ReadInputDefinition(*sys, GetSysVer(sys), m_st); !r) {
        WriteErrorLog(this, QStringLiteral("InitDynamicControl"), {}, r.reason);
        if (!m_st.ViewOnly())
            ui::MsgBox(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"), ui::vbExclamation);
        return false;
    }
    if (m_st.ViewOnly())
        SetCaption(m_st.Caption + QStringLiteral("查看"));
    db::RecordsetPtr rs = sys->OpenRecordset(FieldLayoutSql(int(m_st.GridType)));
    if (!rs || rs->Eof()) {
        if (!m_st.ViewOnly())
            ui::MsgBox(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"), ui::vbExclamation);
        return false;
    }
    mCtrlItems = new ControlItems(this);
    mCtrlItems->SetForm(this, frameParent);
    mCtrlItems->SetRemarkTextBox(this, 3);
    InitControls(*mCtrlItems, *rs);
    // Connected after InitControls, so events sent while the controls are being built do not reach
    // the handlers.
    connect(mCtrlItems, &ControlItems::Change, this, &dlgInputEx::mCtrlItems_Change);
    connect(mCtrlItems, &ControlItems::Validate, this, &dlgInputEx::mCtrlItems_Validate);
    connect(mCtrlItems, &ControlItems::Click, this, &dlgInputEx::mCtrlItems_Click);
    connect(mCtrlItems, &ControlItems::GotFocus, this, &dlgInputEx::mCtrlItems_GotFocus);
    connect(mCtrlItems, &ControlItems::KeyPress, this, &dlgInputEx::mCtrlItems_KeyPress);
    connect(mCtrlItems, &ControlItems::KeyUp, this, &dlgInputEx::mCtrlItems_KeyUp);
    if (m_st.Oper == 2 || m_st.Oper == 8 || m_st.Oper == 3 || m_st.Oper == 5 || !m_st.CaptionFlag.isEmpty())
        SetCaption(InputCaption(m_st));
    return true;
}

void dlgInputEx::LoadDftRpt()
{
    cmbFile->SetText(m_st.RptFileName);
    if (db::Connection* sys = gDbSys()) {
        const QStringList files = InputDefaultReports(*sys, m_st.GridType);
        for (const QString& f : files)
            cmbFile->AddItem(f);
        if (!files.isEmpty()) {
            // A kept index is clamped into the list: 5 with three files picks the last one, index
            // 2, and -1 picks the first.
            const int at = int(rt::Val(GetRegSetting(kForm + SettingName("cmbFile"), 0).toString()));
            cmbFile->SetListIndex(std::clamp(at, 0, int(files.size()) - 1));
        }
    }
    // Read back from the box, so without default reports the name put in at the start stays in
    // force.
    m_st.RptFileName = cmbFile->Text();
}

void dlgInputEx::Form_Load()
{
    try {
        mblnCancel = false;
        m_st.Changed = false;
        txtDetail->SetText(m_st.ObjDetail);
        // Must come before the context is filled, since the definition supplies the table names
        // and mCtrlItems exists only once the controls are built. When building fails mCtrlItems
        // may be null and the load stops further down.
        const bool built = InitDynamicControl();
        db::Connection* conn = mDbAdo ? mDbAdo : gDbAdo();
        m_ctx.Conn = conn;
        m_ctx.Ctrls = mCtrlItems;
        m_ctx.GridType = m_st.GridType;
        m_ctx.TableName = m_st.TableName;
        m_ctx.SubTable = m_st.TableSub;
        m_ctx.RelField = m_st.RelField;
        m_ctx.SubTableView = m_st.TableSubView;
        m_ctx.PropType = int(m_st.PropType);
        // The rules see -3 for a view-only form, while m_st.Oper keeps the operation the caller
        // asked for.
        m_ctx.Oper = m_st.ViewOnly() ? -3 : m_st.Oper;
        m_ctx.ParentID = m_st.ParentID;
        // Negative parent IDs are markers and not records, so they give no owner: ParentID -2
        // gives OwnerID 0, ParentID 12 gives 12.
        m_ctx.OwnerID = m_st.ParentID > 0 ? m_st.ParentID : 0;
        m_ctx.RelID = m_st.RelID;
        m_ctx.TableGroup = m_st.TableGroup;
        m_ctx.MsgID = m_st.MsgID;
        m_ctx.Record = mAdoRs;
        m_ctx.Owner.reset();
        m_ctx.Ready = false;
        m_ctx.Changed = false;
        LoadDftRpt();
        SetDlgToolBar(tbrTop);
        SetDlgToolBar(tbrProp);
        LoadFormPosEx(this, m_st.TableName + QString::number(m_st.GridType));
        // A window kept narrower than its tool bar needs is widened again.
        if (Width() < DesignBounds().width())
            SetWidth(DesignBounds().width());
        // The pick button is offered when the parent is one of the markers or the definition asks
        // for it. Its caption follows the group table; a table without a caption here leaves the
        // button hidden.
        if (m_st.ParentID == -1 || m_st.ParentID == -2 || m_st.ParentID == -3 || m_st.ShowSelObj == 1) {
            QString caption;
            if (m_st.TableGroup == QLatin1String("HTB") || m_st.TableGroup == QLatin1String("HT_Group"))
                caption = QStringLiteral("选择合同项目");
            else if (m_st.TableGroup == QLatin1String("RS_EmpGroup") || m_st.TableGroup == QLatin1String("RS_Employee"))
                caption = QStringLiteral("选择人员");
            else if (m_st.TableGroup == QLatin1String("EquipMent"))
                caption = QStringLiteral("选择设备");
            cmdSelObj->SetCaption(caption);
            cmdSelObj->SetVisible(!caption.isEmpty());
            if (m_st.ViewOnly())
                ShowButton(tbrTop, "OK", false);
        }
        // With no fields to fill the load ends here, and mblnElcInit and mLoadedOK are left unset.
        // mCloseAtLoad then keeps ShowModal from showing an empty form, except for a view-only
        // one.
        if (!built) {
            mCloseAtLoad = !m_st.ViewOnly();
            LayoutWidgets();
            return;
        }
        InputLoadOutcome outcome;
        if (const Result r = LoadRecordIntoControls(m_st, m_ctx, mAdoRs.get(), &outcome); !r) {
            LayoutWidgets();
            return;
        }
        if (outcome.DetailSet) {
            txtDetail->SetTag(outcome.DetailTag);
            if (!outcome.DetailText.isEmpty())
                txtDetail->SetText(outcome.DetailText);
        }
        // Reading the record may have changed these two in m_st, so the copies in the context are
        // brought up to date before the detail lines and the rules use them.
        m_ctx.ParentID = m_st.ParentID;
        m_ctx.PropType = int(m_st.PropType);
        SetupDetailLines();
        InitFormDisp();
        // Runs after InitFormDisp because it takes back what that shows: the Audit button appears
        // for an audited type and is hidden again when the user lacks the right.
        SetCtrlState();
        mLoadedOK = true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
    LayoutWidgets();
    // From now on the field rules act on the controls' events.
    mblnElcInit = true;
    // After an exception above the events are let through but the rules see Ready as false.
    // Filling the fields is no change by the user, so Changed is reset; otherwise closing an
    // untouched record would ask to save it.
    m_ctx.Ready = mLoadedOK;
    m_ctx.Changed = false;
}

void dlgInputEx::InitFormDisp()
{
    try {
        if (m_st.GridTypeC > 0) {
            m_subGrid->SetReadOnly(m_st.ViewOnly() || m_st.AuthMode == 1);
            m_subGrid->Setup(&m_ctx, m_st.GridTypeC);
            // Rows printed as documents are picked one by one, in order.
            if (grdPage && SubGridPrintsRows(m_st.GridTypeC))
                grdPage->SetSelectionMode(grid::selListBox);
            // A record being added has no stored rows yet, so the rows are read for Oper 3, Oper 5
            // and viewing. A failed read is logged if it gives a reason, and the form still opens.
            if (m_st.Oper == 3 || m_st.Oper == 5 || m_st.ViewOnly())
                if (const Result r = m_subGrid->Load(); !r && !r.reason.isEmpty())
                    WriteErrorLog(this, QStringLiteral("LoadProp"), {}, r.reason);
        }
        if (m_st.NeedAuth == 1 || m_st.AuthMode == 1) {
            m_approval = new InputApproval(this);
            m_approval->setObjectName(QStringLiteral("Approval"));
            m_approval->Setup(&m_ctx);
            m_approval->SetDetailGridType(m_st.GridTypeC);
            // Connected before Load, so a PaneChanged sent while the approval data is read already
            // reaches ApplyAuthPane.
            connect(m_approval, &InputApproval::PaneChanged, this, &dlgInputEx::ApplyAuthPane);
            if (const Result r = m_approval->Load(); !r && !r.reason.isEmpty())
                WriteErrorLog(this, QStringLiteral("LoadAuth"), {}, r.reason);
            m_approval->show();
        }
        cmdAddLike->SetVisible(m_st.GridType == 6027);
        // With nothing saved yet, continuous adding starts off (0) and the code check box on (1).
        // Continuous adding has no meaning for Oper 3, so its box is hidden there.
        chkAddType->SetValue(int(rt::Val(GetRegSetting(SettingName("AddType"), 0).toString())) != 0 ? 1 : 0);
        chkAddType->SetVisible(m_st.Oper != 3);
        chkCheckCode->SetValue(int(rt::Val(GetRegSetting(kForm + SettingName("CheckCode"), 1).toString())) != 0 ? 1 : 0);
        m_st.CheckCode = QStringLiteral("1");
        ReadInputFieldLists(m_st);
        lblTXM->SetVisible(m_st.PropType > 0);
        txtBarCode->SetVisible(m_st.PropType > 0);
        if (m_st.PropType == 6)
            ShowButton(tbrProp, "Add", false);
        switch (m_st.GridType) {
        case 5036:
            ShowButton(tbrProp, "Export", true);
            break;
        case 5101:
            ShowButton(tbrTop, "Print", false);
            break;
        case 6022:
            lblTXM->SetVisible(false);
            txtBarCode->SetVisible(false);
            break;
        case 6027:
            // Type 6027 uses this button under another caption and starts with it hidden;
            // ShowAddLike can bring it up later.
            cmdAddLike->SetCaption(QStringLiteral("入库确定"));
            cmdAddLike->SetVisible(false);
            break;
        // These types leave the switch before the default, which would show the Add button again.
        // Type 6053, given PropType 6 by Init, thus keeps it hidden.
        case 6053:
        case 6073:
        case 6093:
            break;
        default:
            ShowButton(tbrProp, "Add", true);
            break;
        }
        const QString checkList = SoftParm().CheckList;
        // The type has to be an entry of its own and be followed by a comma. In "5101,5036" type
        // 5101 shows the audit controls and 5036 does not; in "5101,5036," both do. The split also
        // keeps 101 from being found inside 5101.
        m_st.AuditShown = checkList.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QString::number(m_st.GridType)) &&
                          checkList.contains(QString::number(m_st.GridType) + QLatin1Char(','));
        if (m_st.AuditShown) {
            ShowButton(tbrTop, "Audit", true);
            lblFlag->SetVisible(true);
            lblFlag->SetCaption(m_st.CheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
            // The label tells the state and the button the action that can follow.
            // tbrTop_ButtonClick reads the caption back to choose between auditing and taking the
            // audit back, so the wording is part of the logic.
            if (auto* b = Button(tbrTop, "Audit"))
                b->SetCaption(m_st.CheckFlag != 0 ? QStringLiteral("反审") : QStringLiteral("审核"));
        }
        if (m_st.ShowExec == 1) {
            ShowButton(tbrTop, "Exec", true);
            lblExec->SetVisible(true);
            lblExec->SetCaption(m_st.FlagE != 0 ? QStringLiteral("已执行") : QStringLiteral("未执行"));
            // Read back in the same way: a click passes 1 to ProcExec while the caption is 执行,
            // otherwise 0.
            if (auto* b = Button(tbrTop, "Exec"))
                b->SetCaption(m_st.FlagE != 0 ? QStringLiteral("反执行") : QStringLiteral("执行"));
        }
        if (m_st.AuthMode > 0 || m_st.NeedAuth == 1) {
            // The approval controls' state has set 打印 (shown again once the flow finished).
            if (m_st.AuthMode == 1)
                tbrProp->SetEnabled(false);
        }
        // Without a related table there is nothing to take rows from, so the button goes.
        if (m_st.TableRel.isEmpty())
            ShowButton(tbrProp, "Sel", false);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InitFormDisp"));
    }
}

void dlgInputEx::SetCtrlState()
{
    // Each rule runs in its own try, so one that fails is logged and the following ones, the field
    // rights among them, are still applied.
    auto step = [this](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("SetCtrlState"));
        }
    };
    step([&] {
        if (ControlItem* p = mCtrlItems->GetItem(QStringLiteral("Pwd")))
            if (ControlItem* q = mCtrlItems->GetItem(QStringLiteral("PwdEx")))
                q->SetText(p->Text());
    });
    step([&] {
        if (m_st.GridType == 6003)
            ShowButton(tbrProp, "Add", true);
    });
    step([&] {
        if (m_st.MsgID != 0 && IsOperDenied(m_st.MsgID, 5))
            ShowButton(tbrTop, "Audit", false);
    });
    // Asked once before the loop instead of for each field. A MsgID of 0 means no rights are kept
    // for this form, so nothing is locked.
    const bool noStrict = m_st.MsgID != 0 && IsOperDenied(m_st.MsgID, 10);
    const bool noCrypt = m_st.MsgID != 0 && IsOperDenied(m_st.MsgID, 6);
    for (ControlItem* it : mCtrlItems->Items()) {
        step([&] {
            // Strict fields are locked on existing records but may be filled in on a new one.
            // Fields in FieldCrypt are locked in both cases.
            if (!m_st.IsAdd() && noStrict && FieldListHas(m_st.FieldStrict, it->FieldName))
                it->SetEnabled(false);
            if (noCrypt && FieldListHas(m_st.FieldCrypt, it->FieldName)) {
                it->SetEnabled(false);
                // A text box can mask its content with asterisks; a control without one cannot, so
                // it is hidden altogether.
                if (it->txtBox)
                    it->txtBox->SetPasswordChar(QStringLiteral("*"));
                else
                    it->SetVisible(false);
            }
        });
    }
    step([&] {
        if (m_st.GridType == 4108)
            for (const char* key : {"ZCIOType", "JCState"})
                if (ControlItem* it = mCtrlItems->GetItem(QString::fromLatin1(key)))
                    it->SetEnabled(false);
    });
    step([&] {
        if ((m_st.GridType == 5101 || m_st.GridType == 5106) && mCtrlItems->Enalble())
            if (ControlItem* type = mCtrlItems->GetItem(QStringLiteral("EquipType"))) {
                ControlItem* t1 = mCtrlItems->GetItem(QStringLiteral("EquipType1"));
                ControlItem* t2 = mCtrlItems->GetItem(QStringLiteral("EquipType2"));
                // Switching a field off also empties it, so no value of the other equipment type
                // remains in the record.
                auto set = [](ControlItem* it, bool on) {
                    if (!it)
                        return;
                    it->SetEnabled(on);
                    if (!on)
                        it->SetText(QString());
                };
                // 固定资产 leaves EquipType2 open and 库存物资 leaves EquipType1 open. With another text
                // both fields stay as they are.
                if (type->Text() == QLatin1String("固定资产")) {
                    set(t1, false);
                    set(t2, true);
                } else if (type->Text() == QLatin1String("库存物资")) {
                    set(t1, true);
                    set(t2, false);
                }
            }
    });
}

// ---- the layout ----------------------------------------------------------------

void dlgInputEx::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutWidgets();
}

void dlgInputEx::LayoutWidgets()
{
    // A resize can arrive before the constructor has made the tool bar view and the frame.
    if (!m_topView || !frameParent)
        return;
    // Below 600 by 360 pixels the layout stops shrinking, so controls run past the window's edge
    // instead of overlapping.
    const int w = std::max(width(), 600);
    const int h = std::max(height(), 360);
    const int barH = m_topView->sizeHint().height();
    // Keeps room at the right for the report list: a gap of 4 pixels and 1900 twips, about 126
    // pixels.
    const int barW = w - 136;
    m_topView->setGeometry(0, 0, barW, barH);
    cmbFile->Move((barW + 4) * kPx, 2 * kPx, 1900, std::max(barH - 4, 20) * kPx);
    const int top = barH + 4;
    // The owner column at the left, when there is an owner to show or pick.
    const bool nav = cmdSelObj->Visible() || !txtDetail->Text().isEmpty();
    const int navW = nav ? 170 : 0;
    cmdSelObj->Move(4 * kPx, top * kPx, (navW - 8) * kPx, 24 * kPx);
    txtDetail->SetVisible(nav);
    txtDetail->Move(4 * kPx, (top + 28) * kPx, std::max(navW - 8, 1) * kPx, 160 * kPx);
    int frameH = 60;
    // The sizes in mCtrlItems are in twips. Five rows of 300 with a space of 60 give 5 * 360 + 360
    // = 2160 twips, or 144 pixels.
    if (mCtrlItems && mCtrlItems->RowHeight > 0)
        frameH = (mCtrlItems->Rows * (mCtrlItems->RowHeight + mCtrlItems->SpaceRowHeight) + 360) / kPx;
    const bool sub = m_st.GridTypeC > 0;
    const int authH = m_approval ? std::max(m_approval->sizeHint().height(), 150) : 0;
    // The sub-record part gets half of what the fields and the approval leave, at least 120
    // pixels, and the fields then give way. With h 500, top 40, fields of 400 and no approval, the
    // half is 10, so 120 is used; frameMax is 304 and the frame shrinks to that.
    const int subH = sub ? std::max((h - top - frameH - authH - 40) / 2, 120) : 0;
    const int frameMax = h - top - 36 - subH - authH;
    frameH = std::min(frameH, std::max(frameMax, 60));
    frameParent->Move(navW * kPx, top * kPx, (w - navW - 4) * kPx, frameH * kPx);
    lblFlag->Move((w - 90) * kPx, (top + 4) * kPx, 80 * kPx, 20 * kPx);
    lblExec->Move((w - 90) * kPx, (top + 26) * kPx, 80 * kPx, 20 * kPx);
    const int optTop = top + frameH + 4;
    chkAddType->Move((navW + 8) * kPx, optTop * kPx, 100 * kPx, 22 * kPx);
    cmdAddLike->Move((navW + 116) * kPx, optTop * kPx, 90 * kPx, 24 * kPx);
    lblTXM->Move((navW + 216) * kPx, (optTop + 3) * kPx, 40 * kPx, 20 * kPx);
    txtBarCode->Move((navW + 256) * kPx, optTop * kPx, 160 * kPx, 22 * kPx);
    int below = optTop + 30;
    if (m_approval) {
        m_approval->setGeometry(4, below, w - 8, authH);
        below += authH + 2;
    }
    m_propView->setVisible(sub);
    m_subGrid->setVisible(sub);
    if (sub) {
        const int pbH = m_propView->sizeHint().height();
        m_propView->setGeometry(4, below, w - 8, pbH);
        // The grid takes what is left down to the bottom edge, but never less than 40 pixels.
        m_subGrid->setGeometry(4, below + pbH + 2, w - 8, std::max(h - below - pbH - 6, 40));
    }
}

// ---- the events of the controls ------------------------------------------------

ControlItem* dlgInputEx::Field(const QString& key) const
{
    if (!mCtrlItems)
        return nullptr;
    // Several controls can carry the same field name. Buttons and up-down arrows are skipped, so
    // the caller gets the control that holds the value. Names are compared without regard to case.
    for (ControlItem* it : mCtrlItems->Items())
        if (it->FieldName.compare(key, Qt::CaseInsensitive) == 0 && it->ControlType != ctlCommandButton &&
            it->ControlType != ctlUpDown)
            return it;
    return nullptr;
}

void dlgInputEx::mCtrlItems_Change(ControlItem* item)
{
    if (!mblnElcInit || !item)
        return;
    // The rules mark the record changed (ctx.Changed).
    inputrules::ValueChanged(m_ctx, *item);
}

void dlgInputEx::mCtrlItems_Validate(ControlItem* item, bool& cancel)
{
    if (!mblnElcInit || !item)
        return;
    // cancel is set on a refusal and otherwise left alone, so a refusal made by someone else is
    // not undone.
    if (!inputrules::ValidateValue(m_ctx, *item))
        cancel = true;
}

void dlgInputEx::mCtrlItems_Click(ControlItem* item)
{
    if (!mblnElcInit || !item)
        return;
    // Noted before the rules run, so that while they handle the click the context already names
    // the field the pick is for.
    if (item->ControlType == ctlCommandButton || item->ControlType == ctlPictureBox)
        m_ctx.SelKey = item->FieldName;
    // A click the rules keep marks the record changed (ctx.Changed); one they take back does not.
    inputrules::ButtonClicked(m_ctx, *item);
}

void dlgInputEx::mCtrlItems_GotFocus(ControlItem* item)
{
    // Focus and key events are not held back by mblnElcInit, unlike changes, checks and clicks.
    if (item)
        inputrules::ListFocused(m_ctx, *item);
}

void dlgInputEx::mCtrlItems_KeyPress(ControlItem* item, int& keyAscii)
{
    if (item)
        inputrules::KeyPressed(m_ctx, *item, keyAscii);
}

void dlgInputEx::mCtrlItems_KeyUp(ControlItem* item, int& keyCode, int& shift)
{
    if (item)
        inputrules::KeyReleased(m_ctx, *item, keyCode, shift);
}

void dlgInputEx::subGrid_CommandRequested(int id)
{
    if (id == inputsub::cmdAutoStockTake)
        AutoEquipPD();
}

// ---- the fixed controls the field rules reach ---------------------------------

void dlgInputEx::ShowAddLike(bool shown)
{
    if (cmdAddLike)
        cmdAddLike->SetVisible(shown);
}

void dlgInputEx::EnableOK(bool enabled)
{
    if (auto* b = Button(tbrTop, "OK"))
        b->SetEnabled(enabled);
}

void dlgInputEx::CloseForm()
{
    // Nothing is saved: the form goes as after Cancel, without a question.
    mblnCancel = true;
    // Edits of the sub-record rows are given up separately, since hiding the form does not undo
    // them.
    inputsub::DiscardSubRowEdits(m_ctx);
    // When the rules close the form during the load it is not visible yet and cannot be hidden;
    // the flag then keeps ShowModal from showing it.
    mCloseAtLoad = !isVisible();
    if (isVisible())
        Hide();
}

// ---- picks ---------------------------------------------------------------------

void dlgInputEx::SetControlText(const QString& sCode, const QString& sText, int lID)
{
    // A pick the sub-record grid or the approval controls opened goes to them.
    if ((m_subGrid && m_subGrid->TakePick(sText)) || (m_approval && m_approval->TakePick(sText))) {
        if (mblnElcInit)
            m_st.Changed = true;
        return;
    }
    // Next in turn are the detail lines. A pick none of these takes is meant for the record's own
    // fields and is applied below.
    if (TakeDetailPick(sCode, sText, lID))
        return;
    InputLoadOutcome detail;
    ApplyPickedRecord(m_st, m_ctx, sCode, sText, lID, &detail);
    if (detail.DetailSet) {
        // An empty tag keeps the present one, while the text is replaced even by an empty one. The
        // layout follows because the left column is shown or dropped depending on that text.
        if (!detail.DetailTag.isEmpty())
            txtDetail->SetTag(detail.DetailTag);
        txtDetail->SetText(detail.DetailText);
        LayoutWidgets();
    }
    m_ctx.ParentID = m_st.ParentID;
    if (mblnElcInit)
        m_st.Changed = true;
}

void dlgInputEx::SetSelGroup(long groupID, const QString& groupText, const QString& groupTable)
{
    ApplyPickedGroup(m_st, m_ctx, groupID, groupText, groupTable);
    if (mblnElcInit)
        m_st.Changed = true;
}

void dlgInputEx::SetMtl(const clsMtl& cMtl)
{
    // Goods go to the detail lines first. If those do not take them, the matching fields of the
    // record are filled, and keys the layout does not have are passed over.
    if (TakeDetailGoods(cMtl))
        return;
    if (!mCtrlItems)
        return;
    auto put = [this](const char* key, const QString& text) {
        if (ControlItem* it = mCtrlItems->GetItem(QString::fromLatin1(key)))
            it->SetText(text);
    };
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 is written as
    // 0.3. The same amount goes into JGAmount and Amount.
    const QString amount = QString::number(cMtl.Amount(), 'g', 15);
    put("CLCode", cMtl.Code);
    put("CLName", cMtl.Name);
    put("Unit", cMtl.Unit);
    put("XHType", cMtl.XHType);
    put("JGAmount", amount);
    put("Amount", amount);
    put("ProductArea", cMtl.ProductArea);
    put("CostPrice", QString::number(cMtl.CostPrice, 'g', 15));
}

// ---- commands ------------------------------------------------------------------

bool dlgInputEx::ProcSave(bool bClose)
{
    // Without field controls there is nothing to collect, so just a view-only form may go on.
    if (!mCtrlItems && !m_st.ViewOnly())
        return false;
    InputSaveCall call;
    call.Close = bClose;
    call.ContinuousAdd = chkAddType->Value() == forms::CheckBox::vbChecked;
    call.CallerGrid = mgrdParent.data();
    call.HeldWrite = HeldWrite;
    InputSaveOutcome out;
    {
        forms::WaitCursor wait;
        // The leading colons are needed: without them the name would find this method and not the
        // free function. The block limits the wait cursor to the save itself.
        out = ::ProcSave(m_st, m_ctx, call);
    }
    // The form stays open with the user's input, and mRet keeps the result of an earlier save.
    if (!out.Saved)
        return false;
    if (!m_st.ViewOnly())
        mRet = inputSaved;
    if (out.Hide)
        Hide();
    return true;
}

void dlgInputEx::ProcCancel()
{
    // A record a print saved before stays saved for the caller.
    if (mRet != inputSaved)
        mRet = inputNotSaved;
    // Set before hiding, so that closing the form afterwards does not ask about changes the user
    // has just given up.
    mblnCancel = true;
    inputsub::DiscardSubRowEdits(m_ctx);
    Hide();
}

void dlgInputEx::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button)
        return;
    // Keys are compared as spelled in the constructor, including case.
    const QString key = button->Key();
    if (key == QLatin1String("OK")) {
        ProcSave(true);
    } else if (key == QLatin1String("Cancel")) {
        ProcCancel();
    } else if (key == QLatin1String("Print") || key == QLatin1String("PrintPreview")) {
        // The record is stored first, and a save that does not go through prints nothing.
        if (SaveBeforeCommand())
            ProcPrintPreview(0, 0);
    } else if (key == QLatin1String("Audit")) {
        ProcAudit(button->Caption() == inputaudit::AuditCaption() ? 1 : 0);
    } else if (key == QLatin1String("Exec")) {
        ProcExec(button->Caption() == QStringLiteral("执行") ? 1 : 0);
    } else if (key == QLatin1String("Design")) {
        ProcDesign();
    } else if (key == QLatin1String("BatchSubmit")) {
        SaveAuthInfo();
    }
}

void dlgInputEx::tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    if (menu)
        ProcTopMenu(menu->Key());
}

void dlgInputEx::tbrProp_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button)
        return;
    RunDetailCommand(button->Key());
}

void dlgInputEx::cmdAddLike_Click()
{
    // Turns the open form into a new record while the fields keep their content. The operation is
    // set in both m_st and m_ctx, and the ID and the stored mark are cleared, so the next save
    // does not write over the record that was copied.
    m_st.Oper = 2;
    m_ctx.Oper = 2;
    m_st.Stored = false;
    m_st.Saving = false;
    m_st.ID = 0;
    m_st.BillMan.clear();
    m_st.CallerRow = 0;
    m_ctx.RecordID = 0;
    SetCaption(m_st.Caption + QStringLiteral("_增加类似"));
    // Comes after the reset, since it receives both states and must find them describing a new
    // record.
    GetAutoCode(m_st, m_ctx);
    if (cmdAddLike->Visible())
        if (auto* b = Button(tbrTop, "OK"))
            b->SetEnabled(true);
}

// ---- closing -------------------------------------------------------------------

void dlgInputEx::Form_QueryUnload(int& cancel, int)
{
    // Asked only while the form is up: after the caller's modal wait the
    // form goes without a question.
    if (!IsChanged() || mblnCancel || mblnDiscarded || !isVisible())
        return;
    raise();
    if (ui::MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
        // The unload is refused first and the save tried after it. A save that succeeds hides the
        // form, and ShowModal then unloads it without a second question.
        cancel = 1;
        // A save that fails keeps the form open and the changes marked.
        ProcSave(true);
        return;
    }
    // Remembers the answer, so a repeated unload does not ask again.
    mblnDiscarded = true;
    inputsub::DiscardSubRowEdits(m_ctx);
}

void dlgInputEx::Form_Unload()
{
    auto step = [this](auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("Form_Unload"));
        }
    };
    // Done before the test below, because codes may have been reserved even when the load did not
    // finish.
    step([&] { ReleaseAutoCodes(m_st, m_ctx); });
    // After a failed load the boxes and the position do not reflect the user's choices and would
    // overwrite the settings kept earlier.
    if (!mLoadedOK)
        return;
    step([&] {
        SaveRegSetting(SettingName("AddType"), chkAddType->Value());
        SaveRegSetting(kForm + SettingName("CheckCode"), chkCheckCode->Value());
        // An index of -1 means nothing is selected, and the kept choice then stays.
        if (cmbFile->ListIndex() >= 0)
            SaveRegSetting(kForm + SettingName("cmbFile"), cmbFile->ListIndex());
    });
    // Form_Load reads the position under the same key, table name and grid type, so both must be
    // changed together.
    step([&] { SaveFormPosEx(this, m_st.TableName + QString::number(m_st.GridType)); });
}
