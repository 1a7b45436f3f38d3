#pragma once
// The operations of a stay as the bill form's hospitality mode confirms them:
// open, reserve, add consumption, take a deposit, check out, merge, unmerge,
// change room, edit the stay, quick bill and expense (the message identifiers
// 1162 .. 1194). SaveOrderEx asks the questions and makes the refusals of the
// operation, then writes it: the preparations of the operation (the stay
// header rewritten, the deposit booked, the resource moves of a change of
// room, the receipt of an expense) and the stay persistence (SavePropEx) in
// one transaction. A refusal, a No answer or a failed statement leaves the
// tables as they were and the working record as it was before the write.
//
// The caller (the window side) has taken the header controls into the working
// record before, and reads the outcome: refused (told to the operator
// already) or a failure (the reason, for the error log), and the new value
// of the form's "continue with the next step" flag.
#include "core/Result.h"
#include "verticals/HotelStay.h"
#include <QString>
#include <functional>

namespace db { class Connection; }

// The message identifiers of the operations.
enum HotelOperation : long {
    hoOpen = 1162,
    hoReserve = 1163,
    hoAddConsume = 1164,
    hoDeposit = 1165,
    hoCheckOut = 1166,
    hoMerge = 1167,
    hoUnmerge = 1168,
    hoChangeRoom = 1171,
    hoEditStay = 1173,
    hoQuickBill = 1180,
    hoExpense = 1194,
};

// The permission object whose right 1 the user authorising a signed bill must
// hold (the same supervisor right as a gift's).
constexpr long HotelSignPermObject = 1073;

// What an operation needs beyond what the persistence takes.
struct HotelOpRequest {
    HotelSaveContext save;       // the mode, the records, the tables, the grids
    QString ResourceWord;        // "房间", "餐桌", "手牌"
    QString TableGroupEx;        // resource table or view of the bill type (change room looks the new one up there)
    int RelOperBox = 0;          // the value of chkRelOper
    double GZMoneyText = 0;      // the number typed into the credit box (txtGZMoney)
    QString SignUser, SignPwd;   // who authorises a signed bill (check-out with a signed amount)
};

struct HotelOpOutcome {
    bool refused = false;        // a check or an answer stopped it (the operator was told)
    int RelOper = -1;            // the new mlngRelOper when the operation sets it, else -1
};

// Runs the operation of req.save.MsgID. Ok when it was written; a refusal or
// a failure otherwise (out->refused tells which).
Result SaveOrderEx(db::Connection& c, HotelOpRequest& req, HotelOpOutcome* out = nullptr);

// The receipt mode of a check-out paid from the member's stored-value card.
inline constexpr const char16_t* kCardPayMode = u"储值卡扣除";

// The stored-value card checks that run last before a check-out is written.
// The card number is working.CustomerCode and the receipt mode working.SKMode
// (the header's "customercode" and "SKMode", taken into the record before).
// A mode other than "储值卡扣除" passes without reading anything. Otherwise,
// each refusal told with its warning: an empty card number, a card no member
// has, a card whose UseFlag is not "可用", a bill total above the card's
// balance (TotalJE; a total equal to it passes); a card with a password then
// asks for it (the card password prompt) and compares it with the card's
// salted hash: a wrong one is refused, a cancelled prompt refused without a
// further word. Writes nothing. False also when the look-up fails (a
// failed query: the reason in *failure when given, no warning).
bool IsCanJZ(db::Connection& c, const clsHotel& working, QString* failure = nullptr);

// The prompt for a card's password (the common input box in its password
// mode): true with the typed text when confirmed, false when cancelled.
using CardPwdPrompt = std::function<bool(const QString& prompt, QString* typed)>;
// Installs the prompt (an empty one: the dialog service's input box titled
// "请输入密码"); returns the one before.
CardPwdPrompt InstallCardPwdPrompt(CardPwdPrompt prompt);

// Inside the check-out's transaction, just before the receipt is written:
// the card's row locked against other check-outs (a second check-out of the
// same card waits here until the first has committed) and its state and
// balance checked again as they are now. Ok when the charge may go on; a
// refusal sets *refusal to the warning to show once the transaction is
// rolled back.
Result HoldCardForCharge(db::Connection& c, const QString& cardNo, double total, QString* refusal);

// The hospitality product kind an operation runs as: the running product's
// own kind (21, 22, 24, 26 .. 32); on a product that is none of them, the
// kind of the bill type's column (21 for the hotel rooms it keeps, 26 for
// hand tags), so that a room there is billed as a hotel room.
long HotelKindOf(long softID, long orderType);

// A number as the messages show it: its plain decimal text.
QString HotelNumText(double v);
