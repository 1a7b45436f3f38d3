// Bills saved through the bill persistence, without the window, beside the
// same statements replayed raw. Run by hand:
//
//   build/bench/bench_bills [--quick] [--reps N] [--bills N] [--dir FOLDER] [--sqlite-only|--pg-only]
//                           [--clients N] [--statements]
//
// The program side builds, for every bill, the state the bill form keeps
// (OrderContext: the bill type's OrderList row, the header record, a line
// grid laid out by the type's line grid whose rows carry goods lines), takes
// the bill's number through the real numbering and saves it with
// SaveNewBill: header, lines, stock rows, party totals and the stock check
// in one transaction. Half the bills are purchase receipts (31), half sales
// issues (41) of the goods the receipt before brought in, all on the same
// 200 goods in two warehouses.
//
// The raw side replays exactly the statements the program issued, with the
// values it bound: on SQLite they are taken from the engine's statement
// trace of one program run and replayed through sqlite3 prepared
// statements; on PostgreSQL every client records what it sends to libpq and
// a raw client replays that record through libpq prepared statements. Each
// bill keeps its own transaction on both sides.
//
// PostgreSQL (VELBO_TEST_PG set): the bills are shared out among --clients
// processes (8 by default; this executable run again with --client) saving
// at the same time on the same goods, so the stock rows are contended; the
// raw side runs as many replaying processes the same way.
//
// Afterwards every stock row of the program's set must equal the rebuild
// (check mode), every goods' stock the receipts minus the issues of the
// plan, and all bill numbers must be distinct. The program may take at most
// twice the raw time.
#include "BenchSupport.h"

#include "bills/order/OrderContext.h"
#include "bills/order/OrderOps.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridSetup.h"
#include "lookup/OrderCode.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "trees/GroupTree.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::Seconds;

// ---------------------------------------------------------------- the plan

constexpr int LinesPerBill = 10;
// Must not fall below LinesPerBill: makePlan draws that many different goods for a receipt and
// would loop forever if there were too few.
constexpr int Goods = 200;
const QString WhMain = QStringLiteral("总仓");
const QString WhShop = QStringLiteral("门店");

// Numbers are counted from 0 inside and from 1 in the code, so goods 0 is BG0001. checkSet picks
// out the benchmark's own lines and stock rows by the BG prefix, so a new prefix has to be changed
// there too.
QString goodsCode(int g) { return QStringLiteral("BG%1").arg(g + 1, 4, 10, QLatin1Char('0')); }
QString goodsName(int g) { return QStringLiteral("测试商品%1").arg(g + 1); }
// Prices run from 5 to 32 in steps of 0.75, so they are exact in binary. Goods 40 costs 5 + 3 ×
// 0.75 = 7.25 and sells at 10.15.
double goodsBuyPrice(int g) { return 5 + (g % 37) * 0.75; }
double goodsSalePrice(int g) { return goodsBuyPrice(g) * 1.4; }
QString vendorCode(int v) { return QStringLiteral("BV%1").arg(v + 1, 3, 10, QLatin1Char('0')); }
QString vendorName(int v) { return QStringLiteral("测试供应商%1").arg(v + 1); }
QString customerCode(int v) { return QStringLiteral("BC%1").arg(v + 1, 3, 10, QLatin1Char('0')); }
QString customerName(int v) { return QStringLiteral("测试客户%1").arg(v + 1); }
// Serves for vendors and customers alike: fillBase makes this many of each, and a plan's party
// number is an index below it.
constexpr int Parties = 10;

struct PlanLine {
    int goods = 0;
    double qty = 0;
    double price = 0;
};
// Bill i: pair k = i / 2; i even the receipt of pair k, i odd the issue of
// the same goods, fewer of each, from the same warehouse. A client that
// saves whole pairs in order never drives a stock below zero, whatever the
// other clients do.
struct PlanBill {
    // The place in the whole plan, kept when the plan is shared out among clients. It decides the
    // pair, the date and the remark, so a bill looks the same whichever process saves it.
    int index = 0;
    int type = 31;
    QString warehouse;
    int party = 0;
    std::vector<PlanLine> lines;
};

// Gives the same plan for the same count in every process. The client processes rely on it: they
// receive only the count and their share and build the plan again, while the parent checks the
// database against its own copy.
std::vector<PlanBill> makePlan(int count)
{
    std::vector<PlanBill> plan;
    quint32 seed = 20261220;
    // A linear congruential generator on 32 bits; the unsigned product wraps by definition. The
    // lowest eight bits are dropped because they repeat with short periods in such a generator.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    // Lives across the turns of the loop: an even bill fills it and the odd bill after it reads
    // it, which is how an issue gets the goods of its receipt.
    std::vector<PlanLine> pairLines;
    for (int i = 0; i < count; ++i) {
        const int k = i / 2;
        PlanBill b;
        b.index = i;
        b.type = i % 2 ? 41 : 31;
        // Pairs 2, 5, 8 and so on go to the second warehouse. The choice hangs on the pair and not
        // on the bill, so an issue draws on the warehouse its receipt filled.
        b.warehouse = k % 3 == 2 ? WhShop : WhMain;
        b.party = k % Parties;
        if (i % 2 == 0) {
            pairLines.clear();
            std::vector<int> goods;
            while (goods.size() < size_t(LinesPerBill)) {
                const int g = int(next() % Goods);
                // A goods already drawn is drawn again, so no bill has two lines of the same
                // goods.
                if (std::find(goods.begin(), goods.end(), g) == goods.end()) goods.push_back(g);
            }
            // Quantities lie between 4 and 20.75 in quarters. The lower bound matters to the
            // issue, which takes up to 3 less and so still has at least 1 on every line.
            for (int g : goods)
                pairLines.push_back({g, double(4 + next() % 17) + (next() % 4) * 0.25, goodsBuyPrice(g)});
            b.lines = pairLines;
        } else {
            // Each line issues 1 to 3 fewer than were received: 4.25 in and 2 fewer out gives an
            // issue of 2.25, and 2 stay in stock.
            for (const PlanLine& l : pairLines)
                b.lines.push_back({l.goods, l.qty - double(1 + next() % 3), goodsSalePrice(l.goods)});
        }
        plan.push_back(std::move(b));
    }
    return plan;
}

// The bills of one client of n: whole pairs, in order.
std::vector<PlanBill> shareOf(const std::vector<PlanBill>& plan, int client, int clients)
{
    // Going by index / 2 keeps a receipt and its issue with one client. With 8 clients, bills 16
    // and 17 form pair 8 and go to client 0 after its bills 0 and 1. The plan's order is kept, so
    // the receipt is saved first.
    std::vector<PlanBill> out;
    for (const PlanBill& b : plan)
        if ((b.index / 2) % clients == client) out.push_back(b);
    return out;
}

// Stock the plan leaves per warehouse and goods code.
QMap<QPair<QString, QString>, double> expectedStock(const std::vector<PlanBill>& plan)
{
    // A plain signed sum is enough because fillBase starts each stock row at zero. The quantities
    // are quarters, so adding them up loses nothing to rounding.
    QMap<QPair<QString, QString>, double> out;
    for (const PlanBill& b : plan)
        for (const PlanLine& l : b.lines)
            out[qMakePair(b.warehouse, goodsCode(l.goods))] += (b.type == 31 ? 1 : -1) * l.qty;
    return out;
}

// ---------------------------------------------------------------- capture

// One statement as it reached the engine: its text and its bound values.
// SQLite: values by parameter index; PostgreSQL: the values as libpq got
// them (text or binary by format), their types, or none for a simple query.
struct Stmt {
    QByteArray sql;
    // A simple statement is replayed through PQexec and is never prepared.
    bool simple = false;                 // PostgreSQL: sent without parameters (PQexec / PQsendQuery)
    QList<QPair<int, QVariant>> values;  // SQLite
    QList<quint32> types;                // PostgreSQL
    // The null of the QByteArray is what tells NULL from an empty text, so code that copies or
    // stores these values must keep that difference.
    QList<QByteArray> pgValues;          // PostgreSQL; a null QByteArray is NULL
    QList<int> formats;                  // PostgreSQL
    // The text in sql is then the one looked up from the prepare, not the name. The as-sent replay
    // uses this mark to choose what it sends whole.
    bool prepared = false;               // PostgreSQL: run by the name of a statement the program had prepared
};
using BillStatements = QList<Stmt>;

// Shared by the two recorders, the SQLite trace and the libpq wrappers. Both add to the last entry
// of bills, which saveBills opens for each bill, and both record nothing while on is false or no
// bill has been opened.
struct Capture {
    bool on = false;
    QList<BillStatements> bills;
    QString failure; // the first statement the SQLite trace could not be read back from
};
Capture& capture()
{
    static Capture c;
    return c;
}

