// The goods form's tools that write the set, on both kinds: the stock of a
// goods rebuilt from its lines, detail rows deleted by their own
// identifiers, the bill of materials numbered by code, and goods groups
// deleted under their rules; each whole or not at all.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/Session.h"
#include "goods/rules/GoodsTools.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>
#include <optional>

using billtest::Column;
using billtest::Count;
using billtest::Exec;
using billtest::Value;

namespace {

// Each test passes this same list to OPEN_REUSED_BILL_SET, so it is the union of what the tests
// need and not what one of them needs. A test that uses a further table has to add it here.
const QStringList kTables{"Pub_CJB",   "Pub_CJGroup", "SC_BOM",   "JXC_CKCJB",
                          "JXC_IOCK",  "JXC_IOCKCJB", "Pub_CJPrice"};

// Two warehouses are enough to show that a figure in one does not leak into the other, and that a
// failure in one holds back both.
const QString ZC = QStringLiteral("总仓");
const QString MD = QStringLiteral("门店");

// The column is an int and the enumerators are cast to match, since QFETCH(int, kind) needs the
// same name and type. The row name carries the kind, so a failure tells which database it came
// from.
void addKinds()
{
    QTest::addColumn<int>("kind");
    for (int kind : {int(db::KindFile), int(db::KindServer)})
        QTest::newRow(qPrintable(dbtest::KindName(kind))) << kind;
}

// A row of Pub_CJPrice or SC_BOM: its ID and the goods it belongs to.
bool addDetail(const QString& table, const QVariant& id, const QString& owner, const QString& code = {})
{
    // OrderNo starts at 0 in every row, so any other number found later was written by the code
    // under test. A null id is stored as a Null ID.
    if (table == u"SC_BOM")
        return Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (?, ?, ?, 1, 0)"),
                    {id, owner, code});
    // The code argument has no place in a price row and is ignored here.
    return Exec(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, SalePrice) Values (?, ?, 1)"), {id, owner});
}

