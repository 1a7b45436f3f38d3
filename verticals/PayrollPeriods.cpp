/*
 * Creates payroll periods (GZ_GZZT) and their sheets (GZ_GZDetail), and keeps the two in step. A
 * sheet is built by clearing it, choosing the columns to carry, reading their values from the
 * account set's default period, listing the staff and inserting one row for each. The helpers that
 * do this open no transaction; the public functions put one around them, so a step that fails
 * returns before the commit. Results for the caller are filled in only once the work has
 * succeeded.
 */
#include "verticals/PayrollPeriods.h"
#include "lookup/DataHelp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableColumns.h"
#include "platform/db/WholeTransaction.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <QSet>
#include <cmath>

namespace {

const QString kSheet = QStringLiteral("GZ_GZDetail");

// Takes the connection's last error as the reason, so it has to be called right after the failing
// statement, before another one can replace that error.
Result failed(db::Connection& c, const QString& what = {})
{
    const QString why = c.LastError();
    return Result::Fail(what.isEmpty() ? why : what + QStringLiteral("：") + why);
}

Result commit(db::WholeTransaction& t, db::Connection& c)
{
    return t.Commit() ? Result::Ok() : failed(c);
}

// Decides how a carried value is bound: these types as whole numbers, the rest as doubles.
bool isWholeNumberType(int type)
{
    return type == db::adSmallInt || type == db::adInteger || type == db::adBigInt || type == db::adTinyInt;
}

// A stored value as a number to carry: 0 for Null or a text that is none.
double numberOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

// The sheet columns whose values a new sheet takes from the default one.
struct CarryColumns {
    QStringList names;
    QList<bool> whole; // bound as whole numbers
};

// Picks the columns by reading the table's definition at run time, so a column added to the sheet
// later is carried without a change here unless it is excluded by name. names and whole grow
// together and are read by the same index.
Result carryColumns(db::Connection& c, CarryColumns* out)
{
    const auto cols = db::TableColumns(c, kSheet);
    if (!cols)
        return failed(c, kSheet);
    for (int i = 0; i < cols->names.size(); ++i) {
        const int type = cols->types[size_t(i)];
        // Carried values pass through numberOf, so a column of another kind would lose its
        // content; those are left out.
        if (db::GetFieldKind(type) != 1 || IsPayrollCarryExcluded(cols->names[i]))
            continue;
        out->names << cols->names[i];
        out->whole << isWholeNumberType(type);
    }
    return Result::Ok();
}

struct Employee {
    QVariant empID, code, name, department;
};

// The account set's employees on the staff, in the order they were added to
// it; only those without a row in the sheet when missingOf is given. Each
// table is read once by itself: a join on the staff table, which has no
// index, would be a scan of it per employee.
Result staffOf(db::Connection& c, long ztID, long missingOf, QList<Employee>* out)
{
    db::RecordsetPtr staff = c.OpenRecordset(QStringLiteral("Select ID, Code, Name, NewDepartMent From RS_Employee"));
    if (!staff)
        return failed(c);
    // The first staff row of an ID wins. The key is also stored as empID, so insertRows can find
    // an employee's carried values by the same number.
    QHash<qlonglong, Employee> onStaff;
    onStaff.reserve(staff->RecordCount());
    for (; !staff->Eof(); staff->MoveNext()) {
        const qlonglong id = qlonglong(std::llround(numberOf(staff->Value(0))));
        if (!onStaff.contains(id))
            onStaff.insert(id, {id, staff->Value(1), staff->Value(2), staff->Value(3)});
    }
    // Serves two purposes: it starts with the employees already in the sheet and then takes in
    // each one listed. With 5, 7, 5 in the account set and 7 in the sheet, only one 5 is returned.
    QSet<qlonglong> seen;
    if (missingOf) {
        db::RecordsetPtr sheet =
            c.OpenRecordset(QStringLiteral("Select EmpID From GZ_GZDetail Where ObjID=?"), {qlonglong(missingOf)});
        if (!sheet)
            return failed(c);
        for (; !sheet->Eof(); sheet->MoveNext())
            seen.insert(qlonglong(std::llround(numberOf(sheet->Value(0)))));
    }
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select EmpID From GZ_ZTRYB Where ZTID=? Order By ID, EmpID"),
                                          {qlonglong(ztID)});
    if (!rs)
        return failed(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        const qlonglong emp = qlonglong(std::llround(numberOf(rs->Value(0))));
        // An employee listed twice in the account set gets one row.
        const auto it = onStaff.constFind(emp);
        // Also passes over an employee still listed in the account set but no longer in the staff
        // table.
        if (it == onStaff.constEnd() || seen.contains(emp))
            continue;
        seen.insert(emp);
        out->append(*it);
    }
    return Result::Ok();
}

