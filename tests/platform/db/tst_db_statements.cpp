// Statements the file engine keeps prepared between runs: they follow schema
// changes, stay within their bound, take any parameters on reuse, survive a
// failure, and go with the handle on close and restore. Also the stored forms
// of dates and the types of expression columns as the engine reads them, and
// the bounded cache both statement caches are built on.
#include "DbFixture.h"
#include "platform/db/Engine.h"
#include "platform/db/LruCache.h"
#include "platform/db/Recordset.h"

#include <QTest>

using namespace dbtest;

class TstDbStatements : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_db.dropAll(); }

    void lruCache_data();
    void lruCache();
    void lruCacheSameText();
    void lruCacheTextChangedAfterFind_data();
    void lruCacheTextChangedAfterFind();
    void schemaChanges();
    void manyStatements();
    void parametersOnReuse_data();
    void parametersOnReuse();
    void failureThenReuse();
    void closeReopenRestore();
    void storedDates_data();
    void storedDates();
    void boundDates_data();
    void boundDates();
    void boundNulls_data();
    void boundNulls();
    void expressionTypes_data();
    void expressionTypes();
    void doubleQuotedTexts_data();
    void doubleQuotedTexts();

private:
    Scratch m_db;
};

// Field names and values of a record set, one row a line ("A=1 B=x").
static QString rowsText(const db::RecordsetPtr& rs)
{
    if (!rs) return QStringLiteral("<failed>");
    QStringList lines;
    const QList<QVariantList> rows = rs->RowValues();
    for (const QVariantList& row : rows) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << rs->FieldName(i) + u'=' + (row[i].isNull() ? QStringLiteral("Null") : row[i].toString());
        lines << cells.join(u' ');
    }
    return lines.join(u'\n');
}

void TstDbStatements::lruCache_data()
{
    // Operations: "+k" inserts k (its value: how often it was inserted), "?k" finds k.
    QTest::addColumn<int>("bound");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("kept"); // what find() still gives afterwards, most recent last
    QTest::newRow("oldest out") << 2 << QStringList{"+a", "+b", "+c"} << QStringList{"b", "c"};
    QTest::newRow("found one stays") << 2 << QStringList{"+a", "+b", "?a", "+c"} << QStringList{"a", "c"};
    QTest::newRow("insert again refreshes") << 2 << QStringList{"+a", "+b", "+a", "+c"} << QStringList{"a", "c"};
    QTest::newRow("missing find changes nothing") << 2 << QStringList{"+a", "+b", "?z", "+c"} << QStringList{"b", "c"};
    QTest::newRow("never emptied whole") << 3 << QStringList{"+a", "+b", "+c", "+d", "+e"} << QStringList{"c", "d", "e"};
    QTest::newRow("bound one") << 1 << QStringList{"+a", "+b"} << QStringList{"b"};
}

// A text that shares the characters of the entry found last is that entry
// without a lookup; one that shares the characters of a dropped or replaced
// entry is not, and an equal text of its own finds its entry the usual way.
void TstDbStatements::lruCacheSameText()
{
    db::detail::LruCache<QString, int> cache(2);
    const QString a = QStringLiteral("Insert Into T (A, B) Values (?, ?)").repeated(2);
    const QString b = QStringLiteral("Update T Set A = ? Where B = ?");
    const QString sameAsA = a; // the same characters
    QString equalToA = a;
    equalToA.detach(); // characters of its own
    cache.insert(a, 1);
    QCOMPARE(*cache.find(sameAsA), 1);
    QCOMPARE(*cache.find(equalToA), 1);
    cache.insert(a, 2); // replaced
    QCOMPARE(*cache.find(sameAsA), 2);
    cache.insert(b, 3);
    QCOMPARE(*cache.find(b), 3);
    QCOMPARE(*cache.find(sameAsA), 2);
    cache.insert(QStringLiteral("Delete From T"), 4); // b goes, a was used last
    QVERIFY(!cache.find(b));
    QCOMPARE(*cache.find(sameAsA), 2);
    cache.remove(a);
    QVERIFY(!cache.find(sameAsA));
    cache.insert(a, 5);
    cache.clear();
    QVERIFY(!cache.find(sameAsA));
}

