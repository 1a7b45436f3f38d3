/*
 * Creates the controls and their fixed layout in the constructor, and leaves the texts that depend
 * on the running program to Form_Load. The load handler restores the window position first and
 * then composes the caption from the program title, while AppVersionText supplies the version
 * line. Exceptions from restoring or saving the position are swallowed and the runtime error
 * cleared, so a failed store does not stop the window from opening or closing.
 */
#include "shell/frmAbout.h"
#include "core/ui/WinPos.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/IconTheme.h"
#include "platform/forms/Intrinsics.h"

QString AppVersionText()
{
    const rt::AppInfo& a = rt::App();
    return QStringLiteral("版本：") + QString::number(a.Major) + QLatin1Char('.') + QString::number(a.Minor) + QLatin1Char('.') +
           QString::number(a.Revision);
}

frmAbout::frmAbout(QWidget* parent) : forms::Form(QStringLiteral("frmAbout"), parent)
{
    SetCaption(QStringLiteral("关于"));
    Move(0, 0, 5400, 2700);
    picLogo = Create<forms::PictureBox>(QStringLiteral("picLogo"));
    picLogo->Move(240, 300, 720, 720);
    // Takes the same rectangle as picLogo, so the two would cover each other; Form_Load hides this
    // one and shows the other.
    picSoft = Create<forms::PictureBox>(QStringLiteral("picSoft"));
    picSoft->Move(240, 300, 720, 720);
    lblTitle = Create<forms::Label>(QStringLiteral("lblTitle"));
    lblTitle->Move(1200, 300, 3900, 360);
    lblVersion = Create<forms::Label>(QStringLiteral("lblVersion"));
    lblVersion->Move(1200, 780, 3900, 300);
    lblSoftCorp = Create<forms::Label>(QStringLiteral("lblSoftCorp"));
    lblSoftCorp->Move(1200, 1200, 3900, 300);
    lblSoftCorp->SetCaption(QStringLiteral("Pelvarin 版权所有"));
    cmdClose = Create<forms::CommandButton>(QStringLiteral("cmdClose"));
    cmdClose->SetCaption(QStringLiteral("关闭"));
    cmdClose->SetCancel(true);
    cmdClose->SetDefault(true);
    cmdClose->Move(3900, 1860, 1200, 420);
    connect(this, &forms::Form::LoadEvent, this, &frmAbout::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, [this](int&) {
        try { SaveFormPos(this); } catch (...) { rt::Err().Clear(); }
    });
    connect(cmdClose, &forms::Control::Click, this, [this] { Unload(); });
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load()
{
    // Resets the caption before anything is appended, so a second load does not start from a
    // caption that already ends in the program title.
    SetCaption(QStringLiteral("关于"));
    picSoft->SetVisible(false);
    const QIcon logo = ui::ThemeIcon(QStringLiteral("help-about"));
    // A theme without this icon yields a null QIcon, and the picture box is then left without a
    // new picture.
    if (!logo.isNull())
        picLogo->SetPicture(logo.pixmap(48, 48).toImage());
    picLogo->SetVisible(true);
    // The captions of the interface language first, then the program's name
    // and version, which no language changes.
    try { LoadFormPos(this); } catch (...) { rt::Err().Clear(); }
    SetCaption(Caption() + QLatin1Char(' ') + rt::App().Title);
    lblTitle->SetCaption(rt::App().Title);
    lblVersion->SetCaption(AppVersionText() + QLatin1Char(' '));
}