// ---- SQLite: the engine's statement trace, read back into text and values

// A literal as sqlite3_expanded_sql writes a bound value, at s[*i].
bool readLiteral(const QByteArray& s, int* i, QVariant* v)
{
    // On success the position moves just past the literal; on failure it stays where it was. The
    // kind of literal decides the type of the value, which rawSqlite later uses to choose the bind
    // call.
    const int n = int(s.size());
    // NULL becomes an invalid QVariant, whose type is UnknownType; the replay binds null for that.
    if (s.mid(*i, 4) == "NULL") {
        *i += 4;
        *v = QVariant();
        return true;
    }
    if (*i < n && s[*i] == '\'') {
        QByteArray text;
        int j = *i + 1;
        for (; j < n; ++j) {
            // A doubled quote inside a text stands for one quote, so 'it''s' reads back as it's; a
            // single quote ends the literal.
            if (s[j] == '\'') {
                if (j + 1 < n && s[j + 1] == '\'') {
                    text += '\'';
                    ++j;
                    continue;
                }
                break;
            }
            text += s[j];
        }
        // The text ran out before a closing quote, so nothing is taken.
        if (j >= n) return false;
        *i = j + 1;
        *v = QString::fromUtf8(text);
        return true;
    }
    if (*i + 1 < n && (s[*i] == 'x' || s[*i] == 'X') && s[*i + 1] == '\'') {
        const int end = int(s.indexOf('\'', *i + 2));
        if (end < 0) return false;
        *v = QByteArray::fromHex(s.mid(*i + 2, end - *i - 2));
        *i = end + 1;
        return true;
    }
    int j = *i;
    // A point or an exponent marks a double, anything else an integer. 5.0 and 5 therefore come
    // back as different types and are bound with the storage class the program used.
    bool real = false;
    while (j < n && (std::isdigit(uchar(s[j])) || s[j] == '-' || s[j] == '+' || s[j] == '.' || s[j] == 'e' || s[j] == 'E')) {
        if (s[j] == '.' || s[j] == 'e' || s[j] == 'E') real = true;
        ++j;
    }
    if (j == *i) return false;
    const QByteArray num = s.mid(*i, j - *i);
    *i = j;
    if (real) *v = num.toDouble();
    else *v = num.toLongLong();
    return true;
}

// The values bound into a statement, from its text with the parameter
// marks and the text with the values in their place.
bool readBack(const QByteArray& tmpl, const QByteArray& expanded, Stmt* out)
{
    // Walks both texts in step, t in the one with marks and e in the one with values. Outside the
    // marks they must agree byte for byte, so any slip in reading a literal shows up as a mismatch
    // soon after it and is reported as a failure.
    int t = 0, e = 0, next = 0;
    const int tn = int(tmpl.size()), en = int(expanded.size());
    while (t < tn) {
        const char ch = tmpl[t];
        // Quoted texts and names are passed over whole, since a question mark inside them is no
        // parameter. A doubled closing mark continues the quoted part, except with square
        // brackets, which have no such escape.
        if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
            const char close = ch == '[' ? ']' : ch;
            int j = t + 1;
            while (j < tn && !(tmpl[j] == close && !(close != ']' && j + 1 < tn && tmpl[j + 1] == close))) j += tmpl[j] == close ? 2 : 1;
            const int len = j + 1 - t;
            if (expanded.mid(e, len) != tmpl.mid(t, len)) return false;
            t += len;
            e += len;
            continue;
        }
        if (ch == '?') {
            int j = t + 1;
            while (j < tn && std::isdigit(uchar(tmpl[j]))) ++j;
            // Follows SQLite's numbering: a bare mark takes one more than the largest index so
            // far. In "?3, ?" the second mark is therefore parameter 4, and a repeated ?1 gives
            // its value twice under the same index.
            const int index = j > t + 1 ? tmpl.mid(t + 1, j - t - 1).toInt() : next + 1;
            next = std::max(next, index);
            QVariant v;
            if (!readLiteral(expanded, &e, &v)) return false;
            out->values << qMakePair(index, v);
            t = j;
            continue;
        }
        if (e >= en || expanded[e] != ch) return false;
        ++t;
        ++e;
    }
    // Text left over on the expanded side means the two did not match after all.
    return e == en;
}

// The file whose connections are to be traced, empty when none is. It is compared while a
// connection opens, so it must be set before that.
QByteArray& traceFile()
{
    static QByteArray f;
    return f;
}

// For this event p is the statement and x its unexpanded text. The values are no longer at hand as
// such, so they are read back from the expanded text.
int onTrace(unsigned type, void*, void* p, void* x)
{
    Capture& cap = capture();
    if (type != SQLITE_TRACE_STMT || !cap.on || cap.bills.isEmpty()) return 0;
    const char* text = static_cast<const char*>(x);
    if (text && text[0] == '-' && text[1] == '-') return 0; // a trigger's program
    auto* st = static_cast<sqlite3_stmt*>(p);
    Stmt s;
    s.sql = sqlite3_sql(st);
    char* expanded = sqlite3_expanded_sql(st);
    // Only the first failure is kept. The statement is recorded all the same, but runSqlite gives
    // up on the replay once a failure is noted.
    if (!expanded || !readBack(s.sql, QByteArray(expanded), &s)) {
        if (cap.failure.isEmpty()) cap.failure = QString::fromUtf8(s.sql);
    }
    // The expanded text was allocated by SQLite and must go back through its own free, which
    // accepts null.
    sqlite3_free(expanded);
    cap.bills.last() << s;
    return 0;
}

// Every connection opened on the traced file gets the trace.
int traceNewConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    // SQLite calls this for each connection the process opens once main has registered it, the
    // system database's included, so the file name picks out the one to trace. The result must be
    // SQLITE_OK, because an error here would make the opening itself fail.
    const char* f = sqlite3_db_filename(db, "main");
    if (!traceFile().isEmpty() && f && traceFile() == QByteArray(f))
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onTrace, nullptr);
    return SQLITE_OK;
}

} // namespace

// ---- PostgreSQL: what the program sends through libpq, recorded on its way.
// These stand in front of libpq's own functions (found with RTLD_NEXT); a
// call that libpq makes of itself is not recorded twice.
namespace {
// Above zero while a wrapper on this thread is inside the real libpq. Being thread-local, a call
// on one thread does not silence recording on another.
thread_local int pqDepth = 0;
// Keyed by connection as well as name, because statement names are unique only within one session.
// The value is the statement's text and its declared parameter types.
QHash<QPair<const void*, QByteArray>, QPair<QByteArray, QList<quint32>>>& pqPrepared()
{
    static QHash<QPair<const void*, QByteArray>, QPair<QByteArray, QList<quint32>>> h;
    return h;
}
// RTLD_NEXT finds the next definition after this executable's own, which is libpq's. A plain
// lookup would find the wrapper again and call it without end.
template <typename F>
F realPq(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
// Adds one statement to the bill being recorded. Null types, formats or values follow libpq's
// meaning: the server infers the type, the value is text, the value is NULL.
void recordPq(const char* sql, int n, const Oid* types, const char* const* values, const int* lengths, const int* formats,
              bool simple, bool prepared = false)
{
    Capture& cap = capture();
    if (!cap.on || cap.bills.isEmpty() || pqDepth > 0) return;
    // The engine letting go of a statement it kept prepared is its own
    // session's business, not the bill's: a replay has names of its own.
    if (sql && qstrnicmp(sql, "DEALLOCATE", 10) == 0) return;
    Stmt s;
    s.sql = sql;
    s.simple = simple;
    s.prepared = prepared;
    for (int i = 0; i < n; ++i) {
        s.types << (types ? quint32(types[i]) : 0u);
        const int format = formats ? formats[i] : 0;
        s.formats << format;
        // Text values end at their zero byte, while binary ones may contain zeros and need the
        // given length.
        if (!values || !values[i]) s.pgValues << QByteArray();
        else if (format == 1) s.pgValues << QByteArray(values[i], lengths ? lengths[i] : 0);
        else s.pgValues << QByteArray(values[i]);
    }
    cap.bills.last() << s;
}
// Counts the nesting up and down by scope. The wrappers create it after recording, so their own
// call is seen at depth 0 and only calls made from within libpq are skipped.
struct PqDepth {
    PqDepth() { ++pqDepth; }
    ~PqDepth() { --pqDepth; }
};
// A statement the program prepares, kept by connection and name.
void notePrepared(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    // Kept whether or not recording is on: a statement may be prepared before the first recorded
    // bill and run by name during it, and its text would otherwise be unknown.
    if (pqDepth != 0) return;
    QList<quint32> types;
    for (int i = 0; i < nParams; ++i) types << (paramTypes ? quint32(paramTypes[i]) : 0u);
    pqPrepared().insert(qMakePair(static_cast<const void*>(conn), QByteArray(stmtName)), qMakePair(QByteArray(query), types));
}
} // namespace

extern "C" {
// The wrappers share one pattern: find the real function once, note the call, raise the depth,
// pass the arguments on unchanged. The program gets the result just as libpq gives it.
PGresult* PQexec(PGconn* conn, const char* query)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*)>("PQexec");
    recordPq(query, 0, nullptr, nullptr, nullptr, nullptr, true);
    PqDepth d;
    return real(conn, query);
}
int PQsendQuery(PGconn* conn, const char* query)
{
    static auto real = realPq<int (*)(PGconn*, const char*)>("PQsendQuery");
    recordPq(query, 0, nullptr, nullptr, nullptr, nullptr, true);
    PqDepth d;
    return real(conn, query);
}
// The result format goes on to libpq but is not recorded; the replay asks for text results
// throughout.
PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes, const char* const* paramValues,
                       const int* paramLengths, const int* paramFormats, int resultFormat)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*, const int*, int)>(
        "PQexecParams");
    recordPq(command, nParams, paramTypes, paramValues, paramLengths, paramFormats, false);
    PqDepth d;
    return real(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes, const char* const* paramValues,
                      const int* paramLengths, const int* paramFormats, int resultFormat)
{
    static auto real = realPq<int (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*, const int*, int)>(
        "PQsendQueryParams");
    recordPq(command, nParams, paramTypes, paramValues, paramLengths, paramFormats, false);
    PqDepth d;
    return real(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}
int PQsendPrepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    static auto real = realPq<int (*)(PGconn*, const char*, const char*, int, const Oid*)>("PQsendPrepare");
    notePrepared(conn, stmtName, query, nParams, paramTypes);
    PqDepth d;
    return real(conn, stmtName, query, nParams, paramTypes);
}
PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*, const char*, int, const Oid*)>("PQprepare");
    notePrepared(conn, stmtName, query, nParams, paramTypes);
    PqDepth d;
    return real(conn, stmtName, query, nParams, paramTypes);
}
}

