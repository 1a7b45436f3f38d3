// The whole save of a sales issue through the program beside a save written
// by hand against the database, on sets that already hold many bills. Run
// by hand:
//
//   build/bench/bench_save [--quick] [--reps N] [--stored N[,N…]] [--lines N[,N…]]
//                          [--bills N] [--big-bills N] [--dir FOLDER] [--sqlite-only|--pg-only]
//
// Every cell is a kind of set (SQLite, and PostgreSQL when VELBO_TEST_PG is
// set), a count of bills already stored (1,000 and 100,000 by default;
// --stored 1000000 for the longer run) and a count of lines a bill (10 and
// 1,000). The stored bills are written by bulk statements (receipts and
// issues over 2,000 goods in two warehouses, 200 customers, 50 vendors and
// every day of a year, five lines each, and one opening receipt a warehouse
// over every goods), the stock rows and the party totals set from them; the
// set is then copied, one copy for each side. On SQLite the bills go in
// with the indexes in place, as saves leave them; on the server the bill
// tables' indexes are built after the fill.
//
// Program side, per bill: TakeOrderCode, then RunBillTransaction(SaveNewBill)
// with a sale beyond the stock refused, from the state the bill form holds
// (OrderContext with its line grid), made before the clock starts.
//
// Raw side, per bill, one transaction through sqlite3 / libpq prepared
// statements: the same numbering (the bills of the type on the day counted,
// the number tested free, on the server under a transaction lock of the
// numbering), the header's identifier (the largest of the type, read
// through the (OrderType, ID) index), the header, per line the kept stock
// row read, a negative result refused, the row written and the line
// inserted, then the party's totals moved by the bill. The raw copy gets
// an index on (OrderType, BillDate) for its count when the schema has none
// (the raw figure is to stay what the database can do at any size).
//
// The two sides take turns, --bills (10 lines) or --big-bills (1,000 lines)
// bills at a time, --reps times. Statements a bill are counted on both sides
// the same way: on SQLite from the statement trace of every connection to
// the set's file, on PostgreSQL at the libpq calls that send a statement.
// With VELBO_BENCH_TRACE set, the statements of one 10-line bill of each
// side (the last of the second turn, or of turn N with VELBO_BENCH_TRACE=N)
// are printed, each with the microseconds since the one before and the
// processor time the bench took of them.
// Afterwards the kept stock rows of both sets must equal the rebuild
// (RebuildStock in check mode) and the customers' totals the sum of their
// bills. The program is to reach at least half the raw speed in every
// cell, and its 10-line bill to take at most 1.5 times as long with
// 100,000 stored bills as with 1,000.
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
#include "platform/ui/Shell.h"
#include "trees/GroupTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using bench::Seconds;

// ---------------------------------------------------------------- the plan

constexpr int Goods = 2000;
constexpr int Customers = 200;
constexpr int Vendors = 50;
constexpr int StoredLines = 5;
const QString WhMain = QStringLiteral("总仓");
const QString WhShop = QStringLiteral("门店");
constexpr double SalePrice = 12.5;

QString goodsCode(int g) { return QStringLiteral("BG%1").arg(g); }   // 1 … Goods
QString customerCode(int p) { return QStringLiteral("BC%1").arg(p); } // 1 … Customers
QString customerName(int p) { return QStringLiteral("测试客户%1").arg(p); }

// One timed sales issue: k numbers it among all the run's bills.
struct PlanBill {
    int k = 0;
    int lines = 10;
    QString warehouse;
    int customer = 1;
    QDate date;
    std::vector<std::pair<int, double>> goods; // goods number, quantity
    double total = 0;
};

PlanBill planBill(int k, int lines)
{
    PlanBill b;
    b.k = k;
    b.lines = lines;
    b.warehouse = k % 2 ? WhShop : WhMain;
    b.customer = k % Customers + 1;
    b.date = QDate(2026, 1, 1).addDays((k * 37) % 365);
    for (int j = 0; j < lines; ++j) {
        const double qty = 1 + j % 3;
        b.goods.emplace_back((k * 131 + j) % Goods + 1, qty);
        b.total += qty * SalePrice;
    }
    return b;
}

// ---------------------------------------------------------------- statement counts

// Statements sent while counting is on: SQLite from the trace of every
// connection to the files named, PostgreSQL at libpq's sending calls.
struct Counter {
    bool on = false;
    bool trace = false; // each statement printed with the microseconds since the one before
    bool traceWanted = qEnvironmentVariableIsSet("VELBO_BENCH_TRACE");
    qint64 statements = 0;
    QList<QByteArray> files;
    QHash<QByteArray, QByteArray> prepared; // server statement names and their texts
    QElapsedTimer since;
    qint64 cpuAt = 0; // this thread's processor time at the statement before
};
Counter& counter()
{
    static Counter c;
    return c;
}

qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void traceStatement(const char* text)
{
    Counter& c = counter();
    const qint64 us = c.since.isValid() ? c.since.nsecsElapsed() / 1000 : 0;
    const qint64 cpu = c.since.isValid() ? (cpuNs() - c.cpuAt) / 1000 : 0;
    std::printf("      %6lld us (%5lld us of it here)  %.160s\n", us, cpu, text ? text : "");
    c.since.start();
    c.cpuAt = cpuNs();
}

int onTrace(unsigned type, void*, void*, void* x)
{
    if (type != SQLITE_TRACE_STMT || !counter().on) return 0;
    const char* text = static_cast<const char*>(x);
    if (text && text[0] == '-' && text[1] == '-') return 0; // a trigger's program
    ++counter().statements;
    if (counter().trace) traceStatement(text);
    return 0;
}

int traceNewConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    const char* f = sqlite3_db_filename(db, "main");
    if (f && counter().files.contains(QByteArray(f))) sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onTrace, nullptr);
    return SQLITE_OK;
}

