#pragma once
// The import windows' module: the bill form's line import and bar-code list
// import open the import wizard (ImportEntry.h).
#include "core/Module.h"

class IoModule : public Module {
public:
    QString Name() const override { return QStringLiteral("io"); }
    void Install(Services& services) override;
};
