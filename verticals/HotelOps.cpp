/*
 * Runs the operations on a stay: opening, reserving, deposits, check-out, merging, room change and
 * expenses. SaveOrderEx copies the working record, builds a Run and lets it choose the operation
 * by MsgID. The operation checks and edits the working record, compares it with the caller's
 * record, and hands its database steps to persist, which runs them around SavePropEx in one
 * transaction. Questions and warnings come before that transaction or after it, not inside it. A
 * refusal by the user or a rule sets the outcome's refused mark; a database error comes back as a
 * failure with its reason.
 */
#include "verticals/HotelOps.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "security/CardPin.h"
#include "security/Permissions.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelDeposit.h"
#include "verticals/HotelSql.h"
#include "verticals/HotelTexts.h"
#include "verticals/clsHotel.h"
#include <functional>

QString HotelNumText(double v) { return rt::NumText(v); }

// A softID in the list wins over the order type. Otherwise the hundreds of the order type decide:
// 2405 gives 24, while 2301 gives 23, which is not accepted, so softID comes back unchanged.
long HotelKindOf(long softID, long orderType)
{
    switch (softID) {
    case 21: case 22: case 24: case 26: case 27: case 28: case 29: case 32:
        return softID;
    default:
        break;
    }
    // Must precede the division below, which would turn 2209 into 22.
    if (orderType == 2209)
        return 21; // the quick bill of the hotel rooms
    const long column = orderType / 100;
    return column == 21 || column == 22 || column == 24 || column == 26 ? column : softID;
}

namespace {

// Holds the one installed prompt of the process, created at first use. While it is empty,
// askCardPwd falls back to the plain input box.
CardPwdPrompt& installedPrompt()
{
    static CardPwdPrompt prompt;
    return prompt;
}

bool askCardPwd(const QString& prompt, QString* typed)
{
    if (const CardPwdPrompt& p = installedPrompt())
        return p(prompt, typed);
    bool ok = false;
    *typed = ui::Ui().InputBox(prompt, QStringLiteral("请输入密码"), {}, &ok);
    return ok;
}

// The card's row: its state, balance and stored password.
struct CardRow {
    bool found = false;
    QString useFlag, pwd;
    double balance = 0;
};

// An unknown card is not a failure: the result is Ok with found false, and cardRefusal words the
// refusal. A failed result means that the query itself did not work.
Result readCard(db::Connection& c, const QString& cardNo, CardRow& card)
{
    db::RecordsetPtr rs;
    if (Result r = hotelsql::Open(c, QStringLiteral("Select UseFlag, TotalJE, Pwd From Member Where Code = ?"), {cardNo}, rs);
        !r)
        return r;
    card = {};
    if (rs->Eof())
        return Result::Ok();
    card.found = true;
    card.useFlag = rs->Text(QStringLiteral("UseFlag"));
    card.balance = rt::Val(rs->Text(QStringLiteral("TotalJE")));
    card.pwd = rs->Text(QStringLiteral("Pwd"));
    return Result::Ok();
}

// The warning that refuses the card for that total, or empty.
QString cardRefusal(const CardRow& card, const QString& cardNo, double total)
{
    // The order matters, as the state and balance of a card that was not found are only defaults.
    // The total may use up the balance exactly: 100 on a balance of 100 passes, 100.5 does not.
    if (!card.found)
        return QStringLiteral("编号") + cardNo + QStringLiteral("不存在，请重新输入!");
    if (card.useFlag != QStringLiteral("可用"))
        return QStringLiteral("卡片处于不可用状态，不能结账！");
    if (total > card.balance)
        return QStringLiteral("卡内余额为[") + HotelNumText(card.balance) + QStringLiteral("]<当前消费金额[") +
               HotelNumText(total) + QStringLiteral("]");
    return {};
}

} // namespace

CardPwdPrompt InstallCardPwdPrompt(CardPwdPrompt prompt)
{
    // The previous prompt goes back to the caller, who can install it again later. The moved-from
    // object is assigned at once, so it is not used in between.
    CardPwdPrompt before = std::move(installedPrompt());
    installedPrompt() = std::move(prompt);
    return before;
}