// A text found (sharing the entry's characters) and then changed in place
// (its start, its end or a character, its block kept when it can be) is
// another text: it finds the entry of its own characters or none, never
// the one it was found as.
void TstDbStatements::lruCacheTextChangedAfterFind_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("end cut") << 0 << QStringLiteral("Select A From T Wh");
    QTest::newRow("last char gone") << 1 << QStringLiteral("Select A From T Where B = ");
    QTest::newRow("start gone") << 2 << QStringLiteral("A From T Where B = ?");
    QTest::newRow("char written") << 3 << QStringLiteral("Xelect A From T Where B = ?");
    QTest::newRow("text added") << 4 << QStringLiteral("Select A From T Where B = ? Or C = ?");
}

void TstDbStatements::lruCacheTextChangedAfterFind()
{
    QFETCH(int, change);
    QFETCH(QString, expected);
    db::detail::LruCache<QString, int> cache(4);
    QString kept = QStringLiteral("Select A From T Where B = ?");
    kept.reserve(64); // room to grow in place
    cache.insert(kept, 1);
    QString text = kept;
    QCOMPARE(*cache.find(text), 1);
    kept = QString(); // the cache holds the only other reference
    switch (change) {
    case 0: text.truncate(18); break;
    case 1: text.chop(1); break;
    case 2: text.remove(0, 7); break;
    case 3: text[0] = u'X'; break;
    case 4: text += QStringLiteral(" Or C = ?"); break;
    }
    QCOMPARE(text, expected);
    QVERIFY(!cache.find(text));
    cache.insert(expected, 2);
    QCOMPARE(*cache.find(text), 2);
    QCOMPARE(*cache.find(QStringLiteral("Select A From T Where B = ?")), 1);
}

void TstDbStatements::lruCache()
{
    QFETCH(int, bound);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, kept);
    db::detail::LruCache<QString, int> cache(bound);
    QHash<QString, int> inserted;
    for (const QString& op : std::as_const(ops)) {
        const QString key = op.mid(1);
        if (op.startsWith(u'+')) {
            const int value = ++inserted[key];
            QCOMPARE(cache.insert(key, value), value);
        } else {
            cache.find(key);
        }
        QVERIFY(cache.size() <= bound);
    }
    QCOMPARE(cache.size(), qsizetype(kept.size()));
    QStringList left;
    for (const QString& key : inserted.keys())
        if (const int* v = cache.find(key)) {
            QCOMPARE(*v, inserted[key]);
            left << key;
        }
    left.sort();
    QStringList want = kept;
    want.sort();
    QCOMPARE(left, want);
}

