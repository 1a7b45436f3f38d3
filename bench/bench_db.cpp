// Database layer against the raw engines, in the same run: bills written
// through Execute and through record sets (SQLite, and PostgreSQL when
// VELBO_TEST_PG is set), and a table of 10 columns read into a record set.
// The raw side runs the same statements on the same tables and pragmas,
// straight through the sqlite3 C API or libpq with prepared statements.
// --layer-figures adds the older figures of the layer alone (bound inserts,
// memory of a loaded set, translation).
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <cstdio>

namespace {

using bench::Pair;
using bench::Seconds;

// ---------------------------------------------------------------- the bills

constexpr int LinesPerBill = 10;
// Goods times warehouses gives 5,000 stock rows. At 1,000 apiece they hold 5,000,000 before any
// bill is written, and checkBills starts its expected total from the same product.
constexpr int Goods = 1000;
constexpr int Warehouses = 5;

// The create statements, StockUpdate and checkBills spell these table names out as literals, so a
// rename has to be made there as well.
const QString HeadTable = QStringLiteral("BenchBill");
const QString LineTable = QStringLiteral("BenchBillMtl");
const QString StockTable = QStringLiteral("BenchStock");

// The ID column is absent because it is a counter the database fills. insertText makes one mark
// per name here and the values are bound by position, so a field added or moved here needs the
// same change in Bill::head.
const QStringList HeadFields = {QStringLiteral("BillCode"), QStringLiteral("BillDate"),   QStringLiteral("OrderType"),
                                QStringLiteral("KHCode"),   QStringLiteral("KHName"),     QStringLiteral("CKName"),
                                QStringLiteral("TotalPrice"), QStringLiteral("Operator"), QStringLiteral("CheckFlag"),
                                QStringLiteral("Remark")};
// Same rule as HeadFields: Line::values follows this order, since programRecordset pairs
// LineFields[i] with values[i] and the prepared inserts bind by position.
const QStringList LineFields = {QStringLiteral("BillCode"), QStringLiteral("OrderNo"), QStringLiteral("CLCode"),
                                QStringLiteral("CLName"),   QStringLiteral("Unit"),    QStringLiteral("CKName"),
                                QStringLiteral("Qty"),      QStringLiteral("Price"),   QStringLiteral("TotalPrice"),
                                QStringLiteral("InOutType"), QStringLiteral("Remark")};

struct Line {
    QVariantList values;  // in the order of LineFields
    // The order is that of the three marks in StockUpdate. The change is negative for goods going
    // out, so "Qty + ?" lowers the stock, and checkBills adds up these first entries to learn what
    // the total should have become.
    QVariantList stock;   // Qty change, CKName, CLCode
};
struct Bill {
    QVariantList head;    // in the order of HeadFields
    std::vector<Line> lines;
};

// Padding to five digits makes text order equal number order: 7 gives SP00007 and 12 gives
// SP00012. Sorting the (goods, warehouse) number pairs in makeBills therefore sorts by goods code
// too.
QString goodsCode(int g) { return QStringLiteral("SP%1").arg(g, 5, 10, QLatin1Char('0')); }
QString warehouse(int w) { return QStringLiteral("仓库%1").arg(w + 1); }

// The same bills every run: ten lines each, on distinct stock rows, in the
// order every writer keeps (by goods code, then warehouse).
std::vector<Bill> makeBills(int count)
{
    std::vector<Bill> bills;
    bills.reserve(size_t(count));
    // The fixed seed is what makes two runs, and both sides of one run, write identical bills.
    quint32 seed = 12345;
    // A linear congruential generator that relies on quint32 wrapping at 2^32. The low bits of
    // such a generator repeat with short periods, so the lowest eight are shifted out before
    // callers take a remainder.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
    for (int b = 0; b < count; ++b) {
        Bill bill;
        const QString code = QStringLiteral("XS%1").arg(b + 1, 8, 10, QLatin1Char('0'));
        std::vector<std::pair<int, int>> rows; // (goods, warehouse)
        // A pair already drawn is thrown away and drawn again, so the loop ends with ten different
        // stock rows and no row is updated twice within one bill. A linear search is enough for
        // ten entries.
        while (rows.size() < size_t(LinesPerBill)) {
            const std::pair<int, int> r{int(next() % Goods), int(next() % Warehouses)};
            if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
        }
        // Has to come before the lines are built, as the line number and the order of the stock
        // updates both follow from the sorted position.
        std::sort(rows.begin(), rows.end());
        double total = 0;
        for (int i = 0; i < LinesPerBill; ++i) {
            const auto [g, w] = rows[size_t(i)];
            // Quantities run from 1 to 20 and prices from 1.00 to 99.99. The quantity is drawn
            // before the price, and swapping the two would change every bill that follows.
            const double qty = double(1 + next() % 20), price = double(100 + next() % 9900) / 100.0;
            total += qty * price;
            Line l;
            l.values = {code, i + 1, goodsCode(g), QStringLiteral("物品名称%1").arg(g), QStringLiteral("个"), warehouse(w),
                        qty, price, qty * price, -1, i % 4 ? QVariant() : QVariant(QStringLiteral("行备注"))};
            l.stock = {-qty, warehouse(w), goodsCode(g)};
            bill.lines.push_back(l);
        }
        // Bills are 97 seconds apart, customers repeat after 300 bills and every third bill has a
        // remark, starting with the first. The total is the sum built up over the lines, so the
        // header can only be made after them. Its first entry, the bill code, is also what the
        // failure messages print.
        bill.head = {code, base.addSecs(qint64(b) * 97), 41, QStringLiteral("KH%1").arg(b % 300, 4, 10, QLatin1Char('0')),
                     QStringLiteral("客户名称%1").arg(b % 300), warehouse(b % Warehouses), total, QStringLiteral("管理员"), 0,
                     b % 3 ? QVariant() : QVariant(QStringLiteral("单据备注"))};
        bills.push_back(std::move(bill));
    }
    return bills;
}

// Makes one "?" per field: two fields A and B on table T give "Insert Into T (A, B) Values (?,
// ?)". Both sides take their insert text from here, which keeps the compared statements equal.
QString insertText(const QString& table, const QStringList& fields)
{
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}
// Warehouse and goods code together are the unique index of BenchStock, so one update can touch at
// most one row. The raw sides use that and demand exactly one.
const QString StockUpdate = QStringLiteral("Update BenchStock Set Qty = Qty + ? Where CKName = ? And CLCode = ?");

// Drops and makes the bill tables through the program, as it makes tables
// (counters, defaults, their triggers on the server); the stock table is made
// and filled once, and its quantities are set back at every run.
bool resetBillTables(db::Connection& c)
{
    // Prints the statement with its error, so callers need only pass the false on.
    auto run = [&c](const QString& sql) {
        if (c.Execute(sql)) return true;
        std::printf("  %s\n  failed: %s\n", qPrintable(sql), qPrintable(c.LastError()));
        return false;
    };
    for (const QString& t : {HeadTable, LineTable})
        if (c.TableExists(t) && !run(QStringLiteral("Drop Table ") + t)) return false;
    // Joined with ||, so the first statement that fails ends the chain and the later ones are not
    // tried.
    if (!run(QStringLiteral("CREATE TABLE BenchBill (ID COUNTER, BillCode VARCHAR(30), BillDate DATETIME, OrderType INTEGER, "
                            "KHCode VARCHAR(50), KHName VARCHAR(100), CKName VARCHAR(50), TotalPrice FLOAT DEFAULT 0, "
                            "Operator VARCHAR(30), CheckFlag INTEGER DEFAULT 0, Remark TEXT)"))
        || !run(QStringLiteral("CREATE TABLE BenchBillMtl (ID COUNTER, BillCode VARCHAR(30), OrderNo INTEGER, CLCode VARCHAR(50), "
                               "CLName VARCHAR(100), Unit VARCHAR(20), CKName VARCHAR(50), Qty FLOAT DEFAULT 0, "
                               "Price FLOAT DEFAULT 0, TotalPrice FLOAT DEFAULT 0, InOutType INTEGER DEFAULT 0, Remark TEXT)"))
        || !run(QStringLiteral("CREATE INDEX BenchBillMtl_Code ON BenchBillMtl (BillCode)")))
        return false;
    // After the first run the 5,000 stock rows are already there and only their quantities go back
    // to 1,000. Without this each run would start from the stock the last one left, and the total
    // in checkBills would be off.
    if (c.TableExists(StockTable)) return run(QStringLiteral("Update BenchStock Set Qty = 1000"));
    if (!run(QStringLiteral("CREATE TABLE BenchStock (ID COUNTER, CKName VARCHAR(50), CLCode VARCHAR(50), Qty FLOAT DEFAULT 0)"))
        || !run(QStringLiteral("CREATE UNIQUE INDEX BenchStock_CK_CL ON BenchStock (CKName, CLCode)")))
        return false;
    // One transaction for all 5,000 inserts, so the fill does not pay for a commit per row.
    db::Transaction tr(c);
    for (int g = 0; g < Goods; ++g)
        for (int w = 0; w < Warehouses; ++w)
            if (!c.Execute(QStringLiteral("Insert Into BenchStock (CKName, CLCode, Qty) Values (?, ?, ?)"),
                           {QVariant(warehouse(w)), QVariant(goodsCode(g)), QVariant(1000.0)})) {
                std::printf("  stock fill failed: %s\n", qPrintable(c.LastError()));
                return false;
            }
    if (!tr.Commit()) {
        std::printf("  stock fill commit failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    return true;
}

// What a run leaves must be the same on both sides: the lines and the stock total.
bool checkBills(db::Connection& c, const std::vector<Bill>& bills, const char* side)
{
    // Comes out negative. A single bill whose ten quantities add up to 105 gives -105, and the
    // expected stock is then 5,000,000 - 105 = 4,999,895.
    double moved = 0;
    for (const Bill& b : bills)
        for (const Line& l : b.lines) moved += l.stock[0].toDouble();
    // Three scalar subqueries in a select without a From give exactly one row, so Eof here can
    // only mean that something went wrong. The values are read by position below: headers, lines,
    // stock.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select (Select Count(*) From BenchBill) As H, "
                                                         "(Select Count(*) From BenchBillMtl) As L, "
                                                         "(Select Sum(Qty) From BenchStock) As Q"));
    if (!rs || rs->Eof()) {
        std::printf("  check failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    const int heads = rs->Value(0).toInt(), lines = rs->Value(1).toInt();
    const double qty = rs->Value(2).toDouble(), want = 1000.0 * Goods * Warehouses + moved;
    // The two counts must match exactly. The stock is a sum of doubles, so it is compared with a
    // tolerance relative to the expected total.
    if (heads != int(bills.size()) || lines != int(bills.size()) * LinesPerBill || qAbs(qty - want) > 1e-6 * qAbs(want)) {
        std::printf("  %s left %d bills, %d lines, stock %.2f (expected %d, %d, %.2f)\n", side, heads, lines, qty,
                    int(bills.size()), int(bills.size()) * LinesPerBill, want);
        return false;
    }
    return true;
}

// Program: every statement through Execute with bound values, one
// transaction a bill.
double programExecute(db::Connection& c, const std::vector<Bill>& bills)
{
    // Resetting comes before the timer starts, so making the tables is not part of the figure. The
    // other writers keep the same order. A negative return value means the run failed.
    if (!resetBillTables(c)) return -1;
    const QString head = insertText(HeadTable, HeadFields), line = insertText(LineTable, LineFields);
    QElapsedTimer t;
    t.start();
    for (const Bill& b : bills) {
        // Lives for one pass of the loop, so each bill has a transaction of its own, as the raw
        // sides do with BEGIN and COMMIT.
        db::Transaction tr(c);
        bool ok = c.Execute(head, b.head);
        for (const Line& l : b.lines) {
            // The leading ok skips every statement after the first failure, which leaves LastError
            // describing the one that failed.
            ok = ok && c.Execute(line, l.values);
            ok = ok && c.Execute(StockUpdate, l.stock);
        }
        // Commit is not reached when a statement failed, because !ok already decides the
        // condition.
        if (!ok || !tr.Commit()) {
            std::printf("  program bill %s failed: %s\n", qPrintable(b.head[0].toString()), qPrintable(c.LastError()));
            return -1;
        }
    }
    // The time is read before checkBills, so the three checking queries do not count against the
    // program.
    const double s = Seconds(t);
    return checkBills(c, bills, "program") ? s : -1;
}

// Program: header and lines through record sets opened empty, the stock
// through Execute.
double programRecordset(db::Connection& c, const std::vector<Bill>& bills)
{
    if (!resetBillTables(c)) return -1;
    // The condition is false for every row, so the set comes back with its columns and no data. It
    // serves only as a target for AddNew.
    const QString headSelect = QStringLiteral("Select * From BenchBill Where 1=-1");
    const QString lineSelect = QStringLiteral("Select * From BenchBillMtl Where 1=-1");
    QElapsedTimer t;
    t.start();
    for (const Bill& b : bills) {
        try {
            // Declared inside the try, so it is destroyed on the way to the catch. The error text
            // is read from LastError at the moment of raising and travels in the exception, which
            // is why the catch prints e.what() and does not ask the connection again.
            db::Transaction tr(c);
            db::RecordsetPtr h = c.OpenRecordset(headSelect);
            // Raise has to leave the function here, as h is used straight after. It also brings
            // failed opens, updates and commits to the one catch that names the bill.
            if (!h) rt::Raise(rt::errDatabase, c.LastError());
            h->AddNew();
            for (int i = 0; i < HeadFields.size(); ++i) h->SetValue(HeadFields[i], b.head[i]);
            h->Update();
            // One line set serves the ten lines of a bill, but a new one is opened for the next
            // bill. The cost of opening both sets is therefore part of each bill's time.
            db::RecordsetPtr rs = c.OpenRecordset(lineSelect);
            if (!rs) rt::Raise(rt::errDatabase, c.LastError());
            for (const Line& l : b.lines) {
                rs->AddNew();
                for (int i = 0; i < LineFields.size(); ++i) rs->SetValue(LineFields[i], l.values[i]);
                rs->Update();
                if (!c.Execute(StockUpdate, l.stock)) rt::Raise(rt::errDatabase, c.LastError());
            }
            if (!tr.Commit()) rt::Raise(rt::errDatabase, c.LastError());
        } catch (const std::exception& e) {
            std::printf("  program bill %s failed: %s\n", qPrintable(b.head[0].toString()), e.what());
            return -1;
        }
    }
    const double s = Seconds(t);
    return checkBills(c, bills, "program") ? s : -1;
}

// Raw SQLite: the three statements prepared once, reset and bound per row.
double rawSqliteBills(db::Connection& c, const QString& file, const QStringList& pragmas, const std::vector<Bill>& bills)
{
    // The tables are reset through the program's connection even for the raw side, so both write
    // to tables made by the same statements. The raw connection is opened on the same file
    // afterwards, still outside the timing.
    if (!resetBillTables(c)) return -1;
    bench::RawSqlite raw;
    if (!raw.Open(file, pragmas)) return -1;
    QElapsedTimer t;
    t.start();
    // Preparing falls inside the timing, but happens once per run: with 1,000 bills its cost is
    // spread over 21,000 inserts and updates.
    sqlite3_stmt* head = raw.Prepare(insertText(HeadTable, HeadFields));
    sqlite3_stmt* line = raw.Prepare(insertText(LineTable, LineFields));
    sqlite3_stmt* stock = raw.Prepare(StockUpdate);
    sqlite3_stmt* begin = raw.Prepare(QStringLiteral("BEGIN"));
    sqlite3_stmt* commit = raw.Prepare(QStringLiteral("COMMIT"));
    bool ok = head && line && stock && begin && commit;
    for (size_t i = 0; ok && i < bills.size(); ++i) {
        const Bill& b = bills[i];
        ok = raw.Run(begin, {}) && raw.Run(head, b.head);
        for (const Line& l : b.lines) {
            ok = ok && raw.Run(line, l.values);
            // sqlite3_changes reports the latest insert, update or delete on the connection, so it
            // must be asked directly after the stock update. Anything but 1 means the stock row
            // was not found, and the run fails.
            ok = ok && raw.Run(stock, l.stock) && sqlite3_changes(raw.Handle()) == 1;
        }
        ok = ok && raw.Run(commit, {});
    }
    // Finalizing a null statement does nothing, so this also serves when a Prepare failed. It has
    // to happen while raw is still open, and it is counted in the time.
    for (sqlite3_stmt* st : {head, line, stock, begin, commit}) sqlite3_finalize(st);
    const double s = Seconds(t);
    if (!ok) return -1;
    // The check reads through the program's connection, so it sees what the raw side has
    // committed.
    return checkBills(c, bills, "raw") ? s : -1;
}

// ---------------------------------------------------------------- PostgreSQL raw

class RawPg {
public:
    ~RawPg()
    {
        // libpq wants PQfinish even after a failed connection attempt, and Open keeps the handle
        // in that case, so this covers both outcomes. The pointer is null only when Open was not
        // called or gave no handle.
        if (m_conn) PQfinish(m_conn);
    }
    bool Open(const QString& conninfo)
    {
        m_conn = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(m_conn) != CONNECTION_OK) return fail("connect", nullptr);
        // Run sends text as UTF-8, and the goods and customer names are Chinese, so the session
        // must read it as UTF-8 whatever the server's default is.
        return Command("SET client_encoding = 'UTF8'");
    }
    bool Command(const char* sql)
    {
        PGresult* r = PQexec(m_conn, sql);
        // Both results count as success, so a statement that returns rows may be sent through here
        // too. The rows themselves are dropped.
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) fail(sql, r);
        PQclear(r);
        return ok;
    }
    // "?" marks become $1, $2 …
    bool Prepare(const char* name, const QString& sql)
    {
        // Numbers the marks from left to right: "Qty + ? Where CKName = ? And CLCode = ?" becomes
        // "Qty + $1 Where CKName = $2 And CLCode = $3". A "?" inside a quoted string would be
        // counted as well, so the statements given here must not contain one.
        QString text;
        int n = 0;
        for (QChar ch : sql) {
            if (ch == u'?') text += u'$' + QString::number(++n);
            else text += ch;
        }
        // No parameter types are passed, so the server works them out from the columns. This is
        // what allows Run to send every value as text.
        PGresult* r = PQprepare(m_conn, name, text.toUtf8().constData(), n, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) fail(qPrintable(text), r);
        PQclear(r);
        return ok;
    }
    // Runs a prepared statement with the values as text; false (printed) on
    // failure. rows, when given, receives the rows it touched.
    bool Run(const char* name, const QVariantList& values, int* rows = nullptr)
    {
        // store owns the bytes and ptrs points into them. Both are sized in advance and outlive
        // the call below, so no pointer is left dangling by a growing vector.
        std::vector<QByteArray> store(size_t(values.size()));
        std::vector<const char*> ptrs(size_t(values.size()), nullptr);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            switch (v.typeId()) {
            // The continue goes on with the for loop, not the switch, so the pointer assignment
            // below is skipped and the entry stays null, which libpq sends as NULL.
            case QMetaType::UnknownType: continue;
            case QMetaType::Int: case QMetaType::LongLong: store[size_t(i)] = QByteArray::number(v.toLongLong()); break;
            case QMetaType::Bool: store[size_t(i)] = v.toBool() ? "1" : "0"; break;
            // Seventeen significant digits are enough to bring any double back unchanged, so the
            // server stores the same numbers as the other side.
            case QMetaType::Double: store[size_t(i)] = QByteArray::number(v.toDouble(), 'g', 17); break;
            case QMetaType::QDateTime: store[size_t(i)] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1(); break;
            default: store[size_t(i)] = v.toString().toUtf8();
            }
            ptrs[size_t(i)] = store[size_t(i)].constData();
        }
        // The two nulls stand for lengths and formats: each value is then taken as zero-terminated
        // text. The last argument asks for text results.
        PGresult* r = PQexecPrepared(m_conn, name, int(values.size()), ptrs.data(), nullptr, nullptr, 0);
        // Only a statement that returns no rows passes, which fits the inserts and updates
        // prepared here.
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) fail(name, r);
        else if (rows) *rows = std::atoi(PQcmdTuples(r));
        PQclear(r);
        return ok;
    }

