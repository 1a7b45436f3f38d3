// The quick-entry boxes, the bar-code box, the detail grid and the batch
// input of bar codes.
#include "bills/forms/dlgOrder.h"
#include "bills/order/BarCodeInput.h"
#include "bills/order/BillWindows.h"
#include "bills/order/OrderCalc.h"
#include "bills/order/OrderSetup.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridPop.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/ui/Shell.h"
#include "records/forms/RecordPictures.h"

namespace {

// Gives the box the focus when it can take it (a form not shown cannot).
void focusOn(forms::Control* box)
{
    // The box is asked first, and a SetFocus that still throws is swallowed: moving the caret is a
    // convenience and must not break off the key handler that called it.
    if (box && box->CanTakeFocus()) {
        try {
            box->SetFocus();
        } catch (...) {
        }
    }
}

} // namespace

void dlgOrder::WireBarCode()
{
    m_ctx.grdDetailSum = grdDetailSum;
    connect(txtBarCode, &forms::Control::KeyPress, this, &dlgOrder::txtBarCode_KeyPress);
    connect(txtCLCode, &forms::Control::KeyPress, this, &dlgOrder::txtCLCode_KeyPress);
    connect(txtAmount, &forms::Control::KeyPress, this, &dlgOrder::txtAmount_KeyPress);
    connect(txtPrice, &forms::Control::KeyPress, this, &dlgOrder::txtPrice_KeyPress);
    // DetailAmountEdited answers twice: its result says the totals must be recomputed, refused
    // says the typed text may not stay. The two are tested apart, and only refused keeps the cell
    // editor from accepting the text.
    connect(grdDetail, &grid::GridModel::ValidateEdit, this, [this](int row, int col, bool& cancel) {
        bool refused = false;
        if (DetailAmountEdited(m_ctx, *this, row, col, grdDetail->EditText(), &refused))
            CalcOrderMtlPrice();
        if (refused)
            cancel = true;
    });
    connect(grdDetail, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2 && TakeRowUnderMouse(*grdDetail))
            ShowPopupMenu(DetailPopupKind(m_ctx.DetailGridType));
    });
    // Scrolling a totals grid sideways takes the grid above it along, so each sum stays under its
    // column.
    connect(grdSum, &grid::GridModel::AfterScroll, this, [this](int, int, int, int newLeftCol) {
        grdPage->SetLeftCol(newLeftCol);
    });
    connect(grdDetailSum, &grid::GridModel::AfterScroll, this, [this](int, int, int, int newLeftCol) {
        grdDetail->SetLeftCol(newLeftCol);
    });
    connect(lstProp, &listview::ListViewModel::DblClick, this, &dlgOrder::lstProp_DblClick);
}

QuickEntry dlgOrder::QuickBoxes() const
{
    QuickEntry in;
    in.code = txtCLCode->Text();
    in.amount = txtAmount->Text();
    in.price = txtPrice->Text();
    in.barCode = txtBarCode->Text();
    return in;
}

bool dlgOrder::PickInputCode(QString& code, const QString& search)
{
    return ShowPopCodeListByTextBox(txtCLCode, code, search);
}

void dlgOrder::txtBarCode_KeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    // Setting the key to 0 swallows the Enter, here and in the handlers below, so the box does not
    // process it again.
    keyAscii = 0;
    // rest starts as the whole text, so if the call fails without setting it, the operator finds
    // the input unchanged in the box.
    QString rest = txtBarCode->Text();
    if (InsertMtlByCode(m_ctx, *this, txtBarCode->Text(), &rest))
        txtBarCode->SetText(QString());
    else
        txtBarCode->SetText(rest); // the lines already taken leave the box
}

void dlgOrder::txtCLCode_KeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    const QuickGoods g = LookUpInputCode(m_ctx, *this, txtCLCode->Text());
    // The boxes are filled whether or not goods were found, replacing what an earlier code left
    // there; the amount is emptied for the new goods. Only a hit moves the focus on, so after a
    // miss the code can be corrected at once.
    if (g.code != txtCLCode->Text())
        txtCLCode->SetText(g.code);
    cmbUnit->SetText(g.unit);
    txtCLName->SetText(g.name);
    txtPrice->SetText(g.price);
    txtAmount->SetText(QString());
    if (g.found)
        focusOn(txtAmount);
}

void dlgOrder::InsertMtlByInput()
{
    // The engine works on a local copy of the boxes, so a code it changes there reaches the screen
    // only through the comparison below.
    QuickEntry in = QuickBoxes();
    ::InsertMtlByInput(m_ctx, *this, in);
    if (in.code != txtCLCode->Text())
        txtCLCode->SetText(in.code);
}