void TstDbStatements::schemaChanges()
{
    DB_OPEN(c, m_db, db::KindFile);
    const QString all = QStringLiteral("Select * From T");
    const QString insert = QStringLiteral("Insert Into T (A, B) Values (?, ?)");
    EXEC(*c, QStringLiteral("Create Table T (A INTEGER, B VARCHAR(10))"));
    QVERIFY(c->Execute(insert, {1, QStringLiteral("x")}));
    QCOMPARE(rowsText(c->OpenRecordset(all)), QStringLiteral("A=1 B=x"));

    // Other columns under the same names, in another order and of other types.
    EXEC(*c, QStringLiteral("Drop Table T"));
    EXEC(*c, QStringLiteral("Create Table T (C INTEGER, B INTEGER, A DATETIME)"));
    QVERIFY2(c->Execute(insert, {QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 7}), qPrintable(c->LastError()));
    db::RecordsetPtr rs = c->OpenRecordset(all);
    QVERIFY(rs);
    QCOMPARE(rs->FieldCount(), 3);
    QCOMPARE(rs->FieldName(0), QStringLiteral("C"));
    QCOMPARE(rs->FieldType(QStringLiteral("A")), int(db::adDate));
    QCOMPARE(rs->FieldType(QStringLiteral("B")), int(db::adInteger));
    QCOMPARE(rs->Value(QStringLiteral("A")), QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 0))));
    QCOMPARE(rs->Value(QStringLiteral("B")), QVariant(7));
    QVERIFY(rs->IsNull(QStringLiteral("C")));

    // The same names and count, other declared types.
    EXEC(*c, QStringLiteral("Drop Table T"));
    EXEC(*c, QStringLiteral("Create Table T (C VARCHAR(5), B BIT, A INTEGER)"));
    QVERIFY(c->Execute(insert, {5, 1}));
    rs = c->OpenRecordset(all);
    QVERIFY(rs);
    QCOMPARE(rs->FieldType(QStringLiteral("B")), int(db::adBoolean));
    QCOMPARE(rs->Value(QStringLiteral("B")), QVariant(true));
    QCOMPARE(rs->Value(QStringLiteral("A")), QVariant(5));

    // A column added afterwards shows in the kept "Select *".
    EXEC(*c, QStringLiteral("Alter Table T Add Column D NUMERIC(18,4)"));
    EXEC(*c, QStringLiteral("Update T Set D = 2.5, C = 'k'"));
    QCOMPARE(rowsText(c->OpenRecordset(all)), QStringLiteral("C=k B=true A=5 D=2.5"));
    QCOMPARE(c->OpenRecordset(all)->FieldType(QStringLiteral("D")), int(db::adNumeric));

    // A record set on the kept statement writes to the table as it is now.
    rs = c->OpenRecordset(QStringLiteral("Select * From T Where 1=-1"));
    QVERIFY(rs);
    rs->AddNew();
    rs->SetValue(QStringLiteral("A"), 9);
    rs->SetValue(QStringLiteral("D"), 1.25);
    rs->Update();
    QCOMPARE(Scalar(*c, QStringLiteral("Select D From T Where A = 9")).toDouble(), 1.25);

    // A kept statement over a table that is gone fails cleanly, and works again once it is back.
    EXEC(*c, QStringLiteral("Drop Table T"));
    QVERIFY(!c->OpenRecordset(all));
    QCOMPARE(c->LastError(), QStringLiteral("no such table: T")); // as a fresh statement would say
    EXEC(*c, QStringLiteral("Create Table T (A INTEGER, B VARCHAR(10))"));
    QVERIFY(c->Execute(insert, {3, QStringLiteral("back")}));
    QCOMPARE(rowsText(c->OpenRecordset(all)), QStringLiteral("A=3 B=back"));
}

void TstDbStatements::manyStatements()
{
    m_db.dropAll();
    const int before = db::detail::SqliteStatementsKept();
    {
        DB_OPEN(c, m_db, db::KindFile);
        EXEC(*c, QStringLiteral("Create Table N (K INTEGER, V VARCHAR(20))"));
        for (int k = 0; k < 50; ++k) QVERIFY(c->Execute(QStringLiteral("Insert Into N (K, V) Values (?, ?)"), {k, QString::number(k * 3)}));
        // Far more distinct texts than either cache keeps; each still answers for itself.
        auto runRange = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                const QString sql = QStringLiteral("Select V, %1 As I From N Where K = ?").arg(i);
                db::RecordsetPtr rs = c->OpenRecordset(sql, {i % 50});
                if (!rs || rs->RecordCount() != 1 || rs->Value(0).toString() != QString::number((i % 50) * 3)
                    || rs->Value(1).toInt() != i)
                    return false;
            }
            return true;
        };
        QVERIFY(runRange(0, 1500));
        const int afterFirst = db::detail::SqliteStatementsKept() - before;
        QVERIFY2(afterFirst > 0 && afterFirst < 1500, qPrintable(QString::number(afterFirst)));
        QVERIFY(runRange(1500, 3000));
        QCOMPARE(db::detail::SqliteStatementsKept() - before, afterFirst); // bounded: it does not grow on
        QVERIFY(runRange(0, 100)); // long dropped ones are prepared again
        QCOMPARE(db::detail::SqliteStatementsKept() - before, afterFirst);
        // A text of several statements runs them all and is not kept.
        EXEC(*c, QStringLiteral("Update N Set V = 'a' Where K = 1; Update N Set V = 'b' Where K = 2"));
        QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select V From N Where K In (1, 2) Order By K"))),
                 QStringLiteral("V=a\nV=b"));
        QCOMPARE(db::detail::SqliteStatementsKept() - before, afterFirst);
    }
    m_db.dropAll(); // closing the connection finalizes what it kept
    QCOMPARE(db::detail::SqliteStatementsKept(), before);
}

