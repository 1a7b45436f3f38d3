/*
 * Turns formulas over named numbers into plain arithmetic and checks the result for clsCalc. Add
 * files a number under a name, PrepareExpr writes the numbers in place of the names, and Value
 * works out a formula, giving 0 when it cannot. Each data function feeds the slot of the same
 * name, one run per row. Every slot builds its own calculator, so their order does not matter;
 * only rt::Err() is shared, and the slots that read its number clear it first.
 */
#include "RtErrorCheck.h"
#include "core/Calc.h"
#include <QTest>

namespace {

// DJ 2.5, SL 4, A 3, N -2, BIG 1e20, TINY 1e-7, 单价 2.
clsCalc sample()
{
    // N brings in a sign, BIG and TINY numbers written with an exponent, 单价 a name outside ASCII.
    // The expected texts and results of the data rows below are worked out from these values.
    clsCalc c;
    c.Add(QStringLiteral("DJ"), 2.5);
    c.Add(QStringLiteral("SL"), 4);
    c.Add(QStringLiteral("A"), 3);
    c.Add(QStringLiteral("N"), -2);
    c.Add(QStringLiteral("BIG"), 1e20);
    c.Add(QStringLiteral("TINY"), 1e-7);
    c.Add(QStringLiteral("单价"), 2);
    return c;
}

} // namespace

class TstCalc : public QObject {
    Q_OBJECT

private slots:
    void newParmIsEmpty()
    {
        clsCalcParm p;
        QVERIFY(p.Key.isEmpty() && p.Code.isEmpty() && p.Name.isEmpty() && p.Func.isEmpty() && p.Format.isEmpty());
        QCOMPARE(p.Value, 0.0);
    }

    void addReplacesByNameAndMovesToEnd()
    {
        clsCalc c;
        c.Add(QStringLiteral("Qty"), 2);
        c.Add(QStringLiteral("Price"), 7);
        // The name matches Qty whatever its case, so the old entry goes and the new one joins at
        // the end: the order becomes Price, QTY, with the new spelling kept.
        c.Add(QStringLiteral("QTY"), 5);
        QCOMPARE(c.Count(), 2);
        QCOMPARE(c.NewEnum().back()->Name, QStringLiteral("QTY"));
        QCOMPARE(c.NewEnum().back()->Value, 5.0);
        QCOMPARE(c.NewEnum().front()->Name, QStringLiteral("Price"));
    }

    void lookupIsCaseInsensitive()
    {
        clsCalc c;
        c.Add(QStringLiteral("Qty"), 2);
        QCOMPARE(c.Item(QStringLiteral("qty"))->Value, 2.0);
        QVERIFY(c.Exist(QStringLiteral("qTY")));
        QVERIFY(!c.Exist(QStringLiteral("Qt")));
        // An unknown name raises an error here instead of giving back a null entry; Exist answers
        // the same question without one.
        QVERIFY_RT_ERROR(c.Item(QStringLiteral("Price")), rt::errInvalidCall);
    }

    void removeByKeyOrPosition()
    {
        clsCalc c;
        c.Add(QStringLiteral("Qty"), 2);
        c.Add(QStringLiteral("Price"), 3);
        QVERIFY_RT_ERROR(c.Remove(QStringLiteral("Qty")), rt::errInvalidCall); // a name is no key
        // Positions run from 1 to Count, so with two entries 0 and 3 lie just outside either end.
        // The refused calls leave both entries in place.
        QVERIFY_RT_ERROR(c.Remove(0), rt::errSubscript);
        QVERIFY_RT_ERROR(c.Remove(3), rt::errSubscript);
        QCOMPARE(c.Count(), 2);
        // The key is the name followed by k, matched in any case. Once Qty is gone, Price stands
        // at position 1.
        c.Remove(QStringLiteral("qtyk"));
        QCOMPARE(c.Count(), 1);
        QVERIFY(!c.Exist(QStringLiteral("Qty")));
        c.Remove(1);
        QCOMPARE(c.Count(), 0);
        c.Add(QStringLiteral("X"), 1);
        c.Clear();
        QCOMPARE(c.Count(), 0);
        QCOMPARE(c.Value(QStringLiteral("X+1")), 0.0); // X is gone, so the formula fails
    }

