#pragma once
// Receipt and payment bills from the bill finder's list of stock bills: the
// outstanding amount of each listed bill, the check of what the operator
// ticks or types as received or paid this time, and the money bills made
// from the marks - one receipt (81) per customer of the receivables list
// (sales issues, 41) or one payment (71) per vendor of the payables list
// (purchase receipts, 31), with one money line per marked source bill.
//
// A marked row is a row whose amount this time (BCSFMoney) reads above 0;
// an amount of 0 or below is no mark, and a negative amount is refused. The
// marked rows are grouped by the party's code (the party's name where a row
// has no code), each group in the place of its first row, whatever rows of
// other parties lie between.
//
// Each party's bill is written whole or not at all, in one transaction of
// its own, through the bill save of the bill form (SaveNewBill): the header
// with its number (taken under the numbering lock, renumbered when another
// station stored it meanwhile) and a new ID under the table's identifier
// lock, its lines, the amounts received or paid of the source bills and the
// party's running totals. Inside the transaction each source bill is read
// again as stored: a bill voided or gone meanwhile, or an amount above what
// is open of it now, fails that party's bill. A party that fails leaves the
// bills of the parties before it saved and is named with its reason; the
// parties after it are still built.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace grid { class GridModel; }

// The side of a build, fixed by the finder's message identifier.
struct PaySide {
    bool receipt = false;  // 1404: receipts from sales issues; any other: payments from purchase receipts
    long listedType = 31;  // the bill type of the listed bills
    long newType = 71;     // the bill type made
    QString partyKey;      // the list column (and header field) naming the party
    QString word;          // "收款" / "付款", built into the operator's texts
};
PaySide PaySideOf(long msgID);

// The list columns this engine reads and writes, by key.
namespace paycol {
inline const QString Code = QStringLiteral("Code");
inline const QString CustomerCode = QStringLiteral("CustomerCode");
inline const QString TotalPrice = QStringLiteral("TotalPrice");
inline const QString YSFMoney = QStringLiteral("YSFMoney");
inline const QString YTMoney = QStringLiteral("YTMoney");
inline const QString YUSFK = QStringLiteral("YUSFK");
inline const QString WSFMoney = QStringLiteral("WSFMoney");
inline const QString SFKFlag = QStringLiteral("SFKFlag");
inline const QString BCSFMoney = QStringLiteral("BCSFMoney");
inline const QString BillDate = QStringLiteral("BillDate");
} // namespace paycol

// The back colour of an outstanding amount above 0 (red).
inline constexpr qint64 kOpenAmountColor = 255;

// Shows the tick column, writes each data row's outstanding amount
// (TotalPrice - YSFMoney - YTMoney - YUSFK, when the list has the column;
// red when above 0) and clears every tick. Columns the list lacks count 0.
void ShowOpenAmounts(grid::GridModel& g);

// What an edit of the amount or of the tick comes to.
struct PayEdit {
    enum Kind { Accept, Refuse, Clear } kind = Accept;
    QString amountText;    // Accept: the text the amount cell takes
    QString message;       // told the operator (empty: nothing)
};
// A typed amount against the row's outstanding amount: empty or 0 clears the
// mark; below 0 is refused; above 0 and not above what is open is accepted
// (as the text of its number); above it is refused; with nothing open the
// cell is emptied with a warning.
PayEdit CheckPayAmount(const QString& typed, double open);
// Ticking takes the whole outstanding amount (nothing open: refused, amount
// emptied); unticking empties the amount.
PayEdit CheckPayTick(bool ticked, double open);

// One marked bill of the list.
struct PayRow {
    int row = -1;
    QString code, party, partyCode;
    double totalPrice = 0, ysf = 0, yt = 0, yusfk = 0, wsf = 0;
    double amount = 0;     // received or paid this time
};
// The marked rows of the list in list order. Fails, naming it, on a column
// the build needs and the list lacks (Code, the party, BCSFMoney) and on a
// negative amount.
Result ReadPayRows(const grid::GridModel& g, const PaySide& side, QList<PayRow>& marked);

// The marked bills of one party.
struct PayGroup {
    QString partyCode, party;
    QList<PayRow> rows;
    double total = 0;
};
QList<PayGroup> GroupPayRows(const QList<PayRow>& marked);
double PayTotal(const QList<PayGroup>& groups);

// The operator's texts of the command.
QString PayQuestion(const PaySide& side, double total);  // "本次收款额为:…是否确认收款？"
QString PayGuidance(const PaySide& side);                // nothing marked
QString PayDoneQuestion(const PaySide& side);            // "已经成功生成收款单，是否查看生成的收款单"

// What one party's build came to.
struct PayBuilt {
    QString partyCode, party;
    clsOrderPtr bill;      // the stored bill (null when it failed)
    Result result;
};
struct PayBuildOutcome {
    QList<PayBuilt> parties;   // in group order
    QStringList notices;       // a renumbered bill
    clsOrderPtr Last() const;  // the last bill stored (null: none)
    int Failed() const;
    // The failures, one line per party: "客户[name]: reason".
    QString FailureText(const PaySide& side) const;
};

// Builds one bill per group, each in a transaction of its own (see above),
// dated dateText ("yyyy-MM-dd"; empty: today), made by the logged-in user.
PayBuildOutcome BuildPayBills(db::Connection& c, const PaySide& side, const QList<PayGroup>& groups,
                              const QString& dateText = {});
// One group's bill, inside the caller's transaction (made: the bill stored).
Result BuildPayBill(db::Connection& c, const PaySide& side, const PayGroup& group, const QString& dateText,
                    clsOrderPtr& made, QStringList& notices);
