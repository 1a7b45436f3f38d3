#include "bills/order/LineEdit.h"
#include "bills/order/FeeEdit.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillHelp.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridOrder.h"
#include "grids/GridPop.h"
#include "grids/GridSelect.h"
#include "lookup/BillServices.h"
#include "lookup/Lists.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include <cmath>
#include <exception>
#include <memory>

namespace {

const char* const kModule = "dlgOrder";

bool isDataRow(const grid::GridModel* g, int row)
{
    return g && row >= g->FixedRows() && row < g->Rows();
}

// The discount a new line starts with: the bill's, or 1 when it has none.
double newLineAgio(const OrderContext& ctx)
{
    const double a = ctx.Order ? ctx.Order->Agio : 0;
    return a == 0 ? 1 : a;
}

QString billCode(const OrderContext& ctx) { return ctx.Order ? ctx.Order->Code : QString(); }

// The edit text as the plain number it begins with; the text shown changes to it.
double normalise(grid::GridModel& g)
{
    const double v = rt::Val(g.EditText());
    g.SetEditText(rt::NumText(v));
    return v;
}

QString trimmed(grid::GridModel& g)
{
    const QString t = g.EditText().trimmed();
    g.SetEditText(t);
    return t;
}

// The code of the value-list entry chosen in the editor (0 when none).
int chosenCode(const grid::GridModel& g) { return int(rt::Val(g.ComboData(-1))); }

// The type-list entry "编辑...": the column's classification list in the
// type-list dialog; the edit text becomes the name chosen there, or empty.
void editTypeList(grid::GridModel& g, int col)
{
    const long listID = GetIDByCode(g.ColKey(col), QStringLiteral("Pub_TypeList"));
    std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet();
    if (!dlg) {
        g.SetEditText(QString());
        return;
    }
    dlg->Init(QString::number(listID) + QStringLiteral("K"), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
    dlg->SetParentInfo(nullptr, nullptr);
    dlg->ShowModal();
    if (dlg->ModalResult() == 1) {
        const QString name = dlg->GridCell(QStringLiteral("Name"));
        dlg->Close();
        g.SetEditText(name);
    } else {
        g.SetEditText(QString());
    }
}

// What one goods column does with the edit text. Returns false when the
// edit ends without the common tail; cancel is set for a refusal.
struct GoodsEdit {
    OrderContext& ctx;
    grid::GridModel& g;
    int row;
    int col;
    clsMtlPtr line;
    bool cancel = false;

    // C.5: the goods code.
    bool code()
    {
        const QString typed = g.EditText();
        if (typed == line->Code)
            return false; // the same goods: nothing to look up
        QString pick = typed;
        if (!IsExistMtlCode(typed)) {
            const QString before = g.TextMatrix(row, col);
            if (!ShowPopCodeList(&g, pick, before)) {
                // The row no longer names goods: without a code and a name
                // the save leaves it out, and the totals stop counting it now.
                line->Code.clear();
                line->Name.clear();
                if (const int name = g.ColIndex(QStringLiteral("CLName")); name >= g.FixedCols())
                    g.SetTextMatrix(row, name, QString());
                g.SetEditText(QString());
                CalcOrderMtlPrice(ctx);
                return false;
            }
            g.SetEditText(pick);
            if (pick == before)
                return false;
        }
        clsMtlPtr found = GetMtlFromDBByCode(pick, int(ctx.BusinessType), ctx.Order ? ctx.Order->Customer : QString(),
                                             QStringLiteral("Code"));
        if (!found || found->Code.isEmpty())
            rt::Raise(rt::errItemNotFound, QStringLiteral("商品编码不存在：") + pick);
        found->SetAmount(1);
        found->BillCode = billCode(ctx);
        UpdateMtlToGrid(g, found, row, false);
        line = found;
        return true;
    }

    // C.6: the quantity.
    bool amount()
    {
        const double typed = rt::Val(g.EditText());
        if ((ctx.OrderType == 41 || ctx.OrderType == 48) && !line->RelBillCode.isEmpty() && typed > line->UnAmountExec) {
            const QString ask = QStringLiteral("您输入的出库数量[") + rt::NumText(typed) +
                                QStringLiteral("]已超出该订单的未执行数量[") + rt::NumText(line->UnAmountExec) +
                                QStringLiteral("]您确认保存吗？");
            if (ui::MsgBox(ask, ui::vbYesNo + ui::vbQuestion) != ui::vbYes) {
                cancel = true;
                return false;
            }
        }
        line->SetAmount(normalise(g));
        if (line->MtlType == 1)
            line->StopJS = 1;
        line->CalcFJAmount();
        return true;
    }

    // C.7: the unit.
    bool unit()
    {
        if (g.EditText() == g.TextMatrix(row, col))
            return false;
        const QString typed = g.EditText().trimmed();
        const double f = GetUnitTranRate(line->Unit, typed);
        if (f > 0) {
            g.SetEditText(typed);
            line->Unit = typed;
            line->SetAmount(line->Amount() * f);
            line->SetOriginPrice(line->OriginPrice() / f);
            return true;
        }
        const QString ask = QStringLiteral("不支持单位") + line->Unit + QStringLiteral(" 到 ") + g.EditText() +
                            QStringLiteral("换算，确信要更改吗？") + QStringLiteral("\r\r") +
                            QStringLiteral(" 您可以到系统设置中设置单位换算规则！");
        if (ui::MsgBox(ask, ui::vbYesNo + ui::vbQuestion) != ui::vbYes) {
            cancel = true;
            return false;
        }
        line->Unit = g.EditText();
        return true;
    }

    bool run()
    {
        const QString key = g.ColKey(col);
        clsMtl& m = *line;
        if (key == u"CLCode")
            return code();
        if (key == u"Amount")
            return amount();
        if (key == u"Unit")
            return unit();
        if (key == u"CodeEx")
            m.CodeEx = trimmed(g);
        else if (key == u"BarCode")
            m.BarCode = trimmed(g);
        else if (key == u"UBAmount" || key == u"UAmount1" || key == u"UAmount2") {
            const double v = normalise(g);
            if (key == u"UBAmount")
                m.SetUBAmount(v);
            else if (key == u"UAmount1")
                m.SetUAmount1(v);
            else
                m.SetUAmount2(v);
            if (!m.FZUnit().isEmpty())
                m.CalcSumAmount();
        } else if (key == u"AmountExec") {
            // shown only
        } else if (key == u"PDAmount") {
            const int qm = g.ColIndex(QStringLiteral("QMAmount"));
            if (qm > 0) {
                m.PDAmount = normalise(g);
                m.SetAmount(m.PDAmount - rt::Val(g.TextMatrix(row, qm)));
                const int a = g.ColIndex(QStringLiteral("Amount"));
                if (a > 0)
                    g.SetTextMatrix(row, a, rt::NumText(m.Amount()));
            }
        } else if (key == u"OriginPrice") {
            m.SetOriginPrice(normalise(g));
        } else if (key == u"CostPrice") {
            m.CostPrice = normalise(g);
            if ((ctx.InOutType == 1 || ctx.InOutType == 0) && ctx.OrderType != 42)
                m.SetOriginPrice(m.CostPrice);
        } else if (key == u"UPrice1" || key == u"UPrice2" || key == u"CJPrice") {
            const double v = normalise(g);
            if (key == u"UPrice1")
                m.SetUPrice1(v);
            else if (key == u"UPrice2")
                m.SetUPrice2(v);
            else
                m.SetCJPrice(v);
            if (ctx.InOutType == 1 && ctx.OrderType != 42)
                m.CostPrice = m.CJPrice();
        } else if (key == u"Price") {
            m.UpdatePrice(normalise(g));
        } else if (key == u"Agio") {
            m.SetAgio(normalise(g));
        } else if (key == u"Cess") {
            m.Cess = normalise(g);
        } else if (key == u"JF") {
            m.JF = normalise(g);
        } else if (key == u"SumP") {
            const double v = rt::Val(g.EditText());
            if (v == 0 || v == rt::Val(g.TextMatrix(row, col))) {
                // Ignored: the cell keeps the line's amount (the totals read it).
                g.SetEditText(g.TextMatrix(row, col));
                return false;
            }
            m.UpdateSumP(normalise(g));
        } else if (key == u"MoneyType") {
            m.MoneyType = trimmed(g);
        } else if (key == u"Color") {
            m.Color = g.EditText();
            m.ColorID = chosenCode(g);
        } else if (key == u"SizeEx") {
            m.SizeEx = g.EditText();
        } else if (key == u"PinPai") {
            m.PinPai = g.EditText();
        } else if (key == u"PiHao") {
            m.PiHao = g.EditText();
        } else if (key == u"FCode") {
            m.FCode = g.EditText();
        } else if (key == u"PosCode") {
            m.PosCode = g.EditText();
        } else if (key == u"UseDate") {
            m.UseDate = int(std::lround(rt::Val(g.EditText())));
        } else if (key == u"RelBillCode") {
            // A source number typed into a line without a source type gets
            // the bill type's default source type; a line taken from a
            // source bill keeps the type it came with.
            m.RelBillCode = g.EditText();
            if (m.RelOrderType == 0 && !m.RelBillCode.trimmed().isEmpty())
                m.RelOrderType = int(GetDftRelOrderType(ctx.OrderType));
        } else if (key == u"CusVal1") {
            m.CusVal1 = normalise(g);
        } else if (key == u"CusVal2") {
            m.CusVal2 = normalise(g);
        } else if (key == u"CusVal3") {
            m.CusVal3 = normalise(g);
        } else if (key == u"CusText1") {
            m.CusText1 = trimmed(g);
        } else if (key == u"CusText2") {
            m.CusText2 = trimmed(g);
            if (SysSetting().AutoCalcCMtlAmount == 1)
                m.SetAmount(rt::Val(m.CusText2) - rt::Val(m.CusText1) + 1);
        } else if (key == u"CusText3") {
            m.CusText3 = trimmed(g);
        } else if (key == u"CusText4") {
            m.CusText4 = trimmed(g);
        } else if (key == u"CusText5") {
            m.CusText5 = trimmed(g);
        } else if (key == u"Remark") {
            m.Remark = trimmed(g);
        } else if (key == u"Memos") {
            m.Memos = trimmed(g);
        } else if (key == u"JS") {
            m.JS = rt::Val(g.EditText());
            m.BillCode = billCode(ctx);
        } else if (key == u"RateType") {
            m.RateType = chosenCode(g);
        } else {
            m.BillCode = billCode(ctx);
        }
        return true;
    }
};

} // namespace

clsMtlPtr LineOfRow(OrderContext& ctx, int row)
{
    grid::GridModel* g = ctx.grdPage;
    if (!isDataRow(g, row))
        return nullptr;
    if (clsMtlPtr line = RowMtl(*g, row))
        return line;
    auto line = std::make_shared<clsMtl>();
    UpdateGridRowToMtl(*g, row, *line);
    // An empty discount cell would make the line's amount 0.
    if (line->Agio() == 0)
        line->SetAgio(newLineAgio(ctx));
    g->SetRowObject<clsMtl>(row, line);
    return line;
}

bool LineBeforeEdit(OrderContext& ctx, int row, int col)
{
    try {
        grid::GridModel* g = ctx.grdPage;
        if (!isDataRow(g, row))
            return true;
        const QString key = g->ColKey(col);
        if (ctx.PropType == 1) {
            clsMtlPtr line = LineOfRow(ctx, row);
            if (line && line->IsSaved) {
                const bool open = key == u"RateType" || key == u"Remark" || key == u"Agio" ||
                                  (key == u"Amount" && line->MtlType != 2);
                if (!open)
                    return true;
            }
            static const QStringList shownOnly{QStringLiteral("CLName"), QStringLiteral("XHType"), QStringLiteral("SumP"),
                                               QStringLiteral("PerJS"),  QStringLiteral("SumCess"), QStringLiteral("SumYH"),
                                               QStringLiteral("SumPEx"), QStringLiteral("SumJF"), QStringLiteral("FZUnit")};
            return shownOnly.contains(key);
        }
        if (ctx.PropType == 3) {
            const QString k = key.toLower();
            return !(k == u"agio" || k == u"hourjf" || k == u"price" || k == u"originprice" || k == u"ratetype");
        }
        if (ctx.PropType == 4) {
            const QString k = key.toLower();
            if (k == u"subname" || k == u"subcode" || k == u"certmemo")
                g->SetComboList(QStringLiteral("..."));
        }
        return false;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("grdPage_BeforeEdit"));
        return false;
    }
}

