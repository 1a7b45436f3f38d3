// The analyses of sales by month of a year, service due dates, operator
// activity, purchases and sales by party in the base currency and contract
// plans by month, run through the analysis frame over a small fixture (Null
// keys, returns, credit lines, void bills, a quote in a key) against figures
// worked out by hand, with a failure injected mid-run, on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/ErrorLog.h"
#include "lookup/Lists.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlyWork.h"
#include "reports/RptQuery.h"
#include "reports/RptSql.h"
#include <QCoreApplication>
#include <QFile>
#include <cmath>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Crm_SaleSvc"),
                          QStringLiteral("Sys_Users"), QStringLiteral("Sys_Log"),     QStringLiteral("HTB"),
                          QStringLiteral("HT_SFJH"),   QStringLiteral("HT_SFB"),      QStringLiteral("HT_XMB")};

// A report grid with one fixed row and the given column keys (column 0 the row number).
void SetUpGrid(grid::GridModel& g, const QStringList& keys)
{
    g.SetCols(keys.size() + 1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int i = 0; i < keys.size(); ++i) {
        g.SetColKey(i + 1, keys.at(i));
        g.SetTextMatrix(0, i + 1, keys.at(i));
    }
}

// Rows of an earlier report, which a run must not leave on screen.
void Stale(grid::GridModel& g)
{
    g.SetRows(g.FixedRows() + 3);
    g.SetTextMatrix(g.FixedRows(), 1, QStringLiteral("旧数据"));
}

QDateTime D(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd")); }

bool SaleHead(long id, long type, const QString& code, const char* date, long flagE = 0, const QString& customer = {},
          const QVariant& customerCode = {}, const QVariant& money = {}, const QString& vender = {})
{
    return Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, FlagE, Customer, CustomerCode, "
                               "MoneyType, Vender) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(type), code, D(date), qlonglong(flagE), customer, customerCode, money, vender});
}

bool Line(long id, const QString& bill, double amount, int ioType, double cj, const QVariant& cost, const QVariant& sumP,
          const QVariant& sumCess, int editFlag = 0)
{
    return Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Amount, IOType, CJPrice, CostPrice, "
                               "SumP, SumCess, EditFlag) Values (?, ?, 'G1', '商品', ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), bill, amount, qlonglong(ioType), cj, cost, sumP, sumCess, qlonglong(editFlag)});
}

double Num(const db::Recordset& rs, const char* field) { return rs.Value(QString::fromLatin1(field)).toDouble(); }

bool Near(double a, double b) { return std::fabs(a - b) < 0.005; }

QStringList LogLinesWith(const QString& word)
{
    QFile f(ErrorLogPath());
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (QString::fromUtf8(l).contains(word))
            out << QString::fromUtf8(l);
    return out;
}

// The stored statement of a shipped report row.
QString ShippedQuery(const char* table, long id)
{
    db::Connection sys;
    sys.SetKind(db::KindFile);
    sys.SetSource(qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Data/vqcfg.sys"));
    if (!sys.Open())
        return {};
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select SqlQuery From ") + QString::fromLatin1(table) +
                                                QStringLiteral(" Where ID=?"),
                                            {qlonglong(id)});
    return rs && !rs->Eof() ? rs->Text(QStringLiteral("SqlQuery")) : QString();
}

AnlyArgs Args(long gridType)
{
    AnlyArgs a;
    a.gridType = gridType;
    a.reportId = gridType;
    a.userId = 1;
    a.zj = true;
    return a;
}

} // namespace

class TstAnlyMisc : public QObject {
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

