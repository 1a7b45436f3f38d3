// Transactions on both engines: a failed statement fails its level, the
// "try and go on" form, statement time-outs, and the server's prepared
// statements under load, schema changes and a killed session.
#include "DbFixture.h"
#include "platform/db/TableColumns.h"
#include "platform/db/TableFound.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/Error.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTest>
#include <functional>
#include <map>

using namespace dbtest;

namespace {

QString ids(db::Connection& c, const QString& table = QStringLiteral("TT"))
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID From %1 Order By ID").arg(table));
    if (!rs) return QStringLiteral("<failed: ") + c.LastError() + u'>';
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Value(0).toString();
    return out.join(u';');
}

// Adds a row through a record set; false when the write raised its error.
bool addThroughRecordset(db::Connection& c, int id)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From TT Where 1=-1"));
    if (!rs) return false;
    try {
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), id);
        rs->Update();
    } catch (const rt::Error&) {
        return false;
    }
    return true;
}

// A second session on the same database.
std::unique_ptr<db::Connection> sameDatabase(db::Connection& c)
{
    auto o = std::make_unique<db::Connection>();
    o->SetKind(c.Kind());
    o->SetSource(c.Source());
    o->SetUser(c.User());
    o->SetPassword(c.Password());
    o->SetDBName(c.DBName());
    if (!o->Open()) return nullptr;
    return o;
}

} // namespace

class TstDbTransactions : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_db.dropAll(); }

    void failedStatementFailsLevel_data();
    void failedStatementFailsLevel();
    void nestedLevels_data() { AddKindRows(); }
    void nestedLevels();
    void tryAndGoOn_data() { AddKindRows(); }
    void tryAndGoOn();
    void triedWriteAgain_data() { AddKindRows(); }
    void triedWriteAgain();
    void tableFoundRemembered_data() { AddKindRows(); }
    void tableFoundRemembered();
    void tableColumnsRemembered_data() { AddKindRows(); }
    void tableColumnsRemembered();
    void wholeTransaction_data();
    void wholeTransaction();
    void keptReadInWholeTransaction();
    void serverTimeouts();
    void preparedBeyondBound();
    void schemaChangeUnderPrepared();
    void keptReadInsideTransaction();
    void killedSessionWithPrepared();
    void sessionEndedInsidePipeline();
    void countersAfterGivenValues_data();
    void countersAfterGivenValues();
    void oldCounterTriggersDropped();
    void countersOfTableMadeAgainElsewhere();

private:
    Scratch m_db;
};

void TstDbTransactions::failedStatementFailsLevel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    for (int kind : {0, 1})
        for (const char* how : {"execute", "parameters", "recordset", "record set write", "count"})
            QTest::addRow("%s %s", qPrintable(KindName(kind)), how) << kind << QString::fromLatin1(how);
}

// Whatever way a statement fails inside a transaction, the rest of the
// level is refused, the commit fails and nothing of the level is kept.
void TstDbTransactions::failedStatementFailsLevel()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    DB_OPEN(c, m_db, kind);
    if (!c->TableExists(QStringLiteral("TT"))) EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY)"));
    EXEC(*c, QStringLiteral("Delete From TT"));
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (7)"));

    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (1)"));
    const std::map<QString, std::function<bool()>> failing = {
        {QStringLiteral("execute"), [&] { return c->Execute(QStringLiteral("Insert Into NoSuchTable (ID) Values (2)")); }},
        {QStringLiteral("parameters"), [&] { return c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {7}); }},
        {QStringLiteral("recordset"), [&] { return bool(c->OpenRecordset(QStringLiteral("Select Nothing From TT"))); }},
        {QStringLiteral("record set write"), [&] { return addThroughRecordset(*c, 7); }},
        {QStringLiteral("count"), [&] { return c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {1, 2}); }},
    };
    QVERIFY(!failing.at(how)());
    QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (3)")));
    QVERIFY2(c->LastError().contains(QStringLiteral("事务中已有语句失败")), qPrintable(c->LastError()));
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select ID From TT")));
    QVERIFY(!addThroughRecordset(*c, 4));
    // The catalog questions are refused alike on both engines.
    QVERIFY(!c->TableExists(QStringLiteral("TT")));
    QVERIFY2(c->LastError().contains(QStringLiteral("事务中已有语句失败")), qPrintable(c->LastError()));
    QVERIFY(!c->BeginTrans());
    QVERIFY(c->InTransaction());
    QVERIFY(!c->CommitTrans());
    QVERIFY(!c->LastError().isEmpty());
    QVERIFY(!c->InTransaction());
    // Nothing of the transaction is in, and the connection works on.
    QCOMPARE(ids(*c), QStringLiteral("7"));
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (8)"));
    QVERIFY(addThroughRecordset(*c, 9));
    QCOMPARE(ids(*c), QStringLiteral("7;8;9"));

    // Rolled back instead, the failed transaction leaves the connection usable too.
    QVERIFY(c->BeginTrans());
    QVERIFY(!c->Execute(QStringLiteral("Insert Into NoSuchTable (ID) Values (2)")));
    QVERIFY(c->RollbackTrans());
    QVERIFY(c->LastError().isEmpty());
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (10)"));
    QVERIFY(c->CommitTrans());
    QCOMPARE(ids(*c), QStringLiteral("7;8;9;10"));
}

