// Header values applied to every goods line of the bill form: the bill's
// discount (with the goods-group discount list of its discount type), the
// tax rate and the quantity factor, on a grid of lines with its totals, on
// account sets of both kinds; and the group discount list read entry by
// entry, whole names only.
#include "bills/order/LineUpdates.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "platform/grid/GridModel.h"
#include "../BillTestSupport.h"

#include <QCoreApplication>
#include <QTest>

using namespace billtest;

namespace {

struct Form {
    OrderContext ctx;
    grid::GridModel page, sum;
    OrderView view;
    QList<clsMtlPtr> lines;
    explicit Form(const QStringList& keys = {"Code", "Name", "Amount", "Agio", "Cess", "Price", "SumP"})
    {
        ctx.OrderType = 41;
        ctx.PropType = 1;
        ctx.grdPage = &page;
        ctx.grdSum = &sum;
        ctx.Order = std::make_shared<clsOrder>();
        ctx.Order->SetOrderType(41);
        page.SetCols(int(keys.size()) + 1);
        page.SetFixedCols(1);
        page.SetRows(1);
        page.SetFixedRows(1);
        sum.SetCols(int(keys.size()) + 1);
        sum.SetRows(1);
        for (int i = 0; i < keys.size(); ++i) {
            page.SetColKey(i + 1, keys[i]);
            sum.SetColKey(i + 1, keys[i]);
        }
    }
    void add(const QString& code, const QString& group, double amount, double price)
    {
        auto m = std::make_shared<clsMtl>();
        m->ID = 7;
        m->Code = code;
        m->Name = QStringLiteral("商品") + code;
        m->GroupName = group;
        m->SetAmount(amount);
        m->SetOriginPrice(price);
        m->SetAgio(1);
        m->IsSaved = true;
        const int row = page.Rows();
        page.SetRows(row + 1);
        UpdateMtlToGrid(page, m, row, true);
        lines << m;
    }
    QString cell(int i, const char* key) const { return page.TextMatrix(page.FixedRows() + i, page.ColIndex(QString::fromLatin1(key))); }
};

bool goods(const QString& code, int agioFlag)
{
    static int id = 8100;
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, AgioFlag) Values (?, ?, ?, ?, ?)"),
                {++id, code, QStringLiteral("商品") + code, QStringLiteral("个"), agioFlag});
}

} // namespace

