// Anti-counterfeit package codes scanned into the bill form on account sets
// of both kinds: the package quantities of both schemes, stock-in codes
// going to the current line, stock-out codes finding their goods by the
// stored stock-in row (also under the shortened code), repeats and codes
// inside a scanned carton or pack ignored, line quantities from the detail rows.
#include "bills/order/AntiCode.h"
#include "bills/order/BarCodeInput.h"
#include "core/System.h"
#include "platform/ui/Shell.h"
#include "BarCodeSupport.h"

#include <QCoreApplication>

using namespace billtest;
using namespace bctest;

class TestAntiCode : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    static bool scan(Bill& b, const char* code) { return InsertMtlByCode(b.ctx, b.view, QString::fromLatin1(code)); }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }
    void init() { SysIni().AnitCodeMode = 0; }

    // Package quantities by length, and in scheme 1 by characters.
    void amounts()
    {
        struct Case { const char* code; int s0, s1In, s1Out; };
        const Case cases[] = {
            {"9xxxxxxx", 48, 20, 48},       {"8xxxxxxx", 48, 48, 20},      {"Axxxxxxx", 48, 48, 48},
            {"123456789", 96, 0, 0},        {"1100000000", 12, 36, 36},    {"2100000000", 12, 36, 36},
            {"1200000000", 12, 24, 24},     {"2200000000", 12, 24, 24},    {"3300000000", 12, 12, 12},
            {"12345678901", 12, 0, 0},      {"900000000000", 0, 5, 5},     {"800000000000", 0, 12, 12},
            {"X00000000000", 0, 12, 12},    {"900000000001", 0, 1, 1},     {"1234567", 0, 0, 0},
            {"1234567890123", 0, 0, 0},
        };
        for (const Case& c : cases) {
            const QString code = QString::fromLatin1(c.code);
            QVERIFY2(AntiCodeAmount0(code) == c.s0, c.code);
            QVERIFY2(AntiCodeAmount1(code, true) == c.s1In, c.code);
            QVERIFY2(AntiCodeAmount1(code, false) == c.s1Out, c.code);
        }
    }

    // Scheme 0, stock in: packages to the current line; goods bar codes of 13.
    void scheme0In_data() { dbtest::AddKindRows(); }
    void scheme0In()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        Bill b(21, 1);
        b.ctx.BarCodeMode = 1;
        // No current line yet: ignored.
        QVERIFY(scan(b, "11111111"));
        QVERIFY(b.Details().isEmpty());
        QVERIFY(!b.ctx.Changed);
        b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        b.ctx.Changed = false;
        QVERIFY(scan(b, "11111111"));
        QVERIFY(scan(b, "11111111")); // twice: once
        QVERIFY(scan(b, "2222222222"));
        QVERIFY(scan(b, "333333333"));
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("A1x156")});
        QCOMPARE(b.Details(), (QStringList{QStringLiteral("11111111:A1:48"), QStringLiteral("2222222222:A1:12"),
                                           QStringLiteral("333333333:A1:96")}));
        QCOMPARE(b.detail.TextMatrix(1, b.detail.ColIndex(QStringLiteral("BillCode"))), b.ctx.Order->Code);
        QCOMPARE(b.detail.TextMatrix(1, b.detail.ColIndex(QStringLiteral("BarCode"))), QStringLiteral("690001"));
        QCOMPARE(b.detailSum.TextMatrix(0, b.detailSum.ColIndex(QStringLiteral("Amount"))), QStringLiteral("156"));
        QVERIFY(b.ctx.Changed);
        QCOMPARE(b.ctx.Order->TotalPrice, 1560.0);
        // A line without a bar code takes no packages.
        b.Seed(QStringLiteral("X"), QString(), 1);
        QVERIFY(scan(b, "44444444"));
        QCOMPARE(b.Details().size(), 3);
        // 13 characters: the goods' line, at quantity 0, then its packages.
        QVERIFY(scan(b, "6900000000031"));
        QCOMPARE(b.Lines().size(), 3);
        QCOMPARE(b.Lines().last(), QStringLiteral("C1x0"));
        QVERIFY(scan(b, "55555555"));
        QCOMPARE(b.Lines().last(), QStringLiteral("C1x48"));
    }

    // Scheme 0, stock out: the stored stock-in row names the goods.
    void scheme0Out_data() { dbtest::AddKindRows(); }
    void scheme0Out()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, BarCode, Amount, IOType, CusText1) "
                                    "Values (1, 'RK-1', 'A1', 'A', '690001', 200, 1, 'lot7')")));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode, Amount) Values "
                                    "(1, 'RK-1', 'A1', '690001', '123456789', 96), (2, 'RK-1', 'A1', '690001', '87654321', 48)")));
        Bill b;
        b.ctx.BarCodeMode = 1;
        b.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        b.ctx.Changed = false;
        QVERIFY(scan(b, "12345678901")); // found under its first 9 characters
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("A1x12")});
        QCOMPARE(b.Details(), QStringList{QStringLiteral("12345678901:A1:12")});
        QVERIFY(scan(b, "87654321"));
        QVERIFY(scan(b, "87654321"));
        QCOMPARE(b.Lines(), QStringList{QStringLiteral("A1x60")});
        QVERIFY(scan(b, "99999999")); // no stock-in row: nothing
        QCOMPARE(b.Details().size(), 2);
        QVERIFY(b.ctx.Changed);
    }

    // Scheme 1 on both sides.
    void scheme1_data() { dbtest::AddKindRows(); }
    void scheme1()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(AddGoods());
        SysIni().AnitCodeMode = 1;
        Bill in(21, 1);
        in.ctx.BarCodeMode = 1;
        in.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        QVERIFY(scan(in, "91234567"));
        QVERIFY(scan(in, "81234567"));
        QVERIFY(scan(in, "A1234567")); // a letter first: compared as a character
        QCOMPARE(in.Lines(), QStringList{QStringLiteral("A1x116")});
        QVERIFY(scan(in, "690002")); // another length: a goods bar code, a new line at 0
        QCOMPARE(in.Lines(), (QStringList{QStringLiteral("A1x116"), QStringLiteral("B1x0")}));

        Bill out;
        out.ctx.BarCodeMode = 1;
        out.Seed(QStringLiteral("A1"), QStringLiteral("690001"), 0);
        out.page.SetRow(0);
        out.ctx.Changed = false;
        QVERIFY(scan(out, "81234567"));               // carton, 20 on this side
        QVERIFY(scan(out, "812345670100"));           // a pack of that carton: ignored
        QVERIFY(scan(out, "712345670100"));           // a pack: 12
        QVERIFY(scan(out, "712345670101"));           // a unit of that pack: ignored
        QVERIFY(scan(out, "612345670101"));           // a unit: 1
        QVERIFY(scan(out, "91234567"));               // 48 on this side
        QCOMPARE(out.Lines(), QStringList{QStringLiteral("A1x81")});
        QCOMPARE(out.Details().size(), 4);
        QVERIFY(out.ctx.Changed);
        // The line follows its detail rows: one taken off and scanned again.
        out.detail.RemoveItem(3);
        QVERIFY(scan(out, "612345670101"));
        QCOMPARE(out.Lines(), QStringList{QStringLiteral("A1x81")});
        QVERIFY(scan(out, "690001")); // goods bar codes are not taken on this side
        QCOMPARE(out.Lines(), QStringList{QStringLiteral("A1x81")});
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestAntiCode t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anti_counterfeit_codes.moc"