void dlgOrder::txtAmount_KeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    // With KeyEnter 0, Enter in the amount box completes the entry, using the price the code
    // lookup left in its box. With another value the price is emptied and asked for, and
    // txtPrice_KeyPress inserts the line.
    if (SysSetting().KeyEnter == 0) {
        InsertMtlByInput();
        txtCLCode->SetText(QString());
        focusOn(txtCLCode);
    } else {
        txtPrice->SetText(QString());
        focusOn(txtPrice);
    }
}

void dlgOrder::txtPrice_KeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    InsertMtlByInput();
    txtCLCode->SetText(QString());
    focusOn(txtCLCode);
}

void dlgOrder::ProcEditMtlAmount() { ::ProcEditMtlAmount(m_ctx, *this); }

void dlgOrder::ProcImpBarCodeList()
{
    ui::ProgressScope progress(QStringLiteral("开始导入卡号"));
    const long id = m_ctx.Order ? long(m_ctx.Order->ID) : 0;
    // The progress display is ended before the import window opens, not at the end of the scope,
    // so it does not stand over that window.
    progress.Off();
    BillWins().ShowImpData(this, grdPage, m_ctx.ChildGridType, m_ctx.LineTable, id, QStringLiteral("BarCode"));
}

void dlgOrder::GridImpMtlByBarCode(grid::GridModel& grdSrc)
{
    ::GridImpMtlByBarCode(m_ctx, *this, grdSrc, QuickBoxes());
}

void dlgOrder::GridLinesImported(grid::GridModel& grid)
{
    // Lines the import wizard put into the line grid: the bill changed and
    // its totals follow, as after lines handed in by a picker.
    if (&grid != grdPage)
        return;
    // The free row the operator types the next goods into stays last, as
    // after lines a picker hands in: a free row the lines were appended
    // below moves to the end.
    const auto isFree = [&grid](int r) {
        // A row is free when it is no totals row, carries no object or a goods line without a
        // code, and has only blank cells right of the fixed columns. An object that RowMtl does
        // not give back as a goods line makes the row count as used.
        if (grid.IsTotalsRow(r))
            return false;
        const clsMtlPtr m = grid.HasRowObject(r) ? RowMtl(grid, r) : nullptr;
        if (grid.HasRowObject(r) && !(m && m->Code.isEmpty()))
            return false;
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
            if (!grid.TextMatrix(r, c).trimmed().isEmpty())
                return false;
        return true;
    };
    int last = grid.Rows() - 1;
    while (last >= grid.FixedRows() && grid.IsTotalsRow(last))
        --last;
    int lastLine = last;
    while (lastLine >= grid.FixedRows() && isFree(lastLine))
        --lastLine;
    bool moved = false;
    // The loop runs upwards so that removing a row does not shift those still to be tested.
    // Example with one fixed row: goods in row 1, row 2 free, imported lines in 3 and 4. Row 2
    // goes, last falls from 4 to 3, and a new free row is added at 4.
    for (int r = lastLine - 1; r >= grid.FixedRows(); --r)
        if (isFree(r)) {
            grid.RemoveItem(r);
            --last;
            moved = true;
        }
    if (moved && !isFree(last))
        grid.AddItem(QString(), last + 1);
    // Removal leaves gaps in the numbers of column 0, so rows that show one are counted again from
    // 1. In the example rows 1 to 3 get 1, 2 and 3; the added row lies beyond last and stays
    // blank.
    if (moved && grid.FixedCols() > 0)
        for (int r = grid.FixedRows(); r <= last; ++r)
            if (!grid.TextMatrix(r, 0).isEmpty())
                grid.SetTextMatrix(r, 0, QString::number(r - grid.FixedRows() + 1));
    m_ctx.Changed = true;
    if (IsGoodsLineBill(m_ctx.OrderType))
        CalcOrderMtlPrice();
    else
        ::CalcOrderFeePrice(m_ctx, QString());
    // Cleared only after the totals are done; an import into another grid has returned above and
    // leaves the flag as it was.
    m_ctx.LinesImported = false;
}

void dlgOrder::lstProp_DblClick()
{
    // The attachments of the bill live in the header table's "FJ" table.
    if (db::Connection* c = gDbAdo(); c && lstProp->SelectedItem() && !m_ctx.HeadTable.isEmpty())
        ListViewOpenPic(*lstProp, *c, AttachTable());
}
