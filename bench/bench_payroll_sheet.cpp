// A payroll period's sheet built through the program against the raw engine,
// in the same run: N employees of one account set, the default period's
// sheet holding their values; InitGZZTInfo builds the new period's sheet
// (one row per employee, the default's numbers carried over, one
// transaction), beside the raw statements of the same work: N inserts of the
// rows and N updates that carry the values, prepared, in one transaction
// (sqlite3, or libpq on the server of VELBO_TEST_PG). The raw side is given
// the carried values ready in memory. The new sheet is emptied before every
// run, outside the time.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/TableColumns.h"
#include "verticals/PayrollPeriods.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace {

using bench::Pair;
using bench::Seconds;

// The account set, the period whose sheet is the source, and the period to be built. The two
// periods are the IDs of the GZ_GZZT rows written by fill, and ObjID in GZ_GZDetail refers to
// them.
constexpr long kSet = 1, kDefault = 1, kNew = 2;

// The numeric sheet columns the program carries over.
QStringList carried(db::Connection& c)
{
    // An empty list means that the columns could not be read or that none qualifies. fill treats
    // both as a failure. The order of the list matters, since valueOf takes a column's position in
    // it.
    QStringList out;
    const auto cols = db::TableColumns(c, QStringLiteral("GZ_GZDetail"));
    if (!cols)
        return out;
    for (int i = 0; i < cols->names.size(); ++i)
        if (db::GetFieldKind(cols->types[size_t(i)]) == 1 && !IsPayrollCarryExcluded(cols->names[i]))
            out << cols->names[i];
    return out;
}

// Gives a repeatable number between 0.5 and 4999.5. Employee 200 in column 3 gets (7400 + 33) %
// 5000 + 0.5 = 2433.5. It is never zero, which the check in programBuild relies on, and rawWork
// calls it again to get the values that fill stored.
double valueOf(int emp, int col) { return double((emp * 37 + col * 11) % 5000) + 0.5; }

// Builds the starting data once per database: the employees, their membership of the account set,
// the default period's sheet and both periods. Rows already in the four tables are deleted first,
// because the IDs here start at 1. An insert that fails rolls back and returns false.
bool fill(db::Connection& c, int employees)
{
    if (!c.Execute(QStringLiteral("Delete From RS_Employee")) || !c.Execute(QStringLiteral("Delete From GZ_GZDetail")) ||
        !c.Execute(QStringLiteral("Delete From GZ_GZZT")) || !c.Execute(QStringLiteral("Delete From GZ_ZTRYB")))
        return false;
    const QStringList cols = carried(c);
    if (cols.isEmpty())
        return std::printf("no carried columns\n"), false;
    if (!c.BeginTrans())
        return false;
    // Four fixed columns come first, then one placeholder for each carried column. With two
    // carried columns the statement has six placeholders, and v below is filled in that order.
    QString ins = QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, ZTID, EmpID, ") + cols.join(QStringLiteral(", ")) +
                  QStringLiteral(") Values (?, ?, ?, ?") + QStringLiteral(", ?").repeated(int(cols.size())) + QStringLiteral(")");
    for (int e = 1; e <= employees; ++e) {
        // The line's ID equals the employee's number, so the default sheet takes IDs 1 to
        // employees. rawWork counts on this when it numbers the new sheet from employees + 1.
        QVariantList v{qlonglong(e), qlonglong(kDefault), qlonglong(kSet), qlonglong(e)};
        for (int k = 0; k < cols.size(); ++k)
            v << valueOf(e, k);
        // Code, name and department must match what rawWork writes for the same employee. Employee
        // 21 gets code E00021 and department 1 (21 % 20).
        if (!c.Execute(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (?, ?, ?, ?)"),
                       {qlonglong(e), QStringLiteral("E%1").arg(e, 5, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(e),
                        QStringLiteral("部门%1").arg(e % 20)}) ||
            !c.Execute(QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (?, ?, ?)"),
                       {qlonglong(e), qlonglong(kSet), qlonglong(e)}) ||
            !c.Execute(ins, v))
            return c.RollbackTrans(), false;
    }
    // Period 1 is marked as the default and owns the lines inserted above. Period 2 starts without
    // any lines, and it is the one the benchmark builds.
    if (!c.Execute(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, GZDays, IsDft) Values "
                                  "(1, 1, '2026年11月', 2026, 11, 30, 1), (2, 1, '2026年12月', 2026, 12, 31, 0)")))
        return c.RollbackTrans(), false;
    return c.CommitTrans();
}

