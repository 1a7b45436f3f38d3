/*
 * Fills a combo box with account sets, lists the chosen set's periods in a grid, and turns
 * buttons, double clicks and pop-up entries into database work. Init must set the mode before the
 * form loads, since Form_Load picks the caption and buttons from it and then fills the grid
 * through cmbZT_Click and LoadPeriods. Commands pass through RunCommand or PopupCommand to a Proc
 * method, which calls the payroll functions and gets a Result back; tell logs and shows the reason
 * of a failed one. mlngZTID, set from the combo box, is the account set that loading, opening and
 * adding share.
 */
#include "verticals/forms/dlgWzdGZ.h"
#include "controls/ComboList.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "grids/GridLoad.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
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
#include "platform/ui/Shell.h"
#include "verticals/PayrollPeriods.h"
#include "verticals/forms/dlgInputDate.h"
#include <QCursor>
#include <QPointer>
#include <cmath>

namespace {
QPointer<dlgWzdGZ> shared;

// Rounds to the nearest whole number, so a cell showing "7" or "7.0" gives 7; a text with no
// leading number gives 0.
long cellNumber(const QString& text)
{
    return long(std::llround(rt::Val(text)));
}
} // namespace

dlgWzdGZ* dlgWzdGZ::instance()
{
    if (!shared)
        shared = new dlgWzdGZ();
    return shared;
}

dlgWzdGZ::dlgWzdGZ(QWidget* parent) : forms::Form(QStringLiteral("dlgWzdGZ"), parent)
{
    SetCaption(QStringLiteral("打开"));
    Move(0, 0, 9600, 6000);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    tbrTop->Buttons().Add(0, QStringLiteral("OK"), QStringLiteral("打开"));
    tbrTop->Buttons().Add(0, QStringLiteral("Cancel"), QStringLiteral("取消"));
    tbrTop->Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("新建"));
    tbrTop->Buttons().Add(0, QStringLiteral("Delete"), QStringLiteral("删除"))->SetToolTipText(QStringLiteral("删除"));
    tbrTop->Buttons().Add(0, QStringLiteral("Audit"), QStringLiteral("结账"));
    tbrTop->Buttons().Add(0, QStringLiteral("UnAudit"), QStringLiteral("反结账"));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 640, barView->sizeHint().height());
    const int barHeight = barView->height();
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    // Move takes fifteenths of a pixel while setGeometry takes pixels: the form's 9600 by 6000 is
    // the 640 by 400 used for the views. A bar 30 pixels high gives top = (30 + 6) * 15 = 540.
    const int top = (barHeight + 6) * 15;
    lblZT = Create<forms::Label>(QStringLiteral("lblZT"));
    lblZT->SetCaption(QStringLiteral("请选择工资帐套"));
    lblZT->Move(120, top + 60, 1500, 300);
    cmbZT = Create<forms::ComboBox>(QStringLiteral("cmbZT"));
    cmbZT->SetStyle(2);
    cmbZT->Move(1680, top, 3600, 330);

    // Back to pixels: with top at 540 the grid starts at 36 + 22 + 6 = 64, six pixels under the
    // combo box, and takes the rest of the 400.
    const int gridTop = top / 15 + 330 / 15 + 6;
    grdPage = new grid::GridModel(this);
    m_view = new grid::GridView(grdPage);
    m_view->setGeometry(0, gridTop, 640, 400 - gridTop);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);

    connect(this, &forms::Form::LoadEvent, this, &dlgWzdGZ::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgWzdGZ::Form_Unload);
    connect(cmbZT, &forms::Control::Click, this, &dlgWzdGZ::cmbZT_Click);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgWzdGZ::tbrTop_ButtonClick);
    connect(grdPage, &grid::GridModel::DblClick, this, &dlgWzdGZ::grdPage_DblClick);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgWzdGZ::grdPage_MouseDown);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgWzdGZ::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::ValidateEdit, this, &dlgWzdGZ::grdPage_ValidateEdit);
}

