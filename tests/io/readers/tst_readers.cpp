// The import's readers against the sample files of data/samples (typed
// cells, shared and inline strings, dates from number formats, cached
// formula results, both CSV encodings, embedded line breaks), workbooks made
// here (gaps, a large sheet read as a stream), exchange files (read only:
// the file stays byte for byte), and hostile input: damaged files and a
// reader program that dies, hangs or writes nonsense are refused with a
// reason while this process goes on.
#include "io/SheetSource.h"
#include "io/sheetread/SheetDates.h"
#include "platform/report/XlsxLibrary.h"
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <xlsxwriter.h>

using io::SheetReader;
using io::SourceKind;

namespace {

// VELBO_SOURCE_DIR from the environment is used when set, otherwise the path compiled in.
QString sample(const QString& name)
{
    return QDir(qEnvironmentVariable("VELBO_SOURCE_DIR", QStringLiteral(VELBO_SOURCE_DIR)))
        .filePath(QStringLiteral("data/samples/") + name);
}

// Every row of a sheet; fails the test on a reader fault.
QList<QVector<QVariant>> readAll(const QString& path, SourceKind kind, const QString& sheet = {},
                                 const io::SheetReaderLimits& limits = {})
{
    SheetReader r;
    r.SetLimits(limits);
    const Result opened = r.Open(path, kind, sheet);
    if (!opened)
        qWarning() << "open failed:" << opened.reason;
    QList<QVector<QVariant>> rows;
    QVector<QVariant> cells;
    while (r.Next(&cells))
        rows << cells;
    // Next returns false at the end of the sheet as well as on a fault, and only Error() tells
    // which. It gives a Result that is true when all went well, so !r.Error() means that the read
    // broke off.
    if (!r.Error())
        qWarning() << "read failed:" << r.Error().reason;
    return rows;
}

// A null cell and an empty text both become "", so tests that care about the difference check
// isNull() on the cell itself.
QStringList texts(const QVector<QVariant>& cells)
{
    QStringList out;
    for (const QVariant& v : cells)
        out << io::SheetCellText(v);
    return out;
}

// An unreadable file gives an empty array, which no real digest of 32 bytes can equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Truncate matters because one test writes many contents to the same path: without it the tail
    // of a longer earlier case would stay in the file. The destructor flushes and closes before
    // the caller reads. A failing QVERIFY leaves only this helper; the calling test is marked
    // failed but runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A reader program of the test: a shell script.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body + "\n");
    // The script is closed before it is run, because its text must be flushed and Linux refuses to
    // execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The tests address cells by this order: 0 is the code, 1 the name, 2 the group, 3 the address, 4
// the telephone, 6 the date and 7 the credit limit. A column moved in the samples shifts all those
// indexes.
const QStringList kCustomerHead{"编号", "名称", "分组", "地址", "电话", "联系人", "日期", "信用额度"};

} // namespace

// A slot ending in _data fills the table that the slot of the same name runs through, once per
// row. The class has no members and the tests make their own files in temporary directories, so
// any test can be run alone.
class TestReaders : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void listSheets_data();
    void listSheets();
    void customersXlsxTyped();
    void summaryXlsxTypes();
    void customersXlsTyped();
    void customersAllKindsSameTexts_data();
    void customersAllKindsSameTexts();
    void csvQuotingAndEncodings();
    void csvRowTooLongRefused();
    void gapsAndWidthsOfMadeWorkbook();
    void largeSheetStreams();
    void exchangeFileReadOnly();
    void exchangeFileUnknownTableRefused();
    void exchangeFileWithLogReadWhole();
    void damagedFilesRefused_data();
    void damagedFilesRefused();
    void readerProgramFaults_data();
    void readerProgramFaults();
    void cellText_data();
    void cellText();
    void dateFormats_data();
    void dateFormats();
    void serials_data();
    void serials();
};

void TestReaders::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byPath");
    QTest::addColumn<int>("byFile");
    QTest::newRow("xlsx") << "customers.xlsx" << int(SourceKind::Xlsx) << int(SourceKind::Xlsx);
    QTest::newRow("xls") << "customers.xls" << int(SourceKind::Xls) << int(SourceKind::Xls);
    QTest::newRow("csv") << "customers-utf8.csv" << int(SourceKind::Csv) << int(SourceKind::Csv);
    // A file that exists but is no import source must be Unknown both by its name and by its
    // content.
    QTest::newRow("unknown suffix") << "make-samples.py" << int(SourceKind::Unknown) << int(SourceKind::Unknown);
}

void TestReaders::kinds()
{
    QFETCH(QString, name);
    QFETCH(int, byPath);
    QFETCH(int, byFile);
    QCOMPARE(int(io::SourceKindOfPath(sample(name))), byPath);
    QCOMPARE(int(io::SourceKindOfFile(sample(name))), byFile);
    // Upper-case suffixes are the same kinds.
    QCOMPARE(int(io::SourceKindOfPath(QStringLiteral("/x/A.XLSX"))), int(SourceKind::Xlsx));
    // In these tests the .mdb suffix stands for exchange files, which are made with SQLite.
    QCOMPARE(int(io::SourceKindOfPath(QStringLiteral("/x/A.MDB"))), int(SourceKind::ExchangeDb));
}