namespace {
// Turns a run by name back into text, types and values, so that the replay can prepare the
// statement under a name of its own.
void recordPrepared(PGconn* conn, const char* name, int n, const char* const* values, const int* lengths, const int* formats)
{
    if (!capture().on || pqDepth > 0) return;
    const auto it = pqPrepared().constFind(qMakePair(static_cast<const void*>(conn), QByteArray(name)));
    // A name with no noted prepare is left out of the record.
    if (it == pqPrepared().constEnd()) return;
    std::vector<Oid> types;
    // A prepare may declare fewer types than the statement has parameters, while recordPq reads n
    // of them. The rest are filled with 0, which leaves the type to the server.
    for (quint32 t : it->second) types.push_back(Oid(t));
    while (int(types.size()) < n) types.push_back(0);
    recordPq(it->first.constData(), n, types.data(), values, lengths, formats, false, true);
}
} // namespace

extern "C" {
PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues, const int* paramLengths,
                         const int* paramFormats, int resultFormat)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int)>(
        "PQexecPrepared");
    recordPrepared(conn, stmtName, nParams, paramValues, paramLengths, paramFormats);
    PqDepth d;
    return real(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}
int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues, const int* paramLengths,
                        const int* paramFormats, int resultFormat)
{
    static auto real = realPq<int (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int)>(
        "PQsendQueryPrepared");
    recordPrepared(conn, stmtName, nParams, paramValues, paramLengths, paramFormats);
    PqDepth d;
    return real(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}
}

namespace {

// The SQLite values are not written, since only the PostgreSQL clients pass their record through a
// file. QDataStream keeps a null QByteArray apart from an empty one, so NULL survives the trip.
// The reading operator below must take the fields in this same order.
QDataStream& operator<<(QDataStream& s, const Stmt& st)
{
    return s << st.sql << st.simple << st.types << st.pgValues << st.formats << st.prepared;
}
QDataStream& operator>>(QDataStream& s, Stmt& st)
{
    return s >> st.sql >> st.simple >> st.types >> st.pgValues >> st.formats >> st.prepared;
}

// Each list is preceded by its length, which readCapture needs to know where a bill ends.
bool writeCapture(const QString& file, const QList<BillStatements>& bills)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QDataStream s(&f);
    s << qint32(bills.size());
    for (const BillStatements& b : bills) {
        s << qint32(b.size());
        for (const Stmt& st : b) s << st;
    }
    return s.status() == QDataStream::Ok;
}

// A file cut short leaves the stream in a bad state and gives false; bills may hold a partial
// record by then and is of use only when the result is true.
bool readCapture(const QString& file, QList<BillStatements>* bills)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QDataStream s(&f);
    qint32 n = 0;
    s >> n;
    for (int i = 0; i < n; ++i) {
        qint32 m = 0;
        s >> m;
        BillStatements b;
        for (int j = 0; j < m; ++j) {
            Stmt st;
            s >> st;
            b << st;
        }
        *bills << b;
    }
    return s.status() == QDataStream::Ok;
}

// What a bill's statements are: reads, writes, transaction control.
struct StatementMix {
    int reads = 0, writes = 0, control = 0, bills = 0;
    int unprepared = 0; // PostgreSQL: parameterised statements the program sent whole, parsed and planned at every run
    QString text() const
    {
        // The 1 stands in for no bills, so that the averages come out as 0 and nothing is divided
        // by zero.
        const double b = std::max(1, bills);
        return QStringLiteral("%1 statements a bill: %2 reads, %3 writes, %4 transaction control")
            .arg((reads + writes + control) / b, 0, 'f', 1)
            .arg(reads / b, 0, 'f', 1)
            .arg(writes / b, 0, 'f', 1)
            .arg(control / b, 0, 'f', 1) +
               (unprepared ? QStringLiteral("; %1 a bill sent whole with their values (parsed and planned each time), not run prepared")
                                 .arg(unprepared / b, 0, 'f', 1)
                           : QString());
    }
};
StatementMix mixOf(const QList<BillStatements>& bills)
{
    StatementMix m;
    m.bills = int(bills.size());
    for (const BillStatements& b : bills)
        for (const Stmt& s : b) {
            // pgValues is empty for SQLite statements and for those without parameters, so neither
            // is counted here.
            if (!s.simple && !s.prepared && !s.pgValues.isEmpty()) ++m.unprepared;
            // Sorting goes by the first word alone. What is neither a read nor transaction
            // control, such as an insert or an update, counts as a write.
            const QByteArray head = s.sql.trimmed().left(12).toUpper();
            if (head.startsWith("SELECT") || head.startsWith("WITH") || head.startsWith("PRAGMA")) ++m.reads;
            else if (head.startsWith("BEGIN") || head.startsWith("COMMIT") || head.startsWith("ROLLBACK") || head.startsWith("SAVEPOINT")
                     || head.startsWith("RELEASE") || head.startsWith("END") || head.startsWith("SET ")
                     || head.startsWith("START"))
                ++m.control;
            else ++m.writes;
        }
    return m;
}

// The statements of one bill, one a line, with their values (--statements).
void printStatements(const BillStatements& b)
{
    // Texts are shortened for the printout only; the record keeps them whole. Of a long statement
    // the end is shown as well as the beginning.
    for (const Stmt& s : b) {
        QStringList values;
        for (const auto& [index, v] : s.values) values << QStringLiteral("?%1=%2").arg(index).arg(v.isNull() ? QStringLiteral("NULL") : v.toString());
        for (const QByteArray& v : s.pgValues) values << (v.isNull() ? QStringLiteral("NULL") : QString::fromUtf8(v));
        QString line = QString::fromUtf8(s.sql.simplified());
        if (line.size() > 160) line = line.left(150) + QStringLiteral(" … ") + line.right(10);
        QString bound = values.join(QStringLiteral(", "));
        if (bound.size() > 120) bound = bound.left(110) + QStringLiteral(" …");
        std::printf("    %s%s%s\n", qPrintable(line), bound.isEmpty() ? "" : "  <- ", qPrintable(bound));
    }
}
bool& showStatements()
{
    static bool on = false;
    return on;
}

// ---------------------------------------------------------------- the program's side

// The program folder whose Data/ the runs copy: VELBO_PROGRAM_DIR when set,
// as for the program itself, otherwise the build's.
QString programDir()
{
    const QString dir = qEnvironmentVariable("VELBO_PROGRAM_DIR");
    return dir.isEmpty() ? QStringLiteral(VELBO_PROGRAM_DIR) : dir;
}
QString sourceDir() { return QStringLiteral(VELBO_SOURCE_DIR); }
QString serverText() { return qEnvironmentVariable("VELBO_TEST_PG").trimmed(); }

