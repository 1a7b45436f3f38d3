/*
 * Builds the options dialog and runs one opening of it, from fill to save. The constructor creates
 * the fixed pages, the module pages and the buttons; loading fills them through InitSetting and
 * each module page's Load, then hangs the module pages into the navigation tree. Choosing a node
 * shows one page and hides the others. Applying is allowed only when the whole load succeeded and
 * the same account set is still open, because a save writes every control back and would otherwise
 * store blanks or another set's values. Most saving is done by the routines of SysSetValues and by
 * the module pages.
 */
#include "shell/dlgSysSet.h"
#include <algorithm>
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "core/ui/FolderDialogs.h"
#include "core/ui/Language.h"
#include "core/ui/OptionPages.h"
#include "core/ui/PrinterSystem.h"
#include "core/ui/WinPos.h"
#include "grids/forms/ColorSetPage.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include "shell/SysSetValues.h"

namespace {

// The account set of the session, as its kind, source and database name.
QString OpenSetIdentity()
{
    // With no account set open the identity is the empty text, so opening or closing a set after
    // the load counts as a change too. Form_Load keeps the value and cmdApply_Click compares
    // against it.
    const db::Connection* c = gDbAdo();
    return c ? QString::number(c->Kind()) + u'|' + c->Source() + u'|' + c->DBName() : QString();
}

// The frame of the dialog, in twips.
constexpr int kTreeLeft = 120, kTreeTop = 120, kTreeWidth = 2520, kTreeHeight = 6060;
// The fixed pages and the module pages all use this rectangle. They lie on top of each other, and
// ShowPageOfNode decides which one is visible.
constexpr int kPageLeft = 2760, kPageTop = 420, kPageWidth = 7320, kPageHeight = 5760;
// Also the border between the two kinds of page: positions 0 to 7 are the frames of fraPage, and
// module pages count on from 8.
constexpr int kPageCount = 8;
constexpr int kButtonTop = 6360, kButtonWidth = 1260, kButtonHeight = 420;

const char kRefused[] = "您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！";
const char kNotLoaded[] = "系统选项没有完整载入，不能应用：应用会用空白覆盖已保存的选项。请关闭系统选项后重新打开。";
const char kOtherSet[] = "系统选项载入后打开了另一个帐套，不能应用：应用会用原帐套的选项覆盖当前帐套的选项。请关闭系统选项后重新打开。";
const char kParmNotLoaded[] = "帐套的系统参数没有载入，不能应用：应用会用空白覆盖帐套中已保存的选项。请重新打开帐套后再设置。";

} // namespace

dlgSysSet::dlgSysSet(QWidget* parent) : forms::Form(QStringLiteral("dlgSysSet"), parent)
{
    SetCaption(QStringLiteral("系统选项"));
    Move(0, 0, 10320, 7350);

    treeNavigate = new tree::TreeModel(this);
    treeNavigate->setObjectName(QStringLiteral("treeNavigate"));
    auto* treeView = new tree::TreeView(treeNavigate);
    treeView->setGeometry(ui::RectFromTwips(kTreeLeft, kTreeTop, kTreeWidth, kTreeHeight));
    Host(QStringLiteral("TreeView"), QStringLiteral("treeNavigate"), treeView, treeNavigate);

    lblCaption = Create<forms::Label>(QStringLiteral("lblCaption"));
    lblCaption->Move(kPageLeft, kTreeTop, kPageWidth, 300);
    lblCaption->SetFontBold(true);

    for (int i = 0; i < kPageCount; ++i) {
        auto* page = Create<forms::Frame>(QStringLiteral("fraPage"), nullptr, i);
        page->Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        page->SetVisible(i == 0); // before any node is chosen: the first page
        fraPage << page;
    }
    m_currentPage = 0;
    // The pages must be built before the connections below, which use controls made there, such as
    // cmdTest, the optVersion buttons and both grids.
    buildPages();
    buildModulePages();

    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确  定"));
    cmdOK->SetDefault(true);
    // The buttons are placed from the right edge of the page, 2760 + 7320 = 10080: OK at 6060,
    // Cancel at 7440 and Apply at 8820, each 1260 wide with a gap of 120.
    cmdOK->Move(kPageLeft + kPageWidth - 3 * kButtonWidth - 240, kButtonTop, kButtonWidth, kButtonHeight);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取  消"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(kPageLeft + kPageWidth - 2 * kButtonWidth - 120, kButtonTop, kButtonWidth, kButtonHeight);
    cmdApply = Create<forms::CommandButton>(QStringLiteral("cmdApply"));
    cmdApply->SetCaption(QStringLiteral("应用(&A)"));
    cmdApply->Move(kPageLeft + kPageWidth - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);

    connect(this, &forms::Form::LoadEvent, this, &dlgSysSet::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgSysSet::Form_Unload);
    // Made for one opening: it goes once it is closed.
    connect(this, &forms::Form::Unloaded, this, &QObject::deleteLater);
    connect(treeNavigate, &tree::TreeModel::NodeClick, this, &dlgSysSet::treeNavigate_NodeClick);
    connect(cmdOK, &forms::Control::Click, this, &dlgSysSet::cmdOK_Click);
    connect(cmdApply, &forms::Control::Click, this, &dlgSysSet::cmdApply_Click);
    connect(cmdCancel, &forms::Control::Click, this, &dlgSysSet::cmdCancel_Click);
    connect(cmdTest, &forms::Control::Click, this, &dlgSysSet::cmdTest_Click);
    for (forms::OptionButton* o : optVersion)
        connect(o, &forms::Control::Click, this, &dlgSysSet::optVersion_Click);
    // The index is captured by value, so each box tells the shared handler which of the two was
    // clicked.
    for (int i = 0; i < chkAutoCKTip.size(); ++i)
        connect(chkAutoCKTip[i], &forms::Control::Click, this, [this, i] { chkAutoCKTip_Click(i); });
    connect(chkPrintAfter, &forms::Control::Click, this, &dlgSysSet::chkPrintAfter_Click);
    connect(txtAmountDecimalLen, &forms::Control::KeyPress, this, &dlgSysSet::txtDecimalLen_KeyPress);
    connect(txtMoneyDecimalLen, &forms::Control::KeyPress, this, &dlgSysSet::txtDecimalLen_KeyPress);
    connect(grdFilePath, &grid::GridModel::BeforeEdit, this, &dlgSysSet::grdFilePath_BeforeEdit);
    connect(grdFilePath, &grid::GridModel::CellButtonClick, this, &dlgSysSet::grdFilePath_CellButtonClick);
    // Only the printer column can be edited; the type's ID, code and name are there to read. The
    // column is found by its key, so the rule holds if the columns are reordered.
    connect(grdPrint, &grid::GridModel::BeforeEdit, this, [this](int, int col, bool& cancel) {
        cancel = col != grdPrint->ColIndex(QStringLiteral("DftPrint"));
    });
}

