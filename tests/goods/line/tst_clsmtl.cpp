// The goods line record: defaults, the price chain, units and their split,
// the sums, the stock-limit message, and arithmetic that fails.
#include "RtErrorCheck.h"
#include "TestSupport.h"
#include "goods/line/clsMtl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include <QTest>
#include <cmath>
#include <limits>
#include <functional>
#include <map>

namespace {

// The readings a case may check, by name.
double reading(clsMtl& m, const QString& name)
{
    // Built once, on the first call. The readers take a record they may change, since a getter can
    // write to it, and plain fields are wrapped like getters so that a case can name either.
    static const std::map<QString, std::function<double(clsMtl&)>> readers = {
        {"Amount", [](clsMtl& m) { return m.Amount(); }},
        {"OriginPrice", [](clsMtl& m) { return m.OriginPrice(); }},
        {"CJPrice", [](clsMtl& m) { return m.CJPrice(); }},
        {"Agio", [](clsMtl& m) { return m.Agio(); }},
        {"Price", [](clsMtl& m) { return m.Price(); }},
        {"AgioFlag", [](clsMtl& m) { return double(m.AgioFlag); }},
        {"UXS1", [](clsMtl& m) { return m.mdUXS1; }},
        {"UXS2", [](clsMtl& m) { return m.mdUXS2; }},
        {"UBAmount", [](clsMtl& m) { return m.UBAmount(); }},
        {"UAmount1", [](clsMtl& m) { return m.UAmount1(); }},
        {"UAmount2", [](clsMtl& m) { return m.UAmount2(); }},
        {"UPrice1", [](clsMtl& m) { return m.UPrice1(); }},
        {"PerJS", [](clsMtl& m) { return m.PerJS(); }},
        {"JS", [](clsMtl& m) { return m.JS; }},
        {"SumHK", [](clsMtl& m) { return m.SumHK(); }},
        {"SumP", [](clsMtl& m) { return m.SumP(); }},
        {"SumPEx", [](clsMtl& m) { return m.SumPEx(); }},
        {"SumJF", [](clsMtl& m) { return m.SumJF(); }},
        {"SumYH", [](clsMtl& m) { return m.SumYH(); }},
        {"SumDiffPrice", [](clsMtl& m) { return m.SumDiffPrice(); }},
        {"SumCess", [](clsMtl& m) { return m.SumCess(); }},
        {"SumLR", [](clsMtl& m) { return m.SumLR(); }},
        {"SumLRRate", [](clsMtl& m) { return m.SumLRRate(); }},
        {"SumCost", [](clsMtl& m) { return m.SumCost(); }},
    };
    const auto it = readers.find(name);
    // A name missing from the map ends the whole run, so a mistyped reading in a case cannot pass
    // unnoticed.
    if (it == readers.end())
        qFatal("no reading %s", qPrintable(name));
    return it->second(m);
}

// The tolerance is 1e-9 up to an expected size of 1 and grows with it beyond that: about 2e-7 for
// 203.4. A NaN reading compares false and so fails.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// One row of the arithmetic table: act prepares a new record, then the readings in expect are
// taken from that same record.
struct Case {
    const char* name;
    std::function<void(clsMtl&)> act;
    // Readings in order (a reading can change the record: PerJS turns JS 0 into 1).
    QList<QPair<QString, double>> expect;
};

// Coefficients 6 and 24 from a unit text.
void sixAndTwentyFour(clsMtl& m) { m.SetFZUnit(QStringLiteral("瓶,盒,箱=6=24")); }

} // namespace

