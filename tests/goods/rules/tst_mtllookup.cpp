/*
 * Runs the goods look-ups against small prepared databases and compares what they return with
 * numbers worked out from the inserted rows. The helpers at the top build lists of SQL statements;
 * a test opens a set from such a list, calls the look-ups, which take no connection and work on
 * the global one, and checks the goods line or sum that comes back. Most tests run once per
 * database kind, the kind being a column of their data table. The connection and the default price
 * kind are global state, so both are reset after each test row, and one test relies on finding no
 * connection open.
 */
#include "tst_mtllookup_set.h"
#include "TestSupport.h"
#include "core/Settings.h"
#include "goods/rules/MtlLookup.h"
#include "lookup/Lists.h"
#include "platform/runtime/Error.h"
#include <QCoreApplication>

namespace {

// Goods of the tests: A01 with two auxiliary units and both list prices, a
// code holding a quote without discount, a goods outside any group; the ID
// of A01 is also the ID of one of the customer's deal lines.
QStringList goodsRows()
{
    // The prices of A01 all differ (buy 1.9, sale 3, cost 2, list 2.8 and 2.5), so a result shows
    // which column it was read from; keep them distinct when changing them. Quotes inside values
    // are doubled because these are plain statements: 'B''02' stores B'02. C03 names group 99, for
    // which no group row is inserted.
    return {
        QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name) Values (1, 0, '01', '饮料')"),
        QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, FZUnit, BarCode, BuyPrice, SalePrice, CostPrice, "
                       "Price1, Price2, AgioFlag, Cess, MtlType) Values "
                       "(101, 1, 'A01', '可乐', '瓶', '箱/提=24=6', '690001', 1.9, 3, 2, 2.8, 2.5, 1, 13, 0), "
                       "(102, 1, 'B''02', 'O''Neil 茶', '盒', '', '690''02', 4, 6, 5, 5.5, 5.2, 0, 0, 1), "
                       "(103, 99, 'C03', '散货', '斤', '', '', 0, 1.2, 1, 0, 0, 1, 0, 0)"),
        // A line table of the caller's own, holding scanned goods.
        QStringLiteral("CREATE TABLE ScanLines (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), BarCode VARCHAR(50), "
                       "PiHao VARCHAR(50), Amount FLOAT, IOType INTEGER)"),
        QStringLiteral("Insert Into ScanLines (ID, Code, Name, BarCode, PiHao, Amount, IOType) Values "
                       "(7, 'A01', '可乐', 'SN-1', 'P''1', 3, 1), (8, 'A01', '可乐', 'SN-1', 'P''1', 3, -1), "
                       "(9, 'A01', '可乐', 'SN-2', 'P2', 2.5, 1), (10, 'A01', '可乐', 'SN''3', 'P3', 4, 1)"),
    };
}

// Deals of the customers: sales (41) and a cash sale (44) against a
// purchase (21), in two units; line 101 has the ID of the goods A01.
QStringList dealRows()
{
    // The goods rows come first, so that the deals below refer to goods the set already holds.
    QStringList r = goodsRows();
    // Bills and lines are tied by the bill code: the Code of JXC_IOCK is the BillCode of
    // JXC_IOCKCJB. In each line for A01, Price is CJPrice plus 13 percent tax, for example 2.5 *
    // 1.13 = 2.825. The purchase CG-4 has the latest date of C1's bills, so a search that ignored
    // the order type would pick its 2 instead of a sale price.
    r << QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, BillDate) Values "
                        "(1, 41, 'XS-1', 'C1', '2026-01-05'), (2, 41, 'XS-2', 'C1', '2026-02-05'), "
                        "(3, 44, 'XT-3', 'C1', '2026-03-05'), (4, 21, 'CG-4', 'C1', '2026-04-05'), "
                        "(5, 41, 'XS-5', 'O''Brien', '2026-01-10'), (6, 41, 'XS-6', 'C2', '2026-05-01')")
      << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, IOType, Amount, Price, CJPrice, Cess) Values "
                        "(100, 'XS-1', 'A01', '可乐', '瓶', -1, 2, 3.39, 3, 13), "
                        "(101, 'XS-2', 'A01', '可乐', '瓶', -1, 1, 2.825, 2.5, 13), "
                        "(102, 'XT-3', 'A01', '可乐', '箱', 1, 1, 56.5, 50, 13), "
                        "(103, 'CG-4', 'A01', '可乐', '瓶', 1, 10, 2.26, 2, 13), "
                        "(104, 'XS-5', 'A01', '可乐', '瓶', -1, 1, 3.164, 2.8, 13), "
                        "(105, 'XS-6', 'B''02', 'O''Neil 茶', '盒', -1, 1, 5, 5, 0)");
    return r;
}