dlgSysSet::~dlgSysSet() = default;

// Creates the controls of the fixed pages and leaves the values to InitSetting. The small helpers
// below give each kind of control one height and one way of naming; positions and sizes are in
// twips.
void dlgSysSet::buildPages()
{
    // Labels have no member of their own, so a running number gives each a distinct name: Label1,
    // Label2 and so on.
    int labels = 0;
    auto label = [&](forms::Control* in, const QString& caption, int left, int top, int width = 1800) {
        auto* l = Create<forms::Label>(QStringLiteral("Label%1").arg(++labels), in);
        l->SetCaption(caption);
        // The label is set 30 lower than asked so that its text sits level with the 330 high box
        // beside it: a label asked for at 280 lands at 310, next to a text box at 270.
        l->Move(left, top + 30, width, 300);
        return l;
    };
    auto frame = [&](forms::Control* in, const char* name, const QString& caption, int left, int top, int width, int height) {
        auto* f = Create<forms::Frame>(QString::fromLatin1(name), in);
        f->SetCaption(caption);
        f->Move(left, top, width, height);
        return f;
    };
    // An index of -1 is passed for a control that stands alone; controls sharing a name, such as
    // chkAutoCKTip, pass 0, 1 and so on.
    auto check = [&](forms::Control* in, const char* name, const char* caption, int left, int top, int width = 3400,
                     int index = -1) {
        auto* c = Create<forms::CheckBox>(QString::fromLatin1(name), in, index);
        c->SetCaption(QString::fromUtf8(caption));
        c->Move(left, top, width, 300);
        return c;
    };
    auto option = [&](forms::Control* in, const char* name, int index, const char* caption, int left, int top,
                      int width = 2200) {
        auto* o = Create<forms::OptionButton>(QString::fromLatin1(name), in, index);
        o->SetCaption(QString::fromUtf8(caption));
        o->Move(left, top, width, 300);
        return o;
    };
    auto text = [&](forms::Control* in, const char* name, int left, int top, int width = 1200) {
        auto* t = Create<forms::TextBox>(QString::fromLatin1(name), in);
        t->Move(left, top, width, 330);
        return t;
    };
    auto combo = [&](forms::Control* in, const char* name, int left, int top, int width = 2000, int index = -1) {
        auto* c = Create<forms::ComboBox>(QString::fromLatin1(name), in, index);
        c->Move(left, top, width, 330);
        return c;
    };
    // A grid comes in two parts: the model, owned by the dialog and returned for the code to work
    // with, and the view that shows it. Both are hosted under the one control name.
    auto hostGrid = [&](forms::Control* in, const char* name, int left, int top, int width, int height) {
        auto* g = new grid::GridModel(this);
        g->setObjectName(QString::fromLatin1(name));
        auto* view = new grid::GridView(g);
        view->setGeometry(ui::RectFromTwips(left, top, width, height));
        Host(QStringLiteral("VSFlexGrid"), QString::fromLatin1(name), view, g, in);
        return g;
    };
    // The usable width is 7200, which leaves a margin of 60 on both sides of a page. Frames side
    // by side share it: the stock frame ends at 60 + 3560 = 3620, and the cost frame runs from
    // 3700 to 7260.
    const int W = kPageWidth - 120;

    // "01K": bills and stock.
    forms::Frame* p = fraPage[0];
    forms::Frame* f = frame(p, "fraBill", QStringLiteral("制作单据选项"), 60, 60, W, 1900);
    chkNeedAudit = check(f, "chkNeedAudit", "单据过帐前需要审核", 120, 280);
    chkAuditSame = check(f, "chkAuditSame", "单据审核和反审必须是同一个人", 120, 600);
    chkAllowSameMakeOrder = check(f, "chkAllowSameMakeOrder", "单据制单和审核可以是同一个人", 120, 920);
    chkOnlySeeMe = check(f, "chkOnlySeeMe", "无审核权限仅能看自己开单", 120, 1240);
    chkYYCheck = check(f, "chkYYCheck", "引用订单时只能引用审核", 120, 1560);
    chkDelState = check(f, "chkDelState", "单据不允许删除，自动作废", 3660, 280);
    chkPrintOne = check(f, "chkPrintOne", "非管理员权限不允许多次打印", 3660, 600);
    chkPrintExec = check(f, "chkPrintExec", "单据打印后自动变为执行状态", 3660, 920);
    chkTHAutoCalcDD = check(f, "chkTHAutoCalcDD", "退货时自动计算订单执行量", 3660, 1240);
    chkAutoBuildLLD = check(f, "chkAutoBuildLLD", "采购入库时自动生成领料单", 3660, 1560);
    f = frame(p, "fraStock", QStringLiteral("仓库选项设置"), 60, 2020, 3560, 1260);
    chkAllowZeroKC = check(f, "chkAllowZeroKC", "允许负库存出库", 120, 280, 3300);
    chkAllowFKCJZ = check(f, "chkAllowFKCJZ", "期末允许负库存结账", 120, 600, 3300);
    // The first of two boxes for the same choice; the second is added on the operation page with
    // index 1. They must be appended in this order, because chkAutoCKTip_Click uses the index as
    // the position in the list.
    chkAutoCKTip << check(f, "chkAutoCKTip", "当前库存不足时自动提醒", 120, 920, 3300, 0);
    f = frame(p, "fraCost", QStringLiteral("商品成本计算方式"), 3700, 2020, W - 3640, 1260);
    // The buttons are appended in index order, so a button's position in the list equals its
    // index. The groups built below follow the same rule, and optVersion_Click depends on it when
    // it reads position 1.
    optGoodsPriceCalcType << option(f, "optGoodsPriceCalcType", 0, "固定单价", 120, 280)
                          << option(f, "optGoodsPriceCalcType", 1, "采用加权平均", 120, 600)
                          << option(f, "optGoodsPriceCalcType", 2, "平均价", 120, 920);
    f = frame(p, "fraDecimal", QStringLiteral("工程量/金额 小数点位数"), 60, 3340, 3560, 1020);
    label(f, QStringLiteral("工程量小数点位数："), 120, 280, 2000);
    txtAmountDecimalLen = text(f, "txtAmountDecimalLen", 2200, 270, 900);
    label(f, QStringLiteral("金额小数点位数："), 120, 640, 2000);
    txtMoneyDecimalLen = text(f, "txtMoneyDecimalLen", 2200, 630, 900);
    label(p, QStringLiteral("缺省税率(%)"), 3760, 3440, 1500);
    txtCess = text(p, "txtCess", 5300, 3420, 1200);
    label(p, QStringLiteral("电子秤条码格式"), 3760, 3880, 1500);
    cmbBarCodeMode = combo(p, "cmbBarCodeMode", 5300, 3860, 1900);
    label(p, QStringLiteral("W商品代码 E表示金额码 N表示重量码 C表示校验码"), 60, 4500, W);

    // "02K": files.
    p = fraPage[1];
    f = frame(p, "fraFolders", QStringLiteral("默认文件位置"), 60, 60, W, 3060);
    grdFilePath = hostGrid(f, "grdFilePath", 120, 300, W - 240, 2640);
    grdFilePath->SetCols(2);
    // Only the heading row is made here. Each folder row added later must carry its settings name
    // as row data, because grdFilePath_CellButtonClick stores the chosen folder under that name.
    grdFilePath->SetRows(1);
    grdFilePath->SetFixedRows(1);
    grdFilePath->SetFixedCols(0);
    // The handlers look columns up by these keys and not by number, so a changed key must be
    // changed there as well.
    grdFilePath->SetColKey(0, QStringLiteral("Name"));
    grdFilePath->SetColKey(1, QStringLiteral("FilePath"));
    grdFilePath->SetTextMatrix(0, 0, QStringLiteral("文件类型"));
    grdFilePath->SetTextMatrix(0, 1, QStringLiteral("文件位置"));
    grdFilePath->SetColWidth(0, 1500);
    grdFilePath->SetColWidth(1, W - 240 - 1500 - 300);
    // The "..." entry puts a button in the cell, and its click leads to
    // grdFilePath_CellButtonClick.
    grdFilePath->SetColComboList(1, QStringLiteral("..."));
    grdFilePath->SetEditable(grid::edKbdMouse);
    label(p, QStringLiteral("文件服务器共享路径："), 60, 3240, 2000);
    txtServerSharePath = text(p, "txtServerSharePath", 2100, 3220, W - 2040);
    chkUseServerShare = check(p, "chkUseServerShare", "使用文件服务器共享", 60, 3640, 3000);
    chkFileSaveDB = check(p, "chkFileSaveDB", "网络版文件内容存入到数据库中", 3300, 3640, 3800);
    fraFileService = frame(p, "fraFileService", QStringLiteral("文件服务设置(设置FTP需要有相应的FTP服务)"), 60, 4040, W, 1600);
    f = frame(fraFileService, "fraImgSaveMode", QStringLiteral("图片保存模式"), 120, 260, 2400, 1000);
    optImgSaveMode << option(f, "optImgSaveMode", 0, "文件模式", 120, 260, 2000)
                   << option(f, "optImgSaveMode", 1, "FTP模式保存", 120, 580, 2000);
    label(fraFileService, QStringLiteral("FTP服务器"), 2640, 280, 1000);
    txtServerFTP = text(fraFileService, "txtServerFTP", 3660, 260, 1400);
    label(fraFileService, QStringLiteral("HTTP服务器"), 5120, 280, 1000);
    txtServerHttp = text(fraFileService, "txtServerHttp", 6100, 260, 1000);
    label(fraFileService, QStringLiteral("FTP用户名"), 2640, 680, 1000);
    txtFtpUser = text(fraFileService, "txtFtpUser", 3660, 660, 1400);
    label(fraFileService, QStringLiteral("FTP密码"), 5120, 680, 1000);
    txtFtpPwd = text(fraFileService, "txtFtpPwd", 6100, 660, 1000);
    txtFtpPwd->SetPasswordChar(QStringLiteral("*"));
    label(fraFileService, QStringLiteral("上传路径"), 2640, 1080, 1000);
    cmbImgPath = combo(fraFileService, "cmbImgPath", 3660, 1060, 2400);
    cmbImgPath->SetStyle(forms::ComboBox::vbComboDropdownList);

    // "03K": colours.
    p = fraPage[2];
    pageColor = new ColorSetPage();
    pageColor->setGeometry(ui::RectFromTwips(60, 60, 6960, 4800));
    Host(QStringLiteral("ColorSetPage"), QStringLiteral("pageColor"), pageColor, nullptr, p);
    label(p, QStringLiteral("字体"), 180, 5000, 600);
    cmbFontSize = combo(p, "cmbFontSize", 800, 4980, 1400);

    // "04K": operation.
    p = fraPage[3];
    f = frame(p, "fraRemind", QStringLiteral("提醒设置"), 60, 60, W, 980);
    chkShowRemind = check(f, "chkShowRemind", "软件启动后自动显示提醒内容", 120, 260, 4000);
    chkRemindMinutes = check(f, "chkRemindMinutes", "自动显示提醒内容每间隔", 120, 600, 2640);
    txtRemindMinutes = text(f, "txtRemindMinutes", 2800, 580, 600);
    label(f, QStringLiteral("分钟再提示"), 3460, 600, 1200);
    f = frame(p, "fraEnter", QStringLiteral("按 Enter 键光标移动方向"), 60, 1100, W, 980);
    optEnter << option(f, "optEnter", 0, "【编码】-【数量】", 120, 260, 3300)
             << option(f, "optEnter", 1, "【编码】-【数量】-【单价】", 3600, 260, 3500)
             << option(f, "optEnter", 2, "移动到下一列", 120, 600, 3300)
             << option(f, "optEnter", 3, "不移动", 3600, 600, 3300);
    chkAllowAppend = check(p, "chkAllowAppend", "按向下按钮自动增加一空白行", 60, 2160, 3500);
    chkAutoLog = check(p, "chkAutoLog", "记录用户所有增加修改删除记录日志", 3660, 2160, 3600);
    chkShowSysIcon = check(p, "chkShowSysIcon", "程序关闭时自动添加到托盘", 60, 2500, 3500);
    f = frame(p, "fraSale", QStringLiteral("消费设置"), 60, 2860, W, 1120);
    label(f, QStringLiteral("默认仓库"), 120, 280, 900);
    cmbCK = combo(f, "cmbCK", 1020, 260, 2300);
    label(f, QStringLiteral("当前部门"), 3600, 280, 900);
    cmbDept = combo(f, "cmbDept", 4500, 260, 2500);
    label(f, QStringLiteral("默认售价"), 120, 680, 900);
    cmbDftPriceType = combo(f, "cmbDftPriceType", 1020, 660, 2300);
    cmbDftPriceType->SetStyle(forms::ComboBox::vbComboDropdownList);
    chkAutoCKTip << check(f, "chkAutoCKTip", "在消费时 当前库存不足时自动提醒", 3600, 680, 3500, 1);
    label(p, QStringLiteral("每月制度总天数"), 60, 4080, 1500);
    txtZDDays = text(p, "txtZDDays", 1600, 4060, 800);
    label(p, QStringLiteral("每月完好总天数"), 3660, 4080, 1500);
    txtWHDays = text(p, "txtWHDays", 5200, 4060, 800);
    chkUseZRDaysLY = check(p, "chkUseZRDaysLY", "利用天数是否为自然天数", 60, 4480, 3500);
    chkUseZRDaysWH = check(p, "chkUseZRDaysWH", "完好天数是否为自然天数", 3660, 4480, 3500);

    // The page no node opens: switches kept as they are.
    p = fraPage[4];
    chkPrintFlagAuth = check(p, "chkPrintFlagAuth", "单据未完成最后审批流程不允许打印", 60, 120, 4200);
    chkUseSysGDept = check(p, "chkUseSysGDept", "使用用户分组作为部门资料", 60, 440, 4200);
    chkUseDftDept = check(p, "chkUseDftDept", "使用用户所在部门作为缺省部门", 60, 760, 4200);
    chkOnlySeeDept = check(p, "chkOnlySeeDept", "无单据审核权限只能看本部门资料", 60, 1080, 4200);
    chkOnlyOperMe = check(p, "chkOnlyOperMe", "无审核权限仅能修改删除自己的单据", 60, 1400, 4200);

    // "07K": database kind.
    p = fraPage[6];
    f = frame(p, "fraVersion", QStringLiteral("版本"), 60, 60, W, 680);
    optVersion << option(f, "optVersion", 0, "单机版(SQLite)", 120, 280, 2600)
               << option(f, "optVersion", 1, "网络版(PostgreSQL)", 3600, 280, 3000);
    // Kept as a member because optVersion_Click hides the whole frame while the single-user
    // version is chosen.
    fraConnect = frame(p, "fraConnect", QStringLiteral("连接设置"), 60, 820, W, 2100);
    label(fraConnect, QStringLiteral("数据库服务器:"), 120, 300, 1400);
    txtServer = text(fraConnect, "txtServer", 1560, 280, 2200);
    label(fraConnect, QStringLiteral("项目库:"), 3900, 300, 900);
    txtDBName = text(fraConnect, "txtDBName", 4800, 280, 2200);
    label(fraConnect, QStringLiteral("用户名："), 120, 740, 1400);
    txtUserName = text(fraConnect, "txtUserName", 1560, 720, 2200);
    label(fraConnect, QStringLiteral("密码："), 3900, 740, 900);
    txtPwd = text(fraConnect, "txtPwd", 4800, 720, 2200);
    txtPwd->SetPasswordChar(QStringLiteral("*"));
    cmdTest = Create<forms::CommandButton>(QStringLiteral("cmdTest"), fraConnect);
    cmdTest->SetCaption(QStringLiteral("测试连接"));
    cmdTest->Move(W - 1500, 1360, 1320, 420);
    f = frame(p, "fraSoftVer", QStringLiteral("软件升级存放目录"), 60, 3000, W, 1700);
    label(f, QStringLiteral("数据库中软件版本号"), 120, 300, 1900);
    txtSoftVerDB = text(f, "txtSoftVerDB", 2060, 280, 1200);
    label(f, QStringLiteral("升级软件存放目录"), 120, 700, 1900);
    txtSoftVerPath = text(f, "txtSoftVerPath", 2060, 680, W - 2240);
    label(f, QStringLiteral("用户名："), 120, 1100, 900);
    txtSoftVerUser = text(f, "txtSoftVerUser", 1020, 1080, 2000);
    label(f, QStringLiteral("密码："), 3600, 1100, 900);
    txtSoftVerPwd = text(f, "txtSoftVerPwd", 4500, 1080, 2000);
    txtSoftVerPwd->SetPasswordChar(QStringLiteral("*"));

    // "08K": printing.
    p = fraPage[7];
    f = frame(p, "fraPrint", QStringLiteral("打印设置"), 60, 60, W, 1380);
    label(f, QStringLiteral("前台打印机"), 120, 300, 1200);
    cmbPrint << combo(f, "cmbPrint", 1400, 280, W - 1600, 0);
    label(f, QStringLiteral("后厨打印机"), 120, 680, 1200);
    cmbPrint << combo(f, "cmbPrint", 1400, 660, W - 1600, 1);
    chkPrintAfter = check(f, "chkPrintAfter", "启用统一后厨打印", 120, 1020, 3000);
    chkPrintByType = check(p, "chkPrintByType", "按照商品类别设置后厨打印", 60, 1520, 3600);
    fraPrintByType = frame(p, "fraPrintByType", QStringLiteral("商品类别打印机"), 60, 1860, W, 3700);
    grdPrint = hostGrid(fraPrintByType, "grdPrint", 120, 300, W - 240, 3280);
    grdPrint->SetCols(4);
    grdPrint->SetRows(1);
    grdPrint->SetFixedRows(1);
    grdPrint->SetFixedCols(0);
    const char* printCols[][2] = {{"ID", "ID"}, {"Code", "编码"}, {"Name", "商品类别"}, {"DftPrint", "打印机"}};
    for (int c = 0; c < 4; ++c) {
        grdPrint->SetColKey(c, QString::fromLatin1(printCols[c][0]));
        grdPrint->SetTextMatrix(0, c, QString::fromUtf8(printCols[c][1]));
    }
    // The ID column identifies the goods type of a row and is kept out of sight.
    grdPrint->SetColHidden(0, true);
    grdPrint->SetColWidth(1, 1200);
    grdPrint->SetColWidth(2, 2400);
    // The printer column takes what is left: 7200 - 240 for the grid's margins, less 3600 for the
    // two columns before it and 300 to spare, gives 3060.
    grdPrint->SetColWidth(3, W - 240 - 3600 - 300);
    grdPrint->SetEditable(grid::edKbdMouse);
}

