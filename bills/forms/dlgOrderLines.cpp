// The line grid of the bill form: cell edits (through the engine of
// bills/order/LineEdit.h), the in-cell buttons of the goods code and price
// cells, the grid's keys and right button, and the stock tip of the current
// line.
#include "bills/forms/dlgOrder.h"
#include "bills/forms/dlgPrice.h"
#include "bills/order/LineEdit.h"
#include "bills/order/OrderCalc.h"
#include "bills/order/OrderOps.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridPop.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <exception>

namespace {

// The in-cell button: a small raised (or pressed) button with an ellipsis.
QImage buttonPicture(bool pressed)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter p(&img);
    const QColor light(Qt::white), dark(0x80, 0x80, 0x80);
    p.setPen(pressed ? dark : light);
    p.drawLine(0, 0, 15, 0);
    p.drawLine(0, 0, 0, 15);
    p.setPen(pressed ? light : dark);
    p.drawLine(15, 0, 15, 15);
    p.drawLine(0, 15, 15, 15);
    p.setPen(Qt::black);
    const int d = pressed ? 1 : 0;
    for (int x : {4, 7, 10})
        p.drawPoint(x + d, 10 + d);
    return img;
}

} // namespace

void dlgOrder::WireLines()
{
    imgBtnUp = buttonPicture(false);
    imgBtnDn = buttonPicture(true);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgOrder::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::ValidateEdit, this, &dlgOrder::grdPage_ValidateEdit);
    connect(grdPage, &grid::GridModel::AfterEdit, this, &dlgOrder::grdPage_AfterEdit);
    connect(grdPage, &grid::GridModel::BeforeMouseDown, this, &dlgOrder::grdPage_BeforeMouseDown);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgOrder::grdPage_MouseDown);
    connect(grdPage, &grid::GridModel::KeyDown, this, &dlgOrder::grdPage_KeyDown);
    connect(grdPage, &grid::GridModel::KeyUp, this, &dlgOrder::grdPage_KeyUp);
    connect(grdPage, &grid::GridModel::AfterRowColChange, this, &dlgOrder::grdPage_AfterRowColChange);
    // The labels that show a sum follow the bill's totals.
    connect(&m_ctx, &BillDocument::totalsChanged, this, &dlgOrder::ShowOpenAmount);
}

void dlgOrder::grdPage_BeforeEdit(int row, int col, bool& cancel) { cancel = LineBeforeEdit(m_ctx, row, col); }

void dlgOrder::grdPage_ValidateEdit(int row, int col, bool& cancel)
{
    if (LineValidateEdit(m_ctx, *this, row, col))
        cancel = true;
}

void dlgOrder::grdPage_AfterEdit(int, int)
{
    // A goods line typed into the last row leaves a free row for the next one.
    EnsureInputRow();
    UpdateStockTip();
}

void dlgOrder::EnsureInputRow()
{
    if (m_ctx.PropType != 1 || m_ctx.ChildGridType == 0 || grdPage->Cols() <= 1)
        return;
    const int last = grdPage->Rows() - 1;
    if (last >= grdPage->FixedRows()) {
        const clsMtlPtr line = RowMtl(*grdPage, last);
        if (!line || line->Code.isEmpty())
            return; // the last row is free for the next goods
    }
    grdPage->SetRows(grdPage->Rows() + 1);
}

void dlgOrder::grdPage_BeforeMouseDown(int button, int, double x, double, bool&)
{
    if (button != ui::vbLeftButton)
        return;
    grid::GridModel& g = *grdPage;
    const int r = g.MouseRow();
    const int c = g.MouseCol();
    if (r < g.FixedRows() || r >= g.Rows() || c < 0 || c >= g.Cols())
        return;
    auto setPicture = [&](const QImage& img) {
        g.SetCell(grid::cpPicture, img, r, c);
        g.SetCell(grid::cpPictureAlignment, int(grid::alRightCenter), r, c);
    };
    auto clearPicture = [&] {
        setPicture(imgBtnDn);
        g.SetCell(grid::cpPicture, QImage(), r, c);
    };
    // Whether the press fell on the button at the cell's right edge.
    auto onButton = [&] {
        const double right = g.Cell(grid::cpLeft, r, c).toDouble() + g.Cell(grid::cpWidth, r, c).toDouble();
        return right - x <= ui::ToTwips(imgBtnDn.width());
    };
    try {
        const QString k = g.ColKey(c);
        if (k == u"Color" || k == u"Amount")
            return;
        if (k == u"CLCode") {
            if (!m_ctx.Order)
                ProcOrder(m_ctx, *this, 2, true);
            clsMtlPtr line = LineOfRow(m_ctx, r);
            if (!line || line->IsSaved) {
                clearPicture();
                return;
            }
            setPicture(imgBtnUp);
            if (!onButton())
                return; // not on the button: it stays, the grid goes on with the press
            if (!(m_ctx.OrderType >= 60 && m_ctx.OrderType <= 2100)) {
                g.SetRow(r);
                QString text;
                if (ShowPopEditor(&g, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), text, 2)) {
                    if (LineTakePickedGoods(m_ctx, r, text) == LinePick::Finder)
                        ProcFindMtl();
                    UpdateStockTip();
                }
            }
            clearPicture();
            return;
        }
        if (k == u"Price" || k == u"CJPrice") {
            clsMtlPtr line = LineOfRow(m_ctx, r);
            if (!line || line->IsSaved)
                return;
            setPicture(imgBtnUp);
            if (!onButton())
                return;
            dlgPrice dlg;
            dlg.Init(*line);
            dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
            setPicture(imgBtnDn);
            if (dlg.mRet == 1 && dlg.mcMtl)
                LineTakePriceLine(m_ctx, r, dlg.mcMtl);
            else
                ::CalcOrderMtlPrice(m_ctx);
            clearPicture();
            return;
        }
        clearPicture();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_BeforeMouseDown"));
    }
}