// A program folder of the run's own (the system database copied from the
// build's program folder, logs kept apart), the system database open, the
// grid definitions read, an operator logged in.
class ProgramEnv {
public:
    // The steps build on each other: the copied program folder must be in use before the grid
    // definitions are read, and makeJob later needs both those definitions and the logged-in
    // operator.
    bool Start()
    {
        if (!m_dir.isValid()) return false;
        if (!bench::UseProgramCopy(m_dir.path(), programDir()))
            return false;
        InitGridDispFromDB();
        LoginIdentity who;
        who.UserName = QStringLiteral("Admin");
        who.UserID = 1;
        who.LoggedIn = true;
        CurrentSession().LogIn(who);
        ParmSet().AllowZeroKC = 0; // a sale beyond the stock is refused: the check does its whole work
        return true;
    }
    // The body of a destructor runs before the members go, so the system databases are closed by
    // the time m_dir removes the folder they lie in.
    ~ProgramEnv() { CloseSysDbs(); }

private:
    QTemporaryDir m_dir;
    ui::RecordingShellScope m_shell;
};

// The bill type's row of OrderList, read once.
const OrderListRow* typeRow(long type)
{
    // A failed lookup is not remembered and is tried again at the next call. The pointer given out
    // stays valid, because adding entries to a map does not move those already in it.
    static QMap<long, OrderListRow> rows;
    if (!rows.contains(type)) {
        OrderListRow r;
        if (!InitOrderInfo(type, r)) return nullptr;
        rows.insert(type, r);
    }
    return &rows[type];
}

// One bill as the bill form holds it before "Save": its state, its grids,
// its record.
struct BillJob {
    // Holds plain pointers to the three grids below. The grids sit on the heap behind unique_ptr
    // so those pointers stay good for the life of the job.
    OrderContext ctx;
    std::unique_ptr<grid::GridModel> page, detail, sum;
    // Kept beside the grid so that saveBills can write the bill number into each line once it is
    // known.
    QList<clsMtlPtr> lines;
    QString date;
};

// Prepares all of a bill except its number, which saveBills takes at save time. On failure why
// says what was missing and the job is left half made.
bool makeJob(const PlanBill& p, BillJob* job, QString* why)
{
    const OrderListRow* row = typeRow(p.type);
    if (!row) {
        *why = QStringLiteral("OrderList has no row %1").arg(p.type);
        return false;
    }
    OrderContext& ctx = job->ctx;
    ctx.DefID = row->ID;
    ctx.OrderType = row->OrderType;
    ctx.BusinessType = row->BusinessType;
    ctx.GridType = row->GridType;
    ctx.ChildGridType = row->ChildGridType;
    ctx.RelGridType = row->RelGridType;
    ctx.SoftID = row->SoftID;
    ctx.InOutType = row->InOutType;
    ctx.Caption = row->Caption;
    ctx.PreCode = row->PreCode;
    ctx.Format = row->Format;
    ctx.ParentPath = row->ParentPath;
    ctx.RptFileName = row->RptFileName;
    ctx.TableGroup = row->TableGroup;
    ctx.TableGroupEx = row->TableGroupEx;
    ctx.TableSubView = row->TableSubView;
    ctx.HeadTable = GetOrderTableName(p.type);
    ctx.LineTable = GetOrderDetailTableName(p.type);
    ctx.PropType = 1;
    ctx.MsgID = p.type == 31 ? 1381 : 1084;

    job->page = std::make_unique<grid::GridModel>();
    job->detail = std::make_unique<grid::GridModel>();
    job->sum = std::make_unique<grid::GridModel>();
    if (!GridInitByType(job->page.get(), int(ctx.ChildGridType))) {
        *why = QStringLiteral("line grid %1 of bill type %2 has no columns").arg(ctx.ChildGridType).arg(p.type);
        return false;
    }
    GridInitByType(job->detail.get(), ctx.DetailGridType);
    ctx.grdPage = job->page.get();
    ctx.grdDetail = job->detail.get();
    ctx.grdSum = job->sum.get();

    // Dates cycle through the first 28 days of the month: bill 27 falls on 28 December and bill 28
    // on the 1st again.
    job->date = QDate(2026, 12, 1).addDays(p.index % 28).toString(QStringLiteral("yyyy-MM-dd"));
    auto order = std::make_shared<clsOrder>();
    order->SetOrderType(p.type);
    order->OperType = 2;
    order->BillDate = job->date;
    order->BillMan = QStringLiteral("Admin");
    order->EmpMan = QStringLiteral("张三");
    // 1 brings goods in and -1 takes them out; each line copies the sign into IOType below.
    order->InOutType = p.type == 31 ? 1 : -1;
    // A receipt names the warehouse as the place goods enter and a vendor as party; an issue uses
    // the outgoing warehouse and a customer. CustomerCode carries the party's code in both cases.
    if (p.type == 31) {
        order->InCK = p.warehouse;
        order->CustomerCode = vendorCode(p.party);
        order->Vender = vendorName(p.party);
    } else {
        order->OutCK = p.warehouse;
        order->CustomerCode = customerCode(p.party);
        order->Customer = customerName(p.party);
    }
    order->Remark = p.index % 5 ? QString() : QStringLiteral("备注%1").arg(p.index);

    // Lines start below the heading rows, so line i goes to row fixed + i.
    const int fixed = job->page->FixedRows();
    job->page->SetRows(fixed + int(p.lines.size()));
    double total = 0;
    for (int i = 0; i < int(p.lines.size()); ++i) {
        const PlanLine& l = p.lines[size_t(i)];
        auto m = std::make_shared<clsMtl>();
        m->Code = goodsCode(l.goods);
        m->Name = goodsName(l.goods);
        m->Unit = QStringLiteral("个");
        m->OrderNo = i + 1;
        m->BuyPrice = goodsBuyPrice(l.goods);
        m->SalePrice = goodsSalePrice(l.goods);
        m->mOriginPrice = l.price;
        m->SetCJPrice(l.price);
        m->SetAmount(l.qty);
        m->IOType = int(order->InOutType);
        m->CKName = p.warehouse;
        m->BillDate = job->date;
        // The header total must be the sum of quantity times price of the very lines laid into the
        // grid, since nothing else here sets it.
        total += l.qty * l.price;
        if (!UpdateMtlToGrid(*job->page, m, fixed + i, true)) {
            *why = QStringLiteral("line %1 does not go into the grid").arg(i + 1);
            return false;
        }
        job->lines << m;
    }
    order->TotalPrice = total;
    order->TotalSumHK = total;
    ctx.Order = order;
    return true;
}

// Done before the clock starts, so the measured time holds numbering and saving and not the laying
// out of grids.
bool makeJobs(const std::vector<PlanBill>& plan, std::vector<std::unique_ptr<BillJob>>* jobs)
{
    jobs->clear();
    for (const PlanBill& p : plan) {
        auto job = std::make_unique<BillJob>();
        QString why;
        if (!makeJob(p, job.get(), &why)) {
            std::printf("  cannot prepare bill %d: %s\n", p.index, qPrintable(why));
            return false;
        }
        jobs->push_back(std::move(job));
    }
    return true;
}

// Number and save the bills, one transaction each. The time in seconds, or
// -1 (printed) when a bill failed. renumbered counts the bills whose number
// was taken meanwhile.
double saveBills(db::Connection& c, std::vector<std::unique_ptr<BillJob>>& jobs, bool record, int* renumbered = nullptr)
{
    QElapsedTimer t;
    t.start();
    for (auto& job : jobs) {
        // Opened before the number is taken, so the statements of the numbering belong to the bill
        // they serve and are replayed with it.
        if (record) capture().bills << BillStatements();
        OrderContext& ctx = job->ctx;
        OrderCodeRequest req;
        req.orderType = ctx.OrderType;
        req.preCode = ctx.PreCode;
        req.format = ctx.Format;
        req.date = job->date;
        req.userID = LoginUser().UserID;
        QString code;
        // An empty number is refused even when the call reports success, as the bill could not be
        // told from others without one.
        if (Result r = TakeOrderCode(&c, req, code); !r || code.isEmpty()) {
            std::printf("  numbering failed: %s\n", qPrintable(r.reason));
            return -1;
        }
        // The number must stand in the header and in each line before SaveNewBill is called with
        // this context.
        ctx.Order->Code = code;
        for (const clsMtlPtr& m : job->lines) m->BillCode = code;
        BillWriteOutcome out;
        // The transaction covers the saving alone; the number was taken before it, outside this
        // call.
        if (Result r = RunBillTransaction(c, [&] { return SaveNewBill(c, ctx, out); }); !r) {
            std::printf("  bill %s failed: %s\n", qPrintable(code), qPrintable(r.reason));
            return -1;
        }
        // A notice from the save is counted as a bill that had to change its number. Callers that
        // do not want the count pass null.
        if (renumbered && !out.notices.isEmpty()) ++*renumbered;
    }
    return Seconds(t);
}

