#pragma once
// The bills' module: the bill form dlgOrder as the bill window of the
// registry (a new one for every bill), the bill finder dlgFindOrder (one for
// the run) for the command router and for the bill form's related-bill bar,
// and the opener of the bill engine, through which the bills that a command
// generates open in a bill form.
#include "core/Module.h"

class BillsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("bills"); }
    void Install(Services& services) override;
};
