/*
 * Builds short select statements, runs them on the caller's connection or the open account set,
 * and reads the result as a record set, a number or a text. Table names, and the field expressions
 * of the sums, are checked before they are joined into the SQL; keys and parameters are bound.
 * Failures take three routes: the sums by ObjID, the field look-ups and GetRsByName log the error
 * and return a neutral value, GetSumByWhere raises to its caller, and OpenRsByID and GetValueBySql
 * log nothing.
 */
#include "lookup/BillServices.h"

#include "core/ErrorLog.h"
#include "core/Session.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

db::Connection* connOf(db::Connection* conn) { return conn ? conn : gDbAdo(); }

// A summed field: a plain name or an expression of names, numbers and the
// four operations ("TotalPrice-YTMoney", "Amount*Price").
bool isFieldExpr(const QString& field)
{
    if (field.trimmed().isEmpty())
        return false;
    for (const QChar ch : field) {
        // The ASCII test is needed because isLetterOrNumber also accepts letters of other scripts,
        // such as Chinese characters, which are refused here.
        if (ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            continue;
        // "Amount*Price" passes on its star, while "Amount,Price" stops at the comma; a quote or a
        // semicolon is refused the same way.
        if (QStringLiteral(" +-*/().").contains(ch))
            continue;
        return false;
    }
    return true;
}

[[noreturn]] void refuseName(const QString& name)
{
    rt::Raise(rt::errDatabase, QStringLiteral("名称不合法：") + name);
}

void checkTable(const QString& table)
{
    if (!db::IsSqlIdentifier(table))
        refuseName(table);
}

void checkField(const QString& field)
{
    if (!isFieldExpr(field))
        refuseName(field);
}

// Returns a reference so that callers need no null test. With no set open it raises, and a caller
// without a try block passes that error on.
db::Connection& needConn(db::Connection* conn)
{
    db::Connection* c = connOf(conn);
    if (!c)
        rt::Raise(rt::errObjectNotSet, QStringLiteral("没有打开的帐套"));
    return *c;
}

// A value read as a number: its text's leading number; Null reads as 0.
double numberOf(const QVariant& v) { return rt::Val(rt::CStr(v)); }

// " and " + the trimmed condition unless it begins with "and" (any case).
QString andCondition(const QString& condition)
{
    // "FlagE=1" becomes " and FlagE=1", while "AND FlagE=1" keeps its own word; an empty condition
    // stays empty and adds nothing to the statement.
    QString c = condition.trimmed();
    if (!c.isEmpty() && c.left(3).toLower() != QLatin1String("and"))
        c = QStringLiteral(" and ") + c;
    return c;
}

double sumByObjID(const QString& table, long objID, const QString& field, const QString& condition,
                  const QVariantList& params, db::Connection* conn)
{
    double result = 0;
    try {
        checkTable(table);
        checkField(field);
        db::Connection& c = needConn(conn);
        // ObjID=? stands before the condition in the statement, so its value must be first in the
        // list: objID 5 with params {-1} binds 5, then -1.
        QVariantList all{qint32(objID)};
        all += params;
        auto rs = c.OpenRecordset(QStringLiteral("Select Sum(") + field + QStringLiteral(") From ") + table
                                      + QStringLiteral(" Where ObjID=? ") + condition,
                                  all);
        if (!rs)
            rt::Raise(rt::errDatabase, c.LastError());
        // A sum over no matching rows still yields one row holding Null, which numberOf reads as
        // 0.
        if (rs->RecordCount() > 0)
            result = numberOf(rs->Value(0));
        rs->Close();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlJxc", QStringLiteral("GetSumByObjID"));
    }
    return result;
}

// The where text holds one "?", to which key is bound. proc is only the name written to the log,
// so that each public helper appears there under its own.
QVariant valueWhere(const char* proc, const QString& table, const QString& field, const QString& where,
                    const QVariant& key, db::Connection* conn)
{
    try {
        checkTable(table);
        db::Connection& c = needConn(conn);
        auto rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral("  Where ") + where,
                                  QVariantList{key});
        if (!rs)
            rt::Raise(rt::errDatabase, c.LastError());
        // When several rows match, the first one delivered is used; the statement sets no order.
        if (rs->RecordCount() > 0)
            return rs->Text(field);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlJxc", QString::fromLatin1(proc));
    }
    return {};
}

// The dictionary key is the name with "K" appended. A hit sets base to the entry's BaseUnit; a
// miss makes the name its own base, so two equal unknown names still convert at 1.
double tranXS(UnitDict& dict, const QString& name, QString& base)
{
    if (const auto u = dict.Item(name + QLatin1Char('K'))) {
        base = u->BaseUnit;
        return u->dXS;
    }
    base = name;
    return 1.0;
}

} // namespace

