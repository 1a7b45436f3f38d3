// A record's sub-rows saved through the input form's engine against the raw
// engine, in the same run: N equipment issue lines of one sheet (Equip_IOD)
// written by SaveSubRows inside one transaction, beside the same inserts
// (the same IDs and values) replayed through a prepared statement of
// sqlite3, or of libpq on the server of VELBO_TEST_PG, in one transaction.
// The table is emptied before every run, outside the time.
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "records/InputSubRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace {

using bench::Pair;
using bench::Seconds;

// The parent record's ID. The program side passes it as RecordID and the raw sides bind it as PID,
// so both write lines of the same record.
constexpr long kRecord = 7;

// The sheet's lines in the grid as the operator left them: new rows, no IDs.
std::unique_ptr<grid::GridModel> lineGrid(int rows)
{
    auto g = std::make_unique<grid::GridModel>();
    // Key k lands in grid column k + 1, since column 0 is the fixed one: ID in 1, PID in 2, ObjID
    // in 3, up to Remark in 8. The same order is used by kInsert and rowValues.
    const QStringList keys{QStringLiteral("ID"),      QStringLiteral("PID"),     QStringLiteral("ObjID"),
                           QStringLiteral("IOType"),  QStringLiteral("ProjName"), QStringLiteral("Address"),
                           QStringLiteral("IODate"),  QStringLiteral("Remark")};
    g->SetCols(keys.size() + 1);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRows(1);
    for (int i = 0; i < keys.size(); ++i)
        g->SetColKey(i + 1, keys[i]);
    // Column 7 is IODate (index 6 in keys, plus the fixed column), so this number must follow a
    // change in the order of the keys.
    g->SetColDataType(7, grid::dtDate);
    g->ReserveRows(rows);
    // The first text is the row number for the fixed column, then ID and PID stay empty. Row 30
    // gets ObjID 1030, project 30 and the date 2026-03-03 (1 + 30 % 28 = 3). The remainder keeps
    // the day between 1 and 28, so it is a valid March date for every row.
    for (int i = 1; i <= rows; ++i)
        g->SetRowTexts(g->AddItem(), {QString::number(i), QString(), QString(), QString::number(1000 + i), QStringLiteral("出库"),
                                      QStringLiteral("工程%1").arg(i % 50), QStringLiteral("上海市某路%1号").arg(i),
                                      QStringLiteral("2026-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("备注%1").arg(i)});
    return g;
}

// The values of row i as the engine binds them (ID, PID, then the columns in grid order).
QVariantList rowValues(int i, qlonglong id)
{
    // These formulas must stay equal to those in lineGrid, or the two sides would write different
    // data. For i = 30 both give 1030, project 30 and 3 March 2026. The list follows the column
    // order of kInsert, one value per placeholder.
    return {id, qlonglong(kRecord), double(1000 + i), QStringLiteral("出库"), QStringLiteral("工程%1").arg(i % 50),
            QStringLiteral("上海市某路%1号").arg(i),
            QDateTime(QDate(2026, 3, 1 + i % 28), QTime(0, 0)), QStringLiteral("备注%1").arg(i)};
}

// Used by the SQLite side. rawPg spells out the same columns with $1 to $8, so a change of columns
// has to be made in both statements, in rowValues and in the keys of lineGrid.
const QString kInsert = QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType, ProjName, Address, IODate, Remark) "
                                       "Values (?, ?, ?, ?, ?, ?, ?, ?)");

bool empty(db::Connection& c) { return c.Execute(QStringLiteral("Delete From Equip_IOD")); }

// Returns the seconds taken, or -1 when a step fails, as the raw functions do. The grid is built
// anew for each run because the rows must start without IDs, and it is built before the clock
// starts.
double programSave(db::Connection& c, int rows)
{
    if (!empty(c))
        return std::printf("  empty failed: %s\n", qPrintable(c.LastError())), -1;
    auto g = lineGrid(rows);
    InputContext ctx;
    ctx.Conn = &c;
    ctx.SubGrid = g.get();
    ctx.GridType = 6027;
    ctx.SubTable = QStringLiteral("Equip_IOD");
    ctx.RelField = QStringLiteral("PID");
    ctx.RecordID = kRecord;
    QElapsedTimer t;
    t.start();
    // Opened after the clock has started, so the begin and the commit are part of the measured
    // time, as they are on the raw sides.
    db::Transaction tr(c);
    const Result r = inputsub::SaveSubRows(ctx);
    // Commit is tried only when the save succeeded, because the test stops at the first failure.
    if (!r || !tr.Commit())
        return std::printf("  save failed: %s %s\n", qPrintable(r.reason), qPrintable(c.LastError())), -1;
    const double sec = Seconds(t);
    // Row 0 is the header, so the last line is in row number rows, and column 1 is its ID. A cell
    // left empty reads as 0 and fails the test. With 2000 rows starting from an empty table, the
    // last ID has to be at least 2000.
    if (g->TextMatrix(rows, 1).toLong() < rows)
        return std::printf("  the last row got no ID\n"), -1;
    return sec;
}

double rawSqlite(db::Connection& c, const QString& file, const QStringList& pragmas, int rows)
{
    if (!empty(c))
        return -1;
    bench::RawSqlite raw;
    if (!raw.Open(file, pragmas))
        return -1;
    QElapsedTimer t;
    t.start();
    // IMMEDIATE takes SQLite's write lock at once instead of at the first insert.
    if (!raw.Exec(QStringLiteral("BEGIN IMMEDIATE")))
        return -1;
    sqlite3_stmt* st = raw.Prepare(kInsert);
    if (!st)
        return -1;
    // IDs run from 1 to rows in every run, which relies on the table having been emptied first. A
    // failing insert finalizes the statement before leaving.
    for (int i = 1; i <= rows; ++i)
        if (!raw.Run(st, rowValues(i, i)))
            return sqlite3_finalize(st), -1;
    sqlite3_finalize(st);
    if (!raw.Exec(QStringLiteral("COMMIT")))
        return -1;
    return Seconds(t);
}

double rawPg(db::Connection& c, const QString& conninfo, int rows)
{
    if (!empty(c))
        return -1;
    // libpq hands back a connection object even when connecting fails, so the failure path also
    // has to call PQfinish.
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::printf("raw libpq: %s\n", PQerrorMessage(conn));
        PQfinish(conn);
        return -1;
    }
    // Takes over the result: it reads the status, prints the error and clears the result, so
    // callers must not use it afterwards. Only commands that return no rows count as good.
    auto ok = [&](PGresult* r) {
        const bool good = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!good)
            std::printf("raw libpq: %s\n", PQerrorMessage(conn));
        PQclear(r);
        return good;
    };
    QElapsedTimer t;
    t.start();
    // The chain stops at the first failure. No parameter types are given, so the server infers
    // them from the columns.
    bool good = ok(PQexec(conn, "BEGIN")) &&
                ok(PQprepare(conn, "ins",
                             "insert into equip_iod (id, pid, objid, iotype, projname, address, iodate, remark) "
                             "values ($1, $2, $3, $4, $5, $6, $7, $8)",
                             8, nullptr));
    for (int i = 1; good && i <= rows; ++i) {
        const QVariantList v = rowValues(i, i);
        // texts owns the bytes that params points to, so both have to live until PQexecPrepared
        // returns.
        QByteArray texts[8];
        const char* params[8];
        for (int k = 0; k < 8; ++k) {
            // Dates are written out in a fixed form, such as 2026-03-03 00:00:00. The other values
            // use their plain text.
            texts[k] = v[k].typeId() == QMetaType::QDateTime
                           ? v[k].toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
                           : v[k].toString().toUtf8();
            params[k] = texts[k].constData();
        }
        good = ok(PQexecPrepared(conn, "ins", 8, params, nullptr, nullptr, 0));
    }
    // After a failure COMMIT is skipped, and closing the connection makes the server discard the
    // open transaction.
    good = good && ok(PQexec(conn, "COMMIT"));
    const double sec = Seconds(t);
    PQfinish(conn);
    return good ? sec : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QCoreApplication app(argc, argv);
    bench::Options o;
    if (!bench::ParseOptions(argc, argv, &o))
        return 2;
    // A row count other than 100000 is used as given.
    const int rows = o.rows == 100000 ? 2000 : o.rows; // the options' default is the read benches'
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    const QString target = QStringLiteral("≤ 2× raw");
    const QString label = QStringLiteral("%1 sub-rows of one record saved").arg(bench::Thousands(rows));
    std::printf("bench_input_subrows: %s sub-rows; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), o.reps, qPrintable(bench::LoadAverage()));

    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("subrows.sys"));
        db::Connection c;
        c.SetKind(db::KindFile);
        const QString why = c.CreateDatabase(file, bench::TemplateDir());
        c.SetSource(file);
        // CreateDatabase gives an empty text on success. Any reason it returns stops the test
        // before Open is tried.
        if (!why.isEmpty() || !c.Open()) {
            std::printf("SQLite set: %s %s\n", qPrintable(why), qPrintable(c.LastError()));
            results.Failed(label + QStringLiteral(", SQLite"), target);
        } else {
            const QStringList pragmas = bench::ProgramPragmas(c);
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programSave(c, rows); },
                                            [&] { return rawSqlite(c, file, pragmas, rows); });
            results.Time(label + QStringLiteral(", SQLite"), p, 2.0, QString());
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        db::Connection c;
        bench::SetServer(c, pg);
        // The random suffix keeps runs on the same server from meeting each other's database.
        const QString name = QStringLiteral("vbsubrows_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        const QString why = c.CreateDatabase(name, bench::TemplateDir());
        c.SetDBName(name);
        if (!why.isEmpty() || !c.Open()) {
            std::printf("PostgreSQL set: %s %s\n", qPrintable(why), qPrintable(c.LastError()));
            results.Failed(label + QStringLiteral(", PostgreSQL"), target);
        } else {
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programSave(c, rows); },
                                            [&] { return rawPg(c, conninfo, rows); });
            results.Time(label + QStringLiteral(", PostgreSQL"), p, 2.0, QString());
        }
        // PostgreSQL does not drop a database that still has sessions, so the connection is closed
        // and its database name cleared first. This is also done when creating or opening the set
        // failed.
        c.Close();
        c.SetDBName({});
        c.DropDatabase(name);
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server side is left out\n");
    }
    results.PrintSummary(QStringLiteral("Sub-rows saved against the raw engine (median of %1, alternating)").arg(o.reps));
    return 0;
}