void TstDbStatements::parametersOnReuse_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("back"); // as "Select V" reads it from a column without a declared type
    QTest::newRow("int") << QVariant(42) << QVariant(42);
    QTest::newRow("big") << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
    QTest::newRow("double") << QVariant(2.75) << QVariant(2.75);
    QTest::newRow("text") << QVariant(QStringLiteral("文本")) << QVariant(QStringLiteral("文本"));
    QTest::newRow("null") << QVariant() << QVariant();
    QTest::newRow("bool") << QVariant(true) << QVariant(1);
    QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)))
                          << QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3)) << QVariant(QByteArray("a\0b", 3));
}

void TstDbStatements::parametersOnReuse()
{
    // Every row binds other types into the same kept statements, after the
    // rows before it: nothing of an earlier binding is left over.
    QFETCH(QVariant, value);
    QFETCH(QVariant, back);
    DB_OPEN(c, m_db, db::KindFile);
    if (!c->TableExists(QStringLiteral("P"))) EXEC(*c, QStringLiteral("Create Table P (K INTEGER, V, W VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Delete From P"));
    const QString insert = QStringLiteral("Insert Into P (K, V, W) Values (?, ?, ?)");
    QVERIFY2(c->Execute(insert, {1, value, QStringLiteral("w")}), qPrintable(c->LastError()));
    QVERIFY(c->Execute(insert, {2, QVariant(), QVariant()}));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select V, W From P Where K = ?"), {1});
    QVERIFY(rs && rs->RecordCount() == 1);
    QCOMPARE(rs->Value(0), back);
    QCOMPARE(rs->Value(1), QVariant(QStringLiteral("w")));
    rs = c->OpenRecordset(QStringLiteral("Select V, W From P Where K = ?"), {2});
    QVERIFY(rs && rs->RecordCount() == 1);
    QVERIFY(rs->Value(0).isNull());
    QVERIFY(rs->Value(1).isNull());
    // A wrong count is refused, and the kept statement still takes the right one.
    QVERIFY(!c->Execute(insert, {3, value}));
    QVERIFY(c->LastError().contains(QStringLiteral("参数个数不符")));
    QVERIFY(c->Execute(insert, {3, value, QStringLiteral("z")}));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From P Where W = 'z'")).toInt(), 1);
}

void TstDbStatements::failureThenReuse()
{
    DB_OPEN(c, m_db, db::KindFile);
    EXEC(*c, QStringLiteral("Create Table F (X INTEGER, U VARCHAR(10) UNIQUE)"));
    for (int x = 1; x <= 5; ++x) QVERIFY(c->Execute(QStringLiteral("Insert Into F (X, U) Values (?, ?)"), {x, QString::number(x)}));
    // The division meets zero at the third row: the statement fails after rows were read.
    const QString divide = QStringLiteral("Select 60 / (X - ?) As Q From F Order By X");
    QVERIFY(!c->OpenRecordset(divide, {3}));
    QVERIFY(c->LastError().contains(QStringLiteral("除数为零")));
    QCOMPARE(rowsText(c->OpenRecordset(divide, {0})), QStringLiteral("Q=60\nQ=30\nQ=20\nQ=15\nQ=12"));
    // A write refused by a constraint, then the same statement with a value it takes.
    const QString insert = QStringLiteral("Insert Into F (X, U) Values (?, ?)");
    QVERIFY(!c->Execute(insert, {6, QStringLiteral("2")}));
    QVERIFY(c->Execute(insert, {6, QStringLiteral("6")}));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From F")).toInt(), 6);
    // The failed statements hold nothing open: the table can be dropped at once.
    QVERIFY(!c->OpenRecordset(divide, {3}));
    EXEC(*c, QStringLiteral("Drop Table F"));
    QVERIFY(!c->TableExists(QStringLiteral("F")));
}

