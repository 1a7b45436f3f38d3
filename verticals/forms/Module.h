#pragma once
// The vertical modules' registration: the asset-sheet rules of the equipment
// module, which the record input form applies after an asset sheet is saved
// and while its lines are edited (InstallAssetRules); the equipment
// statistics its field rules ask (InstallEquipmentServices); the tables of those
// sheets in a set made before them, when the set is opened.
#include "core/Module.h"

class VerticalsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("verticals"); }
    void Install(Services& services) override;
};
