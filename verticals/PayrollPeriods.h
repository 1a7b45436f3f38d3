#pragma once
// The monthly periods of a payroll account set and their sheets.
//
// A period is a row of GZ_GZZT (one account set ZTID, a year and a month);
// its sheet is its rows of GZ_GZDetail (ObjID the period), one per employee
// of the account set (GZ_ZTRYB) that is still on the staff (RS_Employee).
// When a sheet is built, the numeric item values of the account set's
// default period (IsDft = 1, the first by ID) are carried over employee by
// employee, all but the day counts, totals, keys and flags of
// IsPayrollCarryExcluded; an employee new to the account set keeps the
// table's defaults.
//
// Every operation that writes is one transaction: on a failure nothing of
// it stays, and the Result carries the database's reason. Values are bound.
#include "core/Result.h"
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }

// Whether a numeric sheet column is kept out of the carry-over (compared in
// capitals): SJ, SUM, GZYEAR, GZDAYS, QQDAYS, GZMONTH, GZYEARMONTH, ZTID,
// ISJZ, ISDFT, ID, OBJID, ORDERNO, EMPID, CURMONTXDAYS, CURMONQJDAYS,
// CQDAYS, CURMONJBDAYS, DAYGZ, YFGZ, FLAGF, MARKF, WORKYEARS.
bool IsPayrollCarryExcluded(const QString& field);

// A period's year and month: refused for year 0 ("年份不能为0！") and a
// month outside 1..12 ("月份必须在1到12之间！").
Result CheckPayrollMonth(long year, long month);

// "2017年3月".
QString PayrollPeriodName(long year, long month);

struct PayrollPeriod {
    long id = 0;
    long ztid = 0;
    QString name;
    QDate date;
    long year = 0;
    long month = 0;
    int days = 0;
};

// Adds the period of the account set for the year and month, dated today,
// and builds its sheet. When the account set has that month already,
// nothing is written and *exists is true (the caller tells the operator).
Result AddPayrollPeriod(db::Connection& c, long ztid, long year, long month, const QDate& today, PayrollPeriod* out,
                        bool* exists);

// Builds the period's sheet afresh: its rows go, one row per employee of the
// account set comes, with the default period's values carried over. What was
// entered in the sheet before is lost.
Result InitGZZTInfo(db::Connection& c, long gzztID, long ztID);

// The employees of the account set still on the staff, and the sheet rows of
// the period whose employee is still on the staff.
struct PayrollSheetCounts {
    long employees = 0;
    long sheet = 0;
};
Result CountPayrollSheet(db::Connection& c, long ztID, long gzztID, PayrollSheetCounts* out);

// Removes the sheet rows that never got an identifier (ID 0), of every period.
Result RemoveUnnumberedSheetRows(db::Connection& c);

// Adds to the period's sheet a row for each employee of the account set who
// is on the staff and has none yet; nothing is carried over. *added: how many.
Result AddMissingEmployees(db::Connection& c, long gzztID, long ztID, int* added = nullptr);

// Removes the sheets of the listed periods that are no longer in GZ_GZZT.
Result DeletePeriodSheets(db::Connection& c, const QList<long>& periodIDs);

// Closes (1) or reopens (0) the listed periods.
Result SetPeriodsClosed(db::Connection& c, const QList<long>& periodIDs, bool closed);

// Makes the period the account set's only default period, or clears its
// default flag.
Result SetDefaultPeriod(db::Connection& c, long ztID, long gzztID, bool dft);

// Writes a period's hand-entered day count. The text must be a number
// ("天数必须是数字！" otherwise, nothing written).
Result SetPeriodQQDays(db::Connection& c, long gzztID, const QString& text);
