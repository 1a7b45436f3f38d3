// The stock ledger's first page against the raw engine, in the same run: the
// report window runs 商品库存明细账 (report 413) over N stock bill lines (the
// builder writes the opening and closing rows of every goods into the
// operator's work table, then the window reads the first page of the
// ledger's query), beside one raw statement that does the same work: the
// groups' opening and closing figures by conditional sums over the lines and
// the period's lines, in the ledger's order, its first page (LIMIT), stepped
// through the sqlite3 C API (or read through libpq on the server of
// VELBO_TEST_PG), every value made a QString and kept in rows.
#include "BenchSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "reports/forms/frmReport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

// The period opens a month after the first bill day, so lines dated in January 2026 feed the
// opening figures. fill dates nothing later than 31 December 09:59, so the closing figures take in
// every line.
const QDateTime kStart(QDate(2026, 2, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 12, 31), QTime(23, 59, 59));

bool run(db::Connection& c, const QString& sql)
{
    if (c.Execute(sql))
        return true;
    std::printf("statement failed: %s\n%s\n", qPrintable(c.LastError()), qPrintable(sql));
    return false;
}

// N lines, ten a bill, over 2026: receipts (31) and issues (41) by turns,
// 1,000 goods of five models in two warehouses.
bool fill(db::Connection& c, int lines)
{
    const int bills = (lines + 9) / 10;
    db::Transaction t(c);
    const bool server = c.Kind() == db::KindServer;
    // Bill g falls g % 365 days and g % 600 minutes after New Year, so bill 400 is dated
    // 2026-02-05 06:40 in either dialect. The spaces after each % matter, as QString::arg would
    // take "%3" for a place marker.
    const QString day = server ? QStringLiteral("(make_timestamp(2026, 1, 1, 0, 0, 0) + make_interval(0, 0, 0, g % 365) + make_interval(0, 0, 0, 0, 0, g % 600))")
                               : QStringLiteral("datetime('2026-01-01', '+' || (g % 365) || ' days', '+' || (g % 600) || ' minutes')");
    // Both forms yield g from 0 to last inclusive, hence the callers pass a count less one. SQLite
    // gets a recursive query in place of generate_series, and it has to stand before the Insert.
    // arg(last) binds only to the literal it follows, so the caller's select text is not searched
    // for markers.
    auto series = [server](int last, const QString& insert, const QString& select) {
        return server ? insert + u' ' + select + QStringLiteral(" From generate_series(0, %1) g").arg(last)
                      : QStringLiteral("With Recursive s(g) As (Select 0 Union All Select g + 1 From s Where g < %1) ").arg(last)
                            + insert + u' ' + select + QStringLiteral(" From s");
    };
    if (!run(c, series(bills - 1,
                       QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, OrderCaption, Code, BillDate, FlagE, Customer, Vender, BillMan)"),
                       QStringLiteral("Select g, Case When g % 2 = 0 Then 31 Else 41 End, Case When g % 2 = 0 Then '采购入库' Else '销售出库' End, "
                                      "'KC' || g, %1, 0, Case When g % 2 = 1 Then '客户' || (g % 500) End, "
                                      "Case When g % 2 = 0 Then '供应商' || (g % 50) End, 'Admin'")
                           .arg(day))))
        return false;
    if (!run(c, series(lines - 1,
                       QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, XHType, Amount, CostPrice, Price, "
                                      "OriginPrice, SumP, IOType, EditFlag)"),
                       QStringLiteral("Select g, 'KC' || Cast(g / 10 As Integer), Case When g % 3 = 0 Then '分仓' Else '总仓' End, "
                                      "'G' || (g % 1000), '商品' || (g % 1000), '个', 'X' || (g % 5), (g % 7) + 1, 2, 2.5, 2.8, "
                                      "((g % 7) + 1) * 2, Case When Cast(g / 10 As Integer) % 2 = 0 Then 1 Else -1 End, 0"))))
        return false;
    // Analyze runs only once the rows are committed, so the planner's statistics describe the
    // filled tables for both sides of the comparison.
    return t.Commit() && c.Execute(QStringLiteral("Analyze"));
}

