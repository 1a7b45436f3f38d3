// The money analyses headless, on each kind: the cash and bank balances, the
// receivables and payables and the ageing against figures worked out by
// hand on a small set of bills (parties left empty, returns, credit notes,
// void bills, movements on the first and last day of the period), through
// the frame's run into a grid, and a failure injected in the middle of a run.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlyMoney.h"
#include "reports/AnlyWork.h"
#include <QCoreApplication>
#include <QTest>

using namespace billtest;

namespace {

QVariant Day(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// A header of the stock bills (JXC_IOCK) or the money bills (JXC_SFB).
struct Bill {
    const char* table;
    int type;
    const char* code;
    QVariant date;
    QVariant customer, vender;
    QVariant total;
    int flagE = 0;
    QVariant inAccount = {}, outAccount = {};
    QVariant paid = {};  // YSFMoney
    QVariant term = {};  // SFKTimeLimit
};

bool Insert(const QList<Bill>& bills)
{
    static int id = 0;
    for (const Bill& b : bills)
        if (!Exec(QStringLiteral("Insert Into %1 (ID, OrderType, Code, BillDate, Customer, Vender, TotalPrice, FlagE, "
                                 "InAccount, OutAccount, YSFMoney, SFKTimeLimit) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QLatin1String(b.table)),
                  {qlonglong(++id), qlonglong(b.type), QString::fromUtf8(b.code), b.date, b.customer, b.vender, b.total,
                   qlonglong(b.flagE), b.inAccount, b.outAccount, b.paid, b.term}))
            return false;
    return true;
}

const QStringList kTables{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB"), QStringLiteral("Pub_Bank")};

const QVariant kNull;
QVariant S(const char* t) { return QString::fromUtf8(t); }

// The period of the receivables and the bank balances: March 2026, the
// panel's end at its day's start, as the date box gives it.
AnlyArgs March(long gridType)
{
    AnlyArgs a;
    a.start = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    a.end = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    a.gridType = gridType;
    a.userId = 1;
    a.zj = true;
    return a;
}

// The rows of a result: the key column's text, then the number columns.
QList<QStringList> Rows(db::Recordset& rs, const QString& key, const QStringList& cols)
{
    QList<QStringList> out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList r{rs.Text(key)};
        for (const QString& c : cols)
            r << QString::number(rt::Val(rs.Text(c)), 'f', 2);
        out << r;
    }
    return out;
}

QStringList Row(std::initializer_list<const char*> cells)
{
    QStringList r;
    for (const char* c : cells)
        r << QString::fromUtf8(c);
    return r;
}

// A report grid with the key column and the money columns given.
void SetUpGrid(grid::GridModel& g, const QString& key, const QStringList& money)
{
    g.SetCols(2 + money.size());
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetColKey(1, key);
    g.SetColDataType(1, grid::dtString);
    for (int i = 0; i < money.size(); ++i) {
        g.SetColKey(2 + i, money.at(i));
        g.SetColDataType(2 + i, grid::dtDouble);
    }
}

} // namespace

class TstAnlyMoney : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    testsupport::ProgramFolder m_folder;

    // Receivables of customers A, C, D and payables of vendor V1 (see the
    // figures in the tests), with bills that must not count.
    static bool PartyBills()
    {
        return Insert({
            // A: before the period 1000 sold, 400 received.
            {"JXC_IOCK", 41, "S1", Day(2026, 2, 10), S("A"), kNull, 1000},
            {"JXC_SFB", 81, "R1", Day(2026, 2, 20), S("A"), kNull, 400},
            // In it: 500 sold on the first day, 100 returned, a credit note
            // of -50, 300 received late on the last day.
            {"JXC_IOCK", 41, "S2", Day(2026, 3, 1, 9), S("A"), kNull, 500},
            {"JXC_IOCK", 42, "T1", Day(2026, 3, 5), S("A"), kNull, 100},
            {"JXC_IOCK", 41, "S3", Day(2026, 3, 10), S("A"), kNull, -50},
            {"JXC_SFB", 81, "R2", Day(2026, 3, 31, 18), S("A"), kNull, 300},
            // After it, and void: nothing.
            {"JXC_IOCK", 41, "S4", Day(2026, 4, 1), S("A"), kNull, 700},
            {"JXC_IOCK", 41, "S5", Day(2026, 3, 15), S("A"), kNull, 9999, -1},
            {"JXC_SFB", 81, "R3", Day(2026, 3, 16), S("A"), kNull, 8888, -1},
            // B only after the period: no row.
            {"JXC_IOCK", 41, "S6", Day(2026, 4, 2), S("B"), kNull, 200},
            // C only before it.
            {"JXC_IOCK", 41, "S7", Day(2026, 1, 5), S("C"), kNull, 80},
            // D: a credit note alone in the period, nothing settled.
            {"JXC_IOCK", 41, "S8", Day(2026, 3, 12), S("D"), kNull, -50},
            // No party, or an empty one: left out.
            {"JXC_IOCK", 41, "S9", Day(2026, 3, 3), kNull, kNull, 123},
            {"JXC_IOCK", 41, "S10", Day(2026, 3, 3), S(""), kNull, 321},
            // A purchase naming a customer counts for its vendor only.
            {"JXC_IOCK", 31, "P1", Day(2026, 3, 2), S("A"), S("V1"), 800},
            {"JXC_IOCK", 33, "P2", Day(2026, 3, 4), kNull, S("V1"), 200},
            {"JXC_SFB", 71, "F1", Day(2026, 3, 20), kNull, S("V1"), 500},
            {"JXC_SFB", 71, "F2", Day(2026, 3, 21), kNull, S("V1"), 100, -1},
        });
    }

private slots:
    // Opening, arisen, settled and closing per party; signed sums.
    void receivablesAndPayables_data() { dbtest::AddKindRows(); }
    void receivablesAndPayables()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(PartyBills());
        const QStringList cols{QStringLiteral("QCMoney"), QStringLiteral("BQMoney"), QStringLiteral("BQSFMoney"),
                               QStringLiteral("QMMoney")};
        grid::GridModel g;
        SetUpGrid(g, QStringLiteral("Customer"), cols);
        AnlyOutput out;
        Result r = RunAnly(Db(), March(83), out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(out.rs);
        // A: 600 + (500 - 100 - 50) - 300 = 650; C: 80 before; D: -50 stays -50.
        QCOMPARE(Rows(*out.rs, QStringLiteral("Customer"), cols),
                 (QList<QStringList>{Row({"A", "600.00", "350.00", "300.00", "650.00"}),
                                     Row({"C", "80.00", "0.00", "0.00", "80.00"}),
                                     Row({"D", "0.00", "-50.00", "0.00", "-50.00"})}));
        // The chart's columns and the grid with its totals row.
        out.rs->MoveFirst();
        QCOMPARE(out.rs->Text(QStringLiteral("Name")), QStringLiteral("A"));
        QCOMPARE(rt::Val(out.rs->Text(QStringLiteral("SumCount"))), 650.0);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A"));
        QCOMPARE(g.ValueMatrix(4, g.ColIndex(QStringLiteral("QMMoney"))), 680.0);

        // The vendors: 800 - 200 arisen, 500 paid, the void payment left out.
        SetUpGrid(g, QStringLiteral("Vender"), cols);
        r = RunAnly(Db(), March(84), out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Rows(*out.rs, QStringLiteral("Vender"), cols),
                 (QList<QStringList>{Row({"V1", "0.00", "600.00", "500.00", "100.00"})}));

        // A slot's condition picks the parties shown; a quote stays a value.
        AnlyArgs a = March(83);
        a.fieldSqlCon = BoundSql{QStringLiteral(" And Customer = ?"), {QStringLiteral("C")}};
        r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(out.rs->RecordCount(), 1);
        a.fieldSqlCon = BoundSql{QStringLiteral(" And Customer = ?"), {QStringLiteral("A' Or '1'='1")}};
        r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(out.rs->RecordCount(), 0);

        // A start after the end: no period, the opening is the closing.
        a = March(83);
        a.start = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Rows(*out.rs, QStringLiteral("Customer"), cols).first(), Row({"A", "650.00", "0.00", "0.00", "650.00"}));
    }