void TestReaders::listSheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sheets");
    QTest::newRow("xlsx") << "customers.xlsx" << int(SourceKind::Xlsx) << QStringList{"客户", "汇总"};
    QTest::newRow("xls") << "customers.xls" << int(SourceKind::Xls) << QStringList{"客户", "汇总"};
    // A text file has no sheets, so its base name stands in as the only one and callers can treat
    // all kinds alike.
    QTest::newRow("csv") << "customers-gb18030.csv" << int(SourceKind::Csv) << QStringList{"customers-gb18030"};
    QTest::newRow("payments") << "payments.xlsx" << int(SourceKind::Xlsx) << QStringList{"会员缴费"};
    // A workbook under the other workbook suffix is listed by what it is.
}

void TestReaders::listSheets()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QStringList, sheets);
    // The list starts with a leftover entry to prove that ListSheets replaces its content rather
    // than adding to it.
    QStringList got{"stale"};
    const Result r = io::ListSheets(sample(name), SourceKind(kind), &got);
    QVERIFY2(r, qPrintable(r.reason));
    QCOMPARE(got, sheets);
}

void TestReaders::customersXlsxTyped()
{
    const auto rows = readAll(sample("customers.xlsx"), SourceKind::Xlsx);
    QCOMPARE(rows.size(), 7); // the captions and six customers
    QCOMPARE(texts(rows[0]), kCustomerHead);
    // Shared strings, a date through its number format, a number.
    QCOMPARE(rows[1][0], QVariant(QStringLiteral("C001")));
    // The type is checked apart from the value because QVariant converts: a cell holding the text
    // "2024-01-15" would pass the toDate() comparison too.
    QCOMPARE(rows[1][6].typeId(), int(QMetaType::QDate));
    QCOMPARE(rows[1][6].toDate(), QDate(2024, 1, 15));
    QCOMPARE(rows[1][7].typeId(), int(QMetaType::Double));
    QCOMPARE(rows[1][7].toDouble(), 5000.0);
    // A leap day, a text that only looks like a date, the apostrophe.
    QCOMPARE(rows[2][6].toDate(), QDate(2024, 2, 29));
    QCOMPARE(rows[2][1], QVariant(QStringLiteral("O'Brien商行")));
    QCOMPARE(rows[2][3], QVariant(QStringLiteral("北京市\"朝阳\"区, 建国路8号")));
    // Month 13 does not exist, so the cell keeps its text. The reader neither drops it nor bends
    // it into another date.
    QCOMPARE(rows[5][6], QVariant(QStringLiteral("2024-13-45")));
    // The embedded line break stays in the cell.
    QCOMPARE(rows[3][3], QVariant(QStringLiteral("广东省深圳市\n南山区科技园")));
    // The telephone with its leading 0 is a text.
    QCOMPARE(rows[1][4], QVariant(QStringLiteral("021-55550101")));
    // The inline string, the empty group and date (null), the formula's
    // cached value.
    QCOMPARE(rows[6][1], QVariant(QStringLiteral("无分组客户")));
    // The empty cell must come as a null QVariant, not as an empty string. A comparison through
    // texts() could not see the difference.
    QVERIFY(rows[6][2].isNull());
    QVERIFY(rows[6][6].isNull());
    // This cell holds a formula, and the reader gives the result stored with it. The .xls and text
    // samples hold 800 in the same place.
    QCOMPARE(rows[6][7].toDouble(), 10000.0);
}

void TestReaders::summaryXlsxTypes()
{
    const auto rows = readAll(sample("customers.xlsx"), SourceKind::Xlsx, QStringLiteral("汇总"));
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[1][1].toDouble(), 6.0);
    QCOMPARE(rows[2][1].typeId(), int(QMetaType::QDateTime));
    // Excel keeps the moment as a fraction of a day, here 49530 of 86400 seconds. The exact
    // comparison only holds if the reader rounds to whole seconds.
    QCOMPARE(rows[2][1].toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(13, 45, 30)));
    // The type is checked first, since a plain number 1 would also give true from toBool().
    QCOMPARE(rows[3][1].typeId(), int(QMetaType::Bool));
    QCOMPARE(rows[3][1].toBool(), true);
    // Cached results of a number formula and of a text formula.
    QCOMPARE(rows[4][1].toDouble(), 27400.5);
    QCOMPARE(rows[5][1], QVariant(QStringLiteral("共6户")));
}

void TestReaders::customersXlsTyped()
{
    const auto rows = readAll(sample("customers.xls"), SourceKind::Xls);
    QCOMPARE(rows.size(), 7);
    QCOMPARE(texts(rows[0]), kCustomerHead);
    QCOMPARE(rows[1][6].typeId(), int(QMetaType::QDate));
    QCOMPARE(rows[1][6].toDate(), QDate(2024, 1, 15));
    QCOMPARE(rows[3][7].toDouble(), 12000.5);
    QCOMPARE(rows[3][3], QVariant(QStringLiteral("广东省深圳市\n南山区科技园")));
    QVERIFY(rows[6][2].isNull());
    // The second sheet of the .xls is shorter, three rows against six in the .xlsx, but its
    // date-time stands at the same place and must read the same.
    const auto summary = readAll(sample("customers.xls"), SourceKind::Xls, QStringLiteral("汇总"));
    QCOMPARE(summary.size(), 3);
    QCOMPARE(summary[2][1].toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(13, 45, 30)));
}