dlgWzdGZ::~dlgWzdGZ() = default;

void dlgWzdGZ::Form_Load()
{
    try {
        ModalResult = 0;
        SetCaption(m_type == 1 ? QStringLiteral("月末处理") : QStringLiteral("打开"));
        SetDlgToolBar(tbrTop);
        // The columns have to exist before the periods are loaded, because cells are later found
        // by column key. Editing is switched on for the whole grid here and narrowed to one column
        // in grdPage_BeforeEdit.
        GridInitByType(grdPage, int(mlngGridType), true, 0);
        grdPage->SetEditable(grid::edKbdMouse);
        LoadFormPos(this);
        // Each mode value other than 1 counts as opening for the buttons, whereas grdPage_DblClick
        // opens just for mode 0.
        const bool opening = m_type != 1;
        for (const char* key : {"OK", "Cancel"})
            tbrTop->Buttons().Item(QString::fromLatin1(key))->SetVisible(opening);
        for (const char* key : {"Audit", "UnAudit"})
            tbrTop->Buttons().Item(QString::fromLatin1(key))->SetVisible(!opening);
        cmbZT->Clear();
        mlngZTID = 0;
        // The last text is the settings key, the same one under which Form_Unload stores the list
        // index.
        LoadComboListByTable(cmbZT, gDbAdo(), QStringLiteral("GZ_ZTB"), QStringLiteral("Name"), Name() + cmbZT->Name(), true);
        // Called outright, so that mlngZTID and the grid follow the combo box whether or not
        // filling it raised Click.
        cmbZT_Click();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgWzdGZ::cmbZT_Click()
{
    // The index is below 0 when nothing is chosen; the account set then becomes 0 and LoadPeriods
    // leaves the grid empty.
    const int i = cmbZT->ListIndex();
    mlngZTID = i >= 0 ? cmbZT->ItemData(i) : 0;
    LoadPeriods();
}

// Reads the periods of mlngZTID again and, when keepID is not 0, makes the row with that ID
// current. If no row has it, the current row stays as the load left it.
void dlgWzdGZ::LoadPeriods(long keepID)
{
    // Emptied before the checks below, so an early return or a failed query leaves no rows of the
    // previous account set on screen.
    grdPage->SetRows(grdPage->FixedRows());
    db::Connection* c = gDbAdo();
    if (!c || cmbZT->ListIndex() < 0)
        return;
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + mstrTableName +
                                               QStringLiteral(" Where ZTID=? Order By OrderNo, ID"),
                                           {qlonglong(mlngZTID)});
    if (!rs) {
        // A failed query is logged without a message; the operator sees an empty grid.
        WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), mstrTableName, c->LastError());
        return;
    }
    LoadGridByRs(grdPage, rs.get());
    if (keepID)
        for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
            if (rowID(r) == keepID) {
                grdPage->SetRow(r);
                break;
            }
}

// The period ID of a grid row, or 0 for a heading row, a row past the end or a grid without an ID
// column. Callers treat 0 as no period, so they can pass the current row unchecked.
long dlgWzdGZ::rowID(int row) const
{
    const int col = grdPage->ColIndex(QStringLiteral("ID"));
    return col < 0 || row < grdPage->FixedRows() || row >= grdPage->Rows() ? 0 : cellNumber(grdPage->TextMatrix(row, col));
}

// The IDs of the selected rows in selection order, each once: rows with IDs 5, 5 and 7 give 5, 7.
// With no usable selection the current row stands in, and the list is empty when that has no ID
// either.
QList<long> dlgWzdGZ::chosenIDs() const
{
    QList<long> ids;
    for (int r : grdPage->SelectedRowList())
        if (const long id = rowID(r); id > 0 && !ids.contains(id))
            ids << id;
    if (ids.isEmpty())
        if (const long id = rowID(grdPage->Row()); id > 0)
            ids << id;
    return ids;
}