thread_local int pqDepth = 0;
struct PqDepth {
    PqDepth() { ++pqDepth; }
    ~PqDepth() { --pqDepth; }
};
void countPq(const char* text, bool named = false)
{
    if (!counter().on || pqDepth != 0) return;
    ++counter().statements;
    if (counter().trace) {
        const QByteArray t = named ? "[" + QByteArray(text) + "] " + counter().prepared.value(QByteArray(text)) : QByteArray(text);
        traceStatement(t.constData());
    }
}
template <typename F>
F realPq(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// libpq's calls that send a statement, counted on their way (found with
// RTLD_NEXT); what libpq calls of itself is not counted twice.
extern "C" {
PGresult* PQexec(PGconn* conn, const char* query)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*)>("PQexec");
    countPq(query);
    PqDepth d;
    return real(conn, query);
}
int PQsendQuery(PGconn* conn, const char* query)
{
    static auto real = realPq<int (*)(PGconn*, const char*)>("PQsendQuery");
    countPq(query);
    PqDepth d;
    return real(conn, query);
}
PGresult* PQexecParams(PGconn* conn, const char* command, int n, const Oid* types, const char* const* values, const int* lengths,
                       const int* formats, int resultFormat)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*, const int*, int)>(
        "PQexecParams");
    countPq(command);
    PqDepth d;
    return real(conn, command, n, types, values, lengths, formats, resultFormat);
}
int PQsendQueryParams(PGconn* conn, const char* command, int n, const Oid* types, const char* const* values, const int* lengths,
                      const int* formats, int resultFormat)
{
    static auto real = realPq<int (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*, const int*, int)>(
        "PQsendQueryParams");
    countPq(command);
    PqDepth d;
    return real(conn, command, n, types, values, lengths, formats, resultFormat);
}
PGresult* PQexecPrepared(PGconn* conn, const char* name, int n, const char* const* values, const int* lengths, const int* formats,
                         int resultFormat)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int)>(
        "PQexecPrepared");
    countPq(name, true);
    PqDepth d;
    return real(conn, name, n, values, lengths, formats, resultFormat);
}
int PQsendQueryPrepared(PGconn* conn, const char* name, int n, const char* const* values, const int* lengths, const int* formats,
                        int resultFormat)
{
    static auto real = realPq<int (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int)>(
        "PQsendQueryPrepared");
    countPq(name, true);
    PqDepth d;
    return real(conn, name, n, values, lengths, formats, resultFormat);
}
// Preparations are not counted (the statement runs by name after); their texts are noted for the trace.
PGresult* PQprepare(PGconn* conn, const char* name, const char* query, int n, const Oid* types)
{
    static auto real = realPq<PGresult* (*)(PGconn*, const char*, const char*, int, const Oid*)>("PQprepare");
    if (counter().traceWanted) counter().prepared.insert(QByteArray(name), QByteArray(query));
    PqDepth d;
    return real(conn, name, query, n, types);
}
int PQsendPrepare(PGconn* conn, const char* name, const char* query, int n, const Oid* types)
{
    static auto real = realPq<int (*)(PGconn*, const char*, const char*, int, const Oid*)>("PQsendPrepare");
    if (counter().traceWanted) counter().prepared.insert(QByteArray(name), QByteArray(query));
    PqDepth d;
    return real(conn, name, query, n, types);
}
}

namespace {

// ---------------------------------------------------------------- the program's side

QString programDir()
{
    const QString dir = qEnvironmentVariable("VELBO_PROGRAM_DIR");
    return dir.isEmpty() ? QStringLiteral(VELBO_PROGRAM_DIR) : dir;
}
QString sourceDir() { return QStringLiteral(VELBO_SOURCE_DIR); }
QString serverText() { return qEnvironmentVariable("VELBO_TEST_PG").trimmed(); }
QString conninfo()
{
    QString text = serverText();
    if (!text.contains(QStringLiteral("host="))) text += QStringLiteral(" host=127.0.0.1");
    return text;
}

// A program folder of the run's own, the system database open, the grid
// definitions read, an operator logged in, a sale beyond the stock refused.
class ProgramEnv {
public:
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
        ParmSet().AllowZeroKC = 0;
        return true;
    }
    ~ProgramEnv() { CloseSysDbs(); }

private:
    QTemporaryDir m_dir;
    ui::RecordingShellScope m_shell;
};

const OrderListRow* issueType()
{
    static OrderListRow row;
    static bool read = InitOrderInfo(41, row);
    return read ? &row : nullptr;
}

// One bill as the bill form holds it before "Save".
struct BillJob {
    OrderContext ctx;
    std::unique_ptr<grid::GridModel> page, detail, sum;
    QList<clsMtlPtr> lines;
    QString date;
};

bool makeJob(const PlanBill& p, BillJob* job)
{
    const OrderListRow* row = issueType();
    if (!row) return false;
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
    ctx.HeadTable = GetOrderTableName(41);
    ctx.LineTable = GetOrderDetailTableName(41);
    ctx.PropType = 1;
    ctx.MsgID = 1084;
    job->page = std::make_unique<grid::GridModel>();
    job->detail = std::make_unique<grid::GridModel>();
    job->sum = std::make_unique<grid::GridModel>();
    if (!GridInitByType(job->page.get(), int(ctx.ChildGridType))) return false;
    GridInitByType(job->detail.get(), ctx.DetailGridType);
    ctx.grdPage = job->page.get();
    ctx.grdDetail = job->detail.get();
    ctx.grdSum = job->sum.get();

    job->date = p.date.toString(QStringLiteral("yyyy-MM-dd"));
    auto order = std::make_shared<clsOrder>();
    order->SetOrderType(41);
    order->OperType = 2;
    order->BillDate = job->date;
    order->BillMan = QStringLiteral("Admin");
    order->EmpMan = QStringLiteral("张三");
    order->InOutType = -1;
    order->OutCK = p.warehouse;
    order->CustomerCode = customerCode(p.customer);
    order->Customer = customerName(p.customer);
    const int fixed = job->page->FixedRows();
    job->page->SetRows(fixed + p.lines);
    for (int i = 0; i < p.lines; ++i) {
        const auto [g, qty] = p.goods[size_t(i)];
        auto m = std::make_shared<clsMtl>();
        m->Code = goodsCode(g);
        m->Name = QStringLiteral("测试商品%1").arg(g);
        m->Unit = QStringLiteral("个");
        m->OrderNo = i + 1;
        m->BuyPrice = 8;
        m->SalePrice = SalePrice;
        m->mOriginPrice = SalePrice;
        m->SetCJPrice(SalePrice);
        m->SetAmount(qty);
        m->IOType = -1;
        m->CKName = p.warehouse;
        m->BillDate = job->date;
        if (!UpdateMtlToGrid(*job->page, m, fixed + i, true)) return false;
        job->lines << m;
    }
    order->TotalPrice = p.total;
    order->TotalSumHK = p.total;
    ctx.Order = order;
    return true;
}

// Numbers and saves one prepared bill; its seconds, or -1 (printed).
double programBill(db::Connection& c, BillJob& job)
{
    QElapsedTimer t;
    t.start();
    OrderContext& ctx = job.ctx;
    OrderCodeRequest req;
    req.orderType = ctx.OrderType;
    req.preCode = ctx.PreCode;
    req.format = ctx.Format;
    req.date = job.date;
    req.userID = LoginUser().UserID;
    QString code;
    if (Result r = TakeOrderCode(&c, req, code); !r || code.isEmpty()) {
        std::printf("  numbering failed: %s\n", qPrintable(r.reason));
        return -1;
    }
    ctx.Order->Code = code;
    for (const clsMtlPtr& m : job.lines) m->BillCode = code;
    BillWriteOutcome out;
    if (Result r = RunBillTransaction(c, [&] { return SaveNewBill(c, ctx, out); }); !r) {
        std::printf("  bill %s failed: %s\n", qPrintable(code), qPrintable(r.reason));
        return -1;
    }
    const double s = Seconds(t);
    // The bill form gives the number back once the bill is saved.
    const bool counting = counter().on;
    counter().on = false;
    ReleaseOrderCode(&c, req, code);
    counter().on = counting;
    return s;
}

