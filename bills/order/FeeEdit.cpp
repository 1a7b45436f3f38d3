/*
 * Takes the text typed into a cell of the line grid over into the bill, for fee lines and for
 * voucher lines. A fee edit goes into the row's fee record as well as the cell, a voucher edit
 * into the cells alone; both then refresh the totals and mark the bill changed. Exceptions end
 * here in the error log and do not reach the caller.
 */
#include "bills/order/FeeEdit.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/clsFee.h"
#include "core/ErrorLog.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <exception>

bool FeeValidateEdit(OrderContext& ctx, OrderView& view, int row, int col)
{
    (void)view;
    // Read outside the try block, so ctx.grdPage must be set before the call.
    grid::GridModel& g = *ctx.grdPage;
    try {
        clsFeePtr fee = g.RowObject<clsFee>(row);
        if (!fee)
            rt::Raise(rt::errObjectNotSet, QStringLiteral("费用行没有记录"));
        const QString key = g.ColKey(col);
        if (key == u"BCSFMoney" || key == u"BCJHMoney") {
            // The limit holds only for a fee that refers to another bill. With 100 outstanding,
            // 100 is accepted and 100.01 refused. The test comes before any write, so a refusal
            // leaves record, cell and changed mark as they were.
            if (!fee->RelBillCode.isEmpty() && rt::Val(g.EditText()) > fee->WSFMoney) {
                ui::MsgBox(QStringLiteral("本次收付金额不能大于未收付的金额"), ui::vbExclamation);
                return true;
            }
            const double v = rt::Val(g.EditText());
            // The number read replaces the typed text, so the cell written further down shows the
            // value the record holds.
            g.SetEditText(rt::NumText(v));
            if (key == u"BCSFMoney")
                fee->BCSFMoney = v;
            else
                fee->BCJHMoney = v;
        } else if (key == u"Remark") {
            fee->Remark = g.EditText();
        } else if (key == u"Memos") {
            fee->Memos = g.EditText();
        } else if (key == u"FeeType") {
            fee->FeeType = g.EditText();
        } else if (key == u"FeeName") {
            fee->FeeName = g.EditText();
        }
        // The totals read the cell: it takes the new text before they run.
        g.SetTextMatrix(row, col, g.EditText());
        // A column matched by none of the branches above reaches this point too: its text is in
        // the cell, but no field of the record has changed.
        g.SetRowObject<clsFee>(row, fee);
        CalcOrderFeePrice(ctx, QString());
        ShowLineTotalsRow(ctx);
        ctx.Changed = true;
        return false;
    } catch (const std::exception& e) {
        // Failures also answer false; true is kept for the refused amount.
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("grdPage_ValidateEdit"));
        return false;
    }
}

void VoucherValidateEdit(OrderContext& ctx, int row, int col)
{
    grid::GridModel& g = *ctx.grdPage;
    try {
        const QString key = g.ColKey(col).toLower();
        const QString text = g.EditText();
        // A grid without the other column is left alone.
        auto empty = [&](const char* other) {
            const int c = g.ColIndex(QString::fromLatin1(other));
            if (c >= 0)
                g.SetTextMatrix(row, c, QString());
        };
        // A voucher line carries either a debit or a credit. Typing 80 as debit on a line with
        // credit 50 leaves debit 80 and an empty credit; a typed "0" clears the other side too,
        // while emptying a cell does not touch it.
        if (key == u"debitmoney" && !text.isEmpty())
            empty("CreditMoney");
        else if (key == u"creditmoney" && !text.isEmpty())
            empty("DebitMoney");
        // Both cells have their final text before the totals row is worked out, so it does not
        // count the side just cleared.
        g.SetTextMatrix(row, col, text);
        ShowLineTotalsRow(ctx);
        ctx.Changed = true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("grdPage_ValidateEdit"));
    }
}