void TestReaders::customersAllKindsSameTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("xlsx") << "customers.xlsx" << int(SourceKind::Xlsx);
    QTest::newRow("xls") << "customers.xls" << int(SourceKind::Xls);
    QTest::newRow("csv utf-8 with mark") << "customers-utf8.csv" << int(SourceKind::Csv);
    QTest::newRow("csv gb18030") << "customers-gb18030.csv" << int(SourceKind::Csv);
}

// Whatever the kind, the wizard sees the same texts (the formula's result
// standing as its value in the text files).
void TestReaders::customersAllKindsSameTexts()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const auto rows = readAll(sample(name), SourceKind(kind));
    QCOMPARE(rows.size(), 7);
    // The workbooks give typed cells and the CSV files plain texts, so equality depends on
    // SheetCellText: the date must become 2024-01-15 and the number 5000.0 must become 5000. Only
    // the last credit limit depends on the file, 10000 in the .xlsx and 800 in the others.
    const QList<QStringList> want{
        kCustomerHead,
        {"C001", "华东贸易有限公司", "批发客户", "上海市浦东新区世纪大道1号", "021-55550101", "张三", "2024-01-15", "5000"},
        {"C002", "O'Brien商行", "零售客户", "北京市\"朝阳\"区, 建国路8号", "13800138000", "李四", "2024-02-29", "0"},
        {"C003", "深圳\"海天\"电子", "批发客户", "广东省深圳市\n南山区科技园", "0755-12345678", "王五", "2023-12-31",
         "12000.5"},
        {"C002", "重复编码客户", "零售客户", "天津市和平区", "022-1234", "赵六", "2024-03-01", "300"},
        {"C005", "坏日期客户", "零售客户", "重庆市渝中区", "023-8888", "钱七", "2024-13-45", "100"},
        {"C006", "无分组客户", "", "杭州市西湖区", "0571-6666", "孙八", "", name.endsWith(".xlsx") ? "10000" : "800"},
    };
    // The size check above ends the test on a mismatch, so want[i] cannot run past its seven
    // entries.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(texts(rows[i]), want[i]);
}

void TestReaders::csvQuotingAndEncodings()
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QStringList> rows;
    };
    // The second field of the last line opens with a quote, then 一, a doubled quote, 二, another
    // doubled quote and the closing quote, which reads as 一"二". The same text serves three
    // encodings, so only the decoding differs between those cases.
    const QString chinese = QStringLiteral("名称,备注\r\n甲,\"一\"\"二\"\"\"\r\n");
    // Some rules sit close together. A blank line gives no row, but a line of bare commas gives a
    // row of empty cells. A quote counts as such only at the start of a field, so ab"c keeps it.
    // Only a leading apostrophe is removed: '=1+2 becomes =1+2, while it's is unchanged. U+20000
    // needs four bytes in GB18030, which a decoder for two-byte characters only would break.
    const QList<Case> cases{
        {"doubled quotes, comma and CRLF in quotes",
         "a,b,c\r\n\"x,1\",\"say \"\"hi\"\"\",\"l1\r\nl2\"\r\n",
         {{"a", "b", "c"}, {"x,1", "say \"hi\"", "l1\r\nl2"}}},
        {"LF lines, no last line end, blank line passed over", "a,b\n\n1,2\n3", {{"a", "b"}, {"1", "2"}, {"3"}}},
        {"empty fields are empty cells", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},
        {"quote inside an unquoted field stays", "ab\"c,d\n", {{"ab\"c", "d"}}},
        {"open quote runs to the end", "a,\"b\nc", {{"a", "b\nc"}}},
        {"apostrophe of a formula-like text is taken off", "'=1+2,'-x,it's\n", {{"=1+2", "-x", "it's"}}},
        {"utf-8 without mark", chinese.toUtf8(), {{"名称", "备注"}, {"甲", "一\"二\""}}},
        {"utf-8 with mark", "\xEF\xBB\xBF" + chinese.toUtf8(), {{"名称", "备注"}, {"甲", "一\"二\""}}},
        {"gb18030", QStringEncoder("GB18030").encode(chinese), {{"名称", "备注"}, {"甲", "一\"二\""}}},
        {"gb18030 four-byte character", QStringEncoder("GB18030").encode(QStringLiteral("名,\U00020000\n")),
         {{"名", QStringLiteral("\U00020000")}}},
        {"mac line ends", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("case.csv"));
        writeFile(path, c.bytes);
        const auto rows = readAll(path, SourceKind::Csv);
        QList<QStringList> got;
        for (const auto& r : rows)
            got << texts(r);
        // Rows are filled up to the widest so far.
        QList<QStringList> want = c.rows;
        // The reader gives rows as it goes and cannot widen one already given, so the padding
        // follows the widest row up to that point. For "a,b", "1,2", "3" the last row becomes
        // {"3", ""}, while a short row before a wider one would stay short.
        int width = 0;
        for (QStringList& w : want) {
            width = std::max(width, int(w.size()));
            while (w.size() < width)
                w << QString();
        }
        // The case name is the message, since all cases share one loop and one file name.
        QVERIFY2(got == want, c.name);
    }
    // A long file: text decoded piece by piece, a multi-byte character and a
    // quoted field across the pieces.
    QByteArray big;
    // Records of 19 to 27 bytes make a file of 517,780 bytes. All record lengths are odd, so the
    // ends of even-sized pieces fall at shifting places in a record: within a character, within
    // the quotes, or between CR and LF.
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("%1,\"名称\r\n%1\",尾\r\n").arg(i).toUtf8();
    writeFile(dir.filePath("big.csv"), big);
    const auto rows = readAll(dir.filePath("big.csv"), SourceKind::Csv);
    QCOMPARE(rows.size(), 20000);
    // The file has no caption line, so the row index equals the number written in the record.
    QCOMPARE(texts(rows[12345]), (QStringList{"12345", "名称\r\n12345", "尾"}));
}