// ---------------------------------------------------------------- the raw side

// One prepared statement of either kind with its values as texts.
class RawSide {
public:
    virtual ~RawSide() = default;
    // Runs statement `id` with the values; rows of the result go to *rows
    // (texts), when asked. False (printed) on failure.
    virtual bool Run(int id, const QList<QByteArray>& values, QList<QList<QByteArray>>* rows = nullptr) = 0;
    virtual bool Server() const = 0;
};

enum RawStmt { sBegin, sCommit, sRollback, sLock, sCount, sExists, sMaxID, sHeader, sStockRead, sStockWrite, sLine, sParty, sStmtCount };

// The statements of the hand-written save; ? marks become $n on the server.
QString rawText(int id, bool server)
{
    switch (id) {
    case sBegin: return server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    case sCommit: return QStringLiteral("COMMIT");
    case sRollback: return QStringLiteral("ROLLBACK");
    case sLock: return QStringLiteral("Select pg_advisory_xact_lock(hashtext('jxc_iock.code'))");
    case sCount: return QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType = ? And BillDate >= ? And BillDate < ?");
    case sExists: return QStringLiteral("Select 1 From JXC_IOCK Where Code = ?");
    case sMaxID: return QStringLiteral("Select Max(ID) From JXC_IOCK Where OrderType = ?");
    case sHeader:
        return QStringLiteral("Insert Into JXC_IOCK (ID, ChangeNo, OrderType, OrderCaption, Code, ObjID, BillDate, BillMan, FlagE, InOutType, "
                              "OutCK, CustomerCode, Customer, EmpMan, TotalSumHK, TotalPrice) "
                              "Values (?, 0, ?, ?, ?, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)");
    case sStockRead:
        return server ? QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ? For Update")
                      : QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?");
    case sStockWrite: return QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = ? Where CKName = ? And CLCode = ?");
    case sLine:
        return QStringLiteral("Insert Into JXC_IOCKCJB (ID, OrderNo, BillCode, BillMan, BillDate, IOType, CKName, CLCode, CLName, Unit, "
                              "Amount, OriginPrice, CJPrice, BuyPrice, SalePrice, Price, SumP, EditFlag) "
                              "Values (0, ?, ?, ?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    case sParty:
        return QStringLiteral("Update Pub_Customer Set TotalJE = TotalJE + ?, TotalWSFMoney = TotalWSFMoney + ? Where Code = ? And Name = ?");
    }
    return {};
}

QString dollarMarks(const QString& sql)
{
    QString out;
    int n = 0;
    for (QChar ch : sql) {
        if (ch == u'?') out += QStringLiteral("$%1").arg(++n);
        else out += ch;
    }
    return out;
}

class RawSqliteSide : public RawSide {
public:
    ~RawSqliteSide() override
    {
        for (sqlite3_stmt* st : m_st) sqlite3_finalize(st);
    }
    bool Open(const QString& file, const QStringList& pragmas)
    {
        if (!m_raw.Open(file, pragmas)) return false;
        for (int i = 0; i < sStmtCount; ++i) {
            m_st[i] = nullptr;
            if (i == sLock) continue;
            const QByteArray sql = rawText(i, false).toUtf8();
            if (sqlite3_prepare_v3(m_raw.Handle(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_st[i], nullptr) != SQLITE_OK) {
                std::printf("  raw prepare: %s: %s\n", sql.constData(), sqlite3_errmsg(m_raw.Handle()));
                return false;
            }
        }
        return true;
    }
    bool Run(int id, const QList<QByteArray>& values, QList<QList<QByteArray>>* rows) override
    {
        sqlite3_stmt* st = m_st[id];
        sqlite3_reset(st);
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray& v = values[i];
            if (v.isNull()) sqlite3_bind_null(st, i + 1);
            else if (m_numeric.contains({id, i})) sqlite3_bind_double(st, i + 1, v.toDouble());
            else sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_STATIC);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (rows) {
                QList<QByteArray> r;
                for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
                    r << (sqlite3_column_type(st, i) == SQLITE_NULL
                              ? QByteArray()
                              : QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
                *rows << r;
            }
        if (rc != SQLITE_DONE) {
            std::printf("  raw step: %s: %s\n", sqlite3_sql(st), sqlite3_errmsg(m_raw.Handle()));
            return false;
        }
        return true;
    }
    bool Server() const override { return false; }
    // Values bound as numbers (statement, index): the program stores its
    // numbers as numbers, so the raw side does too.
    void Numeric(std::initializer_list<std::pair<int, int>> at)
    {
        for (const auto& a : at) m_numeric << a;
    }

private:
    bench::RawSqlite m_raw;
    sqlite3_stmt* m_st[sStmtCount] = {};
    QList<std::pair<int, int>> m_numeric;
};

class RawPgSide : public RawSide {
public:
    ~RawPgSide() override
    {
        if (m_conn) PQfinish(m_conn);
    }
    bool Open(const QString& dbName)
    {
        m_conn = PQconnectdb((conninfo() + QStringLiteral(" dbname=") + dbName).toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK) {
            std::printf("  raw: %s\n", PQerrorMessage(m_conn));
            return false;
        }
        PQclear(PQexec(m_conn, "SET client_encoding = 'UTF8'"));
        for (int i = 0; i < sStmtCount; ++i) {
            const QByteArray sql = dollarMarks(rawText(i, true)).toUtf8();
            PGresult* r = PQprepare(m_conn, QByteArray("s" + QByteArray::number(i)).constData(), sql.constData(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) std::printf("  raw prepare: %s: %s\n", sql.constData(), PQresultErrorMessage(r));
            PQclear(r);
            if (!ok) return false;
        }
        return true;
    }
    bool Run(int id, const QList<QByteArray>& values, QList<QList<QByteArray>>* rows) override
    {
        std::vector<const char*> v;
        for (const QByteArray& b : values) v.push_back(b.isNull() ? nullptr : b.constData());
        PGresult* r = PQexecPrepared(m_conn, QByteArray("s" + QByteArray::number(id)).constData(), int(v.size()), v.data(), nullptr,
                                     nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
        if (!ok) std::printf("  raw: %s: %s\n", qPrintable(rawText(id, true)), PQresultErrorMessage(r));
        if (ok && rows)
            for (int i = 0, n = PQntuples(r); i < n; ++i) {
                QList<QByteArray> row;
                for (int j = 0, m = PQnfields(r); j < m; ++j)
                    row << (PQgetisnull(r, i, j) ? QByteArray() : QByteArray(PQgetvalue(r, i, j), PQgetlength(r, i, j)));
                *rows << row;
            }
        PQclear(r);
        return ok;
    }
    bool Server() const override { return true; }

private:
    PGconn* m_conn = nullptr;
};

QByteArray num(double v) { return QByteArray::number(v, 'g', 15); }
QByteArray txt(const QString& s) { return s.toUtf8(); }

// The raw save of one bill; its seconds, or -1 (printed; the bill undone).
double rawBill(RawSide& raw, const PlanBill& p)
{
    const OrderListRow* type = issueType();
    QElapsedTimer t;
    t.start();
    auto undo = [&raw] {
        raw.Run(sRollback, {});
        return -1.0;
    };
    if (!raw.Run(sBegin, {})) return -1;
    if (raw.Server() && !raw.Run(sLock, {})) return undo();
    const QByteArray day = txt(p.date.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    const QByteArray next = txt(p.date.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    const QByteArray t41 = "41", out = "-1", cost = "8";
    QList<QList<QByteArray>> rows;
    if (!raw.Run(sCount, {t41, day, next}, &rows) || rows.isEmpty()) return undo();
    const QString prefix = OrderCodePrefix(type->PreCode);
    QByteArray code;
    for (int serial = rows[0].value(0).toInt() + 1;; ++serial) {
        code = txt(BuildOrderCode(type->Format, prefix, p.date, 1, serial, true));
        rows.clear();
        if (!raw.Run(sExists, {code}, &rows)) return undo();
        if (rows.isEmpty()) break;
    }
    rows.clear();
    if (!raw.Run(sMaxID, {t41}, &rows)) return undo();
    const QByteArray id = QByteArray::number(rows.value(0).value(0).toLongLong() + 1);
    const QByteArray wh = txt(p.warehouse), admin = "Admin", total = num(p.total);
    if (!raw.Run(sHeader, {id, t41, txt(type->Caption), code, day, admin, out, wh, txt(customerCode(p.customer)),
                           txt(customerName(p.customer)), txt(QStringLiteral("张三")), total, total}))
        return undo();
    const QByteArray price = num(SalePrice), unit = txt(QStringLiteral("个"));
    for (int i = 0; i < p.lines; ++i) {
        const auto [g, qty] = p.goods[size_t(i)];
        const QByteArray goods = txt(goodsCode(g));
        rows.clear();
        if (!raw.Run(sStockRead, {wh, goods}, &rows)) return undo();
        const double left = std::round((rows.value(0).value(0).toDouble() - qty) * 10000) / 10000;
        if (left < 0) {
            std::printf("  raw: %s in %s would fall below zero\n", goods.constData(), wh.constData());
            return undo();
        }
        if (!raw.Run(sStockWrite, {num(left), wh, goods})) return undo();
        if (!raw.Run(sLine, {QByteArray::number(i + 1), code, admin, day, wh, goods, txt(QStringLiteral("测试商品%1").arg(g)), unit, num(qty),
                             price, price, cost, price, price, num(qty * SalePrice)}))
            return undo();
    }
    if (!raw.Run(sParty, {total, total, txt(customerCode(p.customer)), txt(customerName(p.customer))})) return undo();
    if (!raw.Run(sCommit, {})) return undo();
    return Seconds(t);
}

// ---------------------------------------------------------------- the sets

// Bulk statements that fill a fresh set with `stored` bills and the
// master rows, set the stock rows and the party totals from them.
QStringList bulkFill(int stored, bool server)
{
    // A series 1..n as a table s(i) (and k(j) for the lines of a bill).
    auto with = [server](int n, int lines) {
        if (server) return QString();
        QString w = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1)").arg(n);
        if (lines) w += QStringLiteral(", k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < %1)").arg(lines);
        return w + u' ';
    };
    auto from = [server](int n, int lines) {
        if (!server) return lines ? QStringLiteral(" FROM s, k") : QStringLiteral(" FROM s");
        QString f = QStringLiteral(" FROM generate_series(1, %1) AS s(i)").arg(n);
        if (lines) f += QStringLiteral(", generate_series(1, %1) AS k(j)").arg(lines);
        return f;
    };
    const QString day = server ? QStringLiteral("(timestamp '2026-01-01 08:00:00' + (i % 365) * interval '1 day')")
                               : QStringLiteral("datetime('2026-01-01 08:00:00', '+' || (i % 365) || ' days')");
    const QString receipt = QStringLiteral("(i % 5 < 3)");
    const QString wh = QStringLiteral("(CASE WHEN i % 2 = 1 THEN '门店' ELSE '总仓' END)");
    const QString qty = QStringLiteral("(CASE WHEN %1 THEN 20 ELSE 10 END)").arg(receipt);
    const QString lineTotal = QStringLiteral("(%1 * %2 * 8)").arg(StoredLines).arg(qty);
    QStringList out;
    out << with(Goods, 0) +
               QStringLiteral("INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, Unit, BuyPrice, SalePrice, CostPrice) "
                              "SELECT 900000 + i, 0, i, 'BG' || i, '测试商品' || i, '个', 8, 12.5, 8") + from(Goods, 0);
    out << with(Customers, 0) + QStringLiteral("INSERT INTO Pub_Customer (ID, Code, Name) SELECT 900000 + i, 'BC' || i, '测试客户' || i") +
               from(Customers, 0);
    out << with(Vendors, 0) + QStringLiteral("INSERT INTO Pub_Vender (ID, Code, Name) SELECT 900000 + i, 'BV' || i, '测试供应商' || i") +
               from(Vendors, 0);
    // The stored bills: i % 5 < 3 receipts (31) into, the others issues (41)
    // out of the warehouse of i's parity, five lines each.
    out << with(stored, 0) +
               QStringLiteral("INSERT INTO JXC_IOCK (ID, ChangeNo, OrderType, OrderCaption, Code, ObjID, BillDate, BillMan, FlagE, InOutType, "
                              "InCK, OutCK, CustomerCode, Customer, Vender, EmpMan, TotalSumHK, TotalPrice) "
                              "SELECT i, 0, CASE WHEN %1 THEN 31 ELSE 41 END, '', 'ST' || i, 0, %2, 'Admin', 0, CASE WHEN %1 THEN 1 ELSE -1 END, "
                              "CASE WHEN %1 THEN %3 ELSE '' END, CASE WHEN %1 THEN '' ELSE %3 END, "
                              "CASE WHEN %1 THEN 'BV' || (i % %4 + 1) ELSE 'BC' || (i % %5 + 1) END, "
                              "CASE WHEN %1 THEN '' ELSE '测试客户' || (i % %5 + 1) END, "
                              "CASE WHEN %1 THEN '测试供应商' || (i % %4 + 1) ELSE '' END, '张三', %6, %6")
                   .arg(receipt, day, wh)
                   .arg(Vendors)
                   .arg(Customers)
                   .arg(lineTotal) +
               from(stored, 0);
    out << with(stored, StoredLines) +
               QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, OrderNo, BillCode, BillMan, BillDate, IOType, CKName, CLCode, CLName, Unit, "
                              "Amount, OriginPrice, CJPrice, BuyPrice, SalePrice, Price, SumP, EditFlag) "
                              "SELECT 0, j, 'ST' || i, 'Admin', %1, CASE WHEN %2 THEN 1 ELSE -1 END, %3, 'BG' || ((i * 7 + j * 389) % %4 + 1), "
                              "'测试商品' || ((i * 7 + j * 389) % %4 + 1), '个', %5, 8, 8, 8, 12.5, 8, %5 * 8, 0")
                   .arg(day, receipt, wh)
                   .arg(Goods)
                   .arg(qty) +
               from(stored, StoredLines);
    // One opening receipt a warehouse over every goods, so that no issue
    // runs the stock below zero.
    for (int w = 0; w < 2; ++w) {
        const QString name = w ? WhShop : WhMain;
        out << QStringLiteral("INSERT INTO JXC_IOCK (ID, ChangeNo, OrderType, OrderCaption, Code, ObjID, BillDate, BillMan, FlagE, InOutType, "
                              "InCK, CustomerCode, Vender, TotalSumHK, TotalPrice) "
                              "VALUES (%1, 0, 31, '', 'OPEN%2', 0, '2026-01-01 00:00:00', 'Admin', 0, 1, '%3', 'BV1', '测试供应商1', 0, 0)")
                   .arg(stored + 1 + w)
                   .arg(w + 1)
                   .arg(name);
        const QString i = QStringLiteral("i");
        out << with(Goods, 0) +
                   QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, OrderNo, BillCode, BillMan, BillDate, IOType, CKName, CLCode, CLName, Unit, "
                                  "Amount, Price, SumP, EditFlag) "
                                  "SELECT 0, %1, 'OPEN%2', 'Admin', '2026-01-01 00:00:00', 1, '%3', 'BG' || %1, '测试商品' || %1, '个', "
                                  "1000000, 0, 0, 0")
                       .arg(i)
                       .arg(w + 1)
                       .arg(name) +
                   from(Goods, 0);
    }
    out << QStringLiteral("INSERT INTO JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                          "SELECT CKName, CLCode, Sum(Amount * IOType), 0, 0, '1' FROM JXC_IOCKCJB WHERE CLCode LIKE 'BG%' "
                          "GROUP BY CKName, CLCode");
    // The parties' totals: the sum of their bills, one grouped read each.
    for (const auto& [table, type, column] : {std::tuple{"Pub_Customer", 41, "Customer"}, std::tuple{"Pub_Vender", 31, "Vender"}})
        out << QStringLiteral("UPDATE %1 SET TotalJE = S.T, TotalYSFMoney = 0, TotalWSFMoney = S.T FROM "
                              "(SELECT CustomerCode AS C, %3 AS N, Sum(TotalPrice) AS T FROM JXC_IOCK WHERE OrderType = %2 "
                              "GROUP BY CustomerCode, %3) AS S WHERE %1.Code = S.C AND %1.Name = S.N")
                   .arg(QLatin1String(table))
                   .arg(type)
                   .arg(QLatin1String(column));
    return out;
}

// The raw side's numbering counts the day's bills of the type: the raw copy
// gets an index on (OrderType, BillDate) for it when the schema has none,
// so that the raw figure is what the database can do whatever the set's
// size. The program's copy keeps the schema as it is.
QString rawIndexCheck(bool server)
{
    return server ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'jxc_iock' "
                                   "AND replace(lower(indexdef), ' ', '') LIKE '%(ordertype,billdate%'")
                  : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = 'jxc_iock' "
                                   "AND replace(lower(sql), ' ', '') LIKE '%(ordertype,billdate%'");
}
const QString RawIndex = QStringLiteral("CREATE INDEX vbbench_raw_type_date ON JXC_IOCK (OrderType, BillDate)");

double scalar(db::Connection& c, const QString& sql)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs || rs->Eof()) return std::nan("");
    return rs->Value(0).toDouble();
}

