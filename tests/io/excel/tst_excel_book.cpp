// clsExcel as native files: column letters both ways, addressing by
// number, letters, key and name, the export's formatting (colours, row
// heights) written and read back (the values through the import's reader,
// the formats from the file's XML), a source that is only read never being
// written, and failures reported instead of a half-written file.
#include "io/ExcelBook.h"
#include "io/SheetSource.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using io::ExcelBook;

namespace {

// Tests ExcelBook and the address helpers of the io namespace without any spreadsheet program.
// Cells, names, sheets and margins are first checked in the open book; then CloseExcel or SaveAs
// writes the file, and it is read back by another path: SheetReader for values, ListSheets for
// names, and the archive's XML for formats. Files live in temporary folders, and the samples are
// copied there before use. Several calls take the same positions in a different argument order, so
// the numbers in the tests are chosen to tell rows from columns.
QString sample(const QString& name)
{
    return QDir(qEnvironmentVariable("VELBO_SOURCE_DIR", QStringLiteral(VELBO_SOURCE_DIR)))
        .filePath(QStringLiteral("data/samples/") + name);
}

QByteArray fileHash(const QString& path)
{
    // A file that cannot be opened gives an empty array, which never equals a real 32-byte hash.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One part of an .xlsx archive as text (through unzip).
QString part(const QString& xlsx, const QString& name)
{
    QProcess p;
    // With -p unzip prints the part to standard output. If the tool cannot be started the text
    // stays empty, and callers turn that into a skip.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, name});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The class has no members, so the tests share no state and can run alone or in any order.
class TestExcelBook : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there.
    void columnLetters_data();
    void columnLetters();
    void cellAddresses_data();
    void cellAddresses();
    void addressingAndKeys();
    void outOfSheetAddressesDoNothing();
    void exportFormattingRoundTrip();
    void readSourceIsNeverWritten();
    void sheetsAddedAndNamed();
    void marginsCarriedOver();
    void failedSaveLeavesFileAlone();
};

// Letters count in base 26 without a zero: AZ is 1*26 + 26 = 52, ZZ is 26*26 + 26 = 702, and XFD
// is 24*676 + 6*26 + 4 = 16384, the last column of a sheet. Numbers outside 1 to 16384 give an
// empty text.
void TestExcelBook::columnLetters_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("letters");
    QTest::newRow("first") << 1 << "A";
    QTest::newRow("last single") << 26 << "Z";
    QTest::newRow("first double") << 27 << "AA";
    QTest::newRow("AZ") << 52 << "AZ";
    QTest::newRow("BA") << 53 << "BA";
    QTest::newRow("ZZ") << 702 << "ZZ";
    QTest::newRow("first triple") << 703 << "AAA";
    QTest::newRow("last of a sheet") << 16384 << "XFD";
    QTest::newRow("beyond the sheet") << 16385 << "";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestExcelBook::columnLetters()
{
    QFETCH(int, number);
    QFETCH(QString, letters);
    QCOMPARE(io::ColumnLetters(number), letters);
    // An empty text has no number to go back to, so the way back is tried only for real columns.
    if (!letters.isEmpty()) {
        QCOMPARE(io::ColumnNumber(letters), number);
        QCOMPARE(io::ColumnNumber(letters.toLower()), number);
    }
    // Every number of a sheet goes there and back.
    if (number == 16384)
        for (int n = 1; n <= 16384; ++n)
            QCOMPARE(io::ColumnNumber(io::ColumnLetters(n)), n);
}

// Column 0 marks an address that must be refused. AB gives 26 + 2 = 28, and 1048576 is the last
// row of a sheet.
void TestExcelBook::cellAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("C7") << "C7" << 3 << 7;
    QTest::newRow("absolute") << "$AB$12" << 28 << 12;
    QTest::newRow("lower case") << "xfd1048576" << 16384 << 1048576;
    QTest::newRow("row 0") << "A0" << 0 << 0;
    QTest::newRow("beyond the rows") << "A1048577" << 0 << 0;
    QTest::newRow("beyond the columns") << "XFE1" << 0 << 0;
    QTest::newRow("letters alone") << "C" << 0 << 0;
    QTest::newRow("digits alone") << "7" << 0 << 0;
    // Blanks are not skipped, and a letter outside ASCII does not count as a column letter.
    QTest::newRow("blank inside") << "C 7" << 0 << 0;
    QTest::newRow("full-width letter") << "Ｃ7" << 0 << 0;
}

void TestExcelBook::cellAddresses()
{
    QFETCH(QString, address);
    QFETCH(int, column);
    QFETCH(int, row);
    int c = 0, r = 0;
    // The expected column doubles as the expected return value; the two outputs are looked at only
    // after a success.
    QCOMPARE(io::ParseCellAddress(address, &c, &r), column != 0);
    if (column) {
        QCOMPARE(c, column);
        QCOMPARE(r, row);
    }
}

void TestExcelBook::addressingAndKeys()
{
    QTemporaryDir dir;
    ExcelBook xl;
    // The path does not exist yet, so opening starts a new book with one sheet.
    QVERIFY(xl.OpenExcelBook(dir.filePath("new.xlsx")));
    QCOMPARE(xl.SheetCount(), 1);
    // SetCell takes sheet, row as text, column, value, while the Write calls begin with the value
    // and put the row after the column. Mixing them up compiles, as most are numbers.
    xl.SetCell(1, QStringLiteral("12"), 3, QStringLiteral("C12"));
    QCOMPARE(xl.GetCell(1, 12, QStringLiteral("C")), QVariant(QStringLiteral("C12")));
    QCOMPARE(xl.GetCellByColumn(1, 12, 3), QVariant(QStringLiteral("C12")));
    // Beyond Z the columns go on (AA is 27).
    xl.WriteToCellByColumn(27.5, 1, 27, 5);
    QCOMPARE(xl.GetCell(1, 5, QStringLiteral("AA")).toDouble(), 27.5);
    // A column named by WriteToHead is a key; letters and addresses are too.
    xl.WriteToHead(QStringLiteral("Price"), 1, QStringLiteral("E"));
    // The key is found whatever its case. The last argument is the alignment, read back from the
    // cell's style below.
    xl.WriteToCellByKey(9.9, 1, QStringLiteral("price"), 7, 7);
    QCOMPARE(xl.GetColumnByKey(1, QStringLiteral("Price")), 5);
    QCOMPARE(xl.GetCellByKey(1, QStringLiteral("Price"), 7).toDouble(), 9.9);
    // A text that is no known key is tried as an address, so E3 and E:E both give column 5. If
    // that fails too the answer is 0.
    QCOMPARE(xl.GetColumnByKey(1, QStringLiteral("E3")), 5);
    QCOMPARE(xl.GetColumnByKey(1, QStringLiteral("E:E")), 5);
    QCOMPARE(xl.GetColumnByKey(1, QStringLiteral("Nothing")), 0);
    QCOMPARE(xl.CellStyle(1, 7, 5).alignment, 7);
    // An unknown key gives column 0, and a write there is dropped without a word; reading column 0
    // gives a null value.
    xl.WriteToCellByKey(1, 1, QStringLiteral("Nothing"), 7);
    QVERIFY(xl.GetCellByColumn(1, 7, 0).isNull());
    // Cell names with and without their prefix.
    xl.WriteToCell(QStringLiteral("qty"), 1, QStringLiteral("D"), 3);
    xl.WriteCellName(QStringLiteral("Qty"), 1, QStringLiteral("D"), 3);
    QCOMPARE(xl.GetCellByName(1, QStringLiteral("Qty")), QVariant(QStringLiteral("qty")));
    // The NAME prefix is accepted in a lookup, but GetCellName returns the name without it.
    QCOMPARE(xl.GetCellByName(1, QStringLiteral("NAMEQty")), QVariant(QStringLiteral("qty")));
    QCOMPARE(xl.GetCellName(1, QStringLiteral("D"), 3), QStringLiteral("Qty"));
    QVERIFY(xl.GetCellName(1, QStringLiteral("D"), 4).isEmpty());
    // A rectangle reads as rows of cells.
    xl.SetCellText(1, 2, 1, 4, 3, QStringLiteral("x"));
    // The corner orders differ: SetCellText takes row, column, row, column, but GetCellValue takes
    // row, column, column, row. So 2, 1, 3, 4 reads rows 2 to 4 and columns 1 to 3, three rows of
    // three cells.
    const QVariantList rows = xl.GetCellValue(1, 2, 1, 3, 4).toList();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2].toList().size(), 3);
    QCOMPARE(rows[2].toList()[2], QVariant(QStringLiteral("x")));
    // A rectangle of one cell gives the bare value instead of nested lists.
    QCOMPARE(xl.GetCellValue(1, 12, 3, 3, 12), QVariant(QStringLiteral("C12")));
}