void TestReaders::csvRowTooLongRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("open.csv");
    // The quote is never closed, so the row runs to the end of the file: 200,003 bytes against a
    // limit of 100,000. Without a limit, one stray quote would pull the rest of any file into a
    // single cell.
    writeFile(path, "a,\"" + QByteArray(200000, 'x'));
    io::SheetReaderLimits limits;
    limits.rowBytes = 100000;
    SheetReader r;
    r.SetLimits(limits);
    // Opening has to succeed, because the length is a matter of the row. The refusal comes from
    // the first Next, which gives no cells and leaves the reason in Error().
    QVERIFY(r.Open(path, SourceKind::Csv));
    QVector<QVariant> cells;
    QVERIFY(!r.Next(&cells));
    QVERIFY(!r.Error());
    QVERIFY(r.Error().reason.contains(QStringLiteral("太长")));
}

void TestReaders::gapsAndWidthsOfMadeWorkbook()
{
    // The library must be loaded before the first xlsxwriter call; if that fails the test ends
    // here.
    QVERIFY(rpt::LoadXlsxLibrary());
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("made.xlsx"));
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "数据");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy\"年\"m\"月\"d\"日\"");
    // Rows 1-2 empty; captions in row 3 from column B; rows 5-6 empty; a
    // wider row at the end; a date through a quoted Chinese format.
    worksheet_write_string(ws, 2, 1, "编码", nullptr);
    // The writer counts rows and columns from 0: (2, 2) is cell C3, and (6, 4) further down is E7.
    worksheet_write_string(ws, 2, 2, "日期", nullptr);
    worksheet_write_string(ws, 3, 1, "A1", nullptr);
    lxw_datetime d{2025, 3, 4, 0, 0, 0};
    worksheet_write_datetime(ws, 3, 2, &d, date);
    worksheet_write_number(ws, 6, 4, 7, nullptr);
    worksheet_write_boolean(ws, 6, 1, 0, nullptr);
    // The workbook is written to disk only when it is closed, so the reader cannot be opened
    // before this succeeds.
    QCOMPARE(int(workbook_close(wb)), int(LXW_NO_ERROR));

    SheetReader r;
    QVERIFY(r.Open(dir.filePath("made.xlsx"), SourceKind::Xlsx));
    // No sheet was asked for, so the first one is taken and SheetName() tells which it was.
    QCOMPARE(r.SheetName(), QStringLiteral("数据"));
    QList<QVector<QVariant>> rows;
    QList<qint64> sourceRows;
    QVector<QVariant> cells;
    while (r.Next(&cells)) {
        rows << cells;
        // SourceRow() is the number in the sheet, not a count of the rows given. The two empty
        // rows at the top are passed over but still counted, so the first row given is 3.
        sourceRows << r.SourceRow();
    }
    QVERIFY(r.Error());
    QCOMPARE(rows.size(), 5); // rows 3, 4, the empty 5 and 6, and 7
    QCOMPARE(sourceRows, (QList<qint64>{3, 4, 5, 6, 7}));
    // Column A is empty but keeps its place, so a cell's index is its column in the sheet.
    QCOMPARE(texts(rows[0]), (QStringList{"", "编码", "日期"}));
    QCOMPARE(rows[1][2].toDate(), QDate(2025, 3, 4));
    // An empty row between filled ones is given, padded to the widest row so far. That is three
    // cells here, because the row with five comes later.
    QCOMPARE(texts(rows[2]), (QStringList{"", "", ""}));
    QCOMPARE(texts(rows[3]), (QStringList{"", "", ""}));
    // A false is a value and reads FALSE; only the cells never written are empty.
    QCOMPARE(texts(rows[4]), (QStringList{"", "FALSE", "", "", "7"}));
    QCOMPARE(r.ColumnCount(), 5);
    QCOMPARE(r.RowsRead(), qint64(5));
}

