// The report window's set-up: controls, the load with its settings and
// condition panels, the report tree, loading one report's definition with
// its condition slots and option boxes, and what the window keeps when it
// closes.
#include "reports/forms/frmReport.h"
#include "reports/AnlyColumns.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "core/ui/WinPos.h"
#include "goods/line/clsMtl.h"
#include "grids/GridDisp.h"
#include "grids/GridSelect.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "security/Permissions.h"
#include <QResizeEvent>

namespace {

const char* const kOptionWords[] = {"ShowZero", "QMShowZero", "UnitHB", "ShowSizeColor", "ShowPiHao", "SqlLike", "NotShowDel"};

// Puts the form's name before an option word, so "ShowZero" is stored as "frmReportShowZero".
// Form_Load and Form_Unload must both go through it to meet on the same names.
QString Setting(const QString& word) { return QStringLiteral("frmReport") + word; }

int IntSetting(const QString& name, int deflt)
{
    // The value passes through text and Val, so a number stored as a string reads the same as a
    // stored integer; the cast drops any fraction.
    return int(rt::Val(GetRegSetting(name, deflt).toString()));
}

} // namespace

frmReport* frmReport::instance()
{
    // The guarded pointer turns null if the window is deleted, and the next call then builds a new
    // one. While the window lives, closed or open, callers get the same object with its members as
    // they were left.
    static QPointer<frmReport> one;
    if (!one)
        one = new frmReport();
    return one;
}

frmReport::frmReport(QWidget* parent) : forms::Form(QStringLiteral("frmReport"), parent)
{
    forms::Form::SetCaption(m_caption);
    Move(0, 0, 16500, 10800);
    // The controls must exist before the load handler can run, because Form_Load writes to them
    // without testing for null. A resize that comes earlier does no harm, since Layout returns
    // until the top bar and the grid are there.
    BuildControls();
    connect(this, &forms::Form::LoadEvent, this, &frmReport::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmReport::Form_Unload);
    Layout();
}

frmReport::~frmReport() = default;

