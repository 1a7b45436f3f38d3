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
    // Inside a FeedbackPart the percentage is of that part (see below).
    void SetProgress(int percent)
    {
        int p = percent < -1 ? -1 : (percent > 100 ? 100 : percent);
        if (p >= 0) p = m_partFrom + (m_partTo - m_partFrom) * p / 100;
        m_progress.store(p);
        Reported(p);
    }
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

protected:
    // Called on the work's thread after each progress report, with the
    // value kept (a test double cancels here at a chosen moment).
    virtual void Reported(int percent) { (void)percent; }

private:
    friend class FeedbackPart;
    int m_partFrom = 0, m_partTo = 100; // the work's side only
    std::atomic<int> m_progress{-1};
    std::atomic<bool> m_canceled{false};
    mutable QMutex m_mutex;
    QString m_step;
};

// A part of long work: while it lives, the percentages the work reports
// are of the share from..to (percent of the whole, or of the part around
// it), so that a step that reports 0..100 of its own fits into the work
// that runs it. A null feedback is allowed (nothing happens).
class FeedbackPart {
public:
    FeedbackPart(Feedback* feedback, int from, int to) : m_feedback(feedback)
    {
        if (!m_feedback) return;
        m_from = m_feedback->m_partFrom;
        m_to = m_feedback->m_partTo;
        const int span = m_to - m_from;
        m_feedback->m_partFrom = m_from + span * from / 100;
        m_feedback->m_partTo = m_from + span * to / 100;
    }
    ~FeedbackPart()
    {
        if (!m_feedback) return;
        m_feedback->m_partFrom = m_from;
        m_feedback->m_partTo = m_to;
    }
    FeedbackPart(const FeedbackPart&) = delete;
    FeedbackPart& operator=(const FeedbackPart&) = delete;

private:
    Feedback* m_feedback;
    int m_from = 0, m_to = 100;
};

} // namespace rt
