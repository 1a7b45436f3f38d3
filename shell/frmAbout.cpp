#include "shell/frmAbout.h"

frmAbout::frmAbout(QWidget* parent) : forms::Form(QStringLiteral("frmAbout"), parent)
{
    SetCaption(QStringLiteral("关于"));
}

frmAbout::~frmAbout() = default;
