/*
 * Keeps the installed runner and supplies two: a windowless one that runs work on a QThread while
 * the caller waits in a local event loop, and a scripted one that calls the work directly. Both
 * return only after the work has ended, which lets the work refer to the caller's locals. Runner()
 * falls back to the static windowless one while none is installed.
 */
#include "platform/ui/WorkRunner.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace ui {

namespace {

// Without a window: the work on a worker thread, the caller's thread in an
// event loop meanwhile, the progress in the shell.
class PlainRunner : public WorkRunner {
public:
    void Run(const QString& title, rt::Feedback& feedback, const std::function<void(rt::Feedback&)>& work) override
    {
        // The event loop and timer need an application object; without one the work runs directly
        // on the caller's thread and no progress is shown.
        if (!QCoreApplication::instance()) {
            work(feedback);
            return;
        }
        ProgressScope progress(title);
        QEventLoop loop;
        QThread* worker = QThread::create([&] { work(feedback); });
        // The loop lives on the calling thread, so quit arrives there as a queued event; a worker
        // that ends before exec() starts still ends the loop.
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer poll;
        int shown = -2;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            const int p = feedback.Progress();
            if (p != shown && p >= 0)
                progress.SetValue(p);
            shown = p;
        });
        poll.start(100);
        worker->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker->wait();
        delete worker;
    }
};

PlainRunner plain;
std::unique_ptr<WorkRunner> installed;

// The double's feedback: it records the reports and cancels at the moment asked.
class WatchedFeedback : public rt::Feedback {
public:
    explicit WatchedFeedback(ScriptedWorkRunner& runner) : m_runner(runner) {}

protected:
    void Reported(int percent) override
    {
        m_runner.progress << percent;
        const QString step = Step();
        if (!step.isEmpty() && (m_runner.steps.isEmpty() || m_runner.steps.last() != step))
            m_runner.steps << step;
        // With cancelAt 50, reports of 20 and 50 cancel at the second; the work itself goes on
        // until it asks.
        if (m_runner.cancelAt && percent >= *m_runner.cancelAt)
            Cancel();
    }

private:
    ScriptedWorkRunner& m_runner;
};

} // namespace

WorkRunner& Runner() { return installed ? *installed : static_cast<WorkRunner&>(plain); }

std::unique_ptr<WorkRunner> ReplaceWorkRunner(std::unique_ptr<WorkRunner> runner)
{
    std::unique_ptr<WorkRunner> before = std::move(installed);
    installed = std::move(runner);
    return before;
}

void ScriptedWorkRunner::Run(const QString& title, rt::Feedback&, const std::function<void(rt::Feedback&)>& work)
{
    titles << title;
    WatchedFeedback feedback(*this);
    if (cancelBeforeStart)
        feedback.Cancel();
    work(feedback);
    canceled = feedback.IsCanceled();
}

ScriptedWorkRunnerScope::ScriptedWorkRunnerScope()
{
    auto runner = std::make_unique<ScriptedWorkRunner>();
    // Taken before the move; the installed slot owns the runner from then on.
    m_runner = runner.get();
    m_previous = ReplaceWorkRunner(std::move(runner));
}

ScriptedWorkRunnerScope::~ScriptedWorkRunnerScope() { ReplaceWorkRunner(std::move(m_previous)); }

} // namespace ui
