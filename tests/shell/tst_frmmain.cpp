#include "shell/frmMain.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QTest>

class TstFrmMain : public QObject {
    Q_OBJECT

private slots:
    void createdOnFirstUseAndOwnsTheDialogs()
    {
        QVERIFY(!frmMain::exists());
        frmMain* m = frmMain::instance();
        QCOMPARE(frmMain::instance(), m);
        QCOMPARE(ui::Ui().Owner(), static_cast<QWidget*>(m));
        frmMain::destroy();
        QVERIFY(!frmMain::exists());
        QCOMPARE(ui::Ui().Owner(), nullptr);
    }

    void progressLine_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("middle") << 42 << 42;
        QTest::newRow("99") << 99 << 99;
        QTest::newRow("above 99") << 100 << 100;
        QTest::newRow("far above") << 250 << 100;
    }
    void progressLine()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        frmMain* m = frmMain::instance();
        m->show();
        m->SetProgressOn(QStringLiteral("开始复制数据"));
        QCOMPARE(m->StatusText(), QStringLiteral("开始复制数据"));
        QCOMPARE(m->ProgressValue(), 0);
        QVERIFY(m->ProgressVisible());
        m->SetProgressValue(value);
        QCOMPARE(m->ProgressValue(), shown);
        m->SetProgressOff(QString());
        QCOMPARE(m->StatusText(), QString());
        QVERIFY(!m->ProgressVisible());
        frmMain::destroy();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstFrmMain t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmmain.moc"
