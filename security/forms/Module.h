#pragma once
// The rights module: the system log, the permission editor and the password
// dialog as windows of the registry, and the menu commands of users and
// rights, the operator's own password and the forum (the system log of the
// forum's grid type).
#include "core/Module.h"

// The gate of the user administration, which the upgrade of a set asks too:
// true when both administration objects (users 1073, operators 1249) allow
// browsing; otherwise the operator has been told (the refusal box).
bool UserAdminAllowed();

class SecurityModule : public Module {
public:
    QString Name() const override { return QStringLiteral("security"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