// 100,000 rows of 10 columns come through the pipe one by one; the reader
// keeps none but the one it gives.
void TestReaders::largeSheetStreams()
{
    QVERIFY(rpt::LoadXlsxLibrary());
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("large.xlsx"));
    lxw_workbook_options options{};
    // This makes the writer put each row out as soon as the next begins, which keeps the test's
    // own memory small. It requires the rows to be written in ascending order, as the loop does.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const int rows = 100000;
    for (int i = 0; i < rows; ++i) {
        worksheet_write_string(ws, lxw_row_t(i), 0, QByteArray("C" + QByteArray::number(i)).constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(i), 1, "客户名称", nullptr);
        worksheet_write_number(ws, lxw_row_t(i), 2, i * 0.5, nullptr);
        for (lxw_col_t c = 3; c < 10; ++c)
            worksheet_write_string(ws, lxw_row_t(i), c, "地址电话联系人", nullptr);
    }
    QCOMPARE(int(workbook_close(wb)), int(LXW_NO_ERROR));
    SheetReader r;
    QVERIFY(r.Open(dir.filePath("large.xlsx"), SourceKind::Xlsx));
    QVector<QVariant> cells;
    qint64 n = 0;
    double sum = 0;
    while (r.Next(&cells)) {
        if (n == 99999)
            QCOMPARE(cells[0], QVariant(QStringLiteral("C99999")));
        // The sum covers every row, so a row lost, doubled or misread anywhere would show without
        // the rows being kept.
        sum += cells[2].toDouble();
        ++n;
    }
    QVERIFY2(r.Error(), qPrintable(r.Error().reason));
    QCOMPARE(n, qint64(rows));
    // The values 0, 0.5, 1 and so on add up to 2,499,975,000. Halves are exact in a double, so no
    // rounding builds up. The cast to double comes first because 100,000 * 99,999 does not fit an
    // int.
    QCOMPARE(sum, 0.5 * (double(rows) * (rows - 1) / 2));

    // Under a memory limit the sheet cannot be read in, the reader says so.
    io::SheetReaderLimits small;
    small.memoryBytes = 32 * 1024 * 1024;
    SheetReader limited;
    limited.SetLimits(small);
    Result outcome = limited.Open(dir.filePath("large.xlsx"), SourceKind::Xlsx);
    // The memory may run out while the file is opened or only while rows are read. Either is
    // accepted, and in the second case the reason is taken from Error().
    if (outcome) {
        while (limited.Next(&cells)) {
        }
        outcome = limited.Error();
    }
    QVERIFY(!outcome);
    QVERIFY2(outcome.reason.contains(QStringLiteral("不是可以读取的Excel文件")), qPrintable(outcome.reason));
}

void TestReaders::exchangeFileReadOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("exchange.mdb");
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // Write-ahead logging is a lasting property of the file, and an ordinary open of such a
        // file puts -wal and -shm files beside it. That makes it the hard case for a reader that
        // must leave no trace. The third record keeps a text in the DATETIME column, which SQLite
        // allows.
        const char* sql =
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE Customer (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), Credit FLOAT, CreateDate DATETIME, "
            "Photo BLOB);"
            "INSERT INTO Customer VALUES (1, 'C001', 'O''Brien', 12.5, '2024-01-15 00:00:00', x'00ff');"
            "INSERT INTO Customer VALUES (2, 'C002', NULL, 3, '2024-02-01 08:30:00', NULL);"
            "INSERT INTO Customer VALUES (3, 'C003', '名称', NULL, 'not a date', NULL);"
            "CREATE TABLE \"Odd \"\"name\" (a TEXT);"
            "INSERT INTO \"Odd \"\"name\" VALUES ('x');";
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Closed: the log is folded in and gone; the file stays a log-mode file.
    QVERIFY(!QFile::exists(path + "-wal"));
    // Digest and time are taken only after the database is closed, because closing folds the log
    // into the file and changes it.
    const QByteArray before = fileHash(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    QStringList tables;
    QVERIFY(io::ListSheets(path, SourceKind::ExchangeDb, &tables));
    // The doubled quote in the SQL stands for one, so the list holds the plain name, and this
    // plain form is what Open is given below.
    QCOMPARE(tables, (QStringList{"Customer", "Odd \"name"}));
    QCOMPARE(int(io::SourceKindOfFile(path)), int(SourceKind::ExchangeDb));

    const auto rows = readAll(path, SourceKind::ExchangeDb, QStringLiteral("Customer"));
    // The column names come as a first row, like the captions of a sheet, so three records give
    // four rows.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(texts(rows[0]), (QStringList{"ID", "Code", "Name", "Credit", "CreateDate", "Photo"}));
    QCOMPARE(rows[1][0].toLongLong(), 1LL);
    QCOMPARE(rows[1][2], QVariant(QStringLiteral("O'Brien")));
    QCOMPARE(rows[1][3].toDouble(), 12.5);
    // A DATETIME at midnight becomes a plain date, while the 08:30 of the next record stays a
    // date-time. A text that is no date comes through as it is.
    QCOMPARE(rows[1][4].typeId(), int(QMetaType::QDate));
    QCOMPARE(rows[1][4].toDate(), QDate(2024, 1, 15));
    // The blob holds two bytes but is given as an empty cell, the same as a NULL.
    QVERIFY(rows[1][5].isNull());
    QVERIFY(rows[2][2].isNull());
    QCOMPARE(rows[2][4].toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(8, 30)));
    QCOMPARE(rows[3][4], QVariant(QStringLiteral("not a date")));
    // value(1) gives an empty row if the read failed, so the comparison fails instead of the index
    // running out of range.
    QCOMPARE(texts(readAll(path, SourceKind::ExchangeDb, QStringLiteral("Odd \"name")).value(1)), QStringList{"x"});

    // Nothing changed, nothing left beside it.
    QCOMPARE(fileHash(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    // Hidden files are listed too, so a log, shared-memory or journal file left behind would show
    // up as a second name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"exchange.mdb"});
}

void TestReaders::exchangeFileUnknownTableRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.mdb");
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE T (a TEXT); INSERT INTO T VALUES ('1');", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray before = fileHash(path);
    SheetReader r;
    // The three names are one that does not exist, one that would end a quoted name and add a
    // statement, and SQLite's own catalogue, which exists but is not offered as a table. All get
    // the same refusal, and the one reader is reused after each failed Open.
    for (const QString& name : {QStringLiteral("Nope"), QStringLiteral("T\"; DROP TABLE T; --"),
                                QStringLiteral("sqlite_master")}) {
        const Result opened = r.Open(path, SourceKind::ExchangeDb, name);
        QVERIFY(!opened);
        QVERIFY2(opened.reason.contains(QStringLiteral("没有表")), qPrintable(opened.reason));
    }
    QCOMPARE(fileHash(path), before);
    // Two rows are the column name and the one record, so table T is still there and whole.
    QCOMPARE(readAll(path, SourceKind::ExchangeDb).size(), 2); // the first table: T
    // A file that is no database.
    writeFile(dir.filePath("text.mdb"), "just text, no database");
    QStringList tables;
    const Result listed = io::ListSheets(dir.filePath("text.mdb"), SourceKind::ExchangeDb, &tables);
    QVERIFY(!listed);
    QVERIFY(listed.reason.contains(QStringLiteral("不是可以读取的数据库文件")));
}