// An inner rollback clears the failure and the outer level goes on; an
// inner commit of a failed level fails the outer level in turn.
void TstDbTransactions::nestedLevels()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY)"));

    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (1)"));
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (2)"));
    QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (1)")));
    QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (3)")));
    QVERIFY(c->RollbackTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (4)"));
    QVERIFY(c->CommitTrans());
    QCOMPARE(ids(*c), QStringLiteral("1;4"));

    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (5)"));
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (6)"));
    QVERIFY(!addThroughRecordset(*c, 1));
    QVERIFY(!c->CommitTrans());
    QVERIFY(c->InTransaction());
    QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (7)")));
    QVERIFY(c->LastError().contains(QStringLiteral("事务中已有语句失败")));
    QVERIFY(!c->CommitTrans());
    QVERIFY(!c->InTransaction());
    QCOMPARE(ids(*c), QStringLiteral("1;4"));

    // Three levels: the failed commit of the innermost one reaches the middle
    // one only; rolling that back lets the outermost one commit.
    {
        db::Transaction outer(*c);
        EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (8)"));
        QVERIFY(c->BeginTrans());
        QVERIFY(c->BeginTrans());
        QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (8)")));
        QVERIFY(!c->CommitTrans());
        QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (9)")));
        QVERIFY(c->RollbackTrans());
        EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (10)"));
        QVERIFY(outer.Commit());
    }
    QCOMPARE(ids(*c), QStringLiteral("1;4;8;10"));
}