// ---------------------------------------------------------------- the sets

QVariantList row(std::initializer_list<QVariant> v) { return QVariantList(v); }

// The goods, parties and stock rows every run starts from.
bool fillBase(db::Connection& c)
{
    db::Transaction t(c);
    auto run = [&c](const QString& sql, const QVariantList& values) {
        if (c.Execute(sql, values)) return true;
        std::printf("  %s: %s\n", qPrintable(sql), qPrintable(c.LastError()));
        return false;
    };
    for (int g = 0; g < Goods; ++g)
        if (!run(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name, Unit, BuyPrice, SalePrice, CostPrice) "
                                "Values (?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                 row({900000 + g, g + 1, goodsCode(g), goodsName(g), QStringLiteral("个"), goodsBuyPrice(g), goodsSalePrice(g),
                      goodsBuyPrice(g)})))
            return false;
    for (int v = 0; v < Parties; ++v) {
        if (!run(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (?, ?, ?)"), row({900000 + v, vendorCode(v), vendorName(v)})))
            return false;
        if (!run(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (?, ?, ?)"),
                 row({900000 + v, customerCode(v), customerName(v)})))
            return false;
    }
    // 2 warehouses × 200 goods make 400 stock rows, all at zero. expectedStock builds on this:
    // what is in stock after a run is what the plan moved and nothing more.
    for (const QString& wh : {WhMain, WhShop})
        for (int g = 0; g < Goods; ++g)
            if (!run(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount, GG) Values (?, ?, 0, 0, 0, '1')"),
                     row({wh, goodsCode(g)})))
                return false;
    if (!t.Commit()) {
        std::printf("  base commit: %s\n", qPrintable(c.LastError()));
        return false;
    }
    return true;
}

// The set's version, as opening a set reads it.
void readVersion(db::Connection& c)
{
    // On an empty table Max gives null, which reads as version 0, the same as when the query
    // fails.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Max(DBVer) As V From Sys_DBInfo"));
    DataVersion().DBVer = rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

// Not-a-number for a failed or empty query compares unequal to every count, so checkSet fails on
// it and cannot mistake it for a real 0.
double scalar(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs || rs->Eof()) return std::nan("");
    return rs->Value(0).toDouble();
}

// What a run must leave. Program side: every stock row equals the rebuild
// and the plan, every number is distinct, every bill and line is there.
// Raw side (rebuild false): the bills, lines and distinct numbers.
bool checkSet(db::Connection& c, const std::vector<PlanBill>& plan, const char* side, bool rebuild, QString* figures = nullptr)
{
    const int bills = int(plan.size());
    const double heads = scalar(c, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType In (31, 41)"));
    const double codes = scalar(c, QStringLiteral("Select Count(Distinct Code) From JXC_IOCK Where OrderType In (31, 41)"));
    const double lines = scalar(c, QStringLiteral("Select Count(*) From JXC_IOCKCJB Where CLCode Like 'BG%'"));
    // For 1,000 bills there must be 1,000 headers, 1,000 distinct numbers and 10,000 lines. Two
    // bills with the same number would lower only the second figure.
    bool ok = heads == bills && codes == bills && lines == double(bills) * LinesPerBill;
    if (!ok)
        std::printf("  %s left %.0f bills with %.0f distinct numbers and %.0f lines (expected %d, %d, %d)\n", side, heads, codes, lines,
                    bills, bills, bills * LinesPerBill);
    if (!rebuild) return ok;
    QList<StockDiff> diffs;
    // Asked to check, it reports the rows whose stored amount differs from the sum of the lines. A
    // failure of the check itself ends the function, while differences are noted and the
    // comparison with the plan still follows.
    const Result r = RebuildStock(c, true, &diffs);
    if (!r) {
        std::printf("  %s: the stock check failed: %s\n", side, qPrintable(r.reason));
        return false;
    }
    if (!diffs.isEmpty()) {
        std::printf("  %s: %d stock rows differ from the rebuild, first %s/%s: stored %g, lines %g\n", side, int(diffs.size()),
                    qPrintable(diffs[0].warehouse), qPrintable(diffs[0].code), diffs[0].stored, diffs[0].lines);
        ok = false;
    }
    const auto want = expectedStock(plan);
    int wrong = 0;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Where CLCode Like 'BG%'"));
    QMap<QPair<QString, QString>, double> got;
    for (; rs && !rs->Eof(); rs->MoveNext())
        got[qMakePair(rs->Text(QStringLiteral("CKName")), rs->Text(QStringLiteral("CLCode")))] += rs->Value(2).toDouble();
    // Goes through the plan's rows, so a stock row that is missing counts as 0 and shows up as
    // wrong. The plan's figure is rounded as the program rounds stock, and the small tolerance
    // takes up what is left of floating point error.
    for (auto it = want.begin(); it != want.end(); ++it)
        if (std::fabs(got.value(it.key()) - StockRound(it.value())) > 1e-6) {
            // Only the first wrong row is printed; the others are counted.
            if (!wrong)
                std::printf("  %s: stock of %s in %s is %g, the plan gives %g\n", side, qPrintable(it.key().second),
                            qPrintable(it.key().first), got.value(it.key()), it.value());
            ++wrong;
        }
    if (wrong) ok = false;
    if (figures)
        *figures = QStringLiteral("%1 bills, %2 distinct numbers, %3 lines, %4 stock rows against the rebuild: %5 differ, against the plan: %6 differ")
                       .arg(heads)
                       .arg(codes)
                       .arg(lines)
                       .arg(got.size())
                       .arg(diffs.size())
                       .arg(wrong);
    return ok;
}

// ---------------------------------------------------------------- SQLite

bool openFile(db::Connection& c, const QString& file)
{
    c.SetKind(db::KindFile);
    c.SetSource(file);
    if (c.Open()) return true;
    std::printf("cannot open %s: %s\n", qPrintable(file), qPrintable(c.LastError()));
    return false;
}

bool copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so the old file has to go first. The -wal and -shm files of
    // an earlier run belong to that older database and must not be met by the fresh copy.
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-wal"));
    QFile::remove(to + QStringLiteral("-shm"));
    if (QFile::copy(from, to)) return true;
    std::printf("cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
    return false;
}

// A program run on a fresh copy of the base set: the jobs made, then timed.
double programSqlite(const QString& base, const QString& file, const std::vector<PlanBill>& plan, bool record, QString* figures,
                     QStringList* pragmas = nullptr)
{
    if (!copyFile(base, file)) return -1;
    // Set before the connection is opened, because the trace is attached at opening. The path is
    // made absolute to match the name SQLite reports for the file.
    traceFile() = record ? QFileInfo(file).absoluteFilePath().toUtf8() : QByteArray();
    {
        auto c = std::make_unique<db::Connection>();
        if (!openFile(*c, file)) return -1;
        // The run goes through the program's shared connection, which also owns it; the reference
        // below is valid until CloseSet.
        gDbAdoRef() = std::move(c);
    }
    db::Connection& c = *gDbAdo();
    readVersion(c);
    if (pragmas) *pragmas = bench::ProgramPragmas(c);
    std::vector<std::unique_ptr<BillJob>> jobs;
    if (!makeJobs(plan, &jobs)) return -1;
    // Switched on only after the jobs are made, so the reads that prepare them do not enter any
    // bill's record.
    if (record) {
        capture().bills.clear();
        capture().failure.clear();
        capture().on = true;
    }
    const double s = saveBills(c, jobs, record);
    // Off again before checkSet, whose own queries would otherwise be added to the last bill.
    capture().on = false;
    traceFile().clear();
    const bool ok = s >= 0 && checkSet(c, plan, "program", true, figures);
    // Closes the set so that the next run can replace the file under the same name.
    CurrentSession().CloseSet();
    return ok ? s : -1;
}

// The captured statements replayed through sqlite3: each text prepared once,
// its values bound, the rows it gives stepped through and read.
double rawSqlite(const QString& base, const QString& file, const QStringList& pragmas, const QList<BillStatements>& bills,
                 const std::vector<PlanBill>& plan)
{
    // The recorded values include identifiers and bill numbers the program took from this base, so
    // the replay must start from the same state or its inserts would not fit.
    if (!copyFile(base, file)) return -1;
    bench::RawSqlite raw;
    if (!raw.Open(file, pragmas)) return -1;
    QHash<QByteArray, sqlite3_stmt*> kept;
    QElapsedTimer t;
    t.start();
    qint64 sink = 0;
    bool ok = true;
    for (const BillStatements& b : bills) {
        int savepoints = 0;
        for (const Stmt& s : b) {
            // A reference into the hash: a new text gets a null entry that the prepare fills in.
            // It is used only within this turn, before another text can be added and move the
            // entries.
            sqlite3_stmt*& st = kept[s.sql];
            if (!st && sqlite3_prepare_v3(raw.Handle(), s.sql.constData(), int(s.sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
                std::printf("  raw prepare: %s: %s\n", s.sql.constData(), sqlite3_errmsg(raw.Handle()));
                ok = false;
                break;
            }
            // A kept statement still holds its last run and its last values; the reset must come
            // first, as SQLite refuses to bind to a statement that is still running.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            for (const auto& [index, v] : s.values) {
                // The types are those readLiteral produces, so each value is bound with the
                // storage class it had in the program's run.
                switch (v.typeId()) {
                case QMetaType::UnknownType: sqlite3_bind_null(st, index); break;
                case QMetaType::LongLong: sqlite3_bind_int64(st, index, v.toLongLong()); break;
                case QMetaType::Double: sqlite3_bind_double(st, index, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = v.toByteArray();
                    // SQLite is told to copy the bytes, because the local buffer is gone before
                    // the statement is stepped.
                    sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray u = v.toString().toUtf8();
                    sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                }
                }
            }
            int rc;
            const int cols = sqlite3_column_count(st);
            // Each value is read and added to the sink, so the raw side also pays for fetching its
            // rows.
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int i = 0; i < cols; ++i) {
                    switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: sink += sqlite3_column_int64(st, i); break;
                    case SQLITE_FLOAT: sink += qint64(sqlite3_column_double(st, i)); break;
                    case SQLITE_NULL: break;
                    default: sink += sqlite3_column_bytes(st, i);
                    }
                }
            const QByteArray head = s.sql.left(10).toUpper();
            // Counts the savepoints still open. A statement that fails under one is let pass,
            // since the record goes on with what the program did after the same failure; outside a
            // savepoint a failure ends the replay.
            if (head.startsWith("SAVEPOINT")) ++savepoints;
            else if (head.startsWith("RELEASE") || head.startsWith("ROLLBACK T")) savepoints = std::max(0, savepoints - 1);
            if (rc != SQLITE_DONE && savepoints == 0) {
                std::printf("  raw step: %s: %s\n", s.sql.constData(), sqlite3_errmsg(raw.Handle()));
                ok = false;
                break;
            }
        }
        if (!ok) break;
    }
    const double secs = Seconds(t);
    // Statements are finalised before raw goes out of scope and closes its connection.
    for (sqlite3_stmt* st : kept) sqlite3_finalize(st);
    if (!ok) return -1;
    if (sink == 42) std::printf(" ");
    db::Connection c;
    // The check comes after the time was taken and uses a connection of its own. It looks at the
    // bill, line and number counts, which shows that the replay did the full work.
    if (!openFile(c, file) || !checkSet(c, plan, "raw", false)) return -1;
    return secs;
}

