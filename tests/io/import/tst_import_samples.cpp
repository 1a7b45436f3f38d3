// The sample files of data/samples read by the readers and imported, on
// sets of both kinds: customers into their groups by name (a repeated code
// stored under a suffix, an apostrophe in a name, quotes and line breaks in
// a text) and member payments (an unknown member and bad cells refused,
// the totals of the members recomputed), from every kind of file.
#include "ImportFixture.h"
#include "io/SheetSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace imptest;

namespace {

// Both tests compare whole tables, so rows left in the reused set by an earlier data row would
// upset the expected lists. Each table that a test fills or reads back is named here.
const QStringList kEmptied = {QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup"), QStringLiteral("Member"),
                              QStringLiteral("Mem_Pay"), QStringLiteral("Mem_Grade")};

// The environment variable wins over the path compiled in, so a built test can run against a
// source tree that has moved.
QString sample(const QString& name)
{
    return QDir(qEnvironmentVariable("VELBO_SOURCE_DIR", QStringLiteral(VELBO_SOURCE_DIR)))
        .filePath(QStringLiteral("data/samples/") + name);
}

// The field of each caption, as the wizard matches them (captions that name
// no field stay unmatched).
QVector<QString> keysOf(const QVector<QVariant>& captions, const QHash<QString, QString>& fields)
{
    QVector<QString> keys;
    // An unmatched caption adds an empty key instead of being passed over, so key i still belongs
    // to cell i of every row. The customer captions give Code, Name, GroupName, Address, LinkCall,
    // LinkMan and two empty keys.
    for (const QVariant& c : captions)
        keys << fields.value(ImpText(c).trimmed());
    return keys;
}

// Imports the first sheet of the file with the request's other settings.
ImpOutcome importFile(const QString& file, ImpRequest r, const QHash<QString, QString>& fields, bool payments)
{
    // The callbacks set below hold references to this reader and to the line counter. That works
    // because the import runs to its end inside this function, and because r is a copy, so the
    // caller's request never holds them.
    io::SheetReader reader;
    const Result opened = reader.Open(file, io::SourceKindOfPath(file));
    // A file that cannot be opened comes back as a failed outcome, so the test prints the reader's
    // reason like any refusal of the import.
    if (!opened) {
        ImpOutcome o;
        o.result = opened;
        return o;
    }
    QVector<QVariant> captions;
    reader.Next(&captions);
    r.columnKeys = keysOf(captions, fields);
    int line = 1;
    r.rows = [&](ImpRow* row) {
        if (!reader.Next(&row->cells))
            return false;
        row->sourceRow = ++line;
        return true;
    };
    // The row callback returns false both at the end of the sheet and on a read fault. This
    // callback lets the import tell the two apart.
    r.sourceError = [&] { return reader.Error(); };
    // The fixture's fixed day keeps the outcome independent of the clock.
    r.today = [] { return Today; };
    return payments ? ProcImpProp(r) : ProcInsDataEx(r);
}

// The caption → key of each column of a grid type as the definitions ship
// it (data/definitions/rows/GridDisp*.csv), the first of a caption kept.
QHash<QString, QString> gridCaptions(int gridType)
{
    QHash<QString, QString> out;
    const QDir rows(QDir(qEnvironmentVariable("VELBO_SOURCE_DIR", QStringLiteral(VELBO_SOURCE_DIR)))
                        .filePath(QStringLiteral("data/definitions/rows")));
    // Sorting by name settles which file comes first, and so which key is kept when a caption
    // occurs twice for the grid type.
    for (const QString& name : rows.entryList({QStringLiteral("GridDisp*.csv")}, QDir::Files, QDir::Name)) {
        QFile f(rows.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            // This is a plain split: cell 0 is the grid type, 2 the key and 4 the caption, which
            // holds as long as no field before the caption contains a comma.
            const QStringList cells = QString::fromUtf8(f.readLine()).trimmed().split(u',');
            if (cells.size() > 4 && cells[0] == QString::number(gridType) && !out.contains(cells[4]))
                out.insert(cells[4], cells[2]);
        }
    }
    return out;
}

// Every file is run on both kinds of set: four customer files make eight data rows, two payment
// files make four. The row name, kind/file, is what a failure shows.
void addFileRows(const QStringList& files)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    for (int kind : {int(db::KindFile), int(db::KindServer)})
        for (const QString& f : files)
            QTest::addRow("%s/%s", qPrintable(dbtest::KindName(kind)), qPrintable(f)) << kind << f;
}

} // namespace

