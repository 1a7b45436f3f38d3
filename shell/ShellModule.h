#pragma once
// The main window's own part of the registry: the options dialog dlgSysSet
// as the options window (one shared, modeless).
#include "core/Module.h"

class ShellModule : public Module {
public:
    QString Name() const override { return QStringLiteral("shell"); }
    void Install(Services& services) override;
};