// What a side must leave: the kept stock rows equal to the rebuild, the
// customers' totals equal to the sum of their bills, `bills` issues of the run.
bool checkSet(db::Connection& c, const char* side, int bills, QString* note)
{
    QList<StockDiff> diffs;
    const Result r = RebuildStock(c, true, &diffs);
    if (!r) {
        std::printf("  %s: the stock check failed: %s\n", side, qPrintable(r.reason));
        return false;
    }
    const double wrongParty = scalar(c, QStringLiteral("Select Count(*) From Pub_Customer As P Where P.Code Like 'BC%' And "
                                                       "Abs(P.TotalJE - (Select Coalesce(Sum(H.TotalPrice), 0) From JXC_IOCK As H "
                                                       "Where H.OrderType = 41 And H.CustomerCode = P.Code And H.Customer = P.Name)) > 0.005"));
    const double saved = scalar(c, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType = 41 And Code Not Like 'ST%'"));
    const double codes = scalar(c, QStringLiteral("Select Count(Distinct Code) From JXC_IOCK Where OrderType = 41 And Code Not Like 'ST%'"));
    if (!diffs.isEmpty())
        std::printf("  %s: %d stock rows differ from the rebuild, first %s/%s: kept %g, lines %g\n", side, int(diffs.size()),
                    qPrintable(diffs[0].warehouse), qPrintable(diffs[0].code), diffs[0].stored, diffs[0].lines);
    if (wrongParty != 0) std::printf("  %s: %.0f customers' totals differ from their bills\n", side, wrongParty);
    if (saved != bills || codes != bills) std::printf("  %s: %.0f bills with %.0f numbers saved, %d expected\n", side, saved, codes, bills);
    *note += QStringLiteral("%1: %2 stock rows off the rebuild, %3 party totals off; ").arg(QLatin1String(side)).arg(diffs.size()).arg(wrongParty);
    return diffs.isEmpty() && wrongParty == 0 && saved == bills && codes == bills;
}

// ---------------------------------------------------------------- runs

struct Figures {
    std::vector<double> ms;
    qint64 statements = 0;
    double min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double median() const { return bench::Median(ms); }
    double perBill() const { return ms.empty() ? 0 : double(statements) / double(ms.size()); }
};

struct Cell {
    QString kind;
    int stored = 0, lines = 0;
    Figures program, raw;
    bool ok = false;
    QString note;
    double ratio() const { return program.median() > 0 ? raw.median() / program.median() : 0; }
};

struct Plan {
    int reps = 5;
    int bills = 40;    // 10-line bills a side and turn
    int bigBills = 2;  // 1,000-line bills a side and turn
    int bigReps = 5;   // turns of the 1,000-line bills
    QList<int> stored{1000, 100000};
    QList<int> lines{10, 1000};
};

// The cells of one set: one turn of the program, one of raw, … for each
// line count; then both sets checked.
void runSet(const Plan& plan, const QString& kind, int stored, db::Connection& prog, RawSide& raw, db::Connection& rawCheck,
            QList<Cell>* cells, int* k)
{
    int saved = 0;
    const qsizetype first = cells->size();
    const bool tracing = counter().traceWanted;
    const int traceTurn = std::max(2, qEnvironmentVariableIntValue("VELBO_BENCH_TRACE")) - 1; // 0-based
    for (int lines : plan.lines) {
        Cell cell;
        cell.kind = kind;
        cell.stored = stored;
        cell.lines = lines;
        cell.ok = true;
        const int perTurn = lines >= 100 ? plan.bigBills : plan.bills, turns = lines >= 100 ? plan.bigReps : plan.reps;
        std::printf("  %s, %s stored, %d lines: %d turns of %d bills a side\n", qPrintable(kind), qPrintable(bench::Thousands(stored)),
                    lines, turns, perTurn);
        for (int rep = 0; rep < turns && cell.ok; ++rep) {
            std::vector<std::unique_ptr<BillJob>> jobs;
            std::vector<PlanBill> bills;
            for (int i = 0; i < perTurn; ++i) {
                bills.push_back(planBill((*k)++, lines));
                auto job = std::make_unique<BillJob>();
                if (!makeJob(bills.back(), job.get())) {
                    std::printf("  cannot prepare bill %d\n", bills.back().k);
                    cell.ok = false;
                    break;
                }
                jobs.push_back(std::move(job));
            }
            for (size_t i = 0; i < jobs.size() && cell.ok; ++i) {
                // VELBO_BENCH_TRACE: the statements of a traced bill, each side.
                counter().trace = tracing && rep == traceTurn && lines < 100 && i + 1 == jobs.size();
                if (counter().trace) std::printf("    the program's statements of a bill:\n"), counter().since.invalidate();
                counter().on = true;
                const qint64 before = counter().statements;
                const double s = programBill(prog, *jobs[i]);
                counter().on = false;
                if (s < 0) cell.ok = false;
                else cell.program.ms.push_back(s * 1000), cell.program.statements += counter().statements - before;
            }
            for (size_t i = 0; i < bills.size() && cell.ok; ++i) {
                counter().trace = tracing && rep == traceTurn && lines < 100 && i + 1 == bills.size();
                if (counter().trace) std::printf("    the raw side's statements of a bill:\n"), counter().since.invalidate();
                counter().on = true;
                const qint64 before = counter().statements;
                const double s = rawBill(raw, bills[i]);
                counter().on = false;
                if (s < 0) cell.ok = false;
                else cell.raw.ms.push_back(s * 1000), cell.raw.statements += counter().statements - before;
            }
            counter().trace = false;
            saved += int(bills.size());
            std::printf("    turn %d: program median %.2f ms, raw median %.2f ms a bill\n", rep + 1, cell.program.median(), cell.raw.median());
        }
        cells->append(cell);
        if (!cell.ok) break;
    }
    QString note;
    const bool progOk = checkSet(prog, "program", saved, &note);
    const bool rawOk = checkSet(rawCheck, "raw", saved, &note);
    std::printf("  after the runs: %s\n", qPrintable(note));
    for (qsizetype i = first; i < cells->size(); ++i) {
        (*cells)[i].ok = (*cells)[i].ok && progOk && rawOk;
        if (!progOk || !rawOk) (*cells)[i].note = QStringLiteral("check failed");
    }
}

bool runBulk(const QStringList& statements, const std::function<bool(const QString&)>& exec)
{
    for (const QString& sql : statements)
        if (!exec(sql)) return false;
    return true;
}

bool openFile(db::Connection& c, const QString& file)
{
    c.SetKind(db::KindFile);
    c.SetSource(file);
    if (c.Open()) return true;
    std::printf("cannot open %s: %s\n", qPrintable(file), qPrintable(c.LastError()));
    return false;
}

void readVersion(db::Connection& c)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Max(DBVer) As V From Sys_DBInfo"));
    DataVersion().DBVer = rs && !rs->Eof() ? rs->Value(0).toInt() : 0;
}

