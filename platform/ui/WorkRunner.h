#pragma once
// Long work (a backup, a restore, a stock rebuild, a large export) run on a
// worker thread while the window's thread keeps its event loop: the windows
// repaint and answer, the work's progress and step text are shown, and the
// operator may ask it to stop. The call returns on the window's thread once
// the work has ended, with what the work returned; an exception the work
// raised is raised again there.
//
// The work gets the rt::Feedback it reports to and asks for a cancel. It
// runs on another thread than the caller's: a db::Connection is not safe
// across threads, so the work either opens the connections it uses itself
// (with the settings of the caller's, read before the call) or touches only
// files. It must not use windows, the shell or the dialogs.
//
// The program installs the Qt runner (a progress dialog over the main
// window with a 取消 button, and the shell's progress bar); until one is
// installed a runner without a window stands in (the worker thread and the
// shell's progress, nothing to cancel with). Tests install a
// ScriptedWorkRunner, which runs the work at once on the calling thread and
// cancels it at a chosen moment.
#include "platform/runtime/Feedback.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace ui {

class WorkRunner {
public:
    virtual ~WorkRunner() = default;
    // Runs work with feedback (which it reports to) and returns when it has
    // ended. title names the work for the operator.
    virtual void Run(const QString& title, rt::Feedback& feedback, const std::function<void(rt::Feedback&)>& work) = 0;
};

// The installed runner (the one without a window while none is installed).
WorkRunner& Runner();
// Installs a runner and hands back the one installed before (may be null);
// nullptr puts back the one without a window.
std::unique_ptr<WorkRunner> ReplaceWorkRunner(std::unique_ptr<WorkRunner> runner);
inline void InstallWorkRunner(std::unique_ptr<WorkRunner> runner) { ReplaceWorkRunner(std::move(runner)); }

// The Qt runner (target velbo_ui): the progress dialog "frmLongWork" over
// the shell's owner window, a percentage where the work tells one (a moving
// bar while it does not), the step text, and the button "cmdCancel" (取消),
// which asks the work to stop; Esc and the close box ask the same. The
// dialog shows after a moment (quick work shows none); until then the
// operator's input to the windows waits. While it runs the shell's progress
// bar and status line show the same.
std::unique_ptr<WorkRunner> CreateQtWorkRunner();

// Runs work (a callable taking rt::Feedback&) through the installed runner
// and returns what it returned; the one call for long work:
//
//     const Result r = ui::RunLongWork(QStringLiteral("正在备份"), [&](rt::Feedback& f) { return Backup(file, &f); });
//
// The result type must be default-constructible (Result, QString, bool).
template <typename Work>
auto RunLongWork(const QString& title, Work&& work) -> std::invoke_result_t<Work&, rt::Feedback&>
{
    using R = std::invoke_result_t<Work&, rt::Feedback&>;
    rt::Feedback feedback;
    std::exception_ptr raised;
    if constexpr (std::is_void_v<R>) {
        Runner().Run(title, feedback, [&](rt::Feedback& f) {
            try {
                work(f);
            } catch (...) {
                raised = std::current_exception();
            }
        });
        if (raised) std::rethrow_exception(raised);
    } else {
        std::optional<R> result;
        Runner().Run(title, feedback, [&](rt::Feedback& f) {
            try {
                result.emplace(work(f));
            } catch (...) {
                raised = std::current_exception();
            }
        });
        if (raised) std::rethrow_exception(raised);
        return result ? std::move(*result) : R{};
    }
}

// Test double: runs the work at once on the calling thread with a feedback
// of its own, and records what it saw. With cancelAt set the feedback is
// cancelled as soon as the work reports a progress of at least that value
// (0: at its first report); cancelBeforeStart cancels it before the work
// begins.
class ScriptedWorkRunner : public WorkRunner {
public:
    void Run(const QString& title, rt::Feedback& feedback, const std::function<void(rt::Feedback&)>& work) override;

    std::optional<int> cancelAt;
    bool cancelBeforeStart = false;

    QStringList titles;    // of every work run, in order
    QList<int> progress;   // every progress report of the works run, in order
    QStringList steps;     // the step texts the works set, each once when it changed
    bool canceled = false; // the last work's feedback was cancelled
};

// Installs a ScriptedWorkRunner for the life of the object; the runner
// installed before comes back afterwards.
class ScriptedWorkRunnerScope {
public:
    ScriptedWorkRunnerScope();
    ~ScriptedWorkRunnerScope();
    ScriptedWorkRunnerScope(const ScriptedWorkRunnerScope&) = delete;
    ScriptedWorkRunnerScope& operator=(const ScriptedWorkRunnerScope&) = delete;
    ScriptedWorkRunner& operator*() { return *m_runner; }
    ScriptedWorkRunner* operator->() { return m_runner; }

private:
    ScriptedWorkRunner* m_runner;
    std::unique_ptr<WorkRunner> m_previous;
};

} // namespace ui
