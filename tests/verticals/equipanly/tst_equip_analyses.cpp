// The equipment analyses run through the report window's catalogue over a
// few assets, against figures worked out by hand: the cost statistics with
// rows on the first and the last day of the period and just outside it,
// empty amounts in a cost row and in the hours, an asset without rows after
// a run that gave it figures, the panel's condition; the asset registers
// with their running balances (restarting per article for stock goods, over
// the whole list for fixed assets, entries without an article first), the
// entries left out (not approved, another kind, outside the days), the
// remark, subtotals and totals of the grid, the operator's user groups; the
// shipped reminder statements of the plans; and two operators of one server
// set working at once without touching each other's figures; on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "core/SoftParm.h"
#include "platform/db/DataSource.h"
#include "security/Permissions.h"
#include "verticals/EquipAnalyses.h"
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <cmath>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("EquipMent"), QStringLiteral("Equip_WXJH"), QStringLiteral("Equip_JYJH"), QStringLiteral("Equip_YX"), QStringLiteral("HT_SBJS"),
                          QStringLiteral("Equip_ZCIO"), QStringLiteral("Equip_ZCCZ")};

const QString kApproved = QStringLiteral("办理审结");

QDateTime At(const char* text)
{
    const QString t = QString::fromLatin1(text);
    return QDateTime::fromString(t, t.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
}

// The cost rows' table: the set's own when it has one, else the columns the
// statistics read.
bool CostTable()
{
    if (Db().TableExists(QStringLiteral("Equip_FY")))
        return Exec(QStringLiteral("Delete From Equip_FY"));
    return Exec(QStringLiteral("Create Table Equip_FY (ID INTEGER, ObjID INTEGER DEFAULT 0, TJDate DATETIME, "
                               "ZJF FLOAT DEFAULT 0, GPSF FLOAT DEFAULT 0, RYFY FLOAT DEFAULT 0, RANYOU FLOAT DEFAULT 0, "
                               "WXF FLOAT DEFAULT 0)"));
}

bool Asset(long id, const char* code, const QVariant& name, const QVariant& model, const QString& kind, double price,
           long group = 0, const QVariant& vender = QStringLiteral("华东机械"))
{
    return Exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name, XHType, EquipType, Price, GroupID, Vender, EmpMan, "
                               "BuyDate, Unit) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), QString::fromLatin1(code), name, model, kind, price, qlonglong(group), vender,
                 QStringLiteral("王强"), At("2025-06-01"), QStringLiteral("台")});
}

bool Hours(long id, long asset, const char* day, const QVariant& period)
{
    return Exec(QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (?, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(asset), At(day), At(day), period});
}

bool Income(long id, long asset, const char* day, double amount)
{
    return Exec(QStringLiteral("Insert Into HT_SBJS (ID, HTID, ObjID, JSDate, SumJS) Values (?, 1, ?, ?, ?)"),
                {qlonglong(id), qlonglong(asset), At(day), amount});
}