// Inserts one sheet row per employee, numbered from the next identifier;
// carried (by employee) the values of the carry columns.
Result insertRows(db::Connection& c, long gzztID, long ztID, const QList<Employee>& staff, const CarryColumns& carry,
                  const QHash<qlonglong, QVariantList>& carried)
{
    if (staff.isEmpty())
        return Result::Ok();
    // Takes one block of identifiers for all rows: with 101 as the first and three employees the
    // rows get 101, 102 and 103.
    const int first = GetNewIDs(&c, kSheet, int(staff.size()));
    if (first <= 0)
        return failed(c, QStringLiteral("无法取得新编号"));
    const QString head =
        QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, ZTID, EmpID, EmpCode, EmpMan, Department");
    // Two statements, because an employee without a row in the default sheet has no values to
    // bind; the plain one leaves the carry columns to the table's own defaults.
    const QString plain = head + QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?)");
    QString withCarry = head;
    // Column names cannot be bound, so they are joined into the text; they come from the table's
    // definition.
    for (const QString& n : carry.names)
        withCarry += QStringLiteral(", ") + n;
    withCarry += QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?") + QStringLiteral(", ?").repeated(int(carry.names.size())) +
                 QStringLiteral(")");
    int id = first;
    for (const Employee& e : staff) {
        // The order must match the column list in head: seven fixed values, then the carried ones
        // in the order of carry.names.
        QVariantList values{qlonglong(id++), qlonglong(gzztID), qlonglong(ztID), e.empID, e.code, e.name, e.department};
        const auto it = carried.constFind(e.empID.toLongLong());
        const bool carries = it != carried.constEnd() && !carry.names.isEmpty();
        if (carries)
            values << *it;
        if (!c.Execute(carries ? withCarry : plain, values))
            return failed(c);
    }
    return Result::Ok();
}

// The sheet of the account set's default period (other than the period
// being built), by employee: the values of the carry columns.
Result defaultValues(db::Connection& c, long gzztID, long ztID, const CarryColumns& carry,
                     QHash<qlonglong, QVariantList>* out)
{
    // If several periods are marked as default, the one with the lowest ID is used. A set without
    // one is no failure: the new sheet simply starts without carried values.
    db::RecordsetPtr dft =
        c.OpenRecordset(QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And IsDft=1 Order By ID"), {qlonglong(ztID)});
    if (!dft)
        return failed(c);
    if (dft->Eof())
        return Result::Ok();
    const qlonglong dftID = qlonglong(std::llround(numberOf(dft->Value(0))));
    // When the period being built is itself the default, its rows were already deleted by
    // buildSheet, so there is nothing left to read.
    if (dftID == gzztID || carry.names.isEmpty())
        return Result::Ok(); // nothing to carry: no update without columns
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select EmpID, ") + carry.names.join(QStringLiteral(", ")) +
                                              QStringLiteral(" From GZ_GZDetail Where ObjID=? Order By ID"),
                                          {dftID});
    if (!rs)
        return failed(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList values;
        for (int i = 0; i < carry.names.size(); ++i) {
            // Column 0 is EmpID, so carry column i is found at i + 1.
            const double d = numberOf(rs->Value(i + 1));
            values << (carry.whole[i] ? QVariant(qlonglong(std::llround(d))) : QVariant(d));
        }
        // An employee with two rows in the default sheet: the last one counts.
        out->insert(qlonglong(std::llround(numberOf(rs->Value(0)))), values);
    }
    return Result::Ok();
}

// Replaces the whole sheet of a period. The old rows go first, so a second run does not double
// them; the caller must hold the transaction, or a later failure would leave the period with an
// empty or partial sheet.
Result buildSheet(db::Connection& c, long gzztID, long ztID)
{
    if (!c.Execute(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {qlonglong(gzztID)}))
        return failed(c);
    CarryColumns carry;
    if (const Result r = carryColumns(c, &carry); !r)
        return r;
    QHash<qlonglong, QVariantList> carried;
    if (const Result r = defaultValues(c, gzztID, ztID, carry, &carried); !r)
        return r;
    QList<Employee> staff;
    if (const Result r = staffOf(c, ztID, 0, &staff); !r)
        return r;
    return insertRows(c, gzztID, ztID, staff, carry, carried);
}

