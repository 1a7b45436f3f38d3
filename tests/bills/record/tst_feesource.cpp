// A money bill's fee lines settle the source bill their row names as
// written: a source changed in the grid after the load is the one brought up
// to date, and the one it named before gets its amount back.
#include "bills/record/BillTxn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/clsFee.h"
#include "platform/ui/Shell.h"
#include "StoredLinesSupport.h"

#include <QCoreApplication>

using namespace linestest;

class TestFeeSource : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    static double paid(db::Connection& c, const QString& code)
    {
        return num(c, QStringLiteral("Select YSFMoney From JXC_IOCK Where Code=?"), {code});
    }

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        m_shell.reset();
    }

    void sourceAsWrittenIsSettled_data() { dbtest::AddKindRows(); }
    void sourceAsWrittenIsSettled()
    {
        LINES_OPEN_SET(c);
        for (const auto& [code, id] : {std::pair{QStringLiteral("CR1"), 1L}, std::pair{QStringLiteral("CR2"), 2L}}) {
            auto r = order(31, code, id);
            r->TotalPrice = 100;
            QVERIFY(head(*c, *r));
        }
        auto fk = order(71, QStringLiteral("FK1"), 3, -1, QString());
        QVERIFY(head(*c, *fk));

        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedCols(1);
        g.SetRows(2);
        g.SetFixedRows(1);
        g.SetColKey(1, QStringLiteral("RelBillCode"));
        g.SetColKey(2, QStringLiteral("BCSFMoney"));
        g.SetColKey(3, QStringLiteral("Remark"));
        auto fee = std::make_shared<clsFee>();
        fee->RelBillCode = QStringLiteral("CR1");
        fee->RelOrderType = 31;
        g.SetRowObject<clsFee>(1, fee);
        g.SetTextMatrix(1, 1, QStringLiteral("CR1"));
        g.SetTextMatrix(1, 2, QStringLiteral("30"));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, fk->Code, g, 71, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(paid(*c, QStringLiteral("CR1")), 30.0);

        // The row now names the other receipt: that one is paid, the first no more.
        g.SetTextMatrix(1, 1, QStringLiteral("CR2"));
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, fk->Code, g, 71, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(num(*c, QStringLiteral("Select Count(*) From JXC_SFDetail Where BillCode='FK1' And RelBillCode='CR2'")), 1.0);
        QCOMPARE(paid(*c, QStringLiteral("CR2")), 30.0);
        QCOMPARE(paid(*c, QStringLiteral("CR1")), 0.0);

        // The source cleared: nothing is paid on either.
        g.SetTextMatrix(1, 1, QString());
        LINES_OK(RunBillTransaction(*c, [&] { return SaveFee(*c, fk->Code, g, 71, QStringLiteral("JXC_SFDetail")); }));
        QCOMPARE(paid(*c, QStringLiteral("CR2")), 0.0);
        QCOMPARE(paid(*c, QStringLiteral("CR1")), 0.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestFeeSource t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_feesource.moc"
