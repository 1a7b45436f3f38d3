// The price dialog: what each box shows (with its rounding), each typed value
// applied through the goods line's own price rules when its box is left, OK
// handing the changed copy back and Cancel leaving the caller's line as it was.
#include "bills/forms/dlgPrice.h"
#include "core/SysParm.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QTest>

namespace {

struct Start {
    double origin = 0, agio = 1, cess = 0, amount = 1;
};

clsMtl Line(const Start& s)
{
    clsMtl m;
    m.Name = QStringLiteral("矿泉水");
    m.Unit = QStringLiteral("瓶");
    m.SetAmount(s.amount);
    m.Cess = s.cess;
    m.SetOriginPrice(s.origin);
    m.SetAgio(s.agio);
    return m;
}

forms::TextBox* Box(dlgPrice& d, const QString& name)
{
    for (forms::TextBox* b : {d.txtOriginPrice, d.txtAgio, d.txtCJPrice, d.txtPrice})
        if (b->Name() == name)
            return b;
    return nullptr;
}

} // namespace

class TestPrice : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>();
        ParmSet().MoneyLen = 2;
    }
    void cleanupTestCase() { m_prog.reset(); }

    // One typed value per row: the box, the text, and what every box shows after.
    void typedValues_data()
    {
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("agio");
        QTest::addColumn<double>("cess");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // origin, agio, deal price, price with tax, tax rate, goods amount, tax amount, amount with tax
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("discount 0.9, tax 13") << 100.0 << 1.0 << 13.0 << 1.0 << "txtAgio" << "0.9"
                                              << QStringList{"100", "0.9", "90", "101.7", "13", "90", "11.7", "101.7"};
        QTest::newRow("deal price 80 of 100") << 100.0 << 1.0 << 0.0 << 2.0 << "txtCJPrice" << "80"
                                              << QStringList{"100", "0.8", "80", "80", "0", "160", "0", "160"};
        QTest::newRow("deal price 0") << 100.0 << 0.9 << 0.0 << 1.0 << "txtCJPrice" << "0"
                                      << QStringList{"0", "0.9", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("no origin, half discount") << 0.0 << 0.5 << 0.0 << 1.0 << "txtCJPrice" << "40"
                                                  << QStringList{"80", "0.5", "40", "40", "0", "40", "0", "40"};
        QTest::newRow("discount 0") << 50.0 << 1.0 << 0.0 << 3.0 << "txtAgio" << "0"
                                    << QStringList{"50", "0", "50", "50", "0", "150", "0", "0"};
        QTest::newRow("price 113 with tax 13") << 125.0 << 1.0 << 13.0 << 1.0 << "txtPrice" << "113"
                                               << QStringList{"125", "0.8", "100", "113", "13", "100", "13", "113"};
        QTest::newRow("origin typed as text with unit") << 0.0 << 1.0 << 0.0 << 1.0 << "txtOriginPrice" << "12.50元"
                                                        << QStringList{"12.5", "1", "12.5", "12.5", "0", "12.5", "0", "12.5"};
        QTest::newRow("text that is no number") << 10.0 << 1.0 << 0.0 << 1.0 << "txtOriginPrice" << "abc"
                                                << QStringList{"0", "1", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("tax rate 16.666 shows 16.67") << 10.0 << 1.0 << 16.666 << 1.0 << "txtOriginPrice" << "10"
                                                     << QStringList{"10", "1", "10", "11.6666", "16.67", "10", "1.6666", "11.6666"};
    }
    void typedValues()
    {
        QFETCH(double, origin);
        QFETCH(double, agio);
        QFETCH(double, cess);
        QFETCH(double, amount);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const clsMtl caller = Line({origin, agio, cess, amount});
        dlgPrice d;
        d.Init(caller);
        d.Load();
        QCOMPARE(d.mRet, 2);
        QCOMPARE(d.txtName->Text(), QStringLiteral("矿泉水"));
        QCOMPARE(d.txtUnit->Text(), QStringLiteral("瓶"));
        forms::TextBox* b = Box(d, box);
        QVERIFY(b);
        b->SetText(typed);
        QVERIFY(d.ApplyBox(b));
        const QStringList got = {d.txtOriginPrice->Text(), d.txtAgio->Text(), d.txtCJPrice->Text(),
                                 rt::NumText(rt::Round(rt::Val(d.txtPrice->Text()), 4)),
                                 d.txtCess->Text(),        d.txtHK->Text(),   d.txtSumCess->Text(), d.txtSumP->Text()};
        QCOMPARE(got, shown);
        QCOMPARE(d.mcMtl->Cess, cess); // the stored rate keeps its decimals
        d.Unload();
    }

    // Leaving a box applies it; OK hands the copy back, Cancel discards it.
    void okAndCancel()
    {
        const clsMtl caller = Line({100, 1, 0, 2});
        for (const bool ok : {true, false}) {
            dlgPrice d;
            d.Init(caller);
            d.Show();
            d.txtOriginPrice->SetFocus();
            d.txtOriginPrice->SetText(QStringLiteral("120"));
            QVERIFY(d.SetFocusTo(d.txtAgio));
            QCOMPARE(d.txtCJPrice->Text(), QStringLiteral("120"));
            d.txtAgio->SetText(QStringLiteral("0.5"));
            QVERIFY(d.SetFocusTo(d.txtCJPrice));
            QCOMPARE(d.txtCJPrice->Text(), QStringLiteral("60"));
            (ok ? d.cmdOK : d.cmdCancel)->OperatorClick();
            QVERIFY(!d.IsLoaded());
            QCOMPARE(d.mRet, ok ? 1 : 2);
            QCOMPARE(d.mcMtl->CJPrice(), 60.0);
            // The caller's line is never touched.
            QCOMPARE(caller.CJPrice(), 100.0);
        }
    }

    // Enter on a box just typed confirms with that value: the typed value is not lost.
    void enterConfirmsTypedValue()
    {
        const clsMtl caller = Line({100, 1, 0, 2});
        dlgPrice d;
        d.Init(caller);
        d.Show();
        d.txtAgio->SetFocus();
        d.txtAgio->SetText(QStringLiteral("0.5"));
        d.txtAgio->PressKey(ui::vbKeyReturn);
        QVERIFY(!d.IsLoaded());
        QCOMPARE(d.mRet, 1);
        QCOMPARE(d.mcMtl->Agio(), 0.5);
        QCOMPARE(d.mcMtl->CJPrice(), 50.0);
    }

    // A tax rate of -100 cannot turn a price with tax into a deal price: told, the box keeps the focus.
    void priceWithTaxAtMinus100()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgPrice d;
        d.Init(Line({10, 1, -100, 1}));
        d.Show();
        d.txtPrice->SetFocus();
        d.txtPrice->SetText(QStringLiteral("5"));
        QVERIFY(!d.SetFocusTo(d.txtOriginPrice));
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(d.mcMtl->CJPrice(), 10.0);
        d.Unload();
    }

    // A value beyond the range of numbers typed into a price box: told,
    // naming the box; the box keeps the focus and the line its prices.
    void valueBeyondNumbers_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("deal price") << "txtCJPrice" << "1e400" << "[成交价]的值[1e400]不是有效的数字，请重新输入！";
        QTest::newRow("origin price") << "txtOriginPrice" << "-1e400" << "[原价]的值[-1e400]不是有效的数字，请重新输入！";
        QTest::newRow("price with tax") << "txtPrice" << "9e999" << "[单价]的值[9e999]不是有效的数字，请重新输入！";
        QTest::newRow("discount overflowing") << "txtAgio" << "1e308" << "[折扣]的值[1e308]不是有效的数字，请重新输入！";
    }
    void valueBeyondNumbers()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ui::ScriptedDialogsScope dialogs;
        dlgPrice d;
        d.Init(Line({10, 0.8, 0, 2}));
        d.Show();
        forms::TextBox* b = Box(d, box);
        QVERIFY(b);
        b->SetFocus();
        b->SetText(typed);
        QVERIFY(!d.SetFocusTo(b == d.txtCJPrice ? d.txtOriginPrice : d.txtCJPrice));
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(d.mcMtl->OriginPrice(), 10.0);
        QCOMPARE(d.mcMtl->Agio(), 0.8);
        QCOMPARE(d.mcMtl->CJPrice(), 8.0);
        d.Unload();
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestPrice t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_price_dialog.moc"
