// Print parameters, the values template cells show for their user strings,
// template paths and the template conventions, headless.
#include "TestSupport.h"
#include "core/Settings.h"
#include "reports/RptParms.h"
#include "reports/RptSheet.h"
#include "reports/RptTemplate.h"
#include <QCoreApplication>
#include <QTest>

// Pins down how print parameters reach template cells, with no window and no database. The
// parameter tests go in steps: the key rules of RptParms, then RptUserValue on a single user
// string, then CalcRptUserValue on a whole sheet. The other slots check small functions by plain
// input and output: template paths, data kinds, blank records, merged header text and number
// styles. The slots build their own data; the one state they share is the report folder in
// SysSetting, which its test clears again when done.
class TstRptEngine : public QObject {
    Q_OBJECT

private slots:
    void addLowerCasesAndReplaces()
    {
        // Add folds the key to lower case, so both spellings name one entry and the second value
        // replaces the first.
        RptParms p;
        p.Add(QStringLiteral("RptTitle"), QStringLiteral("a"));
        p.Add(QStringLiteral("RPTTITLE"), QStringLiteral("b"));
        QCOMPARE(p.Count(), 1);
        QCOMPARE(p.Text(QStringLiteral("rpttitle")), QStringLiteral("b"));
        // Set keeps the key as given, so a cell never finds it.
        p.Set(QStringLiteral("C_Name"), QStringLiteral("x"));
        // The look-up compares keys exactly: "c_name" does not match the stored "C_Name".
        QVERIFY(!RptUserValue(QStringLiteral("c_name"), p));
        // Keys come back in the order they were first put in, not sorted; replacing a value keeps
        // its place.
        QCOMPARE(p.Keys(), (QStringList{QStringLiteral("rpttitle"), QStringLiteral("C_Name")}));
    }

    void userValues_data()
    {
        // A row with shows false expects no value at all, so the cell keeps its own text. That
        // differs from shows true with an empty value, which blanks the cell.
        QTest::addColumn<QString>("userString");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ") << false << QString();
        // A single key is trimmed and lower-cased before the look-up, so " C_Name " finds c_name.
        QTest::newRow("key, any case, blanks") << QStringLiteral(" C_Name ") << true << QStringLiteral("甲公司");
        QTest::newRow("missing key keeps the text") << QStringLiteral("c_fax") << false << QString();
        QTest::newRow("joined") << QStringLiteral("c_name|c_tel") << true << QStringLiteral("甲公司123");
        // Parts of a joined string are not trimmed: "c_name " and " c_tel" keep their blanks and
        // find nothing. A string with a bar still yields a value, here an empty one.
        QTest::newRow("joined with blanks matches nothing") << QStringLiteral("c_name | c_tel") << true << QString();
        QTest::newRow("joined, all missing, empties") << QStringLiteral("x|y") << true << QString();
        // The bar splits this into "x", "c_tel" and an empty part; only c_tel is known, so the
        // result is "123".
        QTest::newRow("joined, one missing") << QStringLiteral("x|c_tel|") << true << QStringLiteral("123");
        QTest::newRow("number value") << QStringLiteral("l_count") << true << QStringLiteral("12.5");
        QTest::newRow("formula text stays text") << QStringLiteral("v_name") << true << QStringLiteral("=Sum(A1:A3)");
    }
    void userValues()
    {
        QFETCH(QString, userString);
        QFETCH(bool, shows);
        QFETCH(QString, value);
        RptParms p;
        p.Add(QStringLiteral("c_name"), QStringLiteral("甲公司"));
        p.Add(QStringLiteral("c_tel"), QStringLiteral("123"));
        p.Add(QStringLiteral("l_count"), 12.5);
        p.Add(QStringLiteral("v_name"), QStringLiteral("=Sum(A1:A3)"));
        const auto v = RptUserValue(userString, p);
        QCOMPARE(bool(v), shows);
        // The value may be read only when there is one; rows with shows false stop at the check
        // above.
        if (v)
            QCOMPARE(*v, value);
    }

