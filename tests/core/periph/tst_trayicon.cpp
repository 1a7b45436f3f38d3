#include "core/ui/TrayIcon.h"
#include <QApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// A notification area that records the calls and fails when told to.
class FakeShell : public NotifyShell {
public:
    struct Call {
        int command;
        int flags;
        QString tip;
        int message;
        qint64 iconKey;
    };
    QList<Call> calls;
    int icons = 0;     // icons now in the area
    int failWith = 0;  // non-zero: the next calls fail with this code

    bool ShellNotifyIcon(int dwMessage, const NotifyIconData& d) override
    {
        calls.append({dwMessage, d.uFlags, d.szTip, d.uCallbackMessage, d.hIcon.cacheKey()});
        if (failWith) {
            m_last = failWith;
            return false;
        }
        if (dwMessage == NIM_ADD)
            ++icons;
        else if (dwMessage == NIM_DELETE)
            --icons;
        m_last = 0;
        return true;
    }
    int GetLastError() const override { return m_last; }

private:
    int m_last = 0;
};

QIcon coloured(Qt::GlobalColor c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return QIcon(pm);
}

} // namespace

class TstTrayIcon : public QObject {
    Q_OBJECT

private slots:
    void initializeFillsRecord()
    {
        FakeShell shell;
        QObject owner;
        CSystrayIcon icon(&shell);
        QVERIFY(!icon.Visible());
        icon.Initialize(&owner, coloured(Qt::red), QStringLiteral("销售管理"), 0x401);
        QCOMPARE(icon.Data().cbSize, 88);
        QCOMPARE(icon.Data().uID, 1);
        QCOMPARE(icon.Data().uFlags, 7);
        QCOMPARE(icon.Data().hWnd.data(), &owner);
        QCOMPARE(icon.CallbackMessage(), 0x401);
        QCOMPARE(icon.TipText(), QStringLiteral("销售管理"));
        QVERIFY(!icon.Visible());
        QVERIFY(shell.calls.isEmpty()); // shows nothing
    }

