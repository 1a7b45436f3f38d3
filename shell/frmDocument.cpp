#include "shell/frmDocument.h"
#include "shell/CmdRouter.h"

frmDocument::frmDocument(QWidget* parent) : forms::Form(QStringLiteral("frmDocument"), parent)
{
    SetCaption(QStringLiteral("导航窗口"));
}

frmDocument::~frmDocument() = default;

void frmDocument::Init(int lngPage, int lngHideNav)
{
    mcurPage = lngPage;
    mlngHideNav = lngHideNav;
}

void frmDocument::WinCmdMsg(int iMsgID, const QString& wParam, const QString& lParam)
{
    ::WinCmdMsg(iMsgID, wParam, lParam);
}