db::RecordsetPtr OpenRsByID(int id, db::Connection* conn, const QString& table)
{
    db::Connection* c = connOf(conn);
    if (!c || !db::IsSqlIdentifier(table))
        return nullptr;
    return c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {id});
}

db::RecordsetPtr GetRsByName(const QString& name, const QString& table, db::Connection* conn)
{
    try {
        checkTable(table);
        db::Connection& c = needConn(conn);
        auto rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral("  Where Name=?"),
                                  QVariantList{name});
        if (!rs)
            rt::Raise(rt::errDatabase, c.LastError());
        return rs;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlJxc", QStringLiteral("GetRsByName"));
    }
    return nullptr;
}

// Since condition is changed in place, a caller may pass the same string again: its leading "and"
// is recognised and no second one is added.
double GetSumByObjID(const QString& table, long objID, const QString& field, QString& condition,
                     db::Connection* conn)
{
    condition = andCondition(condition);
    return sumByObjID(table, objID, field, condition, {}, conn);
}

double GetSumByObjID(const QString& table, long objID, const QString& field, const QString& condition,
                     const QVariantList& params, db::Connection* conn)
{
    return sumByObjID(table, objID, field, andCondition(condition), params, conn);
}

double GetSumByWhere(const QString& table, const QString& field, const QString& condition, db::Connection* conn)
{
    return GetSumByWhere(table, field, condition, QVariantList{}, conn);
}

// There is no try block here: a refused name, a missing set and a failed statement all raise, so a
// caller that must go on has to catch them.
double GetSumByWhere(const QString& table, const QString& field, const QString& condition,
                     const QVariantList& params, db::Connection* conn)
{
    checkTable(table);
    checkField(field);
    db::Connection& c = needConn(conn);
    QString sql = QStringLiteral("Select Sum(") + field + QStringLiteral(") From ") + table;
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" Where ") + condition;
    auto rs = c.OpenRecordset(sql, params);
    if (!rs)
        rt::Raise(rt::errDatabase, c.LastError());
    double result = 0;
    if (rs->RecordCount() > 0)
        result = numberOf(rs->Value(0));
    rs->Close();
    return result;
}

double GetValueBySql(db::Connection* conn, const QString& sql, const QVariantList& params)
{
    try {
        db::Connection* c = connOf(conn);
        if (!c)
            return 0;
        auto rs = c->OpenRecordset(sql, params);
        if (!rs)
            return 0;
        double result = 0;
        if (rs->RecordCount() > 0 && rs->FieldCount() > 0)
            result = numberOf(rs->Value(0));
        rs->Close();
        return result;
    } catch (...) {
        return 0;
    }
}

QVariant GetValueByNameEx(const QString& name, const QString& table, const QString& field, db::Connection* conn)
{
    return valueWhere("GetValueByNameEx", table, field, QStringLiteral("Name=?"), name, conn);
}

QVariant GetValueByName(long id, const QString& table, const QString& field, db::Connection* conn)
{
    return valueWhere("GetValueByName", table, field, QStringLiteral("ID=?"), qint32(id), conn);
}

double GetUnitTranXS(const QString& unit, QString& baseUnit) { return tranXS(gdicUnitTran(), unit, baseUnit); }

double GetMoneyTranXS(const QString& money, QString& baseMoney) { return tranXS(gdicMoneyTran(), money, baseMoney); }

double GetUnitTranRate(const QString& unitA, const QString& unitB)
{
    QString baseB, baseA;
    const double xsB = GetUnitTranXS(unitB, baseB);
    const double xsA = GetUnitTranXS(unitA, baseA);
    // Compared before the zero test, so units of different bases give 0 even when the factor of B
    // is 0.
    if (baseA != baseB)
        return 0;
    if (xsB == 0)
        rt::Raise(rt::errDivByZero);
    // With factor 12 for A and 6 for B on the same base, one A makes 12 / 6 = 2 B.
    return xsA / xsB;
}

QString GetDateAddInterval(const QString& unitWord)
{
    if (unitWord == QStringLiteral("年"))
        return QStringLiteral("yyyy");
    if (unitWord == QStringLiteral("月"))
        return QStringLiteral("m");
    if (unitWord == QStringLiteral("日"))
        return QStringLiteral("d");
    if (unitWord == QStringLiteral("小时"))
        return QStringLiteral("h");
    return {};
}
