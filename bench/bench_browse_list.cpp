// The browse form's list against the raw engine, in the same run: N
// customers in thirteen groups listed into the form's grid by LoadList (the
// form opened on the product row of the customers, as the menu command
// opens it, every row of every group), beside the same statement stepped
// through the sqlite3 C API (or read through libpq on the server of
// VELBO_TEST_PG), every value made a QString and kept in rows. The set is
// made from the shipped template; the definitions come from a copy of the
// built program's system database.
#include "BenchSupport.h"
#include "browse/BrowseList.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

using bench::Pair;
using bench::Seconds;

// Empties both tables and refills them inside one transaction, so a repeated call leaves exactly
// 13 groups and the given number of customers. Each early return comes before Commit. The error
// text stays on the connection, where the caller reads it.
bool fill(db::Connection& c, int rows)
{
    db::Transaction tr(c);
    // Customers go before the groups they point to through GroupID.
    if (!c.Execute(QStringLiteral("Delete From Pub_Customer")) || !c.Execute(QStringLiteral("Delete From Pub_CusGroup")))
        return false;
    // Codes are padded to two digits, 01 to 13, so they sort as text in the same order as OrderNo.
    for (int g = 1; g <= 13; ++g)
        if (!c.Execute(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, 0, ?, ?, ?)"),
                       {g, g, QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0')), QStringLiteral("客户分组%1").arg(g)}))
            return std::printf("insert failed: %s\n", qPrintable(c.LastError())), false;
    // GroupID is 1 + i % 13, which stays within the 13 groups made above: customer 12 falls in
    // group 13, customer 13 in group 1. Neighbouring customers therefore never share a group.
    for (int i = 1; i <= rows; ++i)
        if (!c.Execute(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, SName, LinkMan, LinkCall, Address, "
                                      "EmpMan) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {i, 1 + i % 13, QStringLiteral("KH%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("客户名称%1").arg(i),
                        QStringLiteral("KHMC%1").arg(i), QStringLiteral("联系人%1").arg(i % 500),
                        QStringLiteral("021-%1").arg(60000000 + i), QStringLiteral("上海市某区某路%1号").arg(i % 2000),
                        QStringLiteral("业务员%1").arg(i % 20)}))
            return std::printf("insert failed: %s\n", qPrintable(c.LastError())), false;
    return tr.Commit();
}

// N pieces of equipment as trees: a quarter at the top, under each two
// children, under the first of them one grandchild.
bool fillEquipment(db::Connection& c, int rows)
{
    db::Transaction tr(c);
    if (!c.Execute(QStringLiteral("Delete From EquipMent")))
        return false;
    // id goes up once per row from 0, so it equals i inside the loop. parent and child keep the
    // latest top row and first child across turns, which is why they live outside the loop.
    int id = 0;
    int parent = 0, child = 0;
    // Four rows make one tree: row 1 is the top (pid 0), row 2 its child, row 3 hangs under row 2,
    // and row 4 goes back under row 1. The next tree starts at row 5. A parent is always inserted
    // before its children. A count that is no multiple of four cuts the last tree short: 6 rows
    // give a full tree plus a top with one child.
    for (int i = 1; i <= rows; ++i) {
        ++id;
        int pid = 0;
        switch (i % 4) {
        case 1: parent = id; break;            // a top row
        case 2: pid = parent; child = id; break;
        case 3: pid = child; break;            // under the first child
        default: pid = parent; break;
        }
        if (!c.Execute(QStringLiteral("Insert Into EquipMent (ID, ParentID, GroupID, OrderNo, Code, Name, XHType, UseDept, Amount, "
                                      "SumP) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, pid, 1 + i % 7, i, QStringLiteral("SB%1").arg(i, 7, 10, QLatin1Char('0')),
                        QStringLiteral("设备名称%1").arg(i), QStringLiteral("型号%1").arg(i % 300),
                        QStringLiteral("部门%1").arg(i % 12), 1 + i % 5, 1000.5 + i}))
            return std::printf("insert failed: %s\n", qPrintable(c.LastError())), false;
    }
    return tr.Commit();
}

// The equipment list drawn as a tree (its definition row, the tree switch on).
std::unique_ptr<dlgCustomer> equipmentTreeForm()
{
    // A new form on every call, so no run starts with the rows of the run before. The grid setup
    // reads mlngGridType off the form and therefore follows InitEx.
    auto f = std::make_unique<dlgCustomer>();
    f->InitEx(6020, QStringLiteral("DBTblList"), nullptr);
    f->SetShowTree(1);
    GridInitByType(f->grdPage, int(f->mlngGridType), true, 0);
    return f;
}

// The two statements the tree list reads (its top rows, the rows below),
// as the connection runs them.
QStringList treeStatements(db::Connection& c)
{
    // The form is needed only to build the query and is gone on return. The order of the result
    // matters: callers take index 0 as the top rows and index 1 as the rows below.
    std::unique_ptr<dlgCustomer> f = equipmentTreeForm();
    const BrowseListQuery q = f->ListQuery({}, 0);
    BrowseCondition top, below;
    BrowseListStatement(q, &top);
    BrowseTreeChildStatement(q, &below);
    return {c.Translate(top.text), c.Translate(below.text)};
}

// One timed run of the program's side. Returns seconds, or -1 when the load fails or the row count
// is off. gDbAdo() must already hold the open connection, as the error text is read from it.
double programTree(int rows, qint64* sink)
{
    // Building the form and its grid comes before the clock starts, so only LoadList is timed.
    std::unique_ptr<dlgCustomer> f = equipmentTreeForm();
    QElapsedTimer t;
    t.start();
    if (!f->LoadList({}, 0)) {
        std::printf("  tree list failed: %s\n", qPrintable(gDbAdo()->LastError()));
        return -1;
    }
    // The time is taken before the checks below, which stay out of the figure.
    const double sec = Seconds(t);
    const grid::GridModel& g = *f->grdPage;
    // Fixed rows are headings and don't count. All levels must have arrived, not just the tops: of
    // 1000 rows, 250 are tops, 500 children and 250 grandchildren.
    if (g.Rows() - g.FixedRows() != rows) {
        std::printf("  the tree list got %d rows, %d expected\n", g.Rows() - g.FixedRows(), rows);
        return -1;
    }
    *sink += g.TextMatrix(g.Rows() - 1, 2).size() + g.RowOutlineLevel(g.Rows() - 1);
    return sec;
}

// The form as the customers command opens it, on the connection.
std::unique_ptr<dlgCustomer> customerForm()
{
    auto f = std::make_unique<dlgCustomer>();
    f->Init(2, nullptr);
    GridInitByType(f->grdPage, int(f->mlngGridType), true, 0);
    return f;
}

// The flat counterpart of programTree, with the same contract: seconds, or -1 on a failed load or
// a wrong row count.
double programList(int rows, qint64* sink)
{
    std::unique_ptr<dlgCustomer> f = customerForm();
    QElapsedTimer t;
    t.start();
    if (!f->LoadList({}, 0)) {
        std::printf("  list failed: %s\n", qPrintable(gDbAdo()->LastError()));
        return -1;
    }
    const double sec = Seconds(t);
    const grid::GridModel& g = *f->grdPage;
    if (g.Rows() - g.FixedRows() != rows) {
        std::printf("  the list got %d rows, %d expected\n", g.Rows() - g.FixedRows(), rows);
        return -1;
    }
    *sink += g.TextMatrix(g.Rows() - 1, 2).size();
    return sec;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before QApplication is constructed, since that is when Qt picks its platform.
    // A platform or display already set in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before app, so the folder outlives it and is removed last.
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QApplication app(argc, argv);
    bench::Options o;
    // Parsed after QApplication, which takes Qt's own switches out of argc and argv first.
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int rows = o.rows;

    // A program folder of its own with the built definitions.
    QTemporaryDir prog;
    if (!bench::UseProgramCopy(prog.path(), QStringLiteral(VELBO_BUILT_PROGRAM)))
        return 1;
    // Runs once the program copy is in place and before any form is built.
    InitGridDispFromDB();
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");

    bench::Results results;
    qint64 sink = 0;
    // This text goes only with failed entries; measured ones pass 1.5 as a number. Change the two
    // together.
    const QString target = QStringLiteral("≤ 1.5× raw");
    const QString label = QStringLiteral("%1 customers into the browse form's list").arg(bench::Thousands(rows));
    const QString treeLabel = QStringLiteral("%1 equipment rows as a tree list").arg(bench::Thousands(rows));
    std::printf("bench_browse_list: %s customers; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), o.reps, qPrintable(bench::LoadAverage()));

    // The SQLite file lies under the working folder or o.dir, so that disk is the one being
    // measured.
    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("browse.sys"));
        auto c = std::make_unique<db::Connection>();
        c->SetKind(db::KindFile);
        const QString why = c->CreateDatabase(file, bench::TemplateDir());
        c->SetSource(file);
        // The conditions run in order and stop at the first failure: an empty why means the
        // database was created, and only then is it opened and filled.
        if (!why.isEmpty() || !c->Open() || !fill(*c, rows)) {
            std::printf("SQLite set: %s %s\n", qPrintable(why), qPrintable(c->LastError()));
            results.Failed(label + QStringLiteral(", SQLite"), target);
        } else {
            // The forms work on the global connection, so it is handed over before any form is
            // made. c is empty from here on.
            gDbAdoRef() = std::move(c);
            db::Connection& s = *gDbAdo();
            const QStringList pragmas = bench::ProgramPragmas(s);
            // The raw side gets the statement the form itself builds, already translated for this
            // engine, so both sides run the same query.
            const QString sql = s.Translate(customerForm()->ListStatement({}, 0).text);
            std::printf("SQLite (%s): %s\n", qPrintable(file), qPrintable(sql));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programList(rows, &sink); },
                                            [&] { return bench::RawTextRows(file, pragmas, sql, true, &sink); });
            results.Time(label + QStringLiteral(", SQLite"), p, 1.5, QString());
            // The equipment goes into the same database after the customers are timed; if filling
            // fails, the customer result still stands.
            if (fillEquipment(s, rows)) {
                const QStringList raw = treeStatements(s);
                std::printf("SQLite tree: %s\n        and %s\n", qPrintable(raw[0]), qPrintable(raw[1]));
                const Pair t = bench::Alternate(qPrintable(treeLabel), o.reps, [&] { return programTree(rows, &sink); },
                                                [&] {
                                                    // The tree takes two statements, so the raw time is
                                                    // the sum of both.
                                                    return bench::RawTextRows(file, pragmas, raw[0], true, &sink) +
                                                           bench::RawTextRows(file, pragmas, raw[1], true, &sink);
                                                });
                results.Time(treeLabel + QStringLiteral(", SQLite"), t, 1.5, QString());
            } else {
                results.Failed(treeLabel + QStringLiteral(", SQLite"), target);
            }
            // Releases the connection while tmp still exists, and leaves the global free for the
            // server part.
            gDbAdoRef().reset();
        }
    }
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        auto c = std::make_unique<db::Connection>();
        bench::SetServer(*c, pg);
        // A random hexadecimal suffix keeps runs that share a server from using the same database
        // name.
        const QString name = QStringLiteral("vbbrowse_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        const QString why = c->CreateDatabase(name, bench::TemplateDir());
        c->SetDBName(name);
        if (!why.isEmpty() || !c->Open() || !fill(*c, rows)) {
            std::printf("PostgreSQL set: %s %s\n", qPrintable(why), qPrintable(c->LastError()));
            results.Failed(label + QStringLiteral(", PostgreSQL"), target);
        } else {
            gDbAdoRef() = std::move(c);
            db::Connection& s = *gDbAdo();
            const QString sql = s.Translate(customerForm()->ListStatement({}, 0).text);
            // Appending dbname this way needs VELBO_TEST_PG in key=value form.
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            std::printf("PostgreSQL (database %s): %s\n", qPrintable(name), qPrintable(sql));
            const Pair p = bench::Alternate(qPrintable(label), o.reps, [&] { return programList(rows, &sink); },
                                            [&] { return bench::RawPgTextRows(conninfo, sql, &sink); });
            results.Time(label + QStringLiteral(", PostgreSQL"), p, 1.5, QString());
            if (fillEquipment(s, rows)) {
                const QStringList raw = treeStatements(s);
                std::printf("PostgreSQL tree: %s\n        and %s\n", qPrintable(raw[0]), qPrintable(raw[1]));
                const Pair t = bench::Alternate(qPrintable(treeLabel), o.reps, [&] { return programTree(rows, &sink); },
                                                [&] {
                                                    return bench::RawPgTextRows(conninfo, raw[0], &sink) +
                                                           bench::RawPgTextRows(conninfo, raw[1], &sink);
                                                });
                results.Time(treeLabel + QStringLiteral(", PostgreSQL"), t, 1.5, QString());
            } else {
                results.Failed(treeLabel + QStringLiteral(", PostgreSQL"), target);
            }
            // Takes the connection back from the global, so that c is valid below whether the set
            // was measured or failed to build.
            c = std::move(gDbAdoRef());
        }
        // PostgreSQL refuses to drop a database that still has sessions on it, so the connection
        // is closed and its database name cleared before the drop.
        c->Close();
        c->SetDBName({});
        c->DropDatabase(name);
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server list is left out\n");
    }
    results.PrintSummary(QStringLiteral("Browse list against the raw engine (median of %1, alternating)").arg(o.reps));
    // Reading sink gives the summed values a visible use, so the compiler can't discard the work
    // that produced them. At worst a stray space is printed.
    if (sink == 42) std::printf(" ");
    return 0;
}
