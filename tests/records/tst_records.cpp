// The code-and-name input dialog.
#include "TestSupport.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Registry.h"
#include "core/Settings.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include <QTemporaryDir>
#include <QTest>

class TstRecords : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        rt::reg::SetStoreFile(m_dir.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
    }

    void okTakesTrimmedTexts()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgInputDB dlg;
        dlg.Init(QStringLiteral("新建帐套"), QStringLiteral("velbo1"), QString());
        QCOMPARE(dlg.Modal, 2);
        dlg.Show();
        QCOMPARE(dlg.Caption(), QStringLiteral("新建帐套"));
        QCOMPARE(dlg.txtCode->Text(), QStringLiteral("velbo1"));
        dlg.txtCode->SetText(QStringLiteral("  shop_a "));
        dlg.txtName->SetText(QStringLiteral(" 门店A  "));
        dlg.cmdOK->OperatorClick();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrCode, QStringLiteral("shop_a"));
        QCOMPARE(dlg.mstrName, QStringLiteral("门店A"));
        QVERIFY(!dlg.IsShown());
    }

    void emptyNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void emptyNameIsRefused()
    {
        QFETCH(QString, name);
        ui::ScriptedDialogsScope dialogs;
        dlgInputDB dlg;
        dlg.Init(QStringLiteral("创建项目库"), QStringLiteral("velbo_mgr"), name);
        dlg.Show();
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("名称不能为空!")});
        QVERIFY(dlg.IsShown());
        QCOMPARE(dlg.Modal, 2);
        QCOMPARE(dlg.ActiveControl(), static_cast<forms::Control*>(dlg.txtName));
        // The operator fills it in and goes on.
        dlg.txtName->SetText(QStringLiteral("项目"));
        dlg.cmdOK->OperatorClick();
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrCode, QStringLiteral("velbo_mgr"));
    }

    void cancelAndCloseBoxLeaveModalAtTwo_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelAndCloseBoxLeaveModalAtTwo()
    {
        QFETCH(bool, closeBox);
        ui::ScriptedDialogsScope dialogs;
        QString code = QStringLiteral("a1"), name = QStringLiteral("n");
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            d.txtCode->SetText(QStringLiteral("changed"));
            d.txtName->SetText(QStringLiteral("changed"));
            if (closeBox)
                d.Unload(forms::vbFormControlMenu);
            else
                d.cmdCancel->OperatorClick();
        });
        QVERIFY(!ShowInputDB(QStringLiteral("t"), code, name));
        QCOMPARE(code, QStringLiteral("a1"));
        QCOMPARE(name, QStringLiteral("n"));
    }

    void showInputDbHandsBackTheEntries()
    {
        ui::ScriptedDialogsScope dialogs;
        QString code = QStringLiteral("velbo0"), name;
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            QCOMPARE(d.txtCode->Text(), QStringLiteral("velbo0"));
            d.txtName->SetText(QStringLiteral("总店"));
            d.cmdOK->OperatorClick();
        });
        QVERIFY(ShowInputDB(QStringLiteral("新建帐套"), code, name));
        QCOMPARE(code, QStringLiteral("velbo0"));
        QCOMPARE(name, QStringLiteral("总店"));
    }
};

QTEST_MAIN(TstRecords)
#include "tst_records.moc"