// Upgrade steps that may fail (a column the database has already) go on
// inside a transaction through TryExecute, on both engines, and a failed
// step takes back only its own work.
void TstDbTransactions::tryAndGoOn()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY, Name VARCHAR(20))"));
    EXEC(*c, QStringLiteral("Insert Into TT (ID, Name) Values (1, 'a')"));

    QVERIFY(c->BeginTrans());
    QVERIFY2(c->TryExecute(QStringLiteral("Alter Table TT Add IsHide int")), qPrintable(c->LastError()));
    QVERIFY(!c->TryExecute(QStringLiteral("Alter Table TT Add IsHide int")));
    QVERIFY(!c->LastError().isEmpty());
    // With parameters, and a text of several statements whose first one went in.
    QVERIFY(!c->TryExecute(QStringLiteral("Insert Into TT (ID, Name) Values (?, ?)"), {1, QStringLiteral("again")}));
    QVERIFY(!c->TryExecute(QStringLiteral("Insert Into TT (ID) Values (5); Insert Into NoSuchTable (ID) Values (6)")));
    QVERIFY(c->TryExecute(QStringLiteral("Insert Into TT (ID, Name) Values (?, ?)"), {2, QStringLiteral("b")}));
    QCOMPARE(c->RowsAffected(), 1);
    QVERIFY(!c->TryExecute(QStringLiteral("Select ID, Nothing Into TT2 From TT")));
    QVERIFY(c->TryExecute(QStringLiteral("Select ID Into TT3 From TT")));
    EXEC(*c, QStringLiteral("Update TT Set IsHide=0 Where IsHide Is Null"));
    QCOMPARE(c->RowsAffected(), 2);
    QVERIFY(c->CommitTrans());
    QCOMPARE(ids(*c), QStringLiteral("1;2"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Sum(IsHide) + Count(IsHide) From TT")).toInt(), 2);
    QVERIFY(!c->TableExists(QStringLiteral("TT2")));
    QCOMPARE(ids(*c, QStringLiteral("TT3")), QStringLiteral("1;2"));

    // Inside a nested level, and outside any transaction: as Execute.
    QVERIFY(c->BeginTrans());
    QVERIFY(c->BeginTrans());
    QVERIFY(!c->TryExecute(QStringLiteral("Alter Table TT Add IsHide int")));
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (3)"));
    QVERIFY(c->CommitTrans());
    QVERIFY(c->CommitTrans());
    QVERIFY(!c->TryExecute(QStringLiteral("Alter Table TT Add IsHide int")));
    QVERIFY(c->TryExecute(QStringLiteral("Insert Into TT (ID) Values (?)"), {4}));
    QCOMPARE(ids(*c), QStringLiteral("1;2;3;4"));
}

// A write tried under its own savepoint (a record set's TryUpdate, the
// bill header's insert) runs again by the same text: after a refusal, after
// the transaction it first ran in was rolled back, after another session
// added a column, and after the table was made again elsewhere with its
// columns in another order.
void TstDbTransactions::triedWriteAgain()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE TK (ID INTEGER PRIMARY KEY, Name VARCHAR(20))"));
    const QString insert = QStringLiteral("Insert Into TK (ID, Name) Values (?, ?)");
    QVERIFY(c->BeginTrans());
    QVERIFY2(c->TryExecute(insert, {1, QStringLiteral("a")}), qPrintable(c->LastError()));
    QVERIFY(!c->TryExecute(insert, {1, QStringLiteral("again")}));
    QVERIFY2(c->TryExecute(insert, {2, QStringLiteral("b")}), qPrintable(c->LastError()));
    QCOMPARE(ids(*c, QStringLiteral("TK")), QStringLiteral("1;2"));
    QVERIFY(c->RollbackTrans());
    QCOMPARE(ids(*c, QStringLiteral("TK")), QString());

    QVERIFY(c->BeginTrans());
    QVERIFY2(c->TryExecute(insert, {3, QStringLiteral("c")}), qPrintable(c->LastError()));
    QVERIFY(c->CommitTrans());
    std::unique_ptr<db::Connection> other = sameDatabase(*c);
    QVERIFY(other);
    EXEC(*other, QStringLiteral("Alter Table TK Add Extra INTEGER"));
    QVERIFY(c->BeginTrans());
    QVERIFY2(c->TryExecute(insert, {4, QStringLiteral("d")}), qPrintable(c->LastError()));
    QVERIFY(!c->TryExecute(insert, {4, QStringLiteral("d")}));
    QVERIFY(c->CommitTrans());
    QCOMPARE(ids(*c, QStringLiteral("TK")), QStringLiteral("3;4"));

    EXEC(*other, QStringLiteral("Drop Table TK"));
    EXEC(*other, QStringLiteral("CREATE TABLE TK (Name VARCHAR(20), ID INTEGER PRIMARY KEY)"));
    other.reset();
    QVERIFY(c->BeginTrans());
    QVERIFY2(c->TryExecute(insert, {5, QStringLiteral("e")}), qPrintable(c->LastError()));
    QVERIFY(c->CommitTrans());
    QCOMPARE(ids(*c, QStringLiteral("TK")), QStringLiteral("5"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Name From TK Where ID = 5")).toString(), QStringLiteral("e"));
}

// TableColumns gives the columns a record set of the table shows and keeps
// them; what changes them is seen at the next ask: an alter or drop through
// the connection, a rolled back transaction that altered the table, another
// session's change once a statement has failed, closing the connection.
void TstDbTransactions::tableColumnsRemembered()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE TC (ID INTEGER, Name VARCHAR(20), At DATETIME, Amount FLOAT)"));
    const auto names = [&]() -> QString {
        const std::shared_ptr<const db::TableColumnList> l = db::TableColumns(*c, QStringLiteral("TC"));
        if (!l) return QStringLiteral("<failed: ") + c->LastError() + u'>';
        QStringList out;
        for (int i = 0; i < l->names.size(); ++i) out << l->names[i].toLower() + u':' + QString::number(l->types[size_t(i)]);
        return out.join(u',');
    };
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From TC"));
    QVERIFY(rs);
    QStringList shown;
    for (int i = 0; i < rs->FieldCount(); ++i) shown << rs->FieldName(i).toLower() + u':' + QString::number(rs->FieldType(i));
    rs.reset();
    QCOMPARE(names(), shown.join(u','));
    QVERIFY(db::TableColumns(*c, QStringLiteral("TC")) == db::TableColumns(*c, QStringLiteral("tc"))); // kept, any case

    EXEC(*c, QStringLiteral("Alter Table TC Add Column Extra INTEGER"));
    QVERIFY(names().endsWith(QStringLiteral(",extra:3")));

    // Altered inside a transaction taken back: the table's columns as before.
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Alter Table TC Add Column Gone INTEGER"));
    QVERIFY(names().contains(QStringLiteral("gone")));
    QVERIFY(c->RollbackTrans());
    QVERIFY(!names().contains(QStringLiteral("gone")));

    // Another session's change: seen once a statement of this one failed.
    std::unique_ptr<db::Connection> other = sameDatabase(*c);
    QVERIFY(other);
    EXEC(*other, QStringLiteral("Alter Table TC Add Column Later INTEGER"));
    other.reset();
    QVERIFY(!names().contains(QStringLiteral("later")));
    QVERIFY(!c->Execute(QStringLiteral("Insert Into TC (NoSuchColumn) Values (1)")));
    QVERIFY(names().contains(QStringLiteral("later")));

    // Dropped: no list; a bad name: none either.
    EXEC(*c, QStringLiteral("Drop Table TC"));
    QVERIFY(!db::TableColumns(*c, QStringLiteral("TC")));
    QVERIFY(!db::TableColumns(*c, QStringLiteral("TC; Drop Table X")));
}

// TableFound answers as TableExists and remembers a table it found: one
// found inside a transaction only once that commits; a drop through the
// connection, and closing it, make it ask again.
void TstDbTransactions::tableFoundRemembered()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    QVERIFY(!db::TableFound(*c, QStringLiteral("TF")));
    EXEC(*c, QStringLiteral("CREATE TABLE TF (ID INTEGER)"));
    QVERIFY(db::TableFound(*c, QStringLiteral("TF")));
    QVERIFY(db::TableFound(*c, QStringLiteral("tf")));

    // Made and found inside a transaction that is rolled back: gone.
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("CREATE TABLE TG (ID INTEGER)"));
    QVERIFY(db::TableFound(*c, QStringLiteral("TG")));
    QVERIFY(c->RollbackTrans());
    QVERIFY(!db::TableFound(*c, QStringLiteral("TG")));
    // Inside a savepoint taken back, the transaction committed after.
    QVERIFY(c->BeginTrans());
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("CREATE TABLE TG (ID INTEGER)"));
    QVERIFY(db::TableFound(*c, QStringLiteral("TG")));
    QVERIFY(c->RollbackTrans());
    QVERIFY(c->CommitTrans());
    QVERIFY(!db::TableFound(*c, QStringLiteral("TG")));

    // Dropped through the connection: asked again.
    EXEC(*c, QStringLiteral("Drop Table TF"));
    QVERIFY(!db::TableFound(*c, QStringLiteral("TF")));

    // Remembered until the connection closes.
    EXEC(*c, QStringLiteral("CREATE TABLE TF (ID INTEGER)"));
    QVERIFY(db::TableFound(*c, QStringLiteral("TF")));
    std::unique_ptr<db::Connection> other = sameDatabase(*c);
    QVERIFY(other);
    EXEC(*other, QStringLiteral("Drop Table TF"));
    other.reset();
    QVERIFY(db::TableFound(*c, QStringLiteral("TF")));
    c->Close();
    QVERIFY(c->Open());
    QVERIFY(!db::TableFound(*c, QStringLiteral("TF")));
}

