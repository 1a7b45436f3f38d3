// The grid's export writers: the CSV text (quoting, formula marks, both
// encodings) and the .xlsx workbook as a spreadsheet reader sees it (kinds,
// formats, widths, captions); a failure or a cancel at any moment leaves no
// file and keeps an older one whole.
#include "io/Export.h"
#include "platform/grid/GridModel.h"
#include "platform/report/ScriptRunner.h"
#include "platform/runtime/CsvText.h"
#include "platform/runtime/Feedback.h"
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using reporttest::runScript;

namespace {


QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of a folder, hidden ones too.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A goods list as a form shows it: an empty fixed column of row marks, a
// hidden key column, codes, names, numbers with and without a format,
// dates, check boxes.
void goodsGrid(grid::GridModel& g)
{
    g.SetCols(10);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    const QStringList head{"", "ID", "编码", "名称", "数量", "金额", "折扣", "日期", "入库时间", "停用"};
    for (int c = 0; c < head.size(); ++c)
        g.SetTextMatrix(0, c, head[c]);
    g.SetColHidden(1, true);
    g.SetColDataType(4, grid::dtDouble);
    g.SetColDataType(5, grid::dtCurrency);
    g.SetColFormat(5, QStringLiteral("#,##0.00"));
    g.SetColDataType(6, grid::dtDouble);
    g.SetColDataType(7, grid::dtDate);
    g.SetColDataType(8, grid::dtDate);
    g.SetColDataType(9, grid::dtBoolean);
    g.SetColWidth(3, 2400); // 160 pixels
    g.AddItem(QStringLiteral("\t7\t0012\t螺丝, 小号\t12.5\t1234.5\t0.85\t2024-03-05\t2024-03-05 08:30:15\tTrue"));
    g.AddItem(QStringLiteral("\t8\t=1+2\t@SUM(A1)\t-3\t0\t007\t不是日期\t\tFalse"));
    g.AddItem(QStringLiteral("\t9\t\t\t12.50\t\t12.5%\t\t\t"));
}

} // namespace

