#include "io/forms/Module.h"
#include "bills/order/BillWindows.h"
#include "controls/forms/ListImport.h"
#include "io/forms/ImportEntry.h"
#include "io/forms/ProcExport.h"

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
    // The import and export of the list windows beside this folder (the type-list editor).
    ListImportTools tools;
    tools.importProp = ::ProcImportProp;
    tools.importTree = ::ProcImportTree;
    tools.exportGrid = ::ProcExport;
    InstallListImportTools(std::move(tools));
}