void frmReport::BuildControls()
{
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    {
        auto& b = tbrTop->Buttons();
        b.Add(0, QStringLiteral("Find"), QStringLiteral("查询"), cmdbars::tbrDropdown);
        const QList<QPair<const char*, const char*>> presets{
            {"DayCur", "当日报表"},      {"DayPre", "昨天报表"},     {"DayPrePre", "前天报表"},  {"DayThree", "最近3天"},
            {"Week", "最近一周"},        {"lastweek", "上周报表"},   {"thisweek", "本周至今"},   {"MonthCur", "本月至今"},
            {"MonthOne", "上月报表"},    {"MonthThree", "本季度"},   {"HalfYear", "本年度上半年"},
            {"halfyearnext", "本年度下半年"}, {"Year", "本年至今"}, {"AllDate", "建账至今"}};
        // The menu keys are what tbrTop_MenuClick receives, so a key changed here must be changed
        // there too. The captions are for show only.
        for (const auto& [key, caption] : presets)
            b.Item(QStringLiteral("Find"))->ButtonMenus().Add(0, QLatin1String(key), QString::fromUtf8(caption));
        b.Add(0, QStringLiteral("impSep"), {}, cmdbars::tbrSeparator);
        b.Add(0, QStringLiteral("Export"), QStringLiteral("导出"), cmdbars::tbrDropdown)->SetToolTipText(QStringLiteral("导出到Excel"));
        b.Item(QStringLiteral("Export"))->ButtonMenus().Add(0, QStringLiteral("ExpAll"), QStringLiteral("导出所有网格样式"));
        b.Add(0, QStringLiteral("PrintPreview"), QStringLiteral("打印"), cmdbars::tbrDropdown);
        b.Item(QStringLiteral("PrintPreview"))->ButtonMenus().Add(0, QStringLiteral("RptDesign"), QStringLiteral("报表设置"));
        b.Add(0, QStringLiteral("Set"), QStringLiteral("设置"), cmdbars::tbrDropdown);
        b.Item(QStringLiteral("Set"))->ButtonMenus().Add(0, QStringLiteral("dftrpt"), QStringLiteral("设置缺省报表"));
        b.Item(QStringLiteral("Set"))->ButtonMenus().Add(0, QStringLiteral("settipdays"), QStringLiteral("设置提前提醒天数"));
        b.Item(QStringLiteral("Set"))->ButtonMenus().Add(0, QStringLiteral("setbc"), QStringLiteral("设置班次时间"));
        b.Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    }
    m_topBarCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), new cmdbars::ToolbarView(tbrTop), tbrTop);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        if (b)
            tbrTop_Click(b->Key());
    });
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, [this](cmdbars::ButtonMenu* m) {
        if (m)
            tbrTop_MenuClick(m->Key());
    });
    cmbFile = Create<forms::ComboBox>(QStringLiteral("cmbFile"));
    connect(cmbFile, &forms::Control::Click, this, &frmReport::cmbFile_Click);
    // Click and Change share one handler, so a template name that is typed reaches m_rptFileName
    // just as a picked one does.
    connect(cmbFile, &forms::Control::Change, this, &frmReport::cmbFile_Click);

    CmdBars = new cmdbars::CommandBars(this);
    new cmdbars::CommandBarsView(CmdBars, this);

    treeGroup = new tree::TreeModel(this);
    treeGroup->SetHideSelection(false);
    m_treeView = new tree::TreeView(treeGroup);
    m_treeCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeGroup"), m_treeView, treeGroup);
    connect(treeGroup, &tree::TreeModel::Expand, this, [this](tree::Node n) { treeGroup_Expand(n); });
    // Only the key is handed on; treeGroup_NodeClick looks the node up again and drops a key that
    // is no longer in the tree.
    connect(treeGroup, &tree::TreeModel::NodeClick, this, [this](tree::Node n) {
        if (!n.IsNothing())
            treeGroup_NodeClick(n.Key());
    });
    chkShowRemind = Create<forms::CheckBox>(QStringLiteral("chkShowRemind"));
    chkShowRemind->SetCaption(QStringLiteral("启动时自动显示提醒内容"));

    // Condition panels.
    for (int i = 0; i < 7; ++i) {
        // The index is the report's SqlConType: InitAnlyInfo shows frameSql[m_sqlConType] and
        // hides the others. All seven lie on the same spot, so no two should be visible together.
        forms::Frame* f = Create<forms::Frame>(QStringLiteral("frameSql"), nullptr, i);
        frameSql[size_t(i)] = f;
        f->SetVisible(false);
        // Panels 0, 2, 3 and 4 take a date range, while 1, 5 and 6 take a year. Later code tests
        // the picker pointer of a panel to tell the two kinds apart.
        if (i == 0 || i == 2 || i == 3 || i == 4) {
            f->SetCaption(QStringLiteral("查询条件"));
            auto* l1 = Create<forms::Label>(QStringLiteral("lblStart"), f, i);
            l1->SetCaption(QStringLiteral("起始日期："));
            l1->Move(120, 300, 1000, 300);
            dtpStart[size_t(i)] = Create<forms::DTPicker>(QStringLiteral("dtpStart"), f, i);
            // Panel 3 works in whole months, so its pickers show only year and month; the end
            // picker copies the format so that the pair stays alike.
            dtpStart[size_t(i)]->SetCustomFormat(i == 3 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            dtpStart[size_t(i)]->Move(1120, 260, 2300, 330);
            auto* l2 = Create<forms::Label>(QStringLiteral("lblEnd"), f, i);
            l2->SetCaption(QStringLiteral("终止日期："));
            l2->Move(3600, 300, 1000, 300);
            dtpEnd[size_t(i)] = Create<forms::DTPicker>(QStringLiteral("dtpEnd"), f, i);
            dtpEnd[size_t(i)]->SetCustomFormat(dtpStart[size_t(i)]->CustomFormat());
            dtpEnd[size_t(i)]->Move(4600, 260, 2300, 330);
        } else {
            auto* ly = Create<forms::Label>(QStringLiteral("lblYear"), f, i);
            ly->SetCaption(QStringLiteral("年份："));
            ly->Move(120, 300, 700, 300);
            txtYear[size_t(i)] = Create<forms::TextBox>(QStringLiteral("txtYear"), f, i);
            txtYear[size_t(i)]->Move(820, 260, 900, 330);
            UpDownYear[size_t(i)] = Create<forms::UpDown>(QStringLiteral("UpDownYear"), f, i);
            UpDownYear[size_t(i)]->SetMin(1900);
            UpDownYear[size_t(i)]->SetMax(2099);
            UpDownYear[size_t(i)]->Move(1720, 260, 255, 330);
            // The spinner writes its value into the text box. Whoever sets the year from code has
            // to set both, as FillConditionPanels does.
            connect(UpDownYear[size_t(i)], &forms::Control::Change, this, [this, i] {
                txtYear[size_t(i)]->SetText(QString::number(UpDownYear[size_t(i)]->Value()));
            });
            // Panel 5 asks for the year alone. FillConditionPanels gives panel 1 months, quarters
            // and half years, and panel 6 only quarters.
            if (i != 5) {
                auto* lp = Create<forms::Label>(QStringLiteral("lblPeriod"), f, i);
                lp->SetCaption(QStringLiteral("时期："));
                lp->Move(2200, 300, 700, 300);
                cmbPeriod[size_t(i)] = Create<forms::ComboBox>(QStringLiteral("cmbPeriod"), f, i);
                cmbPeriod[size_t(i)]->SetStyle(forms::ComboBox::vbComboDropdownList);
                cmbPeriod[size_t(i)]->Move(2900, 260, 1500, 330);
            }
        }
    }

    // Condition slots.
    frameSQLCon = Create<forms::Frame>(QStringLiteral("frameSQLCon"));
    frameSQLCon->SetCaption(QStringLiteral("查询条件"));
    for (int i = 0; i < 6; ++i) {
        lblField[size_t(i)] = Create<forms::Label>(QStringLiteral("lblField"), frameSQLCon, i);
        lblField[size_t(i)]->SetCaption(QStringLiteral("查询条件"));
        cmbField[size_t(i)] = Create<forms::ComboBox>(QStringLiteral("cmbField"), frameSQLCon, i);
        cmdField[size_t(i)] = Create<forms::CommandButton>(QStringLiteral("cmdField"), frameSQLCon, i);
        cmdField[size_t(i)]->SetCaption(QStringLiteral("..."));
        // Six slots in two rows of three. Slot 4 gives col 1 and row 1, so its label lands at
        // 3820, 720, its list at 4820, 680 and its button at 6840, 680.
        const int col = i % 3, row = i / 3;
        lblField[size_t(i)]->Move(120 + col * 3700, 300 + row * 420, 1000, 300);
        cmbField[size_t(i)]->Move(1120 + col * 3700, 260 + row * 420, 2000, 330);
        cmdField[size_t(i)]->Move(3140 + col * 3700, 260 + row * 420, 330, 330);
        // Slots stay hidden until InitSqlCon assigns them to columns. Layout goes by the
        // visibility of the lists to decide whether the surrounding frame is needed at all.
        lblField[size_t(i)]->SetVisible(false);
        cmbField[size_t(i)]->SetVisible(false);
        cmdField[size_t(i)]->SetVisible(false);
    }
    txtSql = Create<forms::TextBox>(QStringLiteral("txtSql"));
    txtSql->SetMultiLine(true);
    txtSql->SetVisible(false);

    // Option boxes.
    auto box = [this](const char* name, const char* caption) {
        auto* c = Create<forms::CheckBox>(QLatin1String(name));
        c->SetCaption(QString::fromUtf8(caption));
        return c;
    };
    chkShowXJ = box("chkShowXJ", "显示小计");
    chkShowZJ = box("chkShowZJ", "显示总计");
    chkShowZero = box("chkShowZero", "本期发生额为0不显示");
    chkQMShowZero = box("chkQMShowZero", "不显示期末数量为0的商品");
    chkUnitHB = box("chkUnitHB", "单位合并汇总");
    chkShowSizeColor = box("chkShowSizeColor", "按颜色尺寸统计");
    chkShowPiHao = box("chkShowPiHao", "按批号统计");
    chkNotShowDel = box("chkNotShowDel", "不显示已删除物料");
    chkMegre = box("chkMegre", "自动合并相同内容");
    chkSqlLike = box("chkSqlLike", "模糊查询");
    chkShowUnExec = box("chkShowUnExec", "仅显示未执行数量");
    chkHideBF = box("chkHideBF", "不显示报废资产");
    connect(chkShowXJ, &forms::Control::Click, this, &frmReport::chkShowXJ_Click);
    connect(chkShowZJ, &forms::Control::Click, this, &frmReport::chkShowZJ_Click);
    connect(chkShowSizeColor, &forms::Control::Click, this, &frmReport::chkShowSizeColor_Click);
    connect(chkShowPiHao, &forms::Control::Click, this, &frmReport::chkShowPiHao_Click);
    // These handlers only mirror the box as 0 or 1 in a member. Unlike the subtotal and total
    // boxes, they write nothing to the definition table; what is kept of them is saved when the
    // window closes.
    connect(chkShowZero, &forms::Control::Click, this, [this] { m_showZero = chkShowZero->Value() ? 1 : 0; });
    connect(chkQMShowZero, &forms::Control::Click, this, [this] { m_qmShowZero = chkQMShowZero->Value() ? 1 : 0; });
    connect(chkUnitHB, &forms::Control::Click, this, [this] { m_unitHB = chkUnitHB->Value() ? 1 : 0; });
    connect(chkNotShowDel, &forms::Control::Click, this, [this] { m_notShowDel = chkNotShowDel->Value() ? 1 : 0; });
    connect(chkMegre, &forms::Control::Click, this, [this] { m_megre = chkMegre->Value() ? 1 : 0; });
    connect(chkSqlLike, &forms::Control::Click, this, [this] { m_sqlLike = chkSqlLike->Value() ? 1 : 0; });
    connect(chkShowUnExec, &forms::Control::Click, this, [this] { m_showUnExec = chkShowUnExec->Value() ? 1 : 0; });

    // The result: the grid, the chart, the paging band.
    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(0);
    m_gridView = new grid::GridView(grdPage);
    m_gridCtl = Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_gridView, grdPage);
    // A double click on a row of the result goes to ProcSeeOrder.
    connect(grdPage, &grid::GridModel::DblClick, this, &frmReport::ProcSeeOrder);
    BuildChart();

    tbrPage = new cmdbars::Toolbar(QStringLiteral("tbrPage"), this);
    tbrPage->Buttons().Add(0, QStringLiteral("First"), QStringLiteral("首页"))->SetToolTipText(QStringLiteral("跳转到首项"));
    tbrPage->Buttons().Add(0, QStringLiteral("Pre"), QStringLiteral("前页"))->SetToolTipText(QStringLiteral("跳转到前项"));
    tbrPage->Buttons().Add(0, QStringLiteral("Next"), QStringLiteral("后页"))->SetToolTipText(QStringLiteral("跳转到下项"));
    tbrPage->Buttons().Add(0, QStringLiteral("Last"), QStringLiteral("末页"))->SetToolTipText(QStringLiteral("跳转到最后项"));
    tbrPage->Buttons().Add(0, QStringLiteral("sep1"), {}, cmdbars::tbrSeparator);
    m_pageBarCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrPage"), new cmdbars::ToolbarView(tbrPage), tbrPage);
    connect(tbrPage, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        if (b)
            tbrPage_Click(b->Key());
    });
    lblPageSize = Create<forms::Label>(QStringLiteral("lblPageSize"));
    lblPageSize->SetCaption(QStringLiteral("每页记录数"));
    txtPageSize = Create<forms::TextBox>(QStringLiteral("txtPageSize"));
    connect(txtPageSize, &forms::Control::Change, this, &frmReport::txtPageSize_Change);
    lblPageInfo = Create<forms::Label>(QStringLiteral("lblPageInfo"));
    // This has to stay last: it ends in Layout, which by now passes its guard and moves the paging
    // labels and the page size box created just above.
    ShowPagingBand(false);
}