    // Sales, returns, a credit line, a void bill and a void line, another
    // year and a purchase: the twelve months of the chosen year.
    void salesByMonth_data() { dbtest::AddKindRows(); }
    void salesByMonth()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(SaleHead(1, 41, QStringLiteral("S1"), "2024-01-10"));
        QVERIFY(Line(1, QStringLiteral("S1"), 10, -1, 5, 3, 50, 5));
        QVERIFY(Line(2, QStringLiteral("S1"), 99, -1, 5, 3, 495, 49, -1)); // a void line
        QVERIFY(SaleHead(2, 41, QStringLiteral("S2"), "2024-02-15"));
        QVERIFY(Line(3, QStringLiteral("S2"), 4, -1, 10, 12, 40, 4));
        QVERIFY(SaleHead(3, 42, QStringLiteral("R1"), "2024-02-20")); // a return
        QVERIFY(Line(4, QStringLiteral("R1"), 1, 1, 10, 12, 10, 1));
        QVERIFY(SaleHead(4, 44, QStringLiteral("S3"), "2024-03-05"));
        QVERIFY(Line(5, QStringLiteral("S3"), 6, -1, 5, 3, 30, 3));
        QVERIFY(Line(6, QStringLiteral("S3"), -2, -1, 5, 3, -10, -1)); // a credit line
        QVERIFY(Line(7, QStringLiteral("S3"), 1, -1, 5, QVariant(), 5, QVariant())); // no cost, no tax
        QVERIFY(SaleHead(5, 41, QStringLiteral("V1"), "2024-01-20", -1)); // void
        QVERIFY(Line(8, QStringLiteral("V1"), 100, -1, 5, 3, 500, 50));
        QVERIFY(SaleHead(6, 41, QStringLiteral("Y1"), "2023-01-05")); // another year
        QVERIFY(Line(9, QStringLiteral("Y1"), 1000, -1, 1, 1, 1000, 0));
        QVERIFY(SaleHead(7, 31, QStringLiteral("P1"), "2024-01-05")); // a purchase
        QVERIFY(Line(10, QStringLiteral("P1"), 7, 1, 5, 5, 35, 0));

