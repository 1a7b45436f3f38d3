#pragma once
// The splash window that stands on the screen while the program initialises:
// the title, the version ("版本：1.0.0"), the company and "系统正在初始化，
// 请稍候...". The start sequence shows it without waiting and closes it once
// the main window has loaded; a double click on its picture closes it at once
// (the start goes on). It deletes itself when closed.
#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    QLabel* imgSplash = nullptr;  // the picture: the whole face of the window
    QLabel* lblTilte = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblSoftCorp = nullptr;
    QLabel* lblStatus = nullptr;
    QWidget* picSplash = nullptr; // hidden

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
};
