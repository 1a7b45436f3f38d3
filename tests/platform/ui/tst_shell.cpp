// The shell service without a main window: the silent shell, the installed
// one and the scopes that switch progress, the hourglass and the
// single-login check on and off again.
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QTest>
#include <stdexcept>

namespace {
// The shell installed now, or null for the silent one.
ui::Shell* Installed()
{
    // InstallShell hands back the shell it replaces, so reading the installed one takes a swap:
    // null goes in, and the pointer that comes out goes straight back. For that moment no shell is
    // installed.
    ui::Shell* now = ui::InstallShell(nullptr);
    ui::InstallShell(now);
    return now;
}
} // namespace

class TstShell : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and data row, so a test that leaves its shell
    // installed shows up here, at the start of the next one.
    void init() { QVERIFY(!Installed()); }

    void silentShellWhenNoneIsInstalled()
    {
        // MainShell gives a reference even when nothing is installed. Its address is kept so that
        // the last check can tell that none of the scopes below put another shell in its place.
        ui::Shell& s = ui::MainShell();
        QCOMPARE(s.OwnerWindow(), nullptr);
        QCOMPARE(s.ActiveWindow(), nullptr);
        QVERIFY(!s.OpenFile());
        // Work that reports progress runs the same without a window.
        {
            ui::ProgressScope progress(QStringLiteral("复制"));
            progress.SetValue(50);
            ui::BusyScope busy;
            ui::LoginTimerPause pause;
        }
        QCOMPARE(&ui::MainShell(), &s);
    }

    void shellScopeRestoresTheOneBefore()
    {
        ui::RecordingShell outer, inner;
        {
            // Each scope installs its shell and puts the one before back when its block ends, so
            // the blocks must nest like the shells: outer, inner, outer, none.
            ui::ShellScope a(&outer);
            QCOMPARE(&ui::MainShell(), static_cast<ui::Shell*>(&outer));
            {
                ui::ShellScope b(&inner);
                QCOMPARE(&ui::MainShell(), static_cast<ui::Shell*>(&inner));
                ui::MainShell().SetStatusText(QStringLiteral("inner"));
            }
            QCOMPARE(&ui::MainShell(), static_cast<ui::Shell*>(&outer));
            ui::MainShell().SetStatusText(QStringLiteral("outer"));
        }
        QVERIFY(!Installed());
        // This text goes to the silent shell. The two lists below hold one entry each, which shows
        // that neither recorder was reached after its scope ended.
        ui::MainShell().SetStatusText(QStringLiteral("nobody"));
        QCOMPARE(inner.calls, QStringList{QStringLiteral("status inner")});
        QCOMPARE(outer.calls, QStringList{QStringLiteral("status outer")});
    }

    void installShellReturnsTheOneBefore()
    {
        ui::RecordingShell a, b;
        QCOMPARE(ui::InstallShell(&a), nullptr);
        QCOMPARE(ui::InstallShell(&b), static_cast<ui::Shell*>(&a));
        // Null goes back in before a and b leave the function; otherwise the installed pointer
        // would outlive the shell it points to.
        QCOMPARE(ui::InstallShell(nullptr), static_cast<ui::Shell*>(&b));
        QVERIFY(!Installed());
    }

    void progressScopeGoesOffOnEveryWayOut()
    {
        ui::RecordingShellScope shell;
        {
            ui::ProgressScope progress(QStringLiteral("开始复制数据"));
            QVERIFY(shell->progressVisible);
            QCOMPARE(shell->statusText, QStringLiteral("开始复制数据"));
            progress.SetValue(40);
        }
        QVERIFY(!shell->progressVisible);
        QCOMPARE(shell->calls, (QStringList{QStringLiteral("progress on 开始复制数据"), QStringLiteral("progress 40"),
                                            QStringLiteral("progress off")}));

        // Drops the three entries of the first half, so the count at the end covers the scope that
        // the exception leaves.
        shell->calls.clear();
        bool caught = false;
        try {
            ui::ProgressScope progress(QStringLiteral("压缩"));
            progress.SetValue(10);
            throw std::runtime_error("disk full");
        } catch (const std::runtime_error&) {
            caught = true;
            QVERIFY(!shell->progressVisible); // off before the handler runs
        }
        QVERIFY(caught);
        // Exactly one: unwinding ends the scope once, and nothing after the handler switches
        // progress off again.
        QCOMPARE(shell->calls.count(QStringLiteral("progress off")), 1);
    }

    void progressOffOnlyOnce()
    {
        ui::RecordingShellScope shell;
        {
            ui::ProgressScope progress(QStringLiteral("导出"));
            progress.Off();
            QVERIFY(!shell->progressVisible);
            progress.Off();
            progress.SetValue(70); // after Off: not shown any more
            // Progress that other work switched on meanwhile stays on.
            ui::MainShell().ProgressOn(QStringLiteral("其他"));
        }
        QVERIFY(shell->progressVisible);
        QCOMPARE(shell->calls, (QStringList{QStringLiteral("progress on 导出"), QStringLiteral("progress off"),
                                            QStringLiteral("progress on 其他")}));
    }

    void loginTimerPauseResumesOnlyWhatItStopped_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("running") << true;
        QTest::newRow("stopped") << false;
    }
    void loginTimerPauseResumesOnlyWhatItStopped()
    {
        QFETCH(bool, running);
        ui::RecordingShellScope shell;
        // In the stopped row the shell still gets both the pause and the resume call, yet the
        // timer must stay off: resuming restores the earlier state instead of starting the timer.
        shell->loginTimerActive = running;
        {
            ui::LoginTimerPause pause;
            QVERIFY(!shell->loginTimerActive);
        }
        QCOMPARE(shell->loginTimerActive, running);
        QCOMPARE(shell->calls, (QStringList{QStringLiteral("timer pause"), QStringLiteral("timer resume")}));
    }

    // An inner pause sees a stopped timer; the timer still comes back when
    // the outer pause ends, not before.
    void loginTimerPausesNest()
    {
        ui::RecordingShellScope shell;
        shell->loginTimerActive = true;
        {
            ui::LoginTimerPause outer;
            {
                ui::LoginTimerPause inner;
            }
            QVERIFY(!shell->loginTimerActive);
        }
        QVERIFY(shell->loginTimerActive);
    }

    void busyScopesNest()
    {
        ui::RecordingShellScope shell;
        {
            ui::BusyScope outer;
            {
                ui::BusyScope inner;
                QCOMPARE(shell->busyDepth, 2);
                // The first Restore takes the depth from 2 to 1. The second one and the destructor
                // at the end of the block must not lower it again, or the outer scope's hourglass
                // would be lost.
                inner.Restore();
                inner.Restore();
                QCOMPARE(shell->busyDepth, 1);
            }
            QCOMPARE(shell->busyDepth, 1);
        }
        QCOMPARE(shell->busyDepth, 0);
        try {
            ui::BusyScope busy;
            throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(shell->busyDepth, 0);
    }
};

// The guiless main creates a QCoreApplication and no window system, so these tests can't create
// widgets.
QTEST_GUILESS_MAIN(TstShell)
#include "tst_shell.moc"