class TestEventsLineUpdates : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    // Money to two decimals, as the demo account set keeps it.
    void initTestCase() { ParmSet().MoneyLen = 2; }
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The rate a line's group takes from the list.
    void groupDiscounts_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("list");
        QTest::addColumn<double>("agio");
        const QString list = QStringLiteral("食品饮料:0.9;饮料:0.8;礼盒:0.85;");
        QTest::newRow("whole name, not inside another") << "饮料" << list << 0.8;
        QTest::newRow("the longer name") << "食品饮料" << list << 0.9;
        QTest::newRow("last entry") << "礼盒" << list << 0.85;
        QTest::newRow("part of a name only") << "饮" << list << 0.95;
        QTest::newRow("group not named") << "服务" << list << 0.95;
        QTest::newRow("no group") << "" << list << 0.95;
        QTest::newRow("named without a rate") << "饮料" << "饮料;礼盒:0.7;" << 0.95;
        QTest::newRow("colon of the next entry not taken") << "饮料" << "饮料;礼盒:0.7;" << 0.95;
        QTest::newRow("last entry without its semicolon") << "礼盒" << "饮料;礼盒:0.7" << 0.7;
        QTest::newRow("empty rate") << "饮料" << "饮料:;" << 0.95;
        QTest::newRow("blanks around") << "饮料" << " 饮料 : 0.75 ;" << 0.75;
        QTest::newRow("empty list") << "饮料" << "" << 0.95;
    }
    void groupDiscounts()
    {
        QFETCH(QString, group);
        QFETCH(QString, list);
        QFETCH(double, agio);
        QCOMPARE(GroupAgio(group, 0.95, list), agio);
        OrderContext ctx;
        clsMtl m;
        m.GroupName = group;
        m.SetOriginPrice(10);
        UpdateMtlAgio(ctx, m, 0.95, list);
        QCOMPARE(m.Agio(), agio);
        QCOMPARE(m.CJPrice(), 10 * agio);
    }

    void byKey_data() { dbtest::AddKindRows(); }
    // Discount, tax and quantity factor over three lines: a discountable
    // goods of a listed group, one of no listed group, one that may not be
    // discounted although its group is listed.
    void byKey()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(goods(QStringLiteral("E1"), 1));
        QVERIFY(goods(QStringLiteral("E2"), 1));
        QVERIFY(goods(QStringLiteral("E3"), 0));
        Form f;
        f.add(QStringLiteral("E1"), QStringLiteral("饮料"), 2, 10);
        f.add(QStringLiteral("E2"), QStringLiteral("礼盒"), 1, 100);
        f.add(QStringLiteral("E3"), QStringLiteral("饮料"), 4, 5);
        f.ctx.Order->Remark = QStringLiteral("食品饮料:0.9;饮料:0.8;");

        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Agio"), 0.9);
        QCOMPARE(f.lines[0]->Agio(), 0.8);
        QCOMPARE(f.lines[1]->Agio(), 0.9);
        QCOMPARE(f.lines[2]->Agio(), 1.0);
        for (const clsMtlPtr& l : f.lines)
            QVERIFY(!l->IsSaved);
        QVERIFY(f.ctx.Changed);
        QCOMPARE(f.cell(0, "Agio"), QStringLiteral("0.8"));
        QCOMPARE(f.cell(0, "SumP"), QStringLiteral("16"));
        QCOMPARE(f.ctx.Order->TotalPrice, 16 + 90 + 20.0);
        QCOMPARE(f.ctx.Order->TotalSumHK, 20 + 100 + 20.0);

        // A discount of 0 is none: full price but for the listed group.
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("agio"), 0);
        QCOMPARE(f.lines[0]->Agio(), 0.8);
        QCOMPARE(f.lines[1]->Agio(), 1.0);
        QCOMPARE(f.lines[2]->Agio(), 1.0);
        QCOMPARE(f.ctx.Order->TotalPrice, 136.0);

        // Tax on every line, the price and totals with it.
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Cess"), 17);
        for (const clsMtlPtr& l : f.lines)
            QCOMPARE(l->Cess, 17.0);
        QCOMPARE(f.cell(1, "Cess"), QStringLiteral("17"));
        QCOMPARE(f.cell(1, "Price"), QStringLiteral("117"));
        QCOMPARE(f.ctx.Order->TotalPrice, 136 * 1.17);

        // The quantity factor twice: four times the quantity.
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Amount"), 2);
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Amount"), 2);
        QCOMPARE(f.lines[0]->Amount(), 8.0);
        QCOMPARE(f.lines[2]->Amount(), 16.0);
        QCOMPARE(f.cell(2, "Amount"), QStringLiteral("16"));
        QCOMPARE(f.ctx.Order->TotalPrice, 4 * 136 * 1.17);

        // A goods missing from the goods table may not be discounted.
        f.add(QStringLiteral("GONE"), QStringLiteral("礼盒"), 1, 10);
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Agio"), 0.5);
        QCOMPARE(f.lines[3]->Agio(), 1.0);
        QCOMPARE(f.lines[1]->Agio(), 0.5);
    }

    // A key without a column in the grid changes no line, no mark, no total;
    // fee lines are left alone but the totals follow.
    void noColumnNoChange()
    {
        Form f({"Code", "Amount", "Price"});
        f.add(QStringLiteral("E1"), QString(), 2, 10);
        f.ctx.Order->TotalPrice = -1;
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Cess"), 17);
        QCOMPARE(f.lines[0]->Cess, 0.0);
        QVERIFY(f.lines[0]->IsSaved);
        QVERIFY(!f.ctx.Changed);
        QCOMPARE(f.ctx.Order->TotalPrice, -1.0);

        f.ctx.PropType = 2;
        UpdateAllMtlByKey(f.ctx, f.view, QStringLiteral("Amount"), 3);
        QCOMPARE(f.lines[0]->Amount(), 2.0);
        QVERIFY(!f.ctx.Changed);
        QCOMPARE(f.ctx.Order->TotalPrice, 20.0);
    }
};

QTEST_GUILESS_MAIN(TestEventsLineUpdates)
#include "tst_bill_wide_line_updates.moc"
