// Customers imported from a workbook against the raw engine, in the same
// run: a .xlsx of 100,000 customer rows (written first with libxlsxwriter)
// read through the workbook reader and written by the import of master
// records (ProcInsDataEx: numbering, the cell rules, one transaction),
// beside a raw prepared insert of the same rows in one transaction (sqlite3;
// libpq on the server). The same import from rows held in memory is told
// too, so that the reader's share and the import's own share can be told
// apart. With VELBO_TEST_PG set, the same on that server, in a database the
// bench makes and drops.
//
//   build/bench/bench_import_xlsx [--quick] [--reps N] [--rows N] [--dir FOLDER] [--sqlite-only] [--pg-only]
#include "BenchSupport.h"
#include "io/ImportRecords.h"
#include "io/SheetSource.h"
#include "platform/report/XlsxLibrary.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <xlsxwriter.h>

namespace {

using bench::Pair;
using bench::Seconds;

using Cells = QVector<QVariant>;

// The workbook's columns and the fields they are matched to.
const QStringList kCaptions = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("简码"), QStringLiteral("联系人"),
                               QStringLiteral("电话"), QStringLiteral("地址"), QStringLiteral("折扣"), QStringLiteral("备注")};
// Matched to kCaptions and to the cells of rowOf by position, so the three lists must keep one
// order. rawValues leans on it too: it treats cell 6, Agio, as the number and cells 0 and 1 as the
// text that isn't trimmed.
const QStringList kFields = {QStringLiteral("Code"),     QStringLiteral("Name"),    QStringLiteral("SName"),
                             QStringLiteral("LinkMan"),  QStringLiteral("LinkCall"), QStringLiteral("Address"),
                             QStringLiteral("Agio"),     QStringLiteral("Remark")};

// Row i of the workbook (1-based): texts, a number, an empty remark now and then.
Cells rowOf(int i)
{
    // Everything follows from i, so the same rows can be made again without the file. Row 150 gets
    // code KH0000150, a name ending in O'Neil (a quote inside the data), Agio 0.5 and a remark;
    // row 149 gets Agio 0.99 and a null remark, as do two rows of every three.
    return {QStringLiteral("KH%1").arg(i, 7, 10, QLatin1Char('0')),
            QStringLiteral("客户名称%1号商行").arg(i) + (i % 50 == 0 ? QStringLiteral(" O'Neil") : QString()),
            QStringLiteral("KHMC%1").arg(i % 9973),
            QStringLiteral("联系人%1").arg(i % 311),
            QStringLiteral("0571-%1").arg(80000000 + i),
            QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(i % 997),
            0.5 + (i % 50) / 100.0,
            i % 3 ? QVariant() : QVariant(QStringLiteral("备注%1").arg(i % 100))};
}

// Writes the captions to sheet row 0 and data row i to sheet row i, so whoever reads the workbook
// has to drop one row first. False, with the reason printed, when the library cannot be loaded or
// closing reports an error.
bool writeWorkbook(const QString& path, int rows)
{
    if (!rpt::LoadXlsxLibrary()) {
        std::printf("libxlsxwriter: %s\n", qPrintable(rpt::XlsxLibraryError()));
        return false;
    }
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a later
    // one begins, so cells must be written row by row downwards, as the loops below do.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) return false;
    lxw_worksheet* ws = workbook_add_worksheet(book, "客户");
    for (int c = 0; c < kCaptions.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c), kCaptions[c].toUtf8().constData(), nullptr);
    for (int r = 1; r <= rows; ++r) {
        const Cells cells = rowOf(r);
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant& v = cells[c];
            // A null is left out of the sheet altogether instead of being written as an empty
            // text.
            if (v.isNull()) continue;
            // Only Agio is a double and becomes a numeric cell; codes and phone numbers stay text,
            // so 0571-80000001 keeps its leading zero.
            if (v.typeId() == QMetaType::Double) worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            else worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
        }
    }
    // Closing assembles the file on disk and frees the book, so its result decides whether the
    // workbook exists, and book must not be used afterwards.
    const lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR) {
        std::printf("libxlsxwriter: %s\n", lxw_strerror(e));
        return false;
    }
    return true;
}

io::SheetReaderLimits readerLimits()
{
    io::SheetReaderLimits l;
    // The two literals are joined at compile time, so VELBO_PROGRAM_DIR must be defined as a
    // quoted string. Both readers of this bench take their limits from here.
    l.program = QStringLiteral(VELBO_PROGRAM_DIR "/velbo-sheetread");
    return l;
}

