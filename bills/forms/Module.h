#pragma once
// The bills' module: the bill form dlgOrder as the bill window of the
// registry (a new one for every bill; the bill finder stays a stand-in until
// it is built), and the opener of the bill engine, through which the bills
// that a command generates open in a bill form.
#include "core/Module.h"

class BillsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("bills"); }
    void Install(Services& services) override;
};