// ---- the callers' set-up

Result frmReport::Init(long lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav)
{
    // The members are set before the table is checked, so a failed Init still leaves the new id,
    // table name and default caption behind. m_clickSql is not reset here, which lets a caller set
    // it before Init.
    m_id = lAnlyType;
    m_tablName = strTablName;
    m_showDebug = 0;
    m_rptIndex = strRptIndex;
    m_showNav = bShowNav;
    m_caption = QStringLiteral("报表统计");
    m_remindFlag = 0;
    m_gridType = 0;
    // An unknown table gives a failure that names it, and the opener then returns without showing
    // the window.
    if (!IsAnlyTable(strTablName))
        return Result::Fail(QStringLiteral("报表定义表[%1]不存在").arg(strTablName));
    return Result::Ok();
}

void frmReport::SetParm(int lngShowDebug) { m_showDebug = lngShowDebug; }
// The text passed in is ignored; the call only raises a flag. With it, Form_Load marks the
// reminder nodes and a click on another report runs that report at once.
void frmReport::SetClickSql(const QString&) { m_clickSql = 1; }
void frmReport::SetRemindFlag() { m_remindFlag = 1; }

void frmReport::SetCaption(const QString& strCaption)
{
    // The caption is stored as well as shown, because Form_Load sets the title again from
    // m_caption. Without the navigation tree, InitAnlyInfo later replaces the title with the
    // report's name.
    m_caption = strCaption;
    forms::Form::SetCaption(strCaption);
}

void frmReport::Show(int modal, QWidget* owner)
{
    forms::Form::Show(modal, owner);
}

// ---- the load

