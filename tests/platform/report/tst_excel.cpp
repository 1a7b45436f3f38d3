// Excel files of the report sheet: an .xlsx export read back by a
// spreadsheet reader (openpyxl) with the same texts, merges, widths and
// number formats; an .xls workbook imported as a template.
#include "ScriptRunner.h"
#include "platform/report/Binding.h"
#include "platform/report/ExcelFiles.h"
#include "platform/report/Printout.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace report;
using reporttest::runScript;

namespace {


// Column width in the workbook's character units for a width in pixels.
double charsOf(int pixels) { return (pixels - 5) / 7.0; }

} // namespace

class TestExcel : public QObject {
    Q_OBJECT
private slots:
    void exportKeepsTextsMergesWidthsAndFormats()
    {
        Sheet s(5, 4);
        s.SetCellText(1, 1, QStringLiteral("销售出库单"));
        s.MergeCells(Range(1, 1, 1, 4));
        s.SetCellText(2, 1, QStringLiteral("品名"));
        s.SetCellText(2, 2, QStringLiteral("金额"));
        s.SetCellText(2, 3, QStringLiteral("折扣"));
        s.SetCellText(2, 4, QStringLiteral("编号"));
        s.SetCellText(3, 1, QStringLiteral("螺丝"));
        s.SetCellText(3, 2, QStringLiteral("1234.5"));
        s.SetCellText(4, 2, QStringLiteral("10"));
        s.SetNumberStyle(Range(3, 2, 5, 2), nsThousands, 2);
        s.SetCellText(3, 3, QStringLiteral("0.125"));
        s.SetNumberStyle(Range::Cell(3, 3), nsPercent, 1);
        s.SetCellText(3, 4, QStringLiteral("001"));
        s.SetNumberStyle(Range::Cell(3, 4), nsText, 0);
        s.SetCellText(5, 1, QStringLiteral("合计"));
        s.SetCellText(5, 2, QStringLiteral("=Sum(B3:B4)"));
        s.MergeCells(Range(4, 3, 5, 4));
        s.SetCellText(4, 3, QStringLiteral("备注"));
        s.SetColWidth(1, 120);
        s.SetColWidth(2, 61);
        s.SetBold(Range(2, 1, 2, 4), true);
        s.DrawCellBorder(Range(2, 1, 5, 4), lsThin, bkAll);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
        const Outcome o = ExportXlsx(s, path, QStringLiteral("出库单"));
        QVERIFY2(o.ok, qPrintable(o.reason));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        READ_XLSX(path, book);

        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        QCOMPARE(cells.value(QStringLiteral("A1")).toString(), QStringLiteral("销售出库单"));
        QCOMPARE(cells.value(QStringLiteral("A2")).toString(), QStringLiteral("品名"));
        QCOMPARE(cells.value(QStringLiteral("A3")).toString(), QStringLiteral("螺丝"));
        QCOMPARE(cells.value(QStringLiteral("B3")).toString(), QStringLiteral("1234.5")); // a number
        QCOMPARE(cells.value(QStringLiteral("C3")).toString(), QStringLiteral("0.125"));
        QCOMPARE(cells.value(QStringLiteral("D3")).toString(), QStringLiteral("001"));    // text stays text
        QCOMPARE(cells.value(QStringLiteral("B5")).toString(), QStringLiteral("1244.5")); // the sum as shown
        const QJsonObject kinds = book.value(QStringLiteral("kinds")).toObject();
        QCOMPARE(kinds.value(QStringLiteral("B5")).toString(), QStringLiteral("n"));
        QCOMPARE(kinds.value(QStringLiteral("A1")).toString(), QStringLiteral("s"));
        QCOMPARE(cells.value(QStringLiteral("C4")).toString(), QStringLiteral("备注"));
        QVERIFY(!cells.contains(QStringLiteral("B1")));

        const QJsonObject formats = book.value(QStringLiteral("formats")).toObject();
        QCOMPARE(formats.value(QStringLiteral("B3")).toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(formats.value(QStringLiteral("C3")).toString(), QStringLiteral("0.0%"));
        QCOMPARE(formats.value(QStringLiteral("D3")).toString(), QStringLiteral("@"));

        QStringList merges;
        for (const auto& m : book.value(QStringLiteral("merges")).toArray())
            merges << m.toString();
        QCOMPARE(merges, (QStringList{QStringLiteral("A1:D1"), QStringLiteral("C4:D5")}));

        const QJsonObject widths = book.value(QStringLiteral("widths")).toObject();
        QVERIFY(qAbs(widths.value(QStringLiteral("A")).toDouble() - charsOf(120)) < 0.8);
        QVERIFY(qAbs(widths.value(QStringLiteral("B")).toDouble() - charsOf(61)) < 0.8);
    }

    // A report's values from records go out as texts, never as formulas;
    // every detail record gets its row.
    void exportOfFilledReportKeepsRecordValuesAsText()
    {
        Sheet t(3, 2);
        t.SetCellText(1, 1, QStringLiteral("名称"));
        t.SetCellText(1, 2, QStringLiteral("数量"));
        t.SetCellText(2, 1, QStringLiteral("@Name"));
        t.SetCellText(2, 2, QStringLiteral("@Qty"));
        t.SetCellText(3, 1, QStringLiteral("合计"));
        BoundData data;
        data.kind = BoundData::Single;
        data.sub.fields = {QStringLiteral("Name"), QStringLiteral("Qty")};
        data.sub.rows = {{QStringLiteral("=1+1"), 2}, {QStringLiteral("垫片"), 5}};
        FilledReport filled;
        const Outcome f = Fill(t, data, filled);
        QVERIFY2(f.ok, qPrintable(f.reason));
        const Printout printout(filled);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.xlsx"));
        const Outcome o = ExportXlsx(printout, path);
        QVERIFY2(o.ok, qPrintable(o.reason));
        READ_XLSX(path, book);
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        QCOMPARE(cells.value(QStringLiteral("A2")).toString(), QStringLiteral("=1+1"));
        const QJsonObject kinds = book.value(QStringLiteral("kinds")).toObject();
        QCOMPARE(kinds.value(QStringLiteral("A2")).toString(), QStringLiteral("s")); // a text, not a formula
        QCOMPARE(kinds.value(QStringLiteral("B3")).toString(), QStringLiteral("n"));
        QCOMPARE(cells.value(QStringLiteral("B3")).toString(), QStringLiteral("5"));
        QCOMPARE(cells.value(QStringLiteral("A3")).toString(), QStringLiteral("垫片"));
        QCOMPARE(cells.value(QStringLiteral("A4")).toString(), QStringLiteral("合计"));
    }

    void exportFailureWritesNothing()
    {
        QTemporaryDir dir;
        Sheet s(1, 1);
        s.SetCellText(1, 1, QStringLiteral("x"));
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/a.xlsx"));
        const Outcome o = ExportXlsx(s, missing);
        QVERIFY(!o.ok);
        QVERIFY(!o.reason.isEmpty());
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!ExportXlsx(s, QString()).ok);
    }