QString dateLit(const QDateTime& at)
{
    // The same layout as SQLite's datetime() writes in fill. SQLite compares such dates as text,
    // and this layout sorts in time order.
    return db::Connection::Quote(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The raw statement of the ledger's first page: the same rows in the same
// order, written for the engine by hand. cols are the ledger's columns after
// RowKind as the program's page has them.
QString rawFirstPage(int kind, const QStringList& cols, int pageSize)
{
    const QString s = dateLit(kStart), e = dateLit(kEnd);
    const QString keys = QStringLiteral("CLCode,Unit,CLName,XHType");
    const QString amount = QStringLiteral("Coalesce(Amount,0)*IOType");
    // figures and factors are read by the same index: entry i of factors is what the signed amount
    // is multiplied by to give entry i of figures. Amount has an empty factor because it is the
    // signed amount itself.
    const QStringList figures{QStringLiteral("Amount"), QStringLiteral("SumP"), QStringLiteral("SumHK"), QStringLiteral("SumPrice"),
                              QStringLiteral("CusVal1"), QStringLiteral("CusVal2"), QStringLiteral("CusVal3")};
    const QStringList factors{QString(), QStringLiteral("*Coalesce(CostPrice,0)"), QStringLiteral("*Coalesce(OriginPrice,0)"),
                              QStringLiteral("*Coalesce(Price,0)"), QStringLiteral("*Coalesce(CusVal1,0)"),
                              QStringLiteral("*Coalesce(CusVal2,0)"), QStringLiteral("*Coalesce(CusVal3,0)")};
    QString g = QStringLiteral("Select ") + keys;
    // Each figure gives two sums in one pass over the lines: O for those before the period, C for
    // all up to its end. For SumP these are OSumP and CSumP, both over Amount*IOType*CostPrice
    // with nulls counted as 0.
    for (int i = 0; i < figures.size(); ++i)
        g += QStringLiteral(",Sum(Case When BillDate < %1 Then %2%3 Else 0 End) As O%4,Sum(%2%3) As C%4")
                 .arg(s, amount, factors[i], figures[i]);
    // No lower date bound here: the closing sums need the earlier lines too, and goods without a
    // line in the period still get their two rows.
    g += QStringLiteral(" From v_cjkc Where BillDate <= %1 Group By %2").arg(e, keys);
    // The groups' two rows: every column of the page, the figures by the row's kind.
    QStringList groupCols, lineCols;
    // Each pass adds exactly one entry to groupCols and one to lineCols. The two halves of the
    // Union are matched by position, so a column skipped in one list would shift all that follow.
    for (const QString& col : cols) {
        // The lookup is case-sensitive, as are the comparisons below, so cols must come in the
        // spelling pageColumns restores. A folded "sump" would miss its figure and end up as Null.
        const int f = figures.indexOf(col);
        if (keys.split(u',').contains(col))
            groupCols << QStringLiteral("g.") + col;
        else if (f >= 0)
            groupCols << QStringLiteral("Case When k.RowKind=0 Then g.O%1 Else g.C%1 End").arg(col);
        else if (col == QLatin1String("OrderCaption"))
            groupCols << QStringLiteral("Case When k.RowKind=0 Then '期初' Else '期末' End");
        else if (col == QLatin1String("BillDate"))
            groupCols << QStringLiteral("Case When k.RowKind=0 Then %1 Else %2 End").arg(kind == 1 ? s + QStringLiteral("::timestamp") : s,
                                                                                       kind == 1 ? e + QStringLiteral("::timestamp") : e);
        else if (col == QLatin1String("OrderType") || col == QLatin1String("LineID") || col == QLatin1String("CostPrice")
                 || col == QLatin1String("Price") || col == QLatin1String("CJPrice") || col == QLatin1String("OriginPrice"))
            groupCols << QStringLiteral("0");
        else
            groupCols << QStringLiteral("Null");
        // The period's own lines, one row each. fill sets either Customer or Vender, so joining
        // the two with nulls as empty text gives the one name that is there.
        if (col == QLatin1String("CorpName"))
            lineCols << QStringLiteral("Coalesce(Customer,'') || Coalesce(Vender,'')");
        else if (col == QLatin1String("LineID"))
            lineCols << QStringLiteral("ID");
        else if (col == QLatin1String("Amount"))
            lineCols << QStringLiteral("Amount*IOType");
        else if (col == QLatin1String("SumP"))
            lineCols << QStringLiteral("Amount*CostPrice");
        else if (col == QLatin1String("SumHK"))
            lineCols << QStringLiteral("Amount*OriginPrice");
        else if (col == QLatin1String("SumPrice"))
            lineCols << QStringLiteral("Amount*Price");
        else if (col.startsWith(QLatin1String("CusVal")))
            lineCols << col + QStringLiteral("*IOType");
        else
            lineCols << col;
    }
    // Only the first half of the Union needs the aliases: it names the result's columns, and Order
    // By refers to those names.
    QStringList named;
    for (int i = 0; i < cols.size(); ++i)
        named << groupCols[i] + QStringLiteral(" As ") + cols[i];
    // Joining each group with k makes its rows 0 and 2, and the lines are 1, so sorting on RowKind
    // within the keys puts opening, lines and closing in that order. With a million lines and a
    // page of 600, the page is the opening row of G0 and its first 599 lines. The first arg call
    // fills %1 to %5 together, leaving %6 for the page size.
    return QStringLiteral("Select k.RowKind,%1 From (%2) g, (Select 0 As RowKind Union All Select 2) k "
                          "Union All Select 1,%3 From v_cjkc Where BillDate >= %4 And BillDate <= %5 "
                          "Order By CLCode,Unit,CLName,XHType,RowKind,BillDate,OrderType,BillCode,LineID Limit %6")
        .arg(named.join(u','), g, lineCols.join(u','), s, e)
        .arg(pageSize);
}

frmReport* openReport()
{
    // The window is a single shared instance, so one still loaded from an earlier measurement is
    // unloaded before Init sets it up again.
    frmReport* f = frmReport::instance();
    if (f->IsLoaded())
        f->Unload();
    f->Init(413, QStringLiteral("AnlyListEx"), QString(), false);
    f->Show(forms::vbModeless, nullptr);
    // The same two moments that rawFirstPage puts into its conditions; both sides must cover the
    // same period to be comparable.
    f->dtpStart[0]->SetValue(kStart);
    f->dtpEnd[0]->SetValue(kEnd);
    return f;
}

// 查询 until the ledger's first page is in the grid.
double programFirst(frmReport* f, qint64* sink)
{
    QElapsedTimer t;
    t.start();
    f->tbrTop_Click(QStringLiteral("Find"));
    // The clock is read before FinishCount, so finishing the row count is not part of the measured
    // time.
    const double s = Seconds(t);
    f->FinishCount();
    // The raw statement reads up to 600 rows, so the grid must hold as many for a like comparison.
    // A set too small to fill the page returns -1, which no real timing can be.
    if (f->RecordCount() < 600 || f->grdPage->Rows() - f->grdPage->FixedRows() < 600) {
        std::printf("  the ledger counted %lld rows and shows %d\n", f->RecordCount(), f->grdPage->Rows() - f->grdPage->FixedRows());
        return -1;
    }
    *sink += f->grdPage->TextMatrix(f->grdPage->FixedRows(), 2).size();
    return s;
}

// The columns of the ledger's page after RowKind, as the program reads them.
QStringList pageColumns(frmReport* f)
{
    QStringList cols;
    // The recordset comes from the window's last search, so programFirst has to run before this.
    // Without one the list stays empty.
    db::RecordsetPtr rs = f->ReportRs();
    // Starts at 1 because column 0 is RowKind, which rawFirstPage writes itself.
    for (int i = 1; rs && i < rs->FieldCount(); ++i) {
        QString name = rs->FieldName(i);
        // The server folds names to lower case: the column names as the table spells them.
        static const QStringList spelled{"CKName",   "CLCode",   "CLName",  "Unit",       "XHType",    "Color",    "SizeEx",
                                         "PiHao",    "BarCode",  "Customer", "Vender",    "CorpName",  "BillCode", "OrderType",
                                         "OrderCaption", "BillDate", "LineID", "Amount",  "CostPrice", "Price",    "CJPrice",
                                         "SumP",     "SumHK",    "SumPrice", "CusVal1",   "CusVal2",   "CusVal3",  "CusText1",
                                         "CusText2", "CusText3", "OriginPrice", "PinPai", "FCode",     "PosCode",  "CusText4",
                                         "CusText5", "Memos",    "Remark",  "InDepartMent", "OutDepartMent"};
        // "clcode" becomes "CLCode"; a name not in the list passes through as the recordset gave
        // it.
        for (const QString& s : spelled)
            if (s.compare(name, Qt::CaseInsensitive) == 0)
                name = s;
        cols << name;
    }
    return cols;
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display, Qt would fail to start its window platform. The variable is read when
    // QApplication is constructed, so it has to be set before that.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir state;
    qputenv("VELBO_STATE_DIR", state.path().toUtf8());
    QApplication app(argc, argv);
    bench::Options o;
    // The default is set before the options are parsed, so that a row count on the command line
    // can replace it.
    o.rows = 1000000;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int lines = o.rows;

    QTemporaryDir prog;
    if (!bench::UseProgramCopy(prog.path(), QStringLiteral(VELBO_BUILT_PROGRAM)))
        return 1;
    InitGridDispFromDB();
    LoginUser().UserID = 1;
    LoginUser().UserName = QStringLiteral("Admin");
    // The permission entry, the permission set and the logged-in user all carry ID 1, and the
    // entry names report 413, the one openReport opens. These have to be changed together.
    clsPerm perm;
    perm.UserID = 1;
    perm.MsgID = 100000 + SoftParm().SoftID;
    perm.PermString = QStringLiteral("|413|");
    UserPerms().SetPermUserID(1);
    UserPerms().Set(perm);

    bench::Results results;
    // Both sides add the sizes of what they read to this sum, and its test at the end of main
    // keeps the compiler from treating that work as unused.
    qint64 sink = 0;
    std::printf("bench_anly_ledger: %s lines; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(lines)), o.reps, qPrintable(bench::LoadAverage()));
    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    const bench::FillSet filled = [&](db::Connection& c) { return fill(c, lines); };
    const QString what = QStringLiteral("ledger's first page over %1 lines").arg(bench::Thousands(lines));
    // Works on whatever connection gDbAdo() holds, so the caller installs the filled database
    // there first. raw runs the finished statement by the engine's own API and returns its
    // seconds.
    auto measure = [&](const QString& kind, const std::function<double(const QString&)>& raw) {
        frmReport* f = openReport();
        // One run first: the page's columns for the raw statement.
        if (programFirst(f, &sink) < 0) {
            results.Failed(what + QStringLiteral(", ") + kind, QStringLiteral("≤ 1.5× raw"));
            f->Unload();
            return;
        }
        // Built from the columns the window has just shown, so both sides fetch the same ones, and
        // in the dialect of the current connection.
        const QString sql = rawFirstPage(gDbAdo()->Kind(), pageColumns(f), 600);
        std::printf("%s raw:\n  %s\n", qPrintable(kind), qPrintable(sql));
        const Pair p = bench::Alternate(qPrintable(what), o.reps, [&] { return programFirst(f, &sink); }, [&] { return raw(sql); });
        results.Time(what + QStringLiteral(", ") + kind, p, 1.5,
                     QStringLiteral("查询 to the page in the grid beside one raw statement of the page"));
        // The window is closed here, before the caller gives up the connection it has been reading
        // from.
        f->Unload();
    };
    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("ledger.sys"));
        auto c = bench::NewFileSet(file, filled);
        if (!c) {
            results.Failed(what + QStringLiteral(", SQLite"), QStringLiteral("≤ 1.5× raw"));
        } else {
            gDbAdoRef() = std::move(c);
            const QStringList pragmas = bench::ProgramPragmas(*gDbAdo());
            measure(QStringLiteral("SQLite"), [&](const QString& sql) { return bench::RawTextRows(file, pragmas, sql, true, &sink); });
            gDbAdoRef().reset();
        }
    }
    // Trimmed, so a variable holding only blanks counts as not set.
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && !pg.isEmpty()) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbledger"));
        auto c = bench::NewServerSet(pg, name, filled);
        if (!c) {
            results.Failed(what + QStringLiteral(", PostgreSQL"), QStringLiteral("≤ 1.5× raw"));
        } else {
            gDbAdoRef() = std::move(c);
            // PostgreSQL folds unquoted names to lower case when a database is created, but takes
            // dbname in a connection string as written, hence toLower.
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            measure(QStringLiteral("PostgreSQL"), [&](const QString& sql) { return bench::RawPgTextRows(conninfo, sql, &sink); });
            // PostgreSQL refuses to drop a database that still has sessions, so the program's
            // connection is handed over along with the name.
            bench::DropServerSet(std::move(gDbAdoRef()), name);
        }
    } else if (o.server) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server figures are left out\n");
    }
    results.PrintSummary(QStringLiteral("The stock ledger's first page against the raw engine (median of %1, alternating)").arg(o.reps));
    if (sink == 42) std::printf(" ");
    return 0;
}