class TestImportSamples : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    // The session is reset here because m_scratch is destroyed only after the last slot has run,
    // so the session lets go first.
    void cleanupTestCase() { CurrentSession().Reset(); }

    void customers_data()
    {
        addFileRows({QStringLiteral("customers.xlsx"), QStringLiteral("customers.xls"), QStringLiteral("customers-utf8.csv"),
                     QStringLiteral("customers-gb18030.csv")});
    }
    void customers()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kEmptied);
        // The names must equal the texts in the sample's 分组 column, since the import finds the
        // group by name. The IDs 1 and 2 return as GroupID in the expected rows.
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                              "(1, 0, 1, 'G1', '批发客户'), (2, 0, 2, 'G2', '零售客户')")));
        ImpRequest r;
        r.table = QStringLiteral("Pub_Customer");
        r.groupTable = QStringLiteral("Pub_CusGroup");
        // Group 2 is the request's own group, yet C006, whose group cell is empty, is expected
        // under 0. With autoGroup the cell decides, not this value.
        r.groupID = 2;
        r.options.autoGroup = true;
        // The captions of the customer list (grid type 5202), as the wizard
        // matches them: every column of the sample but 日期 and 信用额度.
        const QHash<QString, QString> fields = gridCaptions(5202);
        // Pinning the keys makes a changed caption in the definitions fail here by name, rather
        // than later as an empty column in the stored rows.
        const QHash<QString, QString> sampleKeys = {{QStringLiteral("编号"), QStringLiteral("Code")},
                                                    {QStringLiteral("名称"), QStringLiteral("Name")},
                                                    {QStringLiteral("分组"), QStringLiteral("GroupName")},
                                                    {QStringLiteral("地址"), QStringLiteral("Address")},
                                                    {QStringLiteral("电话"), QStringLiteral("LinkCall")},
                                                    {QStringLiteral("联系人"), QStringLiteral("LinkMan")}};
        for (auto it = sampleKeys.cbegin(); it != sampleKeys.cend(); ++it)
            QCOMPARE(fields.value(it.key()), it.value());
        QVERIFY(!fields.contains(QStringLiteral("日期")) && !fields.contains(QStringLiteral("信用额度")));
        {
            io::SheetReader head;
            QVERIFY(head.Open(sample(file), io::SourceKindOfPath(sample(file))));
            QVector<QVariant> captions;
            QVERIFY(head.Next(&captions));
            QStringList matched;
            for (const QString& k : keysOf(captions, fields))
                if (!k.isEmpty())
                    matched << k;
            QCOMPARE(matched, (QStringList{"Code", "Name", "GroupName", "Address", "LinkCall", "LinkMan"}));
        }
        const ImpOutcome out = importFile(sample(file), r, fields, false);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(Refusals(out), QString());
        QCOMPARE(out.inserted, 6);
        QCOMPARE(out.renamed.size(), 1);
        // Captions are row 1, C001 is 2, C002 is 3, C003 is 4, so the second C002 stands in row 5.
        QCOMPARE(out.renamed.first().sourceRow, 5);
        // The suffix goes on both code and name: C002 becomes C002_B and 重复编码客户 becomes 重复编码客户_B.
        // C005 is stored despite its impossible date because 日期 matches no field and is never
        // looked at.
        QCOMPARE(Stored(QStringLiteral("Pub_Customer"), QStringLiteral("Code,Name,GroupID,LinkCall")),
                 (QStringList{QStringLiteral("C001|华东贸易有限公司|1|021-55550101"), QStringLiteral("C002|O'Brien商行|2|13800138000"),
                              QStringLiteral("C003|深圳\"海天\"电子|1|0755-12345678"),
                              QStringLiteral("C002_B|重复编码客户_B|2|022-1234"), QStringLiteral("C005|坏日期客户|2|023-8888"),
                              QStringLiteral("C006|无分组客户|0|0571-6666")}));
        QCOMPARE(Stored(QStringLiteral("Pub_Customer"), QStringLiteral("Address"), QStringLiteral("Code='C003'")),
                 QStringList{QStringLiteral("广东省深圳市\n南山区科技园")});
    }

    void payments_data() { addFileRows({QStringLiteral("payments.xlsx"), QStringLiteral("payments.csv")}); }
    void payments()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kEmptied);
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Member (ID, Code, Name, TotalJE, TotalJF) Values "
                                              "(1, 'M001', '张三', 0, 0), (2, 'M002', 'O''Neil', 0, 0)")));
        ImpRequest r;
        r.table = QStringLiteral("Mem_Pay");
        r.groupTable = QStringLiteral("Member");
        // The request names member 1, but SK0002 is expected under ObjID 2: the member code in the
        // row decides.
        r.parentID = 1;
        const QHash<QString, QString> fields = {
            {QStringLiteral("会员编码"), QStringLiteral("ObjCode")}, {QStringLiteral("会员名称"), QStringLiteral("ObjName")},
            {QStringLiteral("单号"), QStringLiteral("Code")},         {QStringLiteral("日期"), QStringLiteral("PayDate")},
            {QStringLiteral("金额"), QStringLiteral("JFValue")},      {QStringLiteral("积分"), QStringLiteral("JF")},
            {QStringLiteral("收款方式"), QStringLiteral("SKMode")},   {QStringLiteral("经手人"), QStringLiteral("BillMan")},
            {QStringLiteral("备注"), QStringLiteral("Remark")}};
        const ImpOutcome out = importFile(sample(file), r, fields, true);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        // Refused rows do not fail the import. The result stays ok, the three good rows are stored
        // and the other two are listed with their reasons.
        QCOMPARE(out.inserted, 3);
        QCOMPARE(out.refused.size(), 2);
        QCOMPARE(out.refused.at(0).sourceRow, 5); // M999: no such member
        QVERIFY(out.refused.at(0).reason.contains(QStringLiteral("M999")));
        QCOMPARE(out.refused.at(1).sourceRow, 6); // 2024-02-30 and 12x
        // One reason names both bad cells of the row, so checking does not stop at the first.
        QVERIFY(out.refused.at(1).reason.contains(QStringLiteral("不是日期")));
        QVERIFY(out.refused.at(1).reason.contains(QStringLiteral("不是数字")));
        QCOMPARE(Stored(QStringLiteral("Mem_Pay"), QStringLiteral("ObjID,Code,PayDate,JFValue,JF,Remark")),
                 (QStringList{QStringLiteral("1|SK0001|2024-05-01 00:00|200|20|首次充值"),
                              QStringLiteral("2|SK0002|2024-05-02 00:00|150.5|15|"),
                              QStringLiteral("1|SK0003|2024-05-03 00:00|99.9|10|备注有\"引号\"")}));
        // Member 1 gets 200 + 99.9 = 299.9 and 20 + 10 = 30, member 2 the single payment of 150.5
        // and 15. The refused rows add nothing.
        QCOMPARE(Stored(QStringLiteral("Member"), QStringLiteral("ID,TotalJE,TotalJF")),
                 (QStringList{QStringLiteral("1|299.9|30"), QStringLiteral("2|150.5|15")}));
    }
};

// The main needs no display. The .moc include after it is required because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestImportSamples)
#include "tst_import_samples.moc"