private:
    // Returns false in every case, so callers can report and return in one step. Without a result,
    // as after a failed connect, the message comes from the connection.
    bool fail(const char* what, PGresult* r)
    {
        std::printf("raw libpq: %s: %s\n", what, r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn));
        return false;
    }
    PGconn* m_conn = nullptr;
};

double rawPgBills(db::Connection& c, const QString& conninfo, const std::vector<Bill>& bills)
{
    if (!resetBillTables(c)) return -1;
    RawPg raw;
    if (!raw.Open(conninfo)) return -1;
    QElapsedTimer t;
    t.start();
    // The names belong to the session. Every run opens a new connection, so the same three names
    // can be prepared again each time.
    bool ok = raw.Prepare("head", insertText(HeadTable, HeadFields)) && raw.Prepare("line", insertText(LineTable, LineFields))
              && raw.Prepare("stock", StockUpdate);
    for (size_t i = 0; ok && i < bills.size(); ++i) {
        const Bill& b = bills[i];
        ok = raw.Command("BEGIN") && raw.Run("head", b.head);
        for (const Line& l : b.lines) {
            int touched = 0;
            ok = ok && raw.Run("line", l.values);
            // touched starts at 0 for every line and is filled only on success, so an update that
            // found no stock row ends the run. The open transaction then goes away with the
            // connection.
            ok = ok && raw.Run("stock", l.stock, &touched) && touched == 1;
        }
        ok = ok && raw.Command("COMMIT");
    }
    const double s = Seconds(t);
    if (!ok) return -1;
    return checkBills(c, bills, "raw") ? s : -1;
}