        grid::GridModel g;
        SetUpGrid(g, {QStringLiteral("Month"), QStringLiteral("SumPrice"), QStringLiteral("SumGain")});
        Stale(g);
        AnlyArgs a = Args(174);
        a.year = 2024;
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(!(*m_shell)->progressVisible);
        QVERIFY(out.rs);
        QCOMPARE(out.rs->RecordCount(), 12);
        QCOMPARE(g.Rows(), 13);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("1"));
        // month, quantity, value, amount, cost, tax, gain, its change, in per cent
        const double expected[5][9] = {
            {1, 10, 50, 50, 30, 5, 20, 0, 0},
            {2, 3, 30, 30, 36, 3, -6, -26, -130},
            // The gain before was negative: its change adds it back.
            {3, 5, 25, 25, 12, 2, 13, 19, -316.67},
            {4, 0, 0, 0, 0, 0, 0, -13, -100},
            {5, 0, 0, 0, 0, 0, 0, 0, 0}, // no per cent of a month without gain
        };
        const char* fields[9] = {"Month", "SumAmount", "SumCJPrice", "SumPrice", "SumCostPrice",
                                 "SumCessP", "SumGain", "IncSumGain", "PerSumGain"};
        out.rs->MoveFirst();
        for (const auto& row : expected) {
            for (int f = 0; f < 9; ++f)
                QVERIFY2(Near(Num(*out.rs, fields[f]), row[f]),
                         qPrintable(QStringLiteral("month %1 %2: %3").arg(row[0]).arg(QLatin1String(fields[f]))
                                        .arg(Num(*out.rs, fields[f]))));
            out.rs->MoveNext();
        }
        QCOMPARE(out.rs->Text(QStringLiteral("Name")), QStringLiteral("6月"));

        // The year box chooses the year.
        a.year = 2023;
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        out.rs->MoveFirst();
        QVERIFY(Near(Num(*out.rs, "SumPrice"), 1000));
        // A year without sales: twelve empty months, the grid shows them.
        a.year = 2030;
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(g.Rows(), 13);
        QCOMPARE(g.TextMatrix(1, 2).toDouble(), 0.0);
    }

    // A work table that lacks the columns the sums go into: the run stops at
    // that statement, the grid is emptied, the result cleared, the progress
    // off and the failure logged; the next run with a sound table works.
    void salesFailure_data() { dbtest::AddKindRows(); }
    void salesFailure()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(SaleHead(1, 41, QStringLiteral("S1"), "2024-01-10"));
        QVERIFY(Line(1, QStringLiteral("S1"), 10, -1, 5, 3, 50, 5));
        const QString work = AnlyWorkName(QStringLiteral("Anly_SaleInYear"), 1, QString());
        QVERIFY(AnlyDropTempTable(Db(), work).ok);
        QVERIFY(Exec(QStringLiteral("Create Temp Table ") + work + QStringLiteral(" (ID INTEGER, Month INTEGER)")));
        QFile::remove(ErrorLogPath());
        grid::GridModel g;
        SetUpGrid(g, {QStringLiteral("Month"), QStringLiteral("SumPrice")});
        Stale(g);
        AnlyArgs a = Args(174);
        a.year = 2024;
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, &g);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(g.Rows(), 1);
        QVERIFY(!out.rs);
        QVERIFY(!(*m_shell)->progressVisible);
        QCOMPARE(LogLinesWith(QStringLiteral("AnlySalesByMonthInYear")).size(), 1);
        QCOMPARE(Count(work), 12); // what was written before the failure stays
        QVERIFY(AnlyDropTempTable(Db(), work).ok);
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(g.Rows(), 13);
    }

    // Due dates of both service plans: an empty or early last service counts
    // from the installation; nothing is written into the service records.
    void serviceDue_data() { dbtest::AddKindRows(); }
    void serviceDue()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        const QString ins = QStringLiteral("Insert Into Crm_SaleSvc (ID, Code, Customer, AZDate, BYDate1, BYPeriod1, BYDate2, "
                                           "BYPeriod2) Values (?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant none;
        const QList<QVariantList> rows{
            {1, "A", "甲", D("2024-01-10"), none, 6, none, 0},                  // from the installation: 07-10
            {2, "B", "乙", D("2024-03-01"), D("2023-12-01"), 3, none, 0},      // early: from 03-01, due 06-01
            {3, "C", "丙", none, none, 6, none, 0},                             // no dates: never due
            {4, "D", "丁", none, QDateTime(QDate(2024, 2, 20), QTime(10, 30)), 5, none, 0}, // due on the horizon
            {5, "E", "戊", D("2024-01-01"), D("2024-05-01"), 3, none, 0},      // 08-01: after the horizon
            {6, "F", "己", D("2024-01-01"), D("2024-01-01"), 0, D("2024-06-01"), 1}, // no first plan; second due 07-01
        };
        for (const QVariantList& r : rows)
            QVERIFY(Exec(ins, r));
        const QStringList before = Snapshot({QStringLiteral("Crm_SaleSvc")});
        grid::GridModel g;
        SetUpGrid(g, {QStringLiteral("Code"), QStringLiteral("LastBYDate"), QStringLiteral("DQDate")});
        Stale(g);
        AnlyArgs a = Args(2073);
        a.today = QDate(2024, 6, 20);
        a.tipDays = 0; // stands for 30: the horizon is 07-20
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QStringList codes, due;
        for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext()) {
            codes << out.rs->Text(QStringLiteral("Code"));
            due << out.rs->Value(QStringLiteral("DQDate")).toDateTime().date().toString(Qt::ISODate);
        }
        QCOMPARE(codes, (QStringList{"B", "A", "D"}));
        QCOMPARE(due, (QStringList{"2024-06-01", "2024-07-10", "2024-07-20"}));
        out.rs->MoveFirst();
        QCOMPARE(out.rs->Value(QStringLiteral("LastBYDate")).toDateTime().date(), QDate(2024, 3, 1));
        QCOMPARE(g.Rows(), 1 + 3);
        QCOMPARE(Snapshot({QStringLiteral("Crm_SaleSvc")}), before);
        // The panel's field condition narrows the list.
        a.fieldSqlCon = BoundSql{QStringLiteral(" And Customer Like ?"), {QStringLiteral("%乙%")}};
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(out.rs->RecordCount(), 1);
        QCOMPARE(out.rs->Text(QStringLiteral("Code")), QStringLiteral("B"));

        a = Args(2074);
        a.today = QDate(2024, 6, 20);
        a.tipDays = 10; // horizon 06-30: F's 07-01 is not due yet
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(out.rs->RecordCount(), 0);
        QCOMPARE(g.Rows(), 1); // no stale rows
        a.tipDays = 11;
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(out.rs->RecordCount(), 1);
        QCOMPARE(out.rs->Text(QStringLiteral("Code")), QStringLiteral("F"));
    }

    // The activity report lists every operator of the month (groups left
    // out, a name twice once), 0 for those without log rows; the pop-up
    // command writes nothing and tells how many had no activity.
    void operatorActivity_data() { dbtest::AddKindRows(); }
    void operatorActivity()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        const QString user = QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, IsGroup) Values (?, ?, ?, ?)");
        QVERIFY(Exec(user, {1, 0, QStringLiteral("销售部"), 1}));
        QVERIFY(Exec(user, {2, 1, QStringLiteral("张三"), 0}));
        QVERIFY(Exec(user, {3, 1, QStringLiteral("李四"), 0}));
        QVERIFY(Exec(user, {4, 1, QStringLiteral("王五"), 0}));
        QVERIFY(Exec(user, {5, 1, QStringLiteral("王五"), QVariant()}));
        const QString log = QStringLiteral("Insert Into Sys_Log (LoginUserName, OccurTime, TJYear, TJMonth, FlagL, FlagO) "
                                           "Values (?, ?, ?, ?, ?, ?)");
        QVERIFY(Exec(log, {QStringLiteral("张三"), D("2024-03-01"), 2024, 3, 1, 0}));
        QVERIFY(Exec(log, {QStringLiteral("张三"), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), 2024, 3, 0, 1}));
        QVERIFY(Exec(log, {QStringLiteral("张三"), D("2024-04-01"), 2024, 4, 1, 0}));
        QVERIFY(Exec(log, {QStringLiteral("李四"), D("2024-02-29"), 2024, 2, 1, 0}));
        QVERIFY(Exec(log, {QStringLiteral("外人"), D("2024-03-05"), 2024, 3, 1, 0}));
        const int logRows = Count(QStringLiteral("Sys_Log"));

        // The shipped report with the panel's year and month.
        RptPanel p;
        p.kind = 1;
        p.dateCode = QStringLiteral("OccurTime");
        p.year = 2024;
        p.period = 3;
        RptSqlInput in;
        in.sqlQuery = ShippedQuery("AnlyList", 519);
        QVERIFY(!in.sqlQuery.isEmpty());
        in.condition = RptCondition(p);
        const BoundSql sql = GetRptSql(in);
        db::RecordsetPtr rs = Db().OpenRecordset(sql.text, sql.params);
        QVERIFY2(rs, qPrintable(Db().LastError()));
        QStringList got;
        for (; !rs->Eof(); rs->MoveNext())
            got << rs->Text(QStringLiteral("UserName")) + u':' + rs->Text(QStringLiteral("SumCount")) + u'/' +
                       rs->Text(QStringLiteral("SumOper"));
        got.sort();
        QCOMPARE(got, (QStringList{QStringLiteral("张三:1/1"), QStringLiteral("李四:0/0"), QStringLiteral("王五:0/0")}));

        ui::ScriptedDialogsScope dialogs;
        QVERIFY(InitUserOper(Db(), 2024, 3, {}).ok);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("共2人")), qPrintable(dialogs->messages().first()));
        QCOMPARE(Count(QStringLiteral("Sys_Log")), logRows);
        dialogs->clear();
        QVERIFY(!InitUserOper(Db(), 2024, 0, {}).ok);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(Count(QStringLiteral("Sys_Log")), logRows);
    }

    // The shipped sales query per customer and currency through the builder:
    // money converted into the base currency, quantities not, Null counting
    // 0, returns taking off, void bills left out; then a query that fails.
    void partyCurrency_data() { dbtest::AddKindRows(); }
    void partyCurrency()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        gdicMoneyTran().Clear();
        gdicMoneyTran().Add(QStringLiteral("美元K"), std::make_shared<clsUnit>(clsUnit{1, QStringLiteral("人民币"), 7,
                                                                                      QStringLiteral("美元"), false}));
        gdicMoneyTran().Add(QStringLiteral("港币K"), std::make_shared<clsUnit>(clsUnit{2, QStringLiteral("人民币"), 0.9,
                                                                                      QStringLiteral("港币"), false}));
        const QString a1 = QStringLiteral("甲公司"), b1 = QStringLiteral("乙公司");
        QVERIFY(SaleHead(1, 41, QStringLiteral("S1"), "2024-01-10", 0, a1, QStringLiteral("C1"), QStringLiteral("美元")));
        QVERIFY(Line(1, QStringLiteral("S1"), 2, -1, 50, 0, 100, 10));
        QVERIFY(SaleHead(2, 42, QStringLiteral("R1"), "2024-01-11", 0, a1, QStringLiteral("C1"), QStringLiteral("美元")));
        QVERIFY(Line(2, QStringLiteral("R1"), 1, 1, 50, 0, 50, 5));
        QVERIFY(SaleHead(3, 44, QStringLiteral("S2"), "2024-01-12", 0, a1, QStringLiteral("C1"), QStringLiteral("港币")));
        QVERIFY(Line(3, QStringLiteral("S2"), 3, -1, 10, 0, 30, 3));
        QVERIFY(SaleHead(4, 41, QStringLiteral("S3"), "2024-01-13", 0, a1, QStringLiteral("C1"), QStringLiteral("人民币")));
        QVERIFY(Line(4, QStringLiteral("S3"), 1, -1, 20, 0, 20, QVariant()));
        QVERIFY(SaleHead(5, 41, QStringLiteral("S4"), "2024-01-14", 0, b1, QVariant(), QVariant()));
        QVERIFY(Line(5, QStringLiteral("S4"), 4, -1, 10, 0, 40, 4));
        QVERIFY(SaleHead(6, 41, QStringLiteral("V1"), "2024-01-15", -1, a1, QStringLiteral("C1"), QStringLiteral("美元")));
        QVERIFY(Line(6, QStringLiteral("V1"), 9, -1, 10, 0, 90, 9));

        RptSqlInput in;
        in.sqlQuery = ShippedQuery("AnlyListEx", 313);
        QVERIFY(!in.sqlQuery.isEmpty());
        grid::GridModel g;
        SetUpGrid(g, {QStringLiteral("CorpCode"), QStringLiteral("Customer"), QStringLiteral("MoneyType"),
                      QStringLiteral("SumAmountEx"), QStringLiteral("SumPriceEx")});
        Stale(g);
        AnlyArgs a = Args(313);
        a.rptQuery = GetRptSql(in);
        AnlyOutput out;
        const Result r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QStringList got;
        for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext())
            got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(out.rs->Text(QStringLiteral("CorpCode")), out.rs->Text(QStringLiteral("MoneyType")),
                            out.rs->Text(QStringLiteral("Customer")))
                       .arg(Num(*out.rs, "SumAmountEx"), 0, 'f', 2)
                       .arg(Num(*out.rs, "SumHKEx"), 0, 'f', 2)
                       .arg(Num(*out.rs, "SumCessPEx"), 0, 'f', 2)
                       .arg(Num(*out.rs, "SumPriceEx"), 0, 'f', 2);
        // C1: 1 USD net (2 sold, 1 back) at 7, 3 HKD at 0.9 and 1 CNY without tax.
        QCOMPARE(got, (QStringList{QStringLiteral("||乙公司|4.00|36.00|4.00|40.00"),
                                   QStringLiteral("C1|人民币|甲公司|5.00|359.30|37.70|397.00")}));
        QCOMPARE(g.Rows(), 1 + 2 + 1);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("合计："));

        a.rptQuery = BoundSql{QStringLiteral("Select CorpCode From NoSuchTable"), {}};
        Stale(g);
        QVERIFY(!RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(g.Rows(), 1);
        QVERIFY(!out.rs);
        gdicMoneyTran().Clear();
    }

    // Contract plans by month over three months of one year: per contract,
    // per project with areas and category prices, per full group (a Null
    // vendor, a quote in a vendor), with a project required; then a failure.
    void contractPlans_data() { dbtest::AddKindRows(); }
    void contractPlans()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Insert Into HT_XMB (ID, Name, GCJZMJ, GCJRMJ, GCKGJZMJ, GCKGJRMJ) Values "
                                    "(1, '滨江', 1000, 800, 500, 400), (2, '城南', 300, 200, 0, 0)")));
        const QString htb = QStringLiteral(
            "Insert Into HTB (ID, Code, Name, XMName, GCLBCode, GCLB, Vender, BillDate, TotalPrice, AuthMoney, AuthDiffMoney, "
            "SumWSFMoney, SumYSFMoney, SumCont) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QVariant none;
        QVERIFY(Exec(htb, {1, "HT-01", "土建", "滨江", "01", "土建", "甲建设", D("2024-03-05"), 1000, 900, 100, 600, 400, 800}));
        QVERIFY(Exec(htb, {2, "HT-02", "安装", "滨江", "02", "安装", none, D("2024-04-01"), 500, 500, 0, 500, 0, 100}));
        QVERIFY(Exec(htb, {3, "HT-03", "道路", "城南", "01", "土建", "O'Neil", D("2024-03-31"), 300, 300, 0, 300, 0, 0}));
        QVERIFY(Exec(htb, {4, "HT-04", "零星", none, "01", "土建", "甲建设", D("2024-03-06"), 200, 200, 0, 200, 0, 0}));
        QVERIFY(Exec(htb, {5, "HT-05", "其他", "滨江", "X9", "土建", "甲建设", D("2024-02-01"), 50, 50, 0, 50, 0, 0}));
        const QString plan = QStringLiteral("Insert Into HT_SFJH (ID, HTID, YSDate, YSMoney) Values (?, ?, ?, ?)");
        const QList<QVariantList> plans{{1, 1, D("2024-03-01"), 100}, {2, 1, D("2024-03-15"), 50}, {3, 1, D("2024-03-25"), 25},
                                        {4, 1, D("2024-04-01"), 200}, {5, 1, D("2025-03-01"), 999}, {6, 1, D("2024-02-28"), 77},
                                        {7, 2, D("2024-03-11"), 60},  {8, 2, D("2024-05-31"), 40},  {9, 3, D("2024-04-30"), 30},
                                        {10, 4, D("2024-03-05"), 10}};
        for (const QVariantList& p : plans)
            QVERIFY(Exec(plan, p));
        QVERIFY(Exec(QStringLiteral("Insert Into HT_SFB (ID, ObjID, SSDate, SSMoney) Values (1, 1, ?, 70), (2, 1, ?, 500), "
                                    "(3, 3, ?, 15)"),
                     {D("2024-03-31"), D("2024-04-01"), D("2024-03-01")}));

        auto run = [&](long type, const QStringList& keys, AnlyOutput& out, grid::GridModel& g, const QString& project = {},
                       const BoundSql& cond = {}) {
            SetUpGrid(g, keys);
            Stale(g);
            AnlyArgs a = Args(type);
            a.start = D("2024-03-01");
            a.end = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59));
            a.projectName = project;
            a.fieldSqlCon = cond;
            return RunAnly(Db(), a, out, &g);
        };
        // Per contract: the month columns of the period captioned, the rest hidden.
        QStringList keys{QStringLiteral("Code")};
        for (int k = 1; k <= 12; ++k)
            keys << QStringLiteral("YSFM%1").arg(k);
        grid::GridModel g;
        AnlyOutput out;
        Result r = run(4140, keys, out, g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("付款计划\n2024年3月"));
        QCOMPARE(g.TextMatrix(0, 4), QStringLiteral("付款计划\n2024年5月"));
        QVERIFY(!g.ColHidden(4));
        QVERIFY(g.ColHidden(5));
        QCOMPARE(out.rs->RecordCount(), 5);
        struct Want {
            const char* code;
            double m1, m2, m3, d1, d2, d3, paid, signed_, gd1, gd5;
        };
        const Want want[] = {
            // 02-28 and next year's plan stay out; 04-01 paid and signed count in April.
            {"HT-01", 175, 200, 0, 100, 50, 25, 70, 1000, 500, 225},
            {"HT-02", 60, 0, 40, 0, 60, 0, 0, 0, 500, 400},
            {"HT-03", 0, 30, 0, 0, 0, 0, 15, 300, 300, 270},
            {"HT-04", 10, 0, 0, 10, 0, 0, 0, 200, 200, 190},
            {"HT-05", 0, 0, 0, 0, 0, 0, 0, 0, 50, 50},
        };
        out.rs->MoveFirst();
        for (const Want& w : want) {
            QCOMPARE(out.rs->Text(QStringLiteral("Code")), QString::fromLatin1(w.code));
            const double got[] = {Num(*out.rs, "YSFM1"),      Num(*out.rs, "YSFM2"),      Num(*out.rs, "YSFM3"),
                                  Num(*out.rs, "YSFD1"),      Num(*out.rs, "YSFD2"),      Num(*out.rs, "YSFD3"),
                                  Num(*out.rs, "CurSFKMoney"), Num(*out.rs, "CurQDMoney"), Num(*out.rs, "SumGD1"),
                                  Num(*out.rs, "SumGD5")};
            const double exp[] = {w.m1, w.m2, w.m3, w.d1, w.d2, w.d3, w.paid, w.signed_, w.gd1, w.gd5};
            for (int i = 0; i < 10; ++i)
                QVERIFY2(Near(got[i], exp[i]), qPrintable(QStringLiteral("%1 value %2: %3").arg(QLatin1String(w.code)).arg(i).arg(got[i])));
            out.rs->MoveNext();
        }
        // The field condition applies to the contracts, the plans and the receipts.
        r = run(4140, keys, out, g, {}, BoundSql{QStringLiteral(" And Vender Like ?"), {QStringLiteral("%O'Neil%")}});
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(out.rs->RecordCount(), 1);
        QVERIFY(Near(Num(*out.rs, "YSFM2"), 30));

        // A project is required for the full grouping.
        r = run(4141, keys, out, g);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, QStringLiteral("还未选定项目，请先选择项目!"));
        QCOMPARE(g.Rows(), 1);

        // Per project: contracts without a project stay out; areas and prices.
        QFile::remove(ErrorLogPath());
        r = run(4143, {QStringLiteral("XMName"), QStringLiteral("TotalPrice")}, out, g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(out.rs->RecordCount(), 2);
        QStringList projects;
        QList<int> order;
        for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext()) {
            projects << out.rs->Text(QStringLiteral("XMName"));
            order << int(Num(*out.rs, "OrderNO"));
            if (out.rs->Text(QStringLiteral("XMName")) == QStringLiteral("滨江")) {
                QVERIFY(Near(Num(*out.rs, "TotalPrice"), 1550));
                QVERIFY(Near(Num(*out.rs, "YSFM1"), 235));
                QVERIFY(Near(Num(*out.rs, "DFPrice"), 3.1));
                QVERIFY(Near(Num(*out.rs, "KSDBL"), 0.8));
                QVERIFY(Near(Num(*out.rs, "KSPrice"), 3.72));
                QVERIFY(Near(Num(*out.rs, "Price1"), 2));
                QVERIFY(Near(Num(*out.rs, "Price2"), 1));
            } else {
                QVERIFY(Near(Num(*out.rs, "TotalPrice"), 300));
                QVERIFY(Near(Num(*out.rs, "DFPrice"), 0)); // no saleable area: no price per area
                QVERIFY(Near(Num(*out.rs, "Price1"), 0));
            }
        }
        projects.sort();
        QCOMPARE(projects, (QStringList{QStringLiteral("城南"), QStringLiteral("滨江")}));
        QCOMPARE(order, (QList<int>{1, 2}));
        // The category without a price column is logged, not lost silently.
        QCOMPARE(LogLinesWith(QStringLiteral("X9")).size(), 1);

        // The full grouping of one project: a Null vendor is a key of its own,
        // a quote in a key matches its plans.
        r = run(4145, {QStringLiteral("XMName"), QStringLiteral("Vender")}, out, g, QStringLiteral("滨江"));
        QVERIFY2(r.ok, qPrintable(r.reason));
        QStringList rows;
        for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext())
            rows << QStringLiteral("%1/%2/%3|%4|%5")
                        .arg(out.rs->Text(QStringLiteral("XMName")), out.rs->Text(QStringLiteral("GCLBCode")),
                             out.rs->Text(QStringLiteral("Vender")))
                        .arg(Num(*out.rs, "YSFM1"))
                        .arg(Num(*out.rs, "YSFM2"));
        rows.sort();
        QCOMPARE(rows, (QStringList{QStringLiteral("城南/01/O'Neil|0|30"), QStringLiteral("滨江/01/甲建设|175|200"),
                                    QStringLiteral("滨江/02/|60|0"), QStringLiteral("滨江/X9/甲建设|0|0")}));
        QVERIFY(!out.header); // the project record is that of 4141 only
        r = run(4141, {QStringLiteral("XMName")}, out, g, QStringLiteral("滨江"));
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(out.header);
        QCOMPARE(out.header->Text(QStringLiteral("Name")), QStringLiteral("滨江"));

        // A work table without a ten-day column: the run stops there, logged
        // with the statement, the grid emptied.
        const QString work = AnlyWorkName(QStringLiteral("HT_SFJHEx"), 1, QString());
        QVERIFY(AnlyDropTempTable(Db(), work).ok);
        QVERIFY(Exec(QStringLiteral("Create Temp Table ") + work +
                     QStringLiteral(" (NameX VARCHAR(255), ObjID INTEGER, Code VARCHAR(50), HTName VARCHAR(255), XMName "
                                    "VARCHAR(255), GCLBCode VARCHAR(50), GCLB VARCHAR(100), Vender VARCHAR(255), BillDate "
                                    "DATETIME, BZRate FLOAT, TotalPrice FLOAT, AuthMoney FLOAT, AuthDiffMoney FLOAT, SumWSFMoney "
                                    "FLOAT, SumYSFMoney FLOAT, SumCont FLOAT, YSFM1 FLOAT, YSFM2 FLOAT, YSFM3 FLOAT)")));
        QFile::remove(ErrorLogPath());
        r = run(4140, keys, out, g);
        QVERIFY(!r.ok);
        QCOMPARE(g.Rows(), 1);
        QVERIFY(!out.rs);
        QVERIFY(!(*m_shell)->progressVisible);
        const QStringList lines = LogLinesWith(QStringLiteral("AnlyHTSFByMonth"));
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().contains(QStringLiteral("YSFD1")), qPrintable(lines.first()));
        QCOMPARE(Count(work), 5); // the rows written before the failure stay
        QVERIFY(AnlyDropTempTable(Db(), work).ok);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstAnlyMisc t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_misc.moc"