// Asks each registered maker for a page and lets the page build its own controls inside a frame
// prepared here. The frames start hidden, and their tree nodes come later from listModulePages,
// once the tree exists.
void dlgSysSet::buildModulePages()
{
    int i = 0;
    for (const OptionPageMaker& make : OptionPageMakers()) {
        std::shared_ptr<OptionPage> page = make();
        // A maker may return no page. The counter moves on only for pages really made, so frame
        // indexes and keys have no gaps.
        if (!page)
            continue;
        auto* frame = Create<forms::Frame>(QStringLiteral("fraModulePage"), nullptr, i);
        frame->Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        frame->SetVisible(false);
        page->Build(*this, *frame);
        // Keys start at "101K", the third page being "103K". PageOfKey rejects these numbers, so a
        // module page can't be mistaken for a fixed one. The list also shares ownership of the
        // page object, which keeps it alive for Load and Save.
        modulePages << ModulePage{QStringLiteral("%1K").arg(101 + i), page, frame};
        ++i;
    }
}

// Adds the module pages to the tree under the node "1K". It has to run after InitSetting, which
// builds the tree; if that node is missing, nothing is added.
void dlgSysSet::listModulePages()
{
    tree::TreeModel& t = *treeNavigate;
    if (modulePages.isEmpty() || t.Nodes().Find(QStringLiteral("1K")).IsNothing())
        return;
    for (const ModulePage& m : std::as_const(modulePages)) {
        // A key already in the tree is passed over, so a repeated call adds no second node.
        if (!t.Nodes().Find(m.key).IsNothing())
            continue;
        tree::Node node = t.Nodes().Add(QStringLiteral("1K"), tree::tvwChild, m.key, m.page->Caption());
        // The tag is 8 plus the page's place in modulePages, taken from the element's address, so
        // the loop must run over the list itself and not over copies. It can't be -1, the tag that
        // ShowPageOfNode ignores.
        node.SetTag(kPageCount + int(&m - modulePages.constData()));
    }
    // The stored page may be one of these.
    if (tree::Node open = t.Nodes().Find(mstrSysKey); open && PageOfKey(mstrSysKey) < 0) {
        t.SetSelectedItem(open);
        ShowPageOfNode(open);
    }
}

