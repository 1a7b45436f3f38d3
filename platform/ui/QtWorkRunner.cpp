#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WorkRunner.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

// How long quick work runs before the dialog shows.
constexpr int kShowAfterMs = 300;
// How often the window's thread reads the work's feedback.
constexpr int kPollMs = 50;

// The progress dialog: the step, the bar, 取消. A cancel (the button, Esc,
// the close box) only asks the work to stop; the dialog goes when the work
// has ended.
class WorkDialog : public QDialog {
public:
    WorkDialog(const QString& title, rt::Feedback& feedback, QWidget* owner) : QDialog(owner), m_feedback(feedback)
    {
        setObjectName(QStringLiteral("frmLongWork"));
        setWindowTitle(DialogCaption(QString()));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        m_step = new QLabel(title, this);
        m_step->setObjectName(QStringLiteral("lblStep"));
        m_step->setMinimumWidth(360);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("barProgress"));
        m_bar->setRange(0, 0);
        m_cancel = new QPushButton(QStringLiteral("取消"), this);
        m_cancel->setObjectName(QStringLiteral("cmdCancel"));
        m_cancel->setAutoDefault(false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_cancel);
        auto* box = new QVBoxLayout(this);
        box->addWidget(m_step);
        box->addWidget(m_bar);
        box->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, &WorkDialog::askCancel);
        m_title = title;
    }

    // Shows what the feedback holds now.
    void refresh()
    {
        const int p = m_feedback.Progress();
        if (p < 0) {
            if (m_bar->maximum() != 0) m_bar->setRange(0, 0);
        } else {
            if (m_bar->maximum() != 100) m_bar->setRange(0, 100);
            m_bar->setValue(p);
        }
        if (m_feedback.IsCanceled()) {
            m_step->setText(QStringLiteral("正在取消……"));
            m_cancel->setEnabled(false);
        } else {
            const QString step = m_feedback.Step();
            m_step->setText(step.isEmpty() ? m_title : step);
        }
    }

    void askCancel()
    {
        m_feedback.Cancel();
        refresh();
    }

    void done(int) override {}          // only the end of the work closes it
    void reject() override { askCancel(); } // Esc
    void finish() { QDialog::done(0); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        askCancel();
    }

private:
    rt::Feedback& m_feedback;
    QString m_title;
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Holds the operator's input to every window but the dialog while the work
// runs, also before the dialog shows (its modality holds it only then):
// nothing starts other work behind the running one, and no window closes.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false; // a window's events reach its widgets, and are held there
        if (m_dialog && (w == m_dialog || m_dialog->isAncestorOf(w))) return false;
        if (e->type() == QEvent::Close) {
            // A window the operator closes stays; pop-ups close as they do.
            if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return false;
            e->ignore();
        }
        return true;
    }

private:
    QPointer<QWidget> m_dialog;
};

class QtWorkRunner : public WorkRunner {
public:
    void Run(const QString& title, rt::Feedback& feedback, const std::function<void(rt::Feedback&)>& work) override
    {
        Shell& shell = MainShell();
        ProgressScope progress(title);
        WorkDialog dialog(title, feedback, shell.OwnerWindow());
        InputHold hold(&dialog);
        QEventLoop loop;
        QThread* worker = QThread::create([&] { work(feedback); });
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer poll;
        int shownProgress = -2;
        QString shownStep;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            dialog.refresh();
            const int p = feedback.Progress();
            if (p != shownProgress && p >= 0) progress.SetValue(p);
            shownProgress = p;
            const QString step = feedback.Step();
            if (step != shownStep && !step.isEmpty()) shell.SetStatusText(step);
            shownStep = step;
        });
        QTimer showLater;
        showLater.setSingleShot(true);
        QObject::connect(&showLater, &QTimer::timeout, &dialog, [&] {
            dialog.refresh();
            dialog.show();
            dialog.raise();
            dialog.activateWindow();
        });
        poll.start(kPollMs);
        showLater.start(kShowAfterMs);
        worker->start();
        loop.exec();
        worker->wait();
        delete worker;
        poll.stop();
        showLater.stop();
        dialog.finish();
    }
};

} // namespace

std::unique_ptr<WorkRunner> CreateQtWorkRunner() { return std::make_unique<QtWorkRunner>(); }

} // namespace ui
