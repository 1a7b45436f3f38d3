// The import of member payments and other detail rows, on sets of both
// kinds: owners by code, the fixed values of consumption bills, the cell
// rules of detail rows, member totals inside the run, and a run whose
// totals fail leaving nothing.
#include "ImportFixture.h"

#include <QCoreApplication>

using namespace imptest;

namespace {

const QStringList kEmptied = {QStringLiteral("Member"), QStringLiteral("Mem_Pay"), QStringLiteral("JXC_IOCK"),
                              QStringLiteral("Pub_Customer"), QStringLiteral("Mem_Grade")};

#define OPEN_PAY_SET()                                   \
    QFETCH(int, kind);                                   \
    OPEN_REUSED_BILL_SET(m_scratch, kind, kEmptied);     \
    QVERIFY(members())

// Members 7 ("M'7", a quote in the code) and 8, with totals that show
// whether they were recomputed.
bool members()
{
    return billtest::Exec(QStringLiteral("Insert Into Member (ID, Code, Name, TotalJE, TotalJF) Values "
                                         "(7, 'M''7', '张三', -1, -1), (8, 'M8', '李四', -1, -1), (9, 'M9', '王五', -1, -1)"));
}

ImpRequest payments(Rows& rows, const QStringList& keys, const QString& table = QStringLiteral("Mem_Pay"))
{
    ImpRequest r = Request(table, keys, rows);
    r.groupTable = QStringLiteral("Member");
    r.parentID = 9;
    r.groupID = 4;
    return r;
}

const QStringList kPayKeys = {QStringLiteral("ObjCode"), QStringLiteral("JFValue"), QStringLiteral("JF"),
                              QStringLiteral("PayDate"), QStringLiteral("Remark")};

} // namespace

