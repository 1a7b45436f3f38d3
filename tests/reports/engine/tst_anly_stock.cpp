// The stock balance and the stock-take base against figures worked out by
// hand, on both kinds: opening, in, out, net and closing per goods, per
// warehouse, with merged units, under goods groups and per group; purchase,
// sales and material returns, transfers, void bills and void lines, a key
// column that is Null, the range's edges, conditions with their values bound,
// the closing-zero rule judged on the rows shown; the book stock of one
// warehouse into a stock-count grid.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "goods/line/MtlGrid.h"
#include "lookup/Lists.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlyStock.h"
#include <QCoreApplication>

using namespace billtest;

namespace {

const QDateTime kStart(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 3, 31), QTime(23, 59, 59));

struct Line {
    const char* bill;
    const char* warehouse;
    const char* code;
    const char* unit;
    const char* model; // nullptr: Null
    double amount;
    int ioType;
    double cost;
    double cusVal1 = 0;
    int groupId = 0;
    int editFlag = 0;
};

bool Head(long id, long type, const QString& code, const QDateTime& date, long flagE = 0)
{
    return Exec(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, FlagE, BillDate) VALUES (?, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(type), code, qlonglong(flagE), date});
}

bool Put(long id, const Line& l)
{
    return Exec(QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, XHType, Amount, IOType, "
                               "CostPrice, CusVal1, GroupID, EditFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), QString::fromUtf8(l.bill), QString::fromUtf8(l.warehouse), QString::fromUtf8(l.code),
                 QStringLiteral("商品") + QString::fromUtf8(l.code), QString::fromUtf8(l.unit),
                 l.model ? QVariant(QString::fromUtf8(l.model)) : QVariant(), l.amount, qlonglong(l.ioType), l.cost,
                 l.cusVal1, qlonglong(l.groupId), qlonglong(l.editFlag)});
}

// The fixture: goods A (model M1), B (model Null), C in 箱 and 个, D missing
// from the goods master, E and F whose group closes at 0, G closing at 0.
void Fixture()
{
    for (const char* t : {"JXC_IOCKCJB", "JXC_IOCK", "Pub_CJGroup"})
        QVERIFY(Exec(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
    QVERIFY(Exec(QStringLiteral("DELETE FROM Pub_CJB WHERE Code IN ('A','B','C','D','E','F','G')")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO Pub_CJGroup (ID, Code, Name) VALUES (901, 'g1', 'G甲'), (902, 'g2', 'G乙'), "
                                "(903, 'g3', 'G丙')")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO Pub_CJB (ID, GroupID, Code, Name, CostPrice, SalePrice) VALUES "
                                "(9001, 901, 'A', '商品A', 2, 3), (9002, 901, 'B', '商品B', 1, 2), "
                                "(9003, 902, 'C', '商品C', 24, 30), (9005, 903, 'E', '商品E', 1, 1), "
                                "(9006, 903, 'F', '商品F', 1, 1), (9007, 901, 'G', '商品G', 1, 1)")));
    const QDateTime feb(QDate(2026, 2, 10), QTime(10, 0));
    QVERIFY(Head(1, 31, QStringLiteral("P0"), feb));
    QVERIFY(Head(2, 31, QStringLiteral("P1"), kStart));                      // at the start: in the range
    QVERIFY(Head(3, 33, QStringLiteral("R1"), kStart.addDays(4)));           // purchase return
    QVERIFY(Head(4, 41, QStringLiteral("S1"), kStart.addDays(9)));
    QVERIFY(Head(5, 42, QStringLiteral("S2"), kStart.addDays(11)));          // sales return
    QVERIFY(Head(6, 57, QStringLiteral("T1"), kStart.addDays(14)));          // transfer
    QVERIFY(Head(7, 41, QStringLiteral("V1"), kStart.addDays(15), -1));      // void bill
    QVERIFY(Head(8, 41, QStringLiteral("S3"), kStart.addDays(16)));          // with a void line
    QVERIFY(Head(9, 31, QStringLiteral("P2"), kEnd));                        // at the end: in the range
    QVERIFY(Head(10, 31, QStringLiteral("L1"), kEnd.addSecs(1)));            // after the end
    QVERIFY(Head(11, 52, QStringLiteral("M1"), kStart.addDays(20)));         // material return
    const QList<Line> lines{
        {"P0", "W1", "A", "个", "M1", 10, 1, 2, 1, 901},
        {"P0", "W1", "B", "个", nullptr, 3, 1, 1, 0, 901},
        {"P0", "W1", "C", "箱", nullptr, 1, 1, 24, 0, 902},
        {"P0", "W1", "E", "个", nullptr, 2, 1, 1, 0, 903},
        {"P0", "W1", "G", "个", nullptr, 4, 1, 1, 0, 901},
        {"P1", "W1", "A", "个", "M1", 5, 1, 2, 1, 901},
        {"P1", "W1", "B", "个", nullptr, 2, 1, 1, 0, 901},
        {"R1", "W1", "A", "个", "M1", 2, -1, 2, 1, 901},
        {"S1", "W1", "A", "个", "M1", 3, -1, 2, 1, 901},
        {"S1", "W1", "C", "个", nullptr, 12, -1, 2, 0, 902},
        {"S1", "W1", "D", "个", nullptr, 1, -1, 5, 0, 0},
        {"S1", "W1", "F", "个", nullptr, 2, -1, 1, 0, 903},
        {"S1", "W1", "G", "个", nullptr, 4, -1, 1, 0, 901},
        {"S2", "W1", "A", "个", "M1", 1, 1, 2, 1, 901},
        {"T1", "W1", "A", "个", "M1", 4, -1, 2, 1, 901},
        {"T1", "W2", "A", "个", "M1", 4, 1, 2, 1, 901},
        {"V1", "W1", "A", "个", "M1", 100, -1, 2, 1, 901},
        {"S3", "W1", "A", "个", "M1", 50, -1, 2, 1, 901, -1},
        {"P2", "W1", "B", "个", nullptr, 1, 1, 1, 0, 901},
        {"L1", "W1", "A", "个", "M1", 7, 1, 2, 1, 901},
        {"M1", "W1", "A", "个", "M1", 1, 1, 2, 1, 901},
    };
    long id = 1;
    for (const Line& l : lines)
        QVERIFY(Put(id++, l));
}