// Every data row of the workbook as the reader gives it (the rows the raw
// side inserts); false, said why, when the reader cannot read it.
bool readWorkbook(const QString& path, QList<Cells>* rows, QString* why)
{
    io::SheetReader reader;
    reader.SetLimits(readerLimits());
    if (Result r = reader.Open(path, io::SourceKind::Xlsx); !r) {
        *why = r.reason;
        return false;
    }
    Cells cells;
    bool first = true;
    while (reader.Next(&cells)) {
        // The first row holds the captions and is dropped, which lets the caller compare the
        // number of rows with the number written.
        if (!first) rows->append(cells);
        first = false;
    }
    // The loop ends on false from Next, which alone doesn't tell the end of the sheet from a
    // failure, so Error is asked afterwards. On failure rows may already hold the part that was
    // read.
    if (Result r = reader.Error(); !r) {
        *why = r.reason;
        return false;
    }
    return true;
}

// Called by each side before its clock starts: the deletion isn't timed, each run begins with an
// empty table, and the raw inserts can number their IDs from 1 again.
bool emptyCustomers(db::Connection& c)
{
    if (c.Execute(QStringLiteral("Delete From Pub_Customer"))) return true;
    std::printf("  delete failed: %s\n", qPrintable(c.LastError()));
    return false;
}

// The program: the import of master records, its rows from the reader on
// the workbook (fromFile) or from memory.
double programImport(db::Connection& c, const QString& path, const QList<Cells>& memory, bool fromFile, int expected)
{
    if (!emptyCustomers(c)) return -1;
    // The reader and the counter at live outside the branches because the row callbacks hold
    // references to them and are called later, inside ProcInsDataEx.
    io::SheetReader reader;
    reader.SetLimits(readerLimits());
    int at = 0;
    ImpRequest r;
    r.connection = &c;
    r.table = QStringLiteral("Pub_Customer");
    r.groupTable = QStringLiteral("Pub_CusGroup");
    r.groupID = 1;
    r.columnKeys = QVector<QString>(kFields.begin(), kFields.end());
    r.rowCount = expected;
    QElapsedTimer t;
    // Started before the workbook is opened, so opening it and reading the captions count towards
    // the reader's share.
    t.start();
    if (fromFile) {
        if (Result o = reader.Open(path, io::SourceKind::Xlsx); !o) {
            std::printf("  reader: %s\n", qPrintable(o.reason));
            return -1;
        }
        QVector<QVariant> captions;
        // Takes the caption row off the reader; otherwise the import would receive it as the first
        // customer.
        reader.Next(&captions);
        r.rows = [&](ImpRow* row) { return reader.Next(&row->cells); };
        r.sourceError = [&] { return reader.Error(); };
    } else {
        r.rows = [&](ImpRow* row) {
            if (at >= memory.size()) return false;
            row->cells = memory.at(at++);
            return true;
        };
    }
    const ImpOutcome out = ProcInsDataEx(r);
    const double s = Seconds(t);
    // A run counts only if every expected row went in. A shortfall gives -1 instead of a time,
    // since a run that stored fewer rows would look faster than it is.
    if (!out.result.ok || out.inserted != expected) {
        std::printf("  import: %s (%d of %d rows, %d refused%s%s)\n", qPrintable(out.result.reason), out.inserted, expected,
                    int(out.refused.size()), out.refused.isEmpty() ? "" : ": ",
                    out.refused.isEmpty() ? "" : qPrintable(out.refused.first().reason));
        return -1;
    }
    return s;
}

// The values the raw side binds for row i: what the import stores.
QVariantList rawValues(int id, const Cells& cells)
{
    // Cell c lands at position c + 2, behind the ID and group 1, the same group the import is
    // given. Agio, cell 6, is thus v[8], the ninth value. A null text becomes an empty string,
    // while a null Agio stays null.
    QVariantList v{id, 1};
    for (int c = 0; c < cells.size(); ++c) {
        const QVariant& x = cells[c];
        if (c == 6) v << (x.isNull() ? QVariant() : QVariant(x.toDouble()));
        else if (c < 2) v << (x.isNull() ? QString() : x.toString());
        else v << (x.isNull() ? QString() : x.toString().trimmed());
    }
    return v;
}