// ---------------------------------------------------------------- the read

// Program: the whole table into a record set, every field read by name.
double programRead(db::Connection& c, qint64* sink)
{
    const QStringList& fields = bench::RowFields();
    QElapsedTimer t;
    t.start();
    // The timer covers opening the set and walking it, since a caller who wants the values pays
    // for both.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From BenchRows"));
    if (!rs) {
        std::printf("  program read failed: %s\n", qPrintable(c.LastError()));
        return -1;
    }
    // Adding up the type ids forces every value to be fetched, and the sum leaves through sink, so
    // the compiler cannot drop the loop.
    qint64 n = 0;
    for (; !rs->Eof(); rs->MoveNext())
        for (const QString& f : fields) n += rs->Value(f).typeId();
    const double s = Seconds(t);
    *sink += n;
    return s;
}

// Raw: stepping the same statement and making a number or a QString of
// every value. keep holds them in rows as a buffered read holds them (the
// figure the record set is set against); without it every value is dropped
// at once.
double rawRead(const QString& file, const QStringList& pragmas, const QString& sql, bool keep, qint64* sink)
{
    return bench::RawRows<QVariant>(file, pragmas, sql, keep, sink, [](sqlite3_stmt* st, int i, qint64* n) {
        QVariant v;
        // The stored type is asked before any value is read, because SQLite may convert a value on
        // reading and the answer is undefined after that. A NULL leaves v invalid, and text and
        // blobs share the default case.
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: v = sqlite3_column_int64(st, i); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(st, i); break;
        case SQLITE_NULL: break;
        default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        }
        *n += v.typeId();
        return v;
    });
}