// A cost row; an invalid amount is stored empty.
bool Cost(long id, long asset, const char* day, QVariantList amounts)
{
    QVariantList p{qlonglong(id), qlonglong(asset), At(day)};
    p << amounts;
    return Exec(QStringLiteral("Insert Into Equip_FY (ID, ObjID, TJDate, ZJF, GPSF, RYFY, RANYOU, WXF) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                p);
}

bool Entry(long id, long asset, const char* day, const QString& type, double amount, const QString& state = kApproved)
{
    return Exec(QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, BillDate, ZCIOType, AmountEx, AuthStatus, SumMary) "
                               "Values (?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(asset), At(day), type, amount, state, QStringLiteral("E%1").arg(id)});
}

bool Disposal(long id, long asset, const char* day, double amount)
{
    return Exec(QStringLiteral("Insert Into Equip_ZCCZ (ID, ObjID, BillDate, AmountEx, AuthStatus, SumMary) "
                               "Values (?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(asset), At(day), amount, kApproved, QStringLiteral("D%1").arg(id)});
}

bool Near(double a, double b) { return std::fabs(a - b) < 0.0005; }

AnlyArgs Args(long gridType, const char* begin, const char* end, long user = 1)
{
    AnlyArgs a;
    a.gridType = gridType;
    a.reportId = gridType;
    a.userId = user;
    a.start = At(begin);
    a.end = At(end);
    return a;
}

// The figures per asset code of a cost result.
struct Figures {
    double hours = 0, in = 0, out = 0, balance = 0;
};

QMap<QString, Figures> CostRows(db::Recordset* rs)
{
    QMap<QString, Figures> m;
    if (!rs)
        return m;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        m[rs->Text(QStringLiteral("Code"))] = {rs->Value(QStringLiteral("LJYZHours")).toDouble(),
                                               rs->Value(QStringLiteral("InMoney")).toDouble(),
                                               rs->Value(QStringLiteral("OutMoney")).toDouble(),
                                               rs->Value(QStringLiteral("YKMoney")).toDouble()};
    return m;
}

#define CHECK_FIGURES(rows, code, h, i, o)                                                                         \
    do {                                                                                                           \
        QVERIFY2((rows).contains(QStringLiteral(code)), code);                                                     \
        const Figures f = (rows).value(QStringLiteral(code));                                                      \
        QVERIFY2(Near(f.hours, h) && Near(f.in, i) && Near(f.out, o) && Near(f.balance, (i) - (o)),                \
                 qPrintable(QStringLiteral("%1: %2 %3 %4 %5").arg(QStringLiteral(code)).arg(f.hours).arg(f.in)     \
                                .arg(f.out).arg(f.balance)));                                                      \
    } while (false)

// One register row as read back: its article, entry, both amounts and the balances.
struct RegRow {
    QString nameX, summary;
    double in, out, q, v;
    QVariant memo;
};

QList<RegRow> Register(db::Recordset* rs)
{
    QList<RegRow> l;
    if (!rs)
        return l;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        l << RegRow{rs->Text(QStringLiteral("NameX")),
                    rs->Text(QStringLiteral("SumMary")),
                    rs->Value(QStringLiteral("Amount1")).toDouble(),
                    rs->Value(QStringLiteral("Amount2")).toDouble(),
                    rs->Value(QStringLiteral("Amount3")).toDouble(),
                    rs->Value(QStringLiteral("SumP3")).toDouble(),
                    rs->Value(QStringLiteral("MemoF"))};
    return l;
}

QString Describe(const QList<RegRow>& l)
{
    QStringList s;
    for (const RegRow& r : l)
        s << QStringLiteral("%1/%2:%3,%4").arg(r.nameX, r.summary).arg(r.q).arg(r.v);
    return s.join(QStringLiteral(" | "));
}

} // namespace

class TstEquipAnalyses : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // Assets 1 (SB1, every source), 2 (SB2, rows only in February), 3 (SB3,
    // costs only). The period is March 2026.
    bool CostFixture()
    {
        return CostTable() && Asset(1, "SB1", QStringLiteral("挖掘机"), QStringLiteral("PC200"), EquipKindFixed(), 1) &&
               Asset(2, "SB2", QStringLiteral("吊车"), QStringLiteral("QY25"), EquipKindFixed(), 1) &&
               Asset(3, "SB3", QStringLiteral("泵车"), QStringLiteral("P37"), EquipKindFixed(), 1) &&
               // The first day at midnight and the last day's evening count;
               // the evening before and the midnight after do not; empty hours add 0.
               Hours(1, 1, "2026-03-01", 2) && Hours(2, 1, "2026-03-31 18:00", 3) && Hours(3, 1, "2026-03-10", QVariant()) &&
               Hours(4, 1, "2026-02-28 23:00", 100) && Hours(5, 1, "2026-04-01", 100) &&
               Hours(6, 2, "2026-02-10", 7) &&
               Income(1, 1, "2026-03-15", 1000) && Income(2, 1, "2026-03-31 12:00", 200) && Income(3, 1, "2026-04-01", 999) &&
               Income(4, 2, "2026-02-10", 300) &&
               // One amount empty: the rest of the row still counts.
               Cost(1, 1, "2026-03-10", {100.0, QVariant(), 50.0, 0.0, 250.0}) &&
               Cost(2, 1, "2026-03-01", {0.0, 0.0, 0.0, 0.0, 100.0}) &&
               Cost(3, 1, "2026-02-28 23:59", {0.0, 0.0, 0.0, 0.0, 5000.0}) &&
               Cost(4, 2, "2026-02-10", {10.0, 0.0, 0.0, 0.0, 0.0}) &&
               Cost(5, 3, "2026-03-20", {QVariant(), QVariant(), 80.0, 20.0, QVariant()});
    }

    // Stock goods Alpha (A, two assets of one article) and Beta (B); a
    // fixed asset Gamma; an asset of stock goods without a model.
    bool RegisterFixture()
    {
        return Asset(1, "A1", QStringLiteral("Alpha"), QStringLiteral("X1"), EquipKindStock(), 2) &&
               Asset(2, "A2", QStringLiteral("Alpha"), QStringLiteral("X1"), EquipKindStock(), 2, 0, QVariant()) &&
               Asset(3, "B1", QStringLiteral("Beta"), QStringLiteral("Y1"), EquipKindStock(), 10) &&
               Asset(4, "N1", QStringLiteral("Nomodel"), QVariant(), EquipKindStock(), 1) &&
               Asset(5, "G1", QStringLiteral("Gamma"), QStringLiteral("Z1"), EquipKindFixed(), 100) &&
               // Alpha: in 10 on the first day, out 4 on the last day's evening.
               Entry(1, 1, "2026-03-01", QStringLiteral("入库"), 10) &&
               Entry(2, 2, "2026-03-31 20:00", QStringLiteral("出库"), 4) &&
               // Beta: in 5, then used at once 1.
               Entry(3, 3, "2026-03-02", QStringLiteral("入库"), 5) &&
               Entry(4, 3, "2026-03-03", QStringLiteral("直接领用"), 1) &&
               // Without an article: in 3 and 2.
               Entry(5, 4, "2026-03-04", QStringLiteral("入库"), 3) && Entry(6, 4, "2026-03-05", QStringLiteral("入库"), 2) &&
               // Left out: not approved, before and after the days.
               Entry(7, 1, "2026-03-10", QStringLiteral("入库"), 50, QStringLiteral("未提交/未通过")) &&
               Entry(8, 1, "2026-02-28 23:00", QStringLiteral("入库"), 50) &&
               Entry(9, 1, "2026-04-01", QStringLiteral("入库"), 50) &&
               // The fixed asset: in 2, one disposed of.
               Entry(10, 5, "2026-03-06", QStringLiteral("入库"), 2) && Disposal(1, 5, "2026-03-07", 1);
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        InstallEquipAnalyses();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    void installed()
    {
        for (long t : {kGridEquipCosts, kGridEquipStockRegister, kGridEquipFixedRegister}) {
            const AnlyEntry* e = AnlyCatalogue(t);
            QVERIFY(e);
            QCOMPARE(e->kind, 0);
            QVERIFY(e->builder);
        }
        QCOMPARE(AnlyCatalogue(kGridEquipCosts)->status, QStringLiteral("正在进行设备统计"));
        QCOMPARE(AnlyCatalogue(kGridEquipFixedRegister)->name, QStringLiteral("AnlyEquipIO"));
    }

    // The sums of March per asset: both ends of the period whole days, the
    // day before and after outside, empty amounts counting 0 without
    // emptying their row; every asset listed, those without rows at 0 even
    // after a run that gave them figures; the condition limiting the
    // sources, never the list.
    void costs_data() { dbtest::AddKindRows(); }
    void costs()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(CostFixture());

        AnlyOutput out;
        Result r = RunAnly(Db(), Args(kGridEquipCosts, "2026-02-01", "2026-02-28"), out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QMap<QString, Figures> rows = CostRows(out.rs.get());
        CHECK_FIGURES(rows, "SB1", 100, 0, 5000);
        CHECK_FIGURES(rows, "SB2", 7, 300, 10);

        r = RunAnly(Db(), Args(kGridEquipCosts, "2026-03-01", "2026-03-31"), out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        rows = CostRows(out.rs.get());
        QCOMPARE(rows.size(), 3);
        CHECK_FIGURES(rows, "SB1", 5, 1200, 500);
        CHECK_FIGURES(rows, "SB2", 0, 0, 0);
        CHECK_FIGURES(rows, "SB3", 0, 0, 100);
        // The asset's own columns come along.
        out.rs->MoveFirst();
        QCOMPARE(out.rs->Text(QStringLiteral("Name")), QStringLiteral("挖掘机"));

        AnlyArgs one = Args(kGridEquipCosts, "2026-03-01", "2026-03-31");
        one.fieldSqlCon = {QStringLiteral(" And ObjID = ?"), {3}};
        r = RunAnly(Db(), one, out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        rows = CostRows(out.rs.get());
        QCOMPARE(rows.size(), 3);
        CHECK_FIGURES(rows, "SB1", 0, 0, 0);
        CHECK_FIGURES(rows, "SB3", 0, 0, 100);

        // A condition on a column a source lacks fails the run and leaves no rows.
        AnlyArgs bad = Args(kGridEquipCosts, "2026-03-01", "2026-03-31");
        bad.fieldSqlCon = {QStringLiteral(" And SumJS > ?"), {0}};
        r = RunAnly(Db(), bad, out, nullptr);
        QVERIFY(!r.ok);
        QVERIFY(!out.rs);
    }

    // The registers: rows in article, date and entry order, the running
    // balances of quantity and value, the entries without an article first
    // as one group; stock goods restart at each article, fixed assets run
    // through; the remark empty where the supplier is.
    void registers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<QList<double>>("values");
        for (int kind : {db::KindFile, db::KindServer}) {
            const QString k = kind == db::KindFile ? QStringLiteral("file") : QStringLiteral("server");
            // Nomodel (no article): 3, 5; Alpha: 10, 6; Beta: 5, 4.
            QTest::newRow(qPrintable(k + QStringLiteral(" stock goods")))
                << kind << kGridEquipStockRegister
                << QStringList{QStringLiteral("E5"), QStringLiteral("E6"), QStringLiteral("E1"), QStringLiteral("E2"),
                               QStringLiteral("E3"), QStringLiteral("E4")}
                << QList<double>{3, 5, 10, 6, 5, 4} << QList<double>{3, 5, 20, 12, 50, 40};
            // Gamma: in 2, disposed of 1.
            QTest::newRow(qPrintable(k + QStringLiteral(" fixed assets")))
                << kind << kGridEquipFixedRegister << QStringList{QStringLiteral("E10"), QStringLiteral("D1")}
                << QList<double>{2, 1} << QList<double>{200, 100};
        }
    }
    void registers()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QStringList, order);
        QFETCH(QList<double>, quantities);
        QFETCH(QList<double>, values);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(RegisterFixture());
        AnlyOutput out;
        const Result r = RunAnly(Db(), Args(gridType, "2026-03-01", "2026-03-31"), out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QList<RegRow> rows = Register(out.rs.get());
        QStringList got;
        for (const RegRow& row : rows)
            got << row.summary;
        QCOMPARE(got, order);
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(Near(rows[i].q, quantities[i]) && Near(rows[i].v, values[i]), qPrintable(Describe(rows)));
        if (gridType == kGridEquipStockRegister) {
            QVERIFY(rows[0].nameX.isEmpty());
            QCOMPARE(rows[2].nameX, QStringLiteral("Alpha_X1"));
            QCOMPARE(rows[2].memo.toString(), QStringLiteral("2025-06-01_王强_华东机械"));
            QVERIFY(rows[3].memo.isNull() || rows[3].memo.toString().isEmpty());
        }
        // A second run numbers its rows on from the first run's: the order
        // and the balances stay.
        AnlyOutput again;
        QVERIFY(RunAnly(Db(), Args(gridType, "2026-03-01", "2026-03-31"), again, nullptr).ok);
        const QList<RegRow> second = Register(again.rs.get());
        QStringList gotAgain;
        for (const RegRow& row : second)
            gotAgain << row.summary;
        QCOMPARE(gotAgain, order);
        QVERIFY2(Near(second.last().q, quantities.last()) && Near(second.last().v, values.last()), qPrintable(Describe(second)));
        // An operator's condition values stay values, quotes and marks included.
        AnlyArgs cond = Args(gridType, "2026-03-01", "2026-03-31");
        cond.fieldSqlCon = {QStringLiteral(" And SumMary <> ? And SumMary <> ?"),
                            {QStringLiteral("O'Brien ? '); Drop Table EquipMent; --"), order.first()}};
        AnlyOutput some;
        const Result rc = RunAnly(Db(), cond, some, nullptr);
        QVERIFY2(rc.ok, qPrintable(rc.reason));
        QCOMPARE(Register(some.rs.get()).size(), order.size() - 1);
        QVERIFY(Db().TableExists(QStringLiteral("EquipMent")));
    }

    // Fixed assets with the stock goods' rows: the balance runs over every
    // article without restarting (10, 6, 11 of the stock goods example);
    // a sheet's own price counts before the card's.
    void fixedRunsThrough_data() { dbtest::AddKindRows(); }
    void fixedRunsThrough()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        for (long id : {1L, 2L})
            QVERIFY(Asset(id, id == 1 ? "A" : "B", id == 1 ? QStringLiteral("Alpha") : QStringLiteral("Beta"),
                          QStringLiteral("M"), EquipKindFixed(), 1));
        QVERIFY(Entry(1, 1, "2026-03-01", QStringLiteral("入库"), 10) &&
                Entry(2, 1, "2026-03-02", QStringLiteral("出库"), 4) && Entry(3, 2, "2026-03-01", QStringLiteral("入库"), 5));
        // A sheet with a price of its own is valued at it, not at the card's.
        QVERIFY(Exec(QStringLiteral("Update Equip_ZCIO Set Price = 3 Where ID = 3")));
        AnlyOutput out;
        const Result r = RunAnly(Db(), Args(kGridEquipFixedRegister, "2026-03-01", "2026-03-31"), out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QList<RegRow> rows = Register(out.rs.get());
        QCOMPARE(rows.size(), 3);
        QVERIFY2(Near(rows[0].q, 10) && Near(rows[1].q, 6) && Near(rows[2].q, 11), qPrintable(Describe(rows)));
        QVERIFY2(Near(rows[0].v, 10) && Near(rows[1].v, 6) && Near(rows[2].v, 21), qPrintable(Describe(rows)));
        // No rows in the days: an empty register.
        QVERIFY(RunAnly(Db(), Args(kGridEquipFixedRegister, "2027-01-01", "2027-01-31"), out, nullptr).ok);
        QCOMPARE(out.rs->RecordCount(), 0);
    }

    // The grid with subtotals per article and the totals row: the amounts
    // in and out summed, the running balances not.
    void subtotals_data() { dbtest::AddKindRows(); }
    void subtotals()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(RegisterFixture());
        grid::GridModel g;
        g.SetCols(5);
        g.SetRows(1);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        const QList<std::pair<QString, int>> cols{{QStringLiteral("NameX"), grid::dtString},
                                                  {QStringLiteral("Amount1"), grid::dtDouble},
                                                  {QStringLiteral("Amount2"), grid::dtDouble},
                                                  {QStringLiteral("Amount3"), grid::dtString}};
        for (int c = 0; c < cols.size(); ++c) {
            g.SetColKey(c + 1, cols[c].first);
            g.SetColDataType(c + 1, cols[c].second);
        }
        AnlyArgs a = Args(kGridEquipStockRegister, "2026-03-01", "2026-03-31");
        a.xj = true;
        a.zj = true;
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Six rows, three subtotals, the totals row.
        QCOMPARE(g.Rows(), 1 + 6 + 3 + 1);
        // The subtotal rows (row data 1) after each article: none in the
        // balance column; Alpha's after its two rows (in 10, out 4).
        QList<int> subtotals;
        for (int row = 1; row < g.Rows() - 1; ++row)
            if (g.RowData(row).toInt() == 1) {
                subtotals << row;
                QVERIFY(g.TextMatrix(row, 4).isEmpty());
            }
        QCOMPARE(subtotals, (QList<int>{3, 6, 9}));
        QCOMPARE(g.TextMatrix(6, 2).toDouble(), 10.0);
        QCOMPARE(g.TextMatrix(6, 3).toDouble(), 4.0);
        const int last = g.Rows() - 1;
        QVERIFY(g.IsTotalsRow(last));
        QCOMPARE(g.TextMatrix(last, 2).toDouble(), 20.0);
        QCOMPARE(g.TextMatrix(last, 3).toDouble(), 5.0);
    }

    // The operator's data scope of user groups: entries of groups he may
    // not see are left out, those of no group (0) stay.
    void hiddenGroups_data() { dbtest::AddKindRows(); }
    void hiddenGroups()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Permission")));
        QVERIFY(Asset(1, "A", QStringLiteral("Alpha"), QStringLiteral("M"), EquipKindStock(), 1, 3) &&
                Asset(2, "B", QStringLiteral("Beta"), QStringLiteral("M"), EquipKindStock(), 1, 4) &&
                Asset(3, "C", QStringLiteral("Gamma"), QStringLiteral("M"), EquipKindStock(), 1, 0));
        for (long id : {1L, 2L, 3L})
            QVERIFY(Entry(id, id, "2026-03-02", QStringLiteral("入库"), 1));
        UserPerms().SetPermUserID(1);
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, ?, '|3|')"),
                     {qlonglong(GetGroupPermType(QStringLiteral("Sys_UGroup")) + SoftParm().SoftID)}));
        AnlyOutput out;
        const Result r = RunAnly(Db(), Args(kGridEquipStockRegister, "2026-03-01", "2026-03-31"), out, nullptr);
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Permission")));
        QVERIFY2(r.ok, qPrintable(r.reason));
        QStringList names;
        for (const RegRow& row : Register(out.rs.get()))
            names << row.nameX;
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha_M"), QStringLiteral("Gamma_M")}));
    }

    // The reminder reports of the equipment node, as shipped: each plan
    // table's statement lists the plans due, overdue or over their hours,
    // never a plan switched off (0) or one due later (6).
    void reminders_data() { dbtest::AddKindRows(); }
    void reminders()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QFile file(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/vqcfg/rows/AnlyList.equipanly.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QList<db::CsvField>> records;
        QString why;
        QVERIFY2(db::ParseCsv(QString::fromUtf8(file.readAll()), &records, &why), qPrintable(why));
        QMap<long, QString> queries;
        for (const auto& rec : records.mid(1))
            if (rec.size() > 15 && rec[15].text == QLatin1String("1"))
                queries.insert(rec[0].text.toLong(), rec[7].text);
        QCOMPARE(queries.keys(), (QList<long>{6032, 6036}));
        QVERIFY(Asset(1, "SB1", QStringLiteral("挖掘机"), QStringLiteral("PC200"), EquipKindFixed(), 1));
        for (const QString& table : {QStringLiteral("Equip_WXJH"), QStringLiteral("Equip_JYJH")}) {
            QVERIFY(Exec(QStringLiteral("Delete From ") + table));
            int id = 0;
            for (int state : {0, 2, 3, 6, 7})
                QVERIFY(Exec(QStringLiteral("Insert Into ") + table +
                                 QStringLiteral(" (ID, ObjID, Code, JHType, JHState, DateN) Values (?, 1, ?, 0, ?, ?)"),
                             {++id, QStringLiteral("P%1").arg(id), state, At("2026-03-01")}));
        }
        for (auto it = queries.cbegin(); it != queries.cend(); ++it) {
            db::RecordsetPtr rs = Db().OpenRecordset(it.value());
            QVERIFY2(rs, qPrintable(Db().LastError()));
            QStringList states;
            for (; !rs->Eof(); rs->MoveNext())
                states << rs->Text(QStringLiteral("JHState"));
            states.sort();
            QCOMPARE(states, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("7")}));
        }
    }

    // Two operators of one server set at once, each on his own connection:
    // each gets the figures of his own period, and the first one's work
    // tables still hold his after the second one's run.
    void operatorsApart()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindServer, kTables);
        QVERIFY(CostFixture());
        QVERIFY(Entry(1, 1, "2026-03-05", QStringLiteral("入库"), 1));
        std::unique_ptr<db::Connection> other = OpenStation();
        QVERIFY(other);

        AnlyOutput mine, theirs;
        QVERIFY(RunAnly(Db(), Args(kGridEquipCosts, "2026-03-01", "2026-03-31", 1), mine, nullptr).ok);
        QVERIFY(RunAnly(*other, Args(kGridEquipCosts, "2026-02-01", "2026-02-28", 2), theirs, nullptr).ok);
        CHECK_FIGURES(CostRows(theirs.rs.get()), "SB1", 100, 0, 5000);
        CHECK_FIGURES(CostRows(mine.rs.get()), "SB1", 5, 1200, 500);
        // Read again from the work table after the other run.
        db::RecordsetPtr again = Db().OpenRecordset(QStringLiteral("Select OutMoney From Anly_SBFYTJ001 Where ObjID = 1"));
        QVERIFY(again && !again->Eof());
        QCOMPARE(again->Value(0).toDouble(), 500.0);
        // The shared table stays empty, and one operator's copy is not the other's.
        QCOMPARE(Count(QStringLiteral("Anly_SBFYTJ")), 0);
        QVERIFY(!other->OpenRecordset(QStringLiteral("Select * From Anly_SBFYTJ001")));
        // The same on the registers, even under one operator's identifier.
        QVERIFY(RunAnly(Db(), Args(kGridEquipFixedRegister, "2026-03-01", "2026-03-31", 1), mine, nullptr).ok);
        QVERIFY(RunAnly(*other, Args(kGridEquipFixedRegister, "2027-03-01", "2027-03-31", 1), theirs, nullptr).ok);
        QCOMPARE(theirs.rs->RecordCount(), 0);
        db::RecordsetPtr reg = Db().OpenRecordset(QStringLiteral("Select Count(*) From Anly_EquipIO001"));
        QVERIFY(reg && !reg->Eof());
        QVERIFY(reg->Value(0).toInt() > 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstEquipAnalyses t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_equip_analyses.moc"