void frmReport::Form_Load()
{
    // While this is set, the handlers of the subtotal and total boxes do not write to the
    // definition table. InitAnlyInfo clears it itself once it has filled those boxes.
    m_loading = true;
    try {
        forms::Form::SetCaption(m_caption);
        // The time at which a business day begins, midnight unless set. FillConditionPanels and
        // InitAnlyInfo pass it to the day helpers when they preset the date ranges.
        m_dayTimeStart = GetRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
        chkShowRemind->SetVisible(m_remindFlag != 0);
        // The choice is kept for each product apart: SoftID 95 reads "ShowRemind95". The box is
        // filled even when hidden, because Form_Unload writes its value back in either mode.
        chkShowRemind->SetValue(IntSetting(QStringLiteral("ShowRemind") + QString::number(SoftParm().SoftID), 0) ? 1 : 0);
        m_showZero = IntSetting(Setting(QStringLiteral("ShowZero")), 0) ? 1 : 0;
        m_qmShowZero = IntSetting(Setting(QStringLiteral("QMShowZero")), 0) ? 1 : 0;
        m_unitHB = IntSetting(Setting(QStringLiteral("UnitHB")), 0) ? 1 : 0;
        m_showSizeColor = IntSetting(Setting(QStringLiteral("ShowSizeColor")), 0) ? 1 : 0;
        m_showPiHao = IntSetting(Setting(QStringLiteral("ShowPiHao")), 0) ? 1 : 0;
        // Fuzzy search is on when nothing has been saved yet; the other flags read here start at
        // 0.
        m_sqlLike = IntSetting(Setting(QStringLiteral("SqlLike")), 1) ? 1 : 0;
        m_notShowDel = IntSetting(Setting(QStringLiteral("NotShowDel")), 0) ? 1 : 0;
        m_pageSize = IntSetting(Setting(QStringLiteral("PageSize")), 600);
        txtPageSize->SetText(QString::number(m_pageSize));
        chkSqlLike->SetValue(m_sqlLike);
        chkNotShowDel->SetValue(m_notShowDel);
        chkShowSizeColor->SetValue(m_showSizeColor);
        chkShowPiHao->SetValue(m_showPiHao);
        chkUnitHB->SetValue(m_unitHB);
        chkQMShowZero->SetValue(m_qmShowZero);
        m_showHideRpt = IntSetting(QStringLiteral("ShowHideRpt"), 0) ? 1 : 0;
        for (int i = 0; i < 6; ++i) {
            lblField[size_t(i)]->SetVisible(false);
            cmbField[size_t(i)]->SetVisible(false);
            cmdField[size_t(i)]->SetVisible(false);
        }
        rt::PassOver([&] { SetDlgToolBar(tbrTop); });
        rt::PassOver([&] { SetDlgToolBar(tbrPage); });
        // The general presets go in first, because InitAnlyInfo overwrites the dates of some
        // reports further down.
        FillConditionPanels();
        // The tree: the top level, every node expanded.
        treeGroup->SetTag(m_tablName);
        treeGroup->Nodes().Clear();
        LoadTreeLevel(nullptr, 0);
        QStringList expand;
        for (int i = 1; i <= treeGroup->Nodes().Count(); ++i)
            expand << treeGroup->Nodes().Item(i).Key();
        // Walks the tree level by level with a queue of keys. Keys are used rather than node
        // handles because expanding removes and adds nodes on the way. A node without children is
        // skipped, and LoadTreeLevel adds no key twice, so the queue runs dry even if the table
        // holds a cycle.
        while (!expand.isEmpty()) {
            const tree::Node n = treeGroup->Nodes().Find(expand.takeFirst());
            if (n.IsNothing() || n.Children() == 0)
                continue;
            // The loop below depends on this raising Expand: treeGroup_Expand then replaces the
            // placeholder child with the real ones, and those are queued next.
            treeGroup->OperatorExpand(n, true);
            for (tree::Node c = n.Child(); !c.IsNothing(); c = c.Next())
                expand << c.Key();
        }
        // Marking comes after the whole tree has been expanded, since the marker goes through the
        // nodes that exist at that moment and would miss levels loaded later.
        if (m_clickSql != 0)
            MarkRemindNodes();
        GridInitByType(grdPage, 0, true);
        InitAnlyInfo(m_id, true);
        const QString key = QString::number(m_id) + QLatin1Char('K');
        if (m_id > 0 && treeGroup->Nodes().Exists(key)) {
            const tree::Node n = treeGroup->Nodes().Item(key);
            treeGroup->SetSelectedItem(n);
            // In reminder mode the opening report runs without a click, but only below the top
            // level: LoadTreeLevel tags top nodes with 1 and their children with 2.
            if (m_remindFlag == 1 && n.Tag().toInt() > 1)
                LoadRsToGrid(m_id);
        }
        // The position is kept under "0" for the ordinary window and "1" for the reminder window,
        // so the two do not move each other. Form_Unload saves with the same suffix.
        LoadFormPosEx(this, QString::number(m_remindFlag));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("Form_Load"), QString(), rt::Err().Description);
    }
    // Placed after the catch so that a load broken off by an exception does not leave the flag
    // set, which would stop the totals boxes from being saved.
    m_loading = false;
    Layout();
}

// Presets each panel from today's date. Panel 0 covers the last 30 days, or everything since 2000
// for product 95; panel 2 covers today, panel 3 the current month, and panel 4 runs from 1900 to
// today. The other three start at the current year.
void frmReport::FillConditionPanels()
{
    const QDate today = rt::Date();
    const QDateTime e = RptDayEnd(today, m_dayTimeStart);
    // A panel without date pickers is passed over, so callers need not know which kind an index
    // has.
    auto set = [](forms::DTPicker* p, const QDateTime& v) {
        if (p)
            rt::PassOver([&] { p->SetValue(v); });
    };
    set(dtpStart[0], SoftParm().SoftID == 95 ? QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1))
                                             : RptDayStart(today.addDays(-30), m_dayTimeStart));
    set(dtpEnd[0], e);
    set(dtpStart[2], RptDayStart(today, m_dayTimeStart));
    set(dtpEnd[2], e);
    set(dtpStart[3], QDateTime(today, QTime(0, 0)));
    set(dtpEnd[3], QDateTime(today, QTime(0, 0)));
    set(dtpStart[4], QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    set(dtpEnd[4], QDateTime(today, QTime(0, 0)));
    // Text box and spinner are set together, so the first click on the arrows goes on from the
    // year shown.
    for (int i : {1, 5, 6}) {
        txtYear[size_t(i)]->SetText(QString::number(today.year()));
        if (UpDownYear[size_t(i)])
            UpDownYear[size_t(i)]->SetValue(today.year());
    }
    // The periods of a year: the months, then the quarters, the year and its halves.
    cmbPeriod[1]->Clear();
    // The meaning of an entry lies in its item data, not its place in the list: 5 is May, 103 the
    // third quarter, 202 the first half year. New entries need numbers outside those ranges.
    auto period = [this](const QString& caption, int data) {
        cmbPeriod[1]->AddItem(caption);
        cmbPeriod[1]->SetItemData(cmbPeriod[1]->NewIndex(), data);
    };
    for (int m = 1; m <= 12; ++m)
        period(QString::number(m) + QStringLiteral("月"), m);
    for (int q = 1; q <= 4; ++q)
        period(QString::number(q) + QStringLiteral("季度"), 100 + q);
    period(QStringLiteral("全年"), 201);
    period(QStringLiteral("上半年"), 202);
    period(QStringLiteral("下半年"), 203);
    // Relies on the months being the first twelve entries: in May the index is 4, whose data is 5.
    // Entries put before them would shift the preset.
    cmbPeriod[1]->SetListIndex(today.month() - 1);
    cmbPeriod[6]->Clear();
    // Here the quarters carry the data 1 to 4, not 101 to 104 as in panel 1, so the two lists
    // cannot be decoded the same way. No entry is selected here.
    for (int q = 1; q <= 4; ++q) {
        cmbPeriod[6]->AddItem(QString::number(q) + QStringLiteral("季度"));
        cmbPeriod[6]->SetItemData(cmbPeriod[6]->NewIndex(), q);
    }
}

