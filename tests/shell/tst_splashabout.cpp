// The splash and about windows: title, version and the splash's hint; the
// about window's place kept under its name; a double click ends the splash.
#include "../TestSupport.h"
#include "core/ui/WinPos.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// Checks what the splash and about windows show and how they close. The version rows write numbers
// and a title into the shared record behind rt::App() and then build both windows, which must show
// those values. The other tests cover the about window's stored position, the splash's painted
// face and its deletion on a double click. Since that record outlives each window, it is saved
// before and put back after every test.
class TstSplashAbout : public QObject {
    Q_OBJECT
    rt::AppInfo m_app;

private slots:
    // Qt Test calls init and cleanup around each data row too, and cleanup also runs after a
    // failed check, so one row's version numbers never reach the next.
    void init() { m_app = rt::App(); }
    void cleanup() { rt::App() = m_app; }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.3.15") << 2 << 3 << 15 << QStringLiteral("版本：2.3.15");
        QTest::newRow("1.0.0") << 1 << 0 << 0 << QStringLiteral("版本：1.0.0");
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        rt::App().Major = major;
        rt::App().Minor = minor;
        rt::App().Revision = revision;
        rt::App().Title = QStringLiteral("Velbo销售管理");
        QCOMPARE(AppVersionText(), text);
        {
            frmAbout about;
            about.Show();
            QCOMPARE(about.Caption(), QStringLiteral("关于 Velbo销售管理"));
            // The about label carries a trailing space that the splash label lacks.
            QCOMPARE(about.lblVersion->Caption(), text + QLatin1Char(' '));
            QCOMPARE(about.lblTitle->Caption(), QStringLiteral("Velbo销售管理"));
            QVERIFY(!about.picSoft->Visible());
            QVERIFY(about.picLogo->Visible());
            QCOMPARE(about.cmdClose->Caption(), QStringLiteral("关闭"));
            about.cmdClose->OperatorClick();
            // The window is a local object, so it can still be questioned after the click has
            // unloaded it.
            QVERIFY(!about.IsLoaded());
        }
        QPointer<frmSplash> splash = new frmSplash;
        QCOMPARE(splash->objectName(), QStringLiteral("frmSplash"));
        QCOMPARE(splash->lblTilte->text(), QStringLiteral("Velbo销售管理"));
        QCOMPARE(splash->lblVersion->text(), text);
        QCOMPARE(splash->lblStatus->text(), QStringLiteral("系统正在初始化，请稍候..."));
        QVERIFY(!splash->lblSoftCorp->text().isEmpty());
        splash->show();
        // Checked after show(), because a child of a hidden window reports itself invisible
        // anyway.
        QVERIFY(!splash->picSplash->isVisible());
        delete splash.data();
    }

    // The about window comes back where the operator left it.
    void aboutKeepsItsPlace()
    {
        testsupport::ProgramFolder folder;
        ResetPosStore();
        {
            frmAbout about;
            about.Show();
            about.Move(1500, 1200);
            about.cmdClose->OperatorClick();
        }
        // A second object, so 1500 and 1200 can only come from what the first window stored on
        // closing.
        frmAbout again;
        again.Show();
        QCOMPARE(again.Left(), 1500);
        QCOMPARE(again.Top(), 1200);
        again.Unload();
        ResetPosStore();
    }

    // The splash's face is the dark panel with its texts in white, drawn
    // without a style sheet.
    void splashFaceIsTheDarkPanel()
    {
        frmSplash splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const QImage face = splash.grab().toImage();
        QCOMPARE(face.pixelColor(3, 3), QColor(0x1f, 0x4e, 0x79));
        QCOMPARE(splash.lblStatus->palette().color(splash.lblStatus->foregroundRole()), QColor(Qt::white));
        QVERIFY(splash.styleSheet().isEmpty() && splash.imgSplash->styleSheet().isEmpty());
    }

    void doubleClickClosesTheSplash()
    {
        // Created on the heap because closing deletes it; the QPointer turns null when that
        // happens.
        QPointer<frmSplash> splash = new frmSplash;
        splash->show();
        QTest::mouseDClick(splash->imgSplash, Qt::LeftButton);
        // No event loop runs here, so the pending deferred deletion has to be delivered by hand
        // before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!splash); // closed and deleted
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstSplashAbout t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_splashabout.moc"
