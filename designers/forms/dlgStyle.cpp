/*
 * Edits the bill types of a business area and the title-and-field layout of the bill type chosen
 * among them. Picking an area fills the list, the list selects the row of m_orderType, and that
 * row's style fills the caption box and the style grid. List cells are stored as soon as they are
 * validated, whereas caption and style edits wait behind change flags until OK, or until another
 * row or area is picked. m_filling marks changes made by the code, so that the event handlers
 * testing it do not take them for the user's. Init has to run before the form loads.
 */
#include "designers/forms/dlgStyle.h"
#include "designers/DesignProps.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "designers/OrderStyles.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include <QScopedValueRollback>
#include <QResizeEvent>

namespace {

// One column of the bill-type list; key is what the handlers look the column up by, and width is
// in the grid's own column unit.
struct ColDef {
    const char* key;
    const char* caption;
    int width;
};

} // namespace

dlgStyle::dlgStyle(QWidget* parent) : forms::Form(QStringLiteral("dlgStyle"), parent)
{
    SetCaption(QStringLiteral("单据样式设计"));
    Move(0, 0, 10200, 7800);

    tbrToolBar = new cmdbars::Toolbar(QStringLiteral("tbrToolBar"), this);
    tbrToolBar->Buttons().Add(0, QStringLiteral("OK"), QStringLiteral("确定"));
    tbrToolBar->Buttons().Add(0, QStringLiteral("Close"), QStringLiteral("关闭"));
    auto* barView = new cmdbars::ToolbarView(tbrToolBar);
    barView->setGeometry(0, 0, 680, barView->sizeHint().height());
    m_barView = barView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrToolBar"), barView, tbrToolBar);
    // Move takes twips and setGeometry takes pixels, so the running offsets are kept in twips and
    // divided by TwipsPerPixel wherever a view is placed.
    const int top = (barView->height() + 6) * ui::TwipsPerPixel;

    lblType = Create<forms::Label>(QStringLiteral("lblType"));
    lblType->SetCaption(QStringLiteral("单据类别："));
    lblType->Move(120, top + 60, 1000, 300);
    cmbType = Create<forms::ComboBox>(QStringLiteral("cmbType"));
    cmbType->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbType->Move(1140, top, 2400, 330);

    // The bill types of the area.
    grdOrderList = new grid::GridModel(this);
    grdOrderList->SetEditable(grid::edKbdMouse);
    // The column count, the entries of listCols and the bound of the loop that copies them have to
    // stay equal.
    grdOrderList->SetCols(6);
    grdOrderList->SetRows(1);
    grdOrderList->SetFixedRows(1);
    // The row number and OrderType are fixed columns, so the number a row is stored by cannot be
    // edited.
    grdOrderList->SetFixedCols(2);
    const ColDef listCols[] = {{"", "", 400},          {"OrderType", "类型", 700}, {"PreCode", "前缀", 900},
                               {"Name", "名称", 1800}, {"Caption", "标题", 2200}, {"RptFileName", "缺省报表", 2600}};
    for (int c = 0; c < 6; ++c) {
        grdOrderList->SetColKey(c, QString::fromLatin1(listCols[c].key));
        grdOrderList->SetTextMatrix(0, c, QString::fromUtf8(listCols[c].caption));
        grdOrderList->SetColWidth(c, listCols[c].width);
    }
    grdOrderList->SetColComboList(grdOrderList->ColIndex(QStringLiteral("RptFileName")), QStringLiteral("..."));
    const int listTop = top + 420;
    m_listView = new grid::GridView(grdOrderList);
    m_listView->setGeometry(0, listTop / ui::TwipsPerPixel, 680, 230);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdOrderList"), m_listView, grdOrderList);

    // 230 is the pixel height just given to the list view, turned into twips here; change both
    // together.
    const int capTop = listTop + 230 * ui::TwipsPerPixel + 90;
    lblCaption = Create<forms::Label>(QStringLiteral("lblCaption"));
    lblCaption->SetCaption(QStringLiteral("当前单据："));
    lblCaption->Move(120, capTop + 60, 1000, 300);
    txtCaption = Create<forms::TextBox>(QStringLiteral("txtCaption"));
    txtCaption->Move(1140, capTop, 3600, 330);

    // The style: three body rows and the footer row of title-and-field pairs.
    grdStyle = new grid::GridModel(this);
    grdStyle->SetEditable(grid::edKbdMouse);
    grdStyle->SetCols(8);
    grdStyle->SetRows(1 + kStyleRows);
    grdStyle->SetFixedRows(1);
    grdStyle->SetFixedCols(2);
    grdStyle->SetColWidth(0, 400);
    grdStyle->SetColWidth(1, 800);
    // Pair p takes columns 2p and 2p+1, after the two fixed ones: pair 1 has columns 2 and 3, pair
    // 3 has columns 6 and 7, the last of the eight. Load and save find the cells by the keys set
    // here.
    for (int p = 1; p <= kStylePairs; ++p) {
        const int tc = 2 * p, fc = 2 * p + 1;
        grdStyle->SetColKey(tc, QStringLiteral("Title") + QString::number(p));
        grdStyle->SetColKey(fc, QStringLiteral("Field") + QString::number(p));
        grdStyle->SetTextMatrix(0, tc, QStringLiteral("标题") + QString::number(p));
        grdStyle->SetTextMatrix(0, fc, QStringLiteral("内容") + QString::number(p));
        grdStyle->SetColWidth(tc, 1100);
        grdStyle->SetColWidth(fc, 1500);
    }
    // The last style row is labelled as the footer, those above it as the body.
    for (int r = 1; r <= kStyleRows; ++r)
        grdStyle->SetTextMatrix(r, 1, r < kStyleRows ? QStringLiteral("单据体") : QStringLiteral("单据尾"));
    ClearStyleGrid();
    const int styleTop = capTop + 420;
    m_styleView = new grid::GridView(grdStyle);
    m_styleView->setGeometry(0, styleTop / ui::TwipsPerPixel, 680, 140);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdStyle"), m_styleView, grdStyle);

    connect(this, &forms::Form::LoadEvent, this, &dlgStyle::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgStyle::Form_Unload);
    connect(tbrToolBar, &cmdbars::Toolbar::ButtonClick, this, &dlgStyle::tbrToolBar_ButtonClick);
    connect(cmbType, &forms::Control::Click, this, &dlgStyle::cmbType_Click);
    connect(txtCaption, &forms::Control::Change, this, &dlgStyle::txtCaption_Change);
    connect(grdOrderList, &grid::GridModel::AfterRowColChange, this, &dlgStyle::grdOrderList_AfterRowColChange);
    connect(grdOrderList, &grid::GridModel::BeforeEdit, this, &dlgStyle::grdOrderList_BeforeEdit);
    connect(grdOrderList, &grid::GridModel::ValidateEdit, this, &dlgStyle::grdOrderList_ValidateEdit);
    connect(grdOrderList, &grid::GridModel::CellButtonClick, this, &dlgStyle::grdOrderList_CellButtonClick);
    connect(grdStyle, &grid::GridModel::BeforeEdit, this, &dlgStyle::grdStyle_BeforeEdit);
    connect(grdStyle, &grid::GridModel::ValidateEdit, this, &dlgStyle::grdStyle_ValidateEdit);
}

