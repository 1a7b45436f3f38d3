#include "bills/order/LineEdit.h"
#include "bills/order/FeeEdit.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillHelp.h"
#include "bills/record/BillTax.h"
#include "bills/record/BillValueChecks.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "goods/line/MtlFields.h"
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
#include <QHash>
#include <cmath>
#include <limits>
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
        ApplyBillTax(ctx.AddsTax, *found);
        UpdateMtlToGrid(g, found, row, false);
        line = found;
        if (ctx.OrderType == 56) {
            // A count line takes the book stock of the counted warehouse, as
            // a picked goods does: counted as it stands until a count is typed.
            QString warehouse = ctx.Order ? ctx.Order->InCK : QString();
            if (forms::Control* c = ctx.mCtrlItems ? ctx.mCtrlItems->GetItemCtrl(QStringLiteral("InCK")) : nullptr)
                warehouse = c->Text();
            line->PDAmount = 0;
            if (const int pd = g.ColIndex(QStringLiteral("PDAmount")); pd >= g.FixedCols())
                g.SetTextMatrix(row, pd, QString());
            UpdateCKKC(g, warehouse, *line, row);
        }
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

    // C.8: the quantity as a count: the closing stock cell less the counted quantity.
    bool countedAmount()
    {
        const int qm = g.ColIndex(QStringLiteral("QMAmount"));
        if (qm > 0) {
            line->PDAmount = normalise(g);
            line->SetAmount(line->PDAmount - rt::Val(g.TextMatrix(row, qm)));
            const int a = g.ColIndex(QStringLiteral("Amount"));
            if (a > 0)
                g.SetTextMatrix(row, a, rt::NumText(line->Amount()));
        }
        return true;
    }

    bool lineAmount()
    {
        const double v = rt::Val(g.EditText());
        if (v == 0 || v == rt::Val(g.TextMatrix(row, col))) {
            // Ignored: the cell keeps the line's amount (the totals read it).
            g.SetEditText(g.TextMatrix(row, col));
            return false;
        }
        line->UpdateSumP(normalise(g));
        return true;
    }

    // Takes the edit text into the line by the column's rule; false when the
    // edit ends without the common tail.
    bool run();
};

// How an edit reads the editor's text before its field takes it.
enum class Take {
    Raw,        // as typed
    Trimmed,    // without the blanks around it; the editor shows it so
    Number,     // the number it begins with
    Normalised, // the number it begins with; the editor shows that number
};

// What a typed goods cell does, by column key: the text goes into the
// line's field of that key (goods/line/MtlFields.h) as taken, then the rule's
// own step follows; a rule with a step of its own (own) does the whole edit.
// A key without a rule only marks the line with the bill's number.
struct EditRule {
    const MtlField* field = nullptr;
    Take take = Take::Raw;
    void (*after)(GoodsEdit&, clsMtl&) = nullptr;
    bool (*own)(GoodsEdit&) = nullptr;
};

// The deal price of a stock-in bill (other than type 42) is its cost.
void dealPriceIsCost(GoodsEdit& e, clsMtl& m)
{
    if (e.ctx.InOutType == 1 && e.ctx.OrderType != 42)
        m.CostPrice = m.CJPrice();
}

const QHash<QString, EditRule>& editRules()
{
    struct Entry {
        const char* key;
        Take take;
        void (*after)(GoodsEdit&, clsMtl&) = nullptr;
        bool (*own)(GoodsEdit&) = nullptr;
        bool noField = false; // shown only: the field takes nothing
    };
    static const QHash<QString, EditRule> rules = [] {
        const auto unitParts = [](GoodsEdit&, clsMtl& m) {
            if (!m.FZUnit().isEmpty())
                m.CalcSumAmount();
        };
        const auto billCodeOf = [](GoodsEdit& e, clsMtl& m) { m.BillCode = billCode(e.ctx); };
        const Entry entries[] = {
            {"CLCode", Take::Raw, nullptr, [](GoodsEdit& e) { return e.code(); }},
            {"Amount", Take::Raw, nullptr, [](GoodsEdit& e) { return e.amount(); }},
            {"Unit", Take::Raw, nullptr, [](GoodsEdit& e) { return e.unit(); }},
            {"CodeEx", Take::Trimmed},
            {"BarCode", Take::Trimmed},
            {"UBAmount", Take::Normalised, unitParts},
            {"UAmount1", Take::Normalised, unitParts},
            {"UAmount2", Take::Normalised, unitParts},
            {"AmountExec", Take::Raw, nullptr, nullptr, true},
            {"PDAmount", Take::Raw, nullptr, [](GoodsEdit& e) { return e.countedAmount(); }},
            {"OriginPrice", Take::Normalised},
            {"CostPrice", Take::Normalised,
             [](GoodsEdit& e, clsMtl& m) {
                 if ((e.ctx.InOutType == 1 || e.ctx.InOutType == 0) && e.ctx.OrderType != 42)
                     m.SetOriginPrice(m.CostPrice);
             }},
            {"UPrice1", Take::Normalised, dealPriceIsCost},
            {"UPrice2", Take::Normalised, dealPriceIsCost},
            {"CJPrice", Take::Normalised, dealPriceIsCost},
            {"Price", Take::Normalised},
            {"Agio", Take::Normalised},
            {"Cess", Take::Normalised},
            {"JF", Take::Normalised},
            {"SumP", Take::Raw, nullptr, [](GoodsEdit& e) { return e.lineAmount(); }},
            {"MoneyType", Take::Trimmed},
            {"Color", Take::Raw, [](GoodsEdit& e, clsMtl& m) { m.ColorID = chosenCode(e.g); }},
            {"SizeEx", Take::Raw},
            {"PinPai", Take::Raw},
            {"PiHao", Take::Raw},
            {"FCode", Take::Raw},
            {"PosCode", Take::Raw},
            {"UseDate", Take::Raw, nullptr,
             [](GoodsEdit& e) {
                 e.line->UseDate = int(std::lround(rt::Val(e.g.EditText())));
                 return true;
             }},
            // A source number typed into a line without a source type gets
            // the bill type's default source type; a line taken from a
            // source bill keeps the type it came with.
            {"RelBillCode", Take::Raw,
             [](GoodsEdit& e, clsMtl& m) {
                 if (m.RelOrderType == 0 && !m.RelBillCode.trimmed().isEmpty())
                     m.RelOrderType = int(GetDftRelOrderType(e.ctx.OrderType));
             }},
            {"CusVal1", Take::Normalised},
            {"CusVal2", Take::Normalised},
            {"CusVal3", Take::Normalised},
            {"CusText1", Take::Trimmed},
            {"CusText2", Take::Trimmed,
             [](GoodsEdit&, clsMtl& m) {
                 if (SysSetting().AutoCalcCMtlAmount == 1)
                     m.SetAmount(rt::Val(m.CusText2) - rt::Val(m.CusText1) + 1);
             }},
            {"CusText3", Take::Trimmed},
            {"CusText4", Take::Trimmed},
            {"CusText5", Take::Trimmed},
            {"Remark", Take::Trimmed},
            {"Memos", Take::Trimmed},
            {"JS", Take::Number, billCodeOf},
            {"RateType", Take::Raw, nullptr,
             [](GoodsEdit& e) {
                 e.line->RateType = chosenCode(e.g);
                 return true;
             }},
        };
        QHash<QString, EditRule> map;
        for (const Entry& en : entries) {
            const MtlField* f = en.own || en.noField ? nullptr : MtlFieldByKey(QString::fromLatin1(en.key));
            Q_ASSERT(en.own || en.noField || (f && f->set));
            map.insert(QString::fromLatin1(en.key), EditRule{f, en.take, en.after, en.own});
        }
        return map;
    }();
    return rules;
}

