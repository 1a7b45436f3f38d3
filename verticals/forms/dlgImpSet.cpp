/*
 * Builds and runs a dialog in which the user picks a payroll account set, one of its periods and
 * the items to import. The constructor lays out the controls and connects the events; loading then
 * prepares the grid's columns and fills the account sets, and the chosen set drives both the
 * period list and the item rows through cmbZT_Click. Toolbar keys go to RunCommand and the grid's
 * popup ids to PopupCommand. The result stays in public fields for the caller to read.
 */
#include "verticals/forms/dlgImpSet.h"
#include "controls/ComboList.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "grids/GridLoad.h"
#include "grids/GridSelect.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QCursor>

dlgImpSet::dlgImpSet(QWidget* parent) : forms::Form(QStringLiteral("dlgImpSet"), parent)
{
    SetCaption(QStringLiteral("工资帐套导入设置"));
    // Form and control positions are in twips, 15 to a pixel, while the two hosted views take
    // pixels: 7200 by 6300 here is the 480 by 420 used for them.
    Move(0, 0, 7200, 6300);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    tbrTop->Buttons().Add(0, QStringLiteral("OK"), QStringLiteral("确定"));
    tbrTop->Buttons().Add(0, QStringLiteral("Cancel"), QStringLiteral("取消"));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 480, barView->sizeHint().height());
    const int barHeight = barView->height();
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    // Back from pixels to twips, 6 pixels below the bar: a bar 30 pixels high gives (30 + 6) * 15
    // = 540.
    const int top = (barHeight + 6) * 15;
    lblZT = Create<forms::Label>(QStringLiteral("lblZT"));
    lblZT->SetCaption(QStringLiteral("帐套类型"));
    lblZT->Move(120, top + 60, 1000, 300);
    cmbZT = Create<forms::ComboBox>(QStringLiteral("cmbZT"));
    cmbZT->SetStyle(2);
    cmbZT->Move(1200, top, 3000, 330);
    lblGZZT = Create<forms::Label>(QStringLiteral("lblGZZT"));
    lblGZZT->SetCaption(QStringLiteral("工资帐套"));
    lblGZZT->Move(120, top + 510, 1000, 300);
    cmbGZZT = Create<forms::ComboBox>(QStringLiteral("cmbGZZT"));
    cmbGZZT->SetStyle(2);
    cmbGZZT->Move(1200, top + 450, 3000, 330);
    lblItems = Create<forms::Label>(QStringLiteral("lblItems"));
    lblItems->SetCaption(QStringLiteral("导入字段选择"));
    lblItems->Move(120, top + 960, 1500, 300);

    // Twips to pixels again: with top at 540 the grid starts at (540 + 1290) / 15 = 122 and takes
    // the remaining 298 pixels.
    const int gridTop = (top + 1290) / 15;
    grdPage = new grid::GridModel(this);
    m_view = new grid::GridView(grdPage);
    m_view->setGeometry(0, gridTop, 480, 420 - gridTop);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);

    connect(this, &forms::Form::LoadEvent, this, &dlgImpSet::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgImpSet::Form_Unload);
    connect(cmbZT, &forms::Control::Click, this, &dlgImpSet::cmbZT_Click);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        // Qt does not support exceptions passing through signal delivery, so they are caught and
        // logged here.
        try {
            RunCommand(b->Key());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
        }
    });
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgImpSet::grdPage_MouseDown);
}

dlgImpSet::~dlgImpSet() = default;

void dlgImpSet::Form_Load()
{
    // Each step goes on after a failing one.
    try {
        LoadFormPosEx(this, placeName());
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        SetDlgToolBar(tbrTop);
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        // The columns must exist before cmbZT_Click loads rows into them.
        GridInitByType(grdPage, int(m_gridType), true, 0);
        grdPage->SetEditable(grid::edKbdMouse);
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        cmbZT->Clear();
        // The setting name must match the one Form_Unload writes, or the last choice is not found
        // again.
        LoadComboListByTable(cmbZT, gDbAdo(), QStringLiteral("GZ_ZTB"), QStringLiteral("Name"), Name() + cmbZT->Name(), true);
        cmbZT_Click();
    } catch (...) {
        rt::Err().Clear();
    }
}

