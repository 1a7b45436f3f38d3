#include "shell/frmMain.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

static frmMain* theMain = nullptr;

frmMain* frmMain::instance()
{
    if (!theMain)
        theMain = new frmMain();
    return theMain;
}

bool frmMain::exists() { return theMain != nullptr; }

void frmMain::destroy()
{
    delete theMain;
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(rt::App().Title);
    resize(1024, 720);
    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setMaximumWidth(240);
    m_progress->setVisible(false);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_progress);
    setCentralWidget(new QWidget(this));
    ui::Ui().SetOwner(this);
}

frmMain::~frmMain()
{
    if (ui::Ui().Owner() == this)
        ui::Ui().SetOwner(nullptr);
    theMain = nullptr;
}

void frmMain::SetProgressOn(const QString& text)
{
    m_status->setText(text);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    rt::DoEvents();
}

void frmMain::SetProgressValue(int value)
{
    m_progress->setValue(value > 99 ? 100 : qMax(0, value));
}

void frmMain::SetProgressOff(const QString&)
{
    m_status->clear();
    m_progress->setVisible(false);
}

QString frmMain::StatusText() const { return m_status->text(); }
int frmMain::ProgressValue() const { return m_progress->value(); }
bool frmMain::ProgressVisible() const { return !m_progress->isHidden(); }