// Runs one statement per ID in a single transaction. The values in before are bound ahead of the
// ID, so the ID must be the last placeholder. An empty list commits nothing and succeeds.
Result runIds(db::Connection& c, const QString& sql, const QList<long>& ids, const QVariantList& before = {})
{
    db::WholeTransaction t(c);
    for (long id : ids) {
        QVariantList params = before;
        params << qlonglong(id);
        if (!c.Execute(sql, params))
            return failed(c);
    }
    return commit(t, c);
}

} // namespace

// Names the columns that start afresh in a new sheet. ZTID, ID, OBJID and EMPID must stay in the
// list: insertRows writes them itself, and carrying them would name a column twice in the insert.
bool IsPayrollCarryExcluded(const QString& field)
{
    static const QSet<QString> excluded{
        QStringLiteral("SJ"),          QStringLiteral("SUM"),          QStringLiteral("GZYEAR"),
        QStringLiteral("GZDAYS"),      QStringLiteral("QQDAYS"),       QStringLiteral("GZMONTH"),
        QStringLiteral("GZYEARMONTH"), QStringLiteral("ZTID"),         QStringLiteral("ISJZ"),
        QStringLiteral("ISDFT"),       QStringLiteral("ID"),           QStringLiteral("OBJID"),
        QStringLiteral("ORDERNO"),     QStringLiteral("EMPID"),        QStringLiteral("CURMONTXDAYS"),
        QStringLiteral("CURMONQJDAYS"), QStringLiteral("CQDAYS"),      QStringLiteral("CURMONJBDAYS"),
        QStringLiteral("DAYGZ"),       QStringLiteral("YFGZ"),         QStringLiteral("FLAGF"),
        QStringLiteral("MARKF"),       QStringLiteral("WORKYEARS")};
    // The set is in upper case, so the field is raised to match however the database spells it.
    return excluded.contains(field.toUpper());
}

Result CheckPayrollMonth(long year, long month)
{
    if (year == 0)
        return Result::Fail(QStringLiteral("年份不能为0！"));
    if (month < 1 || month > 12)
        return Result::Fail(QStringLiteral("月份必须在1到12之间！"));
    return Result::Ok();
}

// The month is not padded: 2024 and 3 give 2024年3月.
QString PayrollPeriodName(long year, long month)
{
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

// Creates the period and its filled sheet in one transaction. A month that is already there is not
// an error: the Result is Ok, exists is set and out stays untouched, so a caller must look at
// exists before using out.
Result AddPayrollPeriod(db::Connection& c, long ztid, long year, long month, const QDate& today, PayrollPeriod* out,
                        bool* exists)
{
    if (exists)
        *exists = false;
    if (const Result r = CheckPayrollMonth(year, month); !r)
        return r;
    db::WholeTransaction t(c);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select ID From GZ_GZZT Where ZTID=? And GZYear=? And GZMonth=?"),
                        {qlonglong(ztid), qlonglong(year), qlonglong(month)});
    if (!rs)
        return failed(c);
    if (!rs->Eof()) {
        if (exists)
            *exists = true;
        return Result::Ok();
    }
    PayrollPeriod p;
    p.id = GetNewID(&c, QStringLiteral("GZ_GZZT"));
    if (p.id <= 0)
        return failed(c, QStringLiteral("无法取得新编号"));
    db::RecordsetPtr order =
        c.OpenRecordset(QStringLiteral("Select Max(OrderNo) From GZ_GZZT Where ZTID=?"), {qlonglong(ztid)});
    if (!order)
        return failed(c);
    // Max over no rows yields Null, which numberOf reads as 0, so the first period gets 1; after a
    // highest number of 4 the next is 5.
    const qlonglong orderNo = order->Eof() ? 1 : qlonglong(std::llround(numberOf(order->Value(0)))) + 1;
    p.ztid = ztid;
    p.year = year;
    p.month = month;
    p.name = PayrollPeriodName(year, month);
    p.date = today;
    p.days = GetMonthDays(int(year), int(month));
    // The period is not marked as default here, so buildSheet can carry values from the set's
    // present default period.
    if (!c.Execute(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, OrderNo, Name, GZDate, GZYear, GZMonth, GZDays) "
                                  "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {qlonglong(p.id), qlonglong(ztid), orderNo, p.name, QDateTime(today, QTime(0, 0)), qlonglong(year),
                    qlonglong(month), qlonglong(p.days)}))
        return failed(c);
    if (const Result r = buildSheet(c, p.id, ztid); !r)
        return r;
    if (const Result r = commit(t, c); !r)
        return r;
    // Filled after the commit, so the caller does not receive the identifier of a period that was
    // not stored.
    if (out)
        *out = p;
    return Result::Ok();
}