    void prepare_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("prepared");
        QTest::newRow("product") << "dj*sl" << "2.5*4";
        QTest::newRow("blank keeps name") << "SL + 1" << "SL + 1";
        // Only whole words are replaced: DJ within DJX and SL within SLA stay as they are.
        QTest::newRow("longer word") << "DJX*SLA" << "DJX*SLA";
        QTest::newRow("parentheses") << "(A)" << "(3)";
        // A negative value stands in parentheses, so that a sign before it
        // never makes two signs in a row.
        QTest::newRow("negative after operator") << "2*N" << "2*(-2)";
        QTest::newRow("minus before negative") << "-N*DJ" << "-(-2)*2.5";
        QTest::newRow("negative in parentheses") << "1-(-N)" << "1-(-(-2))";
        // TINY itself is positive, so it gets no parentheses; the minus inside its exponent does
        // not count as a sign.
        QTest::newRow("negative exponent form") << "-TINY" << "-1e-07";
        // Line breaks are taken out, unlike blanks, so SL still counts as standing right after the
        // operator.
        QTest::newRow("line breaks") << "DJ*\r\nSL" << "2.5*4";
        QTest::newRow("exponent form") << "BIG*TINY" << "1e+20*1e-07";
        QTest::newRow("chinese name") << "单价*SL" << "2*4";
        QTest::newRow("unmatched name stays") << "X*2" << "X*2";
    }
    void prepare()
    {
        QFETCH(QString, formula);
        QFETCH(QString, prepared);
        QCOMPARE(sample().PrepareExpr(formula), prepared);
    }

    void value_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected");
        QTest::newRow("product") << "dj*sl" << 10.0;
        QTest::newRow("precedence") << "1+2*3" << 7.0;
        QTest::newRow("parentheses") << "(DJ+A)*SL" << 22.0;
        // A holds 3, yet a formula of that single letter gives 0, while (A) gives 3 and a lone
        // digit its own value.
        QTest::newRow("one-letter name alone") << "A" << 0.0;
        QTest::newRow("lone operator") << "+" << 0.0;
        QTest::newRow("name in parentheses") << "(A)" << 3.0;
        QTest::newRow("lone digit") << "7" << 7.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << "   " << 0.0;
        QTest::newRow("negative value") << "2*N" << -4.0;
        QTest::newRow("line break") << "DJ*\nSL" << 10.0;
        QTest::newRow("exponent values") << "BIG*TINY" << 1e13;
        QTest::newRow("chinese name") << "单价*SL" << 8.0;
        // The blank keeps SL from being replaced, and the word left over makes the formula fail.
        // Blanks between plain numbers do no harm.
        QTest::newRow("blank beside name") << "SL + 1" << 0.0;
        QTest::newRow("unmatched name") << "X*2" << 0.0;
        QTest::newRow("division by zero") << "SL/0" << 0.0;
        QTest::newRow("syntax error") << "DJ*" << 0.0;
        QTest::newRow("unbalanced") << "(DJ*SL" << 0.0;
        // Any sign of a value: a minus before a negative value.
        QTest::newRow("minus before negative") << "-N*DJ" << 5.0;
        QTest::newRow("negative in parentheses") << "DJ*(-N)" << 5.0;
        // Becomes 1-(-(-2)), which is 1-2.
        QTest::newRow("minus minus negative") << "1-(-N)" << -1.0;
        QTest::newRow("minus negative") << "DJ-N" << 4.5;
        QTest::newRow("negative divided") << "SL/N" << -2.0;
        QTest::newRow("plus before negative") << "+N" << -2.0;
        QTest::newRow("blanks between numbers") << "1 + 2 * 3" << 7.0;
        QTest::newRow("exponent typed") << "1E3/4" << 250.0;
    }

    // Only numbers, the four operators, signs and parentheses are
    // evaluated; anything else is a formula that cannot be evaluated.
    void undocumentedGivesZero_data()
    {
        QTest::addColumn<QString>("formula");
        // Many of these would give something other than 0 if they were understood: sin(0)+1 would
        // be 1, and 1 2 read as one number would be 12. That is why 0 shows a refusal.
        for (const char* f : {"1,200", "DJ*1,5", "1?2:3", "SL>1?DJ:A", "2^3", "SL^2", "1<2", "SL>=4", "SL==4", "SL!=4",
                              "1&&1", "1||0", "!0", "SL=5", "sin(0)+1", "min(1,2)", "sum(1,2,3)", "_pi*2", "_e", "0x10",
                              "1;2", "2%3", "10#2", "1 2", "1..2", "1.2.3", "2E", "(1)(2)", "()", "1+"})
            QTest::newRow(f) << QString::fromUtf8(f);
    }
    void undocumentedGivesZero()
    {
        QFETCH(QString, formula);
        rt::Err().Clear();
        QCOMPARE(sample().Value(formula), 0.0);
        QCOMPARE(rt::Err().Number, 0);
    }
    void value()
    {
        QFETCH(QString, formula);
        QFETCH(double, expected);
        QCOMPARE(sample().Value(formula), expected);
    }

    void failureLeavesNoError()
    {
        rt::Err().Clear();
        QCOMPARE(sample().Value(QStringLiteral("1/0")), 0.0);
        QCOMPARE(rt::Err().Number, 0);
    }

    void valueTextReadsBack_data()
    {
        QTest::addColumn<double>("v");
        QTest::newRow("fraction") << 0.1;
        QTest::newRow("fifteen digits") << 123456789.123456;
        QTest::newRow("large") << 1.5e300;
        QTest::newRow("small") << -2.25e-12;
    }
    void valueTextReadsBack()
    {
        QFETCH(double, v);
        clsCalc c;
        c.Add(QStringLiteral("V"), v);
        // The value travels through the formula as text, so digits lost in writing it would show
        // here. The *1 is needed because a one-letter name alone gives 0.
        QCOMPARE(c.Value(QStringLiteral("V*1")), v);
    }

    void cloneIsIndependentCopy()
    {
        clsCalc c = sample();
        clsCalc copy = c.Clone();
        QCOMPARE(copy.Count(), c.Count());
        for (int i = 0; i < c.Count(); ++i) {
            QCOMPARE(copy.NewEnum()[size_t(i)]->Name, c.NewEnum()[size_t(i)]->Name);
            // The entries must be separate objects: with shared ones, the write through Item below
            // would change SL in the original too.
            QVERIFY(copy.NewEnum()[size_t(i)] != c.NewEnum()[size_t(i)]);
        }
        for (const char* f : {"dj*sl", "(A)", "2*N", "BIG*TINY"})
            QCOMPARE(copy.Value(QString::fromUtf8(f)), c.Value(QString::fromUtf8(f)));
        copy.Add(QStringLiteral("DJ"), 100);
        QCOMPARE(c.Value(QStringLiteral("DJ*SL")), 10.0);
        copy.Item(QStringLiteral("SL"))->Value = 1;
        QCOMPARE(c.Item(QStringLiteral("SL"))->Value, 4.0);
    }

    void emptyNameIsNoWord()
    {
        clsCalc c;
        // An empty name could match the gap between * and ( in the formula below and put a 5
        // there.
        c.Add(QString(), 5);
        c.Add(QStringLiteral("A"), 2);
        QCOMPARE(c.PrepareExpr(QStringLiteral("A*(A)")), QStringLiteral("2*(2)"));
        QCOMPARE(c.Value(QStringLiteral("A*(A)")), 4.0);
    }
};

QTEST_GUILESS_MAIN(TstCalc)
#include "tst_calc.moc"