// ---- the report tree

void frmReport::LoadTreeLevel(const tree::Node* parent, long parentId)
{
    // A null parent together with parentId 0 means the top level. Without the system database the
    // tree simply stays as it is.
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    std::vector<AnlyNode> nodes;
    // Only the top level is given the caller's list of index numbers, and there the last flag is
    // true whatever the setting. Deeper levels pass an empty list and depend on ShowHideRpt alone.
    // Reminder mode is passed on at each level.
    const Result r = LoadAnlyLevel(*sys, m_tablName, parentId, parentId == 0 ? ParseRptIndex(m_rptIndex) : QList<long>(),
                                   m_remindFlag == 1, m_showHideRpt == 1 || parentId == 0, nodes);
    if (!r) {
        WriteErrorLog(Name(), QStringLiteral("LoadIndex"), QString(), r.reason);
        return;
    }
    // The depth goes into the node's tag: 1 at the top, then the parent's tag plus one. Form_Load
    // reads it to decide whether the opening report may run by itself.
    const int depth = parent ? parent->Tag().toInt() + 1 : 1;
    for (const AnlyNode& a : nodes) {
        // Report 73 gets the key "73K", and Val on the key gives 73 back. The code that finds or
        // reads nodes builds on this form, so it must not change in one place only.
        const QString key = QString::number(a.ID) + QLatin1Char('K');
        if (treeGroup->Nodes().Exists(key))
            continue; // a row met twice (a cycle in the table) is listed once
        const tree::Node n = parent ? treeGroup->Nodes().Add(*parent, tree::tvwChild, key, a.Name)
                                    : treeGroup->Nodes().Add(tree::Node(), tree::tvwLast, key, a.Name);
        n.SetTag(depth);
        // A child with the key "73K_" stands in for a level that has not been read yet. Real keys
        // end in "K", so the trailing underscore is enough for treeGroup_Expand to recognise it.
        if (a.HasChildren)
            treeGroup->Nodes().Add(n, tree::tvwChild, key + QStringLiteral("_"), QString()); // the expand mark
    }
}

// Reads a level the first time its node is opened. If the first child is the placeholder, it is
// removed and the real children are loaded; with any other first child, or none, nothing happens,
// so opening a node again costs no query.
void frmReport::treeGroup_Expand(const tree::Node& node)
{
    if (node.IsNothing())
        return;
    const tree::Node first = node.Child();
    if (first.IsNothing() || !first.Key().endsWith(u'_'))
        return; // loaded already
    treeGroup->Nodes().Remove(first);
    const long id = long(rt::Val(node.Key()));
    LoadTreeLevel(&node, id);
}

void frmReport::treeGroup_NodeClick(const QString& nodeKey)
{
    try {
        if (!treeGroup->Nodes().Exists(nodeKey))
            return;
        const tree::Node n = treeGroup->Nodes().Item(nodeKey);
        treeGroup->SetSelectedItem(n);
        // A node with children is a group: it is selected, but the report on show stays.
        if (n.Children() > 0)
            return;
        const long id = long(rt::Val(nodeKey));
        // A click on the report already shown does nothing, so its conditions and result are kept.
        if (id == m_id)
            return;
        // The column widths and the chosen template belong to the report being left. Both saves
        // must come before InitAnlyInfo, which overwrites the m_gridType and m_id they are stored
        // under.
        rt::PassOver([&] { GridSaveColWidth(grdPage, int(m_gridType)); });
        SaveRegSetting(Name() + QStringLiteral("cmbFile") + QString::number(m_id), cmbFile->ListIndex());
        InitAnlyInfo(id, true);
        // In reminder mode, or after SetClickSql, the report runs straight away; otherwise only
        // its definition and conditions are loaded.
        if (m_remindFlag == 1 || m_clickSql == 1)
            LoadRsToGrid(m_id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("treeGroup_NodeClick"), QString(), rt::Err().Description);
    }
}

// ---- one report's definition