void TstDbTransactions::wholeTransaction_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("kase");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("kept"); // the rows after the commit (1 was there before)
    const QList<std::tuple<const char*, bool, const char*>> cases{
        {"part committed", true, "1;2;3;4"},
        {"part rolled back", false, "1"},
        {"failed part committed", false, "1"},
        {"failed statement", false, "1"},
        {"try and go on", true, "1;2;4"},
        {"record set tries and goes on", true, "1;2;4"},
        {"whole inside whole is a savepoint", true, "1;2;4"},
        {"plain levels after it", true, "1;2;4"},
    };
    for (int kind : {0, 1})
        for (const auto& [kase, committed, kept] : cases)
            QTest::addRow("%s %s", qPrintable(KindName(kind)), kase)
                << kind << QString::fromLatin1(kase) << committed << QString::fromLatin1(kept);
}

// A transaction kept whole: the levels inside it are parts of it (a part
// rolled back or failed fails all of it), while TryExecute, TryUpdate and
// a whole level inside it still take back only their own work, and the
// levels of the next transaction are savepoints again.
void TstDbTransactions::wholeTransaction()
{
    QFETCH(int, kind);
    QFETCH(QString, kase);
    QFETCH(bool, committed);
    QFETCH(QString, kept);
    DB_OPEN(c, m_db, kind);
    if (!c->TableExists(QStringLiteral("TT"))) EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY)"));
    EXEC(*c, QStringLiteral("Delete From TT"));
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (1)"));
    const QString insert = QStringLiteral("Insert Into TT (ID) Values (?)");

    if (kase == QLatin1String("plain levels after it")) {
        QVERIFY(db::BeginWholeTrans(*c));
        QVERIFY(c->BeginTrans());
        QVERIFY(c->CommitTrans());
        QVERIFY(c->CommitTrans());
        QVERIFY(!db::InWholeTrans(*c));
        QVERIFY(c->BeginTrans());
    } else {
        QVERIFY(db::BeginWholeTrans(*c));
    }
    QVERIFY(db::InWholeTrans(*c) == (kase != QLatin1String("plain levels after it")));
    QVERIFY2(c->Execute(insert, {2}), qPrintable(c->LastError()));
    if (kase == QLatin1String("part committed")) {
        QVERIFY(c->BeginTrans());
        QVERIFY(db::InWholeTrans(*c));
        QVERIFY(c->Execute(insert, {3}));
        QVERIFY(c->CommitTrans());
    } else if (kase == QLatin1String("part rolled back")) {
        QVERIFY(c->BeginTrans());
        QVERIFY(c->Execute(insert, {3}));
        QVERIFY(c->RollbackTrans());
    } else if (kase == QLatin1String("failed part committed")) {
        QVERIFY(c->BeginTrans());
        QVERIFY(!c->Execute(insert, {1}));
        QVERIFY(!c->CommitTrans());
    } else if (kase == QLatin1String("failed statement")) {
        QVERIFY(!addThroughRecordset(*c, 1));
    } else if (kase == QLatin1String("try and go on")) {
        QVERIFY(!c->TryExecute(insert, {1}));
    } else if (kase == QLatin1String("record set tries and goes on")) {
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From TT Where 1=-1"));
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 1);
        QString why;
        QVERIFY(!rs->TryUpdate(&why));
        QVERIFY(!why.isEmpty());
        rs->CancelUpdate();
    } else if (kase == QLatin1String("whole inside whole is a savepoint")) {
        QVERIFY(db::BeginWholeTrans(*c));
        QVERIFY(c->Execute(insert, {3}));
        QVERIFY(!c->Execute(insert, {1}));
        QVERIFY(c->RollbackTrans());
        QVERIFY(db::InWholeTrans(*c));
    } else if (kase == QLatin1String("plain levels after it")) {
        QVERIFY(c->BeginTrans());
        QVERIFY(c->Execute(insert, {3}));
        QVERIFY(c->RollbackTrans());
    }
    // The rest of the work: refused once the whole transaction has failed.
    QCOMPARE(c->Execute(insert, {4}), committed);
    if (!committed)
        QVERIFY2(c->LastError().contains(QStringLiteral("事务中已有语句失败")), qPrintable(c->LastError()));
    QCOMPARE(c->CommitTrans(), committed);
    QVERIFY(!c->InTransaction());
    QVERIFY(!db::InWholeTrans(*c));
    QCOMPARE(ids(*c), kept);
}