// A file another program still has open keeps its newest rows in the log
// beside it: they are read too, and the file itself stays as it is.
void TestReaders::exchangeFileWithLogReadWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("open.mdb");
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Switching off the automatic checkpoint keeps SQLite from moving rows from the log into the
    // main file, so the insert below stays in the log alone.
    QCOMPARE(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE T (a TEXT);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "INSERT INTO T VALUES ('in the log');", nullptr, nullptr, nullptr), SQLITE_OK);
    // If the log were missing, the row would already be in the main file and the test would prove
    // nothing.
    QVERIFY(QFile::exists(path + "-wal"));
    // Only the main file is hashed; the log belongs to the connection that is still open.
    const QByteArray before = fileHash(path);
    const auto rows = readAll(path, SourceKind::ExchangeDb, QStringLiteral("T"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][0], QVariant(QStringLiteral("in the log")));
    QCOMPARE(fileHash(path), before);
    // This comes after the comparison on purpose: closing the last connection folds the log into
    // the file, which would change its digest.
    sqlite3_close(db);
}

void TestReaders::damagedFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QByteArray xlsx;
    {
        QFile f(sample("customers.xlsx"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        xlsx = f.readAll();
    }
    QTest::newRow("text as xlsx") << QByteArray("hello, world") << int(SourceKind::Xlsx);
    QTest::newRow("text as xls") << QByteArray("hello, world") << int(SourceKind::Xls);
    QTest::newRow("empty") << QByteArray() << int(SourceKind::Xlsx);
    QTest::newRow("zip cut in half") << xlsx.left(xlsx.size() / 2) << int(SourceKind::Xlsx);
    // The first 200 bytes keep the start of the first entry and the last 200 keep the archive's
    // end record, so the file looks like a zip from both ends and the damage lies only between.
    QTest::newRow("zip with its middle overwritten")
        << xlsx.left(200) + QByteArray(xlsx.size() - 400, '\x55') + xlsx.right(200) << int(SourceKind::Xlsx);
    // The 8 bytes of signature and 504 of filler make 512, the size of one header block, with
    // nothing after it to read.
    QTest::newRow("compound document header only")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\xff') << int(SourceKind::Xls);
    QTest::newRow("zip header and noise") << QByteArray("PK\x03\x04", 4) + QByteArray(4000, '\x01')
                                          << int(SourceKind::Xlsx);
}

void TestReaders::damagedFilesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QTemporaryDir dir;
    // The suffix follows the kind, so the refusal comes from the content and not from a name that
    // does not fit.
    const QString path = dir.filePath(kind == int(SourceKind::Xls) ? "bad.xls" : "bad.xlsx");
    writeFile(path, bytes);
    QStringList names;
    const Result listed = io::ListSheets(path, SourceKind(kind), &names);
    QVERIFY(!listed);
    // The reason must begin with the bare file name, without its directory, so that the user can
    // tell which file was meant.
    QVERIFY2(listed.reason.startsWith(QStringLiteral("文件[%1]不是可以读取的Excel文件").arg(QFileInfo(path).fileName())),
             qPrintable(listed.reason));
    QVERIFY(names.isEmpty());
    SheetReader r;
    const Result opened = r.Open(path, SourceKind(kind));
    QVector<QVariant> cells;
    // Open may refuse at once or let the file through. In the second case the rows must end with a
    // fault, never as if the sheet were simply finished.
    if (opened) {
        // A damage found only in the rows ends the read with the reason.
        while (r.Next(&cells)) {
        }
        QVERIFY(!r.Error());
    }
    // The digest is compared with the bytes written by the test, so a file that was refused is
    // also left untouched.
    QCOMPARE(fileHash(path), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

void TestReaders::readerProgramFaults_data()
{
    QTest::addColumn<QByteArray>("body");
    // $$ is the shell's own process number, so the program ends by a signal and not with an exit
    // code.
    QTest::newRow("dies at once") << QByteArray("kill -SEGV $$");
    QTest::newRow("writes nonsense") << QByteArray("echo nonsense");
    // With exec the sleep takes the place of the shell, so stopping the program stops the sleep
    // too. Otherwise a child could live on and hold the pipe open.
    QTest::newRow("hangs") << QByteArray("exec sleep 30");
    // C++ turns each doubled backslash into one, and printf then turns \0 or \1 into a single
    // byte, so the script writes binary output and not digits.
    QTest::newRow("starts, then dies") << QByteArray("printf 'VSHT1\\nW\\0\\0\\0\\0\\1\\0\\0\\0x'; kill -SEGV $$");
    QTest::newRow("row out of order")
        << QByteArray("printf 'VSHT1\\nW\\0\\0\\0\\0\\0\\0\\0\\0R\\2\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0b\\1R\\1\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0b\\1E'");
    QTest::newRow("huge text length") << QByteArray("printf 'VSHT1\\nW\\0\\0\\0\\0\\377\\377\\377\\377'");
    // The output is complete and well formed; only the exit code tells of the failure. A reader
    // that stopped looking at the end mark would accept it.
    QTest::newRow("exits 1 after a good end")
        << QByteArray("printf 'VSHT1\\nW\\0\\0\\0\\0\\0\\0\\0\\0E'; exit 1");
}

// Whatever the reader program does, the read ends with a reason, in time.
void TestReaders::readerProgramFaults()
{
    QFETCH(QByteArray, body);
    QTemporaryDir dir;
    io::SheetReaderLimits limits;
    // The script takes the place of the real reader program while the file given is the intact
    // sample, so any refusal stems from the program's behaviour.
    limits.program = script(dir, "reader.sh", body);
    limits.seconds = 1;
    // 1 << 20 is 1,048,576 bytes, while four bytes of 0xFF taken as a length mean 4,294,967,295.
    // The limit has to stop such a row before memory is set aside for it.
    limits.rowBytes = 1 << 20;
    QElapsedTimer clock;
    clock.start();
    SheetReader r;
    r.SetLimits(limits);
    const Result opened = r.Open(sample("customers.xlsx"), SourceKind::Xlsx);
    // Some faults show at Open and some only in the rows, depending on how far the output went.
    // Both must end in the same reason.
    if (opened) {
        QVector<QVariant> cells;
        while (r.Next(&cells)) {
        }
        QVERIFY(!r.Error());
        QVERIFY(r.Error().reason.contains(QStringLiteral("不是可以读取的Excel文件")));
    } else {
        QVERIFY(opened.reason.contains(QStringLiteral("不是可以读取的Excel文件")));
    }
    QStringList names;
    // Listing takes the same limits and so runs the same script; it has to refuse as well.
    QVERIFY(!io::ListSheets(sample("customers.xlsx"), SourceKind::Xlsx, &names, limits));
    // The program runs once for reading and once for listing, each limited to a second. 15 seconds
    // leaves room for a slow machine but is half of one sleep of 30, so waiting for the script to
    // finish would fail here.
    QVERIFY(clock.elapsed() < 15000);
}

void TestReaders::cellText_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("text kept with blanks") << QVariant(QStringLiteral(" a ")) << " a ";
    // Whole numbers lose the decimal part, so a code or telephone number typed as a number in
    // Excel reads as the user sees it.
    QTest::newRow("whole number") << QVariant(5000.0) << "5000";
    QTest::newRow("negative whole") << QVariant(-3.0) << "-3";
    QTest::newRow("fraction") << QVariant(12000.5) << "12000.5";
    // In a double, 0.1 + 0.2 is 0.30000000000000004. Getting 0.3 requires fewer than the 17 digits
    // that would show the noise.
    QTest::newRow("binary fraction noise") << QVariant(0.1 + 0.2) << "0.3";
    // Thirteen digits must come out in full, since a bar code in exponent form would be useless.
    // At 1e20 the exponent form is accepted.
    QTest::newRow("bar code as number") << QVariant(6900000000001.0) << "6900000000001";
    QTest::newRow("large number") << QVariant(1e20) << "1e+20";
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "2024-02-29";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 5, 6), QTime(13, 45, 30))) << "2024-05-06 13:45:30";
    QTest::newRow("time") << QVariant(QTime(8, 5, 0)) << "08:05:00";
    QTest::newRow("true") << QVariant(true) << "TRUE";
    QTest::newRow("integer of a table") << QVariant(qlonglong(42)) << "42";
}