class TestImportPayments : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    // Three payments for two members: each to its member, OrderNo = ID, and
    // both members' totals recomputed inside the run; the member of no
    // payment keeps its totals.
    void paymentsAndTotals_data() { dbtest::AddKindRows(); }
    void paymentsAndTotals()
    {
        OPEN_PAY_SET();
        Rows rows{{{QStringLiteral("M8"), 100.0, 5.0, QStringLiteral("2024-05-01"), QStringLiteral("首充")},
                   {QStringLiteral("M'7"), QStringLiteral("200"), QStringLiteral("10"), QDate(2024, 5, 2), QVariant()},
                   {QStringLiteral("M8"), QStringLiteral("50.5"), QVariant(), QVariant(), QStringLiteral("O'Neil")}}};
        const ImpOutcome out = ProcImpProp(payments(rows, kPayKeys));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(Refusals(out), QString());
        QCOMPARE(out.inserted, 3);
        QCOMPARE(out.newIDs, (QVector<long>{1, 2, 3}));
        QCOMPARE(Stored(QStringLiteral("Mem_Pay"), QStringLiteral("ID,ObjID,JFValue,JF,PayDate,Remark")),
                 (QStringList{QStringLiteral("1|8|100|5|2024-05-01 00:00|首充"),
                              QStringLiteral("2|7|200|10|2024-05-02 00:00|"),
                              // an empty number gives 0, an empty date today, an empty text stays a text
                              QStringLiteral("3|8|50.5|0|2030-01-02 00:00|O'Neil")}));
        QCOMPARE(Stored(QStringLiteral("Member"), QStringLiteral("ID,TotalJE,TotalJF")),
                 (QStringList{QStringLiteral("7|200|10"), QStringLiteral("8|150.5|5"), QStringLiteral("9|-1|-1")}));
        QCOMPARE(out.message, QStringLiteral("已成功导入3记录！对于重复记录系统会自动加上后缀字母"));
    }

    // The owner of a row: a known code gives its member; a code no member
    // has refuses the row (it does not fall to the selected member); a row
    // that names no owner belongs to the selected member.
    void owners_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("ownerCode");
        QTest::addColumn<QString>("stored"); // ObjID of the payment; empty: refused
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::addRow("%s/known", qPrintable(k)) << kind << QVariant(QStringLiteral("M'7")) << QStringLiteral("7");
            QTest::addRow("%s/unknown", qPrintable(k)) << kind << QVariant(QStringLiteral("NOPE")) << QString();
            QTest::addRow("%s/hostile unknown", qPrintable(k))
                << kind << QVariant(QStringLiteral("x' Or '1'='1")) << QString();
            QTest::addRow("%s/other letter case", qPrintable(k)) << kind << QVariant(QStringLiteral("m8")) << QStringLiteral("8");
            QTest::addRow("%s/empty", qPrintable(k)) << kind << QVariant() << QStringLiteral("9");
        }
    }
    void owners()
    {
        OPEN_PAY_SET();
        QFETCH(QVariant, ownerCode);
        QFETCH(QString, stored);
        Rows rows{{{ownerCode, 30.0}}};
        const ImpOutcome out = ProcImpProp(payments(rows, {QStringLiteral("ObjCode"), QStringLiteral("JFValue")}));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        if (stored.isEmpty()) {
            QCOMPARE(out.inserted, 0);
            QCOMPARE(out.refused.size(), 1);
            QVERIFY2(out.refused.first().reason.contains(ownerCode.toString()), qPrintable(Refusals(out)));
            QCOMPARE(billtest::Count(QStringLiteral("Mem_Pay")), 0);
            QCOMPARE(Stored(QStringLiteral("Member"), QStringLiteral("TotalJE"), QStringLiteral("ID=9")),
                     QStringList{QStringLiteral("-1")});
        } else {
            QCOMPARE(Stored(QStringLiteral("Mem_Pay"), QStringLiteral("ObjID,JFValue")),
                     QStringList{stored + QStringLiteral("|30")});
            QCOMPARE(Stored(QStringLiteral("Member"), QStringLiteral("TotalJE"), QStringLiteral("ID=") + stored),
                     QStringList{QStringLiteral("30")});
        }
    }

    // Bad cells refuse their row with the reason; the other rows come in.
    void badCells_data() { dbtest::AddKindRows(); }
    void badCells()
    {
        OPEN_PAY_SET();
        Rows rows{{{QStringLiteral("M8"), QStringLiteral("12.5元"), QVariant(), QVariant(), QVariant()},
                   {QStringLiteral("M8"), 10.0, QVariant(), QStringLiteral("下周"), QVariant()},
                   {QStringLiteral("M8"), 20.0, QVariant(), QVariant(), QVariant()}}};
        const ImpOutcome out = ProcImpProp(payments(rows, kPayKeys));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(out.inserted, 1);
        QCOMPARE(out.refused.size(), 2);
        QCOMPARE(out.refused.at(0).sourceRow, 1);
        QVERIFY(out.refused.at(0).reason.contains(QStringLiteral("不是数字")));
        QCOMPARE(out.refused.at(1).sourceRow, 2);
        QVERIFY(out.refused.at(1).reason.contains(QStringLiteral("不是日期")));
        QCOMPARE(Stored(QStringLiteral("Member"), QStringLiteral("TotalJE"), QStringLiteral("ID=8")),
                 QStringList{QStringLiteral("20")});
    }

    // Consumption bills get the fixed values of a member bill, and the owner's
    // code and name; a table named in other letter case is another table's
    // import and gets an OrderNo instead (here the customers' table, whose
    // rows have a Code: the question runs on it too).
    void consumptionBills_data() { dbtest::AddKindRows(); }
    void consumptionBills()
    {
        OPEN_PAY_SET();
        Rows rows{{{QStringLiteral("M'7"), QStringLiteral("XF001"), QStringLiteral("88")}}};
        const QStringList keys = {QStringLiteral("ObjCode"), QStringLiteral("Code"), QStringLiteral("TotalPrice")};
        ImpOutcome out = ProcImpProp(payments(rows, keys, QStringLiteral("JXC_IOCK")));
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(Refusals(out), QString());
        QCOMPARE(Stored(QStringLiteral("JXC_IOCK"),
                        QStringLiteral("ObjID,Code,CustomerCode,Customer,InOutType,OrderCaption,OrderType,TotalPrice")),
                 QStringList{QStringLiteral("7|XF001|M'7|张三|-1|会员消费|46|88")});

        // The duplicate question of a detail row: no brackets; No leaves it out.
        Rows again{{{QStringLiteral("M8"), QStringLiteral("XF001"), QStringLiteral("5")}}};
        Answers answers{{ImpAnswer::No}};
        ImpRequest r = payments(again, keys, QStringLiteral("JXC_IOCK"));
        r.options.checkCode = true;
        r.askDuplicate = answers.Ask();
        out = ProcImpProp(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(answers.asked, QStringList{QStringLiteral("已经存在记录XF001是否继续导入！")});
        QCOMPARE(out.declined, 1);
        QCOMPARE(billtest::Count(QStringLiteral("JXC_IOCK")), 1);
    }

    // Detail rows of an owner that is not a member (a customer's tab): no
    // member's totals are touched, although a member has the same ID.
    void otherOwnersLeaveMembers_data() { dbtest::AddKindRows(); }
    void otherOwnersLeaveMembers()
    {
        OPEN_PAY_SET();
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (7, 'C7', '客户七')")));
        QVERIFY(billtest::Exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (50, 7, 1000, 1)")));
        Rows rows{{{QStringLiteral("C7"), 30.0}}};
        ImpRequest r = payments(rows, {QStringLiteral("ObjCode"), QStringLiteral("JFValue")});
        r.groupTable = QStringLiteral("Pub_Customer");
        const ImpOutcome out = ProcImpProp(r);
        QVERIFY2(out.result.ok, qPrintable(out.result.reason));
        QCOMPARE(out.inserted, 1);
        QCOMPARE(Stored(QStringLiteral("Member"), QStringLiteral("ID,TotalJE"), QStringLiteral("ID=7")),
                 QStringList{QStringLiteral("7|-1")});
    }

    // The totals are part of the run: when they cannot be written, the
    // payments go too.
    void totalsFailLeavesNothing_data() { dbtest::AddKindRows(); }
    void totalsFailLeavesNothing()
    {
        OPEN_PAY_SET();
        const QStringList before = billtest::Snapshot({QStringLiteral("Mem_Pay"), QStringLiteral("Member")});
        QVERIFY(billtest::FailWritesOf(QStringLiteral("Member")));
        Rows rows{{{QStringLiteral("M8"), 10.0}, {QStringLiteral("M'7"), 20.0}}};
        const ImpOutcome out = ProcImpProp(payments(rows, {QStringLiteral("ObjCode"), QStringLiteral("JFValue")}));
        QVERIFY(billtest::StopFailing(QStringLiteral("Member")));
        QVERIFY(!out.result.ok);
        QVERIFY2(out.result.reason.contains(QStringLiteral("injected failure")), qPrintable(out.result.reason));
        QCOMPARE(billtest::Snapshot({QStringLiteral("Mem_Pay"), QStringLiteral("Member")}), before);
    }
};

QTEST_GUILESS_MAIN(TestImportPayments)
#include "tst_import_payments.moc"
