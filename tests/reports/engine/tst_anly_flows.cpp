// The purchase and sales analyses over a small set of bills, on each kind,
// against figures worked out by hand: by month, prices, the purchase-sales
// summary and the period comparison. The bills hold a goods under two units
// (the full key keeps them apart), a goods whose name is Null on one line
// and empty on another (one group), returns, a negative line (a credit
// note), void bills and void lines, a transfer (neither a purchase nor a
// sale) and lines on the first day after a period. Each builder is run
// through RunAnly, as the report window runs it, over a grid holding stale
// rows; failures are injected in the middle of a run.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "reports/engine/AnlyFlowsFixture.h"
#include "grids/GridSum.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlyWork.h"
#include <QCoreApplication>
#include <QMap>
#include <cmath>
#include <optional>

using namespace billtest;

namespace {

// A report grid with one fixed row and column, the key columns as texts and
// the others as numbers, and two stale rows from an earlier run.
std::unique_ptr<grid::GridModel> staleGrid(const QStringList& numbers)
{
    auto g = std::make_unique<grid::GridModel>();
    const QStringList texts{QStringLiteral("CLCode"), QStringLiteral("Unit"), QStringLiteral("CLName"), QStringLiteral("XHType")};
    g->SetCols(1 + int(texts.size() + numbers.size()));
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    int c = 1;
    for (const QString& k : texts) {
        g->SetColKey(c, k);
        g->SetColDataType(c++, grid::dtString);
    }
    for (const QString& k : numbers) {
        g->SetColKey(c, k);
        g->SetColDataType(c++, grid::dtDouble);
    }
    g->SetRows(3);
    g->SetTextMatrix(1, 1, QStringLiteral("stale"));
    g->SetTextMatrix(2, 1, QStringLiteral("stale"));
    return g;
}

// The result's rows by key "CLCode|Unit|CLName|XHType".
QMap<QString, QMap<QString, QVariant>> rowsOf(db::Recordset* rs)
{
    QMap<QString, QMap<QString, QVariant>> out;
    if (!rs)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QMap<QString, QVariant> row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row.insert(rs->FieldName(i).toLower(), rs->Value(i));
        const QString key = rs->Text(QStringLiteral("CLCode")) + QLatin1Char('|') + rs->Text(QStringLiteral("Unit")) +
                            QLatin1Char('|') + rs->Text(QStringLiteral("CLName")) + QLatin1Char('|') +
                            rs->Text(QStringLiteral("XHType"));
        out.insert(key, row);
    }
    return out;
}

bool near(const QVariant& v, double expected) { return !v.isNull() && std::fabs(v.toDouble() - expected) < 1e-6; }

// Expected figures of one row: column -> value (NAN: Null).
using Figures = QMap<QString, double>;

QString checkRow(const QMap<QString, QVariant>& row, const Figures& want)
{
    for (auto it = want.begin(); it != want.end(); ++it) {
        const QVariant v = row.value(it.key().toLower());
        if (std::isnan(it.value()) ? !v.isNull() : !near(v, it.value()))
            return it.key() + QStringLiteral(": ") + (v.isNull() ? QStringLiteral("Null") : v.toString()) +
                   QStringLiteral(" instead of ") + QString::number(it.value());
    }
    return {};
}

AnlyArgs argsFor(long gridType)
{
    AnlyArgs a;
    a.gridType = gridType;
    a.userId = LoginUser().UserID;
    a.xj = false;
    a.zj = true;
    return a;
}

QDateTime day(int m, int d) { return QDateTime(QDate(2026, m, d), QTime(0, 0)); }

int tempObjects(const QString& like)
{
    const QString sql = Db().Kind() == db::KindServer
                            ? QStringLiteral("Select count(*) As N From pg_catalog.pg_class Where relnamespace = "
                                             "pg_catalog.pg_my_temp_schema() And relname Like ?")
                            : QStringLiteral("Select count(*) As N From sqlite_temp_master Where name Like ?");
    db::RecordsetPtr rs = Db().OpenRecordset(sql, QVariantList{like.toLower()});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

double totalsCell(grid::GridModel* g, const char* key, bool* empty = nullptr)
{
    const int last = g->Rows() - 1;
    if (!IsGridTotalsRow(g, last))
        return -1e9;
    const int c = g->ColIndex(QLatin1String(key));
    if (empty)
        *empty = g->TextMatrix(last, c).isEmpty();
    return g->ValueMatrix(last, c);
}

const double Null = NAN;

} // namespace

