// The import of master records and tree rows, on sets of both kinds: the
// field rules per cell, numbering, the duplicate questions and the unique
// index, merge by code, groups by name, the tree variant, and runs that
// fail half way leaving nothing.
#include "ImportFixture.h"
#include "trees/GroupTree.h"

#include <QCoreApplication>
#include <future>

using namespace imptest;

namespace {

const QStringList kEmptied = {QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup")};

#define OPEN_IMPORT_SET()                                        \
    QFETCH(int, kind);                                           \
    OPEN_REUSED_BILL_SET(m_scratch, kind, kEmptied);             \
    QVERIFY(MakeTable())

} // namespace

class TestImportRecords : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The readings of a cell by themselves: what each kind takes and what it
    // refuses.
    void cellReadings_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value"); // ImpText of the result; "<null>" for Null
        const auto row = [](const char* name, const char* reading, const QVariant& cell, bool ok, const QString& value) {
            QTest::newRow(name) << QString::fromLatin1(reading) << cell << ok << value;
        };
        row("number 12.5", "number", QStringLiteral("12.5"), true, QStringLiteral("12.5"));
        row("number blanks", "number", QStringLiteral("  -3 "), true, QStringLiteral("-3"));
        row("number grouped", "number", QStringLiteral("1,234,567.5"), true, QStringLiteral("1234567.5"));
        row("number badly grouped", "number", QStringLiteral("12,34"), false, QStringLiteral("<null>"));
        row("number with unit", "number", QStringLiteral("12.5kg"), false, QStringLiteral("<null>"));
        row("number letters", "number", QStringLiteral("abc"), false, QStringLiteral("<null>"));
        row("number hex prefix", "number", QStringLiteral("&H1F"), false, QStringLiteral("<null>"));
        row("number inf", "number", QStringLiteral("inf"), false, QStringLiteral("<null>"));
        row("number exponent", "number", QStringLiteral("1e3"), true, QStringLiteral("1000"));
        row("number empty", "number", QString(), true, QStringLiteral("<null>"));
        row("number blank", "number", QStringLiteral("   "), true, QStringLiteral("<null>"));
        row("number null", "number", QVariant(), true, QStringLiteral("<null>"));
        row("number double", "number", 7.25, true, QStringLiteral("7.25"));
        row("number date cell", "number", QDate(2024, 1, 1), false, QStringLiteral("<null>"));
        row("date iso", "date", QStringLiteral("2024-03-05"), true, QStringLiteral("2024-03-05"));
        row("date slashes", "date", QStringLiteral("2024/3/5"), true, QStringLiteral("2024-03-05"));
        row("date chinese", "date", QStringLiteral("2024年3月5日"), true, QStringLiteral("2024-03-05"));
        row("date with time", "date", QStringLiteral("2024-03-05 08:30"), true, QStringLiteral("2024-03-05 08:30:00"));
        row("date Feb 30", "date", QStringLiteral("2024-02-30"), false, QStringLiteral("<null>"));
        row("date letters", "date", QStringLiteral("明天"), false, QStringLiteral("<null>"));
        row("date number", "date", 45000.0, false, QStringLiteral("<null>"));
        row("date cell", "date", QDate(2023, 12, 31), true, QStringLiteral("2023-12-31"));
        row("date empty", "date", QString(), true, QStringLiteral("<null>"));
        row("bool 是", "bool", QStringLiteral("是"), true, QStringLiteral("True"));
        row("bool False", "bool", QStringLiteral("False"), true, QStringLiteral("False"));
        row("bool -1", "bool", QStringLiteral("-1"), true, QStringLiteral("True"));
        row("bool cell", "bool", false, true, QStringLiteral("False"));
        row("bool maybe", "bool", QStringLiteral("maybe"), false, QStringLiteral("<null>"));
        row("text of whole double", "text", 1001.0, true, QStringLiteral("1001"));
        row("text of double", "text", 0.1, true, QStringLiteral("0.1"));
        row("text of date", "text", QDate(2024, 1, 9), true, QStringLiteral("2024-01-09"));
    }
    void cellReadings()
    {
        QFETCH(QString, reading);
        QFETCH(QVariant, cell);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        bool good = true;
        QVariant v;
        if (reading == u"number")
            v = ImpNumber(cell, &good);
        else if (reading == u"date")
            v = ImpDate(cell, &good);
        else if (reading == u"bool")
            v = ImpBool(cell, &good);
        else
            v = ImpText(cell);
        QCOMPARE(good, ok);
        QCOMPARE(v.isNull() ? QStringLiteral("<null>") : ImpText(v), value);
    }

    // One row of the field kinds into ImpT: what is stored, or why the row
    // is refused (and then nothing of it is stored).
    void fieldRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column"); // the field the cell goes to (besides Code and Name)
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<bool>("dftDate");
        QTest::addColumn<QString>("stored");  // that field as stored; empty: the row is refused
        QTest::addColumn<QString>("refusal"); // a part of the reason
        struct Case {
            const char* name;
            const char* column;
            QVariant cell;
            bool dft;
            const char* stored;
            const char* refusal;
        };
        const QList<Case> cases = {
            {"number", "Qty", QStringLiteral("12.5"), false, "12.5", ""},
            {"number with unit refused", "Qty", QStringLiteral("12.5kg"), false, "", "不是数字"},
            {"empty number is null", "Qty", QString(), false, "<null>", ""},
            {"whole number", "Cnt", QStringLiteral("7"), false, "7", ""},
            {"fraction into whole number refused", "Cnt", QStringLiteral("3.5"), false, "", "不是整数"},
            {"whole number out of range refused", "Cnt", QStringLiteral("3000000000"), false, "", "超出范围"},
            {"whole number at the range's end", "Cnt", QStringLiteral("-2147483648"), false, "-2147483648", ""},
            {"date", "Born", QStringLiteral("2024/3/5"), false, "2024-03-05 00:00", ""},
            {"date cell", "Born", QDate(2021, 6, 1), false, "2021-06-01 00:00", ""},
            {"impossible date refused", "Born", QStringLiteral("2024-02-30"), false, "", "不是日期"},
            {"letters as date refused even with the default", "Born", QStringLiteral("abc"), true, "", "不是日期"},
            {"empty date is null", "Born", QString(), false, "<null>", ""},
            {"empty date is today with the default", "Born", QString(), true, "2030-01-02 00:00", ""},
            {"truth value", "Ok", QStringLiteral("是"), false, "1", ""},
            {"truth value refused", "Ok", QStringLiteral("maybe"), false, "", "不是“是”或“否”"},
            {"text trimmed", "Note", QStringLiteral("  备注  "), false, "备注", ""},
            {"hostile text", "Note", QStringLiteral("x'); Delete From ImpT; --"), false, "x'); Delete From ImpT; --", ""},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::addRow("%s/%s", qPrintable(dbtest::KindName(kind)), c.name)
                    << kind << QString::fromLatin1(c.column) << c.cell << c.dft << QString::fromUtf8(c.stored)
                    << QString::fromUtf8(c.refusal);
    }
    void fieldRules()
    {
        OPEN_IMPORT_SET();
        QFETCH(QString, column);
        QFETCH(QVariant, cell);
        QFETCH(bool, dftDate);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        Rows rows{{{QStringLiteral(" A01 "), QStringLiteral("O'Brien"), cell},
                   {QStringLiteral("A02"), QStringLiteral("second"), QVariant()}}};
        ImpRequest r = Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name"), column}, rows);
        r.options.dftDate = dftDate;
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        if (stored.isEmpty()) {
            QCOMPARE(out.inserted, 1);
            QCOMPARE(out.refused.size(), 1);
            QCOMPARE(out.refused.first().sourceRow, 1);
            QVERIFY2(out.refused.first().reason.contains(refusal), qPrintable(Refusals(out)));
            QCOMPARE(Stored(QStringLiteral("ImpT"), QStringLiteral("Code")), QStringList{QStringLiteral("A02")});
        } else {
            QCOMPARE(Refusals(out), QString());
            QCOMPARE(out.inserted, 2);
            // Code and Name as read, untrimmed; the quote goes in bound.
            QCOMPARE(Stored(QStringLiteral("ImpT"), QStringLiteral("Code,Name,") + column, QStringLiteral("Code=' A01 '")),
                     QStringList{QStringLiteral(" A01 |O'Brien|") + stored});
        }
    }

    // New identifiers follow the table's largest; a row declined does not
    // use one up; the outcome lists the records added for the reload.
    void numbering_data() { dbtest::AddKindRows(); }
    void numbering()
    {
        OPEN_IMPORT_SET();
        for (int id = 1; id <= 40; ++id)
            QVERIFY(billtest::Exec(QStringLiteral("Insert Into ImpT (ID, Code, Name) Values (?, ?, ?)"),
                                   {id, QStringLiteral("E%1").arg(id), QStringLiteral("old")}));
        Rows rows{{{QStringLiteral("N1"), QStringLiteral("a")},
                   {QStringLiteral("E5"), QStringLiteral("b")},
                   {QStringLiteral("N2"), QStringLiteral("c")}}};
        Answers answers{{ImpAnswer::No}};
        ImpRequest r = Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name")}, rows);
        r.options.checkCode = true;
        r.askDuplicate = answers.Ask();
        r.groupID = 9;
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(answers.asked, QStringList{QStringLiteral("已经存在记录[E5]是否继续导入！")});
        QCOMPARE(out.inserted, 2);
        QCOMPARE(out.declined, 1);
        QCOMPARE(out.firstNewID, 41L);
        QCOMPARE(out.newIDs, (QVector<long>{41, 42}));
        QCOMPARE(Stored(QStringLiteral("ImpT"), QStringLiteral("ID,Code,ObjID,GroupID"), QStringLiteral("ID>40")),
                 (QStringList{QStringLiteral("41|N1|9|9"), QStringLiteral("42|N2|9|9")}));
        QCOMPARE(out.message, QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));

        // The reload takes the records of the run, not a row stored after it.
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into ImpT (ID, Code, Name) Values (43, 'LATER', 'x')")));
        db::RecordsetPtr rs = OpenImportedRecords(billtest::Db(), QStringLiteral("ImpT"), out);
        QVERIFY(rs);
        QStringList codes;
        for (; !rs->Eof(); rs->MoveNext())
            codes << rs->Text(QStringLiteral("Code"));
        QCOMPARE(codes, (QStringList{QStringLiteral("N1"), QStringLiteral("N2")}));
        rs = OpenImportedRecords(billtest::Db(), QStringLiteral("ImpT"), ImpOutcome());
        QVERIFY(rs && rs->Eof());
    }

    // On a server set the run numbers from the set's counter: a number
    // another station took (and never stored) is not taken again.
    void numbersOfAnotherStation()
    {
        if (billtest::SkipKind(db::KindServer))
            QSKIP("VELBO_TEST_PG is not set");
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindServer), kEmptied);
        QVERIFY(MakeTable());
        std::unique_ptr<db::Connection> other = billtest::OpenStation();
        QVERIFY(other);
        QVERIFY(other->BeginTrans());
        const int taken = GetNewID(other.get(), QStringLiteral("ImpT"));
        QVERIFY(taken > 0);
        QVERIFY(other->CommitTrans());
        Rows rows{{{QStringLiteral("S1"), QStringLiteral("a")}}};
        const ImpOutcome out = ProcInsDataEx(Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name")}, rows));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QVERIFY2(out.firstNewID > taken, qPrintable(QStringLiteral("%1 after %2").arg(out.firstNewID).arg(taken)));
    }

    // Two stations at once: a station that numbers a row of the table while
    // a run is open waits for the run and takes a number after its rows.
    void stationDuringRun()
    {
        if (billtest::SkipKind(db::KindServer))
            QSKIP("VELBO_TEST_PG is not set");
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindServer), kEmptied);
        QVERIFY(MakeTable());
        std::unique_ptr<db::Connection> other = billtest::OpenStation();
        QVERIFY(other);
        Rows rows;
        for (int i = 1; i <= 20; ++i)
            rows.rows << Cells{QStringLiteral("R%1").arg(i), QStringLiteral("n")};
        std::future<int> stored;
        ImpRequest r = Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name")}, rows);
        // Once the run has numbered its first row, the other station starts.
        r.rows = [&, base = rows.Source()](ImpRow* row) mutable {
            if (rows.given == 2)
                stored = std::async(std::launch::async, [&other] {
                    if (!other->BeginTrans())
                        return -1;
                    const int id = GetNewID(other.get(), QStringLiteral("ImpT"));
                    if (id < 1 || !other->Execute(QStringLiteral("Insert Into ImpT (ID, Code, Name) Values (?, 'OTHER', 'o')"), {id}) ||
                        !other->CommitTrans())
                        return -1;
                    return id;
                });
            return base(row);
        };
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QVERIFY(stored.valid());
        const int id = stored.get();
        QVERIFY2(id > out.lastNewID, qPrintable(QStringLiteral("%1 within %2..%3").arg(id).arg(out.firstNewID).arg(out.lastNewID)));
        QCOMPARE(out.inserted, 20);
        QCOMPARE(billtest::Count(QStringLiteral("ImpT")), 21);
    }

    // The unique index on Code: a Yes to the question, or no question at all,
    // stores the row under the next free suffix; only that row is renamed;
    // renames stop at "_Z"; a unique field other than Code or Name is not
    // cured by a rename and the row is listed.
    void uniqueIndex_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("stored");  // codes already stored
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("tag");         // Tag of the imported row (a second unique field)
        QTest::addColumn<QStringList>("expected"); // Code|Name of the new rows, by ID
        QTest::addColumn<QString>("refusal");
        QStringList suffixes;
        for (char l = 'B'; l <= 'Z'; ++l)
            suffixes << QStringLiteral("A01_") + QLatin1Char(l);
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::addRow("%s/yes renames", qPrintable(k))
                << kind << QStringList{QStringLiteral("A01")} << true << QString()
                << QStringList{QStringLiteral("A01_B|甲_B"), QStringLiteral("A02|乙")} << QString();
            QTest::addRow("%s/no question renames", qPrintable(k))
                << kind << QStringList{QStringLiteral("A01")} << false << QString()
                << QStringList{QStringLiteral("A01_B|甲_B"), QStringLiteral("A02|乙")} << QString();
            QTest::addRow("%s/next free letter", qPrintable(k))
                << kind << QStringList{QStringLiteral("A01"), QStringLiteral("A01_B")} << false << QString()
                << QStringList{QStringLiteral("A01_C|甲_C"), QStringLiteral("A02|乙")} << QString();
            QTest::addRow("%s/renames bounded", qPrintable(k))
                << kind << (QStringList{QStringLiteral("A01")} + suffixes) << false << QString()
                << QStringList{QStringLiteral("A02|乙")} << QStringLiteral("重复");
            QTest::addRow("%s/other unique field", qPrintable(k))
                << kind << QStringList{} << false << QStringLiteral("T1") << QStringList{QStringLiteral("A02|乙")}
                << QStringLiteral("重复");
        }
    }
    void uniqueIndex()
    {
        OPEN_IMPORT_SET();
        QFETCH(QStringList, stored);
        QFETCH(bool, ask);
        QFETCH(QString, tag);
        QFETCH(QStringList, expected);
        QFETCH(QString, refusal);
        int id = 0;
        for (const QString& code : stored)
            QVERIFY(billtest::Exec(QStringLiteral("Insert Into ImpT (ID, Code, Name) Values (?, ?, ?)"),
                                   {++id, code, QStringLiteral("old")}));
        if (!tag.isEmpty())
            QVERIFY(billtest::Exec(QStringLiteral("Insert Into ImpT (ID, Code, Name, Tag) Values (?, 'Z9', 'old', ?)"),
                                   {++id, tag}));
        Rows rows{{{QStringLiteral("A01"), QStringLiteral("甲"), tag.isEmpty() ? QVariant() : QVariant(tag)},
                   {QStringLiteral("A02"), QStringLiteral("乙"), QVariant()}}};
        Answers answers;
        // Tag is imported only where the case is about it (an empty text is a
        // value of the unique index too).
        QStringList keys = {QStringLiteral("Code"), QStringLiteral("Name")};
        if (!tag.isEmpty())
            keys << QStringLiteral("Tag");
        ImpRequest r = Request(QStringLiteral("ImpT"), keys, rows);
        r.options.checkCode = ask;
        r.askDuplicate = answers.Ask();
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(answers.asked.size(), ask ? 1 : 0);
        QCOMPARE(Stored(QStringLiteral("ImpT"), QStringLiteral("Code,Name"), QStringLiteral("ID>%1").arg(id)), expected);
        if (refusal.isEmpty()) {
            QCOMPARE(Refusals(out), QString());
            QCOMPARE(out.renamed.size(), 1);
            QCOMPARE(out.renamed.first().code, QStringLiteral("A01"));
            QCOMPARE(out.renamed.first().newCode, expected.first().section(u'|', 0, 0));
        } else {
            QCOMPARE(out.refused.size(), 1);
            QVERIFY2(out.refused.first().reason.contains(refusal), qPrintable(Refusals(out)));
            QVERIFY(out.renamed.isEmpty());
        }
    }

    // Merge by code changes the stored record of the code in the fields the
    // import has columns for and nothing else; a code not stored adds nothing.
    void mergeByCode_data() { dbtest::AddKindRows(); }
    void mergeByCode()
    {
        OPEN_IMPORT_SET();
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into ImpT (ID, ObjID, GroupID, Code, Name, Qty, Note) Values "
                                              "(5, 7, 7, 'M''1', '旧名', 5, 'keep')")));
        Rows rows{{{QStringLiteral("M'1"), QStringLiteral("9")}, {QStringLiteral("NEW"), QStringLiteral("1")}}};
        Answers answers;
        ImpRequest r = Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Qty")}, rows);
        r.options.mergeByCode = true;
        r.options.checkCode = true;
        r.askDuplicate = answers.Ask();
        r.groupID = 3;
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(out.merged, 1);
        QCOMPARE(out.inserted, 0);
        QCOMPARE(out.mergedIDs, QVector<long>{5});
        QVERIFY(out.newIDs.isEmpty());
        QCOMPARE(out.refused.size(), 1);
        QCOMPARE(out.refused.first().sourceRow, 2);
        QCOMPARE(answers.asked, QStringList{QStringLiteral("已经存在记录[M'1]是否继续导入！")}); // the merged code exists
        QCOMPARE(Stored(QStringLiteral("ImpT"), QStringLiteral("ID,ObjID,GroupID,Code,Name,Qty,Note")),
                 QStringList{QStringLiteral("5|7|7|M'1|旧名|9|keep")});
        QCOMPARE(out.message, QStringLiteral("已成功导入1记录！对于重复记录系统会自动加上后缀字母"));

        // Without a Code column there is nothing to merge by.
        Rows again{{{QStringLiteral("9")}}};
        ImpRequest noCode = Request(QStringLiteral("ImpT"), {QStringLiteral("Qty")}, again);
        noCode.options.mergeByCode = true;
        const ImpOutcome refused = ProcInsDataEx(noCode);
        QVERIFY(!refused.result.ok);
        QVERIFY(refused.result.reason.contains(QStringLiteral("Code列")));
    }

    // Customers into groups: by the group's name (the first by OrderNo, exact
    // name only, 0 when none) or into the request's group.
    void groups_data() { dbtest::AddKindRows(); }
    void groups()
    {
        OPEN_IMPORT_SET();
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                              "(11, 0, 2, 'G1', '华东'), (12, 0, 1, 'G2', '华东'), (13, 0, 3, 'G3', 'O''Neil')")));
        Rows rows{{{QStringLiteral("C1"), QStringLiteral("甲"), QStringLiteral("华东")},
                   {QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("华东 ")},
                   {QStringLiteral("C3"), QStringLiteral("丙"), QStringLiteral("O'Neil")},
                   {QStringLiteral("C4"), QStringLiteral("丁"), QVariant()}}};
        const QStringList keys = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GroupName")};
        ImpRequest r = Request(QStringLiteral("Pub_Customer"), keys, rows);
        r.groupTable = QStringLiteral("Pub_CusGroup");
        r.groupID = 13;
        r.options.autoGroup = true;
        ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(Stored(QStringLiteral("Pub_Customer"), QStringLiteral("Code,GroupID")),
                 (QStringList{QStringLiteral("C1|12"), QStringLiteral("C2|0"), QStringLiteral("C3|13"), QStringLiteral("C4|0")}));

        // The group of the request, whatever the row's group cell says.
        Rows more{{{QStringLiteral("C5"), QStringLiteral("戊"), QStringLiteral("华东")}}};
        ImpRequest fixed = Request(QStringLiteral("Pub_Customer"), keys, more);
        fixed.groupTable = QStringLiteral("Pub_CusGroup");
        fixed.groupID = 11;
        out = ProcInsDataEx(fixed);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(Stored(QStringLiteral("Pub_Customer"), QStringLiteral("Code,GroupID"), QStringLiteral("Code='C5'")),
                 QStringList{QStringLiteral("C5|11")});

        // Matching by name without a group column: told, nothing written.
        Rows none{{{QStringLiteral("C6"), QStringLiteral("己")}}};
        ImpRequest noColumn = Request(QStringLiteral("Pub_Customer"), {QStringLiteral("Code"), QStringLiteral("Name")}, none);
        noColumn.groupTable = QStringLiteral("Pub_CusGroup");
        noColumn.options.autoGroup = true;
        out = ProcInsDataEx(noColumn);
        QVERIFY(!out.result.ok);
        QVERIFY(out.result.reason.startsWith(QStringLiteral("还未设置分组列")));
        QCOMPARE(billtest::Count(QStringLiteral("Pub_Customer")), 5);
    }

    // A required field (ImpT's Code is NOT NULL without a default): with no
    // column matched to it the run is refused before anything is written,
    // naming the field; a row whose cell of it is empty is refused with the
    // field named (not the database's message, not renamed), the others
    // come in.
    void valueTheFieldCannotTake_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("inserted");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::addRow("%s/no code column", qPrintable(k))
                << kind << QStringList{QString(), QStringLiteral("Name")} << false << QStringLiteral("请匹配「Code」列！") << 0;
            QTest::addRow("%s/an empty code", qPrintable(k))
                << kind << QStringList{QStringLiteral("Code"), QStringLiteral("Name")} << true
                << QStringLiteral("1: Code不能为空") << 1;
        }
    }
    void valueTheFieldCannotTake()
    {
        OPEN_IMPORT_SET();
        QFETCH(QStringList, keys);
        QFETCH(bool, runs);
        QFETCH(QString, told);
        QFETCH(int, inserted);
        Rows rows{{{QStringLiteral(" "), QStringLiteral("甲")}, {QStringLiteral("K2"), QStringLiteral("乙")}}};
        const ImpOutcome out = ProcInsDataEx(Request(QStringLiteral("ImpT"), keys, rows));
        QCOMPARE(out.result.ok, runs);
        QVERIFY2(!out.result.reason.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive) &&
                     !Refusals(out).contains(QLatin1String("null"), Qt::CaseInsensitive),
                 qPrintable(out.result.reason + Refusals(out)));
        // Without captions the field is named as the table spells it (the server folds names to lower case).
        QCOMPARE((runs ? Refusals(out) : out.result.reason).toLower(), told.toLower());
        QCOMPARE(out.inserted, inserted);
        QVERIFY(out.renamed.isEmpty());
        QCOMPARE(billtest::Count(QStringLiteral("ImpT")), inserted);
        if (!runs)
            QCOMPARE(rows.given, 1); // only the first row was read: the refusal came before any write
    }

    // The tree variant: rows of a type tree keyed by Name; without a Name
    // column nothing is written; the message asks for the window again.
    void tree_data() { dbtest::AddKindRows(); }
    void tree()
    {
        OPEN_IMPORT_SET();
        Rows rows{{{QStringLiteral("T1"), QStringLiteral("华北")}, {QStringLiteral("T2"), QStringLiteral("O'Hare")}}};
        ImpRequest r = Request(QStringLiteral("Pub_CusGroup"), {QStringLiteral("Code"), QStringLiteral("Name")}, rows);
        r.tree = true;
        ImpOutcome out = ProcInsDataEx(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(Stored(QStringLiteral("Pub_CusGroup"), QStringLiteral("ID,Code,Name")),
                 (QStringList{QStringLiteral("1|T1|华北"), QStringLiteral("2|T2|O'Hare")}));
        QCOMPARE(out.message, QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母,请退出后重新加载窗体！"));

        Rows noName{{{QStringLiteral("T3")}}};
        ImpRequest bad = Request(QStringLiteral("Pub_CusGroup"), {QStringLiteral("Code")}, noName);
        bad.tree = true;
        out = ProcInsDataEx(bad);
        QVERIFY(!out.result.ok);
        QVERIFY(out.result.reason.startsWith(QStringLiteral("还未选定主标识列Name列")));
        QCOMPARE(billtest::Count(QStringLiteral("Pub_CusGroup")), 2);
    }

    // A run that stops half way leaves the table as it was: the source
    // breaking off, the operator's Cancel, a cancel through the feedback.
    void stopLeavesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* how : {"source breaks", "cancel answer", "feedback cancel"})
                QTest::addRow("%s/%s", qPrintable(dbtest::KindName(kind)), how) << kind << QString::fromLatin1(how);
    }
    void stopLeavesNothing()
    {
        OPEN_IMPORT_SET();
        QFETCH(QString, how);
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into ImpT (ID, Code, Name) Values (1, 'X3', 'old')")));
        const QStringList before = billtest::Snapshot({QStringLiteral("ImpT")});
        Rows rows;
        for (int i = 1; i <= 6; ++i)
            rows.rows << Cells{QStringLiteral("X%1").arg(i), QStringLiteral("n%1").arg(i)};
        Answers answers;
        CancelAt feedback(50);
        ImpRequest r = Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name")}, rows);
        if (how == u"source breaks")
            rows.breakAfter = 4;
        if (how == u"cancel answer") {
            r.options.checkCode = true;
            answers.answers = {ImpAnswer::Cancel};
            r.askDuplicate = answers.Ask();
        }
        if (how == u"feedback cancel")
            r.feedback = &feedback;
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY(!out.result.ok);
        QCOMPARE(out.canceled, how != u"source breaks");
        if (how == u"source breaks")
            QCOMPARE(out.result.reason, QStringLiteral("文件读到一半出错"));
        QVERIFY(out.newIDs.isEmpty());
        QCOMPARE(billtest::Snapshot({QStringLiteral("ImpT")}), before);
    }

    // A write the database refuses for another reason than a unique value
    // (here a trigger) refuses that row only; the run goes on.
    void refusedWrite_data() { dbtest::AddKindRows(); }
    void refusedWrite()
    {
        OPEN_IMPORT_SET();
        QVERIFY(billtest::FailWritesOf(QStringLiteral("ImpT")));
        Rows rows{{{QStringLiteral("R1"), QStringLiteral("a")}, {QStringLiteral("R2"), QStringLiteral("b")}}};
        const ImpOutcome out = ProcInsDataEx(Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name")}, rows));
        QVERIFY(billtest::StopFailing(QStringLiteral("ImpT")));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(out.inserted, 0);
        QCOMPARE(out.refused.size(), 2);
        QVERIFY2(out.refused.first().reason.contains(QStringLiteral("injected failure")), qPrintable(Refusals(out)));
        QVERIFY(out.renamed.isEmpty());
        QCOMPARE(billtest::Count(QStringLiteral("ImpT")), 0);
    }

    // Blank lines of a sheet (the reader gives them as rows of empty cells)
    // make no records, not even under a suffix.
    void blankLines_data() { dbtest::AddKindRows(); }
    void blankLines()
    {
        OPEN_IMPORT_SET();
        Rows rows{{{QStringLiteral("B1"), QStringLiteral("a")},
                   {QVariant(), QVariant()},
                   {QStringLiteral("  "), QVariant(), QStringLiteral("not imported")},
                   {QStringLiteral("B2"), QStringLiteral("b")}}};
        const ImpOutcome out =
            ProcInsDataEx(Request(QStringLiteral("ImpT"), {QStringLiteral("Code"), QStringLiteral("Name"), QString()}, rows));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(out.inserted, 2);
        QCOMPARE(out.blank, 2);
        QCOMPARE(Refusals(out), QString());
        QCOMPARE(Stored(QStringLiteral("ImpT"), QStringLiteral("Code")), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    }

    // Table names come from the definitions; one that is not a plain name
    // is refused before any statement runs.
    void tableNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("groupTable");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QTest::addRow("%s/table", qPrintable(dbtest::KindName(kind))) << kind << QStringLiteral("ImpT; Drop Table ImpT") << QString();
            QTest::addRow("%s/group table", qPrintable(dbtest::KindName(kind)))
                << kind << QStringLiteral("ImpT") << QStringLiteral("Pub_CusGroup Where 1=1; --");
        }
    }
    void tableNames()
    {
        OPEN_IMPORT_SET();
        QFETCH(QString, table);
        QFETCH(QString, groupTable);
        Rows rows{{{QStringLiteral("T1"), QStringLiteral("x"), QStringLiteral("g")}}};
        ImpRequest r = Request(table, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GroupName")}, rows);
        r.groupTable = groupTable;
        r.options.autoGroup = !groupTable.isEmpty();
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY(!out.result.ok);
        QVERIFY(out.result.reason.contains(QStringLiteral("无效")));
        QVERIFY(billtest::Db().TableExists(QStringLiteral("ImpT")));
        QCOMPARE(billtest::Count(QStringLiteral("ImpT")), 0);
    }

    // An empty source: nothing done, nothing said.
    void emptySource_data() { dbtest::AddKindRows(); }
    void emptySource()
    {
        OPEN_IMPORT_SET();
        Rows rows;
        ImpRequest r = Request(QStringLiteral("ImpT"), {QStringLiteral("Code")}, rows);
        r.options.autoGroup = true; // not even the missing group column is told
        const ImpOutcome out = ProcInsDataEx(r);
        QVERIFY(out.result.ok);
        QCOMPARE(out.inserted, 0);
        QVERIFY(out.message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImportRecords)
#include "tst_import_records.moc"
