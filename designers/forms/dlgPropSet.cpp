/*
 * Shows the detail-tab definitions of one product in a grid and writes the changes back.
 * ShowPropSet makes or reuses the shared dialog and calls Init first, because Form_Load takes the
 * grid layout and the rows from the values Init stores. Tool-bar clicks end in RunCommand: a save
 * goes through Apply, which collects the grid into TabPropEdit rows and then asks the owner for
 * new tabs, while a move goes straight to the table. m_changed, set by a cell edit, decides
 * whether a save writes at all.
 */
#include "designers/forms/dlgPropSet.h"
#include <QApplication>
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "designers/TabProps.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include <QResizeEvent>

namespace {

// Becomes null by itself when the dialog is deleted; it does not own the dialog.
QPointer<dlgPropSet> gShared;

} // namespace

dlgPropSet::dlgPropSet(QWidget* parent) : forms::Form(QStringLiteral("dlgPropSet"), parent)
{
    SetCaption(QStringLiteral("属性页显示设置"));
    Move(0, 0, 7800, 6000);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    struct Btn { const char* key; const char* caption; };
    const Btn buttons[] = {{"Top", "顶部"}, {"Up", "向上"}, {"Down", "向下"}, {"Bottom", "底部"},
                           {"Set", "设置"}, {"OK", "确定"}, {"Apply", "应用"}, {"Cancel", "取消"}};
    for (const Btn& b : buttons)
        tbrTop->Buttons().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 520, barView->sizeHint().height());
    m_barView = barView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(grid::edKbdMouse);
    m_view = new grid::GridView(grdPage);
    // The grid starts 4 pixels under the bar and takes the rest of a 400 pixel height;
    // LayoutControls keeps the same gap on later resizes.
    m_view->setGeometry(0, barView->height() + 4, 520, 400 - barView->height() - 4);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);

    connect(this, &forms::Form::LoadEvent, this, &dlgPropSet::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgPropSet::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgPropSet::tbrTop_ButtonClick);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgPropSet::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::ValidateEdit, this, &dlgPropSet::grdPage_ValidateEdit);
}

dlgPropSet::~dlgPropSet() = default;

// Stores the values and loads nothing. A caller that changes the product or grid type of a loaded
// dialog has to call LoadList itself, as ShowPropSet does.
void dlgPropSet::Init(QObject* frmP, long lGridType, long lSoftID)
{
    m_owner = frmP;
    m_gridType = lGridType;
    m_softID = lSoftID;
    m_tableName = QString::fromLatin1(kTabPropTable);
}

void dlgPropSet::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

void dlgPropSet::LayoutControls()
{
    // There is nothing to place until the constructor has made the grid view.
    if (!m_view)
        return;
    if (m_barView)
        m_barView->setGeometry(0, 0, width(), m_barView->height());
    const int top = m_barView ? m_barView->height() + 4 : 0;
    // With a bar 30 high in a form 400 high, top is 34 and the grid gets 366. In a form 80 high
    // the remaining 46 is raised to 60, so the grid runs past the lower edge instead of vanishing.
    m_view->setGeometry(0, top, std::max(100, width()), std::max(60, height() - top));
}

void dlgPropSet::Form_Load()
{
    try {
        SetDlgToolBar(tbrTop);
        // The position is kept per grid type; Form_Unload has to build the same key or the stored
        // position is not found again.
        LoadFormPosEx(this, QString::number(m_gridType));
        LoadList();
        LayoutControls();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgPropSet::LoadList()
{
    // The columns come first, since the rows are loaded into them.
    GridInitByType(grdPage, int(m_gridType), true);
    LoadGridBySQL(grdPage, gDbSys(), TabPropListSql(m_softID), true, 0, true);
    // Remembered apart from m_gridType and m_softID, which Init overwrites, so that ListLoadedFor
    // still tells what the rows on screen belong to.
    m_loadedGridType = m_gridType;
    m_loadedSoftID = m_softID;
}

void dlgPropSet::grdPage_BeforeEdit(int /*row*/, int col, bool& cancel)
{
    // Only what the save writes can be changed: the shown flag and the caption.
    if (!TabPropColumnEditable(grdPage->ColKey(col)))
        cancel = true;
}

void dlgPropSet::grdPage_ValidateEdit(int /*row*/, int /*col*/, bool& /*cancel*/)
{
    m_changed = true;
}

void dlgPropSet::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (button)
        RunCommand(button->Key());
}

Result dlgPropSet::SaveTabProp()
{
    if (!m_changed)
        return Result::Ok();
    // The text of an open cell editor has to reach the grid before the rows are read below. The
    // failure carries no reason, and Apply then shows no message.
    if (grdPage->IsEditing() && !grdPage->FinishEdit())
        return Result::Fail();
    db::Connection* sys = gDbSys();
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开，属性页设置没有保存。"));
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    const int visCol = grdPage->ColIndex(QStringLiteral("TabVisible"));
    const int capCol = grdPage->ColIndex(QStringLiteral("TabCaption"));
    // The columns come from the grid type's settings and may lack one of these three; a save
    // without the ID could not tell which row to write.
    if (idCol < 0 || visCol < 0 || capCol < 0)
        return Result::Fail(QStringLiteral("属性页列表缺少ID、TabVisible或TabCaption列，请在“设置”中检查表格类型") +
                            QString::number(m_gridType) + QStringLiteral("的列。"));
    QList<TabPropEdit> rows;
    // Collects every data row, edited or not, because the grid keeps no mark for a single changed
    // row.
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r) {
        TabPropEdit e;
        e.id = long(rt::Val(grdPage->TextMatrix(r, idCol)));
        e.visible = grdPage->TextMatrix(r, visCol);
        e.caption = grdPage->TextMatrix(r, capCol);
        rows << e;
    }
    return SaveTabProps(*sys, rows, m_tableName);
}