// ---------------------------------------------------------------- the runs

QString fileOf(const QString& dir, const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); }

void runSqlite(const bench::Options& o, const QString& dir, const std::vector<Bill>& bills, bench::Results& results)
{
    const QString file = fileOf(dir, "bench.sys");
    db::Connection c;
    if (!bench::OpenProgramFile(c, file)) return;
    // Read from the open program connection and then applied to the raw one, so that journal and
    // sync settings do not tilt the comparison.
    const QStringList pragmas = bench::ProgramPragmas(c);
    std::printf("SQLite (%s), pragmas of the program's connection, set on the raw one too:\n  %s\n", qPrintable(file),
                qPrintable(pragmas.join(u' ')));
    std::printf("  the stock update as the engine receives it: %s\n", qPrintable(c.Translate(StockUpdate)));
    // Rates are counted in bill lines: 1,000 bills make 10,000 lines, though each line stands for
    // an insert and a stock update.
    const double lines = double(bills.size()) * LinesPerBill;
    if (o.writes) {
        // The raw side is run anew for each of the two program variants, so each ratio compares
        // runs made close together in time.
        const Pair e = bench::Alternate("bills through Execute", o.reps, [&] { return programExecute(c, bills); },
                                        [&] { return rawSqliteBills(c, file, pragmas, bills); });
        results.Rate(QStringLiteral("%1 bills, SQLite, Execute").arg(bench::Thousands(int(bills.size()))), e, lines, "lines/s", 0.5);
        const Pair r = bench::Alternate("bills through Recordset", o.reps, [&] { return programRecordset(c, bills); },
                                        [&] { return rawSqliteBills(c, file, pragmas, bills); });
        results.Rate(QStringLiteral("%1 bills, SQLite, Recordset").arg(bench::Thousands(int(bills.size()))), r, lines, "lines/s", 0.5);
    }
    if (o.reads) {
        std::printf("  filling %d rows x 10 columns …\n", o.rows);
        if (!bench::MakeRowTable(c, o.rows)) return;
        // The raw side has no translator, so it is given the text the engine would receive from
        // the program.
        const QString sql = c.Translate(QStringLiteral("Select * From BenchRows"));
        qint64 sink = 0;
        const Pair p = bench::Alternate("rows into a record set, fields by name", o.reps, [&] { return programRead(c, &sink); },
                                        [&] { return rawRead(file, pragmas, sql, true, &sink); });
        std::vector<double> dropped;
        // These runs follow the alternating ones and have no program run beside them. Their median
        // appears only in the remark: 0.30 s for the program and 0.10 s here print as 3.0×.
        for (int i = 0; i < o.reps; ++i) dropped.push_back(rawRead(file, pragmas, sql, false, &sink));
        const double d = bench::Median(dropped);
        results.Time(QStringLiteral("%1 rows × 10 columns into a Recordset, SQLite").arg(bench::Thousands(o.rows)), p, 1.5,
                     QStringLiteral("(raw keeps the values in rows; stepping and dropping them: %1 s, program %2× that)")
                         .arg(d, 0, 'f', 3).arg(p.program / d, 0, 'f', 1));
        if (sink == 42) std::printf(" "); // keeps the reads from being left out
    }
}