void TstDbStatements::closeReopenRestore()
{
    DB_OPEN(c, m_db, db::KindFile);
    const QString read = QStringLiteral("Select V From R Where K = ?");
    EXEC(*c, QStringLiteral("Create Table R (K INTEGER, V VARCHAR(10))"));
    QVERIFY(c->Execute(QStringLiteral("Insert Into R (K, V) Values (?, ?)"), {1, QStringLiteral("saved")}));
    QCOMPARE(c->OpenRecordset(read, {1})->Value(0).toString(), QStringLiteral("saved"));
    const QString backup = m_db.file(QStringLiteral("r.bak"));
    QCOMPARE(c->BackupTo(backup), QString());
    EXEC(*c, QStringLiteral("Update R Set V = 'changed'"));
    QCOMPARE(c->OpenRecordset(read, {1})->Value(0).toString(), QStringLiteral("changed"));

    // The restored file is read through the same statement texts.
    QCOMPARE(c->RestoreFrom(backup), QString());
    QCOMPARE(c->OpenRecordset(read, {1})->Value(0).toString(), QStringLiteral("saved"));
    EXEC(*c, QStringLiteral("Update R Set V = 'again'"));

    // Close and open again, then the same texts.
    c->Close();
    QVERIFY(!c->OpenRecordset(read, {1}));
    QVERIFY2(c->Open(), qPrintable(c->LastError()));
    QCOMPARE(c->OpenRecordset(read, {1})->Value(0).toString(), QStringLiteral("again"));

    // Another file opened on the same connection object.
    const QString other = m_db.file(QStringLiteral("other.sys"));
    QVERIFY(QFile::copy(backup, other));
    c->SetSource(other);
    QVERIFY2(c->Open(), qPrintable(c->LastError()));
    QCOMPARE(c->OpenRecordset(read, {1})->Value(0).toString(), QStringLiteral("saved"));
}

void TstDbStatements::storedDates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("read");
    const QDate day(2024, 1, 5);
    QTest::newRow("plain") << "2024-01-05 09:30:00" << QVariant(QDateTime(day, QTime(9, 30)));
    QTest::newRow("tenths") << "2024-01-05 09:30:00.5" << QVariant(QDateTime(day, QTime(9, 30, 0, 500)));
    QTest::newRow("milliseconds") << "2024-01-05 09:30:00.123" << QVariant(QDateTime(day, QTime(9, 30, 0, 123)));
    QTest::newRow("finer") << "2024-01-05 09:30:00.1236" << QVariant(QDateTime(day, QTime(9, 30, 0, 124)));
    QTest::newRow("T form") << "2024-01-05T09:30:00" << QVariant(QDateTime(day, QTime(9, 30)));
    QTest::newRow("literal form") << "2024/1/5 9:30" << QVariant(QDateTime(day, QTime(9, 30)));
    QTest::newRow("date only") << "2024-01-05" << QVariant(QDateTime(day, QTime(0, 0)));
    QTest::newRow("no such day") << "2024-02-30 00:00:00" << QVariant(QStringLiteral("2024-02-30 00:00:00"));
    QTest::newRow("no such hour") << "2024-01-05 24:00:00" << QVariant(QStringLiteral("2024-01-05 24:00:00"));
    QTest::newRow("leap day") << "2024-02-29 23:59:59" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    QTest::newRow("words") << "tomorrow" << QVariant(QStringLiteral("tomorrow"));
}