// Returns true at once for any pay mode but the stored-value card. When it returns false, a filled
// failure means a database error the user has not seen; an empty one means that a warning was
// shown or the password box was cancelled.
bool IsCanJZ(db::Connection& c, const clsHotel& working, QString* failure)
{
    if (working.SKMode != QStringView(kCardPayMode))
        return true;
    const QString cardNo = working.CustomerCode;
    if (cardNo.isEmpty()) {
        ui::MsgBox(QStringLiteral("储值卡扣除时，卡号不能为空！"), ui::vbExclamation);
        return false;
    }
    CardRow card;
    if (Result r = readCard(c, cardNo, card); !r) {
        if (failure)
            *failure = r.reason;
        return false;
    }
    // The card's state and balance are judged before the password, so nobody types one for a card
    // that is refused anyway.
    if (const QString refusal = cardRefusal(card, cardNo, working.TotalPrice); !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation);
        return false;
    }
    // A card with no stored password passes here without a question.
    if (card.pwd.isEmpty())
        return true;
    QString typed;
    if (!askCardPwd(QStringLiteral("输入正确的密码才能从储值卡扣除！"), &typed))
        return false;
    if (!CardPinMatches(card.pwd, typed)) {
        ui::MsgBox(QStringLiteral("密码不正确，请重新输入,无法结账!"), ui::vbExclamation);
        return false;
    }
    return true;
}

// Belongs inside the charging transaction, since the lock lasts no longer than that. The card is
// read after the lock is taken, so the balance compared is one that no other check-out can change
// before the commit. A refusal fills both the result's reason and *refusal, which lets the caller
// tell it from a database error.
Result HoldCardForCharge(db::Connection& c, const QString& cardNo, double total, QString* refusal)
{
    // The no-op update takes the row's write lock until the transaction ends.
    if (Result r = hotelsql::Exec(c, QStringLiteral("Update Member Set UseFlag = UseFlag Where Code = ?"), {cardNo}); !r)
        return r;
    CardRow card;
    if (Result r = readCard(c, cardNo, card); !r)
        return r;
    const QString why = cardRefusal(card, cardNo, total);
    if (why.isEmpty())
        return Result::Ok();
    if (refusal)
        *refusal = why;
    return Result::Fail(why);
}

namespace {

bool ask(const QString& text) { return ui::MsgBox(text, ui::vbYesNo + ui::vbQuestion) == ui::vbYes; }
void warn(const QString& text) { ui::MsgBox(text, ui::vbExclamation); }

// The stay header rows of the bill code get the working record (their own ID kept).
Result rewriteStayHeader(db::Connection& c, clsHotel& working)
{
    db::RecordsetPtr rs;
    if (Result r = hotelsql::Open(c, QStringLiteral("Select * From Hotel_BKKD Where BillCode = ?"), {working.BillCode}, rs);
        !r)
        return r;
    // A bill code without a header row has nothing to rewrite and counts as success, so the save
    // goes on.
    if (rs->Eof())
        return Result::Ok();
    // Serial writes the working record into the row, its ID included, so the row's own ID is kept
    // aside and put back before storing.
    const QVariant id = rs->Value(QStringLiteral("ID"));
    working.Serial(false, *rs);
    rs->SetValue(QStringLiteral("ID"), id);
    return hotelsql::Store(c, *rs, QStringLiteral("Hotel_BKKD"));
}

// A price or discount edited on the stay bills its room from now on: the
// running room line of the stay's own resource takes them (the time billed
// follows), and the stay's totals are recomputed. A stopped line keeps what
// it billed.
Result repriceRoomLine(db::Connection& c, const QString& lineTable, clsHotel& working, const clsHotel& before)
{
    // With both values unchanged neither the line nor the totals are touched, so an edit of other
    // fields leaves the billing alone.
    if (working.Price == before.Price && working.Agio == before.Agio)
        return Result::Ok();
    const QString table = lineTable.isEmpty() ? QStringLiteral("Hotel_XFMX") : lineTable;
    // A table name cannot be a bound parameter and goes into the statement as text, so it must
    // pass this check first.
    if (!hotelsql::SafeName(table))
        return Result::Fail(QStringLiteral("消费明细表名称无效：") + table);
    // StopJS=0 limits the change to the line still running, and CLCode to the stay's own resource.
    // Price and CJPrice both take the edited price, and a discount of 0 is stored as 1, meaning
    // none.
    if (Result r = hotelsql::Exec(c,
                                  QStringLiteral("Update %1 Set Agio=?, CJPrice=?, Price=? Where BillCode=? And CLCode=? "
                                                 "And MtlType=6 And StopJS=0")
                                      .arg(table),
                                  {working.Agio == 0 ? 1.0 : working.Agio, working.Price, working.Price,
                                   working.BillCode, working.Code});
        !r)
        return r;
    return CalcHotel(c, working.BillCode, nullptr);
}

// The receipt of an expense: saved again it replaces its earlier row.
Result writeExpenseReceipt(db::Connection& c, clsHotel& working)
{
    // Delete and insert both run within the transaction of persist, so a failed insert also keeps
    // the earlier receipt.
    if (Result r = hotelsql::Exec(c, QStringLiteral("Delete From Hotel_SFB Where BillCode = ?"), {working.BillCode}); !r)
        return r;
    db::RecordsetPtr rs;
    // The condition matches no row: the recordset is opened only for its columns, and AddNew
    // supplies the row to fill.
    if (Result r = hotelsql::Open(c, QStringLiteral("Select * From Hotel_SFB Where 1=-1"), {}, rs); !r)
        return r;
    rs->AddNew();
    working.Serial(false, *rs);
    return hotelsql::Store(c, *rs, QStringLiteral("Hotel_SFB"));
}

// One run of one operation. The members are references, so edits to w reach the request's working
// record directly, while o serves as the state to compare with. The object must not outlive the
// call that made it.
struct Run {
    db::Connection& c;
    HotelOpRequest& req;
    HotelOpOutcome& out;
    clsHotel& w;        // working
    const clsHotel& o;  // caller's (the state before the operation)