void frmReport::InitAnlyInfo(long lAnlyType, bool bShowCon)
{
    try {
        db::Connection* sys = gDbSys();
        AnlyDef def;
        // A database that is not open is turned into an ordinary failure, so both cases take the
        // same way out through the log.
        const Result r = sys ? LoadAnlyDef(*sys, m_tablName, lAnlyType, def) : Result::Fail(QStringLiteral("系统数据库未打开"));
        if (!r) {
            WriteErrorLog(Name(), QStringLiteral("InitAnlyInfo"), QString(), r.reason);
            return;
        }
        // An id without a definition shows an empty set of conditions on the grid tab. m_id and
        // m_def are not touched and still describe the report loaded before.
        if (!def.found) {
            SetResultTab(1);
            for (forms::Frame* f : frameSql)
                f->SetVisible(false);
            return;
        }
        m_def = def;
        m_id = def.ID;
        // analyses: the columns of an analysis grid (reports/AnlyColumns.h)
        m_gridType = def.BuildType == 1 ? AnlyColumnsType(def.GridType) : def.GridType;
        m_sqlConType = def.SqlConType;
        m_rptFileName = def.RptFileName;
        m_groupCode = def.GroupCode;
        m_showXJ = def.ShowXJ ? 1 : 0;
        m_showZJ = def.ShowZJ ? 1 : 0;
        // Filling the totals boxes can raise their Click handlers, which would write the values
        // just read back to the definition table. The flag holds that off for these lines.
        m_loading = true;
        chkShowXJ->SetValue(m_showXJ);
        chkShowZJ->SetValue(m_showZJ);
        chkShowZero->SetValue(m_showZero);
        chkUnitHB->SetValue(m_unitHB);
        m_loading = false;
        ShowOptionBoxes();
        ShowPagingBand(false);
        m_pageFlag = m_id == 5313 ? 1 : 0;
        // Nothing of the previous report's result may outlive the switch: the paged result,
        // recordset and counts are dropped, the run number moves on and paging starts at page 1
        // again.
        m_paged.reset();
        m_countPending = false;
        ++m_runNo;
        m_reportRs.reset();
        m_recordCount = 0;
        m_pageCount = 0;
        m_curPage = 1;
        lblPageInfo->SetCaption(QString());
        // Report 5119 covers the month so far. On 17 May the range goes from 1 May to 18 May, both
        // at the start of the business day, so that today is included in full.
        if (m_id == 5119 && m_sqlConType >= 0 && dtpStart[size_t(std::min<long>(m_sqlConType, 6))]) {
            const QDate today = rt::Date();
            dtpStart[size_t(m_sqlConType)]->SetValue(RptDayStart(QDate(today.year(), today.month(), 1), m_dayTimeStart));
            dtpEnd[size_t(m_sqlConType)]->SetValue(RptDayStart(today.addDays(1), m_dayTimeStart));
        }
        // The batch option does not carry over from one report to the next: its flag returns to 0
        // and its box is hidden whenever a definition is loaded.
        m_showPiHao = 0;
        chkShowPiHao->SetVisible(false);
        if (!m_showNav)
            forms::Form::SetCaption(def.Name);
        // The template list.
        cmbFile->Clear();
        if (sys)
            for (const QString& file : LoadAnlyTemplates(*sys, m_id))
                cmbFile->AddItem(file);
        if (cmbFile->ListCount() > 0) {
            // The last template is remembered for each report, for example under
            // "frmReportcmbFile73". A saved index that no longer fits the list, because templates
            // have gone since, falls back to the first one.
            const int saved = IntSetting(Name() + QStringLiteral("cmbFile") + QString::number(m_id), 0);
            cmbFile->SetListIndex(saved >= 0 && saved < cmbFile->ListCount() ? saved : 0);
            m_rptFileName = cmbFile->Text();
        } else {
            // A report without templates shows the file name from its definition, or a default
            // name if that is empty too. The test below then copies the text, so m_rptFileName is
            // filled either way.
            cmbFile->SetText(m_rptFileName.isEmpty() ? QStringLiteral("默认报表") : m_rptFileName);
        }
        if (m_rptFileName.isEmpty())
            m_rptFileName = cmbFile->Text();
        if (bShowCon) {
            for (forms::Frame* f : frameSql)
                f->SetVisible(false);
            // A condition type outside 0 to 6 has no panel, and the report then shows none.
            if (m_sqlConType >= 0 && m_sqlConType <= 6)
                frameSql[size_t(m_sqlConType)]->SetVisible(true);
        }
        ClearChart();
        // Tab 0 is the chart and tab 1 the grid. A chart type that is empty or 0 leads to the
        // grid.
        SetResultTab(rt::Val(def.ChartType) != 0 ? 0 : 1);
        // A reminder report starts with both ends of its range at the present moment. This comes
        // after the preset for report 5119 and would win over it.
        if (def.IsTip == 1 && m_sqlConType >= 0 && m_sqlConType <= 6 && dtpStart[size_t(m_sqlConType)]) {
            dtpStart[size_t(m_sqlConType)]->SetValue(rt::Now());
            dtpEnd[size_t(m_sqlConType)]->SetValue(rt::Now());
        }
        // Only the fixed header rows are kept, so no data of the last report stands under the new
        // columns.
        grdPage->SetRows(grdPage->FixedRows());
        GridInitByType(grdPage, int(m_gridType), true);
        // Called directly, not through the box, because the columns have just been rebuilt and the
        // colour and size columns must be hidden or shown again to suit the box.
        chkShowSizeColor_Click();
        txtSql->SetText(def.SqlQuery);
        // Needs the grid to be set up already, since in the second language the slot captions are
        // taken from its header. Layout follows because panels, slots and boxes may all have
        // changed their visibility.
        InitSqlCon(m_gridType);
        Layout();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(Name(), QStringLiteral("InitAnlyInfo"), QString(), rt::Err().Description);
    }
}

// Hides the special boxes first and then shows the ones that fit the report id. Report 75, for
// instance, gets unit merging, zero closing stock, colour and size, and deleted items. Totals are
// offered everywhere except for 405, 413, 415 and 1604. Layout closes the gaps, as it places
// visible boxes only.
void frmReport::ShowOptionBoxes()
{
    for (forms::CheckBox* c : {chkUnitHB, chkShowZero, chkQMShowZero, chkShowUnExec, chkShowSizeColor, chkShowPiHao,
                               chkNotShowDel, chkHideBF})
        c->SetVisible(false);
    chkShowXJ->SetVisible(true);
    chkShowZJ->SetVisible(true);
    const long id = m_id;
    if ((id >= 73 && id <= 76) || (id >= 183 && id <= 186) || id == 420 || id == 1603) {
        for (forms::CheckBox* c : {chkUnitHB, chkQMShowZero, chkShowSizeColor, chkNotShowDel})
            c->SetVisible(true);
    } else if (id == 405 || id == 413 || id == 415 || id == 1604) {
        chkShowZero->SetVisible(true);
        chkShowSizeColor->SetVisible(true);
        chkShowXJ->SetVisible(false);
        chkShowZJ->SetVisible(false);
    } else if (id == 202 || id == 218 || id == 310) {
        chkShowUnExec->SetVisible(true);
    } else if (id == 5026 || id == 5029 || id == 5035 || id == 5074) {
        chkHideBF->SetVisible(true);
    }
}

