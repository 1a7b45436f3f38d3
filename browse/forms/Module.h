#pragma once
// The browse module: the master-data browse form dlgCustomer behind the
// window openers (the shared and the new browse forms of the command
// router and the menu commands), the pickers of customers, vendors,
// employees, projects and records (PickerService), the bill form's record
// picker (BillWindows::ShowCustomerPicker) and the user list of the
// permission editor. What it does not build stays with the services
// installed before it.
#include "core/Module.h"

class BrowseModule : public Module {
public:
    QString Name() const override { return QStringLiteral("browse"); }
    void Install(Services& services) override;
};