QString makeBaseFile(const QString& dir)
{
    const QString file = QDir(dir).filePath(QStringLiteral("base.sys"));
    db::Connection c;
    c.SetKind(db::KindFile);
    const QString why = c.CreateDatabase(file, sourceDir() + QStringLiteral("/data/tmpvq"));
    if (!why.isEmpty()) {
        std::printf("cannot make %s: %s\n", qPrintable(file), qPrintable(why));
        return {};
    }
    // The order matters: the template's own demonstration data is taken out before the benchmark's
    // goods and parties are put in.
    if (!openFile(c, file) || !demoyear::TakeOut(c) || !fillBase(c)) return {};
    // Closed before anyone copies it, so that the file on disk is complete by itself.
    c.Close();
    return file;
}

void runSqlite(const bench::Options& o, const QString& dir, const std::vector<PlanBill>& plan, bench::Results& results)
{
    const QString name = QStringLiteral("%1 bills × %2 lines, SQLite").arg(bench::Thousands(int(plan.size()))).arg(LinesPerBill);
    const QString base = makeBaseFile(dir);
    if (base.isEmpty()) return results.Failed(name, QStringLiteral("≤ 2.0× raw"));
    const QString file = QDir(dir).filePath(QStringLiteral("run.sys"));
    std::printf("SQLite (%s)\n", qPrintable(dir));
    // One run with the engine's statement trace gives the statements to replay.
    QStringList pragmas;
    QString figures;
    const double first = programSqlite(base, file, plan, true, &figures, &pragmas);
    if (first < 0) return results.Failed(name, QStringLiteral("≤ 2.0× raw"));
    if (!capture().failure.isEmpty()) {
        std::printf("  the trace of a statement could not be read back: %s\n", qPrintable(capture().failure));
        return results.Failed(name, QStringLiteral("≤ 2.0× raw"));
    }
    // Taken out of the shared record, so the replay works from a list that later runs do not
    // touch.
    const QList<BillStatements> statements = capture().bills;
    capture().bills.clear();
    std::printf("  pragmas of the program's connection, set on the raw one too: %s\n", qPrintable(pragmas.join(u' ')));
    std::printf("  traced run %.3f s; %s\n  after it: %s\n", first, qPrintable(mixOf(statements).text()), qPrintable(figures));
    // Receipts and issues alternate in the plan, so index 1 is the first issue.
    if (showStatements() && statements.size() > 1) {
        std::printf("  the statements of the first issue bill:\n");
        printStatements(statements[1]);
    }
    // Both sides begin each run by copying the base file anew, and neither counts the copying in
    // its time.
    const bench::Pair p = bench::Alternate(
        "bills through SaveNewBill", o.reps, [&] { return programSqlite(base, file, plan, false, nullptr); },
        [&] { return rawSqlite(base, file, pragmas, statements, plan); });
    results.Time(name, p, 2.0, QStringLiteral("(stock rows = rebuild = plan, numbers distinct)"));
}

// ---------------------------------------------------------------- PostgreSQL

class AdminPg {
public:
    ~AdminPg()
    {
        if (m_conn) PQfinish(m_conn);
    }
    bool Open(const QString& conninfo)
    {
        // Connects to the postgres database, because a session cannot drop the database it is in,
        // and the runs here are dropped and made again repeatedly.
        m_conn = PQconnectdb((conninfo + QStringLiteral(" dbname=postgres")).toUtf8().constData());
        PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr); // "does not exist, skipping"
        if (PQstatus(m_conn) == CONNECTION_OK) return true;
        std::printf("cannot reach the server: %s\n", PQerrorMessage(m_conn));
        return false;
    }
    bool Command(const QString& sql)
    {
        PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
        // Commands and queries report success with different codes; both count.
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) std::printf("  %s: %s\n", qPrintable(sql), PQresultErrorMessage(r));
        PQclear(r);
        return ok;
    }

private:
    PGconn* m_conn = nullptr;
};

