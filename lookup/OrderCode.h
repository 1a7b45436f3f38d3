#pragma once
// Numbers of bills and coded records. A numbering rule is a prefix, a style
// that places the date and a serial, and for record tables the date column
// that decides which rows share a period. The serial is the count of what
// already exists in the period plus one, raised until the number is free.
//
// Styles (compared without regard to case; empty counts as "yyyymmdd"), with
// P the prefix, U2 the user's identifier as "00", S2/S4 the serial as
// "00"/"0000" and SF the serial in the style itself as a number format:
//
//   "yyyymmdd"       P yyyymmdd U2 S2    counted over the day
//   "_yyyymmdd_"     P _yyyymmdd U2 _S2  counted over the day
//   "yymmdd"         P yymmdd U2 S2      bills: the calendar month; records: the day
//   "yyyymmdd-0000"  P yyyymmdd -S4      from the date to the same day of the next month
//   "yyyy0000"       P yyyy S4           the calendar year
//   "yyyymm0000"     P yyyymm S4         the calendar month
//   "yyyymm-0000"    P yyyymm -S4        the calendar month
//   any other text   bills: P U2 SF, records: P SF; the serial starts after the largest ID
//
// The prefix placeholder "[DeptCode]" (or "[deptcode]") stands for
// gstrDeptCode().
//
// Free means: no row of the table holds the number, and, on a server set, no
// other workstation has been given it. On a server set the number is looked
// for and taken inside one transaction that holds the set's numbering lock of
// the table (a PostgreSQL transaction-level advisory lock keyed by the table
// and its code column; it needs no row to exist and ends with the
// transaction), so two workstations numbering at once wait for each other
// and never get the same number. A taken number is written into
// TP_OrderCodeTaken (unique by table, column and number; a collision there
// starts the search again) and stays taken until the bill or record holding
// it has been released (ReleaseOrderCode: the bill form closed or left its
// new bill unsaved, or the bill was saved) or a day has passed. A file set
// has one workstation: the bill numbers it gave out are kept in memory for
// the run, by the set's file, until released; its record codes are looked
// for without taking.
//
// Period bounds go into the statements as bound date values, so no date text
// of any locale is ever parsed by the database.
#include "core/Result.h"
#include <QDate>
#include <QString>

namespace db { class Connection; }

// The department code the prefix placeholder stands for (empty: nothing
// assigns one, so the placeholder is removed).
QString& gstrDeptCode();

// The failure number of a style whose numbers show no serial when the one
// number it yields is already held: the search would never end.
inline constexpr int errNoFreeOrderCode = 9901;

// One numbering request.
struct OrderCodeRequest {
    // A bill: its type (OrderType) numbers in the header table of the type,
    // counting the bills of that type; Code is the column. A record: the
    // table and its code column, counting the rows by dateField.
    bool isBill = true;
    long orderType = 0;
    QString table;      // records
    QString codeField;  // records
    QString dateField;  // records: empty = every row counts
    QString preCode;
    QString format;
    QString date;       // empty = today
    long userID = 0;    // the logged-in user (U2)
};

// The number the pieces give: the layout of the style for that serial.
QString BuildOrderCode(const QString& format, const QString& prefix, const QDate& date, long userID, int serial,
                       bool isBill);

// The prefix with the department placeholder replaced.
QString OrderCodePrefix(const QString& preCode);

// The next free number for the request on the connection; code is empty on
// failure. Failures: no header table for the type, a date that cannot be
// read, a statement the database refuses, a failed existence test (never
// taken for "free"), and errNoFreeOrderCode.
Result TakeOrderCode(db::Connection* c, const OrderCodeRequest& request, QString& code);

// Gives a number taken for the request back: on a server set its row of
// TP_OrderCodeTaken goes, on a file set the run forgets it. A number that
// was not taken is nothing to release. Fails only when there is no open set
// or the statement is refused.
Result ReleaseOrderCode(db::Connection* c, const OrderCodeRequest& request, const QString& code);
// The same for a bill number of the type on the open set; a failure goes to
// the error log as "ReleaseBillCode".
void ReleaseBillCode(long orderType, const QString& code);

// The next free number of a bill of the type on the open set ("" on
// failure; the failure goes to the error log as "GetOrderCode", and a style
// that yields no free number is also told to the operator).
QString GetOrderCode(long orderType, const QString& preCode, const QString& format, const QString& billDate);

// The next free code of a row of the table, in its code column, counting the
// rows of the period by the date column ("" on failure, logged as
// "GetOrderCodeEx"; a style without a free number is told as above).
QString GetOrderCodeEx(const QString& table, const QString& codeField, const QString& preCode, const QString& format,
                       const QString& date, const QString& dateField);

// Moves the counter row of the bill type in TP_OrderCode: direction 1 up by
// one, any other value down by one; a counter of 0 (or none) stays. A failure
// goes to the error log.
void StepOrderNumber(long orderType, int direction);
