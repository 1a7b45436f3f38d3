// Re-coding of records on both kinds: the numbering rules, the empty-code
// choice, codes unique against every row, codes in use kept or carried into
// the rows that name them, and a failure that writes nothing.
#include "platform/db/DbFixture.h"
#include "records/ReCode.h"
#include <QTest>

namespace {

// Pub_Obj holds 1 X1, 2 (empty), 3 X3, 4 A000002 (never chosen) and 5 (no
// code, second code P-10); lines name X1 and A000001 (of a record deleted
// before); the detail rows of X3 follow their header. Code is unique and may
// not be "BAD".
const QStringList kSet{
    QStringLiteral("CREATE TABLE Pub_Obj (ID INTEGER, Code VARCHAR(50) CHECK (Code <> 'BAD'), CodeEx VARCHAR(50), "
                   "BarCode VARCHAR(50), Name VARCHAR(50))"),
    QStringLiteral("CREATE UNIQUE INDEX Pub_Obj_Code ON Pub_Obj (Code)"),
    QStringLiteral("INSERT INTO Pub_Obj (ID, Code, CodeEx, BarCode, Name) VALUES (1, 'X1', 'X3', 'B1', '甲'), "
                   "(2, '', 'E2', '', '乙'), (3, 'X3', 'X1', 'B3', '丙'), (4, 'A000002', '', '', '丁'), (5, NULL, 'P-10', '', '戊')"),
    QStringLiteral("CREATE TABLE Obj_Lines (ID INTEGER, CLCode VARCHAR(50))"),
    QStringLiteral("INSERT INTO Obj_Lines (ID, CLCode) VALUES (1, 'X1'), (2, 'A000001')"),
    QStringLiteral("CREATE TABLE Obj_Detail (ID INTEGER, BillCode VARCHAR(50))"),
    QStringLiteral("INSERT INTO Obj_Detail (ID, BillCode) VALUES (1, 'X3'), (2, 'X3'), (3, 'X1')"),
};

// The last member says what a naming row does to a code. With false it holds the code in place, as
// the first line of Obj_Lines holds X1; with true it takes the new code, as the detail rows of X3
// do. kSet creates no No_Such_Table, so each run that succeeds with these uses also shows that a
// use whose table is absent does not stop it.
const QList<CodeUse> kUses{{QStringLiteral("Obj_Lines"), QStringLiteral("CLCode"), false},
                           {QStringLiteral("Obj_Detail"), QStringLiteral("BillCode"), true},
                           {QStringLiteral("No_Such_Table"), QStringLiteral("Code"), false}};

// Each row comes back as one text, its values joined by a bar and NULL written as <null>. The
// field goes into the statement as it stands, so it must be a plain column name. The order by ID
// lets whole lists be compared.
QStringList codes(db::Connection& c, const QString& field = QStringLiteral("Code"))
{
    return dbtest::Rows(c, QStringLiteral("Select ID, ") + field + QStringLiteral(" From Pub_Obj Order By ID"));
}

// The codes before the run, each "ID|Code".
const QStringList kBefore{"1|X1", "2|", "3|X3", "4|A000002", "5|<null>"};

} // namespace

// Makes the options known to Qt's meta-type system, through which the test data columns and QFETCH
// handle them. It stands outside the unnamed namespace and ahead of the class that uses it.
Q_DECLARE_METATYPE(ReCodeOptions)