dlgStyle::~dlgStyle() = default;

// Sets the bill type and area the form opens with; both are read in Form_Load, so this has to come
// before Show.
void dlgStyle::Init(long lngOrderType, long lngBusinessType)
{
    m_orderType = lngOrderType;
    m_businessType = lngBusinessType;
}

void dlgStyle::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

void dlgStyle::LayoutControls()
{
    // The style view is created after the caption controls, so once it is set the label and text
    // box moved below exist too.
    if (!m_styleView || !m_listView)
        return;
    const int w = std::max(200, width());
    if (m_barView)
        m_barView->setGeometry(0, 0, w, m_barView->height());
    // The list takes what the style grid and the caption box leave.
    QRect list = m_listView->geometry();
    QRect style = m_styleView->geometry();
    const int styleHeight = style.height();
    // QRect::bottom() is top + height - 1, so this is the gap plus one pixel. A list at 60 with
    // height 230 ends at 289; a style grid at 330 gives 41.
    const int capRows = style.top() - list.bottom();
    // Continuing those numbers with a style grid 140 high, a form 545 high leaves 545 - 60 - 41 -
    // 140 - 4 = 300 for the list. Below 80 the list stops shrinking and the style grid slides out
    // of the form instead.
    const int listHeight = std::max(80, height() - list.top() - capRows - styleHeight - 4);
    m_listView->setGeometry(list.left(), list.top(), w, listHeight);
    // This is the change in the list's height: 60 + 300 - 289 - 1 = 70. Everything under the list
    // moves by it, so the gaps stay the same however often the form is resized.
    const int shift = (list.top() + listHeight) - list.bottom() - 1;
    m_styleView->setGeometry(style.left(), style.top() + shift, w, styleHeight);
    // The label and the text box are moved in twips, so the pixel shift is converted for them.
    const int dt = shift * ui::TwipsPerPixel;
    lblCaption->Move(lblCaption->Left(), lblCaption->Top() + dt);
    txtCaption->Move(txtCaption->Left(), txtCaption->Top() + dt);
}

