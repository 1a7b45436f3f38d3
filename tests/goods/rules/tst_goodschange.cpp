// Changing and deleting goods on a set made from the shipped template, on
// both kinds: an unchanged record writes nothing, descriptive changes reach
// the bill lines and the bill-of-materials components, a code change of a
// goods in use is refused and one of a goods not in use carries its own rows
// along, all in one transaction; deleting refuses goods in use, all or none.
#include "tst_mtllookup_set.h"
#include "TestSupport.h"
#include "goods/rules/GoodsChange.h"
#include <QCoreApplication>

namespace {

QStringList rows(const QString& sql) { return dbtest::Rows(*gDbAdo(), sql); }

// T01 in use by stock lines (a voided bill's line among them), T04 by an
// order line only, T06 only as the package a line was taken from; T02 not in
// use, with its own bill of materials, price rows and stock rows with limits,
// and a component of T03's bill of materials; X99 named by lines of a goods
// deleted long ago; a stale stock row of N02 without a goods.
const QStringList kSet{
    QStringLiteral("INSERT INTO Pub_CJB (ID, GroupID, Code, Name, XHType, Unit, PinPai) VALUES "
                   "(9001, 0, 'T01', '衬衫', 'L', '件', '甲'), (9002, 0, 'T02', '纽扣', '小', '个', ''), "
                   "(9003, 0, 'T03', '外套', 'XL', '件', ''), (9004, 0, 'T04', '袜子', '', '双', ''), "
                   "(9006, 0, 'T06', '礼盒', '', '盒', '')"),
    QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType, EditFlag) VALUES "
                   "(9101, 'RK01', '总仓', 'T01', '旧衬衫', '箱', 10, 1, 0), "
                   "(9102, 'RK02', '总仓', 'T01', '旧衬衫', '件', 2, 1, -1), "
                   "(9103, 'RK03', '总仓', 'X99', '已删除', '个', 1, 1, 0)"),
    QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, ParentCode, Amount, IOType) VALUES "
                   "(9105, 'CK01', '总仓', 'T99', '零件', 'T06', 1, -1)"),
    QStringLiteral("INSERT INTO JXC_OrderCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount) VALUES "
                   "(9201, 'DD01', '总仓', 'T01', '旧衬衫', '箱', 3), (9202, 'DD02', '总仓', 'T04', '袜子', '双', 1)"),
    QStringLiteral("INSERT INTO SC_BOM (ID, ParentCode, Code, Name, Unit, Amount, OrderNo) VALUES "
                   "(9301, 'T02', 'T01', '衬衫', '件', 1, 1), (9302, 'T02', 'T04', '袜子', '双', 2, 2), "
                   "(9303, 'T03', 'T02', '纽扣', '个', 6, 1), (9304, 'T03', 'T01', '衬衫', '件', 1, 2)"),
    QStringLiteral("INSERT INTO Pub_CJPrice (ID, Code, Name, Price, OrderNo) VALUES "
                   "(9401, 'T02', '纽扣', 0.5, 1), (9402, 'T02', '纽扣', 0.4, 2), (9403, 'T03', '外套', 300, 1)"),
    QStringLiteral("INSERT INTO JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) VALUES "
                   "('总仓', 'T02', 0, 500, 20), ('门店', 'T02', 0, 50, 0), ('总仓', 'N02', 0, 9, 9), "
                   "('总仓', 'T03', 0, 10, 1), ('总仓', 'T01', 12, 0, 0)"),
};

clsMtl stored(const QString& code)
{
    clsMtl g;
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code=?"), {code});
    if (rs && !rs->Eof())
        g.Serial(true, *rs);
    return g;
}

// Everything a goods change may touch, for comparing before and after.
QStringList everything()
{
    return rows(QStringLiteral("Select ID, Code, Name, XHType, Unit From Pub_CJB Where Code Like 'T%' Or Code Like 'N%' Order By ID")) +
           rows(QStringLiteral("Select ID, CLCode, CLName, XHType, Unit, ParentCode From JXC_IOCKCJB Where ID > 9100 Order By ID")) +
           rows(QStringLiteral("Select ID, CLCode, CLName, Unit From JXC_OrderCJB Where ID > 9200 Order By ID")) +
           rows(QStringLiteral("Select ID, ParentCode, Code, Name, Unit From SC_BOM Where ID > 9300 Order By ID")) +
           rows(QStringLiteral("Select ID, Code, Price From Pub_CJPrice Where ID > 9400 Order By ID")) +
           rows(QStringLiteral("Select CKName, CLCode, UpAmount, DownAmount From JXC_CKCJB Where CLCode Like 'T%' Or CLCode Like 'N%' "
                               "Order By CLCode, CKName"));
}

} // namespace