// Turns a node key into a position in fraPage, or -1. The key must be digits followed by exactly
// "K": "01K" and "1K" give 0, "08K" gives 7, while "09K", "101K", "K" and "12" give -1. A number
// too large for an int converts to 0 and so gives -1 as well.
int dlgSysSet::PageOfKey(const QString& key)
{
    int digits = 0;
    while (digits < key.size() && key.at(digits).isDigit())
        ++digits;
    if (digits == 0 || digits == key.size() || key.mid(digits) != u"K")
        return -1;
    const int page = key.left(digits).toInt() - 1;
    return page >= 0 && page < kPageCount ? page : -1;
}

// Chooses the page to open. An empty key means the one remembered in the settings store; any other
// key is used and remembered at once, whether or not the dialog is ever applied.
void dlgSysSet::Init(const QString& strKey)
{
    if (strKey.isEmpty()) {
        mstrSysKey = rt::CStr(GetRegSetting(QStringLiteral("SysKey"), QString()));
        return;
    }
    mstrSysKey = strKey;
    SaveRegSetting(QStringLiteral("SysKey"), strKey);
}

// Sets the page for this opening without storing it, unlike Init; the first argument is not used.
void dlgSysSet::SetParm(const QVariant&, const QString& strKey) { mstrSysKey = strKey; }

