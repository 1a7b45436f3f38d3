#pragma once
// The record look-up and conversion helpers of the bills: one record of a
// table by identifier or by name, a field's value by name or identifier,
// sums by condition, one number of a statement, unit and currency conversion
// factors, and the date-arithmetic unit of a period word.
//
// Every value reaches the database bound ("?"), never pasted into the
// statement: a quote in a name is only a character of the name. Table and
// field names passed in must be plain identifiers (db::IsSqlIdentifier); any
// other name is refused like a statement the database refuses. The condition
// TEXT of the sum helpers is pasted as given: callers pass trusted text (a
// fixed condition of their own), or use the forms with bound parameters.
//
// The helpers that take a connection run on it (null: the open account set,
// gDbAdo()), so that a bill operation can read inside its own transaction.
#include "platform/db/Recordset.h"
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db { class Connection; }

// "Select * From " + table + " Where ID=?" with the identifier bound, on conn
// (null: the open account set). An empty record set when no row has that
// identifier; null when the statement cannot run (no connection, no such
// table), with nothing logged: the caller decides.
db::RecordsetPtr OpenRsByID(int id, db::Connection* conn, const QString& table);

// The rows of table whose Name equals name (bound), handed over open; null
// on a failure, which is written to the error log ("GetRsByName").
db::RecordsetPtr GetRsByName(const QString& name, const QString& table, db::Connection* conn = nullptr);

// Sum(field) of the rows of table with ObjID = objID and the condition. The
// text form trims the condition and, unless it begins with "and" (any case),
// puts " and " in front of it; the result is written back into condition.
// A sum over no row is 0. A failure is written to the error log
// ("GetSumByObjID") and gives 0.
double GetSumByObjID(const QString& table, long objID, const QString& field, QString& condition,
                     db::Connection* conn = nullptr);
// The same with the condition's "?" placeholders bound to params, e.g.
// ("FlagE<>?", {-1}); the condition is put after " and " as above.
double GetSumByObjID(const QString& table, long objID, const QString& field, const QString& condition,
                     const QVariantList& params, db::Connection* conn = nullptr);

// Sum(field) of the rows of table that meet the condition; a sum over no row
// is 0. A statement the database refuses raises rt::Error (errDatabase, the
// database's reason) to the caller. The text form pastes the condition as
// given; the second form binds params to its "?" placeholders.
double GetSumByWhere(const QString& table, const QString& field, const QString& condition,
                     db::Connection* conn = nullptr);
double GetSumByWhere(const QString& table, const QString& field, const QString& condition,
                     const QVariantList& params, db::Connection* conn = nullptr);

// The first field of the first row of a statement in the program's SQL (the
// connection translates its #date# literals for its engine), read as a
// leading number; 0 when there is no row or the statement fails (nothing
// logged). The statement is never rewritten here.
double GetValueBySql(db::Connection* conn, const QString& sql, const QVariantList& params = {});

// The value of field in the first row of table whose Name equals name
// (GetValueByNameEx) or whose ID equals id (GetValueByName), as text (Null
// gives ""); an invalid QVariant when there is no such row. A failure is
// written to the error log under the helper's name and gives the invalid
// QVariant.
QVariant GetValueByNameEx(const QString& name, const QString& table, const QString& field,
                          db::Connection* conn = nullptr);
QVariant GetValueByName(long id, const QString& table, const QString& field, db::Connection* conn = nullptr);

// The factor of a unit (or currency) in its base unit, from the conversion
// tables (gdicUnitTran, gdicMoneyTran); a name the table lacks is its own
// base with the factor 1.
double GetUnitTranXS(const QString& unit, QString& baseUnit);
double GetMoneyTranXS(const QString& money, QString& baseMoney);
// How many B units one A unit makes: factor of A / factor of B when both have
// the same base unit (compared exactly), else 0. A zero factor of B raises
// rt::Error (division by zero).
double GetUnitTranRate(const QString& unitA, const QString& unitB);

// The unit of rt::DateAdd for a period word: "yyyy" for "年", "m" for "月",
// "d" for "日", "h" for "小时"; empty for any other word (compared exactly).
QString GetDateAddInterval(const QString& unitWord);