// The set of the row's kind with the fixture's bills (the network row
// skipped without a server).
#define OPEN_FLOWS_SET(kind)                                                                                      \
    do {                                                                                                         \
        if (billtest::SkipKind(kind))                                                                            \
            QSKIP("VELBO_TEST_PG is not set");                                                                   \
        QVERIFY(billtest::OpenReusedSet(m_scratch, kind, {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")})); \
        QVERIFY(flowstest::fixture());                                                                                      \
    } while (false)

Q_DECLARE_METATYPE(Figures)

class TstAnlyFlows : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    // The twelve months side by side, one row per full key; the month cells
    // add up to the year's totals.
    void byMonth_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Figures>("want");
        QTest::addColumn<int>("rows");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            // Receipts, the return (-2) and the cash purchase; not the void bill, the void line, the transfer.
            QTest::addRow("%s purchases, A per piece", k)
                << kind << 52L << QStringLiteral("A|个|甲|")
                << Figures{{"Amount1", Null}, {"Amount2", 10}, {"Sum2", 50}, {"Amount3", 10}, {"Sum3", 68},
                           {"Amount4", 1},     {"Sum4", 3},     {"Amount", 21},  {"TotalPrice", 121}, {"SumCount", 121}}
                << 3;
            QTest::addRow("%s purchases, A per box", k)
                << kind << 52L << QStringLiteral("A|箱|甲|") << Figures{{"Amount3", 1}, {"Sum3", 50}, {"Amount", 1}, {"TotalPrice", 50}}
                << 3;
            QTest::addRow("%s purchases, Null name", k)
                << kind << 162L << QStringLiteral("B|个||") << Figures{{"Amount2", 4}, {"Sum2", 10}, {"Amount", 4}, {"Amount3", Null}}
                << 3;
            // Sales count positive; the return and the credit note take off.
            QTest::addRow("%s sales, A", k)
                << kind << 62L << QStringLiteral("A|个|甲|")
                << Figures{{"Amount2", 3}, {"Sum2", 27}, {"Amount3", 3}, {"Sum3", 30}, {"Amount4", 2}, {"Sum4", 24},
                           {"Amount", 8},  {"TotalPrice", 81}}
                << 2;
            // A Null and an empty name make one group.
            QTest::addRow("%s sales, Null and empty name", k)
                << kind << 172L << QStringLiteral("B|个||") << Figures{{"Amount2", 3}, {"Sum2", 12}, {"Amount", 3}, {"TotalPrice", 12}}
                << 2;
        }
    }
    void byMonth()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QString, key);
        QFETCH(Figures, want);
        QFETCH(int, rows);
        OPEN_FLOWS_SET(kind);
        QStringList numbers;
        for (int m = 1; m <= 12; ++m)
            numbers << QStringLiteral("Amount%1").arg(m) << QStringLiteral("Sum%1").arg(m);
        numbers << QStringLiteral("Amount") << QStringLiteral("TotalPrice");
        auto g = staleGrid(numbers);
        AnlyArgs a = argsFor(gridType);
        a.year = 2026;
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY2(r, qPrintable(r.reason));
        const auto got = rowsOf(out.rs.get());
        QCOMPARE(got.size(), rows);
        QVERIFY2(got.contains(key), qPrintable(got.keys().join(QLatin1Char(';'))));
        const QString bad = checkRow(got.value(key), want);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        // Every row's months add up to its totals; each has a name for the chart.
        for (const auto& row : got) {
            QVERIFY(!row.value(QStringLiteral("name")).toString().isEmpty());
            double amount = 0, value = 0;
            for (int m = 1; m <= 12; ++m) {
                amount += row.value(QStringLiteral("amount%1").arg(m)).toDouble();
                value += row.value(QStringLiteral("sum%1").arg(m)).toDouble();
            }
            QVERIFY(near(row.value(QStringLiteral("amount")), amount));
            QVERIFY(near(row.value(QStringLiteral("totalprice")), value));
        }
        // The grid: the rows, no stale one, and the totals row.
        QCOMPARE(g->Rows(), g->FixedRows() + rows + 1);
        for (int row = g->FixedRows(); row < g->Rows(); ++row)
            QVERIFY(g->TextMatrix(row, 1) != QStringLiteral("stale"));
        QCOMPARE(totalsCell(g.get(), "Amount"), gridType == 52 || gridType == 162 ? 26.0 : 11.0);
    }

    // A year without lines empties the grid; a year that is no year is refused.
    void byMonthEmptyAndRefused_data() { dbtest::AddKindRows(); }
    void byMonthEmptyAndRefused()
    {
        QFETCH(int, kind);
        OPEN_FLOWS_SET(kind);
        auto g = staleGrid({QStringLiteral("Amount")});
        AnlyArgs a = argsFor(62);
        a.year = 2025;
        AnlyOutput out;
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QVERIFY(out.rs);
        QCOMPARE(out.rs->RecordCount(), 0);
        QCOMPARE(g->Rows(), g->FixedRows());
        g = staleGrid({QStringLiteral("Amount")});
        a.year = 0;
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(!out.rs);
        QCOMPARE(g->Rows(), g->FixedRows());
        QVERIFY(!(*m_shell)->progressVisible);
    }

    // One row per group with the extremes' partners picked by the earliest
    // line; both ends of the period count, the day after does not.
    void prices_data() { dbtest::AddKindRows(); }
    void prices()
    {
        QFETCH(int, kind);
        OPEN_FLOWS_SET(kind);
        auto g = staleGrid({QStringLiteral("maxprice"), QStringLiteral("minprice"), QStringLiteral("avgprice")});
        AnlyArgs a = argsFor(51);
        a.zj = false;
        a.start = day(3, 1);
        a.end = day(3, 31);
        AnlyOutput out;
        Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY2(r, qPrintable(r.reason));
        auto got = rowsOf(out.rs.get());
        QCOMPARE(got.size(), 2);
        QCOMPARE(g->Rows(), g->FixedRows() + 2);
        // 7 (V2, 1 March), 4 (V1), 7 (V3, 31 March): V2 had the highest first.
        auto row = got.value(QStringLiteral("A|个|甲|"));
        QVERIFY2(checkRow(row, {{"maxprice", 7}, {"minprice", 4}, {"avgprice", 6}}).isEmpty(),
                 qPrintable(checkRow(row, {{"maxprice", 7}, {"minprice", 4}, {"avgprice", 6}})));
        QCOMPARE(row.value(QStringLiteral("maxvender")).toString(), QStringLiteral("V2"));
        QCOMPARE(row.value(QStringLiteral("minvender")).toString(), QStringLiteral("V1"));
        row = got.value(QStringLiteral("A|箱|甲|"));
        QVERIFY(checkRow(row, {{"maxprice", 50}, {"minprice", 50}, {"avgprice", 50}}).isEmpty());
        QCOMPARE(row.value(QStringLiteral("minvender")).toString(), QStringLiteral("V2"));
        // The views went with the run.
        QCOMPARE(tempObjects(QStringLiteral("t_cj%")), 0);

        // Sales: the lines out of stock only (not the return), the credit note's price counts.
        a = argsFor(61);
        a.start = day(3, 1);
        a.end = day(3, 31);
        r = RunAnly(Db(), a, out, g.get());
        QVERIFY2(r, qPrintable(r.reason));
        got = rowsOf(out.rs.get());
        QCOMPARE(got.size(), 1);
        row = got.value(QStringLiteral("A|个|甲|"));
        QVERIFY(checkRow(row, {{"maxprice", 10}, {"minprice", 10}, {"avgprice", 10}}).isEmpty());
        QCOMPARE(row.value(QStringLiteral("maxcustomer")).toString(), QStringLiteral("C2"));

        // A period without lines: an empty grid.
        a.start = day(6, 1);
        a.end = day(6, 30);
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(out.rs->RecordCount(), 0);
        QCOMPARE(g->Rows(), g->FixedRows());
    }

    // A failure between the views: the grid and the result cleared, the
    // reason back, the views made so far gone, and the next run sound.
    void pricesFailMidRun_data() { dbtest::AddKindRows(); }
    void pricesFailMidRun()
    {
        QFETCH(int, kind);
        OPEN_FLOWS_SET(kind);
        const QString blocker = AnlyWorkName(QStringLiteral("t_cjIO"), LoginUser().UserID, QString());
        QVERIFY(Exec(QStringLiteral("Create Temp Table ") + blocker + QStringLiteral(" (X Integer)")));
        auto g = staleGrid({QStringLiteral("maxprice")});
        AnlyArgs a = argsFor(51);
        a.start = day(3, 1);
        a.end = day(3, 31);
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(!out.rs);
        QCOMPARE(g->Rows(), g->FixedRows());
        QCOMPARE(tempObjects(QStringLiteral("t_cjp%")), 0);
        QCOMPARE(tempObjects(QStringLiteral("t_cjsum%")), 0);
        QVERIFY(!(*m_shell)->progressVisible);
        QVERIFY(Exec(QStringLiteral("Drop Table ") + blocker));
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(out.rs->RecordCount(), 2);
    }

    // Purchases and sales of the same period, by the full key, signed.
    void summary_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Figures>("want");
        QTest::addColumn<int>("rows");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            QTest::addRow("%s Q1, A per piece", k)
                << kind << 3 << QStringLiteral("A|个|甲|")
                << Figures{{"QCAmount", 20}, {"QCSumPrice", 118}, {"QMAmount", 6},       {"QMSumPrice", 57},
                           {"BQAmount", -14}, {"BQSumPrice", -61}, {"BQCusVal1", 0.3}, {"BQCusVal2", -61.0 / 57}}
                << 3;
            // Bought, not sold: no ratio over a zero sale.
            QTest::addRow("%s Q1, A per box", k)
                << kind << 3 << QStringLiteral("A|箱|甲|")
                << Figures{{"QCAmount", 1}, {"QCSumPrice", 50}, {"QMAmount", 0}, {"QMSumPrice", 0}, {"BQAmount", -1},
                           {"BQSumPrice", -50}, {"BQCusVal1", 0}, {"BQCusVal2", 0}}
                << 3;
            QTest::addRow("%s Q1, Null and empty name", k)
                << kind << 3 << QStringLiteral("B|个||")
                << Figures{{"QCAmount", 4}, {"QCSumPrice", 10}, {"QMAmount", 3}, {"QMSumPrice", 12}, {"BQCusVal1", 0.75},
                           {"BQCusVal2", 2.0 / 12}}
                << 3;
            // Up to April 1st: the purchase and the sale of that day both count.
            QTest::addRow("%s to 1 April", k)
                << kind << 4 << QStringLiteral("A|个|甲|")
                << Figures{{"QCAmount", 21}, {"QCSumPrice", 121}, {"QMAmount", 8}, {"QMSumPrice", 81}} << 3;
        }
    }
    void summary()
    {
        QFETCH(int, kind);
        QFETCH(int, toMonth);
        QFETCH(QString, key);
        QFETCH(Figures, want);
        QFETCH(int, rows);
        OPEN_FLOWS_SET(kind);
        auto g = staleGrid({QStringLiteral("QCAmount"), QStringLiteral("QMAmount"), QStringLiteral("BQCusVal1")});
        AnlyArgs a = argsFor(65);
        a.start = day(1, 1);
        a.end = toMonth == 3 ? day(3, 31) : day(4, 1);
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY2(r, qPrintable(r.reason));
        const auto got = rowsOf(out.rs.get());
        QCOMPARE(got.size(), rows);
        QVERIFY2(got.contains(key), qPrintable(got.keys().join(QLatin1Char(';'))));
        const QString bad = checkRow(got.value(key), want);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        // The totals row's ratio from its sums, not the sum of the ratios.
        if (toMonth == 3)
            QCOMPARE(totalsCell(g.get(), "BQCusVal1"), 0.36); // 9 sold of 25 bought
        // A second run starts from an empty work table.
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(out.rs->RecordCount(), rows);
    }

    // This period against the one before: half-open bounds, the full key,
    // no percentage over a base of 0.
    void comparison_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<long>("conKind");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Figures>("want");
        QTest::addColumn<int>("rows");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            QTest::addRow("%s sales March, A", k)
                << kind << 63L << 1L << 3 << QStringLiteral("A|个|甲|")
                << Figures{{"PreAmount", 3}, {"PreSumPrice", 27}, {"SumAmount", 3}, {"SumPrice", 30}, {"IncAmount", 0},
                           {"IncSumPrice", 3}, {"PerAmount", 0}, {"PerSumPrice", 300.0 / 27}}
                << 2;
            QTest::addRow("%s sales March, B gone", k)
                << kind << 63L << 1L << 3 << QStringLiteral("B|个||")
                << Figures{{"PreAmount", 3}, {"PreSumPrice", 12}, {"SumAmount", 0}, {"SumPrice", 0}, {"PerAmount", -100},
                           {"PerSumPrice", -100}}
                << 2;
            // The sale of 1 April counts in April only.
            QTest::addRow("%s sales April", k)
                << kind << 63L << 1L << 4 << QStringLiteral("A|个|甲|")
                << Figures{{"PreAmount", 3}, {"PreSumPrice", 30}, {"SumAmount", 2}, {"SumPrice", 24}, {"IncSumPrice", -6}}
                << 1;
            QTest::addRow("%s purchases March, A", k)
                << kind << 53L << 1L << 3 << QStringLiteral("A|个|甲|")
                << Figures{{"PreAmount", 10}, {"PreSumPrice", 50}, {"SumAmount", 10}, {"SumPrice", 68}, {"PerSumPrice", 36}}
                << 3;
            // New in March: no percentage over the empty February.
            QTest::addRow("%s purchases March, new unit", k)
                << kind << 53L << 1L << 3 << QStringLiteral("A|箱|甲|")
                << Figures{{"PreAmount", 0}, {"SumAmount", 1}, {"SumPrice", 50}, {"IncAmount", 1}, {"IncSumPrice", 50},
                           {"PerAmount", Null}, {"PerSumPrice", Null}}
                << 3;
            QTest::addRow("%s purchases April", k)
                << kind << 53L << 1L << 4 << QStringLiteral("A|个|甲|")
                << Figures{{"PreAmount", 10}, {"PreSumPrice", 68}, {"SumAmount", 1}, {"SumPrice", 3}, {"PerAmount", -90}}
                << 2;
            QTest::addRow("%s purchases second quarter", k)
                << kind << 163L << 6L << 2 << QStringLiteral("A|个|甲|")
                << Figures{{"PreAmount", 20}, {"PreSumPrice", 118}, {"SumAmount", 1}, {"SumPrice", 3}} << 3;
            QTest::addRow("%s sales fourth quarter", k)
                << kind << 173L << 6L << 4 << QString() << Figures{} << 0;
        }
    }
    void comparison()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(long, conKind);
        QFETCH(int, period);
        QFETCH(QString, key);
        QFETCH(Figures, want);
        QFETCH(int, rows);
        OPEN_FLOWS_SET(kind);
        auto g = staleGrid({QStringLiteral("PreAmount"), QStringLiteral("SumAmount"), QStringLiteral("IncAmount"),
                            QStringLiteral("PerAmount")});
        AnlyArgs a = argsFor(gridType);
        a.year = 2026;
        a.conKind = conKind;
        a.period = period;
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY2(r, qPrintable(r.reason));
        const auto got = rowsOf(out.rs.get());
        QCOMPARE(got.size(), rows);
        QCOMPARE(g->Rows(), g->FixedRows() + rows + (rows > 0 ? 1 : 0));
        if (rows == 0)
            return;
        QVERIFY2(got.contains(key), qPrintable(got.keys().join(QLatin1Char(';'))));
        const QString bad = checkRow(got.value(key), want);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }

    // The refusals, each told and leaving an empty grid: no period chosen,
    // the first month and the first quarter (no earlier period in the
    // year), an empty year box.
    void comparisonRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("conKind");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("reason");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            QTest::addRow("%s no period", k) << kind << 1L << 0 << QStringLiteral("请选择时期");
            QTest::addRow("%s January", k) << kind << 1L << 1 << QStringLiteral("一月");
            QTest::addRow("%s first quarter", k) << kind << 6L << 1 << QStringLiteral("第一季度");
            QTest::addRow("%s no year", k) << kind << 1L << 3 << QStringLiteral("年份");
        }
    }
    void comparisonRefused()
    {
        QFETCH(int, kind);
        QFETCH(long, conKind);
        QFETCH(int, period);
        QFETCH(QString, reason);
        OPEN_FLOWS_SET(kind);
        auto g = staleGrid({QStringLiteral("SumAmount")});
        AnlyArgs a = argsFor(63);
        a.year = reason == QStringLiteral("年份") ? 0 : 2026;
        a.conKind = conKind;
        a.period = period;
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        QCOMPARE(g->Rows(), g->FixedRows());
    }

    // The totals row of a comparison over a zero base shows no change in
    // per cent; the field condition narrows the lines.
    void comparisonTotalsOverZero_data() { dbtest::AddKindRows(); }
    void comparisonTotalsOverZero()
    {
        QFETCH(int, kind);
        OPEN_FLOWS_SET(kind);
        auto g = staleGrid({QStringLiteral("PreAmount"), QStringLiteral("PreSumPrice"), QStringLiteral("SumAmount"),
                            QStringLiteral("IncAmount"), QStringLiteral("IncSumPrice"), QStringLiteral("PerAmount"),
                            QStringLiteral("PerSumPrice")});
        AnlyArgs a = argsFor(53);
        a.year = 2026;
        a.conKind = 1;
        a.period = 3;
        a.fieldSqlCon = BoundSql{QStringLiteral(" And Unit = ?"), {QStringLiteral("箱")}};
        AnlyOutput out;
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(out.rs->RecordCount(), 1);
        bool empty = false;
        QCOMPARE(totalsCell(g.get(), "SumAmount"), 1.0);
        totalsCell(g.get(), "PerAmount", &empty);
        QVERIFY(empty);
        totalsCell(g.get(), "PerSumPrice", &empty);
        QVERIFY(empty);
        // Over a base that is not 0, from the sums of the rows A and B
        // (February 60, March 68; quantities 14 and 10).
        a.fieldSqlCon = BoundSql{QStringLiteral(" And Unit = ?"), {QStringLiteral("个")}};
        QVERIFY(RunAnly(Db(), a, out, g.get()));
        QCOMPARE(out.rs->RecordCount(), 2);
        QVERIFY(std::fabs(totalsCell(g.get(), "PerSumPrice") - 800.0 / 60) < 0.01);
        QVERIFY(std::fabs(totalsCell(g.get(), "PerAmount") + 400.0 / 14) < 0.01);
    }

    // A write refused while the work table is being filled: the run fails
    // with the reason, the grid and the result are cleared.
    void workTableFailMidRun_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("base");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            QTest::addRow("%s comparison", k) << kind << 63L << QStringLiteral("Anly_IOAmountByPeriod");
            QTest::addRow("%s summary", k) << kind << 65L << QStringLiteral("Anly_CKCJB");
        }
    }
    void workTableFailMidRun()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QString, base);
        OPEN_FLOWS_SET(kind);
        AnlyArgs a = argsFor(gridType);
        a.year = 2026;
        a.conKind = 1;
        a.period = 3;
        a.start = day(1, 1);
        a.end = day(3, 31);
        AnlyOutput out;
        auto g = staleGrid({QStringLiteral("SumAmount")});
        QVERIFY(RunAnly(Db(), a, out, g.get())); // the operator's copy is there now
        const QString table = AnlyWorkName(base, LoginUser().UserID, QString());
        QVERIFY(FailWritesOf(table));
        g = staleGrid({QStringLiteral("SumAmount")});
        const Result r = RunAnly(Db(), a, out, g.get());
        QVERIFY(StopFailing(table));
        QVERIFY(!r);
        QVERIFY(r.reason.contains(QStringLiteral("injected failure")));
        QVERIFY(!out.rs);
        QCOMPARE(g->Rows(), g->FixedRows());
        QVERIFY(!(*m_shell)->progressVisible);
        QVERIFY(RunAnly(Db(), a, out, g.get()));
    }

    // The grouping list names columns only.
    void groupingRefused()
    {
        AnlyArgs a = argsFor(62);
        a.year = 2026;
        a.groupFields = QStringLiteral("CLCode, Unit; Drop Table JXC_IOCK");
        AnlyOutput out;
        db::Connection none;
        const Result r = AnlyIOAmountByMonth(none, a, out, nullptr);
        QVERIFY(!r);
        QVERIFY(r.reason.contains(QStringLiteral("分组字段")));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstAnlyFlows t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_flows.moc"
