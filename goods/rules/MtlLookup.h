#pragma once
// Goods look-ups on the open account set (gDbAdo()): whether a goods code
// exists, a goods' discount flag, a goods line record made from the goods
// row found by code, bar code, batch number or another field, a customer's
// last deal price, the goods behind an anti-counterfeit code, and the stock
// moved under a bar code.
//
// Every value is bound into its statement; table and field names a caller
// hands in must be plain identifiers (db::IsSqlIdentifier), otherwise the
// look-up finds nothing. The look-ups write nothing, show nothing and log
// nothing: a statement the database refuses, a missing column or a closed
// set gives the not-found result (false, 0, the empty text, or a record
// whose Code is empty). A record that failed half-way through its loading
// is returned as far as it got. Inside a transaction of the caller's each
// statement runs on a level of its own: a refused look-up leaves that
// transaction as usable as it was.
#include "goods/line/clsMtl.h"
#include <QString>

// True when Pub_CJB has a goods of that code.
bool IsExistMtlCode(const QString& code);

// The goods' AgioFlag (1: the goods may carry a discount); 0 when no goods
// has that code.
int GetAgioFlagByCode(const QString& code);

// A new record loaded from the first v_PubCJB row whose field equals the
// value (field "Code" unless another is named; the first row of several is
// the one of the smallest ID, here and in the look-ups by bar code and by
// field). Price side 2 (a selling line)
// takes the default price kind of SysSetting().DftPriceType: 1 Price1,
// 2 Price2 as SalePrice and list price; 3 the stored SalePrice, then the
// customer's last deal price when a customer is given; any other value the
// stored SalePrice. Any other price side takes CostPrice as the list price.
// A found goods gets MoneyType the home currency and ID -1 (a line not yet
// stored). Nothing found: the record as new (Code empty, ID 0).
clsMtlPtr GetMtlFromDBByCode(const QString& value, int priceSide, const QString& customer = {},
                             const QString& field = QStringLiteral("Code"));

// The customer's last deal of the line's goods in the line's unit (the
// latest sale or cash sale of v_cjio, bill types 41 and 44, not voided, a
// bill without a date the oldest, the line's own stored row left out by its
// ID) sets the line's price chain: SalePrice and the list price become
// the deal's price before tax, the discount 1, so that CJPrice is the deal's
// CJPrice and the tax-inclusive price follows from the line's own tax rate.
// Without such a deal the line stays as it was. A failing statement raises
// rt::Error to the caller.
void UpdateMtlLastPrice(const QString& customer, clsMtl& line);

// A new record loaded from the first row of the table whose BarCode is the
// bar code, with MoneyType the home currency; ID keeps the row's value.
clsMtlPtr GetMtlFromDBByBarCode(const QString& barCode, const QString& table);

// As GetMtlFromDBByBarCode, matching the named field instead (for example
// the batch number PiHao of the stock lines JXC_IOCKCJB).
clsMtlPtr GetMtlFromDBByField(const QString& value, const QString& table, const QString& field);

// The goods code recorded under an anti-counterfeit code against a stock-in
// line (IOType 1) of the same bill and goods; the empty text when there is
// none, leaving barCode and line as they were. Found: line (a new record
// when it holds none) is loaded from the joined row of the bill's first
// stock-in line of the goods, by line ID (every column of the code's row,
// then the stock-in line's custom texts, ObjID and CLName over them), and
// barCode becomes the row's BarCode.
QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, clsMtlPtr& line);

// Sum of Amount x IOType over the table's rows of the bar code: of one
// direction (IOType 1 in, -1 out), or of all rows (Ex). 0 when none.
double GetSumAmountByBarCode(const QString& barCode, const QString& table, int direction);
double GetSumAmountByBarCodeEx(const QString& barCode, const QString& table);