// Every slot builds its own records, so the slots do not depend on each other. A slot whose name
// ends in _data supplies the rows for the slot of the same name, which Qt Test runs once per row.
class TstClsMtl : public QObject {
    Q_OBJECT

private slots:
    // The record's arithmetic, one case per line: what is done to a new
    // record, then what it reads.
    void arithmetic()
    {
        const QList<Case> cases = {
            {"new record", [](clsMtl&) {},
             {{"Agio", 1}, {"OriginPrice", 0}, {"CJPrice", 0}, {"Price", 0}, {"AgioFlag", 1}, {"SumP", 0}}},
            {"list price then discount, tax and quantity",
             [](clsMtl& m) {
                 // 100 * 0.9 = 90, with 13 % tax 101.7, times 2 is 203.4. The tax share is 203.4 -
                 // 180 = 23.4; SumHK stays at list price, 200, so SumYH is 200 - 203.4 = -3.4.
                 m.SetOriginPrice(100);
                 m.SetAgio(0.9);
                 m.Cess = 13;
                 m.SetAmount(2);
             },
             {{"CJPrice", 90}, {"Price", 101.7}, {"SumP", 203.4}, {"SumCess", 23.4}, {"SumHK", 200}, {"SumYH", -3.4}}},
            {"discount 0 counts as 1 but sums to 0",
             [](clsMtl& m) {
                 // The stored discount stays 0. The deal price treats it as factor 1 and becomes
                 // 100, while SumP still comes out as 0 beside a SumHK of 300.
                 m.SetAgio(0);
                 m.SetOriginPrice(100);
                 m.SetAmount(3);
             },
             {{"CJPrice", 100}, {"Agio", 0}, {"SumP", 0}, {"SumHK", 300}}},
            {"deal price against a list price changes the discount",
             [](clsMtl& m) {
                 // With a list price present, the discount gives way: 80 / 100 = 0.8.
                 m.SetOriginPrice(100);
                 m.SetCJPrice(80);
             },
             {{"Agio", 0.8}, {"OriginPrice", 100}}},
            {"deal price without a list price sets it through the discount",
             [](clsMtl& m) {
                 // With no list price, the discount is kept and the list price is worked back from
                 // it: 80 / 0.8 = 100.
                 m.SetAgio(0.8);
                 m.SetCJPrice(80);
             },
             {{"OriginPrice", 100}, {"Agio", 0.8}}},
            {"deal price without list price or discount",
             [](clsMtl& m) {
                 // A discount of 0 cannot be divided by, so the list price takes the deal price as
                 // it is.
                 m.SetAgio(0);
                 m.SetCJPrice(80);
             },
             {{"OriginPrice", 80}, {"Agio", 0}}},
            {"deal price 0 clears the list price, keeps the discount",
             [](clsMtl& m) {
                 // Zero is a case of its own: dividing 0 by the list price would have wiped out
                 // the discount of 0.8.
                 m.SetOriginPrice(100);
                 m.SetAgio(0.8);
                 m.SetCJPrice(0);
             },
             {{"OriginPrice", 0}, {"Agio", 0.8}, {"CJPrice", 0}}},
            {"tax-inclusive price only while the deal price is 0",
             [](clsMtl& m) {
                 // 113 / 1.13 = 100 is taken. The second call finds a deal price already set and
                 // is ignored, so Price still reads 113.
                 m.Cess = 13;
                 m.SetPrice(113);
                 m.SetPrice(226);
             },
             {{"CJPrice", 100}, {"Price", 113}}},
            {"UpdatePrice always",
             [](clsMtl& m) {
                 // Unlike a second SetPrice, this replaces the deal price already there: 226 /
                 // 1.13 = 200.
                 m.Cess = 13;
                 m.SetPrice(113);
                 m.UpdatePrice(226);
             },
             {{"CJPrice", 200}, {"Price", 226}}},
            {"unit text gives both coefficients", sixAndTwentyFour, {{"UXS1", 6}, {"UXS2", 24}}},
            {"a shorter unit text keeps the second coefficient",
             [](clsMtl& m) {
                 // The new text carries one number, so only the first coefficient moves, from 6 to
                 // 12; the 24 is left from the earlier text.
                 sixAndTwentyFour(m);
                 m.SetFZUnit(QStringLiteral("瓶,打=12"));
             },
             {{"UXS1", 12}, {"UXS2", 24}}},
            {"an empty unit text changes nothing",
             [](clsMtl& m) {
                 sixAndTwentyFour(m);
                 m.SetFZUnit(QString());
             },
             {{"UXS1", 6}, {"UXS2", 24}}},
            {"unit fields read by their leading number",
             [](clsMtl& m) { m.SetFZUnit(QStringLiteral("x= 6盒=abc=99")); }, {{"UXS1", 6}, {"UXS2", 0}}},
            {"base quantity from the parts",
             [](clsMtl& m) {
                 // 2 * 6 + 3 + 1 * 24 = 39. The base quantity follows from the part setters alone,
                 // without a call to SetAmount.
                 sixAndTwentyFour(m);
                 m.SetUAmount1(2);
                 m.SetUBAmount(3);
                 m.SetUAmount2(1);
             },
             {{"Amount", 39}, {"UAmount1", 2}, {"UBAmount", 3}, {"UAmount2", 1}}},
            {"parts without a unit text leave the base quantity",
             [](clsMtl& m) {
                 // The coefficients are put straight into the fields, so the unit text stays
                 // empty. The parts that would make 39 then leave the quantity at 5.
                 m.mdUXS1 = 6;
                 m.mdUXS2 = 24;
                 m.SetAmount(5);
                 m.SetUAmount1(2);
                 m.SetUBAmount(3);
                 m.SetUAmount2(1);
             },
             {{"Amount", 5}}},
            {"split 30",
             [](clsMtl& m) {
                 // The larger unit is split off first: 30 - 24 leaves 6, which is one unit of 6
                 // and nothing over.
                 sixAndTwentyFour(m);
                 m.SetAmount(30);
                 m.CalcFJAmount();
             },
             {{"UAmount2", 1}, {"UAmount1", 1}, {"UBAmount", 0}}},
            {"split 48 counts the remainder once",
             [](clsMtl& m) {
                 // 48 is exactly two units of 24. The remainder 0 is what goes on to the unit of
                 // 6, so the same pieces do not turn up again as eights of 6.
                 sixAndTwentyFour(m);
                 m.SetAmount(48);
                 m.CalcFJAmount();
             },
             {{"UAmount2", 2}, {"UAmount1", 0}, {"UBAmount", 0}}},
            {"split 53",
             [](clsMtl& m) {
                 // 53 - 48 leaves 5, too few for a unit of 6, so all 5 stay in the base part.
                 sixAndTwentyFour(m);
                 m.SetAmount(53);
                 m.CalcFJAmount();
             },
             {{"UAmount2", 2}, {"UAmount1", 0}, {"UBAmount", 5}}},
            {"split -30",
             [](clsMtl& m) {
                 // Every part carries the sign of the quantity: -30 is -24 and -6, not -48 and 18.
                 sixAndTwentyFour(m);
                 m.SetAmount(-30);
                 m.CalcFJAmount();
             },
             {{"UAmount2", -1}, {"UAmount1", -1}, {"UBAmount", 0}}},
            {"split 25.5 rounds for the remainders only",
             [](clsMtl& m) {
                 // The remainder is taken from the rounded 26, which leaves 2 over 24, but the
                 // unit-2 part is worked out from the unrounded 25.5. It is therefore a fraction,
                 // about 0.979, and the quantity itself is not rounded.
                 sixAndTwentyFour(m);
                 m.SetAmount(25.5);
                 m.CalcFJAmount();
             },
             {{"UAmount2", (25.5 - 2) / 24}, {"UAmount1", 0}, {"UBAmount", 2}, {"Amount", 25.5}}},
            {"split without coefficients keeps the unit parts",
             [](clsMtl& m) {
                 // Both coefficients are 0, so the whole rounded quantity goes to the base part. A
                 // half goes to the even neighbour: 6.5 gives 6.
                 m.SetUAmount1(7);
                 m.SetUAmount2(9);
                 m.SetAmount(6.5);
                 m.CalcFJAmount();
             },
             {{"UBAmount", 6}, {"UAmount1", 7}, {"UAmount2", 9}}},
            {"split with the first coefficient only",
             [](clsMtl& m) {
                 // 7.5 rounds to 8, one unit of 6 and 2 over. The second coefficient is 0, so the
                 // unit-2 part keeps the 9 set before.
                 m.mdUXS1 = 6;
                 m.SetUAmount2(9);
                 m.SetAmount(7.5);
                 m.CalcFJAmount();
             },
             {{"UBAmount", 2}, {"UAmount1", 1}, {"UAmount2", 9}}},
            {"unit-1 price sets the deal price",
             [](clsMtl& m) {
                 // 60 / 6 = 10 per base unit; with no list price yet and discount 1, the list
                 // price becomes 10 as well.
                 sixAndTwentyFour(m);
                 m.SetUPrice1(60);
             },
             {{"CJPrice", 10}, {"UPrice1", 60}, {"OriginPrice", 10}}},
            {"unit-1 price without a coefficient changes nothing",
             [](clsMtl& m) {
                 // With both coefficients 0 there is nothing to divide by: the deal price stays 5,
                 // and the unit-1 price reads 0, not the 60 that was passed.
                 m.SetCJPrice(5);
                 m.SetUPrice1(60);
                 m.SetUPrice2(60);
             },
             {{"CJPrice", 5}, {"UPrice1", 0}}},
            {"unit-2 price sets the deal price",
             [](clsMtl& m) {
                 // 240 / 24 = 10 per base unit, from which the unit-1 price follows as 10 * 6 =
                 // 60.
                 sixAndTwentyFour(m);
                 m.SetUPrice2(240);
             },
             {{"CJPrice", 10}, {"UPrice1", 60}}},
            {"fees count no pieces",
             [](clsMtl& m) {
                 // For this type, reading PerJS gives 0 and leaves JS at 0, where the next case
                 // sees it turned into 1.
                 m.MtlType = 7;
                 m.SetAmount(10);
             },
             {{"PerJS", 0}, {"JS", 0}}},
            {"JS 0 becomes 1 when read", [](clsMtl& m) { m.SetAmount(10); }, {{"JS", 0}, {"PerJS", 10}, {"JS", 1}}},
            {"quantity per JS",
             [](clsMtl& m) {
                 m.SetAmount(10);
                 m.JS = 4;
             },
             {{"PerJS", 2.5}}},
            {"profit rate without a cost", [](clsMtl& m) { m.SetCJPrice(12); }, {{"SumLRRate", 0}}},
            {"profit, rate, cost, points, extras and price difference",
             [](clsMtl& m) {
                 // Profit per piece is 12 - 10 = 2, so the rate is 20 % of cost and the sum over 3
                 // pieces is 6. SumPEx adds the three extras to SumP once, not per piece: 36 + 7 =
                 // 43. The price difference is (15 - 12) * 3 = 9.
                 m.SetCJPrice(12);
                 m.CostPrice = 10;
                 m.SetAmount(3);
                 m.JF = 0.5;
                 m.CusVal1 = 1;
                 m.CusVal2 = 2;
                 m.CusVal3 = 4;
                 m.PriceNew = 15;
             },
             {{"SumLRRate", 20},
              {"SumLR", 6},
              {"SumCost", 30},
              {"SumJF", 1.5},
              {"SumP", 36},
              {"SumPEx", 43},
              {"SumDiffPrice", 9}}},
            {"an amount gives the quantity at the tax-inclusive price",
             [](clsMtl& m) {
                 // The price with tax is 8 * 1.25 = 10, so 50 gives a quantity of 5 in place of
                 // the 1 set before.
                 m.Cess = 25;
                 m.SetCJPrice(8);
                 m.SetAmount(1);
                 m.UpdateSumP(50);
             },
             {{"Amount", 5}}},
            {"an amount without a price changes nothing",
             [](clsMtl& m) {
                 // The price is 0, so the amount cannot be divided by it and the quantity 4 stays.
                 m.SetAmount(4);
                 m.UpdateSumP(50);
             },
             {{"Amount", 4}}},
        };
        // A new record for each case keeps one case from leaking into the next. The first wrong
        // reading leaves the slot, so later cases are not run then.
        for (const Case& c : cases) {
            clsMtl m;
            c.act(m);
            for (const auto& [name, want] : c.expect) {
                const double got = reading(m, name);
                QVERIFY2(near(got, want), qPrintable(QStringLiteral("%1: %2 is %3, expected %4")
                                                         .arg(QString::fromUtf8(c.name), name, rt::NumText(got), rt::NumText(want))));
            }
        }
    }