// Shows the page belonging to a node and hides all the others. A node tagged -1 or a key without a
// page changes nothing, so the page shown before stays.
void dlgSysSet::ShowPageOfNode(const tree::Node& node)
{
    if (node.IsNothing() || node.Tag().toInt() == -1)
        return;
    int page = PageOfKey(node.Key());
    forms::Frame* modulePage = nullptr;
    for (const ModulePage& m : std::as_const(modulePages))
        if (m.key == node.Key())
            modulePage = m.frame;
    if (page < 0 && !modulePage)
        return;
    // For a module page the position is -1 and matches no fixed frame, so this loop hides them
    // all. The next one works the same way round: for a fixed page modulePage is null and every
    // module frame is hidden.
    for (int i = 0; i < fraPage.size(); ++i)
        fraPage[i]->SetVisible(i == page);
    for (const ModulePage& m : std::as_const(modulePages))
        m.frame->SetVisible(m.frame == modulePage);
    // Module pages get the numbers after the fixed ones: the first is 8, the second 9.
    if (modulePage)
        page = kPageCount + int(std::find_if(modulePages.cbegin(), modulePages.cend(),
                                             [&](const ModulePage& m) { return m.frame == modulePage; }) -
                                modulePages.cbegin());
    m_currentPage = page;
    lblCaption->SetCaption(node.Text());
    mstrSysKey = node.Key();
}