class TstGoodsChange : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanupTestCase()
    {
        gDbAdoRef().reset();
        m_folder.reset();
    }
    void cleanup() { gDbAdoRef().reset(); }

    // Where a code is named: lines of any table, the package column, the
    // components of other goods' bills of materials.
    void use_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<bool>("component");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            QTest::newRow(qPrintable(k + "stock and order lines")) << kind << "T01" << QStringList{"JXC_IOCKCJB", "JXC_OrderCJB"} << true;
            QTest::newRow(qPrintable(k + "order lines only")) << kind << "T04" << QStringList{"JXC_OrderCJB"} << true;
            QTest::newRow(qPrintable(k + "package of a line")) << kind << "T06" << QStringList{"JXC_IOCKCJB"} << false;
            QTest::newRow(qPrintable(k + "a component only")) << kind << "T02" << QStringList{} << true;
            QTest::newRow(qPrintable(k + "a product only")) << kind << "T03" << QStringList{} << false;
        }
    }
    void use()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QStringList, tables);
        QFETCH(bool, component);
        OPEN_SHARED_SET(m_scratch, kind, kSet);
        GoodsUse u;
        QVERIFY(FindGoodsUse(*gDbAdo(), code, u));
        QCOMPARE(u.lineTables, tables);
        QCOMPARE(u.bomComponent, component);
    }

    // OK on an unchanged goods in use writes nothing: the stale line names stay.
    void unchangedWritesNothing_data() { dbtest::AddKindRows(); }
    void unchangedWritesNothing()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, kSet);
        const QStringList before = everything();
        clsMtl g = stored(QStringLiteral("T01"));
        GoodsChangeOutcome out;
        out.written = true;
        QVERIFY(SaveGoodsChange(*gDbAdo(), QStringLiteral("T01"), g, &out));
        QVERIFY(!out.written);
        QCOMPARE(everything(), before);
    }

    // A goods in use renamed: its lines of every state take the name, model
    // and brand but keep their units; the components naming it follow; its
    // own bill of materials and stock stay.
    void descriptiveChangeReachesLines_data() { dbtest::AddKindRows(); }
    void descriptiveChangeReachesLines()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, kSet);
        clsMtl g = stored(QStringLiteral("T01"));
        g.Name = QStringLiteral("新衬衫");
        g.XHType = QStringLiteral("M");
        g.PinPai = QStringLiteral("乙");
        g.Unit = QStringLiteral("条");
        GoodsChangeOutcome out;
        QVERIFY(SaveGoodsChange(*gDbAdo(), QStringLiteral("T01"), g, &out));
        QVERIFY(out.written);
        QVERIFY(out.inUse);
        QVERIFY(!out.codeChanged);
        QCOMPARE(out.linesChanged, 3);
        QCOMPARE(rows(QStringLiteral("Select ID, Code, Name, XHType, Unit, PinPai From Pub_CJB Where ID = 9001")),
                 QStringList{"9001|T01|新衬衫|M|条|乙"});
        QCOMPARE(rows(QStringLiteral("Select ID, CLName, XHType, PinPai, Unit From JXC_IOCKCJB Where CLCode = 'T01' Order By ID")),
                 (QStringList{"9101|新衬衫|M|乙|箱", "9102|新衬衫|M|乙|件"}));
        QCOMPARE(rows(QStringLiteral("Select ID, CLName, Unit From JXC_OrderCJB Where CLCode = 'T01'")), QStringList{"9201|新衬衫|箱"});
        QCOMPARE(rows(QStringLiteral("Select ID, ParentCode, Code, Name, Unit From SC_BOM Where Code = 'T01' Order By ID")),
                 (QStringList{"9301|T02|T01|新衬衫|条", "9304|T03|T01|新衬衫|条"}));
        QCOMPARE(rows(QStringLiteral("Select CKName, Amount From JXC_CKCJB Where CLCode = 'T01'")), QStringList{"总仓|12"});
    }

    // Code changes: refused for goods in use, to a code another goods or
    // old lines have, to nothing; nothing is written then.
    void codeChangeRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("reason");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            QTest::newRow(qPrintable(k + "goods with stock lines")) << kind << "T01" << "N01" << "商品[T01]已经有出入库或订单记录，不能修改商品编码！";
            QTest::newRow(qPrintable(k + "goods with an order line")) << kind << "T04" << "N04" << "商品[T04]已经有出入库或订单记录，不能修改商品编码！";
            QTest::newRow(qPrintable(k + "package of a line")) << kind << "T06" << "N06" << "商品[T06]已经有出入库或订单记录，不能修改商品编码！";
            QTest::newRow(qPrintable(k + "to a code lines name")) << kind << "T02" << "X99" << "编码[X99]已经有出入库或订单记录，不能作为新的商品编码！";
            QTest::newRow(qPrintable(k + "to another goods' code")) << kind << "T02" << "T03" << "商品编码[T03]已经存在，请重新输入！";
            QTest::newRow(qPrintable(k + "to blanks")) << kind << "T02" << "  " << "商品编码不能为空！";
        }
    }
    void codeChangeRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, newCode);
        QFETCH(QString, reason);
        OPEN_SHARED_SET(m_scratch, kind, kSet);
        const QStringList before = everything();
        clsMtl g = stored(code);
        g.Code = newCode;
        g.Name = QStringLiteral("改名");
        const Result r = SaveGoodsChange(*gDbAdo(), code, g);
        QVERIFY(!r);
        QCOMPARE(r.reason, reason);
        QCOMPARE(everything(), before);
    }

    // A goods not in use takes its new code with its own bill of materials,
    // the components naming it, its price rows and its stock rows with their
    // limits; the stale stock row of the new code goes.
    void codeChangeCarriesOwnRows_data() { dbtest::AddKindRows(); }
    void codeChangeCarriesOwnRows()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, kSet);
        clsMtl g = stored(QStringLiteral("T02"));
        g.Code = QStringLiteral("N02");
        GoodsChangeOutcome out;
        QVERIFY(SaveGoodsChange(*gDbAdo(), QStringLiteral("T02"), g, &out));
        QVERIFY(out.written);
        QVERIFY(out.codeChanged);
        QCOMPARE(rows(QStringLiteral("Select ID, Code From Pub_CJB Where ID = 9002")), QStringList{"9002|N02"});
        QCOMPARE(rows(QStringLiteral("Select ID, ParentCode, Code From SC_BOM Where ID > 9300 Order By ID")),
                 (QStringList{"9301|N02|T01", "9302|N02|T04", "9303|T03|N02", "9304|T03|T01"}));
        QCOMPARE(rows(QStringLiteral("Select ID, Code From Pub_CJPrice Where ID > 9400 Order By ID")),
                 (QStringList{"9401|N02", "9402|N02", "9403|T03"}));
        QCOMPARE(rows(QStringLiteral("Select CKName, CLCode, UpAmount, DownAmount From JXC_CKCJB Where CLCode In ('T02', 'N02') "
                                     "Order By CKName")),
                 (QStringList{"总仓|N02|500|20", "门店|N02|50|0"}));
    }

    // A step that fails in the middle (a price row the new code cannot take)
    // takes back every step before it.
    void failedStepUndoesAll_data() { dbtest::AddKindRows(); }
    void failedStepUndoesAll()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, kSet + QStringList{
            QStringLiteral("INSERT INTO Pub_CJPrice (ID, Code, Price, OrderNo) VALUES (9409, 'N02', 1, 1)"),
            QStringLiteral("CREATE UNIQUE INDEX Pub_CJPrice_CodeNo ON Pub_CJPrice (Code, OrderNo)")});
        const QStringList before = everything();
        clsMtl g = stored(QStringLiteral("T02"));
        g.Code = QStringLiteral("N02");
        QVERIFY(!SaveGoodsChange(*gDbAdo(), QStringLiteral("T02"), g));
        QCOMPARE(everything(), before);
    }

    // Deleting: all or none, refused for goods in use or components; a
    // product goes with its own rows.
    void deleteGoods_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("left");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            const QStringList all{"T01", "T02", "T03", "T04", "T06"};
            QTest::newRow(qPrintable(k + "a product nothing uses")) << kind << QStringList{"T03"} << true
                                                                     << QStringList{"T01", "T02", "T04", "T06"};
            QTest::newRow(qPrintable(k + "one in use stops all")) << kind << QStringList{"T03", "T01"} << false << all;
            QTest::newRow(qPrintable(k + "a component")) << kind << QStringList{"T02"} << false << all;
            QTest::newRow(qPrintable(k + "a package of a line")) << kind << QStringList{"T06"} << false << all;
            QTest::newRow(qPrintable(k + "an unknown code")) << kind << QStringList{"Q00", ""} << true << all;
        }
    }
    void deleteGoods()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, codes);
        QFETCH(bool, ok);
        QFETCH(QStringList, left);
        OPEN_SET(m_scratch, kind, kSet);
        const QStringList before = everything();
        QStringList deleted;
        const Result r = DeleteGoods(*gDbAdo(), codes, &deleted);
        QCOMPARE(bool(r), ok);
        QCOMPARE(rows(QStringLiteral("Select Code From Pub_CJB Where Code Like 'T%' Order By Code")), left);
        if (!ok) {
            QVERIFY2(r.reason.contains(codes.contains(QStringLiteral("T01")) ? QStringLiteral("T01") : codes.first()),
                     qPrintable(r.reason));
            QCOMPARE(everything(), before);
        } else if (codes.contains(QStringLiteral("T03"))) {
            QCOMPARE(deleted, QStringList{"T03"});
            QCOMPARE(rows(QStringLiteral("Select ID From SC_BOM Where ParentCode = 'T03'")), QStringList{});
            QCOMPARE(rows(QStringLiteral("Select ID From Pub_CJPrice Where Code = 'T03'")), QStringList{});
            QCOMPARE(rows(QStringLiteral("Select CKName From JXC_CKCJB Where CLCode = 'T03'")), QStringList{});
            QCOMPARE(rows(QStringLiteral("Select ID From SC_BOM Where ParentCode = 'T02' Order By ID")), (QStringList{"9301", "9302"}));
        } else {
            QVERIFY(deleted.isEmpty());
        }
    }

    // A goods row with ID 0 and one without an ID: deleting either takes
    // that row only.
    void rowsWithoutIDs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("left");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            QTest::newRow(qPrintable(k + "ID 0")) << kind << "Z0" << QStringList{"ZN"};
            QTest::newRow(qPrintable(k + "no ID")) << kind << "ZN" << QStringList{"Z0"};
        }
    }
    void rowsWithoutIDs()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QStringList, left);
        OPEN_SET(m_scratch, kind, {QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name) VALUES (0, 'Z0', '零'), (NULL, 'ZN', '空')")});
        QVERIFY(DeleteGoods(*gDbAdo(), {code}));
        QCOMPARE(rows(QStringLiteral("Select Code From Pub_CJB Where Code Like 'Z%' Order By Code")), left);
    }

    // The synchronisation writes the goods' values into every line of its
    // code, the unit alone or the descriptive values alone.
    void syncLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("unitOnly");
        QTest::addColumn<QStringList>("lines");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            QTest::newRow(qPrintable(k + "unit")) << kind << true
                                                 << QStringList{"9101|旧衬衫|件|<null>", "9102|旧衬衫|件|<null>", "9201|旧衬衫|件|<null>"};
            QTest::newRow(qPrintable(k + "names")) << kind << false
                                                  << QStringList{"9101|衬衫|箱|L", "9102|衬衫|件|L", "9201|衬衫|箱|L"};
        }
    }
    void syncLines()
    {
        QFETCH(int, kind);
        QFETCH(bool, unitOnly);
        QFETCH(QStringList, lines);
        OPEN_SET(m_scratch, kind, kSet);
        int n = 0;
        QVERIFY(SyncGoodsLines(*gDbAdo(), {QStringLiteral("T01"), QString(), QStringLiteral("Q00")}, unitOnly, &n));
        QCOMPARE(n, 3);
        QCOMPARE(rows(QStringLiteral("Select ID, CLName, Unit, XHType From JXC_IOCKCJB Where CLCode = 'T01' Order By ID")) +
                     rows(QStringLiteral("Select ID, CLName, Unit, XHType From JXC_OrderCJB Where CLCode = 'T01'")),
                 lines);
    }

    // The plain store by ID: refused for an ID no row has.
    void updateMtlByID_data() { dbtest::AddKindRows(); }
    void updateMtlByID()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, kSet);
        clsMtl g = stored(QStringLiteral("T03"));
        g.BillMan = QStringLiteral("张三");
        QVERIFY(UpdateMtl(*gDbAdo(), g));
        QCOMPARE(rows(QStringLiteral("Select BillMan From Pub_CJB Where ID = 9003")), QStringList{"张三"});
        g.ID = 9999;
        QVERIFY(!UpdateMtl(*gDbAdo(), g));
        QCOMPARE(rows(QStringLiteral("Select Count(*) From Pub_CJB Where ID = 9999")), QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TstGoodsChange)
#include "tst_goodschange.moc"
