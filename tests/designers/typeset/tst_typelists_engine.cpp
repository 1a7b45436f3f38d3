// The type-list editor's statements without a window, on both kinds: a
// list's definition, cell writes (numbers checked, texts bound, Booleans as
// 1/0, a name with its initials as one write), colours, the custodian rule,
// the refresh of the lists in one transaction, the switch to tree form on
// an old account set, and tree nodes carrying their parent and list.
#include "designers/TypeLists.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Executes one statement and logs the database's error together with the SQL when it fails. The
// Boolean result lets calls be chained with && and wrapped in QVERIFY, the cause being in the log
// by then.
bool Run(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    if (c.Execute(sql, binds))
        return true;
    qWarning() << c.LastError() << sql;
    return false;
}

// Turns a result into one string per row with the cells joined by "|", in the order of the Select
// list, so that a test can compare whole tables at once. A failed statement gives the single row
// "<failed>", which differs from the empty list of a query without rows.
QStringList Rows(db::Connection& c, const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, binds);
    if (!rs) {
        qWarning() << c.LastError() << sql;
        return {QStringLiteral("<failed>")};
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            // Null gets a text of its own, as toString() would make it look the same as an empty
            // string.
            const QVariant v = rs->Value(i);
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// Tables that do not exist are passed over, so MakeLists can run on an empty database and again
// within one test, as definitions() does. Stops at the first drop that fails.
bool Drop(db::Connection& c, const QStringList& tables)
{
    for (const QString& t : tables)
        if (c.TableExists(t) && !Run(c, QStringLiteral("Drop Table ") + t))
            return false;
    return true;
}

// Lists 12 (grid of items), 82 (own table HTB), 86 (custodians), 90 (a
// tree); items of lists 12 and 86. A name "坏" and the initials "HH" are
// refused by the table so that a write can be made to fail midway.
bool MakeLists(db::Connection& c, bool withIsTree = true)
{
    // The chain ends at the first statement that fails. Without withIsTree the old form is made,
    // lacking both IsTree on the lists and ParentID on the items. EquipMent is dropped and not
    // made again, so custodian() starts without it. Items take the ids 1 to 3, which treeNodes()
    // relies on, and list 12 has grid type 0 and an empty table name so that the defaults are
    // exercised.
    return Drop(c, {QStringLiteral("Pub_TypeList"), QStringLiteral("Pub_TypeDetail"), QStringLiteral("EquipMent")}) &&
           Run(c, QStringLiteral("Create Table Pub_TypeList (ID INTEGER, ParentID INTEGER, OrderNo INTEGER, Code VARCHAR(50), "
                                 "Name VARCHAR(100), TblName VARCHAR(50), GridType INTEGER") +
                      (withIsTree ? QStringLiteral(", IsTree INTEGER DEFAULT 0)") : QStringLiteral(")"))) &&
           Run(c, QStringLiteral("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, TblName, GridType) Values "
                                 "(12, 0, 1, 'Unit', '单位', '', 0), (82, 0, 2, 'Bank', '银行', 'HTB_Bank', 30), "
                                 "(86, 0, 3, 'BGMan', '保管员', Null, 12), (90, 0, 4, 'address', '地址', '', 12)")) &&
           (!withIsTree || Run(c, QStringLiteral("Update Pub_TypeList Set IsTree=1 Where ID=90"))) &&
           Run(c, QStringLiteral("Create Table Pub_TypeDetail (ID INTEGER, ObjID INTEGER, ") +
                      (withIsTree ? QStringLiteral("ParentID INTEGER DEFAULT 0, ") : QString()) +
                      QStringLiteral("OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(100) CHECK (Name <> '坏'), "
                                     "SName VARCHAR(50) CHECK (SName <> 'HH'), Data INTEGER, Agio FLOAT, ChangeType INTEGER, "
                                     "IsUsed INTEGER, BackColor INTEGER, Remark VARCHAR(100))")) &&
           Run(c, QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name, SName, Data, Agio, ChangeType, "
                                 "IsUsed, BackColor) Values "
                                 "(1, 12, 1, '01', '个', 'G', 5, 1, 0, 0, 255), (2, 12, 2, '02', '箱', 'X', 6, 1, 0, 0, Null), "
                                 "(3, 86, 1, '01', '张伟', 'ZW', 0, 0, 0, 0, Null)"));
}

} // namespace