void runSqlite(const Plan& plan, const QString& dir, QList<Cell>* cells, int* k)
{
    for (int stored : plan.stored) {
        const QString base = QDir(dir).filePath(QStringLiteral("base%1.sys").arg(stored));
        const QString progFile = QDir(dir).filePath(QStringLiteral("program%1.sys").arg(stored));
        const QString rawFile = QDir(dir).filePath(QStringLiteral("raw%1.sys").arg(stored));
        QElapsedTimer t;
        t.start();
        {
            db::Connection c;
            c.SetKind(db::KindFile);
            const QString why = c.CreateDatabase(base, sourceDir() + QStringLiteral("/data/tmpvq"));
            // The stored bills are the bench's own: the template's demo year goes.
            c.SetSource(base);
            if (!why.isEmpty() || !c.Open() || !demoyear::TakeOut(c)) {
                std::printf("cannot make %s: %s %s\n", qPrintable(base), qPrintable(why), qPrintable(c.LastError()));
                return;
            }
        }
        {
            // The bills go in with the indexes in place, as saves put them:
            // an index built at once after the fill packs its pages full,
            // and every bill saved next would split them (a set just
            // rebuilt does that for its first few thousand bills, a set
            // that grew by its saves does not). A page cache of 1 GiB keeps
            // the fill quick.
            bench::RawSqlite raw;
            if (!raw.Open(base, {QStringLiteral("cache_size=-1048576")}) || !raw.Exec(QStringLiteral("BEGIN"))) return;
            auto exec = [&raw](const QString& sql) { return raw.Exec(sql); };
            if (!runBulk(bulkFill(stored, false), exec) || !raw.Exec(QStringLiteral("COMMIT")))
                return;
            raw.Exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        for (const QString& f : {progFile, rawFile}) {
            QFile::remove(f);
            if (!QFile::copy(base, f)) {
                std::printf("cannot copy %s\n", qPrintable(base));
                return;
            }
        }
        QFile::remove(base);
        bool indexed = false;
        {
            bench::RawSqlite raw;
            if (!raw.Open(rawFile, {})) return;
            sqlite3_stmt* st = raw.Prepare(rawIndexCheck(false));
            indexed = st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
            sqlite3_finalize(st);
            if (!indexed && (!raw.Exec(RawIndex) || !raw.Exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))) return;
        }
        std::printf("SQLite, %s bills stored (filled and copied in %.1f s)%s\n", qPrintable(bench::Thousands(stored)), Seconds(t),
                    indexed ? "" : "; the raw copy got an index on (OrderType, BillDate) for its numbering");
        counter().files.clear();
        for (const QString& f : {progFile, rawFile})
            counter().files << QFileInfo(f).absoluteFilePath().toUtf8() << QFileInfo(f).canonicalFilePath().toUtf8();
        {
            auto c = std::make_unique<db::Connection>();
            if (!openFile(*c, progFile)) return;
            gDbAdoRef() = std::move(c);
        }
        readVersion(*gDbAdo());
        const QStringList pragmas = bench::ProgramPragmas(*gDbAdo());
        {
            RawSqliteSide raw;
            raw.Numeric({{sCount, 0}, {sMaxID, 0}, {sHeader, 0}, {sHeader, 1}, {sHeader, 6}, {sHeader, 11}, {sHeader, 12}, {sStockWrite, 0},
                         {sLine, 0}, {sLine, 8}, {sLine, 9}, {sLine, 10}, {sLine, 11}, {sLine, 12}, {sLine, 13}, {sLine, 14}, {sParty, 0}, {sParty, 1}});
            db::Connection check;
            if (!raw.Open(rawFile, pragmas) || !openFile(check, rawFile)) return;
            runSet(plan, QStringLiteral("SQLite"), stored, *gDbAdo(), raw, check, cells, k);
        }
        CurrentSession().CloseSet();
        QFile::remove(progFile);
        QFile::remove(rawFile);
    }
}

