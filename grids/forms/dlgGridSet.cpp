/*
 * Edits the column layout and the general settings of one grid type in a dialog. Init stores the
 * grids and the type, and Form_Load restores the dialog's own state and fills the grid box;
 * selecting the entry there runs cmbGrid_Click, which loads the settings and the editor rows. The
 * toolbar goes through RunCommand, where saving and applying collect the form's values in a
 * GridSetValues and pass them to the free functions of the same names. ShowGridSet creates the
 * dialog and settles who deletes it.
 */
#include "grids/forms/dlgGridSet.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "grids/GridDisp.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "grids/GridSettings.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include <QResizeEvent>

namespace {

// One hook for all dialogs of this kind; Form_Load calls it with the toolbar, so it has to be
// installed before a dialog loads.
GridSetToolBarHook gToolBarHook = nullptr;

// The cached grid settings of a grid type, as the GridList row holds them.
struct ListSettings {
    int rowHeight = 300;
    int wordWrap = 0;
    int fixRows = 1;
};

// Looks in the cached definitions first and in the GridList table second. False means that neither
// has the type, or that the database is not open or the query failed; out then keeps its values.
bool cachedSettings(int gridType, ListSettings* out)
{
    if (clsGridDisps* disps = gGridDisps())
        if (auto def = disps->ByType(gridType)) {
            out->rowHeight = def->GetRowHeightMin();
            out->wordWrap = def->GetWordWrap();
            out->fixRows = def->GetFixRows();
            return true;
        }
    // A grid type the product does not list: its GridList row.
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From GridList Where GridType=?"), {gridType});
    if (!rs || rs->Eof())
        return false;
    const int h = int(rt::Val(rs->Text(QStringLiteral("RowHeight"))));
    // Heights under 270 are replaced by 300: 269 or an empty field (read as 0) gives 300, while
    // 270 stays 270.
    out->rowHeight = h < 270 ? 300 : h;
    out->wordWrap = int(rt::Val(rs->Text(QStringLiteral("WordWrap"))));
    out->fixRows = int(rt::Val(rs->Text(QStringLiteral("FixRows"))));
    return true;
}

// How an editor check cell reads: true unless it says False (or 0).
bool readsTrue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers are judged by value, so "-1" and "1" read as true and "0" or "0.0" as false.
    if (rt::IsNumeric(t))
        return rt::Val(t) != 0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

void InstallGridSetToolBar(GridSetToolBarHook hook) { gToolBarHook = hook; }

dlgGridSet::dlgGridSet(QWidget* parent) : forms::Form(QStringLiteral("dlgGridSet"), parent)
{
    SetCaption(QStringLiteral("表格设置"));
    Move(0, 0, 10800, 7200);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    struct Btn { const char* key; const char* caption; };
    const Btn buttons[] = {{"Top", "顶部"},  {"Up", "向上"},    {"Down", "向下"},  {"Bottom", "底部"}, {"Add", "增加"},
                           {"Delete", "删除"}, {"OK", "确定"}, {"Apply", "应用"}, {"Cancel", "取消"}};
    // RunCommand compares these keys in lower case, so a button added here needs a branch there to
    // do anything.
    for (const Btn& b : buttons)
        tbrTop->Buttons().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption));
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    barView->setGeometry(0, 0, 720, barView->sizeHint().height());
    m_barView = barView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);
    // The bar is measured in pixels but the controls below are placed in twips, hence the
    // conversion; the 6 is a gap in pixels.
    const int top = (barView->height() + 6) * ui::TwipsPerPixel;

    lblGrid = Create<forms::Label>(QStringLiteral("lblGrid"));
    lblGrid->SetCaption(QStringLiteral("当前表格："));
    lblGrid->Move(120, top + 60, 1000, 300);
    cmbGrid = Create<forms::ComboBox>(QStringLiteral("cmbGrid"));
    cmbGrid->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbGrid->Move(1140, top, 4200, 330);
    lblFixRows = Create<forms::Label>(QStringLiteral("lblFixRows"));
    lblFixRows->SetCaption(QStringLiteral("列表头行数"));
    lblFixRows->Move(5520, top + 60, 1000, 300);
    txtFixRows = Create<forms::TextBox>(QStringLiteral("txtFixRows"));
    txtFixRows->SetText(QStringLiteral("1"));
    txtFixRows->Move(6540, top, 600, 330);
    lblRowHeight = Create<forms::Label>(QStringLiteral("lblRowHeight"));
    lblRowHeight->SetCaption(QStringLiteral("行高"));
    lblRowHeight->Move(7320, top + 60, 500, 300);
    txtRowHeigh = Create<forms::TextBox>(QStringLiteral("txtRowHeigh"));
    txtRowHeigh->SetText(QStringLiteral("300"));
    txtRowHeigh->Move(7860, top, 700, 330);
    const int top2 = top + 420;
    chkWordWrap = Create<forms::CheckBox>(QStringLiteral("chkWordWrap"));
    chkWordWrap->SetCaption(QStringLiteral("表格宽度不够时文字自动换行"));
    chkWordWrap->Move(120, top2, 3000, 300);
    chkShow = Create<forms::CheckBox>(QStringLiteral("chkShow"));
    chkShow->SetCaption(QStringLiteral("隐藏不显示的列"));
    chkShow->Move(3240, top2, 1900, 300);
    chkSqlNo = Create<forms::CheckBox>(QStringLiteral("chkSqlNo"));
    chkSqlNo->SetCaption(QStringLiteral("显示排序设置（次序>0才参与排序）"));
    chkSqlNo->Move(5280, top2, 3900, 300);

    grdCols = new grid::GridModel(this);
    grdCols->SetEditable(2);
    GridSetPrepareEditor(grdCols);
    m_view = new grid::GridView(grdCols);
    // Only the left and top edges given here last: LayoutControls reads them back and replaces the
    // width and height with what the dialog has room for.
    m_view->setGeometry(0, (top2 + 360) / ui::TwipsPerPixel, 720, 480 - (top2 + 360) / ui::TwipsPerPixel);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdCols"), m_view, grdCols);

    // The handlers are connected only after every control exists, since they use the controls
    // without testing them for null.
    connect(this, &forms::Form::LoadEvent, this, &dlgGridSet::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgGridSet::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgGridSet::tbrTop_ButtonClick);
    connect(cmbGrid, &forms::Control::Click, this, &dlgGridSet::cmbGrid_Click);
    connect(chkShow, &forms::Control::Click, this, &dlgGridSet::chkShow_Click);
    connect(chkSqlNo, &forms::Control::Click, this, &dlgGridSet::chkSqlNo_Click);
    connect(grdCols, &grid::GridModel::BeforeEdit, this, &dlgGridSet::grdCols_BeforeEdit);
    connect(grdCols, &grid::GridModel::ValidateEdit, this, &dlgGridSet::grdCols_ValidateEdit);
}