    // Creation: the moment and the day as texts the system reads as dates.
    void creationDates()
    {
        // The clock has to be fixed before the record is made, since the record takes its dates at
        // construction.
        testsupport::FixedClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 20, 30)));
        clsMtl m;
        QCOMPARE(m.XFDate, QStringLiteral("2025-03-04 10:20:30"));
        QCOMPARE(m.XQDate, QStringLiteral("2025-03-04"));
        QVERIFY(rt::IsDate(m.XFDate));
        QVERIFY(m.FZUnit().isEmpty());
        QVERIFY(!m.mColGCL && !m.mColGCLSum && !m.mColPiHao);
    }

    void warnMessages_data()
    {
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("message");
        // A limit of 0 means no limit.
        QTest::addColumn<int>("flag"); // KCFlag after, starting from 5
        // Above the upper limit the message names the excess, 120 - 100 = 20.
        QTest::newRow("above the upper limit") << 100.0 << 0.0 << 120.0 << QStringLiteral("商品[A1]在仓库 [总仓]中上限是100新库存将超过20") << 1;
        // 120.5 breaks both limits; the upper one wins and only its message is given.
        QTest::newRow("above upper, below lower: upper only") << 100.0 << 200.0 << 120.5 << QStringLiteral("商品[A1]在仓库 [总仓]中上限是100新库存将超过20.5") << 1;
        // Below the lower limit the message names the stock itself, 4, and not the 6 that are
        // short.
        QTest::newRow("below the lower limit") << 0.0 << 10.0 << 4.0 << QStringLiteral("商品[A1]在仓库 [总仓]中下限是10新库存量4") << -1;
        QTest::newRow("negative stock under a lower limit") << 50.0 << 10.0 << -2.5 << QStringLiteral("商品[A1]在仓库 [总仓]中下限是10新库存量-2.5") << -1;
        // Reaching a limit exactly is no breach: no message, and the flag is left as it was.
        QTest::newRow("at the upper limit") << 100.0 << 0.0 << 100.0 << QString() << 5;
        QTest::newRow("at the lower limit") << 0.0 << 10.0 << 10.0 << QString() << 5;
        QTest::newRow("no limits") << 0.0 << 0.0 << -7.0 << QString() << 5;
    }
    void warnMessages()
    {
        QFETCH(double, up);
        QFETCH(double, down);
        QFETCH(double, stock);
        QFETCH(QString, message);
        QFETCH(int, flag);
        clsMtl m;
        m.Code = QStringLiteral("A1");
        m.UpAmount = up;
        m.DownAmount = down;
        m.CurCkSumAmount = stock;
        // A start value that no warning sets, so that an untouched flag can be told from one reset
        // to 0.
        m.KCFlag = 5;
        QCOMPARE(m.GetWarnMsg(QStringLiteral("总仓")), message);
        QCOMPARE(m.KCFlag, flag);
    }

    void cellTextAndColourSizeKey()
    {
        clsMtl m;
        m.Code = QStringLiteral("A1");
        m.Name = QStringLiteral("螺钉");
        m.SalePrice = 12.5;
        QCOMPARE(m.GetCellText(), QStringLiteral("A1\r\n螺钉\r\n价格:12.5"));
        clsMtlSL sl;
        QCOMPARE(sl.Key(), QStringLiteral("0_0"));
        sl.ColorID = 3;
        sl.SizeID = 12;
        // Colour comes first, then size; swapped, the key would read 12_3.
        QCOMPARE(sl.Key(), QStringLiteral("3_12"));
    }

    // Failures raise to the caller; what was assigned before stays.
    void failuresRaiseAndKeepEarlierFields()
    {
        {   // a tax rate of -100 divides by zero; the deal price stays
            // The tax factor is 1 + -100 / 100 = 0, and taking the tax out of a price divides by
            // it.
            clsMtl m;
            m.Cess = -100;
            QVERIFY_RT_ERROR(m.SetPrice(50), rt::errDivByZero);
            QCOMPARE(m.CJPrice(), 0.0);
            m.SetCJPrice(7);
            QVERIFY_RT_ERROR(m.UpdatePrice(50), rt::errDivByZero);
            QCOMPARE(m.CJPrice(), 7.0);
            // Putting the tax on only multiplies by the factor, 7 * 0, so reading the price does
            // not fail.
            QCOMPARE(m.Price(), 0.0);
        }
        {   // a second coefficient that rounds to 0
            clsMtl m;
            // Not 0 as stored, but 0 once rounded for the remainder. The failure comes before any
            // part is assigned, so the base part keeps its 9.
            m.mdUXS2 = 0.3;
            m.SetUBAmount(9);
            m.SetAmount(10);
            QVERIFY_RT_ERROR(m.CalcFJAmount(), rt::errDivByZero);
            QCOMPARE(m.UBAmount(), 9.0);
        }
        {   // the first coefficient rounds to 0: the unit-2 part is already split
            clsMtl m;
            m.mdUXS2 = 24;
            // 53 is first split by 24, which stores 2 in the unit-2 part. Only then does -0.4
            // round to 0 and fail, before the base part is written.
            m.mdUXS1 = -0.4;
            m.SetUBAmount(9);
            m.SetAmount(53);
            QVERIFY_RT_ERROR(m.CalcFJAmount(), rt::errDivByZero);
            QCOMPARE(m.UAmount2(), 2.0);
            QCOMPARE(m.UBAmount(), 9.0);
        }
        {   // quantities and coefficients beyond 32 bits overflow
            clsMtl m;
            // 3e9 is above 2147483647, the largest 32-bit signed value. It fails with no
            // coefficient set, so the quantity alone is enough; the second try has a small
            // quantity and a coefficient that is too large.
            m.SetAmount(3e9);
            QVERIFY_RT_ERROR(m.CalcFJAmount(), rt::errOverflow);
            m.SetAmount(10);
            m.mdUXS2 = 5e9;
            QVERIFY_RT_ERROR(m.CalcFJAmount(), rt::errOverflow);
        }
        {   // no infinity comes out of a price or a sum
            clsMtl m;
            // Near the top of a double, about 1.8e308: the value itself fits, but doubling it
            // through 100 % tax does not, nor does multiplying it by 1e10.
            m.SetCJPrice(1e308);
            m.Cess = 100;
            QVERIFY_RT_ERROR(m.Price(), rt::errOverflow);
            m.Cess = 0;
            m.SetAmount(1e10);
            QVERIFY_RT_ERROR(m.SumP(), rt::errOverflow);
            QVERIFY_RT_ERROR(m.SumCess(), rt::errOverflow);
            // The list price must be in place before the discount is raised, as it is the product
            // 1e308 * 10 that overflows.
            QVERIFY_RT_ERROR(m.SetOriginPrice(1e308), 0); // factor 1: no overflow
            QVERIFY_RT_ERROR(m.SetAgio(10), rt::errOverflow);
            QCOMPARE(m.Agio(), 10.0); // assigned before the failing product
        }
    }

    // A deal price that is no number is refused before it is taken: the
    // record keeps its prices and discount.
    void dealPriceNotANumber_data()
    {
        QTest::addColumn<double>("price");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }
    void dealPriceNotANumber()
    {
        QFETCH(double, price);
        // Both ways of taking a deal price are tried: with list price 0 it would set the list
        // price, with 10 it would change the discount. The deal price to be kept is 0 in the first
        // case and 8 in the second.
        for (double origin : {0.0, 10.0}) {
            clsMtl m;
            m.SetOriginPrice(origin);
            m.SetAgio(0.8);
            const double cj = m.CJPrice();
            QVERIFY_RT_ERROR(m.SetCJPrice(price), rt::errOverflow);
            QCOMPARE(m.CJPrice(), cj);
            QCOMPARE(m.OriginPrice(), origin);
            QCOMPARE(m.Agio(), 0.8);
            QVERIFY_RT_ERROR(m.UpdatePrice(price), rt::errOverflow);
            QCOMPARE(m.CJPrice(), cj);
        }
    }
};

// The record needs no window system, so the main function made here runs without a GUI
// application. The moc include after it is required because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TstClsMtl)
#include "tst_clsmtl.moc"
