#pragma once
// The account sets' module: company information, backup and restore and the
// clean-up as windows of the registry (the set lock stays a stand-in until it
// is built), the copy of parameter tables from the set template, and the menu
// commands of backup, restore, clean-up, company information and the set
// upgrade. Opening a set, logging in and compacting stay with the main
// window, which owns the open set.
#include "core/Module.h"

class AccountsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("accounts"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