void TestExcelBook::outOfSheetAddressesDoNothing()
{
    QTemporaryDir dir;
    ExcelBook xl;
    QVERIFY(xl.OpenExcelBook(dir.filePath("new.xlsx")));
    struct Case {
        const char* name;
        std::function<void()> op;
    };
    // Each call has one bad argument or asks for nothing to be done. The height is 410 points in
    // units of 15 to a point, one over the limit, and A1 cannot be a key because it reads as a
    // cell address.
    const QList<Case> cases{
        {"sheet 0", [&] { xl.SetCell(0, "1", 1, 1); }},
        {"sheet 2 of 1", [&] { xl.WriteToCellByColumn(1, 2, 1, 1); }},
        {"row 0", [&] { xl.SetCell(1, "0", 1, 1); }},
        {"row as no number", [&] { xl.SetCell(1, "x", 1, 1); }},
        {"column 0", [&] { xl.WriteToCellByColumn(1, 1, 0, 1); }},
        {"column 16385", [&] { xl.WriteToCellByColumn(1, 1, 16385, 1); }},
        {"letters beyond XFD", [&] { xl.WriteToCell(1, 1, "XFE", 1); }},
        {"colour from column 0", [&] { xl.SetCellColorEx(1, 1, 0, 5, 5, 6); }},
        {"height beyond 409 points", [&] { xl.SetRowHeight(1, 1, 1, 409 * 15 + 15); }},
        {"negative width", [&] { xl.SetColumnWidthByColumn(1, 1, 1, -15); }},
        {"merge of one cell", [&] { xl.MergeCells(1, 2, 2, 2, 2); }},
        {"key naming no column", [&] { xl.WriteToHead("A1", 1, "B"); }},
    };
    for (const Case& c : cases) {
        c.op();
        // The same book is used throughout, so the modified flag must stay off from the first case
        // to the last; the case name is printed on a failure.
        QVERIFY2(!xl.IsModified(), c.name);
    }
    QVERIFY(xl.GetCellByColumn(1, 1, 1).isNull());
    QCOMPARE(xl.GetRowHeight(1, 1), 0.0);
    QVERIFY(xl.SheetName(0).isEmpty());
    QVERIFY(xl.SheetName(2).isEmpty());
    // Nothing changed, nothing written.
    QVERIFY(xl.CloseExcel(true));
    QVERIFY(!QFile::exists(dir.filePath("new.xlsx")));
}