void dlgSysSet::treeNavigate_NodeClick(const tree::Node& node)
{
    try {
        ShowPageOfNode(node);
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

void dlgSysSet::Form_Load()
{
    // Stays false until the last step, so an exception or a refused permission on the way leaves
    // Apply locked.
    m_loadOk = false;
    // Taken before anything is filled, so that the values loaded below are tied to the set they
    // came from.
    m_loadedSet = OpenSetIdentity();
    try {
        cmbBarCodeMode->Clear();
        // One letter stands for one character of the barcode; the label under the box explains W,
        // E, N and C. "FFWWWWWNNNNNC" is 13 long with five W and five N, and the two masks holding
        // both N and E are 18 long.
        for (const char* mask : {"FFWWWWWNNNNNC", "FFWWWWWEEEEEC", "FWWWWWWNNNNNC", "FFWWWWWNNNNNEEEEEC", "FFWWWWWEEEEENNNNNC"})
            cmbBarCodeMode->AddItem(QString::fromLatin1(mask));
        cmbBarCodeMode->SetText(ParmSet().StrBarCodeMode);
        pageColor->InitPage();
        bool filled = InitSetting(*this).ok;
        listModulePages();
        // Each module page is loaded even when InitSetting or an earlier page failed. A failure is
        // logged under the page's caption and keeps the dialog from being applied.
        for (const ModulePage& m : std::as_const(modulePages))
            if (const Result r = m.page->Load(); !r) {
                filled = false;
                WriteErrorLog(this, QStringLiteral("Form_Load"), m.page->Caption(), r.reason);
            }
        LoadFormPos(this);
        cmbFontSize->Clear();
        LoadCmbFontSize(cmbFontSize);
        // The box takes 14 when no font size is stored. The value is set after the list is filled,
        // since the list is cleared first.
        cmbFontSize->SetText(rt::CStr(GetRegSetting(QStringLiteral("grdFontSize"), 14)));
        // Either denial is enough to refuse. The return leaves m_loadOk false, so nothing can be
        // saved from a refused opening.
        if (IsOperDenied(1249, 1) || IsOperDenied(1073, 1)) {
            ui::MsgBox(QString::fromUtf8(kRefused), ui::vbExclamation);
            Unload();
            return;
        }
        fraFileService->SetVisible(false);
        // Runs after the tree and the module pages are in place, so their texts exist by the time
        // the form's language is applied.
        SetFormLanguage(this, Name(), Caption());
        // Values of a parameter load that failed are not the set's own.
        m_loadOk = filled && !ParmSetLoadFailed();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgSysSet::Form_Unload(int&)
{
    // Failing to store the window position must not keep the dialog from closing, so the error is
    // passed over and cleared.
    rt::PassOver([this] { SaveFormPos(this); });
    rt::Err().Clear();
}

// Saves everything the dialog holds. The two checks come before the first write; after them each
// step runs whatever the one before did, so a failure can leave some options saved and others not.
// SaveDBSetting gives no result, so it has no part in the message or in m_applyOk.
void dlgSysSet::cmdApply_Click()
{
    if (!m_loadOk) {
        ui::MsgBox(QString::fromUtf8(ParmSetLoadFailed() ? kParmNotLoaded : kNotLoaded), ui::vbExclamation);
        return;
    }
    if (OpenSetIdentity() != m_loadedSet) {
        ui::MsgBox(QString::fromUtf8(kOtherSet), ui::vbExclamation);
        return;
    }
    SaveDBSetting(*this);
    const Result saved = SaveSysSetting(*this);
    SaveRegSetting(QStringLiteral("grdFontSize"), cmbFontSize->Text());
    Result all = saved;
    // Every module page gets its Save call. Only the first failure is kept for the message, and
    // one from SaveSysSetting comes before any page's.
    for (const ModulePage& m : std::as_const(modulePages))
        if (const Result r = m.page->Save(); !r && all)
            all = Result::Fail(m.page->Caption() + QStringLiteral("：") + r.reason);
    if (!all)
        ui::MsgBox(QStringLiteral("系统选项没有全部保存：") + all.reason, ui::vbExclamation);
    m_applyOk = all.ok;
}

void dlgSysSet::cmdOK_Click()
{
    // Needed because cmdApply_Click can return at its checks without touching the flag; a true
    // left by an earlier Apply would then close the dialog with nothing saved.
    m_applyOk = false;
    cmdApply_Click();
    if (m_applyOk)
        Unload();
}

void dlgSysSet::cmdCancel_Click() { Unload(); }

void dlgSysSet::optVersion_Click()
{
    const bool network = optVersion[1]->Value();
    fraConnect->SetVisible(network);
    cmdTest->SetVisible(network);
}

void dlgSysSet::cmdTest_Click()
{
    // Only asks the server (on its own maintenance database): the test opens
    // no database of its own, so it installs and writes nothing there, and a
    // login without rights on the maintenance database gets its answer too.
    db::Connection c;
    c.SetKind(db::KindServer);
    c.SetPassword(txtPwd->Text());
    c.SetUser(txtUserName->Text().trimmed());
    c.SetSource(txtServer->Text());
    // No database is named on the connection itself; the name to look for goes to DatabaseExists
    // as an argument. A missing project database can therefore be told apart from an unreachable
    // server.
    c.SetDBName(QString());
    const QString title = rt::App().Title;
    const QString dbName = txtDBName->Text().trimmed();
    const bool exists = c.DatabaseExists(dbName);
    // The error is looked at before the answer, because a false result alone doesn't say whether
    // the database is missing or the question never got through.
    if (!c.LastError().isEmpty()) {
        ui::MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!错误信息：") + c.LastError(),
                   ui::vbExclamation, title);
        return;
    }
    // An empty name counts as a database that doesn't exist, even though the server answered.
    if (!dbName.isEmpty() && exists)
        ui::MsgBox(QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"), ui::vbInformation, title);
    else
        ui::MsgBox(QStringLiteral("连接服务器成功，但是数据库") + txtDBName->Text() + QStringLiteral("并不存在，建议先创建数据库！"),
                   ui::vbInformation, title);
    rt::Err().Clear();
}

// Keeps the two boxes for the stock warning equal, whichever page the click came from; 1 - index
// turns 0 into 1 and 1 into 0, which is why both must exist.
void dlgSysSet::chkAutoCKTip_Click(int index)
{
    if (chkAutoCKTip.size() < 2)
        return;
    forms::CheckBox* other = chkAutoCKTip[1 - index];
    // The comparison ends the exchange: if setting the other box raises its Click, that call finds
    // equal values and stops.
    if (other->Value() != chkAutoCKTip[index]->Value())
        other->SetValue(chkAutoCKTip[index]->Value());
}

void dlgSysSet::chkPrintAfter_Click()
{
    // One kitchen printer for everything makes the choice by goods type pointless, so its check
    // box and grid are hidden. Their values are not changed.
    const bool unified = chkPrintAfter->Value() == forms::CheckBox::vbChecked;
    fraPrintByType->SetVisible(!unified);
    chkPrintByType->SetVisible(!unified);
}

void dlgSysSet::txtDecimalLen_KeyPress(int& keyAscii)
{
    // Lets through the digits and backspace (8); any other key is set to 0, which discards it. A
    // minus sign or a decimal point can't be typed.
    if (!(keyAscii >= '0' && keyAscii <= '9') && keyAscii != 8)
        keyAscii = 0;
}

void dlgSysSet::grdFilePath_BeforeEdit(int, int col, bool& cancel)
{
    // The file type names are fixed; only the folder column may be edited.
    cancel = col != grdFilePath->ColIndex(QStringLiteral("FilePath"));
}

void dlgSysSet::grdFilePath_CellButtonClick(int row, int col)
{
    if (col != grdFilePath->ColIndex(QStringLiteral("FilePath")) || row < grdFilePath->FixedRows())
        return;
    const QString current = grdFilePath->TextMatrix(row, col);
    // The browser is given the folder now in the cell. An empty answer or the same folder leaves
    // both the cell and the store untouched.
    const QString chosen = BrowseFolder(this, current);
    if (chosen.isEmpty() || chosen == current)
        return;
    grdFilePath->SetTextMatrix(row, col, chosen);
    // The new folder is stored at once under the row's settings name, without waiting for Apply,
    // so Cancel doesn't take it back.
    SaveRegSetting(grdFilePath->RowData(row).toString(), chosen);
}