void LineEditTail(OrderContext& ctx, int row, const clsMtlPtr& line)
{
    grid::GridModel& g = *ctx.grdPage;
    line->IsSaved = false;
    g.SetRowObject<clsMtl>(row, line);
    if (ctx.Order && ctx.Order->OperType == 3)
        line->EditFlag = 1;
    UpdateTailGridByRow(g, row);
    CalcOrderMtlPrice(ctx);
    ctx.Changed = true;
}

bool LineValidateEdit(OrderContext& ctx, OrderView& view, int row, int col)
{
    grid::GridModel* g = ctx.grdPage;
    if (!isDataRow(g, row))
        return false;
    try {
        if (g->EditText().trimmed() == u"编辑...")
            editTypeList(*g, col);
        switch (ctx.PropType) {
        case 1: {
            clsMtlPtr line = LineOfRow(ctx, row);
            if (g->EditText() == g->TextMatrix(row, col))
                return false;
            GoodsEdit edit{ctx, *g, row, col, line};
            if (!edit.run())
                return edit.cancel;
            LineEditTail(ctx, row, edit.line);
            return false;
        }
        case 2:
            return FeeValidateEdit(ctx, view, row, col);
        case 4:
            VoucherValidateEdit(ctx, row, col);
            return false;
        default:
            ctx.Changed = true;
            return false;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("grdPage_ValidateEdit"));
        return false;
    }
}