    void parametersIntoTheSheet()
    {
        // Rows and columns count from 1, so (3, 3) is the last cell of this sheet.
        report::Sheet s(3, 3);
        s.SetCellText(1, 1, QStringLiteral("keeps"));
        s.SetCellUserString(1, 1, QStringLiteral("c_fax"));
        s.SetCellText(1, 2, QStringLiteral("name"));
        s.SetCellUserString(1, 2, QStringLiteral(" C_Name "));
        s.SetCellText(2, 1, QStringLiteral("joined"));
        s.SetCellUserString(2, 1, QStringLiteral("c_name|c_tel"));
        s.SetCellText(2, 2, QStringLiteral("emptied"));
        s.SetCellUserString(2, 2, QStringLiteral("x|y"));
        s.SetCellUserString(3, 3, QStringLiteral("v_name"));
        RptParms p;
        p.Add(QStringLiteral("c_name"), QStringLiteral("甲"));
        p.Add(QStringLiteral("c_tel"), QStringLiteral("1"));
        p.Add(QStringLiteral("v_name"), QStringLiteral("=1+1"));
        CalcRptUserValue(s, 1, p);
        QCOMPARE(s.CellText(1, 1), QStringLiteral("keeps"));
        // An invalid value means the cell was left alone. Cell (2, 2) below is the other case: its
        // joined keys are all missing, so it gets a valid but empty value that hides "emptied".
        QVERIFY(!s.CellValue(1, 1).isValid());
        QCOMPARE(s.CellValue(1, 2).toString(), QStringLiteral("甲"));
        QCOMPARE(s.CellValue(2, 1).toString(), QStringLiteral("甲1"));
        QVERIFY(s.CellValue(2, 2).isValid());
        QCOMPARE(s.CellValue(2, 2).toString(), QString());
        // A party name beginning with "=" is a value, not a formula.
        QCOMPARE(s.CellValue(3, 3).toString(), QStringLiteral("=1+1"));
        QVERIFY(!s.IsFormula(3, 3));
        // The conventions of the reserved cells.
        s.SetCellUserValue(1, 1, 1);
        // The user values of the first row steer the layout: 1 in cell (1, 1) marks a main-sub
        // report, and 10 in cell (1, 2) is the minimum of records per page.
        s.SetCellUserValue(1, 2, 10);
        QVERIFY(RptIsMainSub(s));
        QCOMPARE(RptMinRecordsPerPage(s), 10);
        QCOMPARE(RptSheetDataKind(s), RptDataKind::Records);
        // The data kind is read from the user string of cell (1, 1). It held "c_fax" until now,
        // which is no reserved code and so counted as Records.
        s.SetCellUserString(1, 1, QStringLiteral("1000"));
        QCOMPARE(RptSheetDataKind(s), RptDataKind::FromGrid);
    }