void runServer(const bench::Options& o, const QString& pgText, const std::vector<Bill>& bills, bench::Results& results)
{
    db::Connection c;
    bench::SetServer(c, pgText);
    // The random number keeps two runs against one server from meeting in the same database.
    const QString name = QStringLiteral("vbbench_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    const QString why = c.CreateDatabase(name, {});
    // CreateDatabase answers with the reason for a failure, so an empty text means success.
    if (!why.isEmpty()) {
        std::printf("cannot make database %s: %s\n", qPrintable(name), qPrintable(why));
        results.Failed(QStringLiteral("bills, PostgreSQL"), QStringLiteral("≥ 0.50"));
        return;
    }
    c.SetDBName(name);
    if (c.Open()) {
        // The database is appended as one more keyword=value pair, so VELBO_TEST_PG has to be in
        // that form and not a URI.
        const QString conninfo = pgText + QStringLiteral(" dbname=") + name.toLower();
        std::printf("PostgreSQL (%s, database %s)\n  the stock update as the server receives it: %s\n", qPrintable(c.Source()),
                    qPrintable(name), qPrintable(c.Translate(StockUpdate)));
        const double lines = double(bills.size()) * LinesPerBill;
        const Pair e = bench::Alternate("bills through Execute", o.reps, [&] { return programExecute(c, bills); },
                                        [&] { return rawPgBills(c, conninfo, bills); });
        results.Rate(QStringLiteral("%1 bills, PostgreSQL, Execute").arg(bench::Thousands(int(bills.size()))), e, lines, "lines/s", 0.5);
        const Pair r = bench::Alternate("bills through Recordset", o.reps, [&] { return programRecordset(c, bills); },
                                        [&] { return rawPgBills(c, conninfo, bills); });
        results.Rate(QStringLiteral("%1 bills, PostgreSQL, Recordset").arg(bench::Thousands(int(bills.size()))), r, lines, "lines/s", 0.5);
    } else {
        std::printf("cannot open database %s: %s\n", qPrintable(name), qPrintable(c.LastError()));
    }
    // PostgreSQL refuses to drop a database that still has sessions, so the connection is closed
    // and its database name cleared first. The raw connections ended with their runs. This part is
    // also reached when Open failed, because the database was already made.
    c.Close();
    c.SetDBName({});
    c.DropDatabase(name);
}

// ---------------------------------------------------------------- figures of the layer alone

void report(const char* what, qint64 ms, long rows)
{
    // A time of 0 ms prints a rate of 0 instead of dividing by zero. 100,000 rows in 500 ms print
    // 200,000 rows/s.
    std::printf("  %-34s %7lld ms  %9.0f rows/s\n", what, static_cast<long long>(ms), ms > 0 ? rows * 1000.0 / ms : 0.0);
}

long rssKiB()
{
    // Works where /proc exists, and elsewhere the result is 0. From a line such as "VmRSS:   20480
    // kB" the first six characters are cut, the rest is trimmed and the first word, 20480, is
    // returned.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

bool layerFigures(const QString& dir, int rows)
{
    db::Connection c;
    if (!bench::OpenProgramFile(c, fileOf(dir, "layer.sys"))) return false;
    std::printf("\nLayer figures, SQLite file, %d rows\n", rows);
    QElapsedTimer t;
    t.start();
    if (!bench::MakeRowTable(c, rows)) return false;
    report("bound inserts in one transaction", t.elapsed(), rows);
    // Taken after the inserts, so the memory they left in use is not charged to the record set.
    const long before = rssKiB();
    t.restart();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From BenchRows Order By ID"));
    const qint64 loadMs = t.elapsed();
    if (!rs) {
        std::printf("  load failed: %s\n", qPrintable(c.LastError()));
        return false;
    }
    report("open record set (all rows)", loadMs, rs->RecordCount());
    // The difference covers the whole process, so it is an estimate. A growth of 2,048 KiB over
    // 10,000 rows prints as 210 bytes a row. qMax guards the division when the set is empty.
    std::printf("  %-34s %7ld KiB (%.0f bytes a row)\n", "memory of the loaded set", rssKiB() - before,
                (rssKiB() - before) * 1024.0 / qMax(1, rs->RecordCount()));
    t.restart();
    double sum = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        sum += rs->Value(QStringLiteral("Qty")).toDouble() * rs->Value(QStringLiteral("Price")).toDouble();
    report("walk, two fields by name a row", t.elapsed(), rs->RecordCount());
    t.restart();
    const int n = 10000;
    int len = 0;
    for (int i = 0; i < n; ++i)
        len += c.Translate(QStringLiteral("Select Top 20 * From BenchRows Where BillDate>=#2026-01-01# And Code Like 'SP1%' "
                                          "And IIf(Qty>0,1,0)=1 Order By [ID] Desc")).size();
    report("translate a typical statement", t.elapsed(), n);
    // Using both sums keeps the walk and the translations from being optimized away. An empty
    // table gives a sum of 0, which is reported as failure.
    return sum > 0 && len > 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Options o;
    bool layer = false;
    // The common parser is given the arguments without --layer-figures, which only this program
    // handles. The program name stays in front, where a parser of argv expects it.
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--layer-figures") layer = true;
        else args.push_back(argv[i]);
    }
    if (!bench::ParseOptions(int(args.size()), args.data(), &o,
                             "          [--layer-figures]   also the layer's own figures (inserts, memory, translation)\n"))
        return 2;

    // QTemporaryDir replaces the XXXXXX with random characters and removes the folder with its
    // contents when main returns, so no database file is left behind.
    QTemporaryDir tmp(o.dir.isEmpty() ? QDir::current().filePath(QStringLiteral("bench-XXXXXX"))
                                      : QDir(o.dir).filePath(QStringLiteral("bench-XXXXXX")));
    if (!tmp.isValid()) {
        std::printf("cannot make a folder for the database files\n");
        return 1;
    }
    std::printf("bench_db: %d bills of 1 header + %d lines + %d stock updates; %d rows read; %d runs a side, alternating; "
                "load average %s\n",
                o.bills, LinesPerBill, LinesPerBill, o.rows, o.reps, qPrintable(bench::LoadAverage()));
    // Made once and shared by all workloads, so SQLite, PostgreSQL and both sides of each pair
    // write the same bills.
    const std::vector<Bill> bills = makeBills(o.bills);
    bench::Results results;
    if (o.sqlite) runSqlite(o, tmp.path(), bills, results);
    const QString pg = qEnvironmentVariable("VELBO_TEST_PG").trimmed();
    // The server has only the bill workloads, so there is nothing to run there when writes are
    // switched off.
    if (o.server && o.writes) {
        if (pg.isEmpty()) {
            std::printf("PostgreSQL: VELBO_TEST_PG is not set, the server workloads are left out\n");
            results.Skipped(QStringLiteral("bills, PostgreSQL, Execute / Recordset"), QStringLiteral("≥ 0.50"),
                            QStringLiteral("not run: VELBO_TEST_PG is not set"));
        } else {
            runServer(o, pg, bills, results);
        }
    }
    results.PrintSummary(QStringLiteral("Database layer against the raw engines (median of %1, alternating)").arg(o.reps));
    // Runs after the summary, so a failure here changes the exit code but does not lose the
    // comparison.
    if (layer && !layerFigures(tmp.path(), o.rows)) return 1;
    return 0;
}