// Inside a transaction kept whole a kept read runs without its guard: when
// another session has changed its table's columns, the read fails the
// transaction with a reason that says so, and the next transaction reads.
void TstDbTransactions::keptReadInWholeTransaction()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE TW (ID INTEGER PRIMARY KEY, Qty INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into TW (ID, Qty) Values (1, 7)"));
    const QString read = QStringLiteral("Select * From TW Where ID = ?");
    QVERIFY(c->OpenRecordset(read, {1}));
    auto other = sameDatabase(*c);
    QVERIFY(other);
    EXEC(*other, QStringLiteral("Alter Table TW Add Extra INTEGER"));

    QVERIFY(db::BeginWholeTrans(*c));
    EXEC(*c, QStringLiteral("Insert Into TW (ID, Qty) Values (2, 1)"));
    QVERIFY(!c->OpenRecordset(read, {1}));
    QVERIFY2(c->LastError().contains(QStringLiteral("表结构刚被其他用户修改")), qPrintable(c->LastError()));
    QVERIFY(c->RollbackTrans());

    QVERIFY(db::BeginWholeTrans(*c));
    db::RecordsetPtr rs = c->OpenRecordset(read, {1});
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->FieldCount(), 3);
    QVERIFY(c->CommitTrans());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From TW")).toInt(), 1);
}

// One time-out per session: a statement given a short one is stopped, and
// neither the statements after it nor a rollback keep a wrong one.
void TstDbTransactions::serverTimeouts()
{
    DB_OPEN(c, m_db, db::KindServer);
    QElapsedTimer t;
    t.start();
    QVERIFY(!c->OpenRecordset(QStringLiteral("SELECT pg_sleep(3)"), 1));
    QVERIFY(t.elapsed() < 2500);
    QVERIFY2(c->OpenRecordset(QStringLiteral("SELECT pg_sleep(1.3)")), qPrintable(c->LastError()));
    QVERIFY2(c->Execute(QStringLiteral("SELECT pg_sleep(1.3)")), qPrintable(c->LastError()));

    // Set inside a level that is rolled back: the session's value goes back
    // with it, and the next short time-out is set again.
    QVERIFY(c->BeginTrans());
    QVERIFY(c->BeginTrans());
    QVERIFY(c->Execute(QStringLiteral("SELECT 1"), 1));
    QVERIFY(c->RollbackTrans());
    t.restart();
    QVERIFY(!c->Execute(QStringLiteral("SELECT pg_sleep(3)"), 1));
    QVERIFY(t.elapsed() < 2500);
    QVERIFY(!c->CommitTrans()); // the statement that ran out failed the transaction
    QVERIFY2(c->Execute(QStringLiteral("SELECT pg_sleep(1.3)")), qPrintable(c->LastError()));

    // A short time-out given inside a committed transaction does not outlive it.
    QVERIFY(c->BeginTrans());
    QVERIFY(c->Execute(QStringLiteral("SELECT 1"), 1));
    QVERIFY(c->CommitTrans());
    QVERIFY2(c->Execute(QStringLiteral("SELECT pg_sleep(1.3)")), qPrintable(c->LastError()));
}