    // The failure carries no reason, as the user has answered a question or seen a warning
    // already. Callers tell this case from an error by out.refused.
    Result refuse()
    {
        out.refused = true;
        return Result::Fail();
    }
    Result refuse(const QString& warning)
    {
        warn(warning);
        return refuse();
    }

    // The preparations and the persistence in one transaction (SaveOrderEx
    // puts the working record back when it fails).
    Result persist(const std::function<Result()>& prepare = {}, const std::function<Result()>& after = {})
    {
        // The save receives the caller's record through req.save and may change it, so a copy is
        // kept to undo that when a step or the commit fails. The working record is left to
        // SaveOrderEx.
        const clsHotelPtr callerBefore = o.Clone();
        Result r;
        {
            db::Transaction t(c);
            // Each step runs only if the ones before it succeeded: prepare, the save, after, then
            // the commit. A failure at any point skips the rest, and its reason is what the caller
            // gets.
            if (prepare)
                r = prepare();
            if (r)
                r = SavePropEx(c, req.save);
            if (r && after)
                r = after();
            if (r && !t.Commit())
                r = Result::Fail(c.LastError().isEmpty() ? QStringLiteral("事务提交失败") : c.LastError());
        }
        if (!r)
            const_cast<clsHotel&>(o) = *callerBefore;
        return r;
    }

    Result open()
    {
        // Kind 21 is a hotel stay in itself; other kinds become one through HotelRoomFlag. That
        // flag also keeps kind 29 out of the RelOper choice below.
        const int kind = req.save.SoftID;
        if (kind == 21 || req.save.HotelRoomFlag != 0)
            w.IsHotel = 1;
        w.FlagF = 2;
        w.RZState = QStringLiteral("正在消费");
        if (kind == 22 || kind == 24 || (kind == 29 && req.save.HotelRoomFlag == 0)) {
            out.RelOper = req.RelOperBox;
            // The choice is remembered under a key of its own for each operation, and before the
            // save, so it is kept even when the save fails.
            SaveRegSetting(QStringLiteral("chkRelOper") + QString::number(hoOpen), out.RelOper);
        }
        return persist();
    }