// Rebuilds an existing period's sheet from scratch; values entered in its rows are lost. If the
// period is the default one, nothing is carried into the new rows.
Result InitGZZTInfo(db::Connection& c, long gzztID, long ztID)
{
    db::WholeTransaction t(c);
    if (const Result r = buildSheet(c, gzztID, ztID); !r)
        return r;
    return commit(t, c);
}

// Both counts take in only employees still in the staff table, so that someone who left does not
// make the two differ. They count rows, not distinct employees.
Result CountPayrollSheet(db::Connection& c, long ztID, long gzztID, PayrollSheetCounts* out)
{
    PayrollSheetCounts n;
    db::RecordsetPtr a = c.OpenRecordset(
        QStringLiteral("Select Count(*) From GZ_ZTRYB Where ZTID=? And EmpID In (Select ID From RS_Employee)"),
        {qlonglong(ztID)});
    if (!a)
        return failed(c);
    n.employees = a->Eof() ? 0 : long(std::llround(numberOf(a->Value(0))));
    db::RecordsetPtr b = c.OpenRecordset(
        QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=? And EmpID In (Select ID From RS_Employee)"),
        {qlonglong(gzztID)});
    if (!b)
        return failed(c);
    n.sheet = b->Eof() ? 0 : long(std::llround(numberOf(b->Value(0))));
    if (out)
        *out = n;
    return Result::Ok();
}

// Works across all periods, not just one, and as a single statement it needs no transaction of its
// own.
Result RemoveUnnumberedSheetRows(db::Connection& c)
{
    return c.Execute(QStringLiteral("Delete From GZ_GZDetail Where ID=0")) ? Result::Ok() : failed(c);
}

// Adds rows only for staff the sheet lacks and leaves the rows already there as they are. The new
// rows get no carried values, hence the empty arguments to insertRows. added stays 0 unless the
// commit succeeds.
Result AddMissingEmployees(db::Connection& c, long gzztID, long ztID, int* added)
{
    if (added)
        *added = 0;
    db::WholeTransaction t(c);
    QList<Employee> staff;
    if (const Result r = staffOf(c, ztID, gzztID, &staff); !r)
        return r;
    if (const Result r = insertRows(c, gzztID, ztID, staff, {}, {}); !r)
        return r;
    if (const Result r = commit(t, c); !r)
        return r;
    if (added)
        *added = int(staff.size());
    return Result::Ok();
}

// Deletes a sheet only when its period row is gone, so call it after the periods were removed. An
// ID whose period still exists keeps its sheet and does not count as a failure.
Result DeletePeriodSheets(db::Connection& c, const QList<long>& periodIDs)
{
    db::WholeTransaction t(c);
    for (long id : periodIDs)
        if (!c.Execute(QStringLiteral("Delete From GZ_GZDetail Where ObjID=? And Not Exists "
                                      "(Select 1 From GZ_GZZT Where ID=?)"),
                       {qlonglong(id), qlonglong(id)}))
            return failed(c);
    return commit(t, c);
}

// The closed mark is bound first and the ID last, as runIds requires. One failing ID ends the run
// before the commit.
Result SetPeriodsClosed(db::Connection& c, const QList<long>& periodIDs, bool closed)
{
    return runIds(c, QStringLiteral("Update GZ_GZZT Set IsJZ=? Where ID=?"), periodIDs, {qlonglong(closed ? 1 : 0)});
}

// Setting a default clears the mark on the set's other periods in the same transaction, because
// defaultValues expects one default per set. Taking the mark away touches only this period and may
// leave the set without a default.
Result SetDefaultPeriod(db::Connection& c, long ztID, long gzztID, bool dft)
{
    db::WholeTransaction t(c);
    if (dft && !c.Execute(QStringLiteral("Update GZ_GZZT Set IsDft=0 Where ZTID=? And ID<>? And IsDft<>0"),
                          {qlonglong(ztID), qlonglong(gzztID)}))
        return failed(c);
    if (!c.Execute(QStringLiteral("Update GZ_GZZT Set IsDft=? Where ID=?"), {qlonglong(dft ? 1 : 0), qlonglong(gzztID)}))
        return failed(c);
    return commit(t, c);
}

// Accepts a number with a decimal point and spaces around it: " 1.5 " passes, while an empty text
// or "1,5" is refused.
Result SetPeriodQQDays(db::Connection& c, long gzztID, const QString& text)
{
    bool ok = false;
    const double days = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(days))
        return Result::Fail(QStringLiteral("天数必须是数字！"));
    if (!c.Execute(QStringLiteral("Update GZ_GZZT Set QQDays=? Where ID=?"), {days, qlonglong(gzztID)}))
        return failed(c);
    return Result::Ok();
}