void TstDbStatements::storedDates()
{
    // Texts written into a date column by other means are read as the dates they name.
    QFETCH(QString, stored);
    QFETCH(QVariant, read);
    DB_OPEN(c, m_db, db::KindFile);
    if (!c->TableExists(QStringLiteral("D"))) EXEC(*c, QStringLiteral("Create Table D (K INTEGER, At DATETIME)"));
    EXEC(*c, QStringLiteral("Delete From D"));
    QVERIFY(c->Execute(QStringLiteral("Insert Into D (K, At) Values (1, ?)"), {stored}));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select At From D"));
    QVERIFY(rs);
    QCOMPARE(rs->FieldType(0), int(db::adDate));
    QCOMPARE(rs->Value(0), read);
}

void TstDbStatements::boundDates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 7))) << "2024-01-05 09:30:07";
    QTest::newRow("milliseconds left out") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)))
                                           << "2024-12-31 23:59:59";
    QTest::newRow("early year") << QVariant(QDateTime(QDate(999, 3, 4), QTime(0, 0))) << "0999-03-04 00:00:00";
    QTest::newRow("day alone") << QVariant(QDate(2023, 7, 8)) << "2023-07-08 00:00:00";
    QTest::newRow("utc kept as given") << QVariant(QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC)) << "2024-06-01 12:00:00";
    QTest::newRow("invalid") << QVariant(QDateTime(QDate(2024, 2, 30), QTime(1, 0))) << "";
}

void TstDbStatements::boundDates()
{
    // A bound date is stored in the stored form, whatever it was bound as.
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    DB_OPEN(c, m_db, db::KindFile);
    if (!c->TableExists(QStringLiteral("B"))) EXEC(*c, QStringLiteral("Create Table B (T VARCHAR(30))"));
    EXEC(*c, QStringLiteral("Delete From B"));
    QVERIFY(c->Execute(QStringLiteral("Insert Into B (T) Values (?)"), {value}));
    QCOMPARE(Scalar(*c, QStringLiteral("Select T From B")).toString(), stored);
}

void TstDbStatements::boundNulls_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("null");
    // A variant of a type without a value is the program's Null of that
    // type (an approval's open end date, a number left empty).
    for (QMetaType::Type t : {QMetaType::QDateTime, QMetaType::QDate, QMetaType::QString, QMetaType::Double,
                              QMetaType::Int, QMetaType::LongLong, QMetaType::Bool, QMetaType::QByteArray})
        QTest::newRow(QMetaType(t).name()) << QVariant(QMetaType(t)) << true;
    QTest::newRow("invalid") << QVariant() << true;
    QTest::newRow("empty text") << QVariant(QString()) << false;
    QTest::newRow("zero") << QVariant(0.0) << false;
    QTest::newRow("integer zero") << QVariant(0) << false;
}

void TstDbStatements::boundNulls()
{
    QFETCH(QVariant, value);
    QFETCH(bool, null);
    DB_OPEN(c, m_db, db::KindFile);
    if (!c->TableExists(QStringLiteral("N"))) EXEC(*c, QStringLiteral("Create Table N (V VARCHAR(30))"));
    EXEC(*c, QStringLiteral("Delete From N"));
    QVERIFY(c->Execute(QStringLiteral("Insert Into N (V) Values (?)"), {value}));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From N Where V Is Null")).toInt(), null ? 1 : 0);
}

