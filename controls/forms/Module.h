#pragma once
// The controls' module: the dialogs' tool-bar pictures and captions for the
// column settings dialog of the grids.
#include "core/Module.h"

class ControlsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("controls"); }
    void Install(Services& services) override;
};