bool emptyNew(db::Connection& c)
{
    // Only the new period's lines go. The default period's lines have to stay, as every program
    // run carries its values over from them.
    return c.Execute(QStringLiteral("Delete From GZ_GZDetail Where ObjID=?"), {qlonglong(kNew)});
}

// Returns the seconds taken by InitGZZTInfo alone, or -1 on failure. The clock is read before the
// result is checked, so the checking query costs nothing in the figure.
double programBuild(db::Connection& c, int employees)
{
    if (!emptyNew(c))
        return std::printf("  empty failed: %s\n", qPrintable(c.LastError())), -1;
    QElapsedTimer t;
    t.start();
    const Result r = InitGZZTInfo(c, kNew, kSet);
    const double sec = Seconds(t);
    if (!r)
        return std::printf("  build failed: %s\n", qPrintable(r.reason)), -1;
    // Counts the new lines with a positive JBGZ and expects one per employee. As the seeded values
    // are at least 0.5, a missing line or a value that was not carried over lowers the count and
    // fails the run.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=? And JBGZ>0"),
                                          {qlonglong(kNew)});
    if (!rs || rs->Value(0).toInt() != employees)
        return std::printf("  the sheet is not whole\n"), -1;
    return sec;
}

// Two statements and their parameter rows, one of each per employee and in the same order. It is
// built once per database and only read during the runs, so preparing the values stays out of the
// raw time.
struct RawWork {
    QString insert, update;
    QList<QVariantList> inserts, updates;
};

// The raw statements: the rows numbered after the default sheet, then each
// row's carried values.
RawWork rawWork(const QStringList& cols, int employees)
{
    RawWork w;
    w.insert = QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, ZTID, EmpID, EmpCode, EmpMan, Department) "
                              "Values (?, ?, ?, ?, ?, ?, ?)");
    QStringList sets;
    for (const QString& n : cols)
        sets << n + QStringLiteral("=?");
    // The placeholders are the carried columns in order, then EmpID, ObjID and the lowest ID. Each
    // row of updates must end with these three values in this order.
    w.update = QStringLiteral("Update GZ_GZDetail Set ") + sets.join(QStringLiteral(",")) +
               QStringLiteral(" Where EmpID=? And ObjID=? And ID>=?");
    // The first ID after the default sheet. With 5000 employees the new lines get IDs 5001 to
    // 10000, and the ID condition of the update starts at 5001.
    const int first = employees + 1;
    for (int e = 1; e <= employees; ++e) {
        w.inserts << QVariantList{qlonglong(employees + e), qlonglong(kNew), qlonglong(kSet), qlonglong(e),
                                  QStringLiteral("E%1").arg(e, 5, 10, QLatin1Char('0')), QStringLiteral("员工%1").arg(e),
                                  QStringLiteral("部门%1").arg(e % 20)};
        QVariantList u;
        for (int k = 0; k < cols.size(); ++k)
            u << valueOf(e, k);
        u << qlonglong(e) << qlonglong(kNew) << qlonglong(first);
        w.updates << u;
    }
    return w;
}

double rawSqlite(db::Connection& c, const QString& file, const QStringList& pragmas, const RawWork& w)
{
    if (!emptyNew(c))
        return -1;
    bench::RawSqlite raw;
    if (!raw.Open(file, pragmas))
        return -1;
    QElapsedTimer t;
    t.start();
    if (!raw.Exec(QStringLiteral("BEGIN IMMEDIATE")))
        return -1;
    // Both statements are prepared inside the measured time, once per run, and reused for every
    // employee.
    sqlite3_stmt* ins = raw.Prepare(w.insert);
    sqlite3_stmt* upd = raw.Prepare(w.update);
    if (!ins || !upd)
        return -1;
    bool good = true;
    // All rows are inserted before the first update, because each update looks for a line that
    // this loop has written.
    for (const QVariantList& v : w.inserts)
        if (!(good = raw.Run(ins, v)))
            break;
    // good carries over from the inserts: if one of them failed, this loop ends at once without
    // running an update.
    for (const QVariantList& v : w.updates)
        if (!good || !(good = raw.Run(upd, v)))
            break;
    // Both statements are finalized whether or not the loops succeeded, and before COMMIT, so
    // neither is still open when the transaction ends.
    sqlite3_finalize(ins);
    sqlite3_finalize(upd);
    if (!good || !raw.Exec(QStringLiteral("COMMIT")))
        return -1;
    return Seconds(t);
}

// "?" placeholders as $1, $2 … for libpq.
QByteArray dollars(const QString& sql)
{
    // Numbers the question marks from left to right, so "EmpID=? And ObjID=?" becomes "EmpID=$1
    // And ObjID=$2". It does not look at quotes, which suits these two statements because they
    // hold no quoted text.
    QString out;
    int n = 0;
    for (const QChar ch : sql)
        out += ch == u'?' ? QStringLiteral("$%1").arg(++n) : QString(ch);
    return out.toUtf8();
}

