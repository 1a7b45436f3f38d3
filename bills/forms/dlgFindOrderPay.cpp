// The bill finder's receipts and payments from the listed bills: the open
// amounts, the edits of the list, the build of the money bills (the engine
// bills/FindPay.h), the last bill built opened in the bill form.
#include "bills/FindPay.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgFindOrder.h"
#include "bills/forms/dlgOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include <QImage>
#include <QPainter>
#include <exception>

namespace {

// The list columns the operator may edit, in every mode.
bool editableKey(const QString& key)
{
    // Built once, on the first call. grdPage_BeforeEdit passes an empty key for a column out of
    // range; that key is not in the list, so such a cell stays closed.
    static const QStringList keys{QStringLiteral("CLCode"),  QStringLiteral("BillCode"), QStringLiteral("CLName"),
                                  QStringLiteral("Code"),    QStringLiteral("Amount"),   QStringLiteral("CJPrice"),
                                  QStringLiteral("OriginPrice"), QStringLiteral("Price"), QStringLiteral("Agio"),
                                  QStringLiteral("Cess"),    QStringLiteral("SFKFlag"),  QStringLiteral("BCSFMoney"),
                                  QStringLiteral("Remark"),  QStringLiteral("FeeType"),  QStringLiteral("FeeName")};
    return keys.contains(key, Qt::CaseInsensitive);
}

// The edited value of a tick cell: "True"/"False" from the grid's check
// column, 1/-1/0 typed.
bool tickedText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Anything else goes by its number, so 1 and -1 both count as ticked and 0 does not.
    return rt::Val(t) != 0;
}

// The drop-down mark of an edited price cell (a pressed button with an arrow).
QImage dropDownPicture()
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter p(&img);
    // Grey edges at the top and left against white ones at the right and bottom make the face look
    // sunk in.
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(0, 0, 15, 0);
    p.drawLine(0, 0, 0, 15);
    p.setPen(Qt::white);
    p.drawLine(15, 0, 15, 15);
    p.drawLine(0, 15, 15, 15);
    p.setPen(Qt::black);
    // Four lines, each two pixels shorter than the one above: x 4 to 11 at y 6, then 5 to 10, 6 to
    // 9, and 7 to 8 at y 9, a triangle pointing down.
    for (int i = 0; i < 4; ++i)
        p.drawLine(4 + i, 6 + i, 11 - i, 6 + i);
    return img;
}

} // namespace

void dlgFindOrder::UpdateWSFMoney(grid::GridModel* grid, long lType)
{
    (void)lType;
    try {
        if (grid)
            ShowOpenAmounts(*grid);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("UpdateWSFMoney"));
    }
}

// Gives 0 when the list has no open-amount column; column 0 counts as missing too.
// grdPage_ValidateEdit measures its edits against this value.
double dlgFindOrder::RowOpenAmount(int row) const
{
    const int wsf = grdPage->ColIndex(paycol::WSFMoney);
    return wsf > 0 ? rt::Val(grdPage->TextMatrix(row, wsf)) : 0;
}

// The totals row is summed again after the write, so the cell and the sum change together. Passing
// an empty text clears the amount.
void dlgFindOrder::SetRowPayAmount(int row, const QString& text)
{
    const int amount = grdPage->ColIndex(paycol::BCSFMoney);
    if (amount > 0)
        grdPage->SetTextMatrix(row, amount, text);
    GridCalcSumRow(grdPage, grdSum);
}

void dlgFindOrder::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    try {
        const QString key = col >= 0 && col < grdPage->Cols() ? grdPage->ColKey(col) : QString();
        if (!editableKey(key)) {
            cancel = true;
            return;
        }
        // The price cell shows its drop-down mark while it is edited; the row
        // change takes it away again.
        if (key.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0) {
            grdPage->SetCell(grid::cpPicture, dropDownPicture(), row, col);
            grdPage->SetCell(grid::cpPictureAlignment, 7, row, col);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_BeforeEdit"));
    }
}