// The export's formatting: values written, the fill taken off the grid's
// range, the rows at the grid's height; read back through the import's
// reader and from the file.
void TestExcelBook::exportFormattingRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.xlsx");
    {
        // The book lives only inside this block, so it is gone before the file is read.
        ExcelBook xl;
        QVERIFY(xl.OpenExcelBook(path));
        xl.SetCell(1, "1", 1, QStringLiteral("编码"));
        xl.SetCell(1, "1", 2, QStringLiteral("日期"));
        // Column 28 is AB, which takes the row past the single letters.
        xl.SetCell(1, "1", 28, QStringLiteral("AB列"));
        xl.SetCell(1, "2", 1, QStringLiteral("O'Brien"));
        // A plain date and a date with a time are both written, since each has to come back as its
        // own value.
        xl.SetCell(1, "2", 2, QDate(2024, 2, 29));
        xl.SetCell(1, "3", 2, QDateTime(QDate(2024, 5, 6), QTime(13, 45, 30)));
        xl.SetCell(1, "3", 1, 12000.5);
        xl.SetCell(1, "4", 1, true);
        xl.SetCellColorEx(1, 1, 1, 4, 3, 6);   // yellow
        xl.SetCellColorEx(1, 3, 1, 4, 3);      // and off again for rows 3-4
        xl.SetRowHeight(1, 1, 4, 300);          // 20 points
        xl.SetColumnWidth(1, QStringLiteral("A"), QStringLiteral("C"), 150); // 10 characters
        xl.MergeCellsEx(1, QStringLiteral("D"), 1, QStringLiteral("E"), 2);
        // Heights and widths are read in the units they were set in: 15 to a point and 15 to a
        // character.
        QCOMPARE(xl.GetRowHeight(1, 3), 300.0);
        QCOMPARE(xl.GetColumnWidthByColumn(1, 2), 150.0);
        QCOMPARE(xl.CellStyle(1, 2, 2).fill, 6);
        // With no colour given the fill is taken off, and the style then reports -4142.
        QCOMPARE(xl.CellStyle(1, 3, 2).fill, -4142);
        QVERIFY(xl.IsModified());
        const Result closed = xl.CloseExcel(true);
        QVERIFY2(closed, qPrintable(closed.reason));
    }
    QVERIFY(QFile::exists(path));
    // No file with .part added to its name may be left after a good save.
    QVERIFY(!QFile::exists(path + ".part"));

    io::SheetReader r;
    // The reader knows nothing of the book's memory, so these values can only come from the file.
    QVERIFY(r.Open(path, io::SourceKind::Xlsx));
    QVector<QVariant> cells;
    QList<QVector<QVariant>> rows;
    while (r.Next(&cells))
        rows << cells;
    // Next() gives false at the end and on a failure alike, so the result is checked after the
    // loop; despite its name, Error() tests true when all went well.
    QVERIFY2(r.Error(), qPrintable(r.Error().reason));
    QCOMPARE(rows.size(), 4);
    // The reader counts from 0: rows[0][27] is AB1.
    QCOMPARE(rows[0][27], QVariant(QStringLiteral("AB列")));
    QCOMPARE(rows[1][0], QVariant(QStringLiteral("O'Brien")));
    QCOMPARE(rows[1][1].toDate(), QDate(2024, 2, 29));
    QCOMPARE(rows[2][1].toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(13, 45, 30)));
    QCOMPARE(rows[2][0].toDouble(), 12000.5);
    QCOMPARE(rows[3][0], QVariant(true));

    const QString sheet = part(path, "xl/worksheets/sheet1.xml");
    const QString styles = part(path, "xl/styles.xml");
    if (sheet.isEmpty())
        QSKIP("unzip is not installed");
    // The number is left without its closing quote, so 20 and 20.0 both pass.
    QVERIFY2(sheet.contains(QStringLiteral("ht=\"20")), qPrintable(sheet.left(2000)));
    QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"D1:E2\"/>")));
    // The colour is written as alpha, red, green, blue: FF for opaque, then FFFF00.
    QVERIFY(styles.contains(QStringLiteral("FFFFFF00"))); // the yellow fill of rows 1-2
    // Opening the written file gives the values back into a book.
    ExcelBook again;
    QVERIFY(again.OpenExcelBook(path));
    QCOMPARE(again.GetCell(1, 1, QStringLiteral("AB")), QVariant(QStringLiteral("AB列")));
    QCOMPARE(again.GetCellByColumn(1, 2, 2).toDate(), QDate(2024, 2, 29));
}