void dlgStyle::Form_Load()
{
    try {
        SetDlgToolBar(tbrToolBar);
        // The style table has to be there before a style is read. A failure is logged and the form
        // still opens.
        if (db::Connection* sys = gDbSys())
            if (const Result r = EnsureOrderStyleTable(*sys); !r)
                WriteErrorLog(this, QStringLiteral("Form_Load"), QString(), r.reason);
        InitBusinessTypes();
        // Selecting the area loads the style only when its list has a row for m_orderType; this
        // call covers a bill type outside that list and an area that was not found.
        LoadOrderStyle(m_orderType);
        LoadFormPos(this);
        // Runs after the stored position is restored, so that the controls fit the final size.
        LayoutControls();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

// Fills the area box and selects m_businessType. When no entry carries that number nothing is
// selected and the bill-type list stays as it is.
void dlgStyle::InitBusinessTypes()
{
    cmbType->Clear();
    for (const dsg::TypeEntry& a : dsg::BusinessAreas()) {
        cmbType->AddItem(a.text);
        cmbType->SetItemData(cmbType->NewIndex(), a.number);
    }
    for (int i = 0; i < cmbType->ListCount(); ++i)
        if (cmbType->ItemData(i) == m_businessType) {
            cmbType->SetListIndex(i); // fills the list (Click)
            return;
        }
}

void dlgStyle::cmbType_Click()
{
    // With no entry selected there is no area to load.
    if (cmbType->ListIndex() < 0)
        return;
    // The edits of the bill type on screen are its own, whatever area comes next.
    if (!SavePending()) {
        const QScopedValueRollback quiet(m_filling, true);
        for (int i = 0; i < cmbType->ListCount(); ++i)
            if (cmbType->ItemData(i) == m_businessType)
                cmbType->SetListIndex(i);
        return;
    }
    // Set after the pending edits are dealt with.
    m_businessType = cmbType->ItemData(cmbType->ListIndex());
    LoadOrderList(m_businessType);
}

// Rebuilds the list for one area and loads the style of m_orderType if that bill type is in it.
// Otherwise m_orderType, the caption and the style grid are left untouched.
void dlgStyle::LoadOrderList(long businessType)
{
    int current = -1;
    {
        // SetRow below raises AfterRowColChange, which would try to save and load in the middle of
        // the fill. The block ends the guard before the style is loaded.
        const QScopedValueRollback quiet(m_filling, true);
        // Drops the old rows first, so a failed read leaves an empty list and not the rows of
        // another area.
        grdOrderList->SetRows(grdOrderList->FixedRows());
        db::Connection* sys = gDbSys();
        if (!sys)
            return;
        QList<OrderTypeRow> rows;
        if (const Result r = ReadOrderTypes(*sys, businessType, rows); !r) {
            WriteErrorLog(this, QStringLiteral("LoadOrderList"), QString::number(businessType), r.reason);
            return;
        }
        for (const OrderTypeRow& t : rows) {
            // The old row count is the index of the new row: with just the header present it is 1,
            // which also becomes the number shown in column 0.
            const int r = grdOrderList->Rows();
            grdOrderList->SetRows(r + 1);
            // The bill type travels with the row as data; RowOrderType reads it back, whatever the
            // cells show.
            grdOrderList->SetRowData(r, qlonglong(t.orderType));
            grdOrderList->SetTextMatrix(r, 0, QString::number(r));
            grdOrderList->SetTextMatrix(r, grdOrderList->ColIndex(QStringLiteral("OrderType")),
                                        QString::number(t.orderType));
            grdOrderList->SetTextMatrix(r, grdOrderList->ColIndex(QStringLiteral("PreCode")), t.preCode);
            grdOrderList->SetTextMatrix(r, grdOrderList->ColIndex(QStringLiteral("Name")), t.name);
            grdOrderList->SetTextMatrix(r, grdOrderList->ColIndex(QStringLiteral("Caption")), t.caption);
            grdOrderList->SetTextMatrix(r, grdOrderList->ColIndex(QStringLiteral("RptFileName")), t.rptFileName);
            // The first matching row wins if a bill type comes twice.
            if (current < 0 && t.orderType == m_orderType)
                current = r;
        }
        if (current >= 0) {
            grdOrderList->SetRow(current);
            // Keeps the current cell out of the fixed columns, which cannot be edited.
            grdOrderList->SetCol(std::max(grdOrderList->Col(), grdOrderList->FixedCols()));
            if (current >= grdOrderList->BottomRow())
                grdOrderList->SetTopRow(current);
            grdOrderList->ShowCell(current, grdOrderList->Col());
        }
    }
    if (current >= 0)
        LoadOrderStyle(RowOrderType(current));
}

// Gives 0 for the header row and for rows outside the list.
long dlgStyle::RowOrderType(int row) const
{
    if (row < grdOrderList->FixedRows() || row >= grdOrderList->Rows())
        return 0;
    return long(grdOrderList->RowData(row).toLongLong());
}

// Called before the screen moves on to another bill type. True means nothing is left to save;
// false means the save was refused and told, and the caller has to stay where it was.
bool dlgStyle::SavePending()
{
    if (!StyleChanged())
        return true;
    if (const Result r = SaveOrderStyle(m_orderType); !r) {
        ui::MsgBox(QStringLiteral("单据样式没有保存：") + r.reason, ui::vbExclamation);
        return false;
    }
    return true;
}

void dlgStyle::grdOrderList_AfterRowColChange(int oldRow, int /*oldCol*/, int newRow, int /*newCol*/)
{
    // Moving between the columns of one row keeps the bill type, so there is nothing to save or
    // load.
    if (m_filling || oldRow == newRow)
        return;
    // The style and caption edits belong to the bill type being left: saved
    // for it, or, when the save is refused, that bill type stays current.
    if (!SavePending()) {
        // Setting the row back raises this same event again; the guard makes that inner call
        // return at once.
        const QScopedValueRollback quiet(m_filling, true);
        // The row left may be the header or no longer exist, and then there is no row to go back
        // to.
        if (oldRow >= grdOrderList->FixedRows() && oldRow < grdOrderList->Rows())
            grdOrderList->SetRow(oldRow);
        return;
    }
    const long type = RowOrderType(newRow);
    if (newRow < grdOrderList->FixedRows())
        return;
    m_orderType = type;
    LoadOrderStyle(type);
}

// Empties the title and field cells and renumbers the rows. The header and the body or footer
// labels in column 1 stay.
void dlgStyle::ClearStyleGrid()
{
    for (int r = grdStyle->FixedRows(); r < grdStyle->Rows(); ++r) {
        grdStyle->SetTextMatrix(r, 0, QString::number(r));
        for (int c = grdStyle->FixedCols(); c < grdStyle->Cols(); ++c)
            grdStyle->SetTextMatrix(r, c, QString());
    }
}

void dlgStyle::LoadOrderStyle(long orderType)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    OrderStyleData style;
    if (const Result r = ReadOrderStyle(*sys, orderType, style); !r) {
        WriteErrorLog(this, QStringLiteral("LoadOrderStyle"), QString::number(orderType), r.reason);
        return;
    }
    if (!style.found)
        return;
    // Setting the caption raises Change, and without the guard txtCaption_Change would count the
    // loaded text as an edit.
    const QScopedValueRollback quiet(m_filling, true);
    txtCaption->SetText(style.caption);
    ClearStyleGrid();
    for (int n = 0; n < style.cells.size(); ++n) {
        // The cells are one run, filled row by row. With three pairs to a row, n = 4 goes to row 4
        // / 3 + 1 = 2 and pair 4 % 3 + 1 = 2. This has to agree with StyleFieldNo, which numbers
        // them on save.
        const int row = n / kStylePairs + 1, pair = n % kStylePairs + 1;
        grdStyle->SetTextMatrix(row, grdStyle->ColIndex(QStringLiteral("Title") + QString::number(pair)),
                                style.cells[n].title);
        grdStyle->SetTextMatrix(row, grdStyle->ColIndex(QStringLiteral("Field") + QString::number(pair)),
                                style.cells[n].field);
    }
    // The screen now shows what is stored, so nothing is pending.
    m_styleChanged = false;
    m_captionChanged = false;
}

Result dlgStyle::SaveOrderStyle(long orderType)
{
    // Brings the text of an open editor into the grid before the cells are read; if the grid will
    // not take it, nothing is written.
    if (grdStyle->IsEditing() && !grdStyle->FinishEdit())
        return Result::Fail(QStringLiteral("正在编辑的单元格没有完成。"));
    db::Connection* sys = gDbSys();
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开。"));
    // All cells are passed on, the empty ones too, so a cell the user cleared is handed over as
    // empty.
    QVector<StyleCell> cells(kStyleCells);
    for (int row = 1; row <= kStyleRows; ++row)
        for (int pair = 1; pair <= kStylePairs; ++pair) {
            StyleCell& cell = cells[StyleFieldNo(row, pair)];
            cell.title = grdStyle->TextMatrix(row, grdStyle->ColIndex(QStringLiteral("Title") + QString::number(pair)));
            cell.field = grdStyle->TextMatrix(row, grdStyle->ColIndex(QStringLiteral("Field") + QString::number(pair)));
        }
    // The leading :: is needed: the member of the same name hides the free function that writes to
    // the database.
    const Result r = ::SaveOrderStyle(*sys, orderType, txtCaption->Text(), cells);
    // The change flags stay set on failure, so the edits still count as pending and are tried
    // again at the next save.
    if (!r) {
        WriteErrorLog(this, QStringLiteral("SaveOrderStyle"), QString::number(orderType), r.reason);
        return r;
    }
    m_styleChanged = false;
    m_captionChanged = false;
    return r;
}

void dlgStyle::txtCaption_Change()
{
    if (!m_filling)
        m_captionChanged = true;
}

void dlgStyle::grdOrderList_BeforeEdit(int /*row*/, int col, bool& cancel)
{
    if (col < grdOrderList->FixedCols() || !OrderListColumnEditable(grdOrderList->ColKey(col)))
        cancel = true;
}

// Stores the value at once under the row's bill type, independent of the style edits, so closing
// without OK does not take it back. A refused value is told and the edit is cancelled.
void dlgStyle::grdOrderList_ValidateEdit(int row, int col, bool& cancel)
{
    const long type = RowOrderType(row);
    const QString key = grdOrderList->ColKey(col);
    db::Connection* sys = gDbSys();
    const Result r = sys ? SetOrderTypeValue(*sys, type, key, grdOrderList->EditText())
                         : Result::Fail(QStringLiteral("系统数据库没有打开。"));
    if (!r) {
        WriteErrorLog(this, QStringLiteral("grdOrderList_ValidateEdit"), key, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        cancel = true;
    }
}

void dlgStyle::grdOrderList_CellButtonClick(int row, int col)
{
    if (grdOrderList->ColKey(col) != QLatin1String("RptFileName"))
        return;
    const QString path = ShowOpenFileDlg(QString(), QStringLiteral("tab"));
    const QString base = ReportBaseName(path);
    // No report name came out of the choice, so the stored one stays.
    if (base.isEmpty())
        return;
    db::Connection* sys = gDbSys();
    const Result r = sys ? SetOrderTypeValue(*sys, RowOrderType(row), QStringLiteral("RptFileName"), base)
                         : Result::Fail(QStringLiteral("系统数据库没有打开。"));
    if (!r) {
        WriteErrorLog(this, QStringLiteral("grdOrderList_CellButtonClick"), path, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    // The new name is stored already; an editor still open on the grid is dropped so that its
    // older text cannot be validated over it.
    if (grdOrderList->IsEditing())
        grdOrderList->CancelEdit();
    grdOrderList->SetTextMatrix(row, col, base);
}

void dlgStyle::grdStyle_BeforeEdit(int /*row*/, int col, bool& /*cancel*/)
{
    // A field cell offers the field names of the bill type; any text may be typed.
    const QString key = grdStyle->ColKey(col);
    // Title cells are plain text, so the column gets no drop-down list.
    if (!key.startsWith(QLatin1String("Field"))) {
        grdStyle->SetColComboList(col, QString());
        return;
    }
    QString list;
    if (db::Connection* sys = gDbSys()) {
        // Read anew before each edit, because the names belong to the current m_orderType, which
        // changes with the list row.
        db::RecordsetPtr rs = sys->OpenRecordset(
            QStringLiteral("Select Name From OrderField Where OrderType=? Order By Row, Col, ID"), {qlonglong(m_orderType)});
        // Names A and B give "|@A|@B". Without a recordset or any names the list stays empty and
        // the cell is typed freely.
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QString name = rs->Text(QStringLiteral("Name"));
            // "|" would end the entry: such a name is not offered.
            if (!name.isEmpty() && !name.contains(u'|'))
                list += QStringLiteral("|@") + name;
        }
    }
    grdStyle->SetColComboList(col, list);
}

void dlgStyle::grdStyle_ValidateEdit(int /*row*/, int /*col*/, bool& /*cancel*/)
{
    m_styleChanged = true;
}

void dlgStyle::tbrToolBar_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (button)
        RunCommand(button->Key());
}

void dlgStyle::RunCommand(const QString& key)
{
    try {
        if (key == QLatin1String("OK")) {
            // OK saves without looking at the change flags. A refused save keeps the dialog open.
            if (const Result r = SaveOrderStyle(m_orderType); !r) {
                ui::MsgBox(QStringLiteral("单据样式没有保存：") + r.reason, ui::vbExclamation);
                return;
            }
            mRet = 1;
            // Hides and does not unload, so the form is still loaded when ShowOrderStyleEditor
            // gets control back and unloads it there.
            Hide();
        } else if (key == QLatin1String("Close")) {
            // Close leaves without saving; the pending caption and style edits are dropped in
            // Form_Unload.
            mRet = 2;
            Unload();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrToolBar_ButtonClick"), key);
    }
}

void dlgStyle::Form_Unload(int&)
{
    try {
        SaveFormPos(this);
    } catch (...) {
        // Failing to store the window position must not keep the form from closing.
        rt::Err().Clear();
    }
    // Whatever was not saved by now is given up, so it must not count as pending any longer.
    m_styleChanged = false;
    m_captionChanged = false;
}

// Runs the editor modally, starting from the bill type and area used last. 41 and 2 apply while no
// setting has been stored.
void ShowOrderStyleEditor(QWidget* owner)
{
    const long type = long(rt::Val(GetRegSetting(QStringLiteral("dlgStyleOrderType"), 41).toString()));
    const long area = long(rt::Val(GetRegSetting(QStringLiteral("dlgStyleBusinessType"), 2).toString()));
    dlgStyle dlg;
    dlg.Init(type, area);
    dlg.Show(forms::vbModal, owner ? owner : ui::MainShell().OwnerWindow());
    // Stored whichever button ended the dialog. The object lives on the stack, so the values can
    // still be read after Close has unloaded the form.
    SaveRegSetting(QStringLiteral("dlgStyleOrderType"), qlonglong(dlg.CurrentOrderType()));
    SaveRegSetting(QStringLiteral("dlgStyleBusinessType"), qlonglong(dlg.BusinessType()));
    // True after OK, which only hid the form; unloading it here runs Form_Unload and stores the
    // position.
    if (dlg.IsLoaded())
        dlg.Unload();
}
