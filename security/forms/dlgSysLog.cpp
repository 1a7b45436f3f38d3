/*
 * Shows rows of the log table in a grid, filtered by two dates and a row limit, and lets the user
 * refresh, delete and export them. The opener gets the one window from instance(), calls Init and
 * shows it; loading then fills the filter boxes, sets up the grid columns and runs the first
 * query. Tool-bar clicks go by key through RunCommand, a right click on the grid goes by number
 * through PopupCommand, and both end in the same DeleteRows and ExportRows. Closing the window
 * stores its position and the row limit.
 */
#include "security/forms/dlgSysLog.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "grids/GridLoad.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "security/SysLog.h"
#include <QCursor>
#include <QPointer>

namespace {

// A QPointer turns null by itself when the window is destroyed, so instance() then builds a new
// one instead of handing out a dangling pointer.
QPointer<dlgSysLog> shared;

const QString kHint = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// The administrator rights the tool-bar delete and export need.
bool ToolbarDenied() { return IsOperDenied(1249, 1) || IsOperDenied(1073, 4); }

} // namespace

dlgSysLog* dlgSysLog::instance()
{
    if (!shared)
        shared = new dlgSysLog();
    return shared;
}

// Only builds controls and connects events; the database is first read in Form_Load.
dlgSysLog::dlgSysLog(QWidget* parent) : forms::Form(QStringLiteral("dlgSysLog"), parent)
{
    SetCaption(QStringLiteral("系统日志"));
    Move(0, 0, 12000, 7200);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    // The first text is the key that RunCommand compares in lower case, the second is the caption.
    // A new button needs a branch there, or its click does nothing.
    tbrTop->Buttons().Add(0, QStringLiteral("Refresh"), QStringLiteral("刷新"));
    tbrTop->Buttons().Add(0, QStringLiteral("Delete"), QStringLiteral("删除"))->SetToolTipText(QStringLiteral("删除"));
    tbrTop->Buttons().Add(0, QStringLiteral("Export"), QStringLiteral("导出"))->SetToolTipText(QStringLiteral("导出到电子表格"));
    tbrTop->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 800, barView->sizeHint().height());
    const int barHeight = barView->height();
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    // Twips below the tool bar (15 twips a pixel).
    const int frameTop = (barHeight + 4) * 15;
    frameSql = Create<forms::Frame>(QStringLiteral("frameSql"));
    frameSql->SetCaption(QStringLiteral("查询条件"));
    frameSql->Move(60, frameTop, 11800, 780);
    struct Lbl { const char* name; const char* caption; int left; };
    const Lbl labels[] = {{"lblStart", "起始日期：", 180}, {"lblEnd", "终止日期：", 3780}, {"lblRsCount", "显示条数", 7380}};
    for (const Lbl& l : labels) {
        auto* lbl = Create<forms::Label>(QString::fromUtf8(l.name), frameSql);
        lbl->SetCaption(QString::fromUtf8(l.caption));
        lbl->Move(l.left, 330, 1000, 300);
    }
    dtpStart = Create<forms::DTPicker>(QStringLiteral("dtpStart"), frameSql);
    dtpStart->Move(1200, 280, 2200, 330);
    dtpEnd = Create<forms::DTPicker>(QStringLiteral("dtpEnd"), frameSql);
    dtpEnd->Move(4800, 280, 2200, 330);
    cmbRsCount = Create<forms::ComboBox>(QStringLiteral("cmbRsCount"), frameSql);
    cmbRsCount->Move(8300, 280, 1400, 330);
    for (const char* n : {"100", "500", "1000", "5000", "10000"})
        cmbRsCount->AddItem(QString::fromLatin1(n));

    // Back from twips to pixels: for a bar 26 pixels high frameTop is (26 + 4) * 15 = 450, and the
    // grid starts at 30 + 52 + 4 = 86, that is 4 pixels below the 780-twip frame.
    const int gridTop = frameTop / 15 + 780 / 15 + 4;
    grdPage = new grid::GridModel(this);
    m_view = new grid::GridView(grdPage);
    m_view->setGeometry(0, gridTop, 800, 480 - gridTop);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);

    connect(this, &forms::Form::LoadEvent, this, &dlgSysLog::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgSysLog::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgSysLog::tbrTop_ButtonClick);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgSysLog::grdPage_MouseDown);
}

dlgSysLog::~dlgSysLog() = default;

void dlgSysLog::Init(long lGridType)
{
    mlngGridType = lGridType;
    mstrTableName = QStringLiteral("Sys_Log");
}

