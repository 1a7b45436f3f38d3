#pragma once
// The main window: owner of every modal dialog, with the status line and
// progress bar that long operations drive.
#include <QMainWindow>

class QLabel;
class QProgressBar;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The one main window, created on first use.
    static frmMain* instance();
    static bool exists();
    static void destroy();

    void SetProgressOn(const QString& text);
    void SetProgressValue(int value);
    void SetProgressOff(const QString& text = {});

    QString StatusText() const;
    int ProgressValue() const;
    bool ProgressVisible() const;

private:
    frmMain();
    ~frmMain() override;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};
