#include "shell/dlgSysSet.h"

dlgSysSet::dlgSysSet(QWidget* parent) : forms::Form(QStringLiteral("dlgSysSet"), parent)
{
    SetCaption(QStringLiteral("系统选项"));
}

dlgSysSet::~dlgSysSet() = default;

void dlgSysSet::Init(const QString& strKey) { mstrSysKey = strKey; }