// Most tests run once for each database kind, through a data function that supplies the kind. Each
// of those opens the scratch database and builds its tables anew with MakeLists, so no test
// depends on rows another one left.
class TstTypeListsEngine : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // A second database, needed because refresh() has the system database and the account set open
    // at the same time.
    dbtest::Scratch m_sysScratch;

    // Returns null for the server kind when no test server is available, and the tests answer that
    // with QSKIP. The file kind does not depend on the server.
    db::Connection* open(int kind, dbtest::Scratch& s)
    {
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            return nullptr;
        return s.open(kind);
    }
    db::Connection* open(int kind) { return open(kind, m_scratch); }

private slots:
    void keysAndTables()
    {
        // A key is digits followed by K in either case. Text without that form, the empty string
        // included, gives 0, which stands for no list number.
        QCOMPARE(TypeKeyNumber(QStringLiteral("82K")), 82L);
        QCOMPARE(TypeKeyNumber(QStringLiteral("82k")), 82L);
        QCOMPARE(TypeKeyNumber(QStringLiteral("Bank")), 0L);
        QCOMPARE(TypeKeyNumber(QString()), 0L);
        QCOMPARE(TypeItemTable(QString()), QStringLiteral("Pub_TypeDetail"));
        // HTB_Bank is cut to HTB, but JXC_CK in the next line keeps its full name, so an
        // underscore alone does not decide it. An empty name falls back to Pub_TypeDetail.
        QCOMPARE(TypeItemTable(QStringLiteral("HTB_Bank")), QStringLiteral("HTB"));
        QCOMPARE(TypeItemTable(QStringLiteral("JXC_CK")), QStringLiteral("JXC_CK"));
        QVERIFY(IsTypeDetailTable(QStringLiteral("pub_typedetail")));
        QVariantList p;
        // A table of its own holds the items of one list, so the statement has no condition and
        // the list number 7 is not bound. Pub_TypeDetail below is shared between lists and needs
        // ObjID.
        QCOMPARE(TypeItemsSql(QStringLiteral("JXC_CK"), 7, false, &p), QStringLiteral("Select * From JXC_CK Order By OrderNo"));
        QVERIFY(p.isEmpty());
        QCOMPARE(TypeItemsSql(QStringLiteral("Pub_TypeDetail"), 12, false, &p),
                 QStringLiteral("Select * From Pub_TypeDetail Where ObjID=? Order By OrderNo"));
        QCOMPARE(p, QVariantList{qlonglong(12)});
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("blanks") << " 12 " << true << 12.0;
        QTest::newRow("negative") << "-3.5" << true << -3.5;
        // Empty text is accepted as 0 and is not an error.
        QTest::newRow("empty") << "" << true << 0.0;
        // The whole text has to be a number; a leading 12 is not enough.
        QTest::newRow("trailing letters") << "12abc" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("statement") << "1; Delete From Pub_TypeDetail" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Starts at -1 so that the 0 expected for empty text must have been written by the call.
        double v = -1;
        QString why;
        QCOMPARE(ParseTypeNumber(text, &v, &why), ok);
        if (ok)
            QCOMPARE(v, value);
        else
            QVERIFY(why.contains(text.trimmed()));
        // The first place is kept for the sign: a blank for 82, the minus for -2. The number cells
        // in cellWrites() check for the same blank.
        QCOMPARE(TypeNumberText(82), QStringLiteral(" 82"));
        QCOMPARE(TypeNumberText(-2), QStringLiteral("-2"));
        QCOMPARE(TypeBoolValue(QStringLiteral("True")), 1);
        // Both True and -1 count as true and are stored as 1; False and empty text become 0.
        QCOMPARE(TypeBoolValue(QStringLiteral("-1")), 1);
        QCOMPARE(TypeBoolValue(QStringLiteral("False")), 0);
        QCOMPARE(TypeBoolValue(QString()), 0);
    }

    // One read gives table, grid type and tree form; older sets without
    // IsTree read as -1; a number without a row is not found.
    void definitions_data() { dbtest::AddKindRows(); }
    void definitions()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c));
        TypeListDef d;
        QVERIFY(ReadTypeListDef(*c, 12, &d).ok);
        QVERIFY(d.found);
        QCOMPARE(d.itemTable, QStringLiteral("Pub_TypeDetail"));
        // The table holds grid type 0 for list 12, and a definition reads that as 12. List 82 has
        // 30 of its own and keeps it.
        QCOMPARE(d.gridType, 12L);
        QCOMPARE(d.isTree, 0);
        QVERIFY(ReadTypeListDef(*c, 82, &d).ok);
        QCOMPARE(d.itemTable, QStringLiteral("HTB"));
        QCOMPARE(d.gridType, 30L);
        QVERIFY(ReadTypeListDef(*c, 90, &d).ok);
        QCOMPARE(d.isTree, 1);
        QCOMPARE(d.name, QStringLiteral("地址"));
        // A missing list is not an error: the read is ok, found is false, and the grid type is the
        // default 12.
        QVERIFY(ReadTypeListDef(*c, 999, &d).ok);
        QVERIFY(!d.found);
        QCOMPARE(d.gridType, 12L);
        long id = -1;
        QVERIFY(TypeListIdByCode(*c, QStringLiteral("Bank"), &id).ok);
        QCOMPARE(id, 82L);
        // The code is bound, so the quotes are part of the value. No list has this code and the id
        // is 0, with -1 or the 82 from before overwritten.
        QVERIFY(TypeListIdByCode(*c, QStringLiteral("Bank' Or '1'='1"), &id).ok);
        QCOMPARE(id, 0L);
        // The lookup compares with the Code column only. It does not read "82K" as a list number,
        // which is the work of TypeKeyNumber.
        QVERIFY(TypeListIdByCode(*c, QStringLiteral("82K"), &id).ok);
        QCOMPARE(id, 0L);
        // Builds the tables again in the old form in the same database; -1 then tells a missing
        // column from a list that is a grid, 0.
        QVERIFY(MakeLists(*c, false));
        QVERIFY(ReadTypeListDef(*c, 90, &d).ok);
        QCOMPARE(d.isTree, -1);
    }

    // What a cell write stores, and what is refused with nothing written.
    void cellWrites_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("cellKind");
        QTest::addColumn<long>("id");
        QTest::addColumn<long>("list");
        QTest::addColumn<long>("grid");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("row"); // Name|SName|Data|Agio|ChangeType|IsUsed|Remark of the row after it
        // The enum travels through the data table as a plain int and is cast back in cellWrites(),
        // so it needs no metatype declaration. QTest checks the type of each value against its
        // column, which is why the ids below are written with L.
        const int N = int(TypeCellKind::Number), T = int(TypeCellKind::Text), B = int(TypeCellKind::Boolean);
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QLatin1Char('-');
            // The values after the kind are key, cell kind, row id, list, grid type, text, whether
            // it is accepted, and row 1 afterwards. Data goes from 5 to 12, and the other cells
            // keep what MakeLists put there.
            QTest::newRow(qPrintable(k + "number")) << kind << "Data" << N << 1L << 12L << 12L << "12" << true
                                                    << "个|G|12|1|0|0|<null>";
            QTest::newRow(qPrintable(k + "fraction")) << kind << "Agio" << N << 1L << 12L << 12L << "0.85" << true
                                                      << "个|G|5|0.85|0|0|<null>";
            QTest::newRow(qPrintable(k + "12abc refused")) << kind << "Data" << N << 1L << 12L << 12L << "12abc" << false
                                                           << "个|G|5|1|0|0|<null>";
            QTest::newRow(qPrintable(k + "true")) << kind << "IsUsed" << B << 1L << 12L << 12L << "True" << true
                                                  << "个|G|5|1|0|1|<null>";
            // The text goes into the row as typed; the count at the end of cellWrites() shows that
            // the Delete in it did not run.
            QTest::newRow(qPrintable(k + "quote bound")) << kind << "Remark" << T << 1L << 12L << 12L
                                                         << "O'Brien'; Delete From Pub_TypeDetail; --" << true
                                                         << "个|G|5|1|0|0|O'Brien'; Delete From Pub_TypeDetail; --";
            // With grid type 12 the write of a name also fills SName: 北京 gives BJ.
            QTest::newRow(qPrintable(k + "name with initials")) << kind << "Name" << T << 1L << 12L << 12L << "北京" << true
                                                                << "北京|BJ|5|1|0|0|<null>";
            // With grid type 30 the name is written alone and SName keeps its old G.
            QTest::newRow(qPrintable(k + "name other grid")) << kind << "Name" << T << 1L << 12L << 30L << "北京" << true
                                                             << "北京|G|5|1|0|0|<null>";
            // The initials are refused: the name is not kept either.
            QTest::newRow(qPrintable(k + "initials refused")) << kind << "Name" << T << 1L << 12L << 12L << "辉煌" << false
                                                              << "个|G|5|1|0|0|<null>";
            // Here the table's check refuses the name itself, so neither column changes.
            QTest::newRow(qPrintable(k + "name refused")) << kind << "Name" << T << 1L << 12L << 12L << "坏" << false
                                                          << "个|G|5|1|0|0|<null>";
            QTest::newRow(qPrintable(k + "change type")) << kind << "ChangeType" << N << 1L << 12L << 12L << "1" << true
                                                         << "个|G|5|1|1|0|<null>";
            // ChangeType is written with the list in the condition: another list's row stays.
            QTest::newRow(qPrintable(k + "change type other list")) << kind << "ChangeType" << N << 1L << 86L << 12L << "1"
                                                                    << false << "个|G|5|1|0|0|<null>";
            // No row has id 99. An update that touches no row has to be reported as a failure.
            QTest::newRow(qPrintable(k + "row gone")) << kind << "Data" << N << 99L << 12L << 12L << "1" << false
                                                      << "个|G|5|1|0|0|<null>";
        }
    }
    void cellWrites()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(int, cellKind);
        QFETCH(long, id);
        QFETCH(long, list);
        QFETCH(long, grid);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, row);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c));
        TypeCellEdit e;
        e.table = QStringLiteral("Pub_TypeDetail");
        e.key = key;
        e.id = id;
        e.listNo = list;
        e.gridType = grid;
        e.kind = TypeCellKind(cellKind);
        e.text = text;
        TypeCellWritten w;
        const Result r = WriteTypeCell(*c, e, &w);
        QCOMPARE(r.ok, ok);
        if (!ok)
            QVERIFY(!r.reason.isEmpty());
        // The accepted numbers in the data are all positive, so the text handed back for display
        // begins with the blank of TypeNumberText.
        if (ok && e.kind == TypeCellKind::Number)
            QVERIFY(w.shown.startsWith(u' '));
        // Reads row 1 in every case, also where the write was aimed at row 99 or at another list,
        // to show that it was left alone.
        const QStringList after = Rows(*c, QStringLiteral("Select Name, SName, Data, Agio, ChangeType, IsUsed, Remark "
                                                          "From Pub_TypeDetail Where ID=1"));
        QCOMPARE(after.size(), 1);
        // Agio and Data read back as numbers of either spelling.
        QStringList got = after.first().split(u'|');
        // Cell 3 is Agio, a FLOAT column, which the two database kinds may spell differently.
        // Going through a double gives 1 and 0.85 for both.
        got[3] = QString::number(got[3].toDouble());
        QCOMPARE(got.join(u'|'), row);
        QCOMPARE(Rows(*c, QStringLiteral("Select Count(*) From Pub_TypeDetail")), QStringList{"3"});
    }

    // A value-list entry stores its item data; bad names never reach a statement.
    void listDataAndNames_data() { dbtest::AddKindRows(); }
    void listDataAndNames()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c));
        // The members are filled by position. The last two mark the entry as taken from a value
        // list and give its item data, 1. That is what is stored, while the text of the entry is
        // what comes back for display.
        TypeCellEdit e{QStringLiteral("Pub_TypeDetail"), QStringLiteral("ChangeType"), 1, 12, 12, TypeCellKind::Number,
                       QStringLiteral("还入还出"), true, QStringLiteral("1")};
        TypeCellWritten w;
        QVERIFY(WriteTypeCell(*c, e, &w).ok);
        QCOMPARE(w.shown, QStringLiteral("还入还出"));
        QCOMPARE(Rows(*c, QStringLiteral("Select ChangeType From Pub_TypeDetail Where ID=1")), QStringList{"1"});
        // A column name cannot be bound as a parameter, so it has to be checked before it becomes
        // part of the SQL.
        e.key = QStringLiteral("Name=1 --");
        QVERIFY(!WriteTypeCell(*c, e, &w).ok);
        // The key is put right first, so that the refusal that follows can only come from the
        // table name.
        e.key = QStringLiteral("Remark");
        e.table = QStringLiteral("Pub_TypeDetail; Drop Table X");
        QVERIFY(!WriteTypeCell(*c, e, &w).ok);
    }

    // Black is a colour like any other: 0 is stored, not Null.
    void colours_data() { dbtest::AddKindRows(); }
    void colours()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c));
        // Row 1 held 255 and row 2 Null before. Afterwards they read 0 and 16744448, the decimal
        // form of 0xFF8000.
        QVERIFY(WriteTypeColour(*c, QStringLiteral("Pub_TypeDetail"), QStringLiteral("BackColor"), 1, 0).ok);
        QVERIFY(WriteTypeColour(*c, QStringLiteral("Pub_TypeDetail"), QStringLiteral("BackColor"), 2, 0xFF8000).ok);
        QCOMPARE(Rows(*c, QStringLiteral("Select BackColor From Pub_TypeDetail Where ID In (1, 2) Order By ID")),
                 (QStringList{"0", QString::number(0xFF8000)}));
        // There is no row 77, and as with cell writes an update without a row is a failure.
        QVERIFY(!WriteTypeColour(*c, QStringLiteral("Pub_TypeDetail"), QStringLiteral("BackColor"), 77, 1).ok);
    }

    // List 86 refuses to delete a custodian who keeps assets; other lists and
    // sets whose EquipMent has no custodian column never do.
    void custodian_data() { dbtest::AddKindRows(); }
    void custodian()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c));
        // Starts as true so that the first check proves that the call sets it, even where there is
        // no table to look in.
        bool holds = true;
        QVERIFY(CustodianHoldsAssets(*c, 86, QStringLiteral("张伟"), &holds).ok);
        QVERIFY(!holds); // no EquipMent table
        // A table without the BGMan column must give ok and false. Naming the column in a query
        // without looking first would be an error here.
        QVERIFY(Run(*c, QStringLiteral("Create Table EquipMent (ID INTEGER, Name VARCHAR(100))")));
        QVERIFY(CustodianHoldsAssets(*c, 86, QStringLiteral("张伟"), &holds).ok);
        QVERIFY(!holds);
        QVERIFY(Run(*c, QStringLiteral("Drop Table EquipMent")));
        QVERIFY(Run(*c, QStringLiteral("Create Table EquipMent (ID INTEGER, Name VARCHAR(100), BGMan VARCHAR(50))")));
        QVERIFY(Run(*c, QStringLiteral("Insert Into EquipMent (ID, Name, BGMan) Values (1, '车床', '张伟')")));
        QVERIFY(CustodianHoldsAssets(*c, 86, QStringLiteral("张伟"), &holds).ok);
        QVERIFY(holds);
        // Bound as a value, the name matches no custodian. Pasted into the statement, the Or would
        // match the row above and report true.
        QVERIFY(CustodianHoldsAssets(*c, 86, QStringLiteral("张伟' Or '1'='1"), &holds).ok);
        QVERIFY(!holds);
        // The same name does hold an asset, but the rule belongs to list 86 and list 12 is not
        // asked.
        QVERIFY(CustodianHoldsAssets(*c, 12, QStringLiteral("张伟"), &holds).ok);
        QVERIFY(!holds);
    }

    // The lists of the system database replace the set's whole, or not at all.
    void refresh_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refused");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            QTest::newRow(qPrintable(dbtest::KindName(kind) + "-whole")) << kind << false;
            QTest::newRow(qPrintable(dbtest::KindName(kind) + "-refused row")) << kind << true;
        }
    }
    void refresh()
    {
        QFETCH(int, kind);
        QFETCH(bool, refused);
        db::Connection* ado = open(kind);
        db::Connection* sys = open(kind, m_sysScratch);
        // The refresh needs both databases, so one that did not open is enough to skip.
        if (!ado || !sys)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*ado));
        if (refused) {
            // The set's table refuses the second of the system's rows.
            QVERIFY(Drop(*ado, {QStringLiteral("Pub_TypeList")}));
            // Unit passes this check and PayType does not, so the copy has already replaced
            // something when it fails. Putting the old list back then takes a rollback of the
            // delete as well as of the first insert.
            QVERIFY(Run(*ado, QStringLiteral("Create Table Pub_TypeList (ID INTEGER, Code VARCHAR(50) CHECK (Code <> 'PayType'), "
                                             "Name VARCHAR(100), IsTree INTEGER DEFAULT 0)")));
            QVERIFY(Run(*ado, QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name) Values (12, 'Unit', '单位')")));
        }
        QVERIFY(Drop(*sys, {QStringLiteral("Pub_TypeList")}));
        // Extra exists only on the system side. The copy has to leave out a column that the set's
        // table lacks, or its insert would fail.
        QVERIFY(Run(*sys, QStringLiteral("Create Table Pub_TypeList (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), "
                                         "Extra INTEGER)")));
        QVERIFY(Run(*sys, QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name, Extra) Values (1, 'Unit', '计量单位', 5), "
                                         "(2, 'PayType', '付款方式', 6)")));
        // Read just before the refresh: the one row 12 in the refused case, the four lists of
        // MakeLists otherwise. A failed refresh must leave exactly these.
        const QStringList kept = Rows(*ado, QStringLiteral("Select ID, Code, Name From Pub_TypeList Order By ID"));
        const Result r = RefreshTypeLists(*sys, *ado);
        if (refused) {
            QVERIFY(!r.ok);
            QVERIFY(!r.reason.isEmpty());
            QCOMPARE(Rows(*ado, QStringLiteral("Select ID, Code, Name From Pub_TypeList Order By ID")), kept);
        } else {
            QVERIFY2(r.ok, qPrintable(r.reason));
            // Four old lists give way to two new ones, so lists that the system database does not
            // have are removed and not merged.
            QCOMPARE(kept.size(), 4);
            QCOMPARE(Rows(*ado, QStringLiteral("Select ID, Code, Name From Pub_TypeList Order By ID")),
                     (QStringList{"1|Unit|计量单位", "2|PayType|付款方式"}));
        }
    }

    // Switching to tree form: a set without IsTree gets the columns and its
    // items the top level, the list staying a grid until the next switch.
    void treeForm_data() { dbtest::AddKindRows(); }
    void treeForm()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c, false));
        bool added = false;
        // The first call asks for tree form, 1, but only adds the columns and reports that through
        // added. IsTree is still 0 afterwards, and the caller has to ask again.
        QVERIFY(SetTypeTreeForm(*c, 12, 1, &added).ok);
        QVERIFY(added);
        QCOMPARE(Rows(*c, QStringLiteral("Select ID, IsTree From Pub_TypeList Where ID=12")), QStringList{"12|0"});
        // Distinct gives a single row, so the items that were there before the column all have
        // ParentID 0 and none has Null.
        QCOMPARE(Rows(*c, QStringLiteral("Select Distinct ParentID From Pub_TypeDetail")), QStringList{"0"});
        // The columns exist by now, so the same request writes IsTree and added goes back to
        // false.
        QVERIFY(SetTypeTreeForm(*c, 12, 1, &added).ok);
        QVERIFY(!added);
        QCOMPARE(Rows(*c, QStringLiteral("Select IsTree From Pub_TypeList Where ID=12")), QStringList{"1"});
        TypeListDef d;
        QVERIFY(ReadTypeListDef(*c, 12, &d).ok);
        QCOMPARE(d.isTree, 1);
    }

    // Nodes carry their parent and their list from the write that adds
    // them; the first node of an empty tree belongs to the list too.
    void treeNodes_data() { dbtest::AddKindRows(); }
    void treeNodes()
    {
        QFETCH(int, kind);
        db::Connection* c = open(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(MakeLists(*c));
        const QString t = QStringLiteral("Pub_TypeDetail");
        TypeTreeNode root, a, b, child;
        QVERIFY(AddTypeTreeRoot(*c, t, 90, &root).ok);
        QVERIFY(AddTypeTreeNode(*c, t, 90, 0, QStringLiteral("01"), QStringLiteral("广东"), &a).ok);
        QVERIFY(AddTypeTreeNode(*c, t, 90, 0, QStringLiteral("02"), QStringLiteral("江苏"), &b).ok);
        // Uses the id that the write of a put into its node, so that call has to come first.
        QVERIFY(AddTypeTreeNode(*c, t, 90, a.id, QStringLiteral("0101"), QStringLiteral("广州"), &child).ok);
        // MakeLists uses the ids 1 to 3, so the first node gets 4.
        QCOMPARE(root.id, 4L);
        // The root node has an empty code, the name 所有 and parent 0. Nodes added under parent 0
        // continue its order with 2 and 3, while the child of node 5 begins again at 1.
        QCOMPARE(Rows(*c, QStringLiteral("Select ID, ObjID, ParentID, OrderNo, Code, Name From Pub_TypeDetail "
                                         "Where ObjID=90 Order By ID")),
                 (QStringList{"4|90|0|1||所有", "5|90|0|2|01|广东", "6|90|0|3|02|江苏", "7|90|5|1|0101|广州"}));
        // A refused node leaves no row behind.
        TypeTreeNode bad;
        QVERIFY(!AddTypeTreeNode(*c, t, 90, 0, QString(), QStringLiteral("坏"), &bad).ok);
        // The three items from MakeLists and the four nodes make 7; the refused one is not among
        // them.
        QCOMPARE(Rows(*c, QStringLiteral("Select Count(*) From Pub_TypeDetail")), QStringList{"7"});
        QVERIFY(EditTypeTreeNode(*c, t, child.id, QStringLiteral("0101"), QStringLiteral("广州市")).ok);
        bool found = false;
        TypeTreeNode read;
        QVERIFY(ReadTypeTreeNode(*c, t, child.id, &read, &found).ok);
        QVERIFY(found);
        // Editing changes code and name and leaves the node under its parent.
        QCOMPARE(read.parentID, a.id);
        QCOMPARE(read.name, QStringLiteral("广州市"));
        // Node a still has a child, so it is refused with a reason that speaks of lower levels.
        // After the child is gone the same delete succeeds, which means a branch is removed from
        // the bottom up.
        const Result refused = DeleteTypeTreeNode(*c, t, a.id);
        QVERIFY(!refused.ok);
        QVERIFY(refused.reason.contains(QStringLiteral("下级")));
        QVERIFY(DeleteTypeTreeNode(*c, t, child.id).ok);
        QVERIFY(DeleteTypeTreeNode(*c, t, a.id).ok);
        QCOMPARE(Rows(*c, QStringLiteral("Select ID From Pub_TypeDetail Where ObjID=90 Order By ID")),
                 (QStringList{"4", "6"}));
    }

    // A report template goes under the group's folder as base name + ".tab".
    void templates()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString src = dir.filePath(QStringLiteral("elsewhere/Bill.rpt"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        QFile f(src);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("one");
        // Closing writes out the buffered bytes, so the copy below finds the full content.
        f.close();
        const QString rpt = dir.filePath(QStringLiteral("Report"));
        // The report folder is passed with a trailing slash here and without one further down, and
        // both must lead to the same target. The test creates neither Report nor A, so the folders
        // have to be made before the copy can land.
        TemplateCopy plan = PlanTemplateCopy(src, rpt + QLatin1Char('/'), QStringLiteral("A"));
        QCOMPARE(plan.baseName, QStringLiteral("Bill"));
        QCOMPARE(plan.target, rpt + QStringLiteral("/A/Bill.tab"));
        QVERIFY(!plan.exists && !plan.same);
        QVERIFY(CopyTemplate(src, plan).ok);
        QVERIFY(QFile::exists(plan.target));
        // Again: it exists now, and is replaced.
        plan = PlanTemplateCopy(src, rpt, QStringLiteral("A"));
        QVERIFY(plan.exists);
        // QFile::copy does not overwrite an existing file, so replacing takes more than a plain
        // copy.
        QVERIFY(CopyTemplate(src, plan).ok);
        // The target itself chosen: nothing to copy.
        plan = PlanTemplateCopy(rpt + QStringLiteral("/A/Bill.tab"), rpt, QStringLiteral("A"));
        // Source and target are one file. The copy has to report success and leave it alone, since
        // clearing the target first would delete the source; the last check makes sure it is still
        // there.
        QVERIFY(plan.same);
        QVERIFY(CopyTemplate(rpt + QStringLiteral("/A/Bill.tab"), plan).ok);
        QVERIFY(QFile::exists(plan.target));
    }
};

QTEST_GUILESS_MAIN(TstTypeListsEngine)
#include "tst_typelists_engine.moc"
