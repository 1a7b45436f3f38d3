#pragma once
// The whole-table calculations of the equipment, contract and staff lists:
// scrapping of assets past their service life, the rent of lent assets, the
// unit rows of an asset, the rental state of premises and the completed
// years of age and service of employees, the last two once a day.
//
// Every calculation reads the date and time from the run-time clock
// (rt::Now(), which tests fix), binds every value it writes and runs in one
// transaction of its own: a statement that fails is written to the error log
// (module word "mdlSystem", the calculation's name, the statement) and the
// calculation goes on with its next row; rows already written stay. A
// failure that ends the calculation (the table cannot be read, the
// transaction does not commit) comes back as the Result's reason.
//
// The Run… functions are the commands of the browse form: they show the
// operator the outcome (message boxes through ui::) and log a failure; the
// hourglass shows while they work (the shell's busy pointer).
#include "core/Result.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// What a calculation changed: the rows counted and, for scrapping, one line
// "[Code]Name" per asset.
struct AutoCalcOutcome {
    int count = 0;
    QStringList items;
    // An operator refusal (the calculation did not start); empty otherwise.
    QString refusal;
};

// Sets UseState "已报废" on every asset not scrapped yet whose BeginDate +
// UseYears × 365 days (fractional years allowed) lies before today. An asset
// without BeginDate, UseYears or UseState is never scrapped.
Result ScrapExpiredAssets(db::Connection& c, AutoCalcOutcome* out);

// Recomputes SumRent of every lent movement (ZCIOType "借出") of Equip_IO:
// the day boundaries from JCDate to today × the asset's DayRent, rounded to
// cents (0 on the day of lending; negative for a JCDate ahead). A row
// without JCDate is logged and left as it is.
Result CalcLentAssetRents(db::Connection& c, AutoCalcOutcome* out);

// The table the business-table definition row `entry` of DBTblList names
// (read through the system database), with its code rule.
struct DBTblCodeInfo {
    QString tblName, preCode, format, dateField;
    bool autoCode = false;
};
Result GetDBTblCodeInfo(db::Connection& sys, long entry, DBTblCodeInfo* info);

// Adds one row per unit of the asset to the table of definition row
// `entry`: Code the asset's code, BarCode the code followed by the unit
// number in at least three digits, Address and CKName the asset's, Amount 1,
// ObjID the asset, LYType "入库", DBState "调拨中", consecutive IDs after the
// table's largest. The number of units is the asset's Amount taken to the
// nearest whole number (a half to the even one). Refused (outcome's refusal,
// nothing written) for no asset, an asset not in the state "未提交/未通过",
// an empty code, an asset that has unit rows already, and a negative Amount.
Result BuildAssetUnitRows(db::Connection& c, db::Connection& sys, long assetID, long entry, AutoCalcOutcome* out);

// Completed years between two dates: a year is complete on the same month
// and day (a 29 February counts complete on 1 March in other years).
int CompletedYears(const QDate& from, const QDate& to);

// RS_Employee: Age the completed years since Birthday of every employee
// (empty without a birthday), WorkYears the completed years since RZDate of
// employees in service (ZZState "在职"); the others keep their WorkYears.
Result CalcEmployeeYears(db::Connection& c, AutoCalcOutcome* out);

// HT_ZWB: every premises let or rented ("出租", "承租") becomes "未租"; then
// the premises of the lease contracts running now (BeginDate < now <
// EndDate, v_htzlb) become "承租" for a contract renting in (HTSFType -1)
// and "出租" for one letting out (1), which wins over renting in. The three
// statements are one: when one fails (logged) nothing is changed and the
// failure is returned.
Result CalcPremisesState(db::Connection& c, AutoCalcOutcome* out);

// The daily calculation of a list: "rs_employee" the employees' years
// (parameter code "RSAutoCalcAge"), "ht_zwb" the premises' state
// ("HT_ZWBCalc"); any other table has none (*ran false, Ok). It runs when
// forced or when the date stored under the code (yyyy-MM-dd in Pub_ParmSet)
// is not today, a missing or unreadable date included; after a successful
// run today's date is stored. A failed run stores nothing, so the next
// browse tries again.
Result RunDailyCalc(db::Connection& c, const QString& table, bool forced, bool* ran = nullptr);

// The parameter code of a table's daily calculation; empty for none.
QString DailyCalcCode(const QString& table);

// ---- the commands, with their messages ---------------------------------------------------

void RunScrapExpiredAssets(db::Connection& c);
void RunCalcLentAssetRents(db::Connection& c);
void RunBuildAssetUnitRows(db::Connection& c, db::Connection& sys, long assetID, long entry);
// forced: the command 自动计算, which tells the operator the outcome;
// otherwise the quiet run when the list opens (a failure only logged).
void ProcAutoCalc(db::Connection& c, const QString& table, bool forced);