// More statements than the server keeps prepared: the oldest go, the
// answers stay right, the server holds no more than the bound; the same
// text with values of other types is another statement.
void TstDbTransactions::preparedBeyondBound()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY, Name VARCHAR(20))"));
    const int statements = 300;
    {
        db::Transaction t(*c);
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < statements; ++i) {
                const QString sql = QStringLiteral("Insert Into TT (ID, Name) Select ? + %1, ? Where Not Exists (Select 1 From TT Where ID = ? + %1)").arg(i);
                QVERIFY2(c->Execute(sql, {round * 1000, QStringLiteral("n%1").arg(i), round * 1000}), qPrintable(c->LastError()));
            }
        QVERIFY(t.Commit());
    }
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From TT")).toInt(), 2 * statements);
    for (int i : {0, 150, 299}) {
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Name From TT Where ID = ? + %1").arg(i), {1000});
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("n%1").arg(i));
    }
    const int held = Scalar(*c, QStringLiteral("Select Count(*) From pg_prepared_statements")).toInt();
    QVERIFY2(held > 0 && held <= 260, qPrintable(QString::number(held)));

    const QString same = QStringLiteral("Select ? As V");
    QCOMPARE(c->OpenRecordset(same, {42})->Value(0), QVariant(qlonglong(42)));
    QCOMPARE(c->OpenRecordset(same, {QStringLiteral("x")})->Value(0), QVariant(QStringLiteral("x")));
    QCOMPARE(c->OpenRecordset(same, {1.5})->Value(0), QVariant(1.5));
    QCOMPARE(c->OpenRecordset(same, {42})->Value(0), QVariant(qlonglong(42)));
}

// A table that changes under a prepared statement, here or on another
// session, gets the statement prepared again.
void TstDbTransactions::schemaChangeUnderPrepared()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY, Name VARCHAR(20))"));
    EXEC(*c, QStringLiteral("Insert Into TT (ID, Name) Values (1, 'a')"));
    const QString sql = QStringLiteral("Select * From TT Where ID = ?");
    QCOMPARE(c->OpenRecordset(sql, {1})->FieldCount(), 2);
    auto other = sameDatabase(*c);
    QVERIFY(other);
    QVERIFY(other->Execute(QStringLiteral("Alter Table TT Add Qty int")));
    db::RecordsetPtr rs = c->OpenRecordset(sql, {1});
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->FieldCount(), 3);
    EXEC(*c, QStringLiteral("Alter Table TT Add Price float"));
    {
        db::Transaction t(*c);
        rs = c->OpenRecordset(sql, {1});
        QVERIFY2(rs, qPrintable(c->LastError()));
        QCOMPARE(rs->FieldCount(), 4);
        QVERIFY(t.Commit());
    }
    // Changed on another session while this one keeps the statement, then
    // run inside a transaction: the transaction goes on and commits.
    QVERIFY(other->Execute(QStringLiteral("Alter Table TT Add Note varchar(10)")));
    {
        db::Transaction t(*c);
        rs = c->OpenRecordset(sql, {1});
        QVERIFY2(rs, qPrintable(c->LastError()));
        QCOMPARE(rs->FieldCount(), 5);
        QVERIFY2(c->Execute(QStringLiteral("Insert Into TT (ID, Name) Values (?, ?)"), {2, QStringLiteral("b")}), qPrintable(c->LastError()));
        QVERIFY2(t.Commit(), qPrintable(c->LastError()));
    }
    QCOMPARE(ids(*c), QStringLiteral("1;2"));
}