    // Cash and bank accounts: every listed account in list order, the
    // period's first and last day inside it, transfers on both sides.
    void bankBalances_data() { dbtest::AddKindRows(); }
    void bankBalances()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Bank (ID, OrderNo, Code, Name, BANKAccount) Values "
                                    "(1, 3, '03', '空户', ''), (2, 1, '01', '现金', ''), (3, 2, '02', '工行', '6222'), "
                                    "(4, 4, '04', '工行', '6222-2')")));
        QVERIFY(Insert({
            {"JXC_SFB", 81, "R1", Day(2026, 2, 10), S("A"), kNull, 1000, 0, S("现金")},
            {"JXC_SFB", 62, "B1", Day(2026, 3, 1), kNull, kNull, 300, 0, S("工行"), S("现金")},
            {"JXC_SFB", 64, "E1", Day(2026, 3, 31, 23), kNull, kNull, 50, 0, kNull, S("工行")},
            {"JXC_SFB", 63, "I1", Day(2026, 4, 1), kNull, kNull, 80, 0, S("现金")},
            {"JXC_SFB", 81, "R2", Day(2026, 3, 10), S("A"), kNull, 999, -1, S("现金")},
            {"JXC_SFB", 81, "R3", Day(2026, 3, 5), S("A"), kNull, 77, 0, S("不在列表")},
            {"JXC_IOCK", 44, "C1", Day(2026, 3, 15), S("A"), kNull, 120, 0, S("现金")},
            {"JXC_IOCK", 36, "C2", Day(2026, 3, 16), kNull, S("V1"), 40, 0, kNull, S("工行")},
        }));
        const QStringList cols{QStringLiteral("QCMoney"), QStringLiteral("BQMoneyIn"), QStringLiteral("BQMoneyOut"),
                               QStringLiteral("QMMoney")};
        grid::GridModel g;
        SetUpGrid(g, QStringLiteral("AccountName"), cols);
        AnlyOutput out;
        const Result r = RunAnly(Db(), March(505), out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Rows(*out.rs, QStringLiteral("AccountName"), cols),
                 (QList<QStringList>{Row({"现金", "1000.00", "120.00", "300.00", "820.00"}),
                                     Row({"工行", "0.00", "300.00", "90.00", "210.00"}),
                                     Row({"空户", "0.00", "0.00", "0.00", "0.00"}),
                                     Row({"工行", "0.00", "300.00", "90.00", "210.00"})}));
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(g.ValueMatrix(5, g.ColIndex(QStringLiteral("QMMoney"))), 1240.0);
    }

    // The bucket of every age: consecutive, no gap, no overlap.
    void ageingBuckets()
    {
        const QList<QPair<int, int>> cases{{-400, 0}, {-1, 0}, {0, 0},   {30, 0},  {31, 1},  {60, 1},  {61, 2},
                                           {90, 2},   {91, 3}, {120, 3}, {121, 4}, {180, 4}, {181, 5}, {270, 5},
                                           {271, 6},  {365, 6}, {366, 7}, {730, 7}, {731, 8}, {9000, 8}};
        for (const auto& [age, bucket] : cases)
            QVERIFY2(AgeingBucket(age) == bucket, qPrintable(QStringLiteral("age %1").arg(age)));
        for (int age = -10; age < 800; ++age) {
            const int b = AgeingBucket(age);
            QVERIFY(b == AgeingBucket(age - 1) || b == AgeingBucket(age - 1) + 1);
        }
        // From the due date (bill date plus term) to today; no date: due today.
        const QDate today(2026, 6, 30);
        QCOMPARE(AgeingDays(QDate(2026, 6, 20), 30, today), -20LL);
        QCOMPARE(AgeingDays(QDate(2026, 5, 31), 0, today), 30LL);
        QCOMPARE(AgeingDays(QDate(), 10, today), 0LL);
    }

    // The open amounts of the bills in their party's buckets, on today's
    // date as injected.
    void ageing_data() { dbtest::AddKindRows(); }
    void ageing()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // Today 2026-06-30.
        QVERIFY(Insert({
            // A: not due yet (20 days to go), 30 days past, 31, 61, an empty
            // term 120 days past, 730 and 731 days past.
            {"JXC_IOCK", 41, "A1", Day(2026, 6, 20, 15), S("A"), kNull, 100, 0, {}, {}, 0, 30},
            {"JXC_IOCK", 41, "A2", Day(2026, 5, 31), S("A"), kNull, 200, 0, {}, {}, 50, 0},
            {"JXC_IOCK", 41, "A3", Day(2026, 4, 30), S("A"), kNull, 300, 0, {}, {}, kNull, 10},
            {"JXC_IOCK", 41, "A4", Day(2026, 4, 30), S("A"), kNull, 400, 0, {}, {}, 0, 0},
            {"JXC_IOCK", 41, "A5", Day(2026, 3, 2), S("A"), kNull, 500, 0, {}, {}, 0, kNull},
            {"JXC_IOCK", 41, "A6", Day(2024, 6, 30), S("A"), kNull, 600, 0, {}, {}, 0, 0},
            {"JXC_IOCK", 41, "A7", Day(2024, 6, 29), S("A"), kNull, 700, 0, {}, {}, 0, 0},
            // A return 10 days old counts against A; a void bill not at all.
            {"JXC_IOCK", 42, "A8", Day(2026, 6, 20), S("A"), kNull, 30, 0, {}, {}, 0, 0},
            {"JXC_IOCK", 41, "A9", Day(2026, 6, 1), S("A"), kNull, 9999, -1, {}, {}, 0, 0},
            // Z settled in full: a row of zeros. No party: left out.
            {"JXC_IOCK", 41, "Z1", Day(2026, 1, 1), S("Z"), kNull, 80, 0, {}, {}, 80, 0},
            {"JXC_IOCK", 41, "N1", Day(2026, 1, 1), kNull, kNull, 55, 0, {}, {}, 0, 0},
            // A total left empty counts 0, what was paid of it as over-settled.
            {"JXC_IOCK", 41, "B1", Day(2026, 6, 25), S("B"), kNull, kNull, 0, {}, {}, 15, 0},
            // Purchases belong to the vendors' ageing.
            {"JXC_IOCK", 31, "P1", Day(2026, 6, 1), S("A"), S("V1"), 90, 0, {}, {}, 0, 0},
            {"JXC_IOCK", 33, "P2", Day(2026, 6, 1), kNull, S("V1"), 20, 0, {}, {}, 0, 0},
        }));
        QStringList cols;
        for (int i = 1; i <= 9; ++i)
            cols << QStringLiteral("Days%1").arg(i);
        cols << QStringLiteral("TotalMoney");
        grid::GridModel g;
        SetUpGrid(g, QStringLiteral("Customer"), cols);
        AnlyArgs a;
        a.gridType = 81;
        a.userId = 1;
        a.today = QDate(2026, 6, 30);
        AnlyOutput out;
        Result r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // A: Days1 100 - 30 + 150 (30 days: 200 - 50 paid); Days2 300 (51 days
        // after a 10-day term, paid empty); Days3 400; Days4 500; Days8 600; Days9 700.
        QCOMPARE(Rows(*out.rs, QStringLiteral("Customer"), cols),
                 (QList<QStringList>{
                     Row({"A", "220.00", "300.00", "400.00", "500.00", "0.00", "0.00", "0.00", "600.00", "700.00",
                          "2720.00"}),
                     Row({"B", "-15.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "-15.00"}),
                     Row({"Z", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})}));
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("Z"));

        SetUpGrid(g, QStringLiteral("Vender"), cols);
        a.gridType = 192;
        r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Rows(*out.rs, QStringLiteral("Vender"), cols),
                 (QList<QStringList>{Row({"V1", "70.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                          "0.00", "70.00"})}));

        // One party as the engine compares names: the server's texts without
        // regard to case, the file's with it.
        QVERIFY(Insert({{"JXC_IOCK", 41, "K1", Day(2026, 6, 1), S("Kk"), kNull, 10},
                        {"JXC_IOCK", 41, "K2", Day(2026, 6, 2), S("KK"), kNull, 20}}));
        a.gridType = 81;
        r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        int kRows = 0;
        for (const QStringList& row : Rows(*out.rs, QStringLiteral("Customer"), {QStringLiteral("TotalMoney")}))
            if (row.first().compare(QLatin1String("kk"), Qt::CaseInsensitive) == 0)
                ++kRows;
        QCOMPARE(kRows, kind == db::KindServer ? 1 : 2);

        // No bill of the side: an empty grid, not the rows before.
        QVERIFY(Exec(QStringLiteral("Delete From JXC_IOCK")));
        r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(out.rs->RecordCount(), 0);
        QCOMPARE(g.Rows(), g.FixedRows());
    }

    // A write that fails half way through a run (after the work table was
    // emptied): the run fails with the engine's reason, the grid keeps only
    // its fixed rows and the result is gone; the next run works again.
    void failureMidRun_data() { dbtest::AddKindRows(); }
    void failureMidRun()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(PartyBills());
        const QStringList cols{QStringLiteral("QMMoney")};
        for (long type : {83L, 81L}) {
            grid::GridModel g;
            SetUpGrid(g, QStringLiteral("Customer"), cols);
            AnlyOutput out;
            AnlyArgs a = March(type);
            QVERIFY(RunAnly(Db(), a, out, &g).ok);
            QVERIFY(g.Rows() > g.FixedRows());
            const QString work = AnlyWorkName(type == 83 ? QStringLiteral("Anly_YSF") : QStringLiteral("Anly_SFB"), 1, {});
            QVERIFY(FailWritesOf(work));
            const Result r = RunAnly(Db(), a, out, &g);
            QVERIFY(!r.ok);
            QVERIFY2(r.reason.contains(QLatin1String("injected failure")), qPrintable(r.reason));
            QCOMPARE(g.Rows(), g.FixedRows());
            QVERIFY(!out.rs);
            QVERIFY(StopFailing(work));
            QVERIFY2(RunAnly(Db(), a, out, &g).ok, qPrintable(work));
            QVERIFY(g.Rows() > g.FixedRows());
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstAnlyMoney t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_money.moc"