AnlyArgs Args(long gridType)
{
    AnlyArgs a;
    a.start = kStart;
    a.end = kEnd;
    a.gridType = gridType;
    a.userId = 1;
    return a;
}

// The result rows as "key|key|...: figure figure ...", in the result's order.
QStringList Rows(db::Recordset& rs, const QStringList& keys, const QStringList& figures)
{
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList k, f;
        for (const QString& c : keys)
            k << (rs.IsNull(c) ? QStringLiteral("<null>") : rs.Text(c));
        for (const QString& c : figures)
            f << rt::NumText(rt::Round(rs.Value(c).toDouble(), 4));
        out << k.join(u'|') + QStringLiteral(": ") + f.join(u' ');
    }
    return out;
}

db::RecordsetPtr Run(AnlyArgs a, grid::GridModel* g = nullptr)
{
    AnlyOutput out;
    const Result r = RunAnly(Db(), a, out, g);
    if (!r)
        qWarning() << r.reason;
    return r ? out.rs : nullptr;
}

const QStringList kGoods{QStringLiteral("CLCode"), QStringLiteral("Unit"), QStringLiteral("XHType")};
const QStringList kFigures{QStringLiteral("QCAmount"),    QStringLiteral("BQAmountIn"), QStringLiteral("BQAmountOut"),
                           QStringLiteral("BQAmount"),    QStringLiteral("QMAmount"),   QStringLiteral("QCSumPrice"),
                           QStringLiteral("BQSumPriceIn"), QStringLiteral("BQSumPriceOut"), QStringLiteral("QMSumPrice"),
                           QStringLiteral("QMCusVal1")};
const QStringList kSums{QStringLiteral("SumQCAmount"),  QStringLiteral("SumBQAmountIn"), QStringLiteral("SumBQAmountOut"),
                        QStringLiteral("SumQMAmount"),  QStringLiteral("SumQMSumPrice")};

} // namespace

