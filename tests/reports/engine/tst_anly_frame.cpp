// The frame of the analyses, headless: the catalogue by grid type, the
// operator's temporary work tables and views on both kinds (kept apart per
// connection, defaults of the base table, statements kept prepared across a
// drop and a new table or view of the same name), the statement builder, and
// a run that fails in the middle: grid and result cleared, the reason
// handed back, the progress off.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/NotBuilt.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"
#include <QCoreApplication>

using namespace billtest;

namespace {

// A grid with a few keyed columns and rows from an earlier run.
void StaleGrid(grid::GridModel& g)
{
    g.SetFixedRows(1);
    g.SetCols(4);
    g.SetColKey(1, QStringLiteral("CLCode"));
    g.SetColKey(2, QStringLiteral("QCAmount"));
    g.SetColKey(3, QStringLiteral("QMAmount"));
    g.SetRows(4);
    for (int r = 1; r < 4; ++r)
        g.SetTextMatrix(r, 1, QStringLiteral("OLD%1").arg(r));
}

db::RecordsetPtr Open(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        qWarning() << c.LastError() << sql;
    return rs;
}

} // namespace

class TstAnlyFrame : public QObject {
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

    // Every grid type the report window runs, with its builder, direction
    // and status; others are not listed.
    void catalogue_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        const QString stock = QStringLiteral("正在进行商品库存统计");
        const QString calc = QStringLiteral("正在进行商品计算分析");
        QTest::newRow("73 per goods") << 73L << "AnlyCKCJB" << 0 << 0 << stock;
        QTest::newRow("185 per goods") << 185L << "AnlyCKCJB" << 0 << 0 << stock;
        QTest::newRow("74 per warehouse") << 74L << "AnlyCKCJB" << 1 << 0 << stock;
        QTest::newRow("186 merged") << 186L << "AnlyCKCJB" << 2 << 0 << stock;
        QTest::newRow("420 under groups") << 420L << "AnlyCKCJB" << 3 << 0 << stock;
        QTest::newRow("423 per group") << 423L << "AnlyCKCJB" << 4 << 0 << stock;
        QTest::newRow("405 ledger by warehouse") << 405L << "AnlyCJBMX" << 1 << 0 << QStringLiteral("正在进行商品库存明细统计");
        QTest::newRow("415 ledger") << 415L << "AnlyCJBMX" << 0 << 0 << QStringLiteral("正在进行商品库存明细统计");
        QTest::newRow("182 by month") << 182L << "AnlyCKKCByMonth" << 0 << 0 << calc;
        QTest::newRow("71 structure") << 71L << "AnlyCKKCJG" << 0 << 0 << calc;
        QTest::newRow("505 bank") << 505L << "AnlyBankIO" << 0 << 0 << QStringLiteral("正在进行银计算分析");
        QTest::newRow("83 receivables") << 83L << "AnlyYSF" << 1 << 0 << QStringLiteral("正在进行应收付款分析");
        QTest::newRow("84 payables") << 84L << "AnlyYSF" << -1 << 0 << QStringLiteral("正在进行应收付款分析");
        QTest::newRow("192 ageing vendors") << 192L << "AnlySFB" << -1 << 0 << QStringLiteral("正在进行应收帐应付帐分析");
        QTest::newRow("162 purchases by month") << 162L << "AnlyIOAmountByMonth" << 1 << 0 << calc;
        QTest::newRow("172 sales by month") << 172L << "AnlyIOAmountByMonth" << -1 << 0 << calc;
        QTest::newRow("61 sales prices") << 61L << "AnlyIOPrice" << -1 << 0 << calc;
        QTest::newRow("175 purchase-sales") << 175L << "AnlyGXCJB" << 0 << 0 << QStringLiteral("正在进行商品购销分析");
        QTest::newRow("53 period purchases") << 53L << "AnlyIOAmountByPeriod" << 1 << 0 << calc;
        QTest::newRow("173 period sales") << 173L << "AnlyIOAmountByPeriod" << -1 << 0 << calc;
        QTest::newRow("64 year sales") << 64L << "AnlySalesByMonthInYear" << -1 << 0 << calc;
        QTest::newRow("2074 second service") << 2074L << "AnlyCrmWX" << 2 << 0 << QStringLiteral("正在计算");
        QTest::newRow("4143 contracts") << 4143L << "AnlyHTSFByMonth" << 0 << 0 << QStringLiteral("正在分析合同应收付款");
        QTest::newRow("313 customers by currency") << 313L << "AnlyIOMoneyType" << -1 << 0 << QString();
        QTest::newRow("5029 empty") << 5029L << "AnlyNoOp" << 0 << 1 << QString();
        QTest::newRow("5074 empty") << 5074L << "AnlyNoOp" << 0 << 1 << QString();
        QTest::newRow("2150 hospitality") << 2150L << "" << 0 << 2 << QStringLiteral("酒店分析");
        QTest::newRow("6065 equipment") << 6065L << "" << 0 << 2 << QStringLiteral("资产分析");
    }
    void catalogue()
    {
        QFETCH(long, gridType);
        QFETCH(QString, name);
        QFETCH(int, direction);
        QFETCH(int, kind);
        QFETCH(QString, status);
        const AnlyEntry* e = AnlyCatalogue(gridType);
        QVERIFY(e);
        QCOMPARE(e->name, name);
        QCOMPARE(e->direction, direction);
        QCOMPARE(e->kind, kind);
        QCOMPARE(e->status, status);
        QCOMPARE(e->builder != nullptr, kind == 0);
    }
    void notListed()
    {
        for (long t : {0L, 1L, 519L, 4139L, 4147L, 99999L})
            QVERIFY2(!AnlyCatalogue(t), qPrintable(QString::number(t)));
        const QList<long> all = AnlyGridTypes();
        QVERIFY(std::is_sorted(all.begin(), all.end()));
        QCOMPARE(QSet<long>(all.begin(), all.end()).size(), all.size());
    }

    void workNames_data()
    {
        QTest::addColumn<long>("user");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::newRow("7, 1") << 7L << "1" << "Anly_CKCJB0071";
        QTest::newRow("12, 3") << 12L << "3" << "Anly_CKCJB0123";
        QTest::newRow("1234 never cut") << 1234L << "1" << "Anly_CKCJB12341";
        QTest::newRow("no suffix") << 1L << "" << "Anly_CKCJB001";
    }
    void workNames()
    {
        QFETCH(long, user);
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        QCOMPARE(AnlyWorkName(QStringLiteral("Anly_CKCJB"), user, suffix), name);
    }

    // The statement builder: values in the order of their "?", pieces with
    // theirs, "And" not doubled, Null-safe keys on both kinds.
    void statementBuilder()
    {
        AnlySql q(0);
        q << "SELECT 1 FROM v WHERE BillDate >= ";
        q.Value(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        q.AndPiece(BoundSql{QStringLiteral(" And CLCode Like ?"), {QStringLiteral("A%")}});
        q.AndPiece(BoundSql{QStringLiteral("and CKName=?"), {QStringLiteral("总仓")}});
        q.AndPiece(BoundSql{QStringLiteral("Android=?"), {1}});
        q.AndPiece(BoundSql{QStringLiteral("  "), {}});
        q.DateBeforeNext(QStringLiteral(" And BillDate"), QDate(2026, 2, 28));
        QCOMPARE(q.Text(), QStringLiteral("SELECT 1 FROM v WHERE BillDate >= ? And CLCode Like ? and CKName=? And "
                                          "Android=? And BillDate < ?"));
        QCOMPARE(q.Params().size(), 5);
        QCOMPARE(q.Params().at(1).toString(), QStringLiteral("A%"));
        QCOMPARE(q.Params().at(4).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(AnlySql::NullKeyList(QStringLiteral("CLCode,Unit ")),
                 QStringLiteral("Coalesce(CLCode,'') As CLCode, Coalesce(Unit,'') As Unit"));
        AnlySql k0(0), k1(1);
        k0.KeyEq(QStringLiteral("a.X"), QStringLiteral("b.X"));
        k1.KeyEq(QStringLiteral("a.X"), QStringLiteral("b.X"));
        QCOMPARE(k0.Text(), QStringLiteral("a.X IS b.X"));
        QCOMPARE(k1.Text(), QStringLiteral("a.X IS NOT DISTINCT FROM b.X"));
    }

    // The grouping list the window hands over: names as the allowed list
    // spells them, each once; any other text (it goes into the statements)
    // refused with the name.
    void groupColumns_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("cols");
        QTest::newRow("window's list") << "CLCode,Unit,CLName,XHType ,PiHao" << true << "CLCode|Unit|CLName|XHType|PiHao";
        QTest::newRow("case and repeats") << " clcode, UNIT ,CLCode,,unit" << true << "CLCode|Unit";
        QTest::newRow("empty") << " , " << true << "";
        QTest::newRow("unknown column") << "CLCode,Price" << false << "Price";
        QTest::newRow("text into SQL") << "CLCode,1=1) Or (1" << false << "1=1) Or (1";
    }
    void groupColumns()
    {
        QFETCH(QString, list);
        QFETCH(bool, ok);
        QFETCH(QString, cols);
        const QStringList allowed{QStringLiteral("CLCode"), QStringLiteral("Unit"), QStringLiteral("CLName"),
                                  QStringLiteral("XHType"), QStringLiteral("PiHao")};
        QStringList got{QStringLiteral("left over")};
        const Result r = AnlyGroupColumns(list, allowed, got);
        QCOMPARE(r.ok, ok);
        if (ok)
            QCOMPARE(got.join(u'|'), cols);
        else
            QVERIFY2(r.reason.contains(cols), qPrintable(r.reason));
    }

    // Work tables: a temporary copy per connection and operator with the
    // base table's defaults, emptied at the next use, invisible to another
    // station, and the base table untouched. A multi-table update and a
    // Null-safe match run on the copy.
    void workTables_data() { dbtest::AddKindRows(); }
    void workTables()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Anly_CKCJB")}));
        db::Connection& c = Db();
        QString name;
        QVERIFY(AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), 7, QStringLiteral("1"), name).ok);
        QCOMPARE(name, QStringLiteral("Anly_CKCJB0071"));
        QVERIFY(Exec(QStringLiteral("INSERT INTO Anly_CKCJB0071 (CLCode, Unit) VALUES (?, ?), (?, Null)"),
                     {QStringLiteral("A"), QStringLiteral("个"), QStringLiteral("B")}));
        db::RecordsetPtr rs = Open(c, QStringLiteral("SELECT CLCode, QCAmount, QMSumPrice, BQCusValOut3 FROM Anly_CKCJB0071 "
                                                     "ORDER BY CLCode"));
        QVERIFY(rs);
        QCOMPARE(rs->RecordCount(), 2);
        QCOMPARE(rs->Value(QStringLiteral("QCAmount")).toDouble(), 0.0); // the base table's default
        QVERIFY(!rs->IsNull(QStringLiteral("QMSumPrice")));
        QVERIFY(!rs->IsNull(QStringLiteral("BQCusValOut3")));
        QCOMPARE(Count(QStringLiteral("Anly_CKCJB")), 0);

        // Updated from another table, keys matching Null with Null.
        QString other;
        QVERIFY(AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), 7, QStringLiteral("2"), other).ok);
        QVERIFY(Exec(QStringLiteral("INSERT INTO Anly_CKCJB0072 (CLCode, Unit, QMAmount) VALUES ('A', '个', 5), ('B', Null, 7)")));
        AnlySql match(c.Kind());
        match << "t.CLCode = s.CLCode And ";
        match.KeyEq(QStringLiteral("t.Unit"), QStringLiteral("s.Unit"));
        const BoundSql up = AnlyUpdateFrom(c.Kind(), name, QStringLiteral("QMAmount = s.QMAmount * ?"),
                                           BoundSql{other, {}}, match.Text());
        BoundSql bound = up;
        bound.params.prepend(2);
        QVERIFY2(c.Execute(bound.text, bound.params), qPrintable(c.LastError()));
        QCOMPARE(Column(name, QStringLiteral("QMAmount"), {}, {}, QStringLiteral("CLCode")),
                 (QStringList{QStringLiteral("10"), QStringLiteral("14")}));

        // Emptied at the next use; another operator has a copy of his own.
        QVERIFY(AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), 7, QStringLiteral("1"), name).ok);
        QCOMPARE(Count(name), 0);
        QVERIFY(Exec(QStringLiteral("INSERT INTO Anly_CKCJB0071 (CLCode) VALUES ('mine')")));
        QString theirs;
        QVERIFY(AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), 12, QStringLiteral("1"), theirs).ok);
        QCOMPARE(theirs, QStringLiteral("Anly_CKCJB0121"));
        QCOMPARE(Count(theirs), 0);
        QCOMPARE(Count(name), 1);

        // Another station on the same set sees none of it and makes its own.
        std::unique_ptr<db::Connection> station;
        if (kind == db::KindServer) {
            station = OpenStation();
        } else {
            station = std::make_unique<db::Connection>();
            station->SetKind(db::KindFile);
            station->SetSource(c.Source());
            if (!station->Open())
                station.reset();
        }
        QVERIFY(station);
        QVERIFY(!station->OpenRecordset(QStringLiteral("SELECT * FROM Anly_CKCJB0071")));
        QString same;
        QVERIFY(AnlyWorkTable(*station, QStringLiteral("Anly_CKCJB"), 7, QStringLiteral("1"), same).ok);
        QCOMPARE(same, name);
        QVERIFY(station->Execute(QStringLiteral("INSERT INTO Anly_CKCJB0071 (CLCode) VALUES ('station')")));
        QCOMPARE(Column(name, QStringLiteral("CLCode")), QStringList{QStringLiteral("mine")});

        // A base table that does not exist is told.
        QString none;
        const Result missing = AnlyWorkTable(c, QStringLiteral("Anly_NoSuchTable"), 7, QString(), none);
        QVERIFY(!missing.ok);
        QVERIFY(missing.reason.contains(QStringLiteral("Anly_NoSuchTable")));
    }

    // A statement the connection keeps prepared still reads the right
    // relation after the table or view of that name was dropped and made
    // again, also with other columns; a view takes its values as literals.
    void remadeRelations_data() { dbtest::AddKindRows(); }
    void remadeRelations()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("Anly_CKCJB")}));
        db::Connection& c = Db();
        QString t;
        QVERIFY(AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), 3, QStringLiteral("9"), t).ok);
        const QString read = QStringLiteral("SELECT * FROM ") + t;
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(AnlyDropTempTable(c, t).ok);
            QVERIFY(AnlyWorkTable(c, QStringLiteral("Anly_CKCJB"), 3, QStringLiteral("9"), t).ok);
            QVERIFY(Exec(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (CLCode, QMAmount) VALUES (?, ?)"),
                         {QStringLiteral("R%1").arg(round), round}));
            db::RecordsetPtr rs = Open(c, read);
            QVERIFY(rs);
            QCOMPARE(rs->RecordCount(), 1);
            QCOMPARE(rs->Text(QStringLiteral("CLCode")), QStringLiteral("R%1").arg(round));
        }
        QVERIFY(AnlyDropTempTable(c, t).ok);
        QVERIFY(!c.OpenRecordset(read));
        QVERIFY(AnlyDropTempTable(c, t).ok); // none there: nothing to do

        // The same view name over other columns and other values.
        const QString v = QStringLiteral("t_cjP") + QStringLiteral("0031");
        const QString readView = QStringLiteral("SELECT * FROM ") + v;
        QVERIFY(AnlyTempView(c, v, BoundSql{QStringLiteral("SELECT ? AS A"), {QStringLiteral("it's")}}).ok);
        db::RecordsetPtr first = Open(c, readView);
        QVERIFY(first);
        QCOMPARE(first->FieldCount(), 1);
        QCOMPARE(first->Text(QStringLiteral("A")), QStringLiteral("it's"));
        QVERIFY(AnlyTempView(c, v, BoundSql{QStringLiteral("SELECT ? AS A, ? AS B, '?' AS C"), {7, 2.5}}).ok);
        db::RecordsetPtr second = Open(c, readView);
        QVERIFY(second);
        QCOMPARE(second->FieldCount(), 3);
        QCOMPARE(second->Value(QStringLiteral("B")).toDouble(), 2.5);
        QCOMPARE(second->Text(QStringLiteral("C")), QStringLiteral("?"));
        // Inside a transaction as well.
        QVERIFY(c.BeginTrans());
        QVERIFY(AnlyTempView(c, v, BoundSql{QStringLiteral("SELECT ? AS A, ? AS D"), {1, 2}}).ok);
        db::RecordsetPtr third = Open(c, readView);
        QVERIFY(third);
        QCOMPARE(third->FieldCount(), 2);
        QCOMPARE(third->Value(QStringLiteral("D")).toInt(), 2);
        QVERIFY(c.CommitTrans());
        QVERIFY(!AnlyTempView(c, v, BoundSql{QStringLiteral("SELECT ? AS A"), {}}).ok);
        QVERIFY(AnlyDropTempView(c, v).ok);
        QVERIFY(!c.OpenRecordset(readView));
    }

    // A run that fails in the middle (its list statement refused after the
    // work table was filled) ends with an empty grid and no result, tells
    // the reason and leaves the progress off; the empty builders empty the
    // grid; another module's builder is not built yet.
    void failedRunClears_data() { dbtest::AddKindRows(); }
    void failedRunClears()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(Exec(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, FlagE, BillDate) VALUES (1, 31, 'P1', 0, ?)"),
                     {QDateTime(QDate(2026, 3, 1), QTime(9, 0))}));
        QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), 1, QStringLiteral("P1"), QStringLiteral("A"), 4));
        AnlyArgs a;
        a.start = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        a.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
        a.userId = 1;
        a.gridType = 420;
        grid::GridModel g;
        StaleGrid(g);
        AnlyOutput out;
        QVERIFY(Exec(QStringLiteral("DROP VIEW v_Pub_CJB")));
        (*m_shell)->calls.clear();
        const Result r = RunAnly(Db(), a, out, &g);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(g.Rows(), g.FixedRows());
        QVERIFY(!out.rs);
        QVERIFY(!(*m_shell)->progressVisible);
        QVERIFY((*m_shell)->calls.join(u'|').contains(QStringLiteral("正在进行商品库存统计")));

        // The same run that works loads the grid.
        a.gridType = 73;
        StaleGrid(g);
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(g.Rows(), g.FixedRows() + 1);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A"));

        // An empty result empties the grid.
        a.start = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        a.end = QDateTime(QDate(2020, 1, 2), QTime(0, 0));
        StaleGrid(g);
        QVERIFY(RunAnly(Db(), a, out, &g).ok);
        QCOMPARE(g.Rows(), g.FixedRows());

        for (long empty : {5026L, 5029L, 5035L, 5074L}) {
            StaleGrid(g);
            a.gridType = empty;
            QVERIFY(RunAnly(Db(), a, out, &g).ok);
            QCOMPARE(g.Rows(), g.FixedRows());
            QVERIFY(!out.rs);
        }
        StaleGrid(g);
        a.gridType = 2146;
        const Result later = RunAnly(Db(), a, out, &g);
        QVERIFY(!later.ok);
        QCOMPARE(later.reason, NotBuiltText(QStringLiteral("酒店分析")));
        QCOMPARE(g.Rows(), g.FixedRows());
        a.gridType = 99999;
        QVERIFY(!RunAnly(Db(), a, out, &g).ok);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstAnlyFrame t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_anly_frame.moc"