LineKeyAction LineKeyDown(OrderContext& ctx, OrderView& view, int keyCode, int shift)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return LineKeyAction::None;
    try {
        GridKeyPressEdit(g, keyCode, shift);
        // Goods bills (below 60) and hospitality bills (above 2000) add goods
        // lines, as the line tool bar does; money bills add fee lines.
        const bool goods = ctx.OrderType < 60 || ctx.OrderType > 2000;
        const bool add = keyCode == ui::vbKeyInsert ||
                         (keyCode == ui::vbKeyDown && g->Row() == g->Rows() - 1 && SysSetting().KeyDownAppend == 1);
        if (!add)
            return LineKeyAction::None;
        if (goods) {
            ProcAddDelMtl(ctx, view, 2);
            return LineKeyAction::AddGoods;
        }
        ProcAddDelFee(ctx, view, 2);
        return LineKeyAction::AddFee;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("grdPage_KeyDownEx"));
        return LineKeyAction::None;
    }
}

void LineKeyUp(OrderContext& ctx, int keyCode)
{
    if (keyCode == ui::vbKeyReturn && ctx.grdPage)
        GridKeyEnter(ctx.grdPage, SysSetting().KeyEnter);
}

LinePick LineTakePickedGoods(OrderContext& ctx, int row, const QString& text)
{
    grid::GridModel* g = ctx.grdPage;
    if (!isDataRow(g, row))
        return LinePick::None;
    try {
        LinePick result = LinePick::Filled;
        clsMtlPtr line;
        if (text.isEmpty()) {
            line = std::make_shared<clsMtl>();
            line->SetAgio(newLineAgio(ctx));
            UpdateMtlToGrid(*g, line, row, true);
            result = LinePick::Cleared;
        } else if (text == u"Find") {
            result = LinePick::Finder;
        } else {
            line = GetMtlFromDBByCode(text, int(ctx.BusinessType), ctx.Order ? ctx.Order->Customer : QString(),
                                      QStringLiteral("Code"));
            if (!line || line->Code.isEmpty())
                rt::Raise(rt::errItemNotFound, QStringLiteral("商品编码不存在：") + text);
            line->SetAgio(newLineAgio(ctx));
            line->SetAmount(1);
            line->BillCode = billCode(ctx);
            UpdateMtlToGrid(*g, line, row, true);
        }
        g->SetIsSelected(row, true);
        if (ctx.OrderType == 56 && ctx.Order) {
            if (ctx.Order->InCK.isEmpty() && ctx.mCtrlItems)
                if (forms::Control* c = ctx.mCtrlItems->GetItemCtrl(QStringLiteral("InCK")))
                    ctx.Order->InCK = c->Text();
            if (clsMtlPtr l = RowMtl(*g, row))
                UpdateCKKC(*g, ctx.Order->InCK, *l, row);
        }
        CalcOrderMtlPrice(ctx);
        if (result != LinePick::Finder)
            ctx.Changed = true;
        return result;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("grdPage_BeforeMouseDown"));
        return LinePick::Failed;
    }
}

void LineTakePriceLine(OrderContext& ctx, int row, const clsMtlPtr& line)
{
    grid::GridModel* g = ctx.grdPage;
    if (!isDataRow(g, row) || !line)
        return;
    g->SetRowObject<clsMtl>(row, line);
    UpdateTailGridByRow(*g, row);
    CalcOrderMtlPrice(ctx);
    ctx.Changed = true;
}