    Result checkOut()
    {
        // The end time is set before the checks. If one of them refuses, SaveOrderEx puts the old
        // value back.
        w.EndDate = HotelDateText(rt::Now());
        out.RelOper = req.RelOperBox;
        SaveRegSetting(QStringLiteral("chkRelOper") + QString::number(hoCheckOut), out.RelOper);
        if (w.TotalPrice < w.MinConsume &&
            !ask(QStringLiteral("当前消费小于最低消费[") + HotelNumText(w.MinConsume) + QStringLiteral("]，是否确定结账？")))
            return refuse();
        const bool freeOrReturn = w.JSState == QStringLiteral("退单") || w.JSState == QStringLiteral("免费");
        if (freeOrReturn && w.Remark.trimmed().isEmpty())
            return refuse(QStringLiteral("请在备注处输入免费或退单的原因!"));
        // Settles the pay mode before the card check reads it. A normal settlement without a mode
        // becomes cash; a free or returned stay takes its state as the mode, whatever mode was
        // chosen before.
        if ((w.JSState.isEmpty() || w.JSState == QStringLiteral("已结账")) && w.SKMode.isEmpty())
            w.SKMode = QStringLiteral("现金");
        else if (freeOrReturn)
            w.SKMode = w.JSState;
        if (w.JSState == QStringLiteral("挂账")) {
            if (!(req.GZMoneyText > 0))
                return refuse(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"));
            w.GZMoney = req.GZMoneyText;
        }
        // The amount put on account covers a shortfall: with GetZLMoney() at -30, an amount of 30
        // gives 0 and passes, while 29 gives -1 and is refused.
        if (req.GZMoneyText + w.GetZLMoney() < 0)
            return refuse(QStringLiteral("付款金额不足!"));
        // A signed amount needs a user who may authorise it, with his password.
        if (w.QDMoney != 0) {
            if (req.SignUser.trimmed().isEmpty())
                return refuse(QStringLiteral("签单需要授权人：请输入签单人的用户名和密码！"));
            // Two different outcomes: a false return ends the check-out without a further warning,
            // while a completed check without the right names the user in one.
            bool granted = false;
            if (!CheckUserPwdPerm(req.SignUser.trimmed(), req.SignPwd, HotelSignPermObject, 1, &granted))
                return refuse();
            if (!granted)
                return refuse(QStringLiteral("用户") + req.SignUser.trimmed() + QStringLiteral("没有签单的权限！"));
        }
        QString failure;
        // Only a database error leaves a text in failure, and it is passed on as an error without
        // the refused mark.
        if (!IsCanJZ(c, w, &failure))
            return failure.isEmpty() ? refuse() : Result::Fail(failure);
        if (w.SKMode != QStringView(kCardPayMode))
            return persist();
        // The card is checked again and charged in the check-out's own
        // transaction: a check-out of the same card running at the same time
        // waits for this one and then sees the balance it left.
        const QString card = w.CustomerCode;
        QString cardRefused;
        // The hold comes first and the member's totals last, because they are recomputed from the
        // receipts and must include the one this save writes. If that fails, the check-out is not
        // committed either.
        const Result r = persist([&] { return HoldCardForCharge(c, card, w.TotalPrice, &cardRefused); },
                                 [&] { return UpdateMemTotalByCode(c, QStringLiteral("hotel_sfb"), card); });
        // The warning waits until persist has returned, so no message box stays open while the
        // card's row is locked.
        if (!r && !cardRefused.isEmpty())
            return refuse(cardRefused);
        return r;
    }

    Result merge()
    {
        if (!ask(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！")))
            return refuse();
        // w.Code holds the typed master. If it differs from the caller's code, the whole working
        // record is replaced by the master's; if it is the same, the record is saved as it stands.
        if (w.Code != o.Code) {
            clsHotelPtr master;
            const Result r = GetHotelByCode(w.Code, req.save.TableName, QStringLiteral("Code"), &c, master);
            if (!r)
                return r;
            // A typed master that names no resource keeps nothing to merge into.
            if (!master)
                return refuse(req.ResourceWord + QStringLiteral("号") + w.Code + QStringLiteral(" 不存在，请重新输入！"));
            w = *master;
        }
        return persist();
    }

    Result changeRoom()
    {
        const QString& word = req.ResourceWord;
        const double typedPrice = w.Price;
        if (w.Code == o.Code)
            return refuse(QStringLiteral("新") + word + QStringLiteral("号跟原") + word + QStringLiteral("号相同！"));
        clsHotelPtr target;
        const Result found = GetHotelByCode(w.Code, req.TableGroupEx, QStringLiteral("Code"), &c, target);
        if (!found)
            return found;
        // A record without a group name is treated like a missing one, so the user gets the same
        // message for both.
        if (!target || target->GroupName.isEmpty())
            return refuse(word + QStringLiteral("号") + w.Code + QStringLiteral(" 不存在，请重新输入！"));
        if (target->State != 0)
            return refuse(QStringLiteral("新") + word + QStringLiteral("是非可供状态，请选择可供的") + word +
                          QStringLiteral("！"));
        // The new resource is billed the way the stay was, at its own list price.
        target->HourJF = o.HourJF;
        target->RateType = o.RateType;
        target->UpdatePrice();
        const int kind = req.save.SoftID;
        if (kind == 21 || kind == 29) {
            if (target->GroupName == o.GroupName) {
                if (!ask(QStringLiteral("新") + word + QStringLiteral("跟原") + word +
                         QStringLiteral("号类型相同，房价相同，确认要换房吗？")))
                    return refuse();
            } else {
                // For a room of another type a typed price wins: 300 stays 300, and 0 falls back
                // to the room's day price. It is set before the question, which shows it.
                target->Price = typedPrice != 0 ? typedPrice : target->PriceDay;
                const QString q = QStringLiteral("原房间号：") + o.Code + QStringLiteral(" 类型：") + o.GroupName +
                                  QStringLiteral(" 房价：") + HotelNumText(o.Price) + QStringLiteral("\r") +
                                  QStringLiteral("新房间号：") + target->Code + QStringLiteral(" 类型：") +
                                  target->GroupName + QStringLiteral(" 房价：") + HotelNumText(target->Price) +
                                  QStringLiteral("\r") + QStringLiteral("确认要换房吗？");
                if (!ask(q))
                    return refuse();
            }
        } else if (!ask(QStringLiteral("确认要换") + word + QStringLiteral("吗？"))) {
            return refuse();
        }
        // Asked only when the type changes. Otherwise the flag stays as the request brought it.
        if (target->GroupName != o.GroupName)
            req.save.DropOldRoomLines =
                ask(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"));
        // The working record is replaced only after all questions are answered. MoveStayResource
        // then gets the old resource from o and the new one from w, in the same transaction as the
        // save.
        w = *target;
        return persist([&] {
            return MoveStayResource(c, req.save.ResourceTable, req.save.TableProp, o, w);
        });
    }

    Result dispatch()
    {
        switch (req.save.MsgID) {
        case hoOpen:
            return open();
        case hoReserve:
            return persist();
        case hoAddConsume:
            return persist([&] { return rewriteStayHeader(c, w); });
        case hoEditStay:
            // Keeps price and discount in step, and an edited price wins over an edited discount.
            // With a list price of 200, a price of 180 sets the discount to 0.9; a discount of 0.8
            // with the price untouched sets the price to 160. Without a list price an edited price
            // leaves the discount as typed, avoiding a division by 0.
            if (w.Price != o.Price && w.OriginPrice != 0)
                w.Agio = w.Price / w.OriginPrice;
            else if (w.Agio != o.Agio && w.Price == o.Price)
                w.Price = w.OriginPrice * (w.Agio == 0 ? 1 : w.Agio);
            // Both steps run before the save, the header first. A failure in either one stops the
            // rest.
            return persist([&] {
                if (Result r = rewriteStayHeader(c, w); !r)
                    return r;
                return repriceRoomLine(c, req.save.TableProp, w, o);
            });
        case hoDeposit:
            // A deposit left at 0 takes the stay's total as its amount. The stay is named by
            // o.BillCode, because w.BillCode is the entry's own code.
            if (w.YJMoney == 0)
                w.YJMoney = w.TotalPrice;
            return persist([&] { return HotelAddYJ(c, w, o.BillCode); });
        case hoCheckOut:
            return checkOut();
        case hoMerge:
            return merge();
        case hoChangeRoom:
            return changeRoom();
        case hoQuickBill:
            // Unlike the check-out, no amount on account can cover a shortfall here.
            if (w.GetZLMoney() < 0)
                return refuse(QStringLiteral("付款金额不足!"));
            return persist();
        case hoExpense:
            w.OrderCaption = QStringLiteral("费用开支");
            // The receipt is dated: the reports find an expense by its date.
            if (w.BillDate.isEmpty())
                w.BillDate = HotelDateText(rt::Now());
            return persist([&] { return writeExpenseReceipt(c, w); });
        default:
            return persist();
        }
    }
};

} // namespace

// The outcome is optional: without one a local stands in, so Run can write to it in either case.
// It is reset first, so a refused mark from an earlier call does not survive.
Result SaveOrderEx(db::Connection& c, HotelOpRequest& req, HotelOpOutcome* outcome)
{
    HotelOpOutcome local;
    HotelOpOutcome& out = outcome ? *outcome : local;
    out = {};
    // Both records are dereferenced below, so a request lacking either one ends here.
    if (!req.save.Working || !req.save.Caller)
        return Result::Fail(QStringLiteral("没有住宿记录"));
    // A refused or failed operation leaves the working record as the form had it.
    const clsHotelPtr before = req.save.Working->Clone();
    Run run{c, req, out, *req.save.Working, *req.save.Caller};
    const Result r = run.dispatch();
    // Covers refusals before the transaction as well as failures inside it. Only the working
    // record is put back; settings saved and request flags set on the way remain.
    if (!r)
        *req.save.Working = *before;
    return r;
}