    void showAndHideOnlyOnce()
    {
        FakeShell shell;
        CSystrayIcon icon(&shell);
        QSignalSpy errors(&icon, &CSystrayIcon::NIError);
        icon.Initialize(nullptr, coloured(Qt::red), QStringLiteral("tip"), 1);
        QVERIFY(!icon.HideIcon()); // hidden: nothing to remove
        QVERIFY(!icon.Update());
        QVERIFY(icon.ShowIcon());
        QVERIFY(!icon.ShowIcon());
        QCOMPARE(shell.icons, 1);
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].command, int(NotifyShell::NIM_ADD));
        QCOMPARE(shell.calls[0].flags, 7);
        QVERIFY(icon.Visible());
        icon.SetVisible(false);
        QVERIFY(!icon.Visible());
        QCOMPARE(shell.icons, 0);
        QVERIFY(!icon.HideIcon());
        QCOMPARE(shell.calls.size(), 2);
        QCOMPARE(errors.count(), 0);
    }

    void failedCallsRaiseEventAndKeepState()
    {
        FakeShell shell;
        CSystrayIcon icon(&shell);
        QSignalSpy errors(&icon, &CSystrayIcon::NIError);
        icon.Initialize(nullptr, coloured(Qt::red), QStringLiteral("tip"), 1);
        shell.failWith = 1460;
        QVERIFY(!icon.ShowIcon());
        QVERIFY(!icon.Visible());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toInt(), 1460);

        shell.failWith = 0;
        QVERIFY(icon.ShowIcon());
        shell.failWith = 5;
        QVERIFY(!icon.Update());
        QVERIFY(!icon.HideIcon());
        QVERIFY(icon.Visible()); // a failed removal leaves it shown
        QCOMPARE(errors.count(), 3);
        QCOMPARE(errors.at(2).at(0).toInt(), 5);
        shell.failWith = 0;
    }

    void tipIsCut_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short") << "abc" << "abc";
        QTest::newRow("long") << QString(100, QLatin1Char('x')) << QString(63, QLatin1Char('x'));
        QTest::newRow("chinese") << QString(70, QChar(0x9500)) << QString(63, QChar(0x9500));
        QTest::newRow("empty") << "" << "";
    }
    void tipIsCut()
    {
        QFETCH(QString, tip);
        QFETCH(QString, kept);
        FakeShell shell;
        CSystrayIcon icon(&shell);
        icon.Initialize(nullptr, QIcon(), tip, 1);
        QCOMPARE(icon.TipText(), kept);
        icon.SetTipText(QStringLiteral("zz"));
        icon.SetTipText(tip);
        QCOMPARE(icon.TipText(), kept);
    }

    void fieldChangeUpdatesShownIcon_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("flag");
        QTest::newRow("icon") << 0 << int(NIF_ICON);
        QTest::newRow("tip") << 1 << int(NIF_TIP);
        QTest::newRow("message") << 2 << int(NIF_MESSAGE);
    }
    void fieldChangeUpdatesShownIcon()
    {
        QFETCH(int, field);
        QFETCH(int, flag);
        FakeShell shell;
        CSystrayIcon icon(&shell);
        icon.Initialize(nullptr, coloured(Qt::red), QStringLiteral("tip"), 1);
        const QIcon blue = coloured(Qt::blue);
        auto change = [&] {
            if (field == 0)
                icon.SetIconHandle(blue);
            else if (field == 1)
                icon.SetTipText(QStringLiteral("新提示"));
            else
                icon.SetCallbackMessage(0x500);
        };

        // Hidden: nothing is sent; the new value goes out with the next add.
        change();
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(icon.ShowIcon());
        QCOMPARE(shell.calls.size(), 1);

        // Shown: one modify call carrying only that field's flag.
        icon.SetIconHandle(coloured(Qt::green));
        icon.SetTipText(QStringLiteral("old"));
        icon.SetCallbackMessage(1);
        shell.calls.clear();
        change();
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].command, int(NotifyShell::NIM_MODIFY));
        QCOMPARE(shell.calls[0].flags, flag);
        QCOMPARE(icon.Data().uFlags, 7);
        if (field == 0)
            QCOMPARE(shell.calls[0].iconKey, blue.cacheKey());
        else if (field == 1)
            QCOMPARE(shell.calls[0].tip, QStringLiteral("新提示"));
        else
            QCOMPARE(shell.calls[0].message, 0x500);

        // Without update-on-change the change waits for Update.
        icon.SetUpdateOnChange(false);
        shell.calls.clear();
        icon.SetIconHandle(coloured(Qt::yellow));
        icon.SetTipText(QStringLiteral("later"));
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(icon.Update());
        QCOMPARE(shell.calls.size(), 1);
        QCOMPARE(shell.calls[0].flags, 7);
        QCOMPARE(shell.calls[0].tip, QStringLiteral("later"));
    }

    void destructorRemovesShownIcon()
    {
        FakeShell shell;
        {
            CSystrayIcon icon(&shell);
            icon.Initialize(nullptr, coloured(Qt::red), QStringLiteral("tip"), 1);
            QVERIFY(icon.ShowIcon());
            QCOMPARE(shell.icons, 1);
        }
        QCOMPARE(shell.icons, 0);
        QCOMPARE(shell.calls.last().command, int(NotifyShell::NIM_DELETE));
        {
            CSystrayIcon hidden(&shell);
            hidden.Initialize(nullptr, QIcon(), QString(), 1);
        }
        QCOMPARE(shell.calls.size(), 2); // a hidden icon is not removed again
    }

    void desktopTray()
    {
        // The desktop's tray: without one (headless) the add fails with its code.
        QObject owner;
        CSystrayIcon icon;
        QSignalSpy errors(&icon, &CSystrayIcon::NIError);
        icon.Initialize(&owner, coloured(Qt::red), QStringLiteral("tip"), 0x401);
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            QVERIFY(icon.ShowIcon());
            icon.SetTipText(QStringLiteral("changed"));
            QCOMPARE(errors.count(), 0);
            QVERIFY(icon.HideIcon());
        } else {
            QVERIFY(!icon.ShowIcon());
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.at(0).at(0).toInt(), int(NotifyShell::errNoTray));
            QVERIFY(!icon.Visible());
            QVERIFY(!icon.HideIcon());
        }
        // Calls on an icon that the desktop's tray does not hold fail with a code.
        NotifyIconData d;
        d.uID = 99;
        QVERIFY(!DesktopNotifyShell().ShellNotifyIcon(NotifyShell::NIM_MODIFY, d));
        QCOMPARE(DesktopNotifyShell().GetLastError(), int(NotifyShell::errNoIcon));
        QVERIFY(TrayCallbackEvent::eventType() >= QEvent::User);
    }
};

QTEST_MAIN(TstTrayIcon)
#include "tst_trayicon.moc"