class TstReCode : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Gives every data row freshly made tables, so no row depends on what an earlier one wrote.
    // The pointer is null when the kind cannot be opened or a statement fails; callers check it
    // before anything else.
    db::Connection* set(int kind)
    {
        db::Connection* c = m_scratch.open(kind);
        if (!c)
            return nullptr;
        // The scratch member serves all the tests, so tables of an earlier row may still be there
        // and CREATE TABLE would fail on them. IF EXISTS lets the first run through as well.
        c->Execute(QStringLiteral("DROP TABLE IF EXISTS Pub_Obj"));
        c->Execute(QStringLiteral("DROP TABLE IF EXISTS Obj_Lines"));
        c->Execute(QStringLiteral("DROP TABLE IF EXISTS Obj_Detail"));
        for (const QString& sql : kSet)
            if (!c->Execute(sql)) {
                // QVERIFY cannot be used here because it returns without a value. qFail only
                // records the failure, so the null return is what makes the caller stop.
                QTest::qFail(qPrintable(sql + u' ' + c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
        return c;
    }

private slots:
    void numberedValues_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("value");
        // The width counts the digits after the prefix, not the whole value: 1 at width 6 becomes
        // 000001.
        QTest::newRow("padded") << "A" << 1 << 6 << "A000001";
        // The width is a minimum. 1000 at width 3 keeps its four digits, since cutting it would
        // give two records the same code.
        QTest::newRow("longer than the width") << "A" << 1000 << 3 << "A1000";
        QTest::newRow("width 0") << "" << 3 << 0 << "3";
        QTest::newRow("prefix kept as typed") << "K-" << 7 << 2 << "K-07";
    }
    void numberedValues()
    {
        QFETCH(QString, prefix);
        QFETCH(int, n);
        QFETCH(int, width);
        QFETCH(QString, value);
        QCOMPARE(ReCodeNumbered(prefix, n, width), value);
    }

    void reCode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<ReCodeOptions>("options");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<long>>("ids");
        QTest::addColumn<QString>("refusal"); // empty: the run succeeds
        QTest::addColumn<QStringList>("after");   // ID|value of the field written
        QTest::addColumn<QStringList>("detail");  // Obj_Detail BillCode by ID

        // Options for rule 0, which builds values from a prefix and a running number. The start
        // number is 1 unless a row gives another.
        auto rule0 = [](const QString& prefix, int width, qint64 start = 1, bool onlyEmpty = false) {
            ReCodeOptions o;
            o.prefix = prefix;
            o.width = width;
            o.startNo = start;
            o.onlyEmpty = onlyEmpty;
            o.uses = kUses;
            return o;
        };
        // Options for the two rules that derive one code from the other. The option counts from 0
        // and the row names from 1: rule value 1 is "rule 2", Code from CodeEx, and value 2 is
        // "rule 3", CodeEx from Code.
        auto derived = [](int rule, bool appendId) {
            ReCodeOptions o;
            o.rule = rule;
            o.appendId = appendId;
            o.uses = kUses;
            return o;
        };
        const QStringList detailBefore{"1|X3", "2|X3", "3|X1"};
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            // The kind goes in front of each row name, so the two passes give distinct names and a
            // failure tells which database it came from.
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // The order of the ID list decides, not the order of the IDs: 3, 2, 5 take B001, B002,
            // B003. Detail rows 1 and 2 named X3 and go to B001 with record 3.
            QTest::newRow(k + "numbers in the order given, detail rows follow")
                << kind << rule0("B", 3) << "Code" << QList<long>{3, 2, 5} << QString()
                << QStringList{"1|X1", "2|B002", "3|B001", "4|A000002", "5|B003"} << QStringList{"1|B001", "2|B001", "3|X1"};
            // Three records from 998 take 998, 999 and 1000; the last has four digits although the
            // width is 3.
            QTest::newRow(k + "start number beyond the width")
                << kind << rule0("A", 3, 998) << "Code" << QList<long>{2, 3, 5} << QString()
                << QStringList{"1|X1", "2|A998", "3|A999", "4|A000002", "5|A1000"} << QStringList{"1|A999", "2|A999", "3|X1"};
            // Records 1, 3 and 4 have codes and use up no number, so 2 and 5 take 1 and 2. NULL
            // counts as empty just as '' does. X1 is in use, yet does not refuse the run, because
            // its record is not changed.
            QTest::newRow(k + "only empty codes take numbers")
                << kind << rule0("", 0, 1, true) << "Code" << QList<long>{1, 2, 3, 4, 5} << QString()
                << QStringList{"1|X1", "2|1", "3|X3", "4|A000002", "5|2"} << detailBefore;
            // A000001 is named only by a line and A000002 is held by record 4, so counting goes on
            // to 3. IDs 2, 5, 3 then take 3, 4 and 5 in that order.
            QTest::newRow(k + "codes held or named elsewhere are passed over")
                << kind << rule0("A", 6) << "Code" << QList<long>{2, 5, 3} << QString()
                << QStringList{"1|X1", "2|A000003", "3|A000005", "4|A000002", "5|A000004"}
                << QStringList{"1|A000005", "2|A000005", "3|X1"};
            // The second 5 and the unknown 99 use up no number: 5 takes C1 at its first place and
            // 2 takes C2.
            QTest::newRow(k + "an ID given twice and one no row has")
                << kind << rule0("C", 1) << "Code" << QList<long>{5, 99, 5, 2} << QString()
                << QStringList{"1|X1", "2|C2", "3|X3", "4|A000002", "5|C1"} << detailBefore;
            // Record 2 comes first and could take a number by itself. Its code must still be empty
            // afterwards, because the refusal of record 1 holds for the whole run.
            QTest::newRow(k + "a code in use stays: refused")
                << kind << rule0("A", 6) << "Code" << QList<long>{2, 1} << QStringLiteral("X1") << kBefore << detailBefore;
            // The expected list shows CodeEx here. Record 1 takes X1 there although record 3
            // already has the same CodeEx, and the line naming X1 is no hindrance, since Code
            // itself does not change.
            QTest::newRow(k + "rule 3 on a code in use writes only CodeEx, not unique")
                << kind << derived(2, false) << "Code" << QList<long>{1} << QString()
                << QStringList{"1|X1", "2|E2", "3|X1", "4|", "5|P-10"} << detailBefore;
            QTest::newRow(k + "bar codes leave the codes and their uses alone")
                << kind << rule0("69", 4) << "BarCode" << QList<long>{1, 2} << QString()
                << QStringList{"1|690001", "2|690002", "3|B3", "4|", "5|"} << detailBefore;
            // Record 5 has no Code at all, which is no obstacle: P-10 and its ID give P-10_5.
            QTest::newRow(k + "rule 2: Code = CodeEx + _ID")
                << kind << derived(1, true) << "Code" << QList<long>{5, 2} << QString()
                << QStringList{"1|X1", "2|E2_2", "3|X3", "4|A000002", "5|P-10_5"} << detailBefore;
            // The CodeEx of record 3 is X1, the Code of record 1, which is not in the run and so
            // does not give it up.
            QTest::newRow(k + "rule 2: a code another row holds is refused")
                << kind << derived(1, false) << "Code" << QList<long>{3} << QStringLiteral("X1") << kBefore << detailBefore;
            // Record 4 has no second code to derive from. The reason must name the field that is
            // empty, not a code.
            QTest::newRow(k + "rule 2: an empty second code is refused")
                << kind << derived(1, false) << "Code" << QList<long>{4} << QStringLiteral("CodeEx") << kBefore << detailBefore;
            QTest::newRow(k + "rule 3: CodeEx = Code + _ID")
                << kind << derived(2, true) << "Code" << QList<long>{3, 1} << QString()
                << QStringList{"1|X1_1", "2|E2", "3|X3_3", "4|", "5|P-10"} << detailBefore;
        }
    }
    void reCode()
    {
        QFETCH(int, kind);
        QFETCH(ReCodeOptions, options);
        QFETCH(QString, field);
        QFETCH(QList<long>, ids);
        QFETCH(QString, refusal);
        QFETCH(QStringList, after);
        QFETCH(QStringList, detail);
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Only rule 0 writes the field that was asked for; the derived rules have a fixed target.
        // The lists before and after must be read from that column.
        const QString written = options.rule == 0 ? field : options.rule == 1 ? QStringLiteral("Code") : QStringLiteral("CodeEx");
        // Read after the tables are made and before the run, as the state a refusal must leave and
        // the one the reported old values are checked against.
        const QStringList before = codes(*c, written);
        ReCodeOutcome out;
        const Result r = ReCodeRecords(*c, QStringLiteral("Pub_Obj"), field, ids, options, &out);
        if (!refusal.isEmpty()) {
            QVERIFY(!r);
            QVERIFY2(r.reason.contains(refusal), qPrintable(r.reason));
            QCOMPARE(codes(*c, written), before);
            QCOMPARE(codes(*c), kBefore);
        } else {
            QVERIFY2(r, qPrintable(r.reason));
            QCOMPARE(codes(*c, written), after);
            // What the run reports is what it wrote.
            QStringList reported;
            for (const ReCodeChange& ch : out.changes) {
                const QString was = QString::number(ch.id) + u'|' + ch.oldValue;
                // A NULL is reported as an empty old value. Record 5 gives "5|", which matches
                // only once <null> is added, giving "5|<null>".
                QVERIFY2(before.contains(was) || (ch.oldValue.isEmpty() && before.contains(was + QStringLiteral("<null>"))),
                         qPrintable(was));
                reported << QString::number(ch.id) + u'|' + ch.newValue;
            }
            for (const QString& row : reported)
                QVERIFY2(after.contains(row), qPrintable(row));
        }
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, BillCode From Obj_Detail Order By ID")), detail);
        // Lines hold codes in place and are not rewritten, so they read the same after a success
        // and after a refusal.
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, CLCode From Obj_Lines Order By ID")), (QStringList{"1|X1", "2|A000001"}));
    }

    // Codes trading places under the unique index, the detail rows with them.
    void codesChangePlaces_data() { dbtest::AddKindRows(); }
    void codesChangePlaces()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        QVERIFY(c);
        // A line names X1, so record 1 could not give that code up. With Y1, which nothing names,
        // it is free to change.
        QVERIFY(c->Execute(QStringLiteral("Update Pub_Obj Set Code='Y1' Where ID=1")));
        QVERIFY(c->Execute(QStringLiteral("Update Pub_Obj Set CodeEx='Y1' Where ID=3")));
        // Now record 1 is to take X3 from record 3, and record 3 is to take Y1 from record 1.
        // Writing either one directly would meet the unique index while the other still holds the
        // code. Nor is it a refusal, since both holders are in the run.
        QVERIFY(c->Execute(QStringLiteral("Update Pub_Obj Set CodeEx='X3' Where ID=1")));
        ReCodeOptions o;
        o.rule = 1;
        o.uses = kUses;
        ReCodeOutcome out;
        const Result r = ReCodeRecords(*c, QStringLiteral("Pub_Obj"), QStringLiteral("Code"), {1, 3}, o, &out);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(codes(*c), (QStringList{"1|X3", "2|", "3|Y1", "4|A000002", "5|<null>"}));
        QCOMPARE(out.changes.size(), 2);
        // Detail rows 1 and 2 follow record 3 from X3 to Y1 and must not then be carried on to X3
        // by the change of record 1. Row 3 names X1, which no record holds any more, and stays.
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, BillCode From Obj_Detail Order By ID")),
                 (QStringList{"1|Y1", "2|Y1", "3|X1"}));

        // Two records taking one code are refused.
        QVERIFY(c->Execute(QStringLiteral("Update Pub_Obj Set CodeEx='Z' Where ID In (2, 5)")));
        const Result twice = ReCodeRecords(*c, QStringLiteral("Pub_Obj"), QStringLiteral("Code"), {2, 5}, o);
        QVERIFY(!twice);
        QVERIFY2(twice.reason.contains(QStringLiteral("[Z]")), qPrintable(twice.reason));
        QCOMPARE(codes(*c), (QStringList{"1|X3", "2|", "3|Y1", "4|A000002", "5|<null>"}));
    }

    // The database compares codes without letter case (the set's text
    // columns), so a code another row holds, or a use names, in another
    // case is the same code: it is passed over, refused or carried along.
    void codesCompareWithoutLetterCase_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("prepare"); // statements run on the set first
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QList<long>>("ids");
        QTest::addColumn<QString>("refusal");    // empty: the run succeeds
        QTest::addColumn<QStringList>("after");  // ID|Code
        QTest::addColumn<QStringList>("detail"); // Obj_Detail BillCode by ID
        QTest::addColumn<QStringList>("lines");  // Obj_Lines CLCode by ID
        const QStringList detailBefore{"1|X3", "2|X3", "3|X1"}, linesBefore{"1|X1", "2|A000001"};
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // The prefix is a small letter, yet a000001 and a000002 count as taken through A000001
            // in the lines and A000002 in record 4. The new codes keep the case of the prefix.
            QTest::newRow(k + "numbers held or named in another case are passed over")
                << kind << QStringList{} << 0 << "a" << QList<long>{2, 5, 3} << QString()
                << QStringList{"1|X1", "2|a000003", "3|a000005", "4|A000002", "5|a000004"}
                << QStringList{"1|a000005", "2|a000005", "3|X1"} << linesBefore;
            // The line says x1 and the record X1. The reason must give the record's spelling,
            // because the check for it respects letter case.
            QTest::newRow(k + "a code in use in another case stays: refused")
                << kind << QStringList{"Update Obj_Lines Set CLCode='x1' Where ID=1"} << 0 << "B" << QList<long>{1}
                << QStringLiteral("X1") << kBefore << detailBefore << QStringList{"1|x1", "2|A000001"};
            QTest::newRow(k + "rows naming the code in another case follow it")
                << kind << QStringList{"Update Obj_Detail Set BillCode='x3' Where ID In (1, 2)"} << 0 << "B" << QList<long>{3}
                << QString() << QStringList{"1|X1", "2|", "3|B000001", "4|A000002", "5|<null>"}
                << QStringList{"1|B000001", "2|B000001", "3|X1"} << linesBefore;
            // Here the refused code is the new one, so the reason spells it a000002, as the CodeEx
            // has it, and not as record 4 holds it.
            QTest::newRow(k + "rule 2: a code another row holds in another case is refused")
                << kind << QStringList{"Update Pub_Obj Set CodeEx='a000002' Where ID=5"} << 1 << "" << QList<long>{5}
                << QStringLiteral("a000002") << kBefore << detailBefore << linesBefore;
        }
    }
    void codesCompareWithoutLetterCase()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, prepare);
        QFETCH(int, rule);
        QFETCH(QString, prefix);
        QFETCH(QList<long>, ids);
        QFETCH(QString, refusal);
        QFETCH(QStringList, after);
        QFETCH(QStringList, detail);
        QFETCH(QStringList, lines);
        db::Connection* c = set(kind);
        QVERIFY(c);
        for (const QString& sql : prepare)
            QVERIFY2(c->Execute(sql), qPrintable(c->LastError()));
        // The width is left at the default of the options, which gives six digits, as in B000001.
        ReCodeOptions o;
        o.rule = rule;
        o.prefix = prefix;
        o.uses = kUses;
        const Result r = ReCodeRecords(*c, QStringLiteral("Pub_Obj"), QStringLiteral("Code"), ids, o);
        if (refusal.isEmpty()) {
            QVERIFY2(r, qPrintable(r.reason));
        } else {
            QVERIFY(!r);
            QVERIFY2(r.reason.contains(refusal), qPrintable(r.reason));
        }
        QCOMPARE(codes(*c), after);
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, BillCode From Obj_Detail Order By ID")), detail);
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select ID, CLCode From Obj_Lines Order By ID")), lines);
    }

    // A statement the database refuses takes back the rows written before it.
    void aFailureWritesNothing_data() { dbtest::AddKindRows(); }
    void aFailureWritesNothing()
    {
        QFETCH(int, kind);
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The CHECK stands on Code only, so CodeEx can take BAD. The value is neither empty nor
        // held by another row, so it is the database that turns it down. Record 2, ahead of it in
        // the list, has a valid new code, E2, and must still end up without it.
        QVERIFY(c->Execute(QStringLiteral("Update Pub_Obj Set CodeEx='BAD' Where ID=5")));
        ReCodeOptions o;
        o.rule = 1;
        o.uses = kUses;
        const Result r = ReCodeRecords(*c, QStringLiteral("Pub_Obj"), QStringLiteral("Code"), {2, 5}, o);
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(codes(*c), kBefore);
        // A failed run has to end its transaction as well; left open, it would take in whatever
        // the caller executes next on this connection.
        QVERIFY(!c->InTransaction());
    }

    void badNamesFailWithoutAStatement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("useTable");
        QTest::newRow("table") << "Pub_Obj; Drop Table Obj_Lines" << "Code" << "Obj_Lines";
        // Name is a real column of Pub_Obj, so this refusal is not about a missing column: the
        // field must be one that can be re-coded.
        QTest::newRow("field") << "Pub_Obj" << "Name" << "Obj_Lines";
        QTest::newRow("use") << "Pub_Obj" << "Code" << "Obj_Lines Where 1=1";
        // Both names are well formed here, but Obj_Lines has no Code column.
        QTest::newRow("a table without the field") << "Obj_Lines" << "Code" << "Obj_Lines";
    }
    void badNamesFailWithoutAStatement()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, useTable);
        db::Connection* c = set(db::KindFile);
        QVERIFY(c);
        ReCodeOptions o;
        o.uses = {{useTable, QStringLiteral("CLCode"), false}};
        QVERIFY(!ReCodeRecords(*c, table, field, {1, 2}, o));
        QCOMPARE(codes(*c), kBefore);
        // Two rows still in Obj_Lines show that the DROP carried in the table name was not
        // executed.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From Obj_Lines")).toInt(), 2);
    }
};

QTEST_MAIN(TstReCode)
#include "tst_recode.moc"