// A number typed into a goods cell that no line can take: not finite (a
// text beyond the range of numbers), or outside what the cell's column
// stores. The refusal names the cell; empty when the text may be taken.
QString numberRefusal(const grid::GridModel& g, int row, int col)
{
    const QString key = g.ColKey(col);
    const MtlField* f = MtlFieldByKey(key);
    const bool number = f && (f->kind == FieldKind::Quantity || f->kind == FieldKind::Price ||
                              f->kind == FieldKind::Money || f->kind == FieldKind::Number);
    if (!number)
        return {};
    const QString cell = QStringLiteral("第%1行[").arg(row - g.FixedRows() + 1) + BillFieldCaption(key) +
                         QStringLiteral("]");
    double v = 0;
    try {
        v = rt::Val(g.EditText());
    } catch (const rt::Error&) {
        v = std::numeric_limits<double>::infinity();
    }
    if (!std::isfinite(v))
        return cell + QStringLiteral("的值[") + g.EditText().trimmed() + QStringLiteral("]不是有效的数字，请重新输入！");
    if (!FitsStoredNumber(key, v))
        return cell + QStringLiteral("的值[") + g.EditText().trimmed() +
               QStringLiteral("]超出数据库可以保存的范围，请重新输入！");
    return {};
}

bool GoodsEdit::run()
{
    const auto& rules = editRules();
    const auto it = rules.constFind(g.ColKey(col));
    if (it == rules.constEnd()) {
        line->BillCode = billCode(ctx);
        return true;
    }
    const EditRule& r = *it;
    if (r.own)
        return r.own(*this);
    if (r.field) {
        switch (r.take) {
        case Take::Raw:
            r.field->set(*line, g.EditText());
            break;
        case Take::Trimmed:
            r.field->set(*line, trimmed(g));
            break;
        case Take::Number:
            r.field->set(*line, rt::Val(g.EditText()));
            break;
        case Take::Normalised:
            r.field->set(*line, normalise(g));
            break;
        }
    }
    if (r.after)
        r.after(*this, *line);
    return true;
}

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
            if (const QString refused = numberRefusal(*g, row, col); !refused.isEmpty()) {
                ui::MsgBox(refused, ui::vbExclamation);
                return true;
            }
            const clsMtl before = *line;
            GoodsEdit edit{ctx, *g, row, col, line};
            bool ran = false;
            try {
                ran = edit.run();
            } catch (const rt::Error& e) {
                if (e.number() != rt::errOverflow)
                    throw;
                // A figure of the line beyond the range of numbers: the line stays as it was.
                *line = before;
                ui::MsgBox(QStringLiteral("第%1行[").arg(row - g->FixedRows() + 1) + BillFieldCaption(g->ColKey(col)) +
                               QStringLiteral("]的值[") + g->EditText().trimmed() +
                               QStringLiteral("]使金额或价格超出可以计算的范围，请重新输入！"),
                           ui::vbExclamation);
                return true;
            }
            if (!ran)
                return edit.cancel;
            // The grid stores the text only once this check is over, and the
            // totals row counts the cells: the cell shows it before the totals.
            g->SetTextMatrix(row, col, g->EditText());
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

bool LineCommitEdits(OrderContext& ctx)
{
    for (grid::GridModel* g : {ctx.grdPage, ctx.grdDetail})
        if (g && g->IsEditing() && !g->FinishEdit() && g->IsEditing())
            return false;
    return true;
}

bool LineCancelEdits(OrderContext& ctx)
{
    bool open = false;
    for (grid::GridModel* g : {ctx.grdPage, ctx.grdDetail})
        if (g && g->IsEditing()) {
            g->CancelEdit();
            open = true;
        }
    return open;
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
            ApplyBillTax(ctx.AddsTax, *line);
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
