#pragma once
// Shared pieces of the benchmarks that put the program beside the raw
// engine: command-line options, alternating runs with their medians, the
// result lines and the closing summary table, a raw SQLite handle with the
// program's pragmas, the raw reads of a statement into texts (sqlite3, and
// libpq where the bench is built with it), the account-set template of the
// source tree, and the 10-column table the read and grid figures use.
//
// A workload is run as program, raw, program, raw … (the repetitions of the
// options), and each side's figure is the median of its runs. Rates (lines/s)
// give the ratio program / raw, more is better; times give program time / raw
// time ("× raw"), less is better.
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "tests/DemoYearSupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QLocale>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sqlite3.h>
#if __has_include(<libpq-fe.h>)
#include <libpq-fe.h>
#endif
#include <vector>

namespace bench {

// ---------------------------------------------------------------- options

struct Options {
    int reps = 5;              // repetitions of each side
    int bills = 2000;          // bills of the write workloads
    int rows = 100000;         // rows of the record-set read
    int gridRows = 100000;     // largest grid fill (the small one is gridRows / 10)
    double gridCapSec = 30;    // the largest fill is skipped when 40% of it already takes longer
    QString dir;               // folder of the SQLite files (default: a temporary folder in the working folder)
    bool sqlite = true, server = true, writes = true, reads = true;
};

inline void Usage(const char* program, const char* extra)
{
    std::printf("usage: %s [--quick] [--reps N] [--bills N] [--rows N] [--grid-rows N] [--grid-cap SEC]\n"
                "          [--dir FOLDER] [--sqlite-only] [--pg-only] [--writes-only] [--reads-only]\n%s",
                program, extra);
}

// false after printing the usage (unknown option or --help).
inline bool ParseOptions(int argc, char** argv, Options* o, const char* extra = "")
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        auto next = [&](int* into) {
            if (i + 1 >= argc) return false;
            *into = std::max(1, std::atoi(argv[++i]));
            return true;
        };
        if (a == "--quick") {
            o->reps = 3;
            o->bills = 500;
        } else if (a == "--reps") {
            if (!next(&o->reps)) return Usage(argv[0], extra), false;
        } else if (a == "--bills") {
            if (!next(&o->bills)) return Usage(argv[0], extra), false;
        } else if (a == "--rows") {
            if (!next(&o->rows)) return Usage(argv[0], extra), false;
        } else if (a == "--grid-rows") {
            if (!next(&o->gridRows)) return Usage(argv[0], extra), false;
        } else if (a == "--grid-cap" && i + 1 < argc) {
            o->gridCapSec = std::max(1.0, std::atof(argv[++i]));
        } else if (a == "--dir" && i + 1 < argc) {
            o->dir = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--sqlite-only") {
            o->server = false;
        } else if (a == "--pg-only") {
            o->sqlite = false;
        } else if (a == "--writes-only") {
            o->reads = false;
        } else if (a == "--reads-only") {
            o->writes = false;
        } else {
            Usage(argv[0], extra);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- timing

// The machine's load average (1, 5, 15 minutes): figures taken beside
// other work are noisier, and raw runs suffer as much as the program's.
inline QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

// Makes folder a program folder of its own: Data (a copy of the built
// program's databases) and Log; the run's program path points there and its
// system database is opened. False, after a line saying so, when it is not.
inline bool UseProgramCopy(const QString& folder, const QString& builtProgram)
{
    QDir(folder).mkpath(QStringLiteral("Data"));
    QDir(folder).mkpath(QStringLiteral("Log"));
    const QString src = builtProgram + QStringLiteral("/Data");
    for (const QString& f : QDir(src).entryList(QDir::Files))
        QFile::copy(src + u'/' + f, folder + QStringLiteral("/Data/") + f);
    rt::App().Path = folder;
    if (!OpenDbSys()) {
        std::printf("the system database of %s could not be opened\n", qPrintable(src));
        return false;
    }
    return true;
}

inline QString Thousands(int n) { return QLocale(QLocale::English).toString(n); }

inline double Seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

inline double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One side of a run gives its time in seconds, or a negative value when it
// failed (it has printed why).
using Side = std::function<double()>;

struct Pair {
    double program = 0, raw = 0; // median seconds
    bool ok = true;
};

// program, raw, program, raw …; each run's time printed on one line.
inline Pair Alternate(const char* what, int reps, const Side& program, const Side& raw)
{
    std::vector<double> p, r;
    std::printf("  %-44s", what);
    std::fflush(stdout);
    for (int i = 0; i < reps; ++i) {
        const double a = program();
        if (a < 0) return {0, 0, false};
        const double b = raw();
        if (b < 0) return {0, 0, false};
        p.push_back(a);
        r.push_back(b);
        std::printf(" %.3f/%.3f", a, b);
        std::fflush(stdout);
    }
    std::printf("  s (program/raw)\n");
    return {Median(p), Median(r), true};
}

// ---------------------------------------------------------------- results

struct Outcome {
    QString workload;
    QString program;   // the figure as printed, with its unit
    QString raw;
    double ratio = 0;
    QString ratioText; // "0.57" or "3.4× raw"
    QString target;
    bool met = false;
    QString note;      // why there is no figure, or what else to know
    bool measured = true;
};

class Results {
public:
    // A rate workload: count units per second, more is better; ratio = program / raw.
    void Rate(const QString& workload, const Pair& p, double count, const char* unit, double minRatio)
    {
        Outcome o;
        o.workload = workload;
        o.target = QStringLiteral("≥ %1").arg(minRatio, 0, 'f', 2);
        if (!p.ok) return Failed(workload, o.target);
        const double prog = count / p.program, raw = count / p.raw;
        o.program = QStringLiteral("%1 %2").arg(prog, 0, 'f', 0).arg(QLatin1String(unit));
        o.raw = QStringLiteral("%1 %2").arg(raw, 0, 'f', 0).arg(QLatin1String(unit));
        o.ratio = prog / raw;
        o.ratioText = QString::number(o.ratio, 'f', 2);
        o.met = o.ratio >= minRatio;
        add(o);
    }
    // A time workload: less is better; ratio = program time / raw time.
    void Time(const QString& workload, const Pair& p, double maxRatio, const QString& note = {})
    {
        Outcome o;
        o.workload = workload;
        o.target = QStringLiteral("≤ %1× raw").arg(maxRatio, 0, 'f', 1);
        if (!p.ok) return Failed(workload, o.target);
        o.program = seconds(p.program);
        o.raw = seconds(p.raw);
        o.ratio = p.program / p.raw;
        o.ratioText = QStringLiteral("%1× raw").arg(o.ratio, 0, 'f', 2);
        o.met = o.ratio <= maxRatio;
        o.note = note;
        add(o);
    }
    // Growth of the program's time from a small to a large count: ratio = large / small.
    void Growth(const QString& workload, double small, double large, double maxRatio, const QString& note = {})
    {
        Outcome o;
        o.workload = workload;
        o.program = QStringLiteral("%1 → %2").arg(seconds(small), seconds(large));
        o.raw = QStringLiteral("–");
        o.ratio = large / small;
        o.ratioText = QStringLiteral("%1×").arg(o.ratio, 0, 'f', 1);
        o.target = QStringLiteral("≤ %1×").arg(maxRatio, 0, 'f', 0);
        o.met = o.ratio <= maxRatio;
        o.note = note;
        add(o);
    }
    void Skipped(const QString& workload, const QString& target, const QString& note, const QString& program = {})
    {
        Outcome o;
        o.workload = workload;
        o.program = program.isEmpty() ? QStringLiteral("–") : program;
        o.raw = QStringLiteral("–");
        o.ratioText = QStringLiteral("–");
        o.target = target;
        o.note = note;
        o.measured = false;
        add(o);
    }
    void Failed(const QString& workload, const QString& target) { Skipped(workload, target, QStringLiteral("failed (see above)")); }

    int Unmet() const
    {
        return int(std::count_if(m_list.begin(), m_list.end(), [](const Outcome& o) { return !o.measured || !o.met; }));
    }

    void PrintSummary(const QString& title) const
    {
        std::printf("\n### %s\n\nload average at the end: %s\n\n", qPrintable(title), qPrintable(LoadAverage()));
        std::printf("| workload | program | raw | ratio | target | met |\n|---|---|---|---|---|---|\n");
        for (const Outcome& o : m_list) {
            const QString met = !o.measured ? QStringLiteral("–") : o.met ? QStringLiteral("yes") : QStringLiteral("**no**");
            QString ratio = o.ratioText;
            if (o.measured && !o.met) ratio = QStringLiteral("**%1**").arg(ratio);
            std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(o.workload), qPrintable(o.program), qPrintable(o.raw),
                        qPrintable(ratio), qPrintable(o.target), qPrintable(met + (o.note.isEmpty() ? QString() : u' ' + o.note)));
        }
        std::printf("\n");
    }

private:
    static QString seconds(double s) { return s < 10 ? QStringLiteral("%1 s").arg(s, 0, 'f', 3) : QStringLiteral("%1 s").arg(s, 0, 'f', 1); }
    void add(const Outcome& o)
    {
        m_list << o;
        std::printf("  => %-50s program %-16s raw %-16s ratio %-10s target %-10s %s%s\n", qPrintable(o.workload),
                    qPrintable(o.program), qPrintable(o.raw), qPrintable(o.ratioText), qPrintable(o.target),
                    !o.measured ? "" : o.met ? "met" : "NOT MET", qPrintable(o.note.isEmpty() ? QString() : u' ' + o.note));
    }
    QList<Outcome> m_list;
};

// ---------------------------------------------------------------- PostgreSQL

// Points a program connection at the server named by the text of
// VELBO_TEST_PG ("host=… port=… user=… [password=…]", host 127.0.0.1 when
// none is named); no database is chosen and nothing is opened.
inline void SetServer(db::Connection& c, const QString& pgText)
{
    QString host = QStringLiteral("127.0.0.1"), port, user, password;
    for (const QString& part : pgText.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
        if (key == u"host") host = value;
        else if (key == u"port") port = value;
        else if (key == u"user") user = value;
        else if (key == u"password") password = value;
    }
    c.SetKind(db::KindServer);
    c.SetSource(port.isEmpty() ? host : host + u':' + port);
    c.SetUser(user);
    c.SetPassword(password);
}

// ---------------------------------------------------------------- SQLite

// A program connection on a fresh SQLite file made the program's way.
inline bool OpenProgramFile(db::Connection& c, const QString& file)
{
    c.SetKind(db::KindFile);
    const QString why = c.CreateDatabase(file, {});
    if (!why.isEmpty()) {
        std::printf("cannot make %s: %s\n", qPrintable(file), qPrintable(why));
        return false;
    }
    c.SetSource(file);
    if (!c.Open()) {
        std::printf("cannot open %s: %s\n", qPrintable(file), qPrintable(c.LastError()));
        return false;
    }
    return true;
}

// The pragmas that decide the cost of a write or a read, as the program's
// open connection has them: "name=value" each.
inline QStringList ProgramPragmas(db::Connection& c)
{
    QStringList out;
    for (const char* name : {"journal_mode", "synchronous", "cache_size", "temp_store", "locking_mode", "mmap_size",
                             "foreign_keys", "cache_spill", "wal_autocheckpoint"}) {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        if (!rs || rs->Eof()) continue;
        out << QStringLiteral("%1=%2").arg(QLatin1String(name), rs->Value(0).toString());
    }
    return out;
}

// A plain sqlite3 handle on the same file with the same pragmas.
class RawSqlite {
public:
    ~RawSqlite() { sqlite3_close_v2(m_db); }
    bool Open(const QString& file, const QStringList& pragmas)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return fail("open");
        sqlite3_busy_timeout(m_db, 10000);
        for (const QString& p : pragmas)
            if (!Exec(QStringLiteral("PRAGMA ") + p)) return false;
        return true;
    }
    bool Exec(const QString& sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
            std::printf("raw sqlite: %s: %s\n", qPrintable(sql), msg ? msg : "?");
            sqlite3_free(msg);
            return false;
        }
        return true;
    }
    sqlite3_stmt* Prepare(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            fail(qPrintable(sql));
            return nullptr;
        }
        return st;
    }
    // Binds the values in order; texts as UTF-8, dates as the stored text.
    static void Bind(sqlite3_stmt* st, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            const int at = i + 1;
            switch (v.typeId()) {
            case QMetaType::UnknownType: sqlite3_bind_null(st, at); break;
            case QMetaType::Int: case QMetaType::LongLong: sqlite3_bind_int64(st, at, v.toLongLong()); break;
            case QMetaType::Bool: sqlite3_bind_int(st, at, v.toBool()); break;
            case QMetaType::Double: sqlite3_bind_double(st, at, v.toDouble()); break;
            case QMetaType::QDateTime: {
                const QByteArray u = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                sqlite3_bind_text(st, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray u = v.toString().toUtf8();
                sqlite3_bind_text(st, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            }
        }
    }
    // Runs a prepared write once with the values; false (printed) on failure.
    bool Run(sqlite3_stmt* st, const QVariantList& values)
    {
        sqlite3_reset(st);
        Bind(st, values);
        if (sqlite3_step(st) != SQLITE_DONE) return fail("step");
        return true;
    }
    sqlite3* Handle() const { return m_db; }

private:
    bool fail(const char* what)
    {
        std::printf("raw sqlite: %s: %s\n", what, m_db ? sqlite3_errmsg(m_db) : "?");
        return false;
    }
    sqlite3* m_db = nullptr;
};

#ifdef VELBO_SOURCE_DIR
// The account-set template of the source tree (data/tmpvq) that the sets of
// a bench are made from.
inline QString TemplateDir() { return QStringLiteral(VELBO_SOURCE_DIR "/data/tmpvq"); }

// The folder template ("bench-XXXXXX") of a run's SQLite files: in --dir,
// else in the working folder.
inline QString BenchFolderTemplate(const Options& o)
{
    return (o.dir.isEmpty() ? QDir::current() : QDir(o.dir)).filePath(QStringLiteral("bench-XXXXXX"));
}

using FillSet = std::function<bool(db::Connection&)>;

// A new account set in the SQLite file, made from the template, opened and
// filled; null, with the reason printed, when a step failed.
inline std::unique_ptr<db::Connection> NewFileSet(const QString& file, const FillSet& fill)
{
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    const QString why = c->CreateDatabase(file, TemplateDir());
    c->SetSource(file);
    if (!why.isEmpty() || !c->Open() || !demoyear::TakeOut(*c) || !fill(*c)) {
        std::printf("SQLite set: %s %s\n", qPrintable(why), qPrintable(c->LastError()));
        return nullptr;
    }
    return c;
}

// A database name for a server set: the prefix and a random tail.
inline QString NewServerSetName(const QString& prefix)
{
    return prefix + QStringLiteral("_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
}

// Closes a server set's connection and drops its database.
inline void DropServerSet(std::unique_ptr<db::Connection> c, const QString& name)
{
    c->Close();
    c->SetDBName({});
    c->DropDatabase(name);
}

// A new account set as the database name on the server of VELBO_TEST_PG's
// text, made from the template, opened and filled; null, with the reason
// printed and the database dropped, when a step failed.
inline std::unique_ptr<db::Connection> NewServerSet(const QString& pgText, const QString& name, const FillSet& fill)
{
    auto c = std::make_unique<db::Connection>();
    SetServer(*c, pgText);
    const QString why = c->CreateDatabase(name, TemplateDir());
    c->SetDBName(name);
    if (!why.isEmpty() || !c->Open() || !demoyear::TakeOut(*c) || !fill(*c)) {
        std::printf("PostgreSQL set: %s %s\n", qPrintable(why), qPrintable(c->LastError()));
        DropServerSet(std::move(c), name);
        return nullptr;
    }
    return c;
}
#endif

// ---------------------------------------------------------------- the 10-column table

// ID integer, four texts, a date, two numbers, a truth value and a memo.
inline const QStringList& RowFields()
{
    static const QStringList f = {QStringLiteral("ID"),     QStringLiteral("Code"),    QStringLiteral("Name"),
                                  QStringLiteral("Model"),  QStringLiteral("Unit"),    QStringLiteral("BillDate"),
                                  QStringLiteral("Qty"),    QStringLiteral("Price"),   QStringLiteral("IsStop"),
                                  QStringLiteral("Remark")};
    return f;
}

// Makes BenchRows with rows 1..count through bound inserts of the program
// (so the values are stored as the program stores them).
inline bool MakeRowTable(db::Connection& c, int count)
{
    if (!c.Execute(QStringLiteral("CREATE TABLE BenchRows (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), Model VARCHAR(50), "
                                  "Unit VARCHAR(20), BillDate DATETIME, Qty FLOAT, Price FLOAT, IsStop BIT, Remark TEXT)"))) {
        std::printf("  create failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    db::Transaction tr(c);
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
    const QString sql = QStringLiteral("Insert Into BenchRows (ID, Code, Name, Model, Unit, BillDate, Qty, Price, IsStop, Remark) "
                                       "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= count; ++i) {
        const QVariantList v{i,
                             QStringLiteral("SP%1").arg((i * 7919) % 1000003, 7, 10, QLatin1Char('0')),
                             QStringLiteral("物品名称%1").arg(i % 977),
                             QStringLiteral("规格%1").arg(i % 13),
                             QStringLiteral("个"),
                             base.addSecs(qint64(i) * 61),
                             double((i * 37) % 1000),
                             ((i * 113) % 100000) / 100.0,
                             i % 5 == 0,
                             i % 7 ? QVariant() : QVariant(QStringLiteral("备注%1").arg(i % 100))};
        if (!c.Execute(sql, v)) {
            std::printf("  fill failed: %s\n", qPrintable(c.LastError()));
            return false;
        }
    }
    if (!tr.Commit()) {
        std::printf("  fill commit failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    return true;
}

// Raw: a statement stepped on its own handle, every value made by make(st,
// column, &n) — the least a program must do to hold what it read. keep
// holds the values in rows, as a buffered read holds them (the figure the
// program is set against); without it every value is dropped at once.
// Seconds, or -1 when the read fails.
template <typename Cell, typename Make>
double RawRows(const QString& file, const QStringList& pragmas, const QString& sql, bool keep, qint64* sink, Make make)
{
    RawSqlite raw;
    if (!raw.Open(file, pragmas)) return -1;
    QList<QList<Cell>> rows;
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = raw.Prepare(sql);
    if (!st) return -1;
    const int cols = sqlite3_column_count(st);
    qint64 n = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QList<Cell> row;
        if (keep) row.reserve(cols);
        for (int i = 0; i < cols; ++i) {
            Cell v = make(st, i, &n);
            if (keep) row.append(std::move(v));
        }
        if (keep) rows.append(std::move(row));
    }
    sqlite3_finalize(st);
    const double s = Seconds(t);
    if (rc != SQLITE_DONE) {
        std::printf("  raw read failed: %s\n", sqlite3_errmsg(raw.Handle()));
        return -1;
    }
    *sink += n + rows.size();
    return s;
}

// One value of a stepped row as the text a grid cell holds: a whole number
// in decimal, a double in its shortest form, Null as the empty text; *n
// counts the characters made.
inline QString SqliteText(sqlite3_stmt* st, int i, qint64* n)
{
    QString s;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: s = QString::number(sqlite3_column_int64(st, i)); break;
    case SQLITE_FLOAT: s = QString::number(sqlite3_column_double(st, i), 'g', QLocale::FloatingPointShortest); break;
    case SQLITE_NULL: break;
    default: s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    }
    *n += s.size();
    return s;
}

// RawRows with every value made a QString (SqliteText).
inline double RawTextRows(const QString& file, const QStringList& pragmas, const QString& sql, bool keep, qint64* sink)
{
    return RawRows<QString>(file, pragmas, sql, keep, sink, SqliteText);
}

#if __has_include(<libpq-fe.h>)
// Raw on the server: the statement through libpq on a connection of its own
// (conninfo), every value made a QString and kept in rows. Seconds from the
// statement sent to the last value made (the connection is made and closed
// outside the time), or -1 when it fails.
inline double RawPgTextRows(const QString& conninfo, const QString& sql, qint64* sink)
{
    PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::printf("raw libpq: %s\n", PQerrorMessage(conn));
        PQfinish(conn);
        return -1;
    }
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexec(conn, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::printf("raw libpq: %s\n", PQresultErrorMessage(r));
        PQclear(r);
        PQfinish(conn);
        return -1;
    }
    const int n = PQntuples(r), cols = PQnfields(r);
    QList<QList<QString>> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        QList<QString> row;
        row.reserve(cols);
        for (int j = 0; j < cols; ++j)
            row.push_back(PQgetisnull(r, i, j) ? QString() : QString::fromUtf8(PQgetvalue(r, i, j), PQgetlength(r, i, j)));
        *sink += row.back().size();
        rows.push_back(std::move(row));
    }
    PQclear(r);
    const double s = Seconds(t);
    PQfinish(conn);
    return s;
}
#endif

} // namespace bench
