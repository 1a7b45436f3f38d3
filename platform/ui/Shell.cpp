/*
 * Routes shell calls through one installed pointer, with a static do-nothing shell behind it, and
 * implements the nested login-timer pauses, the progress scope and the recording double.
 * MainShell() reads the pointer at each call, so a scope ends on the shell installed when it
 * closes. The recording timer calls log first and then run the base class's counting.
 */
#include "platform/ui/Shell.h"

namespace ui {

namespace {
Shell silent;
Shell* installed = nullptr;
} // namespace

Shell& MainShell() { return installed ? *installed : silent; }

void Shell::PauseLoginTimer()
{
    // Only the outermost pause samples the timer; a nested one would find it stopped already and
    // lose the need to restart it.
    if (m_timerPauses++ == 0)
        m_timerStopped = LoginTimerRunning();
    RunLoginTimer(false);
}

void Shell::ResumeLoginTimer()
{
    // An unmatched resume is ignored, so the count stays at 0 or above.
    if (m_timerPauses == 0 || --m_timerPauses > 0)
        return;
    if (m_timerStopped)
        RunLoginTimer(true);
    m_timerStopped = false;
}

Shell* InstallShell(Shell* shell)
{
    Shell* before = installed;
    installed = shell;
    return before;
}

ProgressScope::ProgressScope(const QString& text) { MainShell().ProgressOn(text); }

ProgressScope::~ProgressScope() { Off(); }

void ProgressScope::SetValue(int value)
{
    if (m_on)
        MainShell().ProgressValue(value);
}

void ProgressScope::Off()
{
    if (!m_on)
        return;
    m_on = false;
    MainShell().ProgressOff();
}

void RecordingShell::SetStatusText(const QString& text)
{
    statusText = text;
    calls << QStringLiteral("status ") + text;
}

void RecordingShell::ProgressOn(const QString& text)
{
    statusText = text;
    progressVisible = true;
    progressValue = 0;
    calls << QStringLiteral("progress on ") + text;
}

void RecordingShell::ProgressValue(int value)
{
    // The kept value is clamped (250 gives 100, -5 gives 0), while the log keeps the number as
    // passed.
    progressValue = value > 99 ? 100 : qMax(0, value);
    calls << QStringLiteral("progress ") + QString::number(value);
}

void RecordingShell::ProgressOff(const QString&)
{
    statusText.clear();
    progressVisible = false;
    calls << QStringLiteral("progress off");
}

void RecordingShell::PauseLoginTimer()
{
    calls << QStringLiteral("timer pause");
    Shell::PauseLoginTimer();
}

void RecordingShell::ResumeLoginTimer()
{
    calls << QStringLiteral("timer resume");
    Shell::ResumeLoginTimer();
}

} // namespace ui
