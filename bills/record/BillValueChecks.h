#pragma once
// The values a bill must hold before any of it is written, the same on both
// kinds of set: a bill date that is a real date of the supported range,
// numbers that are finite and fit the columns that store them (quantities
// NUMERIC(18,4), money numeric(19,4), prices numeric(24,8): the server's
// columns, which the embedded file is held to as well), quantities rounded
// to the stored four places with a line whose quantity rounds to 0 refused,
// negative quantities only where the bill type gives them a meaning, goods
// lines of a stock bill naming goods of the goods table (Pub_CJB), and texts
// that are valid Unicode. A refusal names the line (by its place among the
// bill's lines, from 1) and the field in Chinese.
//
// Negative quantities: a bill type that moves stock one way (receipts,
// issues, material issue, production receipt, a stock change, a transfer)
// or a purchase or sales order takes quantities of 0 and above only; the
// goods going the other way are a bill of the return type (采购退货 33,
// 销售退货 42, 退料 52). A return type takes a negative quantity as a part
// of the return taken back: the goods move the way of the original bill,
// checked against the stock like any other move. The stock count (56) keeps
// the count's difference, the price adjustment (54) and assembly (58) their
// own signs: negative quantities stand there.
#include "bills/record/BillDocument.h"
#include "core/Result.h"
#include <QDate>
#include <QString>

namespace db { class Connection; }

// The bill dates the program takes: 1900-01-01 to 2099-12-31.
QDate FirstBillDate();
QDate LastBillDate();
// The bill date text (yyyy-MM-dd, optionally with the time): a real date in
// the range, or a refusal naming the field "单据日期".
Result CheckBillDate(const QString& text);

// Decimals the database keeps of a quantity.
constexpr int kQuantityScale = 4;
// value rounded to the quantity scale, halves away from zero.
double RoundQuantity(double value);

// What a column of a bill stores a number as: digits in all and decimals of
// a fixed decimal, or digits 0 for a double.
struct StoredNumber {
    int digits = 0;
    int scale = 0;
};
// By column (any letter case): the quantity, money and price columns of the
// header and line tables; any other column is a double.
StoredNumber StoredNumberOf(const QString& column);
// Whether value, rounded as the column stores it, fits the column (finite,
// and for a fixed decimal below 10 to the power of its whole digits).
bool FitsStoredNumber(const QString& column, double value);
// The Chinese name of a header or line field for the operator (the column
// itself when it has none).
QString BillFieldCaption(const QString& column);

// Whether the bill type takes a negative quantity on a goods line (see above).
bool NegativeQuantityAllowed(long orderType);
// The bill types whose lines are the return of another type's.
bool IsReturnBillType(long orderType);

// What the checks need to know of the bill's type.
struct BillValueKind {
    long orderType = 0;
    int propType = 0; // line kind: 1 goods, 2 fee, 4 voucher
};

// Checks the header and the lines of doc, rounding each goods line's
// quantity to the quantity scale first. failedLine receives the index in
// doc.Lines of the line refused (-1 for the header or none). The goods table
// is read on c.
Result CheckBillValues(db::Connection& c, const BillValueKind& kind, BillContent& doc, int* failedLine = nullptr);