void frmReport::InitSqlCon(long gridType)
{
    if (gridType == 0)
        return;
    for (int i = 0; i < 6; ++i) {
        lblField[size_t(i)]->SetVisible(false);
        cmbField[size_t(i)]->SetVisible(false);
        cmdField[size_t(i)]->SetVisible(false);
        // The old tag has to go too: SetControlText and SetMtl find their slot by tag and would
        // otherwise write into a hidden slot of the last report.
        cmbField[size_t(i)]->SetTag(QString());
        cmbField[size_t(i)]->SetEnabled(true); // a slot locked for the last report is free again
    }
    QString groupTable = SoftParm().TableGroup;
    clsGridDisp disp;
    if (!disp.CreatePage(int(gridType)))
        return;
    int slot = 0;
    for (const clsGridCol& col : disp) {
        // Only columns flagged for querying get a slot, in the order in which the grid definition
        // lists them.
        if (col.SQLFlag != 1)
            continue;
        // There are six slots; flagged columns beyond the sixth are left out.
        if (slot >= 6)
            break;
        // The slot is counted before it is filled, so a column that fails inside the block below
        // does not share its slot with the next one.
        const size_t i = size_t(slot++);
        rt::PassOver([&] {
            // In the second language the grid's translated header names the slot.
            QString caption = col.Caption;
            if (SysIni().LanMul == 1 && SysIni().LanKind == 1) {
                const int gc = grdPage->ColIndex(col.Key);
                if (gc >= 1 && grdPage->Rows() > 0 && !grdPage->TextMatrix(0, gc).isEmpty())
                    caption = grdPage->TextMatrix(0, gc);
            }
            lblField[i]->SetCaption(caption);
            lblField[i]->SetVisible(true);
            cmbField[i]->SetVisible(true);
            cmbField[i]->Clear();
            cmbField[i]->AddItem(QStringLiteral("所有"));
            // Applies only when the product names no group table. The caption tests run in order
            // and a later match replaces an earlier one: a caption with both 客户 and 合同 ends up
            // with HT_Group.
            if (groupTable.isEmpty()) {
                groupTable = QStringLiteral("Pub_CJGroup");
                if (col.Caption.contains(QStringLiteral("客户")))
                    groupTable = QStringLiteral("Pub_CusGroup");
                if (col.Caption.contains(QStringLiteral("供应商")))
                    groupTable = QStringLiteral("Pub_VenGroup");
                if (col.Caption.contains(QStringLiteral("商品")))
                    groupTable = QStringLiteral("Pub_CJGroup");
                if (col.Caption.contains(QStringLiteral("合同")))
                    groupTable = QStringLiteral("HT_Group");
            }
            cmdField[i]->SetTag(groupTable);
            const QString lk = col.Key.toLower();
            if (lk == QLatin1String("groupid")) {
                // The group tables a slot may list (the name goes into the statement).
                QStringList groupTables{QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CusGroup"),
                                        QStringLiteral("Pub_VenGroup"), QStringLiteral("HT_Group")};
                // The product's own group table is allowed beside the four fixed ones. A table
                // name cannot be bound as a parameter, so it is compared with this list, and must
                // exist, before it is put into the statement.
                if (!SoftParm().TableGroup.isEmpty())
                    groupTables << SoftParm().TableGroup;
                if (gDbAdo() && groupTables.contains(groupTable, Qt::CaseInsensitive) && gDbAdo()->TableExists(groupTable))
                    if (db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select ID, Name From %1 Order By OrderNo").arg(groupTable)))
                        for (; !rs->Eof(); rs->MoveNext()) {
                            cmbField[i]->AddItem(rs->Value(QStringLiteral("Name")).toString());
                            // The group's ID travels as item data, which is how SetControlText
                            // finds the entry again when a picker returns an ID.
                            cmbField[i]->SetItemData(cmbField[i]->NewIndex(), rs->Value(QStringLiteral("ID")).toInt());
                        }
            } else {
                // Filling the list has a PassOver of its own, so that trouble with it does not
                // skip the tag and the button set further down.
                rt::PassOver([&] { LoadCmbList(cmbField[i], col.Key, false); });
                if (lk == QLatin1String("billman"))
                    cmbField[i]->SetText(QStringLiteral("所有"));
            }
            // On these four reports a user who is not an administrator can only ask for his own
            // records: the list is replaced by his name and locked. It must follow the general
            // filling above, which would otherwise add the other names again.
            if (lk == QLatin1String("empman") && (m_id == 305 || m_id == 306 || m_id == 317 || m_id == 318)
                && !IsAdministrator()) {
                cmbField[i]->Clear();
                cmbField[i]->AddItem(LoginUser().UserName);
                cmbField[i]->SetListIndex(0);
                cmbField[i]->SetEnabled(false);
            }
            // From here on the tag ties the slot to its column; an empty tag means the slot is
            // free.
            cmbField[i]->SetTag(col.Key);
            const QString kind = GetFieldKeyAlias(lk).toLower();
            static const QStringList withButton{QStringLiteral("clcode"), QStringLiteral("clname"), QStringLiteral("vender"),
                                                QStringLiteral("customer"), QStringLiteral("projname"), QStringLiteral("address"),
                                                QStringLiteral("xmname"), QStringLiteral("groupid"), QStringLiteral("groupname")};
            // The "..." button appears only for fields in this list. The list is in lower case
            // because the alias is lowered before the comparison.
            cmdField[i]->SetVisible(withButton.contains(kind));
        });
    }
}

// ---- the pickers' answers

void frmReport::SetControlText(const QString&, const QString& sText, long lID, double)
{
    // The answer goes to the first slot whose tag matches the field the picker was opened for,
    // ignoring case; later slots are not looked at.
    const QString key = m_pickField.toLower();
    for (forms::ComboBox* c : cmbField) {
        if (c->Tag().toLower() != key)
            continue;
        c->SetText(sText);
        // For these fields the entry is selected by its ID, which tells apart two entries with the
        // same name. If no entry has the ID, the text set above stays.
        if (key == QLatin1String("department") || key == QLatin1String("usedepartment") || key == QLatin1String("groupid"))
            for (int i = 0; i < c->ListCount(); ++i)
                if (c->ItemData(i) == lID) {
                    c->SetListIndex(i);
                    break;
                }
        return;
    }
}

void frmReport::SetMtl(const clsMtl& cMtl)
{
    // One chosen item can fill two slots, its code and its name, so the loop does not stop at the
    // first match. The tags are compared with exact case here, unlike in SetControlText.
    for (forms::ComboBox* c : cmbField) {
        if (c->Tag() == QLatin1String("CLCode"))
            c->SetText(cMtl.Code);
        else if (c->Tag() == QLatin1String("CLName"))
            c->SetText(cMtl.Name);
    }
}

// ---- option boxes

void frmReport::chkShowXJ_Click()
{
    // The subtotal choice is stored with the report's definition and not in the settings, so it
    // returns through def.ShowXJ the next time. The flag keeps values set during loading from
    // being written.
    m_showXJ = chkShowXJ->Value() ? 1 : 0;
    if (!m_loading && gDbSys())
        SaveAnlyTotalsOption(*gDbSys(), m_tablName, m_id, QStringLiteral("ShowXJ"), m_showXJ); // a failure is ignored
}

void frmReport::chkShowZJ_Click()
{
    // Works as for subtotals, but under the definition's ShowZJ field.
    m_showZJ = chkShowZJ->Value() ? 1 : 0;
    if (!m_loading && gDbSys())
        SaveAnlyTotalsOption(*gDbSys(), m_tablName, m_id, QStringLiteral("ShowZJ"), m_showZJ);
}

void frmReport::chkShowSizeColor_Click()
{
    // Also called by InitAnlyInfo without a click, so it must take its state from the box alone.
    // The columns show only when the value is exactly 1.
    m_showSizeColor = chkShowSizeColor->Value() ? 1 : 0;
    GridHideColByKey(grdPage, QStringLiteral("Color"), chkShowSizeColor->Value() != 1);
    GridHideColByKey(grdPage, QStringLiteral("SizeEx"), chkShowSizeColor->Value() != 1);
}

void frmReport::chkShowPiHao_Click()
{
    m_showPiHao = chkShowPiHao->Value() ? 1 : 0;
    GridHideColByKey(grdPage, QStringLiteral("PiHao"), chkShowPiHao->Value() != 1);
}

void frmReport::cmbFile_Click()
{
    m_rptFileName = cmbFile->Text();
}

// ---- closing

void frmReport::Form_Unload(int&)
{
    // Saved under the mode's own suffix, matching the load. Each save here has its own PassOver,
    // so that one failing does not keep the others from running.
    rt::PassOver([&] { SaveFormPosEx(this, QString::number(m_remindFlag)); });
    rt::PassOver([&] {
        SaveRegSetting(QStringLiteral("ShowRemind") + QString::number(SoftParm().SoftID), chkShowRemind->Value());
    });
    // The names must match those read in Form_Load. Subtotals and totals are missing on purpose of
    // the design: their handlers have already stored them in the definition table.
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("ShowZero")), chkShowZero->Value()); });
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("QMShowZero")), chkQMShowZero->Value()); });
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("UnitHB")), chkUnitHB->Value()); });
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("ShowSizeColor")), chkShowSizeColor->Value()); });
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("ShowPiHao")), chkShowPiHao->Value()); });
    // The report on show at closing becomes the one a later reminder window opens on.
    rt::PassOver([&] { SaveRegSetting(QStringLiteral("TipAnlyType"), qlonglong(m_id)); });
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("SqlLike")), chkSqlLike->Value()); });
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("NotShowDel")), chkNotShowDel->Value()); });
    // Takes what stands in the box at closing, not m_pageSize.
    rt::PassOver([&] { SaveRegSetting(Setting(QStringLiteral("PageSize")), qlonglong(rt::Val(txtPageSize->Text()))); });
    (void)kOptionWords;
}