// The order matters: LoadSysLog reads the row limit and both dates, so they are set before it, and
// the columns are set up before rows arrive. An error in one step skips the ones after it,
// including the first load, and is dropped without a message.
void dlgSysLog::Form_Load()
{
    try {
        SetDlgToolBar(tbrTop);
        cmbRsCount->SetText(QString::number(rt::CLng(GetRegSetting(QStringLiteral("SysLogRsCount"), 500))));
        const QDate today = rt::Date();
        // The last second of today, so that entries written today fall inside the range. On 31
        // March the start becomes 1 March, 00:00.
        dtpEnd->SetValue(QDateTime(today, QTime(23, 59, 59)));
        dtpStart->SetValue(QDateTime(today.addDays(-30), QTime(0, 0)));
        GridInitByType(grdPage, int(mlngGridType), true, 0);
        LoadFormPos(this);
        LoadSysLog();
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgSysLog::LoadSysLog()
{
    try {
        db::Connection* c = gDbAdo();
        const int count = int(rt::Val(cmbRsCount->Text()));
        db::RecordsetPtr rs = OpenSysLog(c, dtpStart->DateTime(), dtpEnd->DateTime(), count);
        if (!rs) {
            // No recordset: the statement and the connection's last error go to the log, under the
            // names mdlGridEx and LoadGridBySQL, and the user sees no message. The connection
            // itself may be null here, hence the test.
            WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), QStringLiteral("[数据库应该升级]") + SysLogSql(count),
                          c ? c->LastError() : QString());
            return;
        }
        // Cuts the grid back to its header rows. This comes after the test above, so a query that
        // fails leaves the previous list on the screen.
        grdPage->SetRows(grdPage->FixedRows());
        LoadGridByRs(grdPage, rs.get());
        // Column 0 gets a running number, not a value of the log: with one fixed row, grid row 1
        // shows 1 and row 5 shows 5. Without a fixed column this is skipped, since column 0 would
        // then hold data.
        if (grdPage->FixedCols() > 0)
            for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
                grdPage->SetTextMatrix(r, 0, QString::number(r - grdPage->FixedRows() + 1));
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgSysLog::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        RunCommand(button->Key());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), button->Key());
    }
}

// The key is lowered once, so "Delete" from the tool bar and "delete" from other callers take the
// same branch. An unknown key falls through without an effect.
void dlgSysLog::RunCommand(const QString& keyIn)
{
    const QString key = keyIn.toLower();
    if (key == QLatin1String("refresh")) {
        LoadSysLog();
    } else if (key == QLatin1String("delete")) {
        // IsOperDenied shows nothing itself, so the refusal box is put up here.
        if (ToolbarDenied()) {
            ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                           QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！") + kHint,
                       ui::vbExclamation);
            return;
        }
        DeleteRows();
    } else if (key == QLatin1String("export") || key == QLatin1String("excel")) {
        if (ToolbarDenied()) {
            ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                           QStringLiteral("没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！") + kHint,
                       ui::vbExclamation);
            return;
        }
        ExportRows();
    } else if (key == QLatin1String("exit")) {
        Unload();
    }
}

// The numbers are those given to the entries in ShowPopupMenu; another number, as from a menu
// closed without a choice, does nothing.
void dlgSysLog::PopupCommand(int id)
{
    try {
        switch (id) {
        case 1:
            // Not the same test as ToolbarDenied: 1073 is asked with 1 here and with 4 there.
            if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
                ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                               QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！") + kHint,
                           ui::vbExclamation);
                return;
            }
            DeleteRows();
            break;
        case 2:
            ExportRows();
            break;
        case 3:
            ShowGridSet(grdPage, mlngGridType, 0, nullptr, true);
            break;
        default:
            break;
        }
    } catch (...) {
        rt::Err().Clear();
    }
}

// Tests no rights itself; RunCommand and PopupCommand do that before they call it. The table name
// falls back to Sys_Log when Init has not set one.
void dlgSysLog::DeleteRows()
{
    GridDelFromDB(grdPage, gDbAdo(), mstrTableName.isEmpty() ? QStringLiteral("Sys_Log") : mstrTableName, false, false, 0);
}

void dlgSysLog::ExportRows()
{
    ProcExport(this, grdPage, Caption());
}

void dlgSysLog::ShowPopupMenu(long lType)
{
    try {
        if (lType != 0)
            return;
        // The menu is built anew for each click and lives only until this block ends, which works
        // because ShowPopup returns the choice before that.
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        bar->Controls().Add(cmdbars::ControlButton, 1, QStringLiteral("删除日志"))->SetParameter(QStringLiteral("Delete"));
        bar->Controls().Add(cmdbars::ControlButton, 2, QStringLiteral("导出日志"))->SetParameter(QStringLiteral("Export"));
        bar->Controls().Add(cmdbars::ControlButton, 3, QStringLiteral("显示隐藏列"))->SetBeginGroup(true);
        SetDlgPopupIcons(bars);
        // TPM_RETURNCMD makes the call return the number of the chosen entry instead of sending a
        // command message, so PopupCommand can be called directly.
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        PopupCommand(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void dlgSysLog::grdPage_MouseDown(int button, int, double, double)
{
    // 2 is the right mouse button.
    if (button == 2)
        ShowPopupMenu(0);
}

void dlgSysLog::Form_Unload(int&)
{
    // The position is saved first; an error there also skips saving the row limit, but cannot keep
    // the window from closing.
    try {
        SaveFormPos(this);
        SaveRegSetting(QStringLiteral("SysLogRsCount"), rt::CLng(rt::Val(cmbRsCount->Text())));
    } catch (...) {
        rt::Err().Clear();
    }
}