// The column order must be that of rawValues, as must the order in the statement of rawPg;
// changing one means changing all three.
const char* kInsert = "Insert Into Pub_Customer (ID, GroupID, Code, Name, SName, LinkMan, LinkCall, Address, Agio, Remark) "
                      "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Empties the table through the program's connection, then inserts through a second connection to
// the same file. Opening that one isn't timed; preparing the statement and the commit are.
double rawSqlite(db::Connection& c, const QString& file, const QStringList& pragmas, const QList<Cells>& rows)
{
    if (!emptyCustomers(c)) return -1;
    bench::RawSqlite raw;
    if (!raw.Open(file, pragmas)) return -1;
    QElapsedTimer t;
    t.start();
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere shows here and not at the
    // first insert.
    if (!raw.Exec(QStringLiteral("BEGIN IMMEDIATE"))) return -1;
    sqlite3_stmt* st = raw.Prepare(QString::fromLatin1(kInsert));
    if (!st) return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (!raw.Run(st, rawValues(i + 1, rows[i]))) return -1;
    // The one statement served all rows and is released before the commit.
    sqlite3_finalize(st);
    if (!raw.Exec(QStringLiteral("COMMIT"))) return -1;
    return Seconds(t);
}

// The server: one prepared insert run per row, in one transaction.
double rawPg(db::Connection& c, const QString& conninfo, const QList<Cells>& rows)
{
    if (!emptyCustomers(c)) return -1;
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::printf("raw libpq: %s\n", PQerrorMessage(conn));
        // libpq needs PQfinish even after a failed connection, to free the connection object.
        PQfinish(conn);
        return -1;
    }
    // Checks a result and clears it on either outcome. The message belongs to the result, so it is
    // printed before PQclear.
    auto ok = [&](PGresult* r, ExecStatusType want) {
        const bool good = PQresultStatus(r) == want;
        if (!good) std::printf("raw libpq: %s\n", PQresultErrorMessage(r));
        PQclear(r);
        return good;
    };
    QElapsedTimer t;
    t.start();
    const char* sql = "INSERT INTO pub_customer (id, groupid, code, name, sname, linkman, linkcall, address, agio, remark) "
                      "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)";
    // The && keeps the prepare from running when BEGIN failed. With no parameter types given, the
    // server infers them from the columns.
    bool good = ok(PQexec(conn, "BEGIN"), PGRES_COMMAND_OK) && ok(PQprepare(conn, "ins", sql, 10, nullptr), PGRES_COMMAND_OK);
    for (int i = 0; good && i < rows.size(); ++i) {
        const QVariantList v = rawValues(i + 1, rows[i]);
        // Owns the bytes that values points into, so it has to stay alive until PQexecPrepared
        // returns.
        QByteArray text[10];
        const char* values[10];
        for (int k = 0; k < 10; ++k) {
            // Only a null that isn't a string, here a missing Agio, is sent as SQL NULL; an empty
            // text goes out as an empty string.
            if (v[k].isNull() && v[k].typeId() != QMetaType::QString) {
                values[k] = nullptr;
                continue;
            }
            // Seventeen significant digits are enough for a double to come back unchanged from its
            // text form.
            text[k] = v[k].typeId() == QMetaType::Double ? QByteArray::number(v[k].toDouble(), 'g', 17) : v[k].toString().toUtf8();
            values[k] = text[k].constData();
        }
        good = ok(PQexecPrepared(conn, "ins", 10, values, nullptr, nullptr, 0), PGRES_COMMAND_OK);
    }
    // After a failed row the commit is skipped, and closing the connection makes the server roll
    // the transaction back.
    good = good && ok(PQexec(conn, "COMMIT"), PGRES_COMMAND_OK);
    const double s = Seconds(t);
    PQfinish(conn);
    return good ? s : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Options o;
    // Set before the options are parsed, so --reps can still override it.
    o.reps = 3;
    if (!bench::ParseOptions(argc, argv, &o)) return 2;
    const int rows = o.rows;

    QTemporaryDir tmp(bench::BenchFolderTemplate(o));
    if (!tmp.isValid()) {
        std::printf("cannot make a folder for the files\n");
        return 1;
    }
    const QString book = QDir(tmp.path()).filePath(QStringLiteral("customers.xlsx"));
    std::printf("bench_import_xlsx: %s customer rows x %d columns from .xlsx through the import of master records, "
                "beside a raw prepared insert in one transaction; %d runs a side, alternating; load average %s\n",
                qPrintable(bench::Thousands(rows)), int(kFields.size()), o.reps, qPrintable(bench::LoadAverage()));
    QElapsedTimer made;
    made.start();
    if (!writeWorkbook(book, rows)) return 1;
    std::printf("  workbook written in %.2f s (%s, %lld bytes)\n", Seconds(made), qPrintable(book), qlonglong(QFileInfo(book).size()));

    // The raw side inserts the rows the reader gives; without a reader, the
    // rows as written, and the program imports those from memory only.
    QList<Cells> memory;
    QString why;
    QElapsedTimer read;
    read.start();
    // A short read counts as no reader: with 1,000 rows written and 999 read, the bench falls back
    // to rows made in memory.
    const bool reader = readWorkbook(book, &memory, &why) && memory.size() == rows;
    if (reader) {
        std::printf("  the reader alone: %.3f s for %s rows\n", Seconds(read), qPrintable(bench::Thousands(int(memory.size()))));
    } else {
        std::printf("  the workbook reader cannot read it (%s): the import runs from rows held in memory only\n",
                    qPrintable(why.isEmpty() ? QStringLiteral("%1 rows read").arg(memory.size()) : why));
        // Drops whatever part was read before the failure, so that the rows made below aren't
        // added to it.
        memory.clear();
        for (int i = 1; i <= rows; ++i) memory << rowOf(i);
    }

    bench::Results results;
    // Times up to two pairs on one connection, each against the same raw side: the import from the
    // workbook, if it could be read, and the import from memory. Both are held to 2.0 times the
    // raw time.
    const auto measure = [&](db::Connection& c, const QString& kindName, const bench::Side& raw) {
        if (reader) {
            const Pair p = bench::Alternate(qPrintable(kindName + QStringLiteral(": .xlsx → import")), o.reps,
                                            [&] { return programImport(c, book, memory, true, rows); }, raw);
            results.Time(QStringLiteral("%1: %2 customers from .xlsx (reader + ProcInsDataEx)").arg(kindName, bench::Thousands(rows)),
                         p, 2.0);
        } else {
            results.Skipped(QStringLiteral("%1: %2 customers from .xlsx").arg(kindName, bench::Thousands(rows)),
                            QStringLiteral("≤ 2.0× raw"), QStringLiteral("the workbook reader is not ready"));
        }
        const Pair m = bench::Alternate(qPrintable(kindName + QStringLiteral(": rows in memory → import")), o.reps,
                                        [&] { return programImport(c, book, memory, false, rows); }, raw);
        results.Time(QStringLiteral("%1: %2 customers from memory (ProcInsDataEx alone)").arg(kindName, bench::Thousands(rows)), m,
                     2.0);
    };

    if (o.sqlite) {
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("set.sys"));
        // The fill step adds nothing, as each run brings its own customers.
        std::unique_ptr<db::Connection> c = bench::NewFileSet(file, [](db::Connection&) { return true; });
        if (!c) return 1;
        const QStringList pragmas = bench::ProgramPragmas(*c);
        std::printf("SQLite (%s), pragmas of the program's connection, set on the raw one too:\n  %s\n", qPrintable(file),
                    qPrintable(pragmas.join(u' ')));
        measure(*c, QStringLiteral("SQLite"), [&] { return rawSqlite(*c, file, pragmas, memory); });
    }

    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    if (o.server && pg.isEmpty()) {
        std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server figures are left out\n");
    } else if (o.server) {
        const QString name = bench::NewServerSetName(QStringLiteral("vbt_impbench"));
        std::unique_ptr<db::Connection> c = bench::NewServerSet(pg, name, [](db::Connection&) { return true; });
        if (c) {
            std::printf("PostgreSQL (%s)\n", qPrintable(name));
            // libpq takes dbname as spelled, without folding its case, so the name is passed in
            // lower case.
            const QString conninfo = pg + QStringLiteral(" dbname=") + name.toLower();
            measure(*c, QStringLiteral("PostgreSQL"), [&] { return rawPg(*c, conninfo, memory); });
            // Dropped only after measuring, when rawPg has closed its own connections; PostgreSQL
            // refuses to drop a database that still has sessions.
            bench::DropServerSet(std::move(c), name);
        }
    }
    results.PrintSummary(QStringLiteral("bench_import_xlsx"));
    // Exit codes: 0 when no target was missed, 3 when one was, 2 for bad options, 1 when the
    // folder, the workbook or the SQLite set could not be made.
    return results.Unmet() ? 3 : 0;
}