// A raw client's replay of one client's record: every statement with its
// values as the program sent them, each parameterised text prepared once.
class RawPgReplay {
public:
    ~RawPgReplay()
    {
        if (m_conn) PQfinish(m_conn);
    }
    bool Open(const QString& conninfo)
    {
        m_conn = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK) {
            std::printf("raw client: %s\n", PQerrorMessage(m_conn));
            return false;
        }
        // The recorded texts are sent on as the bytes the program sent, so the session has to read
        // them as UTF-8.
        return simple("SET client_encoding = 'UTF8'");
    }
    // asSent: what the program sent whole goes whole here too (the figure
    // that tells what preparing every statement would save).
    bool Bill(const BillStatements& b, bool asSent = false)
    {
        // Starts at zero for each bill, since each one is a transaction of its own.
        int savepoints = 0;
        for (const Stmt& s : b) {
            PGresult* r = nullptr;
            if (s.simple) {
                r = PQexec(m_conn, s.sql.constData());
            } else if (asSent && !s.prepared) {
                std::vector<Oid> types(s.types.begin(), s.types.end());
                std::vector<const char*> values;
                std::vector<int> lengths, formats;
                // The pointers lead into the recorded statement, which outlives the call, so
                // nothing is copied. A null pointer tells libpq the value is NULL.
                for (int i = 0; i < s.pgValues.size(); ++i) {
                    values.push_back(s.pgValues[i].isNull() ? nullptr : s.pgValues[i].constData());
                    lengths.push_back(int(s.pgValues[i].size()));
                    formats.push_back(s.formats.value(i));
                }
                r = PQexecParams(m_conn, s.sql.constData(), int(values.size()), types.data(), values.data(), lengths.data(),
                                 formats.data(), 0);
            } else {
                const QByteArray key = statementKey(s);
                if (!m_names.contains(key)) {
                    // The names are r0, r1 and so on by the number of statements kept; entries are
                    // never removed, so no name comes up twice in a session.
                    const QByteArray name = "r" + QByteArray::number(m_names.size());
                    std::vector<Oid> types(s.types.begin(), s.types.end());
                    PGresult* p = PQprepare(m_conn, name.constData(), s.sql.constData(), int(types.size()), types.data());
                    if (PQresultStatus(p) == PGRES_COMMAND_OK) {
                        m_names.insert(key, name);
                        PQclear(p);
                    } else {
                        r = p; // a failed prepare counts as the statement's failure
                    }
                }
            }
            // r is still null only when the statement is prepared and waiting; a failed prepare or
            // a statement already sent has set it.
            if (!s.simple && !r) {
                const auto it = m_names.constFind(statementKey(s));
                std::vector<const char*> values;
                std::vector<int> lengths, formats;
                for (int i = 0; i < s.pgValues.size(); ++i) {
                    values.push_back(s.pgValues[i].isNull() ? nullptr : s.pgValues[i].constData());
                    lengths.push_back(int(s.pgValues[i].size()));
                    formats.push_back(s.formats.value(i));
                }
                r = PQexecPrepared(m_conn, it->constData(), int(values.size()), values.data(), lengths.data(), formats.data(), 0);
            }
            const ExecStatusType st = PQresultStatus(r);
            const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
            // Adding up the lengths touches every field, so the client also goes through the rows
            // it received.
            if (st == PGRES_TUPLES_OK)
                for (int i = 0, n = PQntuples(r); i < n; ++i)
                    for (int j = 0, m = PQnfields(r); j < m; ++j) m_sink += PQgetlength(r, i, j);
            const QByteArray head = s.sql.left(10).toUpper();
            if (head.startsWith("SAVEPOINT")) ++savepoints;
            else if (head.startsWith("RELEASE") || head.startsWith("ROLLBACK T")) savepoints = std::max(0, savepoints - 1);
            // The first failure is kept because later statements of an aborted transaction report
            // only that it is aborted, which would hide the cause. It is printed if the replay
            // fails afterwards.
            if (!ok && savepoints > 0 && m_tolerated.isEmpty())
                m_tolerated = s.sql.left(200) + ": " + PQresultErrorMessage(r);
            if (!ok && savepoints == 0) {
                std::printf("raw client: %s: %s\n", s.sql.left(200).constData(), PQresultErrorMessage(r));
                if (!m_tolerated.isEmpty()) std::printf("  the failure before it, under a savepoint: %s\n", m_tolerated.constData());
                PQclear(r);
                // Ends the broken transaction, so that the session does not go on holding its
                // locks.
                PQclear(PQexec(m_conn, "ROLLBACK"));
                return false;
            }
            PQclear(r);
        }
        return true;
    }

private:
    static QByteArray statementKey(const Stmt& s)
    {
        // The types are part of the key: the same text sent with other parameter types needs a
        // prepared statement of its own.
        QByteArray key = s.sql;
        for (quint32 t : s.types) key += ',' + QByteArray::number(t);
        return key;
    }
    bool simple(const char* sql)
    {
        PGresult* r = PQexec(m_conn, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }
    PGconn* m_conn = nullptr;
    QHash<QByteArray, QByteArray> m_names;
    QByteArray m_tolerated; // the first failure under a savepoint
    qint64 m_sink = 0;
};

// The server's connection text without a database (libpq form).
QString conninfo()
{
    // Without a host libpq would try the local socket; the loopback address is added so the
    // connection goes over TCP.
    QString text = serverText();
    if (!text.contains(QStringLiteral("host="))) text += QStringLiteral(" host=127.0.0.1");
    return text;
}

// A client process: waits for "go" on its input, saves (program) or
// replays (raw) its share, prints "done <seconds>", then writes its record.
int clientMain(const QStringList& args)
{
    // The value after a named argument, or an empty string when the name is absent or stands last.
    auto arg = [&args](const char* name) {
        const int i = int(args.indexOf(QString::fromLatin1(name)));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString side = arg("--client"), dbName = arg("--db"), file = arg("--capture");
    const bool asSent = side == QStringLiteral("raw-as-sent");
    const int bills = arg("--bills").toInt(), client = arg("--share").toInt(), clients = arg("--clients").toInt();
    // Built again from the count alone. It equals the parent's plan because makePlan depends on
    // nothing else.
    const std::vector<PlanBill> mine = shareOf(makePlan(bills), client, clients);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return 3;
    // Tells the parent that all preparation is done, then blocks until it answers. The flush is
    // needed because output to a pipe is held back in a buffer, and the parent would wait in vain.
    // If the parent closes the pipe, the line read is empty and the client ends.
    auto waitGo = [&in] {
        std::printf("ready\n");
        std::fflush(stdout);
        return in.readLine().trimmed() == "go";
    };
    if (side.startsWith(QStringLiteral("raw"))) {
        QList<BillStatements> record;
        if (!readCapture(file, &record)) {
            std::printf("cannot read %s\n", qPrintable(file));
            return 1;
        }
        RawPgReplay raw;
        // Connecting comes before the wait, so it is not part of the time the parent measures.
        if (!raw.Open(conninfo() + QStringLiteral(" dbname=") + dbName) || !waitGo()) return 1;
        QElapsedTimer t;
        t.start();
        for (const BillStatements& b : record)
            if (!raw.Bill(b, asSent)) return 1;
        std::printf("done %.6f\n", Seconds(t));
        std::fflush(stdout);
        return 0;
    }
    ProgramEnv env;
    // Each client has a program folder of its own, so the processes share nothing but the database
    // on the server.
    if (!env.Start()) return 1;
    auto c = std::make_unique<db::Connection>();
    bench::SetServer(*c, serverText());
    c->SetDBName(dbName);
    if (!c->Open()) {
        std::printf("cannot open %s: %s\n", qPrintable(dbName), qPrintable(c->LastError()));
        return 1;
    }
    gDbAdoRef() = std::move(c);
    readVersion(*gDbAdo());
    std::vector<std::unique_ptr<BillJob>> jobs;
    // The jobs are made before the client reports ready; only the saving falls between go and
    // done.
    if (!makeJobs(mine, &jobs) || !waitGo()) return 1;
    // Recording starts after preparation and stays on for the whole save, so each program run
    // leaves a record the raw side can replay.
    capture().on = true;
    int renumbered = 0;
    const double s = saveBills(*gDbAdo(), jobs, true, &renumbered);
    capture().on = false;
    if (s < 0) return 1;
    // Sent before the record is written, which keeps the file's writing out of the parent's time.
    // The parent learns of a failed write from the exit code.
    std::printf("done %.6f %d\n", s, renumbered);
    std::fflush(stdout);
    if (!writeCapture(file, capture().bills)) return 1;
    CurrentSession().CloseSet();
    return 0;
}

// Runs the clients of one side at once; the wall time from "go" to the last
// "done", or -1. renumbered adds up what the program clients report.
double runClients(const QString& side, const QString& dbName, const QString& dir, int bills, int clients, int* renumbered = nullptr)
{
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this same executable again. The count, the share and the number of clients are
        // all a process needs to find its bills; the record's file name carries the client's
        // number, so the raw client i replays what program client i did.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--client"), side, QStringLiteral("--db"), dbName, QStringLiteral("--bills"), QString::number(bills),
                  QStringLiteral("--share"), QString::number(i), QStringLiteral("--clients"), QString::number(clients),
                  QStringLiteral("--capture"), QDir(dir).filePath(QStringLiteral("client%1.rec").arg(i))});
        procs.push_back(std::move(p));
    }
    // Waits in steps of 100 ms for a whole line. An empty result means the process ended or the
    // time ran out.
    auto lineOf = [](QProcess& p, int ms) -> QByteArray {
        QElapsedTimer t;
        t.start();
        while (!p.canReadLine()) {
            if (p.state() == QProcess::NotRunning || t.elapsed() > ms) return {};
            p.waitForReadyRead(100);
        }
        return p.readLine().trimmed();
    };
    bool ok = true;
    // All clients must be ready before any is told to go, so that they work at the same time and
    // contend for the same stock rows.
    for (auto& p : procs) {
        const QByteArray l = lineOf(*p, 120000);
        if (l != "ready") {
            std::printf("  a %s client did not start: %s%s\n", qPrintable(side), l.constData(), p->readAll().constData());
            ok = false;
        }
    }
    QElapsedTimer t;
    // Started before the first go, so the time covers the first client's work as well as the last
    // one's.
    t.start();
    for (auto& p : procs) p->write("go\n"), p->waitForBytesWritten();
    // Reading the clients one after the other does not distort the time: a client that finished
    // early has its line waiting, and the loop ends when the slowest is done.
    for (auto& p : procs) {
        if (!ok) break;
        const QByteArray l = lineOf(*p, 1800000);
        if (!l.startsWith("done")) {
            std::printf("  a %s client failed: %s%s\n", qPrintable(side), l.constData(), p->readAll().constData());
            ok = false;
        } else if (renumbered) {
            *renumbered += l.split(' ').value(2).toInt();
        }
    }
    // Taken before the clients are waited for, so writing the records and shutting down stay
    // outside.
    const double s = Seconds(t);
    for (auto& p : procs) {
        if (!ok) p->closeWriteChannel();
        // After a failure the others get 5 seconds and are then killed. Waiting for them to end
        // matters because the run's database cannot be dropped while a client is connected.
        if (!p->waitForFinished(ok ? 120000 : 5000)) p->kill(), p->waitForFinished();
        // A client that reported its time may still have failed afterwards, for instance in
        // writing its record, and the raw side would then lack what it needs.
        if (ok && (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)) {
            std::printf("  a %s client ended with %d: %s\n", qPrintable(side), p->exitCode(), p->readAll().constData());
            ok = false;
        }
    }
    return ok ? s : -1;
}