void dlgWzdGZ::tell(const QString& proc, const Result& r)
{
    WriteErrorLog(this, proc, {}, r.reason);
    ui::MsgBox(r.reason, ui::vbExclamation);
}

void dlgWzdGZ::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        RunCommand(button->Key());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

void dlgWzdGZ::RunCommand(const QString& keyIn)
{
    // Lower case first, so the tool bar's "UnAudit" and a caller's "unaudit" take the same branch.
    // An unknown key matches none of the branches and does nothing.
    QString key = keyIn.toLower();
    if (key == QLatin1String("del"))
        key = QStringLiteral("delete");
    if (key == QLatin1String("exit"))
        key = QStringLiteral("cancel");
    if (key == QLatin1String("ok"))
        ProcOpenFile();
    else if (key == QLatin1String("cancel"))
        Unload();
    else if (key == QLatin1String("add"))
        ProcAddPeriod();
    else if (key == QLatin1String("delete"))
        ProcDelPeriod();
    else if (key == QLatin1String("audit"))
        ProcAuditPeriod(1);
    else if (key == QLatin1String("unaudit"))
        ProcAuditPeriod(0);
}

// Hands the current period to the caller through the public fields. ModalResult is set last: a
// failure on the way keeps the window open with ModalResult untouched, though mlngGZZTID and
// mlngIsJZ may have changed by then, so a caller has to test ModalResult before reading them.
void dlgWzdGZ::ProcOpenFile()
{
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) {
        ui::MsgBox(QStringLiteral("请选定要打开的帐套！"), ui::vbExclamation);
        return;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    mlngGZZTID = rowID(row);
    const int jz = grdPage->ColIndex(QStringLiteral("IsJZ"));
    // A tick column shows the flag as its check mark.
    mlngIsJZ = jz < 0 ? 0 : grdPage->CellChecked(row, jz) ? 1 : cellNumber(grdPage->TextMatrix(row, jz));
    // Comes before CountPayrollSheet, so the sheet is counted as it stands after the removal.
    if (const Result r = RemoveUnnumberedSheetRows(*c); !r)
        return tell(QStringLiteral("ProcOpenFile"), r);
    const int name = grdPage->ColIndex(QStringLiteral("Name"));
    FileName = name < 0 ? QString() : grdPage->TextMatrix(row, name);
    PayrollSheetCounts n;
    if (const Result r = CountPayrollSheet(*c, mlngZTID, mlngGZZTID, &n); !r)
        return tell(QStringLiteral("ProcOpenFile"), r);
    // Asks just when the sheet is short: 12 employees against 10 sheet rows asks, 10 against 12
    // does not. Answering no still opens the period.
    if (n.employees > n.sheet &&
        ui::MsgBox(QStringLiteral("帐套的员工数[%1]大于工资表的员工数[%2]，是否把那些员工加入到工资表中？")
                       .arg(n.employees)
                       .arg(n.sheet),
                   ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
        if (const Result r = AddMissingEmployees(*c, mlngGZZTID, mlngZTID); !r)
            return tell(QStringLiteral("ProcOpenFile"), r);
    ModalResult = 1;
    Hide();
}

void dlgWzdGZ::ProcAddPeriod()
{
    dlgInputDate* pick = dlgInputDate::instance();
    // Resets Modal, which on the shared picker may still be 1 from an earlier OK; closing it by
    // the close box would otherwise read as a confirmed month.
    pick->Init();
    pick->Show(forms::vbModal, this);
    if (pick->Modal != 1)
        return;
    const long year = long(std::trunc(rt::Val(pick->mlngYear)));
    const long month = long(std::trunc(rt::Val(pick->mlngMonth)));
    if (const Result r = CheckPayrollMonth(year, month); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    // AddPayrollPeriod fills p with the stored period. A month that is already there comes back as
    // a success with exists set, so it needs its own test below, before a grid row is added.
    PayrollPeriod p;
    bool exists = false;
    if (const Result r = AddPayrollPeriod(*c, mlngZTID, year, month, rt::Now().date(), &p, &exists); !r)
        return tell(QStringLiteral("ProcOpenFile"), r);
    if (exists) {
        ui::MsgBox(QStringLiteral("帐套") + QStringLiteral(" 已经存在,请重新输入!"), ui::vbExclamation);
        return;
    }
    // The new row after the current one, as stored.
    const int row = GridInsertRow(grdPage, true);
    // Writes a cell by column key and skips a column the grid does not have, so the column layout
    // may vary. Filling the row from p spares a reload of the list.
    auto put = [&](const char* key, const QString& text) {
        if (const int col = grdPage->ColIndex(QString::fromLatin1(key)); col >= 0 && row > 0)
            grdPage->SetTextMatrix(row, col, text);
    };
    put("ID", QString::number(p.id));
    put("ZTID", QString::number(p.ztid));
    put("Name", p.name);
    put("GZDate", p.date.toString(QStringLiteral("yyyy-MM-dd")));
    put("GZYear", QString::number(p.year));
    put("GZMonth", QString::number(p.month));
    put("GZDays", QString::number(p.days));
    put("QQDays", QStringLiteral("0"));
    put("IsJZ", QStringLiteral("0"));
    put("IsDft", QStringLiteral("0"));
}

// Logs a failure but shows no message, unlike tell; the caller gets the Result and decides what to
// tell the operator.
Result dlgWzdGZ::InitGZZTInfo(long lGZZTID, long lZTID)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no connection.
    const Result r = ::InitGZZTInfo(*c, lGZZTID, lZTID);
    if (!r)
        WriteErrorLog(this, QStringLiteral("InitGZZTInfo"), {}, r.reason);
    return r;
}

void dlgWzdGZ::ProcDelPeriod()
{
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    // Collected before GridDelFromDB, since the deleted rows can no longer be asked for their IDs
    // once it has run. The IDs are then needed to delete the periods' sheets.
    QList<long> ids;
    for (int r : grdPage->SelectedRowList())
        if (const long id = rowID(r); id > 0)
            ids << id;
    if (!GridDelFromDB(grdPage, c, mstrTableName))
        return; // declined, or told
    if (const Result r = DeletePeriodSheets(*c, ids); !r)
        tell(QStringLiteral("ProcOpenFile"), r);
}

// A flag of 1 closes the chosen periods; another value reopens them. Several rows can be handled
// at once through chosenIDs.
void dlgWzdGZ::ProcAuditPeriod(long flag)
{
    const QList<long> ids = chosenIDs();
    if (ids.isEmpty()) {
        ui::MsgBox(QStringLiteral("请选定要结账的工资期间！"), ui::vbExclamation);
        return;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    if (const Result r = SetPeriodsClosed(*c, ids, flag == 1); !r)
        return tell(QStringLiteral("ProcAuditPeriod"), r);
    // The argument is worked out before LoadPeriods empties the grid, so the current period can be
    // found again among the reloaded rows.
    LoadPeriods(rowID(grdPage->Row()));
}

// Works on the current row alone, not on the selection. The reload afterwards shows the default
// mark of all the account set's periods as stored, with this one still current.
void dlgWzdGZ::ProcSetDftPeriod(long flag)
{
    const long id = rowID(grdPage->Row());
    if (id <= 0) {
        ui::MsgBox(QStringLiteral("请选定要设置的帐套！"), ui::vbExclamation);
        return;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    if (const Result r = SetDefaultPeriod(*c, mlngZTID, id, flag == 1); !r)
        return tell(QStringLiteral("ProcSetDftPeriod"), r);
    LoadPeriods(id);
}

void dlgWzdGZ::PopupCommand(int id)
{
    try {
        // These numbers are the control IDs given out in ShowPopupMenu and must stay in step with
        // them; another number does nothing.
        switch (id) {
        case 1:
            ShowGridSet(grdPage, mlngGridType, 0, nullptr, true);
            break;
        case 2:
            ProcSetDftPeriod(1);
            break;
        case 3:
            ProcSetDftPeriod(0);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("PopupCommand"));
    }
}

void dlgWzdGZ::ShowPopupMenu(long iType)
{
    try {
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        // Entries exist for type 0 alone; another type leaves the menu empty.
        if (iType == 0) {
            bar->Controls().Add(cmdbars::ControlButton, 1, QStringLiteral("显示隐藏列"));
            bar->Controls().Add(cmdbars::ControlButton, 2, QStringLiteral("设置为缺省帐套"));
            bar->Controls().Add(cmdbars::ControlButton, 3, QStringLiteral("取消缺省帐套"));
        }
        SetDlgPopupIcons(bars);
        // With TPM_RETURNCMD the chosen ID is the return value rather than a later message, so the
        // menu objects can be local and the command runs after the menu has closed.
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        PopupCommand(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlPublic", QStringLiteral("ShowPopupMenu"));
    }
}

void dlgWzdGZ::grdPage_DblClick()
{
    if (m_type == 0)
        ProcOpenFile();
}

void dlgWzdGZ::grdPage_MouseDown(int button, int, double, double)
{
    if (button == 2)
        ShowPopupMenu(0);
}

// Cancels an edit before it starts unless the column is QQDays, the one column open to typing.
void dlgWzdGZ::grdPage_BeforeEdit(int, int col, bool& cancel)
{
    if (grdPage->ColKey(col).compare(QLatin1String("QQDays"), Qt::CaseInsensitive) != 0)
        cancel = true;
}

// Writes a changed QQDays to the database before the grid accepts it. Other columns are refused,
// apart from IsDft and IsJZ, which pass without anything being written here.
void dlgWzdGZ::grdPage_ValidateEdit(int row, int col, bool& cancel)
{
    const QString key = grdPage->ColKey(col);
    if (key.compare(QLatin1String("QQDays"), Qt::CaseInsensitive) != 0) {
        if (key.compare(QLatin1String("IsDft"), Qt::CaseInsensitive) != 0 &&
            key.compare(QLatin1String("IsJZ"), Qt::CaseInsensitive) != 0)
            cancel = true;
        return;
    }
    const QString text = grdPage->EditText();
    // At this point the cell still holds the old text, so equal texts mean nothing changed and no
    // write is needed.
    if (text == grdPage->TextMatrix(row, col))
        return;
    db::Connection* c = gDbAdo();
    if (!c) {
        // Without a connection the edit is refused, or the cell would show a value that was not
        // stored.
        cancel = true;
        return;
    }
    if (const Result r = SetPeriodQQDays(*c, rowID(row), text); !r) {
        // The stored value stays; the cell keeps it.
        ui::MsgBox(r.reason, ui::vbExclamation);
        cancel = true;
    }
}

void dlgWzdGZ::Form_Unload(int&)
{
    // Three separate blocks, so a failure to save the column widths does not stop the position or
    // the chosen account set from being saved.
    try {
        GridSaveColWidth(grdPage, int(mlngGridType));
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        // What is kept is the position in the list, not the account set's ID.
        SaveRegSetting(Name() + cmbZT->Name(), qint16(cmbZT->ListIndex()));
    } catch (...) {
        rt::Err().Clear();
    }
}

// Just records the mode: the caption and buttons follow at the next load, so this has to come
// before Show.
Result WzdGZOfPayroll::Init(long lType)
{
    dlgWzdGZ::instance()->Init(lType);
    return Result::Ok();
}

void WzdGZOfPayroll::Show(int modal, QWidget* owner)
{
    dlgWzdGZ* dlg = dlgWzdGZ::instance();
    // A window already on screen is brought to the front as it is, without a reload and without
    // being shown a second time.
    if (dlg->IsShown()) {
        dlg->raise();
        dlg->activateWindow();
        return;
    }
    dlg->Show(modal, owner);
}