// A kept read inside a transaction runs by name. Its rows' type changed by
// another session before the transaction does not fail the transaction;
// once it has run, the transaction holds its table until it ends, also
// when a level after it is rolled back.
void TstDbTransactions::keptReadInsideTransaction()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY, Qty INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into TT (ID, Qty) Values (1, 7)"));
    const QString read = QStringLiteral("Select Qty From TT Where ID = ?");
    // How often the server ran the kept read by name.
    auto runsByName = [&] {
        return Scalar(*c, QStringLiteral("Select Coalesce(Sum(generic_plans + custom_plans), 0) From pg_prepared_statements "
                                         "Where statement Like 'Select Qty From TT%'"))
            .toInt();
    };
    QCOMPARE(c->OpenRecordset(read, {1})->Value(0).toInt(), 7);
    auto other = sameDatabase(*c);
    QVERIFY(other);
    EXEC(*other, QStringLiteral("SET lock_timeout = '300ms'"));
    // Another session that tries to change the table's columns; true when it could.
    auto alter = [&](const QString& type) {
        return other->TryExecute(QStringLiteral("Alter Table TT Alter Column Qty Type %1 Using Qty::%1").arg(type));
    };

    const QStringList types{QStringLiteral("bigint"), QStringLiteral("varchar(20)"), QStringLiteral("integer")};
    for (const QString& type : types) {
        QVERIFY2(alter(type), qPrintable(other->LastError()));
        db::Transaction t(*c);
        for (int i = 0; i < 3; ++i) {
            db::RecordsetPtr rs = c->OpenRecordset(read, {1});
            QVERIFY2(rs, qPrintable(type + u' ' + c->LastError()));
            QCOMPARE(rs->Value(0).toString(), QStringLiteral("7"));
        }
        // Held: the other session waits for this transaction and gives up.
        QVERIFY(!alter(QStringLiteral("numeric")));
        QVERIFY2(c->Execute(QStringLiteral("Insert Into TT (ID, Qty) Values (?, ?)"), {10 + types.indexOf(type), 1}),
                 qPrintable(c->LastError()));
        QVERIFY2(t.Commit(), qPrintable(c->LastError()));
        // Prepared again for the new type: all three runs went by name.
        QVERIFY2(runsByName() >= 3, qPrintable(type + u' ' + QString::number(runsByName())));
    }

    // Run first inside a level that is rolled back: the table is not held
    // any more, so its next run is guarded again.
    {
        db::Transaction t(*c);
        {
            db::Transaction inner(*c);
            QVERIFY(c->OpenRecordset(read, {1}));
        } // rolled back
        QVERIFY2(alter(QStringLiteral("bigint")), qPrintable(other->LastError()));
        db::RecordsetPtr rs = c->OpenRecordset(read, {1});
        QVERIFY2(rs, qPrintable(c->LastError()));
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("7"));
        QVERIFY2(c->Execute(QStringLiteral("Insert Into TT (ID, Qty) Values (?, ?)"), {20, 1}), qPrintable(c->LastError()));
        QVERIFY2(t.Commit(), qPrintable(c->LastError()));
    }
    QCOMPARE(ids(*c), QStringLiteral("1;10;11;12;20"));
}

// A session the server ends under prepared statements: the next statement
// goes to a new session and prepares its statements there.
void TstDbTransactions::killedSessionWithPrepared()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY)"));
    QVERIFY(c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {1}));
    const int pid = Scalar(*c, QStringLiteral("Select pg_backend_pid()")).toInt();
    auto other = sameDatabase(*c);
    QVERIFY(other);
    QVERIFY2(other->Execute(QStringLiteral("Select pg_terminate_backend(%1)").arg(pid)), qPrintable(other->LastError()));
    QThread::msleep(200);
    QVERIFY2(c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {2}), qPrintable(c->LastError()));
    QVERIFY(Scalar(*c, QStringLiteral("Select pg_backend_pid()")).toInt() != pid);
    QVERIFY(c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {3}));
    QCOMPARE(ids(*c), QStringLiteral("1;2;3"));
}

// A session that ends while its statements are in one round trip (here it
// ends itself): the statement fails as lost, the next ones go to a new
// session, prepared or not, in a transaction or not.
void TstDbTransactions::sessionEndedInsidePipeline()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER PRIMARY KEY)"));
    const QString end = QStringLiteral("Select pg_terminate_backend(pg_backend_pid()) Where 1 = ?");
    const QList<std::function<bool()>> endings = {
        [&] { return c->Execute(end, {1}); },                 // prepared with its first run
        [&] { return c->Execute(end, {1}); },                 // kept from before: prepared again
        [&] { return c->Execute(QStringLiteral("Insert Into TT (ID) Select ? Where pg_terminate_backend(pg_backend_pid())"), {99}); },
        [&] {
            db::Transaction t(*c);
            return c->TryExecute(end, {1}) && t.Commit();
        },
    };
    int next = 1;
    for (int i = 0; i < endings.size(); ++i) {
        QVERIFY2(!endings[i](), qPrintable(QString::number(i)));
        QVERIFY2(c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {next}), qPrintable(QString::number(i) + u' ' + c->LastError()));
        ++next;
        {
            db::Transaction t(*c);
            QVERIFY2(c->Execute(QStringLiteral("Insert Into TT (ID) Values (?)"), {next}), qPrintable(c->LastError()));
            QVERIFY2(t.Commit(), qPrintable(c->LastError()));
        }
        ++next;
    }
    QCOMPARE(ids(*c), QStringLiteral("1;2;3;4;5;6;7;8"));
}

