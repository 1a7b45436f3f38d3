// Formulas of the report sheet and the texts cells show.
#include "platform/report/Formula.h"
#include "platform/report/Sheet.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

using namespace report;

// Runs formulas through two paths: EvaluateFormula with a hand-made FormulaContext, and
// DisplayText on a Sheet that works out its own cells. Failures in both are expected as the text
// #错误 in place of a value. The later tests cover how a value is turned into text under a number
// style, and how references inside formula text are rewritten when rows or columns are inserted or
// deleted. Tests with a _data partner run once per row it adds, and each test builds its own
// sheet, so their order does not matter.
Q_DECLARE_METATYPE(report::CellStyle)

class TestFormula : public QObject {
    Q_OBJECT
private slots:
    void formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("shown");
        // A1..A4 hold 10, 20, "abc", "1,000.5"; the formula sits in C6.
        QTest::newRow("sum of a range") << "=Sum(A1:A2)" << "30";
        // 10 + 20 + 0 + 1000.5: "abc" adds nothing, and "1,000.5" counts because the cell callback
        // strips the comma.
        QTest::newRow("texts count as their number") << "=Sum(A1:A4)" << "1030.5";
        // Function names match in lower case, and the full-width comma typed with a Chinese
        // keyboard separates arguments like the plain one.
        QTest::newRow("sum of values") << "=sum(1, 2，3)" << "6";
        // The formula is in row 6, so A0 means A5 and the range is A1:A5. The empty A5 adds
        // nothing.
        QTest::newRow("row 0 is the row above") << "=Sum(A1:A0)" << "1030.5";
        QTest::newRow("reversed range") << "=Sum(A2:A1)" << "30";
        // 20 + 5 - 2, so * and / bind tighter than + and -.
        QTest::newRow("arithmetic") << "=A1*2+A2/4-(1+1)" << "23";
        QTest::newRow("unary minus") << "=-A1+-2" << "-12";
        QTest::newRow("concatenation") << "=A1&\"-\"&A3" << "10-abc";
        // The two blanks before 共 are inside the quotes and must survive; the blank after & is
        // outside and is dropped.
        QTest::newRow("page text") << "=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\"" << "第2页  共5页";
        // The second argument 0 asks for this page only and 1 for everything up to here. The @ is
        // gone by the time the callback sees the name, otherwise it would answer -1.
        QTest::newRow("page subtotal") << "=FieldPageCount(\"@SumP\"，0)" << "7.5";
        QTest::newRow("running subtotal") << "=FieldPageCount(\"@SumP\", 1)" << "20";
        QTest::newRow("now") << "=Now()" << "2026-12-19 08:30:05";
        QTest::newRow("field") << "=@Qty*2" << "8";
        QTest::newRow("main field") << "=\"No.\"&@main.Code" << "No.M1";
        QTest::newRow("quotes in text") << "=\"say \"\"hi\"\"\"" << "say \"hi\"";
        // B9 lies below the eight rows of the sheet. The callback answers an invalid QVariant,
        // which counts as 0.
        QTest::newRow("empty cell is 0") << "=B9+1" << "1";
        QTest::newRow("reference to a formula") << "=B1+1" << "31";
        QTest::newRow("unknown function") << "=Avg(A1:A2)" << "#错误";
        // Division by zero is an error of the formula, not an infinity to be printed.
        QTest::newRow("division by zero") << "=A1/0" << "#错误";
        QTest::newRow("unclosed") << "=Sum(A1:A2" << "#错误";
        QTest::newRow("trailing junk") << "=1 2" << "#错误";
        QTest::newRow("bare name") << "=Qty" << "#错误";
        // C5:C7 contains the formula's own cell C6. Inside a range that cell is left out, so the
        // two empty neighbours give 0 rather than an error.
        QTest::newRow("self in range skipped") << "=Sum(C5:C7)" << "0";
        QTest::newRow("brackets nested as deep as a template goes")
            << QStringLiteral("=") + QString(60, QLatin1Char('(')) + QStringLiteral("1+1") + QString(60, QLatin1Char(')'))
            << "2";
        QTest::newRow("brackets nested without end") << QStringLiteral("=") + QString(200000, QLatin1Char('(')) << "#错误";
        // An even number of signs would come to 1 if followed to the end, so the error shows that
        // nesting is limited for signs as well as for brackets.
        QTest::newRow("signs without end") << QStringLiteral("=") + QString(200000, QLatin1Char('-')) + QStringLiteral("1")
                                           << "#错误";
    }
    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(QString, shown);
        Sheet s(8, 3);
        s.SetCellText(1, 1, QStringLiteral("10"));
        s.SetCellText(2, 1, QStringLiteral("20"));
        s.SetCellText(3, 1, QStringLiteral("abc"));
        s.SetCellText(4, 1, QStringLiteral("1,000.5"));
        s.SetCellText(1, 2, QStringLiteral("=Sum(A1:A2)"));
        s.SetCellText(6, 3, formula);
        FormulaContext ctx;
        ctx.page = 2;
        ctx.maxPage = 5;
        ctx.now = QDateTime(QDate(2026, 12, 19), QTime(8, 30, 5));
        // Main fields and line fields come through one callback, told apart by the flag. An
        // unknown name gives an invalid QVariant.
        ctx.field = [](const QString& f, bool main) -> QVariant {
            if (main && f == QLatin1String("Code"))
                return QStringLiteral("M1");
            if (!main && f.compare(QLatin1String("qty"), Qt::CaseInsensitive) == 0)
                return 4;
            return {};
        };
        // Any other field name gives -1, so a wrongly passed name shows up in the result.
        ctx.pageFieldSum = [](const QString& f, bool upToHere) { return f == QLatin1String("SumP") ? (upToHere ? 20.0 : 7.5) : -1.0; };
        // The position gives row 0 its meaning and lets a range skip the formula's own cell; it
        // has to match where SetCellText put the formula.
        ctx.row = 6;
        ctx.col = 3;
        // The sheet only stores texts here. B1 is answered as 30 directly, because this callback
        // does not evaluate formulas.
        ctx.cell = [&](int r, int c) -> QVariant {
            if (r == 1 && c == 2)
                return 30.0;
            if (s.CellText(r, c).isEmpty())
                return {};
            bool ok = false;
            const double v = QString(s.CellText(r, c)).remove(QLatin1Char(',')).toDouble(&ok);
            return ok ? QVariant(v) : QVariant(s.CellText(r, c));
        };
        QCOMPARE(FormatValue(EvaluateFormula(formula, ctx), CellStyle{}), shown);
    }

    void sheetEvaluatesItsOwnCells()
    {
        Sheet s(4, 2);
        s.SetCellText(1, 1, QStringLiteral("2"));
        s.SetCellText(2, 1, QStringLiteral("=A1*3"));
        s.SetCellText(3, 1, QStringLiteral("=Sum(A1:A2)"));
        s.SetCellText(4, 1, QStringLiteral("=A4+1"));      // refers to itself
        s.SetCellValue(1, 2, QStringLiteral("=A1"));       // a value is never a formula
        // A2 is 2*3 = 6, so the sum is 2 + 6 = 8, with A2 worked out on the way.
        QCOMPARE(DisplayText(s, 3, 1), QStringLiteral("8"));
        QCOMPARE(DisplayText(s, 4, 1), QStringLiteral("#错误"));
        QCOMPARE(DisplayText(s, 1, 2), QStringLiteral("=A1"));
        QVERIFY(!s.IsFormula(1, 2));
        QVERIFY(s.IsFormula(2, 1));
        // A range far beyond the sheet ends with the sheet (and at once).
        s.SetCellText(4, 2, QStringLiteral("=Sum(A1:ZZZ99999999)"));
        QElapsedTimer clock;
        clock.start();
        // A4 is in the range and still refers to itself, and its error carries over into the sum.
        QCOMPARE(DisplayText(s, 4, 2), QStringLiteral("#错误"));
        s.SetCellText(4, 1, QString());
        // With A4 cleared the sum is 2 + 6 + 8 = 16. B1 is the text "=A1" and adds nothing, and B4
        // skips itself.
        QCOMPARE(DisplayText(s, 4, 2), QStringLiteral("16"));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // A lower-case name with a blank before the bracket is still a call, while the same name
        // inside quotes is only text.
        QVERIFY(UsesPageFunctions(QStringLiteral("=\"x\"&page ()")));
        QVERIFY(!UsesPageFunctions(QStringLiteral("=\"Page()\"&A1")));
    }

    // Cells named many times are worked out once per shown cell: a formula
    // naming itself several times, or a chain of cells each naming the next
    // twice, shows at once (they ran for hours before).
    void manyReferencesShowAtOnce_data()
    {
        QTest::addColumn<int>("chain");   // cells B1…Bn, each "=B(i+1)+B(i+1)", the last "1"
        QTest::addColumn<QString>("selfFormula");
        QTest::addColumn<QString>("shown"); // B1
        QTest::newRow("itself twice") << 0 << QStringLiteral("=A1+\nA1+A1") << QString();
        // A range would skip A1, but the last term names it directly, which makes the whole
        // formula an error.
        QTest::newRow("itself in a range") << 0 << QStringLiteral("=Sum(A1:A3)+Sum(A1:A3)+A1") << QString();
        // B40 is 1 and each cell above doubles it, so B1 is 2 to the power 39. Without remembered
        // results this would take as many evaluations.
        QTest::newRow("chain of 40") << 40 << QStringLiteral("=B1") << QStringLiteral("549755813888");
        // The limit on references that lead to references lies between 40 and 70 cells; beyond it
        // the error text is shown.
        QTest::newRow("chain past the depth") << 70 << QStringLiteral("=B1") << QStringLiteral("#错误");
    }
    void manyReferencesShowAtOnce()
    {
        QFETCH(int, chain);
        QFETCH(QString, selfFormula);
        QFETCH(QString, shown);
        // At least three rows, so that A1:A3 lies inside the sheet when there is no chain.
        Sheet s(std::max(chain, 3), 2);
        s.SetCellText(1, 1, selfFormula);
        for (int i = 1; i < chain; ++i)
            s.SetCellText(i, 2, QStringLiteral("=B%1+B%1").arg(i + 1));
        if (chain > 0)
            s.SetCellText(chain, 2, QStringLiteral("1"));
        QElapsedTimer clock;
        clock.start();
        const QString a1 = DisplayText(s, 1, 1);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // The rows without a chain leave "shown" empty, since the expected error is fixed here.
        if (chain == 0)
            QCOMPARE(a1, QStringLiteral("#错误"));
        else
            QCOMPARE(DisplayText(s, 1, 2), shown);
        // The clock was not restarted, so both displays together must stay under two seconds.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void numberStyles_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        // The general style ignores the decimals: 0 is given and .5 is still shown.
        QTest::newRow("general number") << QVariant(1234.5) << int(nsGeneral) << 0 << "1234.5";
        QTest::newRow("plain 2") << QVariant(1234.5) << int(nsNumber) << 2 << "1234.50";
        // Rounding half to even would give 2 here.
        QTest::newRow("plain 0 rounds half away") << QVariant(2.5) << int(nsNumber) << 0 << "3";
        QTest::newRow("thousands") << QVariant(1234567.891) << int(nsThousands) << 2 << "1,234,567.89";
        QTest::newRow("negative thousands") << QVariant(-1234.5) << int(nsThousands) << 1 << "-1,234.5";
        QTest::newRow("percent") << QVariant(0.125) << int(nsPercent) << 2 << "12.50%";
        QTest::newRow("percent 0") << QVariant(0.5) << int(nsPercent) << 0 << "50%";
        QTest::newRow("text style keeps the text") << QVariant(QStringLiteral("0012")) << int(nsText) << 2 << "0012";
        // Text that reads as a number is formatted as one under a number style; the text style
        // above keeps its leading zeros.
        QTest::newRow("number text under a number style") << QVariant(QStringLiteral("12")) << int(nsNumber) << 1 << "12.0";
        QTest::newRow("text under a number style") << QVariant(QStringLiteral("abc")) << int(nsThousands) << 2 << "abc";
        QTest::newRow("integer") << QVariant(42) << int(nsGeneral) << 0 << "42";
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0))) << int(nsGeneral) << 0 << "2026-01-02";
        QTest::newRow("date with its time") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(5, 46, 39))) << int(nsGeneral) << 0
                                            << "2026-01-02";
        QTest::newRow("date under text style") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(5, 46, 39))) << int(nsText) << 0
                                               << "2026-01-02";
        // A missing value stays blank instead of turning into 0.00.
        QTest::newRow("null") << QVariant() << int(nsNumber) << 2 << "";
    }
    void numberStyles()
    {
        QFETCH(QVariant, value);
        QFETCH(int, style);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        CellStyle st;
        st.numberStyle = style;
        st.decimals = decimals;
        QCOMPARE(FormatValue(value, st), shown);
    }

    void referencesFollowInsertsAndDeletes()
    {
        Sheet s(6, 3);
        // Only real cell references may be rewritten. The quoted "A2" and the field @B2 look like
        // references but must stay, and C0 has no fixed row to shift.
        s.SetCellText(6, 1, QStringLiteral("=Sum(A2:A5)&\"A2\"&@B2&C0"));
        // Two rows go in before row 3: A5 becomes A7, A2 stays, and the formula itself moves from
        // row 6 to row 8.
        s.InsertRows(3, 2);
        QCOMPARE(s.CellText(8, 1), QStringLiteral("=Sum(A2:A7)&\"A2\"&@B2&C0"));
        s.DeleteRows(1, 1);
        QCOMPARE(s.CellText(7, 1), QStringLiteral("=Sum(A1:A6)&\"A2\"&@B2&C0"));
        // A new first column shifts every column letter by one, also in C0, whose row stays 0.
        s.InsertCols(1, 1);
        QCOMPARE(s.CellText(7, 2), QStringLiteral("=Sum(B1:B6)&\"A2\"&@B2&D0"));
    }

    // Rows 3 and 4 of A1..A7 (1, 2, 4, 8, 16, 32, 64) are deleted under a
    // formula in B8: references keep to the cells that are left.
    void referencesToDeletedRows_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below the cut") << "=A5" << "=A3" << "16";
        // The reference is replaced by the error text within the formula itself, so the loss
        // remains visible in the cell's text.
        QTest::newRow("deleted cell") << "=A3+1" << "=#错误+1" << "#错误";
        QTest::newRow("range across the cut") << "=Sum(A2:A5)" << "=Sum(A2:A3)" << "18";
        QTest::newRow("range ending in the cut") << "=Sum(A1:A3)" << "=Sum(A1:A2)" << "3";
        // The start moves to the first cell left, old A5, now A3: 16 + 32 = 48.
        QTest::newRow("range starting in the cut") << "=Sum(A4:A6)" << "=Sum(A3:A4)" << "48";
        QTest::newRow("range deleted whole") << "=Sum(A3:A4)" << "=Sum(A3:#错误)" << "#错误";
    }
    void referencesToDeletedRows()
    {
        QFETCH(QString, formula);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        Sheet s(8, 2);
        // Each cell holds a different power of two, so a sum tells exactly which cells were read:
        // 18 can only be 2 + 16.
        for (int r = 1; r <= 7; ++r)
            s.SetCellText(r, 1, QString::number(1 << (r - 1)));
        s.SetCellText(8, 2, formula);
        s.DeleteRows(3, 2);
        QCOMPARE(s.CellText(6, 2), after);
        QCOMPARE(DisplayText(s, 6, 2), shown);
        // Columns the same way.
        Sheet t(1, 8);
        t.SetCellText(1, 8, QStringLiteral("=Sum(A1:C1)&D1"));
        // Columns C and D go: the range ends at B, D1 is lost, and the formula moves from column 8
        // to 6.
        t.DeleteCols(3, 2);
        QCOMPARE(t.CellText(1, 6), QStringLiteral("=Sum(A1:B1)&#错误"));
    }

    void columnNames()
    {
        QCOMPARE(ColumnName(1), QStringLiteral("A"));
        QCOMPARE(ColumnName(26), QStringLiteral("Z"));
        // There is no zero digit: after Z comes AA, which is 1*26 + 1. Likewise "ab" is 1*26 + 2 =
        // 28.
        QCOMPARE(ColumnName(27), QStringLiteral("AA"));
        QCOMPARE(ColumnNumber(QStringLiteral("ab")), 28);
        // Anything but letters gives 0, which is no valid column.
        QCOMPARE(ColumnNumber(QStringLiteral("A1")), 0);
    }
};

QTEST_MAIN(TestFormula)
#include "tst_formula.moc"
