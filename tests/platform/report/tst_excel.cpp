// Excel files of the report sheet: an .xlsx export read back by a
// spreadsheet reader (openpyxl) with the same texts, merges, widths and
// number formats; an .xls workbook imported as a template.
#include "ScriptRunner.h"
#include "platform/report/Binding.h"
#include "platform/report/ExcelFiles.h"
#include "platform/report/Printout.h"
#include "platform/report/TabFormat.h"
#include "platform/report/XlsReader.h"
#include "platform/report/XlsxLibrary.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <xlsxwriter.h>

using namespace report;
using reporttest::runScript;

namespace {


// Column width in the workbook's character units for a width in pixels.
double charsOf(int pixels) { return (pixels - 5) / 7.0; }

// The hostile workbooks made by make_hostile_xls.py.
QString hostileXls(const QString& name)
{
    // Needs VELBO_SOURCE_DIR in the environment. Unset, it reads as empty and the path starts at
    // /tests, where the files are not expected.
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/tests/platform/report/hostile-xls/") + name;
}

// Four bytes, lowest first, as the frames carry their numbers: 65536 becomes 00 00 01 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// Frames as the reader program writes them: a used extent, then cells.
QByteArray frames(quint32 rows, quint32 cols, const QList<std::tuple<quint32, quint32, QByteArray>>& cells,
                  qint64 count = -1)
{
    // Layout: the start mark, 'D' with rows, columns and cell count, one 'C' per cell with row,
    // column, byte length and text, then 'E'. A count of -1 stands for the real number of cells;
    // another value lets a test promise more cells than it sends. The length counts bytes, not
    // characters, so one Chinese character in UTF-8 counts 3.
    QByteArray b(report::xls::kFrameStart);
    b += 'D' + le32(rows) + le32(cols) + le32(quint32(count < 0 ? cells.size() : count));
    for (const auto& [r, c, text] : cells)
        b += 'C' + le32(r) + le32(c) + le32(quint32(text.size())) + text;
    return b + 'E';
}

// A stand-in for the reader program: a shell script in dir.
QString fakeReader(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body + "\n");
    // Closed before it is run: the text must have left the buffer, and Linux refuses to execute a
    // file that is still open for writing.
    f.close();
    // A newly created file has no execute permission, and the script could not be started without
    // it.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// The octal escapes of printf for bytes.
QByteArray printfBytes(const QByteArray& b)
{
    // Each byte becomes a backslash and three octal digits, so 'D' (68) is \104 and a newline is
    // \012. Zero bytes, quotes and backslashes thus pass the shell unharmed. The cast to quint8
    // keeps bytes from 0x80 up from turning negative where char is signed.
    QByteArray out = "printf '";
    for (char c : b)
        out += "\\" + QByteArray::number(quint8(c), 8).rightJustified(3, '0');
    return out + "'";
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named with _data fills
// the rows for the slot of the same name. Each test makes its own sheet and temporary folder; what
// they share is the process, and with it the libraries loaded so far.
class TestExcel : public QObject {
    Q_OBJECT
private slots:
    // The writer library comes with the first workbook, not with the program.
    void writerLibraryLoadedAtFirstExport()
    {
        // RTLD_NOLOAD returns a handle only if the library is already in the process, so asking
        // does not load it. A handle that is returned still counts as a reference, which dlclose
        // gives back.
        const auto isLoaded = [] {
            void* h = dlopen("libxlsxwriter.so." LXW_SOVERSION, RTLD_LAZY | RTLD_NOLOAD);
            if (h)
                dlclose(h);
            return h != nullptr;
        };
        // Holds only while nothing in this process has exported a workbook, so this test must stay
        // ahead of the other exports. Linking the test program directly to the library would break
        // it too.
        QVERIFY(!isLoaded());
        QTemporaryDir dir;
        Sheet s(1, 1);
        s.SetCellText(1, 1, QStringLiteral("x"));
        const Outcome o = ExportXlsx(s, dir.filePath(QStringLiteral("a.xlsx")));
        QVERIFY2(o.ok, qPrintable(o.reason));
        QVERIFY(isLoaded());
        QVERIFY(rpt::XlsxLibraryError().isEmpty());
    }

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
        // Covers rows 3 to 5, so the total in B5 gets the same format as the amounts it adds.
        s.SetNumberStyle(Range(3, 2, 5, 2), nsThousands, 2);
        s.SetCellText(3, 3, QStringLiteral("0.125"));
        s.SetNumberStyle(Range::Cell(3, 3), nsPercent, 1);
        s.SetCellText(3, 4, QStringLiteral("001"));
        // As a number, 001 would lose its leading zeros; the text style is what keeps them.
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
        // A successful export leaves no .part file beside the workbook.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        // Declares book in this scope and may end the test here by a skip or a failure. The export
        // itself has been checked by then, so a machine without Python still tests that much.
        READ_XLSX(path, book);

        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        QCOMPARE(cells.value(QStringLiteral("A1")).toString(), QStringLiteral("销售出库单"));
        QCOMPARE(cells.value(QStringLiteral("A2")).toString(), QStringLiteral("品名"));
        QCOMPARE(cells.value(QStringLiteral("A3")).toString(), QStringLiteral("螺丝"));
        QCOMPARE(cells.value(QStringLiteral("B3")).toString(), QStringLiteral("1234.5")); // a number
        QCOMPARE(cells.value(QStringLiteral("C3")).toString(), QStringLiteral("0.125"));
        QCOMPARE(cells.value(QStringLiteral("D3")).toString(), QStringLiteral("001"));    // text stays text
        QCOMPARE(cells.value(QStringLiteral("B5")).toString(), QStringLiteral("1244.5")); // the sum as shown
        // The texts alone cannot tell the number 1244.5 (1234.5 + 10) from a string that looks the
        // same; the kind can: "n" for a number, "s" for a string.
        const QJsonObject kinds = book.value(QStringLiteral("kinds")).toObject();
        QCOMPARE(kinds.value(QStringLiteral("B5")).toString(), QStringLiteral("n"));
        QCOMPARE(kinds.value(QStringLiteral("A1")).toString(), QStringLiteral("s"));
        QCOMPARE(cells.value(QStringLiteral("C4")).toString(), QStringLiteral("备注"));
        // B1 lies inside the merge A1:D1, whose text belongs to its first cell alone.
        QVERIFY(!cells.contains(QStringLiteral("B1")));

        const QJsonObject formats = book.value(QStringLiteral("formats")).toObject();
        QCOMPARE(formats.value(QStringLiteral("B3")).toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(formats.value(QStringLiteral("C3")).toString(), QStringLiteral("0.0%"));
        QCOMPARE(formats.value(QStringLiteral("D3")).toString(), QStringLiteral("@"));

        QStringList merges;
        for (const auto& m : book.value(QStringLiteral("merges")).toArray())
            merges << m.toString();
        // Compared as a list, so the order counts as well as the ranges.
        QCOMPARE(merges, (QStringList{QStringLiteral("A1:D1"), QStringLiteral("C4:D5")}));

        const QJsonObject widths = book.value(QStringLiteral("widths")).toObject();
        // The character width is only approximate: 120 pixels give 115 / 7 = 16.43 and 61 pixels
        // give exactly 8. The tolerance of 0.8 characters equals 5.6 pixels.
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
        // The first name would come out as 2 if it were taken for a formula; the quantities are
        // real numbers and must stay so.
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
        // The template's total row is row 3. Two records fill rows 2 and 3, which moves it down to
        // row 4.
        QCOMPARE(cells.value(QStringLiteral("A4")).toString(), QStringLiteral("合计"));
    }

    void exportFailureWritesNothing()
    {
        QTemporaryDir dir;
        Sheet s(1, 1);
        s.SetCellText(1, 1, QStringLiteral("x"));
        // The parent folders do not exist, so the file cannot be created there.
        const QString missing = dir.filePath(QStringLiteral("no/such/folder/a.xlsx"));
        const Outcome o = ExportXlsx(s, missing);
        QVERIFY(!o.ok);
        QVERIFY(!o.reason.isEmpty());
        QVERIFY(!QFile::exists(missing));
        // An empty path has to be refused as well, not only one that cannot be written.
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

        // Smaller than the workbook and holding an old text, so the checks below show that both
        // size and contents are replaced.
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
        // Numbers arrive as cell texts in their short form: 3 without decimals, 12.5 with one.
        QCOMPARE(s.CellText(3, 2), QStringLiteral("3"));
        QCOMPARE(s.CellText(3, 3), QStringLiteral("12.5"));
        // An empty row between filled ones keeps its place; dropping it would move the last row
        // up.
        QCOMPARE(s.CellText(4, 1), QString());
        QCOMPARE(s.CellText(5, 4), QStringLiteral("=Sum"));
        // Though every cell has changed, the import counts as a fresh load and not as an edit.
        QVERIFY(!s.IsModified());
        QVERIFY(!s.TemplateMark());
        // The owner hears of the replacement, and its callback stays.
        QVERIFY(called);
        // Reset first, so that the second check can be met only by the edit below and not by the
        // import.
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
        // The file exists and opens but is no workbook; the second half of the test covers a path
        // with no file at all.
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

    // Damaged workbooks are read in the reader program; the program gets the
    // cells or a refusal naming the file, and keeps its sheet on a refusal.
    void importOfHostileWorkbook_data()
    {
        QTest::addColumn<QString>("file");
        // The result ImportXls must report. For readable files only the success is checked, not
        // the cells.
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << "empty.xls" << false;
        QTest::newRow("header only") << "header-only.xls" << false;
        QTest::newRow("truncated") << "truncated.xls" << false;
        QTest::newRow("sector table beyond the file") << "bad-sector-table.xls" << false;
        // The reader reads past these faults: the cells it finds come in.
        QTest::newRow("sector chain in a circle") << "sector-loop.xls" << true;
        QTest::newRow("stream larger than the file") << "stream-size-lie.xls" << true;
        QTest::newRow("string index lie") << "string-index-lie.xls" << false;
        QTest::newRow("string length past its record") << "string-length-lie.xls" << false;
        QTest::newRow("string count lie") << "string-count-lie.xls" << false;
        QTest::newRow("signature then junk") << "signature-junk.xls" << false;
    }
    void importOfHostileWorkbook()
    {
        QFETCH(QString, file);
        QFETCH(bool, readable);
        const QString path = hostileXls(file);
        // Without this check a missing sample would be refused too, and the unreadable rows would
        // pass without testing anything.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        Sheet s(2, 2);
        s.SetCellText(1, 1, QStringLiteral("旧"));
        QElapsedTimer clock;
        clock.start();
        const Outcome o = ImportXls(path, s);
        // Damaged chains can send a reader round in circles. The clock is read after the import
        // returns, so this catches a slow refusal or a slow success.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(o.ok, readable);
        if (!readable) {
            // The message carries the bare file name, without its folder.
            QVERIFY2(o.reason.startsWith(QStringLiteral("文件[") + file + QStringLiteral("]不是可以读取的Excel文件")),
                     qPrintable(o.reason));
            QCOMPARE(s.Rows(), 2);
            QCOMPARE(s.CellText(1, 1), QStringLiteral("旧"));
        }
    }

    // The sheet takes the rows and columns up to the last cell in use, not
    // what the workbook declares.
    void importSizesSheetByCellsInUse()
    {
        Sheet s(2, 2);
        const Outcome o = ImportXls(hostileXls(QStringLiteral("dimensions-lie.xls")), s);
        QVERIFY2(o.ok, qPrintable(o.reason));
        // The sheet starts as 2 x 2, so 3 x 3 can come only from the workbook's cells.
        QCOMPARE(s.Rows(), 3);
        QCOMPARE(s.Cols(), 3);
        QCOMPARE(s.CellText(1, 1), QStringLiteral("销售出库单"));
        QCOMPARE(s.CellText(3, 3), QStringLiteral("12.5"));
    }

    // One cell at the last row and column: 65,536 x 256 cells in use, more
    // than a sheet may hold. Refused at once, before a sheet is made.
    void importRefusesSheetBeyondTheCap()
    {
        Sheet s(2, 2);
        s.SetCellText(1, 1, QStringLiteral("旧"));
        QElapsedTimer clock;
        clock.start();
        const Outcome o = ImportXls(hostileXls(QStringLiteral("last-cell.xls")), s);
        // 65,536 x 256 is 16,777,216 cells. Building them before refusing would cost time and
        // memory, hence the short bound.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!o.ok);
        // The size part comes from the same function that words the fault elsewhere, so a change
        // of wording there does not break this test.
        QCOMPARE(o.reason, QStringLiteral("文件[last-cell.xls]的") + SheetSizeFault(65536, 256));
        QCOMPARE(s.Rows(), 2);
        QCOMPARE(s.CellText(1, 1), QStringLiteral("旧"));
    }

    // Whatever the reader program does (fault, hang, spin, eat memory, flood
    // or garble its output), the import refuses the file and the program
    // goes on.
    void importSurvivesTheReaderFailing_data()
    {
        QTest::addColumn<QByteArray>("script");
        // The time limit handed to the import, not the expected duration; the rows that never
        // finish by themselves use 1 to keep the test short.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("ok");
        // One row, two columns and a single cell at (1, 2). It serves as the valid output that the
        // later rows spoil by the way the process ends.
        const QByteArray good = printfBytes(frames(1, 2, {{1, 2, "好"}}));
        QTest::newRow("well-formed frames") << good << 5 << true;
        // $$ is the shell's own process number, so the reader itself dies from the signal.
        QTest::newRow("faults") << QByteArray("kill -SEGV $$") << 5 << false;
        // The frames are complete here and in the next row, yet the result is refused: output
        // counts only if the program also ends normally with code 0.
        QTest::newRow("aborts after the frames") << good + "\nkill -ABRT $$" << 5 << false;
        QTest::newRow("fails after the frames") << good + "\nexit 1" << 5 << false;
        // exec puts sleep in the shell's place, so stopping the reader stops the sleeper. As a
        // child it could outlive the shell and keep the output pipe open.
        QTest::newRow("hangs") << QByteArray("exec sleep 60") << 1 << false;
        // Unlike the sleeper, this loop burns processor time. A limit on processor time alone
        // would stop this one but not the one above.
        QTest::newRow("spins") << QByteArray("while :; do :; done") << 1 << false;
        QTest::newRow("writes other bytes") << QByteArray("echo 'not frames'") << 5 << false;
        // A clean exit is not enough; without frames there is nothing to import.
        QTest::newRow("writes nothing") << QByteArray("exit 0") << 5 << false;
        // Begins with a correct start mark and 'D', then sends zero bytes without end, so a check
        // of the first bytes alone does not stop it.
        QTest::newRow("floods its output") << QByteArray("printf 'VXLS1\\nD'; exec cat /dev/zero") << 5 << false;
        // Without the memory limit the child would write its frames.
        QTest::newRow("takes more memory than allowed")
            << QByteArray("exec /usr/bin/python3 -c 'import sys; b = bytearray(1 << 30); sys.stdout.buffer.write(b\"VXLS1\\nD\\1\\0\\0\\0\\1\\0\\0\\0\\0\\0\\0\\0E\")'")
            << 5 << false;
    }
    void importSurvivesTheReaderFailing()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, seconds);
        QFETCH(bool, ok);
        // Without Python the exec would fail and the import be refused for that reason, so the row
        // would pass without touching the memory limit.
        if (script.contains("/usr/bin/python3") && !QFile::exists(QStringLiteral("/usr/bin/python3")))
            QSKIP("no /usr/bin/python3");
        QTemporaryDir dir;
        const QString workbook = dir.filePath(QStringLiteral("模板.xls"));
        QFile f(workbook);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The contents do not matter, since the scripts never look at the workbook; the file is
        // there so that the import has one to name and pass on.
        f.write("whatever");
        f.close();
        XlsReaderLimits limits;
        // Puts the script in the place of the real reader program.
        limits.program = fakeReader(dir, QStringLiteral("reader"), script);
        limits.seconds = seconds;
        // The Python row asks for 1 << 30 bytes, four times this limit, so its allocation fails
        // before it can print its frames.
        limits.memoryBytes = 256 * 1024 * 1024;
        limits.outputBytes = 1024 * 1024;
        Sheet s(2, 2);
        s.SetCellText(1, 1, QStringLiteral("旧"));
        QElapsedTimer clock;
        clock.start();
        const Outcome o = ImportXls(workbook, s, limits);
        // The reader's own limit plus 4 seconds for starting and stopping it: 5000 ms for the
        // one-second rows, far below the 60 seconds the sleeper would take.
        QVERIFY2(clock.elapsed() < seconds * 1000 + 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(o.ok == ok, qPrintable(o.reason));
        if (ok) {
            QCOMPARE(s.Rows(), 1);
            QCOMPARE(s.Cols(), 2);
            QCOMPARE(s.CellText(1, 2), QStringLiteral("好"));
        } else {
            QVERIFY2(o.reason.startsWith(QStringLiteral("文件[模板.xls]不是可以读取的Excel文件")), qPrintable(o.reason));
            // A refusal must leave the sheet as it was, in size and in text.
            QCOMPARE(s.Rows(), 2);
            QCOMPARE(s.CellText(1, 1), QStringLiteral("旧"));
        }
    }

    // The frames are checked whole before the sheet changes.
    void framesAreCheckedWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: read
        // The one reason given for all malformed frames; size faults and refusals by the reader
        // carry their own.
        const QString garbage = QStringLiteral("读取程序的结果不对");
        const QByteArray start(report::xls::kFrameStart);
        // The second text is one character in three bytes, which shows that lengths count bytes.
        QTest::newRow("cells") << frames(2, 3, {{1, 1, "a"}, {2, 3, "\xe4\xb8\xad"}}) << QString();
        // An extent of 0 x 0 is a valid result, not a refusal.
        QTest::newRow("no cells in use") << frames(0, 0, {}) << QString();
        QTest::newRow("nothing") << QByteArray() << garbage;
        QTest::newRow("other start") << QByteArray("VXLS2\nD") << garbage;
        // Chopping one byte takes off the closing 'E', as when the reader stops just before its
        // end.
        QTest::newRow("no end") << frames(1, 1, {{1, 1, "a"}}).chopped(1) << garbage;
        QTest::newRow("bytes after the end") << frames(1, 1, {{1, 1, "a"}}) + 'x' << garbage;
        QTest::newRow("more cells promised") << frames(2, 2, {{1, 1, "a"}}, 2) << garbage;
        // An extent of 1 x 1 has room for one cell, so a count of 5 is wrong whatever follows.
        QTest::newRow("count beyond the extent") << frames(1, 1, {{1, 1, "a"}}, 5) << garbage;
        QTest::newRow("cell outside the extent") << frames(2, 2, {{3, 1, "a"}}) << garbage;
        // Rows count from 1, so 0 lies outside just as row 3 of 2 does above.
        QTest::newRow("cell in row 0") << frames(2, 2, {{0, 1, "a"}}) << garbage;
        // The length is close to the 32-bit maximum. Added to a position in 32 bits it would wrap,
        // 40 + 0xFFFFFFF0 giving 24, and seem to fit; it must be compared with the bytes that
        // remain.
        QTest::newRow("text longer than the frames")
            << start + 'D' + le32(1) + le32(1) + le32(1) + 'C' + le32(1) + le32(1) + le32(0xFFFFFFF0u) + "ab" + 'E'
            << garbage;
        // Cells in use carry text, so a length of 0 is taken as a fault and not as a blank cell.
        QTest::newRow("empty text") << frames(1, 1, {{1, 1, ""}}) << garbage;
        QTest::newRow("not UTF-8") << frames(1, 1, {{1, 1, "\xff\xfe"}}) << garbage;
        // An .xls sheet has at most 65,536 rows, so 70,000 is garbage. The next row is a possible
        // workbook that is merely too large for a sheet, and gets the size reason instead.
        QTest::newRow("extent beyond a workbook") << frames(70000, 1, {}) << garbage;
        QTest::newRow("extent beyond the cap") << frames(65536, 256, {}) << SheetSizeFault(65536, 256);
        // 'F' carries an error number in place of cells, and the number appears in the reason.
        QTest::newRow("refused by the reader") << start + 'F' + le32(2) + 'E' << QStringLiteral("错误号2");
        // 'B' carries only the extent. It must give the same reason as the oversized 'D' extent
        // above, whichever side notices the size first.
        QTest::newRow("too large by the reader") << start + 'B' + le32(65536) + le32(256) + 'E'
                                                 << SheetSizeFault(65536, 256);
        // The second 'E' is one byte too many, so the refusal itself is not believed and its
        // number 2 is not reported.
        QTest::newRow("refusal with bytes after") << start + 'F' + le32(2) + "EE" << garbage;
    }
    void framesAreCheckedWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Sheet s(2, 2);
        s.SetCellText(1, 1, QStringLiteral("旧"));
        // Called directly, with no process or file, so these rows test the frame check alone.
        const Outcome o = SheetFromXlsFrames(bytes, s);
        // Compared on success too, where the reason must be empty.
        QCOMPARE(o.reason, reason);
        QCOMPARE(o.ok, reason.isEmpty());
        if (!o.ok) {
            QCOMPARE(s.Rows(), 2);
            QCOMPARE(s.CellText(1, 1), QStringLiteral("旧"));
        }
    }

    void savePathOfImportedTemplate()
    {
        // The .xls ending gives way to .tab in either letter case, so saving does not write a
        // template over the workbook. A path that already ends in .tab keeps its spelling, and an
        // empty path stays empty.
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/单据/出库.xls")), QStringLiteral("/r/单据/出库.tab"));
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/单据/出库.XLS")), QStringLiteral("/r/单据/出库.tab"));
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/出库.tab")), QStringLiteral("/r/出库.tab"));
        QCOMPARE(TemplateSavePath(QStringLiteral("/r/出库.TAB")), QStringLiteral("/r/出库.TAB"));
        QCOMPARE(TemplateSavePath(QString()), QString());
    }
};

// Supplies main(). The .moc file has to be included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
