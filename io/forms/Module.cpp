#include "io/forms/Module.h"
#include "bills/order/BillWindows.h"
#include "io/forms/ImportEntry.h"

namespace {

// The bill form's windows this module builds: the import wizard over its
// line grid (goods lines, bar-code lists); every other window is the one
// installed before.
class ImportBillWindows : public ForwardingBillWindows {
public:
    void GridImportMtl(forms::Form* parent, grid::GridModel* grid, long gridType, const QString& table, long objID) override
    {
        ::GridImportMtl(parent, grid, gridType, table, objID);
    }
    void ShowImpData(forms::Form* caller, grid::GridModel* grid, long gridType, const QString& table, long objID,
                     const QString& keyColumn) override
    {
        ShowImpBarCodes(caller, grid, gridType, table, objID, keyColumn);
    }
};

} // namespace

void IoModule::Install(Services&)
{
    static ImportBillWindows bills;
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
}
