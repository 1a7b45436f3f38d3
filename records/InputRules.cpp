/*
 * Applies the field rules of the input form: changing, validating or pressing a key in one control
 * recomputes others. The event functions lower-case the field name, choose a rule by it and write
 * through Put, which ignores fields the layout lacks, so one rule set serves many layouts. Numbers
 * pass through NumberOfText, where blank is 0 and unreadable text is no value, and a rule without
 * its numbers leaves its target alone. ValueChanged and ValidateValue do nothing until ctx.Ready
 * is set. CheckBeforeSave repeats the refusing tests over the whole form, and UpdateTotalFromGrid
 * derives the header totals from the sub-record grid.
 */
#include "records/InputRules.h"
#include "controls/Availability.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "controls/FillIns.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/ControlCollection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/InputAssets.h"
#include "records/InputEquipment.h"
#include "records/InputRulesSupport.h"
#include <QDateTime>
#include <QRegularExpression>

namespace inputrules {

namespace detail {

ControlItem* Item(const InputContext& ctx, const QString& key)
{
    return ctx.Ctrls ? ctx.Ctrls->GetItem(key) : nullptr;
}

// A missing control and an empty one both give the empty text; a caller that must tell them apart
// tests the item itself.
QString TextOf(const ControlItem* item)
{
    QString t;
    if (item)
        rt::PassOver([&] { t = item->Text(); });
    return t;
}

QString TextOf(const InputContext& ctx, const QString& key) { return TextOf(Item(ctx, key)); }

// True means the control now holds the text, whether or not it had to be written; false means
// there is no control or the write threw, which is logged.
bool Put(ControlItem* item, const QString& text)
{
    if (!item)
        return false;
    try {
        // Leaving an equal text unwritten matters for paired fields such as useyears and
        // usemonths: where a write raises another change event, the pair settles instead of
        // writing back and forth.
        if (item->Text() == text)
            return true;
        item->SetText(text);
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, QStringLiteral("SetText"), item->FieldName);
        return false;
    }
}

bool Put(const InputContext& ctx, const QString& key, const QString& text) { return Put(Item(ctx, key), text); }

// Test the optional itself, not its value: blank gives 0, which is a valid number, while "abc" or
// "1,000" gives no value.
std::optional<double> NumberOfText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    if (!IsWholeNumber(text))
        return std::nullopt;
    return text.trimmed().toDouble();
}

std::optional<double> NumberOf(const InputContext& ctx, const QString& key)
{
    const ControlItem* it = Item(ctx, key);
    // A field the layout lacks counts as 0, so a sum still works on a form that has only one of
    // its parts.
    if (!it)
        return 0.0;
    return NumberOfText(TextOf(it));
}

