// Enter in the generated header of the bill form window: a sales issue's
// customer typed by name or picked from the list fills the header, marks the
// bill changed and moves the focus on; a cancelled list keeps the focus.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "grids/PopCodeList.h"
#include "platform/forms/Intrinsics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>

using namespace billtest;

class TestKeysDlgOrder : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    // Types into the header field and presses Enter in it, as its control raises the key.
    static void enter(dlgOrder& f, ControlItem* item, const QString& text)
    {
        item->SetText(text);
        f.SetFocusTo(item->mCtrl);
        int key = 13;
        item->Parent()->RaiseKeyPress(item, key);
        QCOMPARE(key, 13);
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
    }
    void cleanupTestCase()
    {
        SetPopCodeChooser({});
        m_program.Close();
    }

    void customerEnterFillsTheHeader()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.Load();
        ControlItems* items = f.Context().mCtrlItems;
        QVERIFY(items);
        ControlItem* customer = items->GetItem(QStringLiteral("Customer"));
        ControlItem* code = items->GetItem(QStringLiteral("CustomerCode"));
        QVERIFY(customer && code);
        QVERIFY(!f.Context().Changed);

        enter(f, customer, QStringLiteral("北方百货有限公司"));
        QCOMPARE(f.Context().Order->CustomerCode, QStringLiteral("KH002"));
        QCOMPARE(f.Context().Order->Customer, QStringLiteral("北方百货有限公司"));
        QCOMPARE(f.Context().Order->Agio, 1.0);
        QCOMPARE(code->Text(), QStringLiteral("KH002"));
        // The demo customer's own handler, not an emptied field.
        QCOMPARE(items->GetItem(QStringLiteral("EmpMan"))->Text(), QStringLiteral("李明"));
        QVERIFY(f.Context().Changed);
        QVERIFY(f.ActiveControl() != customer->mCtrl.data());

        // Part of a code: the list of matches; the chosen row fills the header.
        QStringList offered;
        SetPopCodeChooser([&](const PopCodeRequest&, const db::RecordsetPtr& rows) {
            int at = -1, i = 0;
            for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext(), ++i) {
                offered << rows->Text(QStringLiteral("Code"));
                if (offered.last() == u"KH003")
                    at = i;
            }
            return at;
        });
        f.Context().Changed = false;
        enter(f, customer, QStringLiteral("KH00"));
        QCOMPARE(offered, (QStringList{QStringLiteral("KH001"), QStringLiteral("KH002"), QStringLiteral("KH003"),
                                       QStringLiteral("KH004")}));
        QCOMPARE(customer->Text(), QStringLiteral("南城便利店"));
        QCOMPARE(code->Text(), QStringLiteral("KH003"));
        QVERIFY(f.Context().Changed);

        // A cancelled list: the text stays, the focus too, the bill is not marked.
        SetPopCodeChooser([](const PopCodeRequest&, const db::RecordsetPtr&) { return -1; });
        f.Context().Changed = false;
        enter(f, customer, QStringLiteral("便利"));
        QCOMPARE(customer->Text(), QStringLiteral("便利"));
        QCOMPARE(f.ActiveControl(), customer->mCtrl.data());
        QVERIFY(!f.Context().Changed);
        QCOMPARE(f.Context().Order->CustomerCode, QStringLiteral("KH003"));
        SetPopCodeChooser({});
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestKeysDlgOrder t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_header_keys_window.moc"