// ---- layout

void frmReport::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    Layout();
}

void frmReport::ShowPagingBand(bool show)
{
    // Stored before Layout runs, which reads it to reserve 500 units below the result for the
    // band.
    m_pagingBand = show;
    for (forms::Control* c : std::initializer_list<forms::Control*>{lblPageSize, txtPageSize, lblPageInfo})
        if (c)
            c->SetVisible(show);
    if (m_pageBarCtl)
        m_pageBarCtl->SetVisible(show);
    Layout();
}

void frmReport::Layout()
{
    // Resizes can arrive while the window is still being built; without the top bar and the grid
    // there is nothing to arrange.
    if (!m_topBarCtl || !m_gridCtl)
        return;
    // Below 6000 by 5000 the arrangement stops shrinking and is cut off instead, which keeps the
    // widths worked out from it positive.
    const int w = std::max(Width(), 6000);
    const int h = std::max(Height(), 5000);
    const int barH = 600;
    m_topBarCtl->Move(0, 0, w - 2200, barH);
    cmbFile->Move(w - 2150, 120, 2100, 330);
    // Without navigation the tree takes no room and the report area starts at 60; with it, at
    // 2860.
    const int treeW = m_showNav ? 2800 : 0;
    m_treeCtl->SetVisible(m_showNav);
    const int remindH = chkShowRemind->Visible() ? 350 : 0;
    m_treeCtl->Move(0, barH, std::max(treeW, 15), h - barH - remindH);
    chkShowRemind->Move(60, h - remindH, treeW, remindH);
    const int x = treeW + 60;
    const int cw = w - x - 60;
    int y = barH + 30;
    // All panels get the same place. The 730 units are used up even when none is visible, so the
    // parts below do not jump between reports.
    for (forms::Frame* f : frameSql)
        f->Move(x, y, cw, 700);
    y += 730;
    bool anySlot = false;
    for (forms::ComboBox* c : cmbField)
        anySlot = anySlot || c->Visible();
    frameSQLCon->SetVisible(anySlot);
    if (anySlot) {
        frameSQLCon->Move(x, y, cw, 1000);
        y += 1030;
    }
    txtSql->SetVisible(m_showDebug == 1);
    if (m_showDebug == 1) {
        txtSql->Move(x, y, cw, 800);
        y += 830;
    }
    int cx = x;
    for (forms::CheckBox* c : {chkShowXJ, chkShowZJ, chkMegre, chkSqlLike, chkShowZero, chkQMShowZero, chkUnitHB,
                               chkShowSizeColor, chkShowPiHao, chkNotShowDel, chkShowUnExec, chkHideBF}) {
        if (!c->Visible())
            continue;
        // The width follows the caption: four characters give 300 + 4 * 200 = 1100, and the next
        // box starts 1160 further on. Hidden boxes leave no gap.
        const int bw = 300 + int(c->Caption().size()) * 200;
        c->Move(cx, y, bw, 300);
        cx += bw + 60;
    }
    y += 360;
    if (m_resultTabs && m_resultTabs->Visible()) {
        m_resultTabs->Move(x, y, 3000, 330);
        y += 360;
    }
    const int bandH = m_pagingBand ? 500 : 0;
    // In a 16500 by 10800 window with tree, slots and paging band but no SQL box or tabs, y is
    // 2750 here, so the result gets 10800 - 2750 - 500 = 7550. It never falls below 600.
    const int resH = std::max(h - y - bandH, 600);
    m_gridCtl->Move(x, y, cw, resH);
    if (m_chartCtl)
        m_chartCtl->Move(x, y, cw, resH);
    // Grid and chart share one rectangle, and the current tab decides which of them is seen.
    m_gridCtl->SetVisible(m_resultTab == 1);
    if (m_chartCtl)
        m_chartCtl->SetVisible(m_resultTab == 0);
    const int by = y + resH + 60;
    // The band is placed even while hidden, so ShowPagingBand only has to switch its visibility.
    // In the example above it starts at 10360.
    m_pageBarCtl->Move(x, by, 3600, 420);
    lblPageSize->Move(x + 3700, by + 60, 1000, 300);
    txtPageSize->Move(x + 4700, by + 30, 800, 330);
    lblPageInfo->Move(x + 5600, by + 60, std::max(cw - 5600, 1000), 300);
}