class AdminPg {
public:
    ~AdminPg()
    {
        if (m_conn) PQfinish(m_conn);
    }
    bool Open(const QString& db)
    {
        m_conn = PQconnectdb((conninfo() + QStringLiteral(" dbname=") + db).toUtf8().constData());
        PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
        if (PQstatus(m_conn) == CONNECTION_OK) return true;
        std::printf("cannot reach the server: %s\n", PQerrorMessage(m_conn));
        return false;
    }
    bool Command(const QString& sql)
    {
        PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) std::printf("  %s: %s\n", qPrintable(sql.left(300)), PQresultErrorMessage(r));
        PQclear(r);
        return ok;
    }
    PGconn* Handle() const { return m_conn; }
    // The same without telling a refusal.
    bool Try(const QString& sql)
    {
        PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

private:
    PGconn* m_conn = nullptr;
};

bool openServer(db::Connection& c, const QString& name)
{
    bench::SetServer(c, serverText());
    c.SetDBName(name);
    if (c.Open()) return true;
    std::printf("cannot open %s: %s\n", qPrintable(name), qPrintable(c.LastError()));
    return false;
}

void runServer(const Plan& plan, QList<Cell>* cells, int* k)
{
    AdminPg admin;
    if (!admin.Open(QStringLiteral("postgres"))) return;
    const QString stamp = QString::number(QRandomGenerator::global()->generate(), 16);
    for (int stored : plan.stored) {
        const QString base = QStringLiteral("vbbench_save_base") + stamp, progDb = QStringLiteral("vbbench_save_prog") + stamp,
                      rawDb = QStringLiteral("vbbench_save_raw") + stamp;
        auto dropAll = [&] {
            for (const QString& d : {progDb, rawDb, base}) admin.Command(QStringLiteral("Drop Database If Exists ") + d);
        };
        QElapsedTimer t;
        t.start();
        {
            db::Connection c;
            bench::SetServer(c, serverText());
            const QString why = c.CreateDatabase(base, sourceDir() + QStringLiteral("/data/tmpvq"));
            if (!why.isEmpty()) {
                std::printf("cannot make %s: %s\n", qPrintable(base), qPrintable(why));
                return;
            }
            c.SetDBName(base);
            // The identifier counters are made on their first use; in the base.
            if (!c.Open() || !demoyear::TakeOut(c) || GetNewID(&c, QStringLiteral("JXC_IOCK")) <= 0 || GetNewID(&c, QStringLiteral("JXC_IOCKCJB")) <= 0) {
                std::printf("cannot prepare %s: %s\n", qPrintable(base), qPrintable(c.LastError()));
                return dropAll();
            }
        }
        {
            AdminPg fill;
            if (!fill.Open(base) || !fill.Command(QStringLiteral("BEGIN"))) return dropAll();
            // The bill tables' indexes are built again after the fill, at
            // once: the server's index build leaves a tenth of every page
            // free, which takes the next bills' entries without splitting.
            QStringList drop, make;
            PGresult* r = PQexec(fill.Handle(), "SELECT indexname, indexdef FROM pg_indexes WHERE tablename IN ('jxc_iock', 'jxc_iockcjb') "
                                                "AND indexname NOT IN (SELECT conname FROM pg_constraint)");
            for (int i = 0, n = PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : 0; i < n; ++i) {
                drop << QStringLiteral("DROP INDEX \"%1\"").arg(QString::fromUtf8(PQgetvalue(r, i, 0)));
                make << QString::fromUtf8(PQgetvalue(r, i, 1));
            }
            PQclear(r);
            auto exec = [&fill](const QString& sql) { return fill.Command(sql); };
            if (!runBulk(drop, exec) || !runBulk(bulkFill(stored, true), exec) || !runBulk(make, exec) ||
                !fill.Command(QStringLiteral("COMMIT")) || !fill.Command(QStringLiteral("ANALYZE")))
                return dropAll();
        }
        // A copy of the files (PostgreSQL 15 and later) instead of writing the
        // whole base through the log: the large sets are copied in seconds.
        auto copyOf = [&](const QString& name) {
            AdminPg quiet;
            if (quiet.Open(QStringLiteral("postgres")) && quiet.Try(QStringLiteral("Create Database %1 Template %2 Strategy File_Copy").arg(name, base)))
                return true;
            return admin.Command(QStringLiteral("Create Database %1 Template %2").arg(name, base));
        };
        if (!copyOf(progDb) || !copyOf(rawDb)) return dropAll();
        {
            AdminPg raw;
            if (!raw.Open(rawDb)) return dropAll();
            PGresult* r = PQexec(raw.Handle(), rawIndexCheck(true).toUtf8().constData());
            const bool indexed = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)).toInt() > 0;
            PQclear(r);
            if (!indexed && (!raw.Command(RawIndex) || !raw.Command(QStringLiteral("ANALYZE JXC_IOCK")))) return dropAll();
            std::printf("PostgreSQL, %s bills stored (filled and copied in %.1f s)%s\n", qPrintable(bench::Thousands(stored)), Seconds(t),
                        indexed ? "" : "; the raw copy got an index on (OrderType, BillDate) for its numbering");
        }
        {
            auto c = std::make_unique<db::Connection>();
            if (!openServer(*c, progDb)) return dropAll();
            gDbAdoRef() = std::move(c);
            readVersion(*gDbAdo());
            RawPgSide raw;
            db::Connection check;
            if (raw.Open(rawDb) && openServer(check, rawDb))
                runSet(plan, QStringLiteral("PostgreSQL"), stored, *gDbAdo(), raw, check, cells, k);
            CurrentSession().CloseSet();
        }
        dropAll();
    }
}