// Anti-counterfeit codes: recorded against a stock-in line of A01, and
// against a stock-out line only of B'02.
QStringList antiRows()
{
    QStringList r = goodsRows();
    r << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, IOType, Amount, ObjID, CusText1, CusText5) "
                        "Values (200, 'RK-7', 'A01', '可乐(入)', '瓶', 1, 2, 70, '甲', '戊'), "
                        "(201, 'CK-8', 'B''02', 'O''Neil 茶', '盒', -1, 1, 71, '乙', ''), "
                        "(202, 'RK-9', 'B''02', 'O''Neil 茶', '盒', 1, 1, 72, '丙', '')")
      << QStringLiteral("Insert Into JXC_IOCKCJBAnti (BillCode, CLCode, CLName, Unit, BarCode, AntiCode, Amount) Values "
                        "('RK-7', 'A01', '可乐', '瓶', '690001', 'AC-1', 1), "
                        "('CK-8', 'B''02', 'O''Neil 茶', '盒', '690''02', 'AC-2', 1), "
                        "('RK-7', 'A01', '可乐', '瓶', '690001-2', 'AC''3', 1)");
    return r;
}

// A selling line of A01 with a discount of its own.
clsMtl sellingLine(const QString& unit, int id)
{
    // The origin price 3 with discount 0.8 gives a deal price of 3 * 0.8 = 2.4. The last price
    // tests use that 2.4 as proof that a line was left alone, so changing either number changes
    // their expectations too. The id is -1 for a line not yet stored, or the ID of a stored deal
    // line.
    clsMtl m;
    m.Code = QStringLiteral("A01");
    m.Unit = unit;
    m.ID = id;
    m.Cess = 13;
    m.SalePrice = 3;
    m.SetOriginPrice(3);
    m.SetAgio(0.8);
    return m;
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row. The two names must therefore
// stay in step. A new test has to be a private slot, or it is not run.
class TstMtlLookup : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that it is created in initTestCase and destroyed in cleanupTestCase, not
    // together with the test object.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        // The home currency is set once for the whole run and cleanup does not touch it. The
        // look-ups that find a goods are expected to put this text into MoneyType, while a failed
        // look-up leaves MoneyType empty.
        gstrLocalMoney() = QStringLiteral("人民币");
    }
    void cleanupTestCase()
    {
        // The global connection reference is dropped before the program folder object is
        // destroyed.
        gDbAdoRef().reset();
        m_folder.reset();
    }
    // Runs after each data row, also when a check failed, since a failing QCOMPARE or QVERIFY
    // leaves the test function early. That is why the resets stand here and not at the end of the
    // tests. Without them a price kind of 3 from one test would steer the prices of the next.
    void cleanup()
    {
        gDbAdoRef().reset();
        SysSetting().DftPriceType = 0;
    }

    // Codes are bound: a quote is part of the code, never of the statement.
    void codeAndDiscountFlag_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("agioFlag");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            // A character literal streamed into a row is stored as a QString, which matches the
            // column's declared type; QFETCH fails when the two types differ.
            QTest::newRow(qPrintable(k + QStringLiteral(": goods with discount"))) << kind << "A01" << true << 1;
            QTest::newRow(qPrintable(k + QStringLiteral(": quote in the code, no discount"))) << kind << "B'02" << true << 0;
            QTest::newRow(qPrintable(k + QStringLiteral(": unknown code"))) << kind << "Z99" << false << 0;
            QTest::newRow(qPrintable(k + QStringLiteral(": empty code"))) << kind << "" << false << 0;
            // Pasted between quotes into a statement, this value would make the condition true for
            // all goods. Bound as a parameter it is just a code that no goods has, hence false and
            // 0.
            QTest::newRow(qPrintable(k + QStringLiteral(": a condition in the code"))) << kind << "x' Or '1'='1" << false << 0;
        }
    }
    void codeAndDiscountFlag()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(bool, exists);
        QFETCH(int, agioFlag);
        OPEN_SHARED_SET(m_scratch, kind, goodsRows());
        QCOMPARE(IsExistMtlCode(code), exists);
        // The flag is 0 both for a goods without discount (B'02) and for a code that does not
        // exist (Z99), so a caller who must tell them apart has to ask IsExistMtlCode as well.
        QCOMPARE(GetAgioFlagByCode(code), agioFlag);
    }

    // Opens no set on purpose and depends on cleanup having dropped the connection of the test
    // before. The look-ups answer with neutral values: false, 0, or a goods object that is empty
    // but not null, so the result may be dereferenced.
    void withoutAnOpenSetNothingIsFound()
    {
        QVERIFY(!IsExistMtlCode(QStringLiteral("A01")));
        QCOMPARE(GetAgioFlagByCode(QStringLiteral("A01")), 0);
        QVERIFY(GetMtlFromDBByCode(QStringLiteral("A01"), 2)->Code.isEmpty());
        QCOMPARE(GetSumAmountByBarCodeEx(QStringLiteral("SN-1"), QStringLiteral("ScanLines")), 0.0);
    }

    // The list price a new line starts from, by price side and default price kind.
    void priceKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("priceKind");
        QTest::addColumn<double>("salePrice");
        QTest::addColumn<double>("originPrice");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            // The return type is spelled out because a lambda would otherwise return by value, and
            // the values must be streamed into the row that the table itself holds. The lambda
            // reads k by reference and is used only inside the same pass of the loop.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QStringLiteral(": ") + QString::fromUtf8(name))); };
            // On side 2 the price kind picks the column: 1 gives Price1 = 2.8 and 2 gives Price2 =
            // 2.5. Kinds 0 and 7, and kind 3 when no customer is given, fall back to SalePrice =
            // 3.
            row("selling, first list price") << kind << 2 << 1 << 2.8 << 2.8;
            row("selling, second list price") << kind << 2 << 2 << 2.5 << 2.5;
            row("selling, last price without customer") << kind << 2 << 3 << 3.0 << 3.0;
            row("selling, stored price") << kind << 2 << 0 << 3.0 << 3.0;
            row("selling, unknown kind") << kind << 2 << 7 << 3.0 << 3.0;
            // On sides 1 and 0 the price kind has no effect in these rows: the origin price is
            // CostPrice = 2, neither BuyPrice = 1.9 nor a list price, and SalePrice keeps the
            // stored 3.
            row("buying, first list price") << kind << 1 << 1 << 3.0 << 2.0;
            row("buying, last price") << kind << 1 << 3 << 3.0 << 2.0;
            row("other side, second list price") << kind << 0 << 2 << 3.0 << 2.0;
        }
    }
    void priceKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, side);
        QFETCH(int, priceKind);
        QFETCH(double, salePrice);
        QFETCH(double, originPrice);
        OPEN_SHARED_SET(m_scratch, kind, goodsRows());
        // The price kind is not an argument of the look-up but a global setting, so it has to be
        // set before the call.
        SysSetting().DftPriceType = priceKind;
        clsMtlPtr m = GetMtlFromDBByCode(QStringLiteral("A01"), side);
        QCOMPARE(m->Code, QStringLiteral("A01"));
        QCOMPARE(m->SalePrice, salePrice);
        QCOMPARE(m->OriginPrice(), originPrice);
        // With a discount factor of 1 the deal price equals the origin price.
        QCOMPARE(m->CJPrice(), originPrice);
        QCOMPARE(m->Agio(), 1.0);
        QCOMPARE(m->MoneyType, QStringLiteral("人民币"));
        // The goods row has ID 101, but a look-up by code returns -1. The look-ups by bar code and
        // by field keep the ID they read.
        QCOMPARE(m->ID, -1);
    }

    // The kind is the only value the test function fetches; everything else it expects is the same
    // for both kinds.
    void goodsByCodeCarriesTheGoodsRow_data() { dbtest::AddKindRows(); }
    void goodsByCodeCarriesTheGoodsRow()
    {
        QFETCH(int, kind);
        OPEN_SHARED_SET(m_scratch, kind, goodsRows());
        clsMtlPtr m = GetMtlFromDBByCode(QStringLiteral("A01"), 2);
        QCOMPARE(m->Name, QStringLiteral("可乐"));
        QCOMPARE(m->GroupID, 1);
        QCOMPARE(m->GroupName, QStringLiteral("饮料"));
        QCOMPARE(m->FZUnit(), QStringLiteral("箱/提=24=6"));
        // The two factors are taken from the auxiliary unit text: '箱/提=24=6' gives 24 to the first
        // and 6 to the second.
        QCOMPARE(m->mdUXS1, 24.0);
        QCOMPARE(m->mdUXS2, 6.0);
        QCOMPARE(m->Cess, 13.0);
        QCOMPARE(m->BuyPrice, 1.9);

        // A goods outside any group is still found, with an empty group.
        m = GetMtlFromDBByCode(QStringLiteral("C03"), 2);
        // Group 99 has no row in Pub_CJGroup, so joining goods to groups with an inner join would
        // lose this goods altogether.
        QCOMPARE(m->Code, QStringLiteral("C03"));
        QCOMPARE(m->GroupName, QString());

        // By another field of the goods view; quotes in the value are data.
        m = GetMtlFromDBByCode(QStringLiteral("690'02"), 2, QString(), QStringLiteral("BarCode"));
        QCOMPARE(m->Code, QStringLiteral("B'02"));
        QCOMPARE(m->AgioFlag, 0);
        QCOMPARE(m->MtlType, 1);
    }

    void goodsByCodeNotFound_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + QStringLiteral(": unknown code"))) << kind << "Z99" << "Code";
            QTest::newRow(qPrintable(k + QStringLiteral(": a condition as the value"))) << kind << "x' Or '1'='1" << "Code";
            // A column name cannot be bound as a parameter the way a value can. Put into the
            // statement as it stands, this text would make the condition true whatever the code
            // is, so it must not be accepted as a field.
            QTest::newRow(qPrintable(k + QStringLiteral(": a condition as the field"))) << kind << "A01" << "1=1 Or Code";
            QTest::newRow(qPrintable(k + QStringLiteral(": a field the view lacks"))) << kind << "A01" << "NoSuchField";
            QTest::newRow(qPrintable(k + QStringLiteral(": no field"))) << kind << "A01" << "";
        }
    }
    void goodsByCodeNotFound()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, field);
        OPEN_SHARED_SET(m_scratch, kind, goodsRows());
        // With price kind 1 a goods that was found would leave with SalePrice 2.8, so the 0.0
        // below also shows that no price rule ran on an empty result.
        SysSetting().DftPriceType = 1;
        clsMtlPtr m = GetMtlFromDBByCode(value, 2, QStringLiteral("C1"), field);
        QVERIFY(m);
        QCOMPARE(m->Code, QString());
        QCOMPARE(m->MoneyType, QString());
        // A failed look-up leaves ID at 0, whereas a goods found by code has -1. The -1 and the
        // currency are given only to a goods that was really read.
        QCOMPARE(m->ID, 0);
        QCOMPARE(m->SalePrice, 0.0);
        QVERIFY(gDbAdo()->TableExists(QStringLiteral("Pub_CJB")));
    }

    // Bar code and field look-ups keep the row's ID and take the home currency.
    void goodsByBarCodeAndField_data() { dbtest::AddKindRows(); }
    void goodsByBarCodeAndField()
    {
        QFETCH(int, kind);
        OPEN_SHARED_SET(m_scratch, kind, goodsRows());
        // The second argument names the table to search, so the same function serves the goods
        // table and a line table such as ScanLines. The ID returned belongs to the row of that
        // table: 101 here, 9 further down.
        clsMtlPtr m = GetMtlFromDBByBarCode(QStringLiteral("690001"), QStringLiteral("Pub_CJB"));
        QCOMPARE(m->Code, QStringLiteral("A01"));
        QCOMPARE(m->ID, 101);
        QCOMPARE(m->MoneyType, QStringLiteral("人民币"));
        QCOMPARE(m->OriginPrice(), 0.0); // no price rule applies here

        m = GetMtlFromDBByBarCode(QStringLiteral("SN-2"), QStringLiteral("ScanLines"));
        QCOMPARE(m->ID, 9);
        QCOMPARE(m->Amount(), 2.5);

        m = GetMtlFromDBByField(QStringLiteral("P'1"), QStringLiteral("ScanLines"), QStringLiteral("PiHao"));
        QCOMPARE(m->Code, QStringLiteral("A01"));
        QCOMPARE(m->ID, 7); // the first of the two lines of that batch
        QCOMPARE(m->PiHao, QStringLiteral("P'1"));

        const QList<QPair<QString, QString>> refused{
            {QStringLiteral("ScanLines; Delete From ScanLines"), QStringLiteral("PiHao")},
            {QStringLiteral("ScanLines"), QStringLiteral("PiHao='P2' Or PiHao")},
            {QStringLiteral("NoSuchTable"), QStringLiteral("PiHao")},
            {QString(), QStringLiteral("PiHao")},
        };
        for (const auto& [table, field] : refused) {
            m = GetMtlFromDBByField(QStringLiteral("P2"), table, field);
            QVERIFY2(m && m->Code.isEmpty() && m->MoneyType.isEmpty(), qPrintable(table + QLatin1Char('/') + field));
        }
        QVERIFY(GetMtlFromDBByBarCode(QStringLiteral("nope"), QStringLiteral("Pub_CJB"))->Code.isEmpty());
        QCOMPARE(dbtest::Scalar(*gDbAdo(), QStringLiteral("Select Count(*) From ScanLines")).toInt(), 4);
    }

    // The customer's last sale or cash sale of the goods in the line's
    // unit gives the whole price chain before tax; the deal's tax-inclusive
    // price feeds nothing.
    void lastPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("lineID");
        QTest::addColumn<double>("price"); // -1: the line stays as it was
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QStringLiteral(": ") + QString::fromUtf8(name))); };
            row("latest sale in the unit, not the later purchase") << kind << "C1" << "瓶" << -1 << 2.5;
            // A stored line must not take its own price as the last one. With line ID 101 the
            // February deal drops out and the January deal at 3 remains.
            row("the line's own stored row left out") << kind << "C1" << "瓶" << 101 << 3.0;
            row("a cash sale counts") << kind << "C1" << "箱" << -1 << 50.0;
            // The unit must match exactly; a price known for 瓶 or 箱 is not converted to 提.
            row("no deal in that unit") << kind << "C1" << "提" << -1 << -1.0;
            row("customer without deals") << kind << "C9" << "瓶" << -1 << -1.0;
            row("quote in the customer") << kind << "O'Brien" << "瓶" << -1 << 2.8;
            row("a condition in the customer") << kind << "C9' Or '1'='1" << "瓶" << -1 << -1.0;
        }
    }
    void lastPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, customer);
        QFETCH(QString, unit);
        QFETCH(int, lineID);
        QFETCH(double, price);
        OPEN_SHARED_SET(m_scratch, kind, dealRows());
        clsMtl m = sellingLine(unit, lineID);
        UpdateMtlLastPrice(customer, m);
        // Without a deal nothing in the line may move, its own discount included: 3 * 0.8 is still
        // 2.4.
        if (price < 0) {
            QCOMPARE(m.SalePrice, 3.0);
            QCOMPARE(m.OriginPrice(), 3.0);
            QCOMPARE(m.Agio(), 0.8);
            QCOMPARE(m.CJPrice(), 2.4);
            return;
        }
        QCOMPARE(m.CJPrice(), price);
        QCOMPARE(m.SalePrice, price);
        QCOMPARE(m.OriginPrice(), price);
        // The discount has to go back to 1 because the deal price already is the final price
        // before tax. Had 0.8 stayed, an origin price of 2.5 would give a deal price of 2.
        QCOMPARE(m.Agio(), 1.0);
        // The price with tax follows from the line's own rate of 13: 2.5 becomes 2.825. The
        // comparison is fuzzy because a product of doubles need not be exact.
        QVERIFY(qFuzzyCompare(m.Price(), price * 1.13));
        QCOMPARE(m.ID, lineID);
    }

    // The last price of a new selling line: the goods row's ID is no line
    // of any bill, so no deal is left out by it.
    void goodsByCodeWithTheLastPrice_data() { dbtest::AddKindRows(); }
    void goodsByCodeWithTheLastPrice()
    {
        QFETCH(int, kind);
        OPEN_SHARED_SET(m_scratch, kind, dealRows());
        SysSetting().DftPriceType = 3;
        clsMtlPtr m = GetMtlFromDBByCode(QStringLiteral("A01"), 2, QStringLiteral("C1"));
        QCOMPARE(m->CJPrice(), 2.5);
        QCOMPARE(m->OriginPrice(), 2.5);
        QCOMPARE(m->SalePrice, 2.5);
        QCOMPARE(m->ID, -1);
        m = GetMtlFromDBByCode(QStringLiteral("A01"), 2, QStringLiteral("C9"));
        // C9 has no deals, so price kind 3 falls back to the stored sale price.
        QCOMPARE(m->CJPrice(), 3.0);
        // A purchase line never looks at the customer's sales.
        m = GetMtlFromDBByCode(QStringLiteral("A01"), 1, QStringLiteral("C1"));
        QCOMPARE(m->CJPrice(), 2.0);
    }

    void lastPriceFailureReachesTheCaller()
    {
        // No set is open here either, but unlike the other look-ups UpdateMtlLastPrice throws
        // rt::Error instead of answering with a neutral value. A caller has to be ready for that;
        // the line itself keeps its 2.4.
        clsMtl m = sellingLine(QStringLiteral("瓶"), -1);
        bool raised = false;
        try {
            UpdateMtlLastPrice(QStringLiteral("C1"), m);
        } catch (const rt::Error&) {
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(m.CJPrice(), 2.4);
    }

    void antiCode_data() { dbtest::AddKindRows(); }
    void antiCode()
    {
        QFETCH(int, kind);
        OPEN_SHARED_SET(m_scratch, kind, antiRows());
        QString barCode = QStringLiteral("keep");
        clsMtlPtr line;
        QCOMPARE(GetMtlCodeByAntiCode(QStringLiteral("AC-1"), barCode, line), QStringLiteral("A01"));
        QCOMPARE(barCode, QStringLiteral("690001"));
        QVERIFY(line);
        QCOMPARE(line->CusText1, QStringLiteral("甲"));
        QCOMPARE(line->CusText5, QStringLiteral("戊"));
        QCOMPARE(line->ObjID, 70);
        QCOMPARE(line->BarCode, QStringLiteral("690001"));

        // A line given is loaded in place.
        auto given = std::make_shared<clsMtl>();
        // The second pointer keeps the first object alive, so its address cannot be reused for a
        // new one and comparing the two addresses proves that the object was filled and not
        // replaced.
        clsMtlPtr same = given;
        QCOMPARE(GetMtlCodeByAntiCode(QStringLiteral("AC'3"), barCode, given), QStringLiteral("A01"));
        QCOMPARE(given.get(), same.get());
        QCOMPARE(barCode, QStringLiteral("690001-2"));
        QCOMPARE(given->CusText1, QStringLiteral("甲"));

        // Recorded against a stock-out line only (another bill took it in),
        // unknown, or a condition in the code: not found, nothing changes.
        for (const QString& code : {QStringLiteral("AC-2"), QStringLiteral("AC-9"), QStringLiteral("x' Or '1'='1"), QString()}) {
            // Both outputs are set afresh in each pass, so a value left by one code cannot hide a
            // change made by the next.
            barCode = QStringLiteral("keep");
            clsMtlPtr none;
            QCOMPARE(GetMtlCodeByAntiCode(code, barCode, none), QString());
            QCOMPARE(barCode, QStringLiteral("keep"));
            QVERIFY(!none);
        }
    }

    void barCodeSums_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("barCode");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("all");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + QStringLiteral(": never scanned"))) << kind << "SN-9" << 0.0 << 0.0 << 0.0;
            QTest::newRow(qPrintable(k + QStringLiteral(": in once, out once"))) << kind << "SN-1" << 3.0 << -3.0 << 0.0;
            QTest::newRow(qPrintable(k + QStringLiteral(": in only"))) << kind << "SN-2" << 2.5 << 0.0 << 2.5;
            QTest::newRow(qPrintable(k + QStringLiteral(": quote in the bar code"))) << kind << "SN'3" << 4.0 << 0.0 << 4.0;
        }
    }
    void barCodeSums()
    {
        QFETCH(int, kind);
        QFETCH(QString, barCode);
        QFETCH(double, in);
        QFETCH(double, out);
        QFETCH(double, all);
        OPEN_SHARED_SET(m_scratch, kind, goodsRows());
        const QString t = QStringLiteral("ScanLines");
        QCOMPARE(GetSumAmountByBarCode(barCode, t, 1), in);
        QCOMPARE(GetSumAmountByBarCode(barCode, t, -1), out);
        QCOMPARE(GetSumAmountByBarCodeEx(barCode, t), all);
        // A table name that is not a plain name sums nothing.
        QCOMPARE(GetSumAmountByBarCodeEx(barCode, QStringLiteral("ScanLines Where 1=1 Or BarCode")), 0.0);
        QCOMPARE(GetSumAmountByBarCode(barCode, QStringLiteral("NoSuchTable"), 1), 0.0);
    }

    // A deal whose bill carries no date is the oldest one on both kinds: a
    // dated later deal gives the price, and the undated deal only when it is
    // the customer's only one. A voided bill is no deal, nor is a return.
    void lastPriceOfUndatedAndVoidDeals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<double>("price");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QStringLiteral(": ") + QString::fromUtf8(name))); };
            row("dated deal before an undated one") << kind << "D1" << 2.6;
            row("dated deal after an undated one") << kind << "D2" << 2.7;
            row("only undated deals, the later line") << kind << "D3" << 2.9;
            // A mark of -1 on the bill (VD-2) or on the line alone (VD-4) rules a deal out. Other
            // values do not: VD-1 counts with FlagE 1 and VD-3 with an EditFlag of Null, so a test
            // for "not zero", or one that drops nulls, would lose valid deals.
            row("a later voided sale") << kind << "V1" << 2.6;
            row("a later voided cash sale, only its line marked") << kind << "V2" << 2.7;
            row("only voided sales") << kind << "V3" << -1.0;
            row("a later sales return is no deal price") << kind << "V4" << 2.8;
        }
    }
    void lastPriceOfUndatedAndVoidDeals()
    {
        QFETCH(int, kind);
        QFETCH(QString, customer);
        QFETCH(double, price);
        QStringList r = goodsRows();
        // The ND bills and their lines do not name FlagE and EditFlag, so they also cover deals
        // whose marks were left to the columns' defaults.
        r << QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, BillDate) Values "
                            "(11, 41, 'ND-1', 'D1', '2026-02-01'), (12, 41, 'ND-2', 'D1', Null), "
                            "(13, 41, 'ND-3', 'D2', Null), (14, 44, 'ND-4', 'D2', '2026-01-01'), "
                            "(15, 41, 'ND-5', 'D3', Null), (16, 41, 'ND-6', 'D3', Null)")
          << QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, BillDate, FlagE) Values "
                            "(21, 41, 'VD-1', 'V1', '2026-01-01', 1), (22, 41, 'VD-2', 'V1', '2026-02-01', -1), "
                            "(23, 44, 'VD-3', 'V2', '2026-01-01', 0), (24, 44, 'VD-4', 'V2', '2026-02-01', 0), "
                            "(25, 41, 'VD-5', 'V3', '2026-02-01', -1), (26, 41, 'VD-6', 'V4', '2026-01-01', 0), "
                            "(27, 42, 'VD-7', 'V4', '2026-02-01', 0)")
          << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, IOType, Amount, Price, CJPrice, Cess, EditFlag) "
                            "Values (310, 'VD-1', 'A01', '可乐', '瓶', -1, 1, 2.938, 2.6, 13, 0), "
                            "(311, 'VD-2', 'A01', '可乐', '瓶', -1, 1, 10.17, 9, 13, -1), "
                            "(312, 'VD-3', 'A01', '可乐', '瓶', -1, 1, 3.051, 2.7, 13, Null), "
                            "(313, 'VD-4', 'A01', '可乐', '瓶', -1, 1, 10.17, 9, 13, -1), "
                            "(314, 'VD-5', 'A01', '可乐', '瓶', -1, 1, 10.17, 9, 13, -1), "
                            "(315, 'VD-6', 'A01', '可乐', '瓶', -1, 1, 3.164, 2.8, 13, 0), "
                            "(316, 'VD-7', 'A01', '可乐', '瓶', 1, 1, 10.17, 9, 13, 0)")
          << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, IOType, Amount, Price, CJPrice, Cess) Values "
                            "(300, 'ND-1', 'A01', '可乐', '瓶', -1, 1, 2.938, 2.6, 13), "
                            "(301, 'ND-2', 'A01', '可乐', '瓶', -1, 1, 10.17, 9, 13), "
                            "(302, 'ND-3', 'A01', '可乐', '瓶', -1, 1, 10.17, 9, 13), "
                            "(303, 'ND-4', 'A01', '可乐', '瓶', -1, 1, 3.051, 2.7, 13), "
                            "(304, 'ND-5', 'A01', '可乐', '瓶', -1, 1, 3.164, 2.8, 13), "
                            "(305, 'ND-6', 'A01', '可乐', '瓶', -1, 1, 3.277, 2.9, 13)");
        OPEN_SHARED_SET(m_scratch, kind, r);
        clsMtl m = sellingLine(QStringLiteral("瓶"), -1);
        UpdateMtlLastPrice(customer, m);
        if (price < 0) {
            QCOMPARE(m.OriginPrice(), 3.0);
            QCOMPARE(m.CJPrice(), 2.4);
            return;
        }
        QCOMPARE(m.CJPrice(), price);
        QCOMPARE(m.OriginPrice(), price);
    }

    // A look-up the database refuses inside the caller's transaction finds
    // nothing and leaves that transaction as it was: the caller's work
    // before and after it commits.
    void aRefusedLookUpLeavesTheCallersTransactionUsable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lookUp");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            for (const char* l : {"by a field the goods view lacks", "by a field of a missing table", "by bar code in a missing table",
                                  "sum of a table without directions", "all sums of a missing table", "last price of a new line"})
                QTest::newRow(qPrintable(k + QStringLiteral(": ") + QString::fromUtf8(l))) << kind << QString::fromUtf8(l);
        }
    }
    void aRefusedLookUpLeavesTheCallersTransactionUsable()
    {
        QFETCH(int, kind);
        QFETCH(QString, lookUp);
        QStringList r = goodsRows();
        // This table has no IOType column, so a sum by direction over it is refused although the
        // table itself exists.
        r << QStringLiteral("CREATE TABLE BareLines (ID INTEGER, BarCode VARCHAR(50), Amount FLOAT)");
        OPEN_SET(m_scratch, kind, r);
        db::Connection* c = gDbAdo();
        const QString insert = QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name) Values (?, 0, ?, '组')");
        // Some database servers reject all further statements of a transaction once one of them
        // has failed. The test therefore writes one row before the refused look-up and one after
        // it, and commits both.
        QVERIFY(c->BeginTrans());
        QVERIFY(c->Execute(insert, {QVariant(5), QVariant(QStringLiteral("05"))}));
        // These texts must match the data rows letter for letter. The last row has no comparison
        // of its own, so a mistyped or newly added name would end up in the final branch, which
        // drops a view.
        if (lookUp == QStringLiteral("by a field the goods view lacks")) {
            QVERIFY(GetMtlFromDBByCode(QStringLiteral("A01"), 2, QString(), QStringLiteral("NoSuchField"))->Code.isEmpty());
        } else if (lookUp == QStringLiteral("by a field of a missing table")) {
            QVERIFY(GetMtlFromDBByField(QStringLiteral("P1"), QStringLiteral("NoSuchTable"), QStringLiteral("PiHao"))->Code.isEmpty());
        } else if (lookUp == QStringLiteral("by bar code in a missing table")) {
            QVERIFY(GetMtlFromDBByBarCode(QStringLiteral("690001"), QStringLiteral("NoSuchTable"))->Code.isEmpty());
        } else if (lookUp == QStringLiteral("sum of a table without directions")) {
            QCOMPARE(GetSumAmountByBarCode(QStringLiteral("SN-1"), QStringLiteral("BareLines"), 1), 0.0);
        } else if (lookUp == QStringLiteral("all sums of a missing table")) {
            QCOMPARE(GetSumAmountByBarCodeEx(QStringLiteral("SN-1"), QStringLiteral("NoSuchTable")), 0.0);
        } else {
            // The deals' view is gone: the new line keeps its stored price.
            QVERIFY(c->Execute(QStringLiteral("Drop View v_cjio")));
            SysSetting().DftPriceType = 3;
            clsMtlPtr m = GetMtlFromDBByCode(QStringLiteral("A01"), 2, QStringLiteral("C1"));
            QCOMPARE(m->Code, QStringLiteral("A01"));
            // The look-up by code does not pass on the failed search for a last price, unlike a
            // direct call of UpdateMtlLastPrice; the goods still arrives with SalePrice 3.
            QCOMPARE(m->CJPrice(), 3.0);
        }
        QVERIFY(c->InTransaction());
        QVERIFY2(c->Execute(insert, {QVariant(6), QVariant(QStringLiteral("06"))}), qPrintable(c->LastError()));
        QVERIFY(IsExistMtlCode(QStringLiteral("A01")));
        QVERIFY2(c->CommitTrans(), qPrintable(c->LastError()));
        // Counting both IDs shows that the work from before the refused look-up was not rolled
        // back and that the work after it was kept.
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From Pub_CJGroup Where ID In (5, 6)")).toInt(), 2);
    }

    // A stock-in bill with several lines of the goods: the code comes with
    // the bill's first line, whatever order the rows were stored in.
    void antiCodeOfABillWithSeveralStockInLines_data() { dbtest::AddKindRows(); }
    void antiCodeOfABillWithSeveralStockInLines()
    {
        QFETCH(int, kind);
        QStringList r = goodsRows();
        // The rows are inserted in the order 231, 232, 230, so the first line by ID is the last
        // one written. A query without an order could return ObjID 81 where 80 is expected.
        r << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, IOType, Amount, ObjID, CusText1) "
                            "Values (231, 'RK-20', 'A01', '可乐', '瓶', 1, 2, 81, '后'), "
                            "(232, 'RK-20', 'A01', '可乐', '瓶', 1, 2, 82, '再后'), "
                            "(230, 'RK-20', 'A01', '可乐', '瓶', 1, 1, 80, '前')")
          << QStringLiteral("Insert Into JXC_IOCKCJBAnti (BillCode, CLCode, CLName, Unit, BarCode, AntiCode, Amount) Values "
                            "('RK-20', 'A01', '可乐', '瓶', '690001', 'AC-20', 1)");
        OPEN_SHARED_SET(m_scratch, kind, r);
        QString barCode;
        clsMtlPtr line;
        QCOMPARE(GetMtlCodeByAntiCode(QStringLiteral("AC-20"), barCode, line), QStringLiteral("A01"));
        QVERIFY(line);
        QCOMPARE(line->ObjID, 80);
        QCOMPARE(line->CusText1, QStringLiteral("前"));
        QCOMPARE(barCode, QStringLiteral("690001"));
    }

    // A code row as the bill's save writes it (bill, goods, bar code, code
    // and quantity, nothing else): the line still has the stock-in line's
    // name, its texts and its ObjID; the code row's empty columns take
    // nothing of them away.
    void antiCodeRowWithoutName_data() { dbtest::AddKindRows(); }
    void antiCodeRowWithoutName()
    {
        QFETCH(int, kind);
        QStringList r = goodsRows();
        // The name on this stock-in line differs from the goods' own name 可乐, so the check further
        // down shows that the name was taken from the line.
        r << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, IOType, Amount, ObjID, CusText1) "
                            "Values (240, 'RK-30', 'A01', '可乐(入)', '瓶', 1, 2, 90, '甲')")
          << QStringLiteral("Insert Into JXC_IOCKCJBAnti (BillCode, CLCode, BarCode, AntiCode, Amount) Values "
                            "('RK-30', 'A01', '690001', 'AC-30', 1)");
        OPEN_SHARED_SET(m_scratch, kind, r);
        QString barCode;
        clsMtlPtr line;
        QCOMPARE(GetMtlCodeByAntiCode(QStringLiteral("AC-30"), barCode, line), QStringLiteral("A01"));
        QVERIFY(line);
        QCOMPARE(line->Code, QStringLiteral("A01"));
        QCOMPARE(line->Name, QStringLiteral("可乐(入)"));
        QCOMPARE(line->CusText1, QStringLiteral("甲"));
        QCOMPARE(line->ObjID, 90);
        QCOMPARE(barCode, QStringLiteral("690001"));
    }

    // Several rows of the value: the look-ups take the one of the smallest
    // ID on both kinds, also after the rows were written again.
    void severalRowsOfTheValueGiveTheSmallestID_data() { dbtest::AddKindRows(); }
    void severalRowsOfTheValueGiveTheSmallestID()
    {
        QFETCH(int, kind);
        QStringList r = goodsRows();
        // The larger ID is inserted first and the row of the smaller one is then updated, because
        // a database may store an updated row in a new place. Read without an order, E2 could come
        // before E1.
        r << QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, BarCode, SalePrice) Values "
                            "(202, 1, 'E2', '乙', '个', 'DUP', 2), (201, 1, 'E1', '甲', '个', 'DUP', 1)")
          << QStringLiteral("Update Pub_CJB Set Name = '甲一' Where Code = 'E1'")
          << QStringLiteral("Update ScanLines Set Amount = 3.5 Where ID = 7");
        OPEN_SET(m_scratch, kind, r);
        QCOMPARE(GetMtlFromDBByBarCode(QStringLiteral("DUP"), QStringLiteral("Pub_CJB"))->Code, QStringLiteral("E1"));
        QCOMPARE(GetMtlFromDBByCode(QStringLiteral("DUP"), 2, QString(), QStringLiteral("BarCode"))->Code, QStringLiteral("E1"));
        clsMtlPtr m = GetMtlFromDBByField(QStringLiteral("P'1"), QStringLiteral("ScanLines"), QStringLiteral("PiHao"));
        QCOMPARE(m->ID, 7);
        QCOMPARE(m->Amount(), 3.5);
        QCOMPARE(GetMtlFromDBByBarCode(QStringLiteral("SN-1"), QStringLiteral("ScanLines"))->ID, 7);
    }
};

// Generates a main function with a QCoreApplication, so the test needs no display. The moc output
// has to be included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TstMtlLookup)
#include "tst_mtllookup.moc"