int dlgOrder::LinePopupKind() const
{
    const long msg = m_ctx.MsgID;
    if (msg == 1162 || msg == 1163 || msg == 1167 || msg == 1168)
        return 7;
    // The consumption lines of a stay, whatever grid layout the stay's bill
    // type names: the consumption menu (return, gift, stop timing).
    if (m_ctx.HotelMode && m_ctx.PropType == 1)
        return 6;
    switch (m_ctx.ChildGridType) {
    case 7: case 8: case 157: case 158:
        return 1;
    case 10: case 11: case 170: case 193:
        return 2;
    case 28:
    case 205: // the stock count's line grid as shipped
        return 9;
    case 2105: case 2205:
        return 6;
    case 2107: case 2207:
        return 5;
    case 2113:
        return 7;
    default:
        return 0;
    }
}

bool dlgOrder::TakeRowUnderMouse(grid::GridModel& g)
{
    const int r = g.MouseRow();
    int c = g.MouseCol();
    if (r < g.FixedRows() || r >= g.Rows() || c < 0 || c >= g.Cols() || !g.AllowSelection())
        return true; // not on a row: the menu of the current one
    if (c < g.FixedCols())
        c = g.Col() >= g.FixedCols() ? g.Col() : g.FixedCols();
    if (c >= g.Cols())
        return true;
    if (g.IsEditing() && !g.FinishEdit())
        return false;
    if (r == g.Row())
        return true;
    if (g.SelectionMode() == grid::selListBox) {
        // One of the rows chosen already stays with the others.
        if (g.IsSelected(r)) {
            g.Select(r, c);
            return true;
        }
        for (int s : g.SelectedRowList())
            g.SetIsSelected(s, false);
        g.SetIsSelected(r, true);
    }
    g.Select(r, c, r, g.SelectionMode() == grid::selByRow ? g.Cols() - 1 : c);
    return true;
}

void dlgOrder::grdPage_MouseDown(int button, int, double, double)
{
    if (button != ui::vbRightButton)
        return;
    try {
        if (!TakeRowUnderMouse(*grdPage))
            return;
        ShowPopupMenu(LinePopupKind());
    } catch (const std::exception&) {
        // a failing menu shows nothing
    }
}

void dlgOrder::grdPage_KeyDown(int& keyCode, int shift)
{
    // Enter on a cell opens it with its text selected, so that what is typed
    // replaces it; F2 opens it with the caret after its text, to change it.
    if ((keyCode == ui::vbKeyReturn || keyCode == ui::vbKeyF2) && !grdPage->IsEditing() &&
        grdPage->Editable() != grid::edNone) {
        if (grdPage->EditCell())
            if (auto* box = qobject_cast<QLineEdit*>(grdPage->EditWindow())) {
                if (keyCode == ui::vbKeyReturn)
                    box->selectAll();
                else
                    box->end(false);
            }
        keyCode = 0;
        return;
    }
    LineKeyDown(m_ctx, *this, keyCode, shift);
}

void dlgOrder::grdPage_KeyUp(int& keyCode, int)
{
    LineKeyUp(m_ctx, keyCode);
    // The cell Enter moved to opens with its text selected: what is typed next replaces it.
    if (grdPage->IsEditing())
        if (auto* box = qobject_cast<QLineEdit*>(grdPage->EditWindow()))
            box->selectAll();
}

void dlgOrder::grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol)
{
    UpdateStockTip();
    if (oldRow == newRow && oldCol == newCol)
        return;
    if (newRow >= grdPage->Rows() || newRow < grdPage->FixedRows() || m_ctx.MsgID != 1164)
        return;
    // The consumption buttons of the current line.
    const clsMtlPtr line = RowMtl(*grdPage, newRow);
    if (!line || !tbrRelOper)
        return;
    if (auto* b = tbrRelOper->Buttons().Item(QStringLiteral("AddLike")))
        b->SetEnabled(line->Amount() > 0 && line->IsSaved);
    if (auto* b = tbrRelOper->Buttons().Item(QStringLiteral("Delete")))
        b->SetEnabled(!line->IsSaved);
}

QString dlgOrder::StockTipText() const { return lblCKInfo->Caption(); }

void dlgOrder::UpdateStockTip()
{
    QString text;
    const int r = grdPage->Row();
    if (r >= grdPage->FixedRows() && r < grdPage->Rows()) {
        if (clsMtlPtr line = RowMtl(*grdPage, r); line && !line->Code.isEmpty())
            text = GetMtlCKInfoText(*line, true);
    }
    lblCKInfo->SetCaption(text);
}