dlgGridSet::~dlgGridSet() = default;

// Has to run before the form loads, because Form_Load reads the type. m_gridTypeGiven stays as
// passed and names the stored settings of the dialog, while m_gridType follows the selection in
// the box.
void dlgGridSet::Init(grid::GridModel* Grid, long lGridType, long lShowSqlNo, grid::GridModel* GridSum)
{
    m_grid = Grid;
    m_gridSum = GridSum;
    m_gridTypeGiven = lGridType;
    m_gridType = lGridType;
    m_showSqlNo = lShowSqlNo;
}

void dlgGridSet::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, then the controls are fitted to the new size.
    forms::Form::resizeEvent(event);
    LayoutControls();
}

void dlgGridSet::LayoutControls()
{
    // The editor fills the dialog below the settings.
    if (!m_view)
        return;
    const QRect r = m_view->geometry();
    // The lower limits keep the editor at 100 by 60 pixels or more, even when the dialog is
    // smaller than the space above it.
    const int w = std::max(100, width() - r.left());
    const int h = std::max(60, height() - r.top());
    m_view->setGeometry(r.left(), r.top(), w, h);
    if (m_barView)
        m_barView->setGeometry(0, 0, width(), m_barView->height());
}

void dlgGridSet::Form_Load()
{
    try {
        // A dialog opened for a given type stays on that type, so the box is locked.
        if (m_gridTypeGiven > 0)
            cmbGrid->SetEnabled(false);
        if (gToolBarHook)
            gToolBarHook(tbrTop);
        // The stored choice is in the box before the rows load; the load
        // applies it (see cmbGrid_Click).
        m_loading = true;
        // Setting the value can raise Click; m_loading makes chkShow_Click return at once while
        // the editor has no rows yet.
        chkShow->SetValue(rt::CLng(GetRegSetting(QStringLiteral("chkShow") + QString::number(m_gridTypeGiven), 0)) != 0
                              ? forms::CheckBox::vbChecked
                              : forms::CheckBox::vbUnchecked);
        m_loading = false;
        // The position is stored per grid type, under the same key that Form_Unload writes.
        LoadFormPosEx(this, QString::number(m_gridTypeGiven));
        InitSetting();
        LayoutControls();
    } catch (const std::exception& e) {
        // Without this reset an error during the load would leave chkShow_Click switched off for
        // the life of the dialog.
        m_loading = false;
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgGridSet::InitSetting()
{
    try {
        QString tbl, name;
        // A type without a list row leaves the box empty, so nothing is selected and no rows are
        // loaded.
        if (!GridSetListRow(int(m_gridTypeGiven), &tbl, &name))
            return;
        SetCaption(QStringLiteral("列设置[") + name + QStringLiteral("][GridType=") + QString::number(m_gridTypeGiven) +
                   QLatin1Char(']'));
        cmbGrid->Clear();
        cmbGrid->AddItem(name + tbl + QStringLiteral(" GridType=") + QString::number(m_gridTypeGiven));
        cmbGrid->SetItemData(cmbGrid->NewIndex(), int(m_gridTypeGiven));
        for (int i = 0; i < cmbGrid->ListCount(); ++i)
            if (cmbGrid->ItemData(i) == m_gridTypeGiven) {
                cmbGrid->SetListIndex(i); // loads the grid type (Click)
                break;
            }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InitSetting"), QStringLiteral("ndParent"));
    }
}

void dlgGridSet::cmbGrid_Click()
{
    if (cmbGrid->ListIndex() < 0)
        return;
    const long t = cmbGrid->ItemData(cmbGrid->ListIndex());
    // The question comes only when another type is selected while edits are pending. On the first
    // load t equals the type set by Init, so nothing is asked.
    if (t != m_gridType && m_changed &&
        ui::MsgBox(QStringLiteral("网格设置已经更改，是否保存更改？"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes)
        if (const Result r = SaveGridSet(); !r)
            ui::MsgBox(r.reason, ui::vbExclamation);
    // Assigned only after the save above, because FormValues takes m_gridType as the type to save
    // under; set earlier, the old rows would go to the new type.
    m_gridType = t;

    ListSettings s;
    if (!cachedSettings(int(t), &s))
        return;
    txtRowHeigh->SetText(QString::number(s.rowHeight));
    chkWordWrap->SetValue(s.wordWrap != 0 ? forms::CheckBox::vbChecked : forms::CheckBox::vbUnchecked);
    txtFixRows->SetText(QString::number(s.fixRows));

    // Cleared first so that a type without a list row does not keep the table name of the one
    // before. The field list is built from this name and has to follow it.
    m_tblName.clear();
    GridSetListRow(int(t), &m_tblName, nullptr);
    m_fields = GridSetFieldList(m_tblName);
    GridSetLoadRows(grdCols, int(t), int(m_showSqlNo));
    // The stored check box value was set while m_loading blocked its handler, so hiding is applied
    // here, once there are rows to hide.
    if (chkShow->Value() == forms::CheckBox::vbChecked)
        chkShow_Click();
}

void dlgGridSet::chkShow_Click()
{
    if (m_loading)
        return;
    const int c = grdCols->ColIndex(QStringLiteral("IsShow"));
    if (c < 0)
        return;
    for (int r = grdCols->FixedRows(); r < grdCols->Rows(); ++r) {
        // An empty cell is written as False, so the row counts as not shown and the editor holds a
        // definite value.
        if (grdCols->TextMatrix(r, c).isEmpty())
            grdCols->SetTextMatrix(r, c, QStringLiteral("False"));
        // Only rows marked as not shown are touched: ticking the box hides them and clearing it
        // brings them back.
        if (!readsTrue(grdCols->TextMatrix(r, c)))
            grdCols->SetRowHidden(r, chkShow->Value() == forms::CheckBox::vbChecked);
    }
}

void dlgGridSet::chkSqlNo_Click()
{
    m_showSqlNo = chkSqlNo->Value() == forms::CheckBox::vbChecked ? 1 : 0;
    GridSetShowLayout(grdCols, int(m_showSqlNo));
    // The columns are looked up by key, and one that the editor lacks is skipped.
    for (const char* k : {"SqlNo", "SQLFlag"}) {
        const int c = grdCols->ColIndex(QString::fromLatin1(k));
        if (c >= 0)
            grdCols->SetColHidden(c, m_showSqlNo == 0);
    }
}

void dlgGridSet::grdCols_BeforeEdit(int /*row*/, int col, bool& cancel)
{
    // The column key decides, not the position, so the rule holds in whatever order the columns
    // stand. A key that is neither free nor one of the list columns below cancels the edit.
    const QString key = grdCols->ColKey(col);
    static const QStringList free = {QStringLiteral("Key"),   QStringLiteral("IsShow"), QStringLiteral("Caption"),
                                     QStringLiteral("Format"), QStringLiteral("Width"), QStringLiteral("SqlNo"),
                                     QStringLiteral("SQLFlag")};
    if (free.contains(key))
        return;
    // The choices are attached as the edit begins, so the column has its list by the time the cell
    // opens.
    if (key == QLatin1String("SortMode"))
        grdCols->SetColComboList(col, QString::fromUtf8(gridset::kSortModeList));
    else if (key == QLatin1String("DataType"))
        grdCols->SetColComboList(col, QString::fromUtf8(gridset::kDataTypeList));
    else if (key == QLatin1String("Alignment"))
        grdCols->SetColComboList(col, QString::fromUtf8(gridset::kAlignmentList));
    else if (key == QLatin1String("EditType"))
        grdCols->SetColComboList(col, QString::fromUtf8(gridset::kEditTypeList));
    else
        cancel = true;
}

void dlgGridSet::grdCols_ValidateEdit(int /*row*/, int col, bool& cancel)
{
    // Being denied either of the two rights is enough to refuse the edit; other columns skip the
    // permission check.
    if (grdCols->ColKey(col) == QLatin1String("SQLFlag") && (IsOperDenied(1073, 1) || IsOperDenied(1249, 1))) {
        ui::MsgBox(QStringLiteral("只有管理员权限才能设置查询标志！"), ui::vbExclamation);
        cancel = true;
    }
    // The mark feeds the save question in cmbGrid_Click and the changed field of the values passed
    // to a save.
    m_changed = true;
}

void dlgGridSet::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (button)
        RunCommand(button->Key());
}

void dlgGridSet::RunCommand(const QString& key)
{
    try {
        // Lower case makes "OK" and "ok" the same command; an unknown key does nothing.
        const QString k = key.toLower();
        if (k == QLatin1String("ok")) {
            // Unload is reached only after a successful apply. The "apply" branch makes the same
            // call but leaves the dialog open either way.
            if (const Result r = ApplyGridSet(); !r) {
                ui::MsgBox(r.reason, ui::vbExclamation);
                return; // the edits stay on screen
            }
            Unload();
        } else if (k == QLatin1String("apply")) {
            if (const Result r = ApplyGridSet(); !r)
                ui::MsgBox(r.reason, ui::vbExclamation);
        } else if (k == QLatin1String("cancel")) {
            Unload();
        } else if (k == QLatin1String("top") || k == QLatin1String("up") || k == QLatin1String("down") ||
                   k == QLatin1String("bottom")) {
            // ProcGridMove takes the direction as a number: 2 up, 3 down, 4 top, 5 bottom.
            const int how = k == QLatin1String("top") ? 4 : k == QLatin1String("up") ? 2 : k == QLatin1String("down") ? 3 : 5;
            ProcGridMove(grdCols, how, true, gDbSys(), QStringLiteral("GridDisp"));
        } else if (k == QLatin1String("add")) {
            // The new row's place among the others and its shown state are
            // the editor's until a save writes every row: the next save does.
            if (::AddGridDispRow(grdCols, 6, gDbSys(), QStringLiteral("GridDisp"), QStringLiteral("GridType"),
                               qlonglong(m_gridType), 0) >= 0)
                m_changed = true;
        } else if (k == QLatin1String("delete")) {
            DeleteRows();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key);
    }
}

void dlgGridSet::DeleteRows()
{
    const int r = grdCols->Row();
    const int c = grdCols->ColIndex(QStringLiteral("Key"));
    // The row and the column are both checked before the cell is read. With no current data row k
    // is empty, which matches none of the system fields.
    const QString k = r >= grdCols->FixedRows() && r < grdCols->Rows() && c >= 0 ? grdCols->TextMatrix(r, c).toLower()
                                                                                 : QString();
    // The names are in lower case because k was lowered, so "GroupID" in the grid matches
    // "groupid" here.
    static const QStringList sys = {QStringLiteral("id"),   QStringLiteral("groupid"), QStringLiteral("orderno"),
                                    QStringLiteral("code"), QStringLiteral("name"),    QStringLiteral("seqno")};
    if (sys.contains(k)) {
        ui::MsgBox(QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                                  "因为删除可能会导致意外的错误！"),
                   ui::vbExclamation);
        return;
    }
    GridDelFromDB(grdCols, gDbSys(), QStringLiteral("GridDisp"), true, false, 0);
}

// The row count and height go out as the raw text of their boxes; nothing is checked here.
GridSetValues dlgGridSet::FormValues() const
{
    GridSetValues v;
    v.gridType = int(m_gridType);
    v.fixRows = txtFixRows->Text();
    v.rowHeight = txtRowHeigh->Text();
    v.wordWrap = chkWordWrap->Value() == forms::CheckBox::vbChecked;
    v.changed = m_changed;
    v.businessTable = m_tblName;
    // The pointer is only lent: m_fields keeps ownership, so the values must not be used after
    // cmbGrid_Click has replaced the list.
    v.fieldList = m_fields.get();
    return v;
}

Result dlgGridSet::SaveGridSet()
{
    GridSetValues v = FormValues();
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    const Result r = ::SaveGridSet(v, grdCols, m_grid);
    // The box takes the row count that v holds after the call, whether the save succeeded or not.
    txtFixRows->SetText(v.fixRows);
    return r;
}

Result dlgGridSet::ApplyGridSet()
{
    GridSetValues v = FormValues();
    // Both types are passed on: v carries the selected one, and m_gridTypeGiven the one the dialog
    // was opened for.
    const Result r = ::ApplyGridSet(v, grdCols, m_grid, m_gridSum, int(m_gridTypeGiven), int(m_msgID));
    txtFixRows->SetText(v.fixRows);
    return r;
}

void dlgGridSet::Form_Unload(int&)
{
    // Each step on its own: a position that cannot be stored keeps nothing else back.
    try {
        // Form_Load reads this value back under the same name, as non-zero for checked.
        SaveRegSetting(QStringLiteral("chkShow") + QString::number(m_gridTypeGiven), chkShow->Value());
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        SaveFormPosEx(this, QString::number(m_gridTypeGiven));
    } catch (...) {
        rt::Err().Clear();
    }
}

// A modal call blocks until the dialog closes and deletes it here. A modeless call returns at once
// and the dialog deletes itself later, so the grids passed in have to outlive it.
void ShowGridSet(grid::GridModel* grid, long gridType, long showSort, grid::GridModel* sum, bool modal, long msgID)
{
    auto* dlg = new dlgGridSet();
    dlg->Init(grid, gridType, showSort, sum);
    // A message id of 0 means none was given, and the dialog keeps its own default.
    if (msgID != 0)
        dlg->SetMsgID(msgID);
    if (modal) {
        dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
        dlg->Unload();
        delete dlg;
    } else {
        // Deleting on close is turned off so that the connection below is the one place that
        // destroys the dialog; two deletions would clash.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        // deleteLater waits for the event loop, so the dialog is not destroyed while it is still
        // emitting Unloaded.
        QObject::connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
        dlg->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    }
}