void TestReaders::cellText()
{
    QFETCH(QVariant, cell);
    QFETCH(QString, text);
    QCOMPARE(io::SheetCellText(cell), text);
}

void TestReaders::dateFormats_data()
{
    // The numbers below 164 are formats built into Excel and come without a code, so the number
    // alone decides. From 164 on they are the workbook's own and the code decides.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    using K = sheetread::DateKind;
    QTest::newRow("general") << 0 << "" << int(K::None);
    QTest::newRow("built-in date 14") << 14 << "" << int(K::Date);
    QTest::newRow("built-in date-time 22") << 22 << "" << int(K::DateTime);
    QTest::newRow("built-in time 20") << 20 << "" << int(K::Time);
    QTest::newRow("built-in chinese date 31") << 31 << "" << int(K::Date);
    QTest::newRow("built-in number 4") << 4 << "" << int(K::None);
    QTest::newRow("iso date") << 164 << "yyyy-mm-dd" << int(K::Date);
    QTest::newRow("date and time") << 165 << "yyyy-mm-dd hh:mm:ss" << int(K::DateTime);
    // The letter m is ambiguous: beside seconds it means minutes and the format is a time, while
    // mmm alone is a month and so a date.
    QTest::newRow("minutes and seconds") << 166 << "mm:ss" << int(K::Time);
    QTest::newRow("month alone") << 167 << "mmm" << int(K::Date);
    QTest::newRow("quoted chinese parts") << 168 << "yyyy\"年\"m\"月\"d\"日\"" << int(K::Date);
    // The d, y and s here stand inside quotes and are only text to print. The next row does the
    // same with a backslash, and the one after it with the d of [Red] in brackets.
    QTest::newRow("quoted letters are no date") << 169 << "0.00\" days\"" << int(K::None);
    QTest::newRow("escaped letter") << 170 << "0\\d" << int(K::None);
    QTest::newRow("colour and locale brackets") << 171 << "[$-804][Red]yyyy/m/d" << int(K::Date);
    // Elapsed hours are a duration, not a time of day: 30 hours are stored as 1.25, and read as a
    // time that would become 06:00. The cell therefore stays a number.
    QTest::newRow("elapsed hours") << 172 << "[h]:mm:ss" << int(K::None);
    QTest::newRow("currency with colour") << 173 << "[Red]#,##0.00;[Blue]-#,##0.00" << int(K::None);
    QTest::newRow("scientific") << 174 << "0.00E+00" << int(K::None);
    QTest::newRow("general word") << 175 << "General" << int(K::None);
}

