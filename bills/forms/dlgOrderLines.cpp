// The line grid of the bill form: cell edits, the totals, the grid's mouse
// and keys, and the stock tip of the current line.
#include "bills/forms/dlgOrder.h"
#include "bills/order/OrderCalc.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "goods/rules/MtlStock.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <exception>

void dlgOrder::WireLines()
{
    connect(grdPage, &grid::GridModel::AfterEdit, this, &dlgOrder::grdPage_AfterEdit);
    connect(grdPage, &grid::GridModel::AfterRowColChange, this, &dlgOrder::grdPage_AfterRowColChange);
}


int dlgOrder::PriceSide() const
{
    const long t = m_ctx.OrderType;
    return (t == 2 || (t >= 40 && t < 50) || (t >= 80 && t < 90)) ? 2 : 1;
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

void dlgOrder::grdPage_AfterEdit(int row, int col)
{
    if (m_inEdit || row < grdPage->FixedRows())
        return;
    m_inEdit = true;
    try {
        const QString key = grdPage->ColKey(col).trimmed().toLower();
        const QString text = grdPage->TextMatrix(row, col).trimmed();
        clsMtlPtr line = RowMtl(*grdPage, row);
        if (key == QLatin1String("code")) {
            if (text.isEmpty()) {
                m_inEdit = false;
                return;
            }
            if (!line || line->Code != text) {
                const QString party = m_ctx.Order ? m_ctx.Order->CustomerCode : QString();
                clsMtlPtr found = GetMtlFromDBByCode(text, PriceSide(), party);
                if (!found || found->Code.isEmpty()) {
                    ui::MsgBox(QStringLiteral("商品编码不存在：") + text, ui::vbExclamation);
                    grdPage->SetTextMatrix(row, col, line ? line->Code : QString());
                    m_inEdit = false;
                    return;
                }
                found->ID = -1; // a line not stored yet
                found->BillCode = m_ctx.Order ? m_ctx.Order->Code : QString();
                if (found->Amount() == 0)
                    found->SetAmount(1);
                line = found;
                UpdateMtlToGrid(*grdPage, line, row, true);
            }
        } else if (line) {
            if (key == QLatin1String("amount")) {
                line->SetAmount(rt::Val(text));
            } else if (key == QLatin1String("price")) {
                line->UpdatePrice(rt::Val(text));
            } else if (key == QLatin1String("originprice")) {
                line->SetOriginPrice(rt::Val(text));
            } else if (key == QLatin1String("cjprice")) {
                line->SetCJPrice(rt::Val(text));
            } else if (key == QLatin1String("agio")) {
                line->SetAgio(rt::Val(text));
            } else {
                UpdateGridRowToMtl(*grdPage, row, *line);
            }
        }
        if (line)
            CalcOrderMtlRow(m_ctx, row);
        ::CalcOrderMtlPrice(m_ctx);
        m_ctx.Changed = true;
        EnsureInputRow();
        UpdateStockTip();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_AfterEdit"));
    }
    m_inEdit = false;
}

void dlgOrder::grdPage_AfterRowColChange(int, int, int, int)
{
    UpdateStockTip();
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