bool dlgPropSet::Apply()
{
    if (const Result r = SaveTabProp(); !r) {
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    // The owner is held weakly: if it was destroyed while this dialog was open the cast gives
    // null, and the save still counts as done.
    if (auto* owner = dynamic_cast<TabPropOwner*>(m_owner.data())) {
        try {
            owner->InitTabPropEx();
        } catch (const std::exception& e) {
            // The tabs stay as they were; the definitions are saved.
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("InitTabPropEx"));
        }
    }
    return true;
}

void dlgPropSet::RunCommand(const QString& key)
{
    try {
        // The buttons carry keys such as "Apply", so the key is lowered once and compared with
        // lower-case names.
        const QString k = key.toLower();
        if (k == QLatin1String("apply")) {
            Apply();
        } else if (k == QLatin1String("ok")) {
            // A refused save leaves the dialog open with its edits.
            if (Apply())
                Unload();
        } else if (k == QLatin1String("cancel")) {
            Unload();
        } else if (k == QLatin1String("set")) {
            ShowGridSet(grdPage, m_gridType, 0, nullptr, false);
        } else if (k == QLatin1String("top") || k == QLatin1String("up") || k == QLatin1String("down") ||
                   k == QLatin1String("bottom")) {
            // Only the four move keys reach this point, so the last branch, nmLast, stands for
            // "bottom".
            const int how = k == QLatin1String("up") ? grid::nmUp
                            : k == QLatin1String("down") ? grid::nmDown
                            : k == QLatin1String("top") ? grid::nmFirst
                                                        : grid::nmLast;
            if (const Result r = ProcGridMove(grdPage, how, true, gDbSys(), m_tableName); !r)
                ui::MsgBox(QStringLiteral("属性页移动失败：") + r.reason, ui::vbExclamation);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key);
    }
}

void dlgPropSet::Form_Unload(int&)
{
    try {
        SaveFormPosEx(this, QString::number(m_gridType));
    } catch (...) {
        // A position that cannot be stored must not stop the dialog from closing.
        rt::Err().Clear();
    }
}

dlgPropSet* OpenPropSet()
{
    // After an unload the object lives on until its deferred deletion runs, so a pointer that is
    // not null is not enough; IsLoaded sorts out that interval.
    return gShared && gShared->IsLoaded() ? gShared.data() : nullptr;
}

namespace {
// Modeless over the main window; modal when a modal window is up (a browse
// form shown as a picker), which would otherwise block the editor's input.
int PropSetMode(const QWidget* self)
{
    // The dialog may itself be the active modal widget, which must not count as a window blocking
    // it.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != self && modal->isVisible() ? forms::vbModal : forms::vbModeless;
}
} // namespace

dlgPropSet* ShowPropSet(QObject* owner, long gridType, long softID)
{
    if (dlgPropSet* open = OpenPropSet()) {
        // Another product's tabs (or another layout) are not the rows on screen.
        const bool same = open->ListLoadedFor(gridType, softID);
        open->Init(owner, gridType, softID);
        if (!same)
            open->LoadList();
        // A dialog already on screen keeps its mode and is just raised below.
        if (!open->IsShown())
            open->Show(PropSetMode(open), ui::MainShell().OwnerWindow());
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* dlg = new dlgPropSet();
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    // Deletion hangs on the unload, not on the window's close, and is deferred so that the
    // handlers still running on the dialog can finish.
    QObject::connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
    gShared = dlg;
    dlg->Init(owner, gridType, softID);
    dlg->Show(PropSetMode(dlg), ui::MainShell().OwnerWindow());
    // A modal Show returns after the dialog was closed, when it may already be deleted; the
    // guarded pointer then gives null where dlg would dangle.
    return gShared.data();
}