void runServer(const bench::Options& o, int clients, const QString& dir, const std::vector<PlanBill>& plan, bench::Results& results)
{
    const QString name = QStringLiteral("%1 bills × %2 lines, PostgreSQL, %3 clients").arg(bench::Thousands(int(plan.size()))).arg(LinesPerBill).arg(clients);
    const QString target = QStringLiteral("≤ 2.0× raw");
    AdminPg admin;
    if (!admin.Open(conninfo())) return results.Failed(name, target);
    // A random suffix keeps the databases of two runs on one server apart.
    const QString stamp = QString::number(QRandomGenerator::global()->generate(), 16);
    const QString base = QStringLiteral("vbbench_bills_base") + stamp;
    {
        db::Connection c;
        bench::SetServer(c, serverText());
        const QString why = c.CreateDatabase(base, sourceDir() + QStringLiteral("/data/tmpvq"));
        if (!why.isEmpty()) {
            std::printf("cannot make %s: %s\n", qPrintable(base), qPrintable(why));
            return results.Failed(name, target);
        }
        c.SetDBName(base);
        // The identifier counters are made on their first use; in the base,
        // so that no replaying client meets them missing.
        if (!c.Open() || !demoyear::TakeOut(c) || !fillBase(c) || GetNewID(&c, QStringLiteral("JXC_IOCK")) <= 0 ||
            GetNewID(&c, QStringLiteral("JXC_IOCKCJB")) <= 0) {
            std::printf("cannot fill %s: %s\n", qPrintable(base), qPrintable(c.LastError()));
            admin.Command(QStringLiteral("Drop Database If Exists ") + base.toLower());
            return results.Failed(name, target);
        }
        // Closed because PostgreSQL does not copy a template database while another session is
        // connected to it.
        c.Close();
    }
    std::printf("PostgreSQL (%s), %d client processes on the same %d goods\n", qPrintable(serverText()), clients, Goods);
    const QString runDb = QStringLiteral("vbbench_bills_run") + stamp;
    // Gives each run an untouched copy of the base. The raw side depends on it: it inserts the
    // same identifiers and numbers again. The names are in lower case because the server folds
    // unquoted names that way, while a connection asks for the exact name.
    auto fresh = [&]() {
        return admin.Command(QStringLiteral("Drop Database If Exists ") + runDb.toLower()) &&
               admin.Command(QStringLiteral("Create Database ") + runDb.toLower() + QStringLiteral(" Template ") + base.toLower());
    };
    QString figures;
    int renumbered = 0;
    bool first = true;
    const bench::Pair p = bench::Alternate(
        "bills through SaveNewBill, clients at once", o.reps,
        [&]() -> double {
            // Making the database is not timed; runClients measures only from go to the last done.
            if (!fresh()) return -1;
            int renum = 0;
            const double s = runClients(QStringLiteral("program"), runDb.toLower(), dir, int(plan.size()), clients, &renum);
            if (s < 0) return -1;
            // Added only when the run succeeded, so a broken run does not enter the total.
            renumbered += renum;
            db::Connection c;
            bench::SetServer(c, serverText());
            c.SetDBName(runDb.toLower());
            if (!c.Open()) return -1;
            QString f;
            if (!checkSet(c, plan, "program", true, &f)) return -1;
            if (first) figures = f, first = false;
            return s;
        },
        [&]() -> double {
            if (!fresh()) return -1;
            // Replays the record files that the latest program run left in dir, so a program run
            // has to come before it.
            const double s = runClients(QStringLiteral("raw"), runDb.toLower(), dir, int(plan.size()), clients);
            if (s < 0) return -1;
            db::Connection c;
            bench::SetServer(c, serverText());
            c.SetDBName(runDb.toLower());
            if (!c.Open() || !checkSet(c, plan, "raw", false)) return -1;
            return s;
        });
    if (!figures.isEmpty()) std::printf("  after the first run: %s; bills renumbered on all runs: %d\n", qPrintable(figures), renumbered);
    // Where the program's time goes: the same replay, sending whole what the
    // program sent whole instead of running it prepared.
    if (p.ok && fresh()) {
        const double s = runClients(QStringLiteral("raw-as-sent"), runDb.toLower(), dir, int(plan.size()), clients);
        // Skips the -1 of a failed run, which would make the ratios meaningless.
        if (s > 0)
            std::printf("  raw, sending whole what the program sent whole: %.3f s (program %.2f× that, that %.2f× raw)\n", s, p.program / s,
                        s / p.raw);
    }
    QList<BillStatements> one;
    // The file still holds what client 0 recorded in the last program run; the raw runs only read
    // it.
    if (readCapture(QDir(dir).filePath(QStringLiteral("client0.rec")), &one)) {
        std::printf("  %s (client 0)\n", qPrintable(mixOf(one).text()));
        if (showStatements() && one.size() > 1) {
            std::printf("  the statements of client 0's first issue bill:\n");
            printStatements(one[1]);
        }
    }
    results.Time(name, p, 2.0, QStringLiteral("(stock rows = rebuild = plan, numbers distinct)"));
    admin.Command(QStringLiteral("Drop Database If Exists ") + runDb.toLower());
    admin.Command(QStringLiteral("Drop Database If Exists ") + base.toLower());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Registered before any SQLite connection is opened, since it reaches only those opened
    // afterwards. The cast is needed because SQLite declares the parameter as a function without
    // arguments.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
    const QStringList all = app.arguments();
    // A client process has arguments ParseOptions is not given here, so it branches off before
    // they are parsed.
    if (all.contains(QStringLiteral("--client"))) return clientMain(all);

    bench::Options o;
    int clients = 8;
    // The benchmark's own options are taken out and the rest passed on, with the program's name
    // kept in front as a parser expects. A client count that is not a number reads as 0 and is
    // raised to 1.
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--clients" && i + 1 < argc) clients = std::max(1, std::atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--statements") showStatements() = true;
        else args.push_back(argv[i]);
    }
    if (!bench::ParseOptions(int(args.size()), args.data(), &o, "          [--clients N]   PostgreSQL client processes (8)\n"
                             "          [--statements]  also the statements of one bill as the engine got them\n"))
        return 2;
    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (!tmp.isValid()) {
        std::printf("cannot make a folder for the database files\n");
        return 1;
    }
    const std::vector<PlanBill> plan = makePlan(o.bills);
    std::printf("bench_bills: %d bills (receipts 31 and issues 41) of %d lines on %d goods in 2 warehouses; %d runs a side, "
                "alternating; load average %s\n",
                o.bills, LinesPerBill, Goods, o.reps, qPrintable(bench::LoadAverage()));
    bench::Results results;
    {
        // Lives only for the SQLite part: its system database is closed and its folder removed
        // before the server part, where each client sets up its own.
        ProgramEnv env;
        if (!env.Start()) return 1;
        if (o.sqlite) runSqlite(o, tmp.path(), plan, results);
    }
    if (o.server) {
        if (serverText().isEmpty()) {
            std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server workload is left out\n");
            // Entered as skipped, so the summary shows that the server workload was not measured.
            results.Skipped(QStringLiteral("bills, PostgreSQL, %1 clients").arg(clients), QStringLiteral("≤ 2.0× raw"),
                            QStringLiteral("not run: VELBO_TEST_PG is not set"));
        } else {
            runServer(o, clients, tmp.path(), plan, results);
        }
    }
    results.PrintSummary(QStringLiteral("Bills through the bill persistence against the same statements raw (median of %1, alternating)").arg(o.reps));
    // The exit code is 1 when a target was not met, so a calling script can tell without reading
    // the table.
    return results.Unmet() ? 1 : 0;
}