// Looks only at the amount and the tick; other columns pass unchecked. CheckPayAmount or
// CheckPayTick decides, and the switch carries out the answer. The cancel argument stays
// untouched, because a refusal closes the edit through CancelEdit instead.
void dlgFindOrder::grdPage_ValidateEdit(int row, int col, bool& cancel)
{
    (void)cancel;
    try {
        const QString key = col >= 0 && col < grdPage->Cols() ? grdPage->ColKey(col) : QString();
        const bool amount = key.compare(paycol::BCSFMoney, Qt::CaseInsensitive) == 0;
        const bool tick = key.compare(paycol::SFKFlag, Qt::CaseInsensitive) == 0;
        if (!amount && !tick)
            return;
        const double open = RowOpenAmount(row);
        const PayEdit e = amount ? CheckPayAmount(grdPage->EditText(), open) : CheckPayTick(tickedText(grdPage->EditText()), open);
        // A refused edit closes first: the cell shows what it keeps while the operator is told.
        if (e.kind == PayEdit::Refuse)
            grdPage->CancelEdit();
        if (!e.message.isEmpty())
            ui::MsgBox(e.message, ui::vbExclamation);
        switch (e.kind) {
        case PayEdit::Accept:
            if (amount) {
                // The open editor gets the checked text as well as the cell, since closing the
                // edit would otherwise put the typed text back over it.
                grdPage->SetEditText(e.amountText);
                SetRowPayAmount(row, e.amountText);
            } else {
                // The edited cell is the tick here, so its editor is left alone and the amount
                // goes into the other column of the row.
                SetRowPayAmount(row, e.amountText);
            }
            break;
        case PayEdit::Refuse:
            // The cell keeps what it held; a refused tick empties the amount.
            if (tick)
                SetRowPayAmount(row, QString());
            break;
        case PayEdit::Clear:
            // Only an amount edit empties the editor. For a tick the editor keeps its value and
            // just the row's amount is cleared.
            if (amount)
                grdPage->SetEditText(QString());
            SetRowPayAmount(row, QString());
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

// Runs from the marked rows to the built bills: read, group, confirm, check the right, build,
// report, offer the last bill, reload the list. The returns before the build leave the list as it
// stands.
void dlgFindOrder::ProcBuildOrder(long lMsgID)
{
    try {
        const PaySide side = PaySideOf(lMsgID);
        // An amount still in the open editor is not yet in the grid that ReadPayRows reads, so the
        // edit must close first; if it will not, nothing is built.
        if (grdPage->IsEditing() && !grdPage->FinishEdit())
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        QList<PayRow> marked;
        if (const Result r = ReadPayRows(*grdPage, side, marked); !r) {
            WriteErrorLog(this, QStringLiteral("ProcBuildOrder"), {}, r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        const QList<PayGroup> groups = GroupPayRows(marked);
        // Asked before the check for an empty choice, so with nothing marked the operator sees
        // this question first and the guidance after OK.
        if (ui::MsgBox(PayQuestion(side, PayTotal(groups)), ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
            return;
        if (groups.isEmpty()) {
            ui::MsgBox(PayGuidance(side), ui::vbExclamation);
            return;
        }
        // Making the bills is adding bills of the money type.
        if (IsOperDeniedMsg(GetOrderCmdID(int(side.newType)), operAdd))
            return;
        PayBuildOutcome out;
        {
            // The inner block ends the busy state before the message boxes below open.
            ui::BusyScope busy;
            out = BuildPayBills(*c, side, groups);
        }
        for (const QString& n : out.notices)
            ui::MsgBox(n, ui::vbInformation);
        // Failures are logged one by one under their party code but told in a single message. They
        // do not end the method: a bill that was built can still be opened and the list is still
        // reloaded.
        if (out.Failed() > 0) {
            for (const PayBuilt& b : out.parties)
                if (!b.result.ok)
                    WriteErrorLog(this, QStringLiteral("ProcBuildOrder"), b.partyCode, b.result.reason);
            ui::MsgBox(out.FailureText(side), ui::vbExclamation);
        }
        const clsOrderPtr last = out.Last();
        if (last && ui::MsgBox(PayDoneQuestion(side), ui::vbYesNo | ui::vbQuestion) == ui::vbYes) {
            Openers().UnloadDlg(QStringLiteral("dlgOrder"));
            // A fresh object with just number and type is enough, as dlgOrder::LoadOrder fetches
            // the rest through GetOrderInfo.
            auto order = std::make_shared<clsOrder>();
            order->Code = last->Code;
            order->SetOrderType(last->OrderType());
            auto* form = new dlgOrder();
            form->Init(order, last->OrderType(), 0, 0, QString());
            // Has to come before the form is shown, because dlgOrder::Form_Load hands this id to
            // the grid setup.
            form->SetMsgID(GetOrderCmdID(int(last->OrderType())));
            ShowOrderForm(form, true, ui::MainShell().OwnerWindow());
        }
        // The list shows what is paid now.
        LoadRsOrderToGrid();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcBuildOrder"));
    }
}
