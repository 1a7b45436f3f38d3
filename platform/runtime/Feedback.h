#pragma once
// What long work tells the one who waits for it, and how it is asked to stop.
//
// Long work (a backup, a restore, an export, a stock rebuild) takes a
// Feedback* (null: nobody watches, nothing can cancel it) and calls
// SetProgress as it goes: a percentage 0..100 where the work knows its size,
// or -1 while it does not. Between its steps it asks IsCanceled(); once that
// is true it stops at the next point where nothing is left half-done,
// undoes what it began and reports the cancel as its failure (a failure
// without a reason: the operator asked for it).
//
// Every member is safe to call from any thread: the work runs on a worker
// thread, the window polls the values on its own.
#include <QMutex>
#include <QString>
#include <atomic>

namespace rt {

class Feedback {
public:
    virtual ~Feedback() = default;

    // The work's side.
    void SetProgress(int percent) { m_progress.store(percent < -1 ? -1 : (percent > 100 ? 100 : percent)); }
    // Progress as done of total (total 0 or less: not known).
    void SetProgress(qint64 done, qint64 total) { SetProgress(total > 0 ? int(done * 100 / total) : -1); }
    void SetStep(const QString& text)
    {
        QMutexLocker lock(&m_mutex);
        m_step = text;
    }
    bool IsCanceled() const { return m_canceled.load(); }

    // The watcher's side.
    void Cancel() { m_canceled.store(true); }
    int Progress() const { return m_progress.load(); }
    QString Step() const
    {
        QMutexLocker lock(&m_mutex);
        return m_step;
    }

private:
    std::atomic<int> m_progress{-1};
    std::atomic<bool> m_canceled{false};
    mutable QMutex m_mutex;
    QString m_step;
};

} // namespace rt