class TstAnlyStock : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        InstallGoodsLineServices();
        // 1 箱 = 12 个.
        auto box = std::make_shared<clsUnit>();
        box->Name = QStringLiteral("箱");
        box->BaseUnit = QStringLiteral("个");
        box->dXS = 12;
        gdicUnitTran().Clear();
        gdicUnitTran().Add(QStringLiteral("箱K"), box);
    }
    void cleanupTestCase()
    {
        gdicUnitTran().Clear();
        CurrentSession().Reset();
        m_shell.reset();
    }

    // Per goods (and per warehouse): A's purchase return lowers its
    // incoming, its sales and material returns lower its outgoing, the
    // transfer and the void bill and line count nothing; B's Null model is
    // one row with its opening; the bills at the range's edges count.
    void balance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<bool>("closingZero");
        QTest::addColumn<QStringList>("rows");
        // figures: QC in out net QM | QCSum inSum outSum QMSum | QMCusVal1
        const QStringList perGoods{
            QStringLiteral("A|个|M1: 10 3 1 2 12 20 6 2 24 12"),
            QStringLiteral("B|个|: 3 3 0 3 6 3 3 0 6 0"),
            QStringLiteral("C|个|: 0 0 12 -12 -12 0 0 24 -24 0"),
            QStringLiteral("C|箱|: 1 0 0 0 1 24 0 0 24 0"),
            QStringLiteral("D|个|: 0 0 1 -1 -1 0 0 5 -5 0"),
            QStringLiteral("E|个|: 2 0 0 0 2 2 0 0 2 0"),
            QStringLiteral("F|个|: 0 0 2 -2 -2 0 0 2 -2 0"),
            QStringLiteral("G|个|: 4 0 4 -4 0 4 0 4 0 0"),
        };
        QStringList noZero = perGoods;
        noZero.removeLast();
        const QStringList perWarehouse{
                   QStringLiteral("W1|A|个|M1: 10 3 5 -2 8 20 6 10 16 8"),
                   QStringLiteral("W1|B|个|: 3 3 0 3 6 3 3 0 6 0"),
                   QStringLiteral("W1|C|个|: 0 0 12 -12 -12 0 0 24 -24 0"),
                   QStringLiteral("W1|C|箱|: 1 0 0 0 1 24 0 0 24 0"),
                   QStringLiteral("W1|D|个|: 0 0 1 -1 -1 0 0 5 -5 0"),
                   QStringLiteral("W1|E|个|: 2 0 0 0 2 2 0 0 2 0"),
                   QStringLiteral("W1|F|个|: 0 0 2 -2 -2 0 0 2 -2 0"),
                   QStringLiteral("W1|G|个|: 4 0 4 -4 0 4 0 4 0 0"),
                   QStringLiteral("W2|A|个|M1: 0 4 0 4 4 0 8 0 8 4"),
               };
        for (const auto& [kind, name] : {std::pair{int(db::KindFile), "sqlite"}, std::pair{int(db::KindServer), "pg"}}) {
            auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(what), QLatin1String(name))))
                       << kind;
            };
            row("73 per goods") << 73L << false << perGoods;
            row("185 per goods") << 185L << false << perGoods;
            row("73 without closing 0") << 73L << true << noZero;
            row("74 per warehouse") << 74L << false << perWarehouse;
        }
    }
    void balance()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(bool, closingZero);
        QFETCH(QStringList, rows);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{});
        Fixture();
        AnlyArgs a = Args(gridType);
        a.qmShowZero = closingZero;
        db::RecordsetPtr rs = Run(a);
        QVERIFY(rs);
        QStringList keys = kGoods;
        if (gridType == 74)
            keys.prepend(QStringLiteral("CKName"));
        QCOMPARE(Rows(*rs, keys, kFigures), rows);
    }

    // Units merged into their base unit (C: 1 箱 opening = 12 个, 12 个
    // out, closing 0 as a whole); the closing-zero rule takes the merged row,
    // not its unit rows. Goods groups: rows under their group, one row per
    // group, a group closing at 0 left out as a whole, a goods item missing
    // from the master under no group.
    void mergedAndGroups()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{});
        Fixture();
        db::RecordsetPtr merged = Run(Args(76));
        QVERIFY(merged);
        QCOMPARE(Rows(*merged, kGoods, kSums),
                 (QStringList{QStringLiteral("A|个|M1: 10 3 1 12 24"), QStringLiteral("B|个|: 3 3 0 6 6"),
                              QStringLiteral("C|个|: 12 0 12 0 0"), QStringLiteral("D|个|: 0 0 1 -1 -5"),
                              QStringLiteral("E|个|: 2 0 0 2 2"), QStringLiteral("F|个|: 0 0 2 -2 -2"),
                              QStringLiteral("G|个|: 4 0 4 0 0")}));
        AnlyArgs z = Args(186);
        z.qmShowZero = true;
        merged = Run(z);
        QVERIFY(merged);
        QCOMPARE(Rows(*merged, {QStringLiteral("CLCode")}, {QStringLiteral("SumQMAmount")}),
                 (QStringList{QStringLiteral("A: 12"), QStringLiteral("B: 6"), QStringLiteral("D: -1"),
                              QStringLiteral("E: 2"), QStringLiteral("F: -2")}));

        db::RecordsetPtr under = Run(Args(420));
        QVERIFY(under);
        QCOMPARE(Rows(*under, {QStringLiteral("GroupName"), QStringLiteral("CLCode"), QStringLiteral("Unit")},
                      {QStringLiteral("QMAmount"), QStringLiteral("CostPrice")}),
                 (QStringList{QStringLiteral("<null>|D|个: -1 0"), QStringLiteral("G甲|A|个: 12 2"),
                              QStringLiteral("G甲|B|个: 6 1"), QStringLiteral("G甲|G|个: 0 1"),
                              QStringLiteral("G乙|C|个: -12 24"), QStringLiteral("G乙|C|箱: 1 24"),
                              QStringLiteral("G丙|E|个: 2 1"), QStringLiteral("G丙|F|个: -2 1")}));

        db::RecordsetPtr groups = Run(Args(423));
        QVERIFY(groups);
        const QStringList perGroup{QStringLiteral("<null>|0: -1 -5"), QStringLiteral("G甲|901: 18 30"),
                                   QStringLiteral("G乙|902: -11 0"), QStringLiteral("G丙|903: 0 0")};
        QCOMPARE(Rows(*groups, {QStringLiteral("GroupName"), QStringLiteral("GroupID")},
                      {QStringLiteral("SumQMAmount"), QStringLiteral("SumQMSumPrice")}),
                 perGroup);
        // The chart reads Name and SumCount (the closing value).
        groups->MoveFirst();
        QVERIFY(groups->HasField(QStringLiteral("Name")));
        QVERIFY(groups->HasField(QStringLiteral("SumCount")));
        AnlyArgs g = Args(423);
        g.qmShowZero = true;
        groups = Run(g);
        QVERIFY(groups);
        QCOMPARE(Rows(*groups, {QStringLiteral("GroupName")}, {QStringLiteral("SumQMAmount")}),
                 (QStringList{QStringLiteral("<null>: -1"), QStringLiteral("G甲: 18"), QStringLiteral("G乙: -11")}));
    }
    void mergedAndGroups_data() { dbtest::AddKindRows(); }

    // The condition pieces bound on the lines' columns: a code, a goods
    // group, a warehouse with a quote (nothing found, nothing broken), the
    // bill type; colour-and-size and batch columns as keys.
    void conditions_data() { dbtest::AddKindRows(); }
    void conditions()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{});
        Fixture();
        const QList<QPair<BoundSql, QStringList>> cases{
            {{QStringLiteral(" And CLCode=?"), {QStringLiteral("A")}}, {QStringLiteral("A")}},
            {{QStringLiteral(" And GroupID=?"), {903}}, {QStringLiteral("E"), QStringLiteral("F")}},
            {{QStringLiteral(" And CKName=?"), {QStringLiteral("W1' Or '1'='1")}}, {}},
            {{QStringLiteral("and CLName Like ?"), {QStringLiteral("%B")}}, {QStringLiteral("B")}},
            {{QStringLiteral(" And OrderType=? And BillDate>=?"), {41, kStart}},
             {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("F"), QStringLiteral("G")}},
        };
        for (const auto& [cond, codes] : cases) {
            AnlyArgs a = Args(73);
            a.fieldSqlCon = cond;
            db::RecordsetPtr rs = Run(a);
            QVERIFY2(rs, qPrintable(cond.text));
            QStringList got;
            for (; !rs->Eof(); rs->MoveNext())
                if (!got.contains(rs->Text(QStringLiteral("CLCode"))))
                    got << rs->Text(QStringLiteral("CLCode"));
            QCOMPARE(got, codes);
        }
        AnlyArgs s = Args(73);
        s.groupFields = QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ,PiHao");
        db::RecordsetPtr rs = Run(s);
        QVERIFY(rs);
        QVERIFY(rs->HasField(QStringLiteral("PiHao")));
        QCOMPARE(rs->RecordCount(), 8);
        // A column that is no grouping column is refused.
        s.groupFields = QStringLiteral("CLCode,Amount");
        AnlyOutput out;
        QVERIFY(!RunAnly(Db(), s, out, nullptr).ok);
    }

    // The stock-take base: the book stock of W1 up to the moment (bills
    // after it left out, transfers counted), one line per goods item in
    // group and code order, the quantity 0, the counted quantity preset to
    // the book quantity, the goods' cost price; the warehouse kept as the bills
    // hold it; a grid without the count columns refused before anything
    // changes.
    void stockTake_data() { dbtest::AddKindRows(); }
    void stockTake()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{});
        Fixture();
        grid::GridModel g;
        g.SetFixedRows(1);
        const QStringList keys{QString(), QStringLiteral("Code"), QStringLiteral("Unit"), QStringLiteral("Amount"), QStringLiteral("QMAmount"), QStringLiteral("PDAmount"),
                               QStringLiteral("OriginPrice")};
        g.SetCols(int(keys.size()));
        for (int c = 1; c < keys.size(); ++c)
            g.SetColKey(c, keys.at(c));
        g.SetRows(3);
        g.SetTextMatrix(1, 1, QStringLiteral("typed"));
        QVERIFY(GridHasGoodsLines(g));
        AnlyArgs a;
        a.userId = 1;
        a.now = QDateTime(QDate(2026, 3, 20), QTime(12, 0));
        bool replaced = false;
        QVERIFY(FillStockTakeGrid(Db(), a, QStringLiteral("W1"), g, &replaced).ok);
        QVERIFY(replaced);
        QStringList got;
        for (int r = 1; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < keys.size(); ++c)
                cells << g.TextMatrix(r, c);
            got << cells.join(u'|');
        }
        // A: 10 + 5 - 2 - 3 + 1 - 4 (the material return of the 21st and the bills after the moment left out).
        QCOMPARE(got, (QStringList{QStringLiteral("D|个|0|-1|-1|0"), QStringLiteral("A|个|0|7|7|2"),
                                   QStringLiteral("B|个|0|5|5|1"), QStringLiteral("G|个|0|0|0|1"),
                                   QStringLiteral("C|个|0|-12|-12|24"), QStringLiteral("C|箱|0|1|1|24"),
                                   QStringLiteral("E|个|0|2|2|1"), QStringLiteral("F|个|0|-2|-2|1")}));
        const clsMtlPtr line = RowMtl(g, 2);
        QVERIFY(line);
        QCOMPARE(line->Code, QStringLiteral("A"));
        QCOMPARE(line->CKName, QStringLiteral("W1"));
        QCOMPARE(line->PDAmount, 7.0);
        QCOMPARE(line->Amount(), 0.0);
        QCOMPARE(line->ID, -1);

        // Text compares without case in a set, as every condition does; the
        // lines keep the warehouse as the bills hold it.
        QVERIFY(FillStockTakeGrid(Db(), a, QStringLiteral("w1"), g, &replaced).ok);
        QCOMPARE(g.Rows(), g.FixedRows() + 8);
        QCOMPARE(RowMtl(g, 1)->CKName, QStringLiteral("W1"));
        // A warehouse without movements leaves the grid without lines.
        QVERIFY(FillStockTakeGrid(Db(), a, QStringLiteral("W9"), g, &replaced).ok);
        QVERIFY(replaced);
        QCOMPARE(g.Rows(), g.FixedRows());
        QVERIFY(!GridHasGoodsLines(g));

        // Without the count columns nothing changes.
        grid::GridModel plain;
        plain.SetFixedRows(1);
        plain.SetCols(2);
        plain.SetColKey(1, QStringLiteral("Code"));
        plain.SetRows(2);
        plain.SetTextMatrix(1, 1, QStringLiteral("kept"));
        const Result r = FillStockTakeGrid(Db(), a, QStringLiteral("W1"), plain, &replaced);
        QVERIFY(!r.ok);
        QVERIFY(!replaced);
        QCOMPARE(plain.TextMatrix(1, 1), QStringLiteral("kept"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstAnlyStock t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anly_stock.moc"