void TstDbStatements::expressionTypes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("first");
    QTest::newRow("date texts") << "Select '2024-01-05 09:30:00' As E Union All Select Null" << int(db::adDate)
                                << QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 30)));
    QTest::newRow("date with line break") << "Select '2024-01-05 09:30:00' || char(10) As E" << int(db::adDate)
                                          << QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 30)));
    QTest::newRow("one other text") << "Select '2024-01-05 09:30:00' As E Union All Select 'x'" << int(db::adVarWChar)
                                    << QVariant(QStringLiteral("2024-01-05 09:30:00"));
    QTest::newRow("fraction is text") << "Select '2024-01-05 09:30:00.5' As E" << int(db::adVarWChar)
                                      << QVariant(QStringLiteral("2024-01-05 09:30:00.5"));
    QTest::newRow("wide digits") << "Select '２０２４-01-05 09:30:00' As E" << int(db::adVarWChar)
                                 << QVariant(QStringLiteral("２０２４-01-05 09:30:00"));
    QTest::newRow("date and number") << "Select '2024-01-05 09:30:00' As E Union All Select 3" << int(db::adVarWChar)
                                     << QVariant(QStringLiteral("2024-01-05 09:30:00"));
    QTest::newRow("integers") << "Select 1 As E Union All Select 2" << int(db::adInteger) << QVariant(1);
    QTest::newRow("big integer") << "Select 5000000000 As E" << int(db::adBigInt) << QVariant(qlonglong(5000000000));
    QTest::newRow("float") << "Select 1 As E Union All Select 2.5" << int(db::adDouble) << QVariant(1.0);
    QTest::newRow("all null") << "Select Null As E" << int(db::adVarWChar) << QVariant();
    QTest::newRow("bytes") << "Select x'0102' As E" << int(db::adBinary) << QVariant(QByteArray("\x01\x02", 2));
}

void TstDbStatements::expressionTypes()
{
    QFETCH(QString, sql);
    QFETCH(int, type);
    QFETCH(QVariant, first);
    DB_OPEN(c, m_db, db::KindFile);
    db::RecordsetPtr rs = c->OpenRecordset(sql);
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->FieldType(0), type);
    QCOMPARE(rs->Value(0), first);
}

// A double-quoted text that could not be a name is the text itself on both
// kinds, whatever it holds ("#" too); one that could be a name stays a name.
void TstDbStatements::doubleQuotedTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("Select \"a#b#c\" As X"), QStringLiteral("a#b#c")},
        {QStringLiteral("Select \"#2024-01-05#\" As X"), QStringLiteral("#2024-01-05#")},
        {QStringLiteral("Select \"#\" & '#2024-01-05#' & \"#\" As X"), QStringLiteral("##2024-01-05##")},
        {QStringLiteral("Select \"it's\" As X"), QStringLiteral("it's")},
        {QStringLiteral("Select \"say \"\"hi\"\"\" As X"), QStringLiteral("say \"hi\"")},
        {QStringLiteral("Select \"两 个\" & N As X From Q"), QStringLiteral("两 个x#1#y")},
        {QStringLiteral("Select Count(*) As X From Q Where N = \"x#1#y\""), QStringLiteral("1")},
        {QStringLiteral("Select \"\" & N As X From Q"), QStringLiteral("x#1#y")},
        {QStringLiteral("Select \"n\" As X From Q"), QStringLiteral("x#1#y")}, // the column, as created
    };
    for (const int kind : {int(db::KindFile), int(db::KindServer)})
        for (const auto& [sql, value] : cases)
            QTest::addRow("%s: %s", qPrintable(KindName(kind)), qPrintable(sql)) << kind << sql << value;
}

void TstDbStatements::doubleQuotedTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, sql);
    QFETCH(QString, value);
    DB_OPEN(c, m_db, kind);
    if (!c->TableExists(QStringLiteral("Q"))) {
        QVERIFY2(c->Execute(QStringLiteral("Create Table Q (N VarChar(20))")), qPrintable(c->LastError()));
        QVERIFY2(c->Execute(QStringLiteral("Insert Into Q (N) Values ('x#1#y')")), qPrintable(c->LastError()));
    }
    QCOMPARE(Scalar(*c, sql).toString(), value);
}

QTEST_GUILESS_MAIN(TstDbStatements)
#include "tst_db_statements.moc"