std::optional<QDate> DateOf(const ControlItem* item)
{
    if (!item)
        return std::nullopt;
    // For a date picker only its own value counts; the text is parsed just for controls without
    // one.
    if (item->dtp) {
        if (item->dtp->IsNull() || !item->dtp->DateTime().isValid())
            return std::nullopt;
        return item->dtp->DateTime().date();
    }
    const QString t = TextOf(item).trimmed();
    if (t.isEmpty() || !rt::IsDate(t))
        return std::nullopt;
    // IsDate has accepted the text already, but a conversion that still throws is turned into no
    // date.
    try {
        return rt::CDate(t).date();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QDate> DateOf(const InputContext& ctx, const QString& key) { return DateOf(Item(ctx, key)); }

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString UserName() { return LoginUser().UserName; }

bool PlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Returns the ID stored with the selected entry, not its position. No value comes back when the
// control is no drop-down or nothing is selected.
std::optional<int> ChosenID(const ControlItem* item)
{
    if (!item || !item->cmbBox)
        return std::nullopt;
    const int i = item->cmbBox->ListIndex();
    if (i < 0 || i >= item->cmbBox->ListCount())
        return std::nullopt;
    return item->cmbBox->ItemData(i);
}

// Selects the first entry with the ID; when none has it, the present selection stays and the
// result is false.
bool ChooseID(ControlItem* item, long id)
{
    if (!item || !item->cmbBox)
        return false;
    for (int i = 0; i < item->cmbBox->ListCount(); ++i)
        if (item->cmbBox->ItemData(i) == id) {
            item->cmbBox->SetListIndex(i);
            return true;
        }
    return false;
}

bool EquipmentOwner(const InputContext& ctx)
{
    // runningHours dereferences ctx.Conn after this test alone, so the connection check has to
    // stay here.
    if (ctx.OwnerID <= 0 || !ctx.Conn)
        return false;
    return ctx.TableGroup.compare(QLatin1String("EquipMent"), Qt::CaseInsensitive) == 0 ||
           AssetRules().IsAssetSheet(ctx.GridType);
}

}  // namespace detail

using namespace detail;

namespace {

// Log entries of both ValueChanged and ValidateValue carry this name.
const QString kChangeProc = QStringLiteral("mCtrlItems_Validate");

QString num(double v) { return rt::NumText(v); }

// The caption of a field as its label shows it ("*" of a required field left out), else its key.
QString captionOf(const InputContext& ctx, const ControlItem& item)
{
    const ControlItem* label = ctx.Ctrls ? ctx.Ctrls->GetLableItem(item.FieldName) : nullptr;
    QString c = label ? TextOf(label) : QString();
    c.remove(u'*');
    c = c.trimmed();
    return c.isEmpty() ? item.FieldName : c;
}

QString notNumberText(const InputContext& ctx, const ControlItem& item)
{
    return QStringLiteral("【%1】请输入数字！").arg(captionOf(ctx, item));
}

// a + b into target, when the target is on the form and both are numbers.
void sumInto(InputContext& ctx, const QString& target, const QString& a, const QString& b, double sign = 1)
{
    // Without the target there is nothing to compute. With sign -1 the second value is subtracted:
    // 100 and 30 give 70.
    ControlItem* t = Item(ctx, target);
    if (!t)
        return;
    // If either text is no number, the target keeps its former value.
    const auto x = NumberOf(ctx, a), y = NumberOf(ctx, b);
    if (x && y)
        Put(t, num(*x + sign * *y));
}

// The days from one date field to another (negative when the second is earlier).
void dayCount(InputContext& ctx, const QString& from, const QString& to)
{
    // Both date pairs, begin/end and jhkgdate/jhwgdate, write this one field, so the pair changed
    // last decides it. January 1 to January 31 gives 30: the first day is not counted.
    ControlItem* target = Item(ctx, QStringLiteral("GCDays"));
    if (!target)
        return;
    const auto a = DateOf(ctx, from), b = DateOf(ctx, to);
    if (a && b)
        Put(target, num(double(a->daysTo(*b))));
}

void addToDate(InputContext& ctx, ControlItem& from, const QString& target, int months)
{
    ControlItem* t = Item(ctx, target);
    if (!t)
        return;
    // addMonths keeps to the end of shorter months: November 30 plus 3 months is the last day of
    // February.
    if (const auto d = DateOf(&from))
        Put(t, DateText(d->addMonths(months)));
}


// The payment plan chosen in SFKName: planned, already received and still open after this receipt.
void paymentPlan(InputContext& ctx)
{
    ControlItem* ys = Item(ctx, QStringLiteral("YSMoney"));
    ControlItem* yi = Item(ctx, QStringLiteral("YiShouMoney"));
    ControlItem* wsf = Item(ctx, QStringLiteral("WSFMoney"));
    const auto fail = [&](const QString& why) {
        WriteErrorLog(kLog, kChangeProc, QStringLiteral("ssmoney"), why);
    };
    if (!ys || !yi || !wsf)
        return;  // a form without the plan fields has no plan to refresh
    // The plan is found by the ID stored with the drop-down entry, so text without a selected
    // entry finds none.
    const std::optional<int> plan = ChosenID(Item(ctx, QStringLiteral("SFKName")));
    if (!plan)
        return fail(QStringLiteral("no payment plan chosen"));
    if (!ctx.Conn)
        return fail(QStringLiteral("no connection"));
    db::RecordsetPtr rs = ctx.Conn->OpenRecordset(QStringLiteral("Select * From HT_SFJH Where ID=?"), {*plan});
    if (!rs)
        return fail(ctx.Conn->LastError());
    if (rs->Eof())
        return fail(QStringLiteral("payment plan %1 not found").arg(*plan));
    const QString planned = rs->HasField(QStringLiteral("YSMoney")) ? rs->Text(QStringLiteral("YSMoney")) : QString();
    const QString received = rs->HasField(QStringLiteral("YiShouMoney")) ? rs->Text(QStringLiteral("YiShouMoney")) : QString();
    // Stricter than NumberOfText: a blank YSMoney in the plan is logged as no number and nothing
    // is written.
    if (!IsWholeNumber(planned))
        return fail(QStringLiteral("the plan's YSMoney is no number"));
    Put(ys, num(planned.trimmed().toDouble()));
    // The planned amount is already on the form at this point, so a bad received amount leaves
    // that field updated and the open amount as it was.
    if (!IsWholeNumber(received))
        return fail(QStringLiteral("the plan's YiShouMoney is no number"));
    Put(yi, rt::NumText(received.trimmed().toDouble()));
    // Reads the two fields back after they were written, so the order matters. Planned 1000,
    // received 400 and a receipt of 100 leave 500 open.
    const auto a = NumberOfText(TextOf(ys)), b = NumberOfText(TextOf(yi)), c = NumberOf(ctx, QStringLiteral("ssmoney"));
    if (a && b && c)
        Put(wsf, num(*a - *b - *c));
}

void rateAmount(InputContext& ctx, ControlItem& rateItem)
{
    ControlItem* target = Item(ctx, QStringLiteral("bzmoney"));
    if (!target)
        return;
    const QString rateText = TextOf(&rateItem);
    // A blank rate ends quietly and keeps the old amount; only text that is no number is logged.
    if (!IsWholeNumber(rateText)) {
        if (!rateText.trimmed().isEmpty())
            WriteErrorLog(kLog, kChangeProc, QStringLiteral("bzrate"), QStringLiteral("the rate is no number"));
        return;
    }
    const auto auth = NumberOf(ctx, QStringLiteral("authmoney"));
    const auto total = NumberOf(ctx, QStringLiteral("totalprice"));
    if (!auth || !total)
        return;
    // The approved amount counts once it is above 0, else the total price. With authmoney 0,
    // totalprice 2000 and a rate of 5 the result is 100.
    const double base = *auth > 0 ? *auth : *total;
    Put(target, num(base * rateText.trimmed().toDouble() / 100));
}

// The running hours of the equipment: its other running records plus this one's period.
void runningHours(InputContext& ctx, ControlItem& periodItem)
{
    ControlItem* target = Item(ctx, QStringLiteral("LJYZHours"));
    if (!target || !EquipmentOwner(ctx))
        return;
    const auto period = NumberOfText(TextOf(&periodItem));
    if (!period)
        return;
    const QDate today = rt::Now().date();
    std::optional<double> hours;
    // On a change (Oper 3) the record's own stored hours are left out, because its period is added
    // below and would count twice. Other records of 100 hours and a period of 8 give 108.
    const Result r = InputEquipmentServices().CalcEquipTJ(*ctx.Conn, QStringLiteral("ljyzhours"), ctx.OwnerID, today.year(),
                                                     today.month(), ctx.Oper == 3 ? ctx.RecordID : 0, hours);
    if (!r) {
        WriteErrorLog(kLog, kChangeProc, QStringLiteral("period"), r.reason);
        return;
    }
    // Empty when the service has nothing to give, as with the fallback service; the field then
    // keeps its value.
    if (hours)
        Put(target, num(*hours + *period));
}

}  // namespace

void ValueChanged(InputContext& ctx, ControlItem& item)
{
    // Values set while the form is being filled neither mark it changed nor start a computation.
    if (!ctx.Ready)
        return;
    ctx.Changed = true;
    const QString key = item.FieldName.toLower();
    try {
        if (item.ControlType == ctlDTPicker) {
            // The birthday rule adds 720 months when sex reads "男" and 600 otherwise, so an empty
            // sex takes the 600. It reads sex only when the birthday changes; a later change of
            // sex does not recompute the date.
            if (key == u"begindate" || key == u"enddate")
                dayCount(ctx, QStringLiteral("begindate"), QStringLiteral("enddate"));
            else if (key == u"jhkgdate" || key == u"jhwgdate")
                dayCount(ctx, QStringLiteral("jhkgdate"), QStringLiteral("jhwgdate"));
            else if (key == u"rzdate")
                addToDate(ctx, item, QStringLiteral("syenddate"), 3);
            else if (key == u"birthday")
                addToDate(ctx, item, QStringLiteral("txdate"),
                          TextOf(ctx, QStringLiteral("sex")).trimmed() == u"男" ? 60 * 12 : 50 * 12);
            else if (key == u"datel" && ctx.Ctrls)
                UpdateDateNByPeriod(*ctx.Ctrls);
            // Date pickers end here whether or not a rule matched; the rules below are for text
            // boxes.
            return;
        }
        if (item.ControlType != ctlTextBox)
            return;
        // The two fields mirror each other: 1.5 years gives 18 months, and 18 months gives 1.5
        // years. Text that is no number leaves the other side alone.
        if (key == u"useyears") {
            if (ControlItem* t = Item(ctx, QStringLiteral("usemonths")))
                if (const auto v = NumberOfText(TextOf(&item)))
                    Put(t, num(*v * 12));
        } else if (key == u"usemonths") {
            if (ControlItem* t = Item(ctx, QStringLiteral("useyears")))
                if (const auto v = NumberOfText(TextOf(&item)))
                    Put(t, num(*v / 12));
        } else if (key == u"period") {
            if (ctx.Ctrls)
                UpdateDateNByPeriod(*ctx.Ctrls);
        } else if (key == u"ssmoney1" || key == u"ssmoney2") {
            sumInto(ctx, QStringLiteral("ssmoney"), QStringLiteral("ssmoney1"), QStringLiteral("ssmoney2"));
        } else if (key == u"ysmoney1" || key == u"ysmoney2") {
            sumInto(ctx, QStringLiteral("ysmoney"), QStringLiteral("ysmoney1"), QStringLiteral("ysmoney2"));
        } else if (key == u"rkmoney" || key == u"yufumoney") {
            // The payable amount is rkmoney less the prepayment, hence the sign of -1.
            sumInto(ctx, QStringLiteral("YINFUMoney"), QStringLiteral("rkmoney"), QStringLiteral("YUFUMoney"), -1);
        } else if (key == u"bzrate") {
            rateAmount(ctx, item);
        } else if (key == u"ssmoney") {
            paymentPlan(ctx);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, kChangeProc, item.FieldName);
    }
}

// Returns false only after a message has been shown, so the caller need not show another.
bool ValidateValue(InputContext& ctx, ControlItem& item)
{
    if (!ctx.Ready)
        return true;
    ctx.Changed = true;
    if (item.ControlType != ctlTextBox)
        return true;
    const QString key = item.FieldName.toLower();
    const QString text = TextOf(&item);
    // DateType 1 marks a text box that takes numbers; a blank one passes.
    if (item.DateType == 1 && !text.trimmed().isEmpty() && !IsWholeNumber(text)) {
        ui::MsgBox(notNumberText(ctx, item), ui::vbExclamation);
        return false;
    }
    try {
        if (key == u"jfprice") {
            ControlItem* t = Item(ctx, QStringLiteral("JFValue"));
            // JFValue follows the price only when the owner's recordset has at least one row.
            if (t && ctx.Owner && ctx.Owner->RecordCount() > 0)
                if (const auto v = NumberOfText(text))
                    Put(t, num(*v));
        } else if (key == u"perexec") {
            // A blank progress counts as 0 and passes, as do 0 and 100 themselves; 100.5 is
            // refused.
            const auto v = NumberOfText(text);
            if (!v || *v < 0 || *v > 100) {
                ui::MsgBox(QStringLiteral("进度描述在0到100之间，请正确输入！"), ui::vbOKOnly);
                return false;
            }
        } else if (key == u"debitmoney" || key == u"creditmoney") {
            // A voucher line is a debit or a credit: an amount on one side
            // empties the other; an empty side passed through leaves it.
            if (!text.trimmed().isEmpty())
                Put(ctx, key == u"debitmoney" ? QStringLiteral("creditmoney") : QStringLiteral("debitmoney"), QString());
        } else if (key == u"period") {
            // Done on validation and not in ValueChanged, so the equipment service is not asked at
            // every change of the text.
            runningHours(ctx, item);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kLog, kChangeProc, item.FieldName);
    }
    // An exception in a rule has been logged by now and does not refuse the value.
    return true;
}

Result CheckBeforeSave(InputContext& ctx)
{
    if (!ctx.Ctrls)
        return Result::Ok();
    // Covers values that were loaded or set by code and did not pass through ValidateValue. The
    // first failing field ends the check, and its message goes back in the result instead of being
    // shown here.
    for (ControlItem* it : ctx.Ctrls->Items()) {
        if (!it || it->ControlType != ctlTextBox)
            continue;
        const QString text = TextOf(it);
        if (it->DateType == 1 && !text.trimmed().isEmpty() && !IsWholeNumber(text))
            return Result::Fail(notNumberText(ctx, *it));
        if (it->FieldName.compare(QLatin1String("perexec"), Qt::CaseInsensitive) == 0) {
            const auto v = NumberOfText(text);
            if (!v || *v < 0 || *v > 100)
                return Result::Fail(QStringLiteral("进度描述在0到100之间，请正确输入！"));
        }
    }
    return Result::Ok();
}

// keyAscii is both input and output: setting it to 0 drops the key. Enter runs the look-up or
// computation of the field; the character filters at the end apply to every key, Enter included.
void KeyPressed(InputContext& ctx, ControlItem& item, int& keyAscii)
{
    const QString key = item.FieldName.toLower();
    if (keyAscii == 13) {
        bool moveOn = true;
        try {
            // The empty branch keeps Enter in this field away from the look-up in the last branch;
            // the focus still moves on.
            if (key == u"customercode") {
            } else if (key == u"empcode") {
                if (ctx.Ctrls)
                    UpdateEmpByCode(*ctx.Ctrls, TextOf(&item));
            } else if (key == u"amount" || key == u"price") {
                // The same product goes into both fields: 3 times 2.5 puts 7.5 into sump and
                // OriginValue, whichever the layout has.
                const auto a = NumberOf(ctx, QStringLiteral("amount")), p = NumberOf(ctx, QStringLiteral("price"));
                if (a && p) {
                    Put(ctx, QStringLiteral("sump"), num(*a * *p));
                    Put(ctx, QStringLiteral("OriginValue"), num(*a * *p));
                }
            } else if (key == u"bqdays" || key == u"bqprice" || key == u"cqprice1" || key == u"cqprice2" ||
                       key == u"cqamount1" || key == u"cqamount2" || key == u"sykk" || key == u"jcf") {
                const auto product = [&](const QString& target, const QString& a, const QString& b) {
                    const auto x = NumberOf(ctx, a), y = NumberOf(ctx, b);
                    if (x && y)
                        Put(ctx, target, num(*x * *y));
                };
                // The three products are written before the total is formed, because the loop
                // below reads them back from the form.
                product(QStringLiteral("bqsump"), QStringLiteral("bqdays"), QStringLiteral("bqprice"));
                product(QStringLiteral("cqje1"), QStringLiteral("cqamount1"), QStringLiteral("cqprice1"));
                product(QStringLiteral("cqje2"), QStringLiteral("cqamount2"), QStringLiteral("cqprice2"));
                if (ControlItem* total = Item(ctx, QStringLiteral("sumjs"))) {
                    double sum = 0;
                    bool all = true;
                    // One text that is no number stops the total from being written, while a field
                    // the layout lacks adds 0. With 100, 20, 0, 5 and 10 the total is 135.
                    for (const char* k : {"bqsump", "cqje1", "cqje2", "sykk", "jcf"}) {
                        const auto v = NumberOf(ctx, QString::fromLatin1(k));
                        all = all && v.has_value();
                        sum += v.value_or(0);
                    }
                    if (all)
                        Put(total, num(sum));
                }
            } else {
                // The control engine's look-up moves the focus itself where it does.
                moveOn = key != u"empman" && key != u"vender";
                if (ctx.Ctrls)
                    CtrlItems_KeyPress(ctx.Ctrls, &item, keyAscii);
            }
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(kLog, QStringLiteral("mCtrlItems_KeyPress"), item.FieldName);
        }
        // Runs even after a look-up that threw, so an error does not hold the focus in the field.
        if (moveOn && ctx.Form)
            rt::PassOver([&] { forms::FocusNext(*ctx.Form); });
    }
    // Judges single characters only: "1-2" can be typed and is refused later by ValidateValue.
    // Enter is neither digit, point nor minus, so it is cleared to 0 here after its work is done.
    if (item.ControlType == ctlTextBox && item.DateType == 1 && keyAscii != 8) {
        const bool digit = keyAscii >= '0' && keyAscii <= '9';
        if (!digit && keyAscii != '.' && keyAscii != '-')
            keyAscii = 0;
    }
    // Once the text has four characters a further one is dropped; backspace (8) still works.
    if (key == u"period" && keyAscii != 8 && keyAscii != 0 && TextOf(&item).size() >= 4)
        keyAscii = 0;
}

void KeyReleased(InputContext& ctx, ControlItem& item, int, int)
{
    // The reverse of the amount times price rule: typing the sum derives the unit price.
    if (item.FieldName.compare(QLatin1String("sump"), Qt::CaseInsensitive) != 0)
        return;
    ControlItem* price = Item(ctx, QStringLiteral("price"));
    const auto sum = NumberOfText(TextOf(&item));
    // A missing or blank amount counts as 0 and leaves the price alone, which also avoids the
    // division by zero. A sum of 10 over an amount of 3 gives 3.33.
    const auto amount = NumberOf(ctx, QStringLiteral("amount"));
    if (price && sum && amount && *amount != 0)
        Put(price, num(rt::Round(*sum / *amount, 2)));
}

void UpdateTotalFromGrid(InputContext& ctx)
{
    grid::GridModel* g = ctx.SubGrid;
    // No grid or no such column gives 0, and so does a cell that is no number, so one bad cell
    // does not stop the total. Fixed rows are headings and are skipped.
    const auto colSum = [&](const char* key) {
        double s = 0;
        if (!g)
            return s;
        const int c = g->ColIndex(QString::fromLatin1(key));
        if (c < 0)
            return s;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            s += NumberOfText(g->TextMatrix(r, c)).value_or(0);
        return s;
    };
    const double sumP = colSum("SumP");
    // These five are overwritten even without a grid, each then with 0.
    Put(ctx, QStringLiteral("TotalPrice"), num(sumP));
    Put(ctx, QStringLiteral("TotalAmount"), num(colSum("Amount")));
    Put(ctx, QStringLiteral("TotalPriceEx"), num(colSum("SumPrice")));
    Put(ctx, QStringLiteral("TotalAmountEx"), num(colSum("AmountEx")));
    Put(ctx, QStringLiteral("TotalPriceBJ"), num(colSum("BJMoney")));
    // Emptied before the split is chosen, so a changed source or type leaves no amount behind in
    // the fields it used before.
    for (const char* k : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21", "TotalPrice22"})
        Put(ctx, QString::fromLatin1(k), QString());
    // A form without the JFFrom field takes its split from the grid's own SumP1 and SumP2 columns.
    if (!Item(ctx, QStringLiteral("JFFrom"))) {
        Put(ctx, QStringLiteral("TotalPrice1"), num(colSum("SumP1")));
        Put(ctx, QStringLiteral("TotalPrice2"), num(colSum("SumP2")));
        return;
    }
    const QString from = TextOf(ctx, QStringLiteral("JFFrom")).trimmed();
    // Any other LYType, an empty or missing one included, goes to the second part field.
    const bool army = TextOf(ctx, QStringLiteral("LYType")).trimmed() == u"供应部队";
    QString whole, part;
    if (from == u"上级调拨") {
        whole = QStringLiteral("TotalPrice1");
        part = army ? QStringLiteral("TotalPrice11") : QStringLiteral("TotalPrice12");
    } else if (from == u"本级自筹") {
        whole = QStringLiteral("TotalPrice2");
        part = army ? QStringLiteral("TotalPrice21") : QStringLiteral("TotalPrice22");
    } else {
        // With another source, or none chosen, the six split fields stay empty.
        return;
    }
    // The full sum goes into both the source's total and its part. For "上级调拨" with "供应部队" and a
    // sum of 500, TotalPrice1 and TotalPrice11 show 500 and the other four stay empty.
    Put(ctx, whole, num(sumP));
    Put(ctx, part, num(sumP));
}

bool IsWholeNumber(const QString& text)
{
    // Decimals pass: "-3.5", "5." and ".5" match, with blanks around them allowed. A plus sign, an
    // exponent, a thousands comma and blank text do not, so callers that accept blank test for it
    // first.
    static const QRegularExpression re(QStringLiteral("^\\s*-?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

}  // namespace inputrules