// Refills periods and items for the selected account set. Both are emptied first, so with no
// selection or no connection nothing of the previous set remains. The two reads are independent:
// if the periods fail, that is logged and the items are still loaded.
void dlgImpSet::cmbZT_Click()
{
    const int i = cmbZT->ListIndex();
    const long id = i >= 0 ? cmbZT->ItemData(i) : 0;
    cmbGZZT->Clear();
    grdPage->SetRows(grdPage->FixedRows());
    db::Connection* c = gDbAdo();
    if (!c || i < 0)
        return;
    db::RecordsetPtr periods =
        c->OpenRecordset(QStringLiteral("Select * From GZ_GZZT Where ZTID=? Order By OrderNo, ID"), {qlonglong(id)});
    // A null set means the read failed. An account set without periods takes the first branch and
    // leaves the list empty, and RunCommand then refuses OK.
    if (periods)
        LoadComboListByRs(cmbGZZT, periods, QStringLiteral("Name"));
    else
        WriteErrorLog("mdlControl", QStringLiteral("LoadComboListBySql"), QStringLiteral("Name"), c->LastError());
    if (cmbGZZT->ListCount() > 0)
        cmbGZZT->SetListIndex(0);
    db::RecordsetPtr items = c->OpenRecordset(
        QStringLiteral("Select * From GZ_ZTDetail Where TypeF=0 And ObjID=? Order By OrderNo, ID"), {qlonglong(id)});
    if (items)
        LoadGridByRs(grdPage, items.get());
    else
        WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), QStringLiteral("GZ_ZTDetail"), c->LastError());
}

void dlgImpSet::RunCommand(const QString& keyIn)
{
    // The toolbar's own keys are "OK" and "Cancel", so they match only after lowering. Unknown
    // keys do nothing.
    const QString key = keyIn.toLower();
    if (key == QLatin1String("ok")) {
        if (cmbGZZT->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("请选择要导入的工资帐套！"), ui::vbExclamation);
            SetFocusTo(cmbGZZT);
            return;
        }
        mlngGZZTID = cmbGZZT->ItemData(cmbGZZT->ListIndex());
        mRet = 1;
        // Hiding instead of unloading keeps grdPage and its ticks readable; the window place and
        // the choice are saved later, when the form unloads.
        Hide();
    } else if (key == QLatin1String("exit") || key == QLatin1String("cancel")) {
        mRet = 2;
        Unload();
    }
}

// The ids are those given to the menu items in grdPage_MouseDown and must change together with
// them. Any other id has no effect.
void dlgImpSet::PopupCommand(int id)
{
    try {
        if (id == 2)
            SelectGridByCol(grdPage, QStringLiteral("selall"), QStringLiteral("IsUse"));
        else if (id == 3)
            SelectGridByCol(grdPage, QStringLiteral("unselall"), QStringLiteral("IsUse"));
        else if (id == 4)
            ShowGridSet(grdPage, m_gridType, 0, nullptr, true);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgImpSet::grdPage_MouseDown(int button, int, double, double)
{
    if (button != 2)
        return;
    try {
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        bar->Controls().Add(cmdbars::ControlButton, 2, QStringLiteral("选择所有"));
        bar->Controls().Add(cmdbars::ControlButton, 3, QStringLiteral("取消所有选择"));
        bar->Controls().Add(cmdbars::ControlButton, 4, QStringLiteral("显示隐藏列"))->SetBeginGroup(true);
        SetDlgPopupIcons(bars);
        // TPM_RETURNCMD makes ShowPopup return the chosen id, so the command runs directly from
        // here while bars still exists.
        PopupCommand(bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos()));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QStringLiteral("ShowPopupMenu"));
    }
}

// Two separate tries, so a failure to store the window place does not lose the account-set choice.
void dlgImpSet::Form_Unload(int&)
{
    try {
        SaveFormPosEx(this, placeName());
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        // Stores the position in the list, negative for no selection, and not the account set's
        // ID.
        SaveRegSetting(Name() + cmbZT->Name(), qint16(cmbZT->ListIndex()));
    } catch (...) {
        rt::Err().Clear();
    }
}
