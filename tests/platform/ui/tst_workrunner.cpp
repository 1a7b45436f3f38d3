// The runner of long work: the work on a worker thread and its result (or
// exception) back on the caller's; the test double's cancel at a chosen
// moment; the Qt runner's dialog, whose 取消 stops the work while the
// window's thread goes on answering.
#include "platform/ui/Shell.h"
#include "platform/ui/WorkRunner.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <stdexcept>

namespace {

// Work that reports 0, 10, ... 100 and stops at the first cancel it sees;
// the last progress it reached, or -1 when it stopped before the first.
int countToHundred(rt::Feedback& f)
{
    int reached = -1;
    for (int p = 0; p <= 100; p += 10) {
        if (f.IsCanceled())
            return reached;
        f.SetProgress(p);
        reached = p;
    }
    return reached;
}

// The Qt runner's dialog while it is shown, else null.
QWidget* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmLongWork") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TstWorkRunner : public QObject {
    Q_OBJECT

private slots:
    void plainRunnerWorksOnAnotherThreadAndHandsBackTheResult()
    {
        ui::RecordingShellScope shell;
        QThread* worker = nullptr;
        const QString r = ui::RunLongWork(QStringLiteral("复制"), [&](rt::Feedback& f) {
            worker = QThread::currentThread();
            f.SetProgress(40);
            QThread::msleep(250); // long enough for the caller's poll to see it
            return QStringLiteral("done");
        });
        QCOMPARE(r, QStringLiteral("done"));
        QVERIFY(worker && worker != QThread::currentThread());
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 复制")));
        QVERIFY(shell->calls.contains(QStringLiteral("progress 40")));
        QCOMPARE(shell->calls.last(), QStringLiteral("progress off"));

        // An exception of the work comes out of the call, on the caller's thread.
        bool raised = false;
        try {
            ui::RunLongWork(QStringLiteral("失败"), [](rt::Feedback&) -> int { throw std::runtime_error("broken"); });
        } catch (const std::runtime_error& e) {
            raised = QByteArray(e.what()) == "broken";
        }
        QVERIFY(raised);
        QVERIFY(!shell->progressVisible);
    }

    void scriptedRunnerCancelsAtTheChosenMoment_data()
    {
        QTest::addColumn<int>("cancelAt"); // -1 never, -2 before the start
        QTest::addColumn<int>("reached");
        QTest::addColumn<bool>("canceled");
        QTest::newRow("never") << -1 << 100 << false;
        QTest::newRow("before the start") << -2 << -1 << true;
        QTest::newRow("at the first report") << 0 << 0 << true;
        QTest::newRow("in the middle") << 45 << 50 << true;
        QTest::newRow("at the end") << 100 << 100 << true;
    }

    void scriptedRunnerCancelsAtTheChosenMoment()
    {
        QFETCH(int, cancelAt);
        QFETCH(int, reached);
        QFETCH(bool, canceled);
        ui::ScriptedWorkRunnerScope runner;
        if (cancelAt == -2)
            runner->cancelBeforeStart = true;
        else if (cancelAt >= 0)
            runner->cancelAt = cancelAt;
        QThread* worker = nullptr;
        const int r = ui::RunLongWork(QStringLiteral("数数"), [&](rt::Feedback& f) {
            worker = QThread::currentThread();
            f.SetStep(QStringLiteral("正在数"));
            return countToHundred(f);
        });
        QCOMPARE(r, reached);
        QCOMPARE(runner->canceled, canceled);
        QCOMPARE(runner->titles, QStringList{QStringLiteral("数数")});
        QCOMPARE(worker, QThread::currentThread()); // the double runs it at once, here
        QList<int> expected;
        for (int p = 0; p <= reached; p += 10)
            expected << p;
        QCOMPARE(runner->progress, expected);
        if (reached >= 0)
            QCOMPARE(runner->steps, QStringList{QStringLiteral("正在数")});
    }

    void partsOfTheWorkFitIntoTheWhole()
    {
        ui::ScriptedWorkRunnerScope runner;
        ui::RunLongWork(QStringLiteral("两步"), [](rt::Feedback& f) {
            {
                rt::FeedbackPart first(&f, 0, 40);
                f.SetProgress(50);
                f.SetProgress(100);
            }
            {
                rt::FeedbackPart second(&f, 40, 100);
                rt::FeedbackPart inner(&f, 50, 100); // half of the second part
                f.SetProgress(0);
                f.SetProgress(-1);
                f.SetProgress(100);
            }
            f.SetProgress(100);
            return 0;
        });
        QCOMPARE(runner->progress, (QList<int>{20, 40, 70, -1, 100, 100}));
    }

    void dialogCancelStopsTheWorkWhileTheWindowAnswers()
    {
        QWidget owner;
        owner.resize(400, 300);
        auto* button = new QPushButton(QStringLiteral("别的命令"), &owner);
        int otherClicks = 0;
        connect(button, &QPushButton::clicked, &owner, [&] { ++otherClicks; });
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        ui::RecordingShellScope shell;
        shell->owner = &owner;
        std::unique_ptr<ui::WorkRunner> before = ui::ReplaceWorkRunner(ui::CreateQtWorkRunner());

        // The window's thread: a tick every 20 ms, and the operator, who
        // tries another command before the dialog shows and then clicks 取消
        // once it shows a percentage.
        int ticks = 0, ticksBeforeCancel = 0;
        bool triedOther = false, clickedCancel = false;
        QString shownStep;
        int shownValue = -1;
        QTimer operatorTimer;
        connect(&operatorTimer, &QTimer::timeout, &owner, [&] {
            ++ticks;
            if (!triedOther) {
                triedOther = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QWidget* dialog = shownDialog();
            if (!dialog || clickedCancel)
                return;
            auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("barProgress"));
            if (!bar || bar->value() < 30)
                return;
            shownValue = bar->value();
            shownStep = dialog->findChild<QLabel*>(QStringLiteral("lblStep"))->text();
            ticksBeforeCancel = ticks;
            clickedCancel = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        operatorTimer.start(20);

        QElapsedTimer took;
        took.start();
        const QString r = ui::RunLongWork(QStringLiteral("正在备份"), [](rt::Feedback& f) {
            f.SetStep(QStringLiteral("正在复制页面"));
            for (int i = 0; i < 2000; ++i) { // at most 20 s
                if (f.IsCanceled())
                    return QStringLiteral("canceled");
                f.SetProgress(qMin(i, 99));
                QThread::msleep(10);
            }
            return QStringLiteral("finished");
        });
        operatorTimer.stop();
        ui::ReplaceWorkRunner(std::move(before));

        QCOMPARE(r, QStringLiteral("canceled"));
        QVERIFY(clickedCancel);
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
        // The window's thread ran all along: the ticks went on while the work did.
        QVERIFY2(ticksBeforeCancel >= 10, qPrintable(QString::number(ticksBeforeCancel)));
        QVERIFY(shownValue >= 30);
        QCOMPARE(shownStep, QStringLiteral("正在复制页面"));
        // The command tried while the work ran did not start.
        QVERIFY(triedOther);
        QCOMPARE(otherClicks, 0);
        // The dialog is gone, the shell's progress off again.
        QVERIFY(!shownDialog());
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 正在备份")));
        QVERIFY(!shell->progressVisible);
        // After the work the window takes the operator's clicks again.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(otherClicks, 1);
    }
};

QTEST_MAIN(TstWorkRunner)
#include "tst_workrunner.moc"