    void templatePaths_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("销售") << QStringLiteral("销售单") << QStringLiteral("/r/销售/销售单.tab");
        QTest::newRow("other extension") << QStringLiteral("销售") << QStringLiteral("销售单.rpt")
                                         << QStringLiteral("/r/销售/销售单.tab");
        // Backslashes become slashes, and the outer ones of the group are dropped. From the name
        // only the last part stays, and only its last extension is replaced, so the dot inside A.B
        // survives.
        QTest::newRow("stored with backslashes") << QStringLiteral("\\单据\\销售\\") << QStringLiteral("c:\\old\\A.B.tab")
                                                 << QStringLiteral("/r/单据/销售/A.B.tab");
        // An empty group adds no folder level and no double slash.
        QTest::newRow("no group") << QString() << QStringLiteral("list") << QStringLiteral("/r/list.tab");
    }
    void templatePaths()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(RptTemplatePathIn(QStringLiteral("/r"), group, name), path);
    }

    void reportFolderFollowsTheSetting()
    {
        testsupport::ProgramFolder prog;
        // With no folder set, reports are looked for in Report under the program folder.
        SysSetting().DftPathRpt.clear();
        QCOMPARE(RptFolder(), prog.file(QStringLiteral("Report")));
        SysSetting().DftPathRpt = QStringLiteral("/elsewhere/rpt");
        QCOMPARE(RptTemplatePath(QStringLiteral("g"), QStringLiteral("t")), QStringLiteral("/elsewhere/rpt/g/t.tab"));
        // The setting is shared by the whole process, so it is emptied again for whatever runs
        // next.
        SysSetting().DftPathRpt.clear();
    }

    void conventions()
    {
        QCOMPARE(RptDataKindOf(QStringLiteral("1000")), RptDataKind::FromGrid);
        QCOMPARE(RptDataKindOf(QStringLiteral("1001")), RptDataKind::None);
        QCOMPARE(RptDataKindOf(QStringLiteral("1003")), RptDataKind::None);
        QCOMPARE(RptDataKindOf(QString()), RptDataKind::Records);
        // Codes are compared as they stand: with a leading blank, "1000" is ordinary text and
        // means Records.
        QCOMPARE(RptDataKindOf(QStringLiteral(" 1000")), RptDataKind::Records);
        // The header row is never above row 3; a larger number is taken as given.
        QCOMPARE(RptGridHeaderRow(0), 3);
        QCOMPARE(RptGridHeaderRow(1), 3);
        QCOMPARE(RptGridHeaderRow(4), 4);
        // Padding to the minimum records per page.
        QCOMPARE(RptBlankRecords(7, 5), 3);
        QCOMPARE(RptBlankRecords(10, 5), 0);
        QCOMPARE(RptBlankRecords(0, 5), 0);
        QCOMPARE(RptBlankRecords(7, 0), 0);
        QCOMPARE(RptBlankRecords(7, -2), 0);
    }

    void mergeText()
    {
        const QChar cr(u'\r');
        QCOMPARE(MergeText(QStringLiteral("单价") + cr + QStringLiteral("单价")), QStringLiteral("单价"));
        QCOMPARE(MergeText(QStringLiteral("A") + cr + QStringLiteral("B")), QStringLiteral("A") + cr + QStringLiteral("B"));
        QCOMPARE(MergeText(QStringLiteral("单价")), QStringLiteral("单价"));
        // Text is merged when the parts on both sides of the carriage return are equal. Here both
        // are empty, so the result is empty too.
        QCOMPARE(MergeText(QString(cr)), QString());
        // Split at the carriage return, this gives "A" and "\nA", which differ, so the text stays
        // whole.
        const QString crlf = QStringLiteral("A\r\nA");
        QCOMPARE(MergeText(crlf), crlf);
    }

    void gridColumnStyles()
    {
        // The result pairs a style number with a count of decimals. For type 5 a thousands comma
        // keeps 5, a percent sign gives 4, and any other format gives 1.
        QCOMPARE(RptGridColumnStyle(5, QStringLiteral("#,###.##")), (RptNumberStyle{5, 2}));
        QCOMPARE(RptGridColumnStyle(3, QStringLiteral("0.0")), (RptNumberStyle{1, 1}));
        QCOMPARE(RptGridColumnStyle(5, QStringLiteral("#.##%")), (RptNumberStyle{4, 2}));
        QCOMPARE(RptGridColumnStyle(5, QStringLiteral("100%")), (RptNumberStyle{4, 0}));
        QCOMPARE(RptGridColumnStyle(5, QStringLiteral("0.000")), (RptNumberStyle{1, 3}));
        // The trailing blank matters: this format yields no decimals, while "0.000" above yields
        // 3.
        QCOMPARE(RptGridColumnStyle(5, QStringLiteral("0.00 ")), (RptNumberStyle{1, 0}));
        QCOMPARE(RptGridColumnStyle(5, QString()), (RptNumberStyle{1, 0}));
        QCOMPARE(RptGridColumnStyle(8, QStringLiteral("0.00")), (RptNumberStyle{8, 0}));
        // Types 6 and 8 both end as style 8 and ignore the decimals of the format.
        QCOMPARE(RptGridColumnStyle(6, QStringLiteral("0.00")), (RptNumberStyle{8, 0}));
    }
};

// The macro supplies a main with a QCoreApplication, so no display is needed. The .moc file has to
// be included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TstRptEngine)
#include "tst_rpt_engine.moc"