void TstDbTransactions::countersAfterGivenValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("given"); // writes IDs 1 to 40 (or up to 40), one way or another
    const QList<QPair<const char*, const char*>> cases = {
        {"column list", "Insert Into Cnt (Name, ID) Values ('x', 40)"},
        {"bracketed names", "Insert Into [Cnt] ([Name], [ID]) Values ('x', 40)"},
        {"no column list", "Insert Into Cnt Values (40, 'x')"},
        {"insert select", "Insert Into Cnt (ID, Name) Select ID + 30, Name From Src"},
        {"several statements", "Insert Into Src (ID, Name) Values (3, 'q'); Insert Into Cnt (ID, Name) Values (40, 'x')"},
        {"parameters", "params"},
        {"record set", "recordset"},
    };
    for (int kind : {0, 1})
        for (const auto& [name, sql] : cases)
            QTest::addRow("%s %s", qPrintable(KindName(kind)), name) << kind << QString::fromUtf8(sql);
}

// Whatever way an insert gives the counter column its value, the next
// generated value follows the highest one; inside a transaction too.
void TstDbTransactions::countersAfterGivenValues()
{
    QFETCH(int, kind);
    QFETCH(QString, given);
    DB_OPEN(c, m_db, kind);
    if (c->TableExists(QStringLiteral("Cnt"))) EXEC(*c, QStringLiteral("Drop Table Cnt"));
    if (c->TableExists(QStringLiteral("Src"))) EXEC(*c, QStringLiteral("Drop Table Src"));
    EXEC(*c, QStringLiteral("CREATE TABLE Cnt (ID COUNTER, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("CREATE TABLE Src (ID INTEGER, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Insert Into Src (ID, Name) Values (10, 'a')"));
    EXEC(*c, QStringLiteral("Insert Into Cnt (Name) Values ('first')"));
    QVERIFY(c->BeginTrans());
    if (given == u"params") {
        QVERIFY(c->Execute(QStringLiteral("Insert Into Cnt (ID, Name) Values (?, ?)"), {40, QStringLiteral("x")}));
    } else if (given == u"recordset") {
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Cnt Where 1=-1"));
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 40);
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("x"));
        rs->Update();
    } else {
        EXEC(*c, given);
    }
    EXEC(*c, QStringLiteral("Insert Into Cnt (Name) Values ('next')"));
    QVERIFY(c->CommitTrans());
    QCOMPARE(Scalar(*c, QStringLiteral("Select ID From Cnt Where Name = 'next'")).toInt(), 41);
}

// Tables made by an earlier version carry a counter trigger: opening the
// database takes it away, and their counters keep working.
void TstDbTransactions::oldCounterTriggersDropped()
{
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE Cnt (ID COUNTER, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("CREATE TRIGGER vb_counter_id AFTER INSERT ON Cnt FOR EACH STATEMENT EXECUTE FUNCTION vb_counter_sync('id')"));
    EXEC(*c, QStringLiteral("CREATE OR REPLACE FUNCTION vb_functions_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 6 $$"));
    const QString triggers = QStringLiteral("Select Count(*) From pg_trigger Where tgname Like 'vb_counter%'");
    QCOMPARE(Scalar(*c, triggers).toInt(), 1);
    c->Close();
    QVERIFY(c->Open());
    QCOMPARE(Scalar(*c, triggers).toInt(), 0);
    EXEC(*c, QStringLiteral("Insert Into Cnt (ID, Name) Values (5, 'a')"));
    EXEC(*c, QStringLiteral("Insert Into Cnt (Name) Values ('b')"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select ID From Cnt Where Name = 'b'")).toInt(), 6);
}

// A table that another session drops and makes again: inserts here that
// give its counter a value go in, and the counter follows them.
void TstDbTransactions::countersOfTableMadeAgainElsewhere()
{
    DB_OPEN(c, m_db, db::KindServer);
    const QString make = QStringLiteral("CREATE TABLE Cnt (ID COUNTER, Name VARCHAR(10))");
    EXEC(*c, make);
    EXEC(*c, QStringLiteral("Insert Into Cnt (ID, Name) Values (5, 'a')"));
    QVERIFY(c->Execute(QStringLiteral("Insert Into Cnt (ID, Name) Values (?, ?)"), {6, QStringLiteral("b")}));
    auto other = sameDatabase(*c);
    QVERIFY(other);
    QVERIFY(other->Execute(QStringLiteral("Drop Table Cnt")));
    QVERIFY(other->Execute(make));
    QVERIFY2(c->Execute(QStringLiteral("Insert Into Cnt (ID, Name) Values (7, 'c')")), qPrintable(c->LastError()));
    QVERIFY2(c->Execute(QStringLiteral("Insert Into Cnt (ID, Name) Values (?, ?)"), {8, QStringLiteral("d")}), qPrintable(c->LastError()));
    EXEC(*c, QStringLiteral("Insert Into Cnt (Name) Values ('next')"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select ID From Cnt Where Name = 'next'")).toInt(), 9);
}

QTEST_GUILESS_MAIN(TstDbTransactions)
#include "tst_db_transactions.moc"