double rawPg(db::Connection& c, const QString& conninfo, const RawWork& w)
{
    if (!emptyNew(c))
        return -1;
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::printf("raw libpq: %s\n", PQerrorMessage(conn));
        PQfinish(conn);
        return -1;
    }
    // Clears every result it is given, whatever the status, so each call can be wrapped directly
    // and chained with &&.
    auto ok = [&](PGresult* r) {
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!good)
            std::printf("raw libpq: %s\n", PQerrorMessage(conn));
        PQclear(r);
        return good;
    };
    // Sends one row as text parameters, so 2433.5 travels as those characters. The pointers are
    // collected only after texts is complete, and texts has to outlive the call that reads them.
    auto run = [&](const char* name, const QVariantList& v) {
        std::vector<QByteArray> texts;
        std::vector<const char*> params;
        texts.reserve(size_t(v.size()));
        for (const QVariant& x : v)
            texts.push_back(x.toString().toUtf8());
        for (const QByteArray& b : texts)
            params.push_back(b.constData());
        return ok(PQexecPrepared(conn, name, int(params.size()), params.data(), nullptr, nullptr, 0));
    };
    QElapsedTimer t;
    t.start();
    // The number of parameters is taken from the first row of each list, so the work must hold at
    // least one employee. It comes to 7 for the insert and the carried columns plus 3 for the
    // update.
    bool good = ok(PQexec(conn, "BEGIN")) &&
                ok(PQprepare(conn, "ins", dollars(w.insert).constData(), int(w.inserts.first().size()), nullptr)) &&
                ok(PQprepare(conn, "upd", dollars(w.update).constData(), int(w.updates.first().size()), nullptr));
    for (int i = 0; good && i < w.inserts.size(); ++i)
        good = run("ins", w.inserts[i]);
    for (int i = 0; good && i < w.updates.size(); ++i)
        good = run("upd", w.updates[i]);
    // COMMIT runs only if every statement before it succeeded. Otherwise the connection is closed
    // with the transaction open, and the server drops its changes.
    good = good && ok(PQexec(conn, "COMMIT"));
    const double sec = Seconds(t);
    PQfinish(conn);
    return good ? sec : -1;
}

} // namespace

// Exits with 2 for bad options, with 1 when the results report an unmet target, and otherwise with
// 0.
int main(int argc, char** argv)
{
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    bench::Options o;
    if (!bench::ParseOptions(argc, argv, &o))
        return 2;
    const int employees = o.rows == 100000 ? 5000 : o.rows; // the options' default is the read benches'
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    const QString target = QStringLiteral("≤ 2× raw");
    const QString label = QStringLiteral("payroll sheet of %1 employees built").arg(bench::Thousands(employees));
    std::printf("bench_payroll_sheet: %s employees; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(employees)), o.reps, qPrintable(bench::LoadAverage()));
    // Both the file set and the server set are filled by this one function, so the two engines
    // start from the same rows.
    auto filler = [&](db::Connection& c) { return fill(c, employees); };

    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("payroll.sys"));
        auto c = bench::NewFileSet(file, filler);
        if (!c) {
            results.Failed(label + QStringLiteral(", SQLite"), target);
        } else {
            const QStringList pragmas = bench::ProgramPragmas(*c);
            // The columns are read from the filled database itself, giving the same list and
            // positions that fill used. The carried values therefore match those in the default
            // sheet.
            const RawWork w = rawWork(carried(*c), employees);
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programBuild(*c, employees); },
                                            [&] { return rawSqlite(*c, file, pragmas, w); });
            results.Time(label + QStringLiteral(", SQLite"), p, 2.0, QString());
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbpayroll"));
        auto c = bench::NewServerSet(pg, name, filler);
        if (!c) {
            results.Failed(label + QStringLiteral(", PostgreSQL"), target);
        } else {
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            const RawWork w = rawWork(carried(*c), employees);
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programBuild(*c, employees); },
                                            [&] { return rawPg(*c, conninfo, w); });
            results.Time(label + QStringLiteral(", PostgreSQL"), p, 2.0, QString());
            // The connection is handed over to be dropped with its database, so c must not be used
            // after this. Both timed functions, which refer to it, have finished by then.
            bench::DropServerSet(std::move(c), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server side is left out\n");
    }
    results.PrintSummary(QStringLiteral("Payroll sheet against the raw engine (median of %1, alternating)").arg(o.reps));
    return results.Unmet() ? 1 : 0;
}
