#pragma once
// The grids' module: the code pick list window (popBillCode) as the chooser of
// the Enter look-ups' near matches.
#include "core/Module.h"

class GridsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("grids"); }
    void Install(Services& services) override;
};