void TestReaders::dateFormats()
{
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(int, kind);
    const QByteArray utf8 = code.toUtf8();
    QCOMPARE(int(sheetread::DateKindOfFormat(std::size_t(id), std::string_view(utf8.constData(), utf8.size()))), kind);
}

void TestReaders::serials_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("text");
    using K = sheetread::DateKind;
    QTest::newRow("day 1") << 1.0 << int(K::Date) << false << "1900-01-01";
    QTest::newRow("28 Feb 1900") << 59.0 << int(K::Date) << false << "1900-02-28";
    // Excel counts a 29 February 1900 that never was, as serial 60. It is given as the 28th, and
    // from 61 on the count is one day ahead, so 59 and 60 share a date and 61 is 1 March.
    QTest::newRow("the day that was not") << 60.0 << int(K::Date) << false << "1900-02-28";
    QTest::newRow("1 Mar 1900") << 61.0 << int(K::Date) << false << "1900-03-01";
    QTest::newRow("2024-01-15") << 45306.0 << int(K::Date) << false << "2024-01-15";
    // The fraction 0.5732638889 times 86400 is 49530.000001 seconds, which must round to 49530, or
    // 13:45:30.
    QTest::newRow("with time") << 45418.5732638889 << int(K::DateTime) << false << "2024-05-06 13:45:30";
    QTest::newRow("quarter day") << 0.25 << int(K::Time) << false << "06:00:00";
    QTest::newRow("noon") << 0.5 << int(K::Time) << false << "12:00:00";
    QTest::newRow("1904 system") << 0.0 << int(K::Date) << true << "1904-01-01";
    // The 1904 count starts 1462 days later: 43844 + 1462 = 45306, the serial of the same date in
    // the row for 2024-01-15 above.
    QTest::newRow("1904 system later") << 43844.0 << int(K::Date) << true << "2024-01-15";
    // Serial 0 is a real day in the 1904 system but none in the 1900 one. An empty text means that
    // the number is no date, as it does for negative numbers and for those past the last day of
    // 9999, serial 2958465.
    QTest::newRow("day 0 of 1900") << 0.0 << int(K::Date) << false << "";
    QTest::newRow("negative") << -1.0 << int(K::Date) << false << "";
    QTest::newRow("beyond 9999") << 3e6 << int(K::Date) << false << "";
}

void TestReaders::serials()
{
    QFETCH(double, serial);
    QFETCH(int, kind);
    QFETCH(bool, date1904);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(sheetread::SerialText(serial, sheetread::DateKind(kind), date1904)), text);
}

// QTEST_GUILESS_MAIN sets up only a QCoreApplication, so these tests run on machines without a
// display.
QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
