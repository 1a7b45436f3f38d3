#pragma once
// The vertical modules' registration: the asset-sheet rules of the equipment
// module, which the record input form applies after an asset sheet is saved
// and while its lines are edited (InstallAssetRules); the equipment
// statistics its field rules ask (InstallEquipmentServices); the tables of those
// sheets in a set made before them, when the set is opened; the bill form's
// hospitality mode and the resource list that opens it.
#include "core/Module.h"

// The resource list of the hospitality module (客房管理, Tools menu).
inline constexpr int cmdHotelRooms = 44700;

class VerticalsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("verticals"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