// The import lists the sheets of its source through the book and closes it
// "saving": the source stays byte for byte (it was only read).
void TestExcelBook::readSourceIsNeverWritten()
{
    QTemporaryDir dir;
    // Both formats can be read, though only .xlsx can be written.
    for (const QString& name : {QStringLiteral("customers.xlsx"), QStringLiteral("customers.xls")}) {
        const QString path = dir.filePath(name);
        QVERIFY(QFile::copy(sample(name), path));
        const QByteArray before = fileHash(path);
        ExcelBook xl;
        QVERIFY2(xl.OpenExcelBook(path, false), qPrintable(xl.LastError()));
        QCOMPARE(xl.SheetCount(), 2);
        QCOMPARE(xl.SheetName(1), QStringLiteral("客户"));
        QCOMPARE(xl.SheetName(2), QStringLiteral("汇总"));
        QCOMPARE(xl.GetCell(1, 7, QStringLiteral("B")), QVariant(QStringLiteral("无分组客户")));
        // Saving is asked for, but nothing was changed, so the call succeeds and the bytes stay
        // the same.
        QVERIFY(xl.CloseExcel(true));
        QCOMPARE(fileHash(path), before);
        // The folder serves both passes: one file after the first, two after the second. Any more
        // would be a stray left by the book.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), name.endsWith("xls") ? 2 : 1);
        QCOMPARE(xl.SheetCount(), 0);
    }
    // A changed .xls is not written over with another format.
    const QString xls = dir.filePath("customers.xls");
    const QByteArray before = fileHash(xls);
    ExcelBook xl;
    QVERIFY(xl.OpenExcelBook(xls));
    // A cell of an .xls can be changed in memory; it is the save that is refused, with a reason
    // naming .xlsx.
    xl.SetCell(1, "1", 1, QStringLiteral("改"));
    const Result closed = xl.CloseExcel(true);
    QVERIFY(!closed);
    QVERIFY(closed.reason.contains(QStringLiteral(".xlsx")));
    QCOMPARE(fileHash(xls), before);
    // A damaged file does not open.
    QFile bad(dir.filePath("bad.xlsx"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The first four bytes are those of a zip archive, so the file looks right at its start and
    // fails only on its content.
    bad.write("PK\x03\x04 not really");
    bad.close();
    ExcelBook broken;
    QVERIFY(!broken.OpenExcelBook(bad.fileName()));
    QVERIFY(broken.LastError().contains(QStringLiteral("不是可以读取的Excel文件")));
    QCOMPARE(broken.SheetCount(), 0);
}

void TestExcelBook::sheetsAddedAndNamed()
{
    QTemporaryDir dir;
    ExcelBook xl;
    QVERIFY(xl.OpenExcelBook(dir.filePath("sheets.xlsx")));
    xl.SetCell(1, "1", 1, QStringLiteral("on the first"));
    // New sheets go in front. The order grows from the first sheet alone to 汇总 before it, then two
    // more ahead of that, which leaves 汇总 third and the first sheet fourth. A name with a slash or
    // one already taken is replaced by one starting with Sheet.
    xl.AddSheet(QStringLiteral("汇总"));
    xl.AddSheet(QStringLiteral("bad/name"));
    xl.AddSheet(QStringLiteral("汇总")); // taken
    QCOMPARE(xl.SheetCount(), 4);
    QCOMPARE(xl.SheetName(3), QStringLiteral("汇总"));
    QVERIFY(xl.SheetName(1).startsWith(QStringLiteral("Sheet")));
    QVERIFY(xl.SheetName(2).startsWith(QStringLiteral("Sheet")));
    QVERIFY(xl.SheetName(1) != xl.SheetName(2));
    // The first sheet moved to the end with its cells.
    QCOMPARE(xl.GetCellByColumn(4, 1, 1), QVariant(QStringLiteral("on the first")));
    QVERIFY(xl.CloseExcel(true));
    QStringList names;
    QVERIFY(io::ListSheets(dir.filePath("sheets.xlsx"), io::SourceKind::Xlsx, &names));
    QCOMPARE(names.size(), 4);
    // The list counts from 0, so entry 2 is the third sheet.
    QCOMPARE(names[2], QStringLiteral("汇总"));
}

void TestExcelBook::marginsCarriedOver()
{
    QTemporaryDir dir;
    ExcelBook a, b;
    QVERIFY(a.OpenExcelBook(dir.filePath("a.xlsx")));
    QVERIFY(b.OpenExcelBook(dir.filePath("b.xlsx")));
    b.AddSheet(QStringLiteral("二"));
    a.mTopMargin = 36;
    a.mLeftMargin = 18;
    a.SetPageSetupMargin(1);
    // Clearing the field first proves that the 36 read next comes from the sheet and not from the
    // field itself.
    a.mTopMargin = 0;
    a.ReadPageSetupMarin(1);
    QCOMPARE(a.mTopMargin, 36.0);
    b.ReadPageSetupMarinByExcel(a);
    // No sheet number is passed here; the second sheet is then read to show that it got the
    // margins taken from the other book.
    b.SetPageSetupMarginEx();
    b.mTopMargin = b.mLeftMargin = 0;
    b.ReadPageSetupMarin(2);
    QCOMPARE(b.mTopMargin, 36.0);
    QCOMPARE(b.mLeftMargin, 18.0);
    QVERIFY(b.CloseExcel(true));
    const QString sheet = part(dir.filePath("b.xlsx"), "xl/worksheets/sheet2.xml");
    if (sheet.isEmpty())
        QSKIP("unzip is not installed");
    // Margins are held in points but written in inches, 72 to the inch: 36 gives 0.5 and 18 gives
    // 0.25.
    QVERIFY2(sheet.contains(QStringLiteral("top=\"0.5\"")), qPrintable(sheet));
    QVERIFY(sheet.contains(QStringLiteral("left=\"0.25\"")));
}

void TestExcelBook::failedSaveLeavesFileAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.xlsx");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old file");
    old.close();
    ExcelBook xl;
    QVERIFY(!xl.OpenExcelBook(path)); // not a workbook
    // A new book saved where it cannot be made.
    ExcelBook fresh;
    QVERIFY(fresh.OpenExcelBook(dir.filePath("new.xlsx")));
    fresh.SetCell(1, "1", 1, 1);
    // The parent folders do not exist, so the file cannot be created.
    const Result saved = fresh.SaveAs(dir.filePath("no/such/folder/x.xlsx"));
    QVERIFY(!saved);
    QVERIFY(!saved.reason.isEmpty());
    // The failed open must not have touched the text file, so its hash is compared with that of
    // the known bytes.
    QCOMPARE(fileHash(path), QCryptographicHash::hash("the old file", QCryptographicHash::Sha256));
    // And the book is still there to be saved elsewhere.
    QVERIFY(fresh.IsModified());
    QVERIFY(fresh.SaveAs(dir.filePath("elsewhere.xlsx")));
    QVERIFY(!fresh.IsModified());
}

// No widgets are used here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestExcelBook)
#include "tst_excel_book.moc"