    void importFillsCells()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("模板.xls"));
        const auto run = runScript(QStringLiteral("make_xls.py"), {path});
        if (!run.started)
            QSKIP("python3 is not installed; no .xls workbook to import");
        if (run.exitCode == 77)
            QSKIP("python3-xlwt is not installed; no .xls workbook to import");
        QVERIFY2(run.exitCode == 0, run.err.constData());

        Sheet s(2, 2);
        s.SetCellText(1, 1, QStringLiteral("旧"));
        bool called = false;
        s.SetChangedCallback([&called] { called = true; });
        const Outcome o = ImportXls(path, s);
        QVERIFY2(o.ok, qPrintable(o.reason));
        QCOMPARE(s.Rows(), 5);
        QCOMPARE(s.Cols(), 4);
        QCOMPARE(s.CellText(1, 1), QStringLiteral("销售出库单"));
        QCOMPARE(s.CellText(2, 3), QStringLiteral("单价"));
        QCOMPARE(s.CellText(3, 1), QStringLiteral("螺丝"));
        QCOMPARE(s.CellText(3, 2), QStringLiteral("3"));
        QCOMPARE(s.CellText(3, 3), QStringLiteral("12.5"));
        QCOMPARE(s.CellText(4, 1), QString());
        QCOMPARE(s.CellText(5, 4), QStringLiteral("=Sum"));
        QVERIFY(!s.IsModified());
        QVERIFY(!s.TemplateMark());
        // The owner hears of the replacement, and its callback stays.
        QVERIFY(called);
        called = false;
        s.SetCellText(4, 1, QStringLiteral("y"));
        QVERIFY(called);
    }

    void importOfUnreadableFileLeavesSheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("not.xls"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain text, no workbook");
        f.close();
        Sheet s(2, 2);
        s.SetCellText(1, 1, QStringLiteral("旧"));
        Outcome o = ImportXls(path, s);
        QVERIFY(!o.ok);
        QVERIFY(!o.reason.isEmpty());
        QCOMPARE(s.Rows(), 2);
        QCOMPARE(s.CellText(1, 1), QStringLiteral("旧"));
        o = ImportXls(dir.filePath(QStringLiteral("missing.xls")), s);
        QVERIFY(!o.ok);
        QCOMPARE(s.CellText(1, 1), QStringLiteral("旧"));
    }

    void savePathOfImportedTemplate()
    {
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/单据/出库.xls")), QStringLiteral("/r/单据/出库.tab"));
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/单据/出库.XLS")), QStringLiteral("/r/单据/出库.tab"));
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/出库.tab")), QStringLiteral("/r/出库.tab"));
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/出库.TAB")), QStringLiteral("/r/出库.TAB"));
        QCOMPARE(TemplateSavePath(QString()), QString());
    }
};

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