QString ms(double v) { return v < 10 ? QString::number(v, 'f', 2) : v < 100 ? QString::number(v, 'f', 1) : QString::number(v, 'f', 0); }

// The table of the cells and the growth of the 10-line bill; the count of
// targets not met.
int printTables(const QList<Cell>& cells)
{
    int unmet = 0;
    std::printf("\n### The bill save against the raw save (ms a bill, one transaction each, alternating)\n\nload average at the end: %s\n\n",
                qPrintable(bench::LoadAverage()));
    std::printf("| set | stored bills | lines | program min / median / max | raw min / median / max | raw / program | target | "
                "statements a bill (program / raw) | met |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Cell& c : cells) {
        const bool met = c.ok && c.ratio() >= 0.5;
        if (!met) ++unmet;
        std::printf("| %s | %s | %d | %s / %s / %s | %s / %s / %s | %s | ≥ 0.50 | %.1f / %.1f | %s%s |\n", qPrintable(c.kind),
                    qPrintable(bench::Thousands(c.stored)), c.lines, qPrintable(ms(c.program.min())), qPrintable(ms(c.program.median())),
                    qPrintable(ms(c.program.max())), qPrintable(ms(c.raw.min())), qPrintable(ms(c.raw.median())), qPrintable(ms(c.raw.max())),
                    c.ok ? qPrintable(QStringLiteral("%1%2").arg(met ? QString() : QStringLiteral("**")).arg(c.ratio(), 0, 'f', 3) +
                                      (met ? QString() : QStringLiteral("**")))
                         : "–",
                    c.program.perBill(), c.raw.perBill(), met ? "yes" : "**no**",
                    c.note.isEmpty() ? "" : qPrintable(u' ' + c.note));
    }
    // Growth of the program's 10-line bill from the smallest stored count to each larger one.
    std::printf("\n| set | 10-line bill, program median | growth | target | met | raw median, growth |\n|---|---|---|---|---|---|\n");
    for (const QString& kind : {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")}) {
        const Cell* small = nullptr;
        for (const Cell& c : cells)
            if (c.kind == kind && c.lines == 10 && c.ok && (!small || c.stored < small->stored)) small = &c;
        if (!small) continue;
        for (const Cell& c : cells) {
            if (c.kind != kind || c.lines != 10 || !c.ok || &c == small) continue;
            const double g = c.program.median() / small->program.median();
            const bool met = g <= 1.5;
            if (!met) ++unmet;
            std::printf("| %s | %s → %s ms (%s → %s stored) | %s%.2f×%s | ≤ 1.5× | %s | %s → %s ms, %.2f× |\n", qPrintable(kind),
                        qPrintable(ms(small->program.median())), qPrintable(ms(c.program.median())), qPrintable(bench::Thousands(small->stored)),
                        qPrintable(bench::Thousands(c.stored)), met ? "" : "**", g, met ? "" : "**", met ? "yes" : "**no**",
                        qPrintable(ms(small->raw.median())), qPrintable(ms(c.raw.median())), c.raw.median() / small->raw.median());
        }
    }
    std::printf("\n");
    return unmet;
}

QList<int> numberList(const char* text)
{
    QList<int> out;
    for (const QByteArray& part : QByteArray(text).split(','))
        if (part.trimmed().toInt() > 0) out << part.trimmed().toInt();
    return out;
}

void usage(const char* program)
{
    std::printf("usage: %s [--quick] [--reps N] [--stored N[,N…]] [--lines N[,N…]] [--bills N] [--big-bills N]\n"
                "          [--dir FOLDER] [--sqlite-only] [--pg-only]\n"
                "  --stored   bills already stored, one set each (1000,100000; --stored 1000000 for the longer run)\n"
                "  --lines    lines a timed bill (10,1000)\n"
                "  --bills    10-line bills a side and turn (40), --big-bills the same for bills of 100 lines or more (2)\n"
                "  --reps     turns of each cell (5)\n"
                "  --quick    2 turns of 10 bills, 1 turn of 1 bill of 1,000 lines\n",
                program);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
    Plan plan;
    QString dir;
    bool sqlite = true, server = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool hasNext = i + 1 < argc;
        if (a == "--quick") plan.reps = 2, plan.bigReps = 1, plan.bills = 10, plan.bigBills = 1;
        else if (a == "--reps" && hasNext) plan.reps = plan.bigReps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--bills" && hasNext) plan.bills = std::max(1, std::atoi(argv[++i]));
        else if (a == "--big-bills" && hasNext) plan.bigBills = std::max(1, std::atoi(argv[++i]));
        else if (a == "--stored" && hasNext) plan.stored = numberList(argv[++i]);
        else if (a == "--lines" && hasNext) plan.lines = numberList(argv[++i]);
        else if (a == "--dir" && hasNext) dir = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--sqlite-only") server = false;
        else if (a == "--pg-only") sqlite = false;
        else return usage(argv[0]), 2;
    }
    for (int n : plan.lines)
        if (n > Goods) return std::printf("at most %d lines a bill\n", Goods), 2;
    if (plan.stored.isEmpty() || plan.lines.isEmpty()) return usage(argv[0]), 2;
    QTemporaryDir tmp(dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX")) : QDir(dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (!tmp.isValid()) return std::printf("cannot make a folder for the database files\n"), 1;
    std::printf("bench_save: sales issues saved by the program and by hand, %d turns a cell; load average %s\n", plan.reps,
                qPrintable(bench::LoadAverage()));
    QList<Cell> cells;
    int k = 0;
    {
        ProgramEnv env;
        if (!env.Start()) return 1;
        if (!issueType()) return std::printf("OrderList has no row 41\n"), 1;
        if (sqlite) runSqlite(plan, tmp.path(), &cells, &k);
        if (server) {
            if (serverText().isEmpty()) std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server cells are left out\n");
            else runServer(plan, &cells, &k);
        }
    }
    const int expected = int((sqlite ? 1 : 0) + (server && !serverText().isEmpty() ? 1 : 0)) * int(plan.stored.size() * plan.lines.size());
    const int unmet = printTables(cells) + (expected - int(cells.size()));
    return unmet ? 1 : 0;
}