// Fails every update of the stock row of one warehouse.
bool failStockUpdatesOf(const QString& warehouse)
{
    // A trigger's definition takes no bound parameters, so the name is put into the text, which
    // works only for names without a quote. RAISE(ABORT) undoes just the failing statement and
    // leaves an open transaction open, so undoing the other warehouses is left to the code under
    // test.
    if (billtest::Db().Kind() == db::KindFile)
        return Exec(QStringLiteral("CREATE TRIGGER vbt_fail_md BEFORE UPDATE ON JXC_CKCJB WHEN NEW.CKName = '%1' "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                        .arg(warehouse));
    // PostgreSQL triggers can only call a function, so the function has to exist first; if
    // creating it fails, the trigger is not attempted.
    return Exec(QStringLiteral("CREATE OR REPLACE FUNCTION vbt_fail_md() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                               "'injected failure'; END $$ LANGUAGE plpgsql")) &&
           Exec(QStringLiteral("CREATE TRIGGER vbt_fail_md BEFORE UPDATE ON JXC_CKCJB FOR EACH ROW WHEN (NEW.CKName = '%1') "
                               "EXECUTE FUNCTION vbt_fail_md()")
                    .arg(warehouse));
}

bool stopFailingStock()
{
    if (billtest::Db().Kind() == db::KindFile)
        return Exec(QStringLiteral("DROP TRIGGER vbt_fail_md"));
    // CASCADE takes the trigger that depends on the function along with it, so one statement
    // removes both.
    return Exec(QStringLiteral("DROP FUNCTION vbt_fail_md() CASCADE"));
}

} // namespace

// Qt Test runs each _data function first and then its test once per row, so the tests must not
// lean on rows left by an earlier one. Each opens the set again through the shared m_scratch and
// inserts its own rows before calling the tool.
class TstGoodsTools : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Optional so that it is built in initTestCase and not together with the test object; it then
    // lives as long as the object does.
    std::optional<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase() { m_folder.emplace(true); }
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The stock rows of one goods follow its lines in every warehouse given:
    // a wrong figure is put right, a missing row made, limits kept, other
    // goods untouched; a warehouse that fails undoes the others.
    void recalcStock_data() { addKinds(); }
    void recalcStock()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        ui::RecordingShellScope shell;
        billtest::Head in;
        in.id = 1;
        in.code = QStringLiteral("RK01");
        QVERIFY(billtest::InsertHead(in));
        // The 1 or -1 after the quantity is the direction of the line. For A this gives 10 - 4 = 6
        // in ZC and 3 in MD; B would come to 5 in ZC.
        QVERIFY(billtest::InsertLine("JXC_IOCKCJB", 1, "RK01", "A", 10, 1, ZC));
        QVERIFY(billtest::InsertLine("JXC_IOCKCJB", 2, "RK01", "A", 4, -1, ZC));
        QVERIFY(billtest::InsertLine("JXC_IOCKCJB", 3, "RK01", "A", 3, 1, MD));
        QVERIFY(billtest::InsertLine("JXC_IOCKCJB", 4, "RK01", "B", 5, 1, ZC));
        // Both amounts disagree with the lines on purpose, 99 against 6 and 77 against 5, so a
        // rebuilt figure can be told from an untouched one. MD has no row yet.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values "
                                    "(?, 'A', 99, 50, 2), (?, 'B', 77, 0, 0)"),
                     {ZC, ZC}));
        // Value gives text; the callers pass it through rt::Val so that the comparison does not
        // depend on how each database writes a number.
        auto stock = [](const QString& wh, const char* code) {
            return Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName = ? And CLCode = ?"),
                         {wh, QString::fromLatin1(code)});
        };

        // A failure in one warehouse: nothing changes in the other.
        QVERIFY(failStockUpdatesOf(MD));
        // The trigger fires on updates only, so this insert passes. The row must be there, or the
        // rebuild would have nothing to update in MD and the failure would not be provoked.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount) Values (?, 'A', 8)"), {MD}));
        const Result failed = RecalcGoodsStock(billtest::Db(), QStringLiteral("A"), {MD, ZC});
        QVERIFY(!failed.ok);
        // The trigger's own message has to come through in the reason, which also proves that the
        // call failed for this cause and not another.
        QVERIFY2(failed.reason.contains(QStringLiteral("injected failure")), qPrintable(failed.reason));
        QCOMPARE(rt::Val(stock(ZC, "A")), 99.0);
        QCOMPARE(rt::Val(stock(MD, "A")), 8.0);
        QVERIFY(stopFailingStock());
        // With the MD row gone, the next call has to make it and not merely correct it.
        QVERIFY(Exec(QStringLiteral("Delete From JXC_CKCJB Where CKName = ?"), {MD}));

        // The list is untidy on purpose: blanks around a name, a warehouse given twice and an
        // empty entry. MD must still be found under its trimmed name, ZC must come to 6 and not
        // 12, and the empty entry must not fail the call.
        const Result r = RecalcGoodsStock(billtest::Db(), QStringLiteral("A"), {QStringLiteral(" 门店 "), ZC, ZC, {}});
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(rt::Val(stock(ZC, "A")), 6.0);
        QCOMPARE(rt::Val(stock(MD, "A")), 3.0);
        // B has lines worth 5 in ZC, yet keeps 77, because only the goods asked for is rebuilt.
        QCOMPARE(rt::Val(stock(ZC, "B")), 77.0);
        QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("UpAmount"), QStringLiteral("CKName = ? And CLCode = 'A'"), {ZC}),
                 QStringLiteral("50"));
        // A goods code of blanks only is refused even though the warehouse is valid.
        QVERIFY(!RecalcGoodsStock(billtest::Db(), QStringLiteral(" "), {ZC}).ok);
    }

    // Rows go by their own identifier and only when they are the goods':
    // an identifier of another goods' row, of no row or below 1 refuses the
    // whole delete.
    void deleteDetailRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<long>>("ids");
        QTest::addColumn<QStringList>("left"); // IDs of the table left afterwards ("-" for a Null ID)
        QTest::addColumn<bool>("ok");
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* table : {"Pub_CJPrice", "SC_BOM"}) {
                const QString k = dbtest::KindName(kind) + u' ' + QLatin1String(table) + u' ';
                // Fills the first two columns; each caller streams the other three in the order
                // the columns were added.
                auto row = [&](const char* name) -> QTestData& {
                    return QTest::newRow(qPrintable(k + QLatin1String(name))) << kind << QString::fromLatin1(table);
                };
                // The order is that of text, as the test sorts strings: "-" comes before the
                // digits and "13" before "2".
                const QStringList all{"-", "11", "12", "13", "2"};
                row("own rows") << QList<long>{11, 12} << QStringList{"-", "13", "2"} << true;
                // Row 11 could be deleted by itself, but must survive because 2 belongs to Q. The
                // next two rows pair a good identifier with a bad one in the same way.
                row("with a row of another goods") << QList<long>{11, 2} << all << false;
                row("with an unknown row") << QList<long>{12, 99} << all << false;
                row("with an identifier 0") << QList<long>{11, 0} << all << false;
            }
    }
    void deleteDetailRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QList<long>, ids);
        QFETCH(QStringList, left);
        QFETCH(bool, ok);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // P's rows 11, 12, 13 and one without an ID; row 2 is another goods'.
        for (int id : {11, 12, 13})
            QVERIFY(addDetail(table, id, "P", "C"));
        // No identifier can name this row, so it must be left after every delete, including the
        // successful one.
        QVERIFY(addDetail(table, QVariant(), "P", "D"));
        QVERIFY(addDetail(table, 2, "Q", "A"));
        const Result r = DeleteDetailRows(billtest::Db(), table == u"SC_BOM" ? DetailTable::Bom : DetailTable::Prices,
                                          QStringLiteral("P"), ids);
        QCOMPARE(r.ok, ok);
        QVERIFY(ok || !r.reason.isEmpty());
        QStringList now;
        // Column reads without an order here, so the list is sorted before it is compared.
        for (const QString& id : Column(table, QStringLiteral("ID")))
            now << (id == u"<null>" ? QStringLiteral("-") : id);
        now.sort();
        QCOMPARE(now, left);
    }

    // A price row of the goods becomes its default prices (an empty price
    // as 0); another goods' row or a goods that is gone writes nothing.
    void defaultPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("prices"); // P's CostPrice/SalePrice afterwards; "" refused
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + u' ';
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QLatin1String(name))) << kind; };
            row("own row") << "P" << 1 << "4.25/6.5";
            row("own row, no cost") << "P" << 2 << "0/50";
            row("another goods' row") << "P" << 3 << "";
            // Price row 4 does belong to Z; what is missing is Z's row in Pub_CJB, so this refusal
            // is a different one from that of row 3.
            row("a goods that is gone") << "Z" << 4 << "";
        }
    }
    void defaultPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, goods);
        QFETCH(int, row);
        QFETCH(QString, prices);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, CostPrice, SalePrice) Values (1, 'P', 'p', 1, 2)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, CostPrice, SalePrice) Values "
                                    "(1, 'P', 4.25, 6.5), (2, 'P', Null, 50), (3, 'A', 9, 9), (4, 'Z', 7, 7)")));
        // No expected price is negative, so a -1 left over would show that a successful call did
        // not hand the prices back.
        double cost = -1, sale = -1;
        const Result r = SetGoodsDefaultPrice(billtest::Db(), goods, row, &cost, &sale);
        QCOMPARE(r.ok, !prices.isEmpty());
        // QString::number drops trailing zeros, so 4.25 and 6.5 read "4.25/6.5" and 50 reads "50"
        // whatever scale the database stores.
        const QString stored = QString::number(rt::Val(Value("Pub_CJB", "CostPrice", "Code = 'P'"))) + u'/' +
                               QString::number(rt::Val(Value("Pub_CJB", "SalePrice", "Code = 'P'")));
        // After a refusal P must still hold the 1 and 2 it was inserted with, also when the call
        // named Z.
        QCOMPARE(stored, prices.isEmpty() ? QStringLiteral("1/2") : prices);
        if (r.ok)
            QCOMPARE(QString::number(cost) + u'/' + QString::number(sale), prices);
        else
            QVERIFY(!r.reason.isEmpty());
    }

    // The product's components numbered by code; another product's stay.
    void sortBomByCode_data() { addKinds(); }
    void sortBomByCode()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addDetail("SC_BOM", 1, "P", "C"));
        QVERIFY(addDetail("SC_BOM", 2, "P", "A"));
        QVERIFY(addDetail("SC_BOM", 3, "Q", "B"));
        QVERIFY(addDetail("SC_BOM", 4, "P", "B"));
        QVERIFY(SortBomByCode(billtest::Db(), QStringLiteral("P")).ok);
        // Read back by OrderNo, the rows inserted as C, A, B must come out as A, B, C, so the
        // order can only come from the new numbers.
        QCOMPARE(Column("SC_BOM", "Code", "ParentCode = 'P'", {}, "OrderNo"), (QStringList{"A", "B", "C"}));
        QCOMPARE(Value("SC_BOM", "OrderNo", "ID = 3"), QStringLiteral("0"));
    }

    // A goods group goes only when nothing lies below it and nothing is in it.
    void deleteGroup_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("refusal"); // GroupDeleteRefusal
        QTest::addColumn<QString>("reason");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + u' ';
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QLatin1String(name))) << kind; };
            row("empty leaf") << 4 << int(GroupDeleteRefusal::None) << "";
            // Group 6 names itself as parent. Counting it as its own sub-group would make it
            // impossible to delete.
            row("its own parent, empty") << 6 << int(GroupDeleteRefusal::None) << "";
            // Group 2 has IsHide set, but still counts as lying below group 1.
            row("a hidden sub-group") << 1 << int(GroupDeleteRefusal::HasSubGroups) << "不能删除此目录,请先删除该目录的子目录!";
            row("goods in it") << 3 << int(GroupDeleteRefusal::HasGoods)
                               << "不能删除此目录,该目录下还有2个商品,请先删除或移走该目录下的商品!";
            row("not there") << 9 << int(GroupDeleteRefusal::Missing) << "该分组已经不存在，请重新加载！";
        }
    }
    void deleteGroup()
    {
        QFETCH(int, kind);
        QFETCH(int, group);
        QFETCH(int, refusal);
        QFETCH(QString, reason);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // 1 (hidden 2 below it), 3 with two goods, 4 empty, 6 its own parent.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Name, IsHide) Values "
                                    "(1, 0, 1, 'g1', 0), (2, 1, 1, 'g2', 1), (3, 0, 2, 'g3', 0), (4, 0, 3, 'g4', 0), "
                                    "(6, 6, 1, 'g6', 0)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name) Values (1, 3, 'A', 'a'), (2, 3, 'B', 'b')")));
        const int before = Count(QStringLiteral("Pub_CJGroup"));
        // Starts as a refusal, so for a group that may go the check has to write None itself.
        GroupDeleteRefusal why = GroupDeleteRefusal::Missing;
        const Result checked = CheckGoodsGroupDelete(billtest::Db(), group, &why);
        QCOMPARE(int(why), refusal);
        // Runs after the check on the same rows: had the check removed anything, this call would
        // report the group as missing. Both must agree on the result and the refusal.
        const Result r = DeleteGoodsGroup(billtest::Db(), group, &why);
        QCOMPARE(int(why), refusal);
        QCOMPARE(r.ok, refusal == int(GroupDeleteRefusal::None));
        QCOMPARE(checked.ok, r.ok);
        QCOMPARE(r.reason, reason);
        QCOMPARE(Count(QStringLiteral("Pub_CJGroup")), r.ok ? before - 1 : before);
        // No row is expected when the group was deleted or, like 9, was never there; a refused
        // group must still have its one row.
        QCOMPARE(Count(QStringLiteral("Pub_CJGroup"), QStringLiteral("ID = ?"), {group}), 0 + (r.ok || group == 9 ? 0 : 1));
        QCOMPARE(Count(QStringLiteral("Pub_CJB")), 2);
    }
};

QTEST_GUILESS_MAIN(TstGoodsTools)
#include "tst_goodstools.moc"