class TestExportWriters : public QObject {
    Q_OBJECT
private slots:
    // One field of a line: the formula mark, then RFC 4180 quoting; reading
    // takes exactly the mark off again.
    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "螺丝" << "螺丝";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("spaces kept") << " a b " << " a b ";
        QTest::newRow("comma") << "a,b" << "\"a,b\"";
        QTest::newRow("quote") << "说\"明\"" << "\"说\"\"明\"\"\"";
        QTest::newRow("only a quote") << "\"" << "\"\"\"\"";
        QTest::newRow("line feed") << "两行\n文字" << "\"两行\n文字\"";
        QTest::newRow("CR LF") << "a\r\nb" << "\"a\r\nb\"";
        QTest::newRow("formula =") << "=1+2" << "'=1+2";
        QTest::newRow("formula + text") << "+86 571" << "'+86 571";
        QTest::newRow("formula - call") << "-2+3+cmd|' /C calc'!A0" << "'-2+3+cmd|' /C calc'!A0";
        QTest::newRow("formula @") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("leading tab") << "\t=1" << "'\t=1";
        QTest::newRow("leading CR") << "\r=1" << "\"'\r=1\"";
        QTest::newRow("formula with comma") << "=A1,B1" << "\"'=A1,B1\"";
        QTest::newRow("formula with quote") << "=\"x\"" << "\"'=\"\"x\"\"\"";
        QTest::newRow("a lone minus") << "-" << "'-";
        QTest::newRow("negative number") << "-3" << "-3";
        QTest::newRow("signed decimal") << "+1.5" << "+1.5";
        QTest::newRow("exponent") << "-1e5" << "-1e5";
        // Amounts as a grid shows them (thousands separators, percent) are
        // numbers to a spreadsheet, no formulas: a mark would make them text.
        QTest::newRow("negative amount") << "-1,234.50" << "\"-1,234.50\"";
        QTest::newRow("negative millions") << "-12,345,678" << "\"-12,345,678\"";
        QTest::newRow("negative percent") << "-12.5%" << "-12.5%";
        QTest::newRow("signed grouped") << "+1,000" << "\"+1,000\"";
        QTest::newRow("groups not of three") << "-1,23" << "\"'-1,23\"";
        QTest::newRow("a lone percent") << "-%" << "'-%";
        QTest::newRow("apostrophe amount") << "'-1,234.50" << "\"'-1,234.50\"";
        QTest::newRow("date with dashes") << "2024-03-05" << "2024-03-05";
        QTest::newRow("equals inside") << "a=b" << "a=b";
        QTest::newRow("apostrophe text") << "'abc" << "'abc";
        QTest::newRow("already marked") << "'=1" << "''=1";
        QTest::newRow("apostrophe number") << "'-3" << "'-3";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(rt::CsvField(text), field);
        QCOMPARE(rt::CsvUnmarked(rt::CsvMarked(text)), text);
    }

    void csvLineEndsWithCrLfAndTakesTheSeparator()
    {
        QCOMPARE(rt::CsvLine({"a", "", "b,c"}), QStringLiteral("a,,\"b,c\"\r\n"));
        QCOMPARE(rt::CsvLine({"a;b", "c,d"}, QLatin1Char(';')), QStringLiteral("\"a;b\";c,d\r\n"));
        QCOMPARE(rt::CsvLine({}), QStringLiteral("\r\n"));
    }

    // UTF-8 with its mark by default, GB18030 without one on choice; the
    // shown texts of data rows, hidden columns left out, formulas marked.
    void csvEncodings_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-8") << int(rt::CsvEncoding::Utf8Bom);
        QTest::newRow("GB18030") << int(rt::CsvEncoding::Gb18030);
    }
    void csvEncodings()
    {
        QFETCH(int, encoding);
        QTemporaryDir dir;
        grid::GridModel g;
        goodsGrid(g);
        const QString path = dir.filePath(QStringLiteral("goods.csv"));
        QVERIFY(ExportGridCsv(g, path, rt::CsvEncoding(encoding)));
        const QByteArray bytes = readAll(path);
        QString text;
        if (rt::CsvEncoding(encoding) == rt::CsvEncoding::Utf8Bom) {
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            text = QString::fromUtf8(bytes.mid(3));
        } else {
            QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
            QVERIFY(bytes.contains("\xC2\xDD\xCB\xBF")); // 螺丝 in GB18030
            QStringDecoder gb("GB18030");
            text = gb(bytes);
            QVERIFY(!gb.hasError());
        }
        QCOMPARE(text, QStringLiteral(",编码,名称,数量,金额,折扣,日期,入库时间,停用\r\n"
                                      ",0012,\"螺丝, 小号\",12.5,\"1,234.50\",0.85,2024-03-05,2024-03-05 08:30:15,True\r\n"
                                      ",'=1+2,'@SUM(A1),-3,0.00,007,不是日期,,False\r\n"
                                      ",,,12.50,,12.5%,,,\r\n"));
    }

    // The grid's own comma text goes through the same writer and reads back exactly.
    void gridCommaTextMarksAndReadsBack()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        goodsGrid(g);
        g.SetTextMatrix(2, 3, QStringLiteral("'=already"));
        const QString path = dir.filePath(QStringLiteral("grid.csv"));
        g.SaveGrid(path, grid::fileCommaText, 1);
        QVERIFY(QString::fromUtf8(readAll(path)).contains(QStringLiteral(",'=1+2,''=already,")));
        grid::GridModel h;
        h.LoadGrid(path, grid::fileCommaText, 1);
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c)
                QCOMPARE(h.TextMatrix(r, c), g.TextMatrix(r, c));
    }

    void exportFileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("excel, no extension") << "单位资料" << 0 << "单位资料.xlsx";
        QTest::newRow("excel, old extension") << "info.xls" << 0 << "info.xlsx";
        QTest::newRow("excel, capitals") << "info.XLSX" << 0 << "info.xlsx";
        QTest::newRow("excel, other dots") << "v1.2" << 0 << "v1.2.xlsx";
        QTest::newRow("csv") << "info.csv" << 2 << "info.csv";
        QTest::newRow("csv, no extension") << " info " << 2 << "info.csv";
        QTest::newRow("csv, other extension") << "info.txt" << 2 << "info.csv";
        QTest::newRow("a folder typed goes") << "/tmp/sub/info.xlsx" << 2 << "info.csv";
        QTest::newRow("a windows folder typed goes") << "C:\\out\\info" << 0 << "info.xlsx";
        QTest::newRow("exchange file") << "客户资料.xls" << 1 << "客户资料.mdb";
        QTest::newRow("exchange, no extension") << "客户资料20240305" << 1 << "客户资料20240305.mdb";
    }
    void exportFileNames()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(ExportFileName(typed, kind), name);
    }

    // The workbook holds the kinds the grid shows: numbers as numbers in
    // the column's look, codes with leading zeros as text, dates as dates,
    // check boxes as booleans, formula-like texts as texts; captions in the
    // first row, widths as the columns; the empty fixed and the hidden
    // column stay out.
    void xlsxKindsFormatsAndWidths()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        goodsGrid(g);
        const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
        QVERIFY(ExportGridXlsx(g, path, QStringLiteral("商品/列表")));
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("goods.xlsx")});
        READ_XLSX(path, book);
        const QJsonObject cells = book["cells"].toObject();
        const QJsonObject kinds = book["kinds"].toObject();
        const QJsonObject formats = book["formats"].toObject();
        struct Expect {
            const char* at;
            QString value;
            const char* kind;
            const char* format;
        };
        const Expect expected[] = {
            {"A1", "编码", "s", "General"},
            {"B1", "名称", "s", "General"},
            {"H1", "停用", "s", "General"},
            {"A2", "0012", "s", "General"},                  // a code stays text
            {"B2", "螺丝, 小号", "s", "General"},
            {"C2", "12.5", "n", "General"},
            {"D2", "1234.5", "n", "#,##0.00"},               // the value, shown as the column shows it
            {"E2", "0.85", "n", "General"},
            {"F2", "datetime.datetime(2024, 3, 5, 0, 0)", "d", "yyyy-mm-dd"},
            {"G2", "datetime.datetime(2024, 3, 5, 8, 30, 15)", "d", "yyyy-mm-dd hh:mm:ss"},
            {"H2", "True", "b", "General"},
            {"A3", "=1+2", "s", "General"},                  // a text, never run
            {"B3", "@SUM(A1)", "s", "General"},
            {"C3", "-3", "n", "General"},
            {"D3", "0", "n", "#,##0.00"},
            {"E3", "007", "s", "General"},                   // leading zeros in a number column: a code
            {"F3", "不是日期", "s", "General"},
            {"H3", "False", "b", "General"},
            {"C4", "12.5", "n", "0.00"},                     // trailing zeros are part of the look
            {"E4", "0.125", "n", "0.0%"},
            {"H4", "False", "b", "General"},
        };
        for (const Expect& e : expected) {
            const QString at = QString::fromLatin1(e.at);
            QVERIFY2(cells.contains(at), e.at);
            QCOMPARE(cells[at].toString(), e.value);
            QCOMPARE(kinds[at].toString(), QString::fromLatin1(e.kind));
            QCOMPARE(formats[at].toString(), QString::fromLatin1(e.format));
        }
        QVERIFY(!cells.contains(QStringLiteral("G3"))); // an empty cell stays empty
        QVERIFY(!cells.contains(QStringLiteral("I1"))); // no column beyond the shown ones
        // 160 pixels are (160 - 5) / 7 characters.
        QVERIFY(qAbs(book["widths"].toObject()["B"].toDouble() - (160 - 5) / 7.0) < 0.8);
    }

    // A workbook that cannot be made says why and leaves nothing; too many
    // rows for a worksheet are refused before anything is written.
    void xlsxFailures()
    {
        grid::GridModel g;
        goodsGrid(g);
        const Result noFolder = ExportGridXlsx(g, QStringLiteral("/no/such/folder/x.xlsx"));
        QVERIFY(!noFolder);
        QVERIFY2(noFolder.reason.contains(QStringLiteral("/no/such/folder")), qPrintable(noFolder.reason));
        const Result readOnly = ExportGridXlsx(g, QStringLiteral("/proc/x.xlsx"));
        QVERIFY(!readOnly);
        QVERIFY(!readOnly.reason.isEmpty());
        QTemporaryDir dir;
        grid::GridModel big;
        big.SetCols(2);
        big.SetRows(1048577 + 1);
        const Result tooBig = ExportGridXlsx(big, dir.filePath(QStringLiteral("big.xlsx")));
        QVERIFY(!tooBig);
        QVERIFY2(tooBig.reason.contains(QStringLiteral("1048576")), qPrintable(tooBig.reason));
        QVERIFY(filesIn(dir.path()).isEmpty());
    }

    // A cancel asked for before the first row, part way through (the export
    // running on a worker thread) or after the last row ends the export as a
    // failure without a reason: no file of the export is left, and the file
    // that stood under the name stays as it was. Progress counts the rows.
    void cancelLeavesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cancelAt"); // percent reached before the cancel; 0 before the start
        for (int kind : {0, 2}) {
            const char* name = kind == 0 ? "xlsx" : "csv";
            QTest::addRow("%s, before the start", name) << kind << 0;
            QTest::addRow("%s, part way", name) << kind << 30;
        }
    }
    void cancelLeavesNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, cancelAt);
        QTemporaryDir dir;
        grid::GridModel g;
        g.SetRedraw(false);
        g.SetCols(4);
        g.SetRows(1);
        g.SetColDataType(2, grid::dtDouble);
        const int rows = 200000;
        g.SetRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            g.SetTextMatrix(r, 1, QStringLiteral("物品%1").arg(r));
            g.SetTextMatrix(r, 2, QString::number(r));
            g.SetTextMatrix(r, 3, QStringLiteral("0%1").arg(r));
        }
        const QString path = dir.filePath(kind == 0 ? QStringLiteral("old.xlsx") : QStringLiteral("old.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        rt::Feedback feedback;
        if (cancelAt == 0)
            feedback.Cancel();
        Result result;
        std::thread worker([&] {
            result = kind == 0 ? ExportGridXlsx(g, path, {}, &feedback) : ExportGridCsv(g, path, {}, &feedback);
        });
        if (cancelAt > 0) {
            QDeadlineTimer deadline(60000);
            while (feedback.Progress() < cancelAt && !deadline.hasExpired())
                QThread::msleep(1);
            QVERIFY(feedback.Progress() < 100);
            feedback.Cancel();
        }
        worker.join();
        QVERIFY(!result);
        QCOMPARE(result.reason, QString());
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
        QCOMPARE(readAll(path), QByteArray("the old file"));

        // Without a cancel the same export replaces the old file, and the progress reaches 100.
        rt::Feedback watched;
        QVERIFY(kind == 0 ? ExportGridXlsx(g, path, {}, &watched) : ExportGridCsv(g, path, {}, &watched));
        QCOMPARE(watched.Progress(), 100);
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
        QVERIFY(readAll(path) != QByteArray("the old file"));
    }

    // A number in a formatted column is written as the value shown (rounded
    // to the format's decimals, percent counted in); a coded list shows its
    // captions; a date in any written form is a date.
    void xlsxShownValues()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        g.SetCols(4);
        g.SetRows(1);
        g.SetFixedCols(0);
        const QStringList head{"金额", "比例", "类别", "日期"};
        for (int c = 0; c < 4; ++c)
            g.SetTextMatrix(0, c, head[c]);
        g.SetColDataType(0, grid::dtCurrency);
        g.SetColFormat(0, QStringLiteral("#,##0.00"));
        g.SetColDataType(1, grid::dtDouble);
        g.SetColFormat(1, QStringLiteral("0.0%"));
        g.SetColDataType(2, grid::dtLong);
        g.SetColComboList(2, QStringLiteral("#0;一般商品类|#1;人工服务类"));
        g.SetColDataType(3, grid::dtDate);
        g.AddItem(QStringLiteral("1234.567\t0.12345\t1\t2024/3/5"));
        g.AddItem(QStringLiteral("-0.004\t1\t7\t2024-03-05 00:00:00"));
        const QString path = dir.filePath(QStringLiteral("v.xlsx"));
        QVERIFY(ExportGridXlsx(g, path));
        READ_XLSX(path, book);
        const QJsonObject cells = book["cells"].toObject();
        const QJsonObject formats = book["formats"].toObject();
        QCOMPARE(cells["A2"].toString(), QStringLiteral("1234.57"));
        QCOMPARE(formats["A2"].toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(cells["B2"].toString(), QStringLiteral("0.123"));
        QCOMPARE(formats["B2"].toString(), QStringLiteral("0.0%"));
        QCOMPARE(cells["C2"].toString(), QStringLiteral("人工服务类"));
        QCOMPARE(cells["D2"].toString(), QStringLiteral("datetime.datetime(2024, 3, 5, 0, 0)"));
        QCOMPARE(cells["A3"].toString(), QStringLiteral("0")); // rounded away, without a sign
        QCOMPARE(cells["C3"].toString(), QStringLiteral("7")); // no entry of the list: as stored
        QCOMPARE(cells["D3"].toString(), QStringLiteral("datetime.datetime(2024, 3, 5, 0, 0)"));
        QCOMPARE(formats["D3"].toString(), QStringLiteral("yyyy-mm-dd"));
    }

    // One column over several sheet columns: the values of the data rows
    // in order, so many to a row, in every other column from A; the
    // captions stay out; an empty grid gives an empty sheet.
    void columnLayout()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        goodsGrid(g);
        const QString path = dir.filePath(QStringLiteral("names.xlsx"));
        QVERIFY(ExportGridColumnXlsx(g, 3, 2, path));
        READ_XLSX(path, book);
        const QJsonObject cells = book["cells"].toObject();
        QCOMPARE(cells.keys(), (QStringList{"A1", "C1"}));      // row 3 has no name: its place stays empty
        QCOMPARE(cells["A1"].toString(), QStringLiteral("螺丝, 小号"));
        QCOMPARE(cells["C1"].toString(), QStringLiteral("@SUM(A1)")); // a text, never run
        QVERIFY(ExportGridColumnXlsx(g, 2, 1, path));          // codes one a row
        READ_XLSX(path, again);
        QCOMPARE(again["cells"].toObject()["A1"].toString(), QStringLiteral("0012"));
        QCOMPARE(again["cells"].toObject()["A2"].toString(), QStringLiteral("=1+2"));
        QCOMPARE(again["kinds"].toObject()["A2"].toString(), QStringLiteral("s"));

        grid::GridModel empty;
        empty.SetCols(3);
        empty.SetRows(1);
        QVERIFY(ExportGridColumnXlsx(empty, 1, 3, path));
        READ_XLSX(path, none);
        QVERIFY(none["cells"].toObject().isEmpty());

        const QString csv = dir.filePath(QStringLiteral("names.csv"));
        QVERIFY(ExportGridColumnCsv(g, 2, 2, csv));
        QCOMPARE(QString::fromUtf8(readAll(csv).mid(3)), QStringLiteral("0012,,'=1+2\r\n\r\n"));
    }

    // A column that is not there, a folder that is not there, too many
    // values a row: refused with a reason and no file; a cancel leaves the
    // old file.
    void columnFailures()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        goodsGrid(g);
        const QString path = dir.filePath(QStringLiteral("c.xlsx"));
        QVERIFY(!ExportGridColumnXlsx(g, -1, 3, path));
        QVERIFY(!ExportGridColumnXlsx(g, 10, 3, path));
        QVERIFY(!ExportGridColumnCsv(g, 10, 3, dir.filePath(QStringLiteral("c.csv"))));
        const Result folder = ExportGridColumnXlsx(g, 2, 3, QStringLiteral("/no/such/folder/c.xlsx"));
        QVERIFY(!folder);
        QVERIFY(folder.reason.contains(QStringLiteral("/no/such/folder")));
        QVERIFY(!ExportGridColumnXlsx(g, 2, 9000, path));
        QVERIFY(filesIn(dir.path()).isEmpty());
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        rt::Feedback canceled;
        canceled.Cancel();
        const Result r = ExportGridColumnXlsx(g, 2, 3, path, &canceled);
        QVERIFY(!r);
        QVERIFY(r.reason.isEmpty());
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("c.xlsx")});
    }

    // The format option gives every row the height of the grid's first data
    // row; without it the workbook keeps its default heights.
    void rowHeights()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        goodsGrid(g);
        g.SetRowHeight(1, 600); // 40 pixels, 30 points
        const QString path = dir.filePath(QStringLiteral("h.xlsx"));
        auto heights = [&]() -> QString {
            QProcess p;
            p.start(reporttest::pythonProgram(),
                    {QStringLiteral("-c"), QStringLiteral("import openpyxl,sys\n"
                                                          "s=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                                          "print(','.join(str(s.row_dimensions[r].height) for r in range(1,5)))"),
                     path});
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        };
        QVERIFY(ExportGridXlsx(g, path, {}, nullptr, true));
        const QString fitted = heights();
        if (fitted.isEmpty())
            QSKIP("python3-openpyxl is not installed; the row heights cannot be read back");
        QCOMPARE(fitted, QStringLiteral("30.0,30.0,30.0,30.0"));
        QVERIFY(ExportGridXlsx(g, path));
        QCOMPARE(heights(), QStringLiteral("None,None,None,None"));
    }
};

QTEST_MAIN(TestExportWriters)
#include "tst_writers.moc"
