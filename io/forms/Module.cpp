#include "io/forms/Module.h"
#include "bills/order/BillWindows.h"
#include "io/forms/ImportEntry.h"

namespace {

// The bill form's windows this module builds: the import wizard over its
// line grid (goods lines, bar-code lists); every other window is the one
// installed before.
class ImportBillWindows : public BillWindows {
public:
    BillWindows* before = nullptr;

    void ShowGoodsFinder(forms::Form* caller, const clsMtlPtr& line, bool modal) override
    {
        Before().ShowGoodsFinder(caller, line, modal);
    }
    bool ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table) override
    {
        return Before().ShowDBStyle(owner, id, id2, table);
    }
    void GridImportMtl(forms::Form* parent, grid::GridModel* grid, long gridType, const QString& table, long objID) override
    {
        ::GridImportMtl(parent, grid, gridType, table, objID);
    }
    bool AnlyPDCKCJB(forms::Form* caller, grid::GridModel* grid, const QString& warehouse) override
    {
        return Before().AnlyPDCKCJB(caller, grid, warehouse);
    }
    void ShowCustomerPicker(forms::Form* caller, int kind) override { Before().ShowCustomerPicker(caller, kind); }
    void ShowTechnicianPicker(forms::Form* caller) override { Before().ShowTechnicianPicker(caller); }
    bool ShowTypeSetPick(forms::Form* caller, const QString& listKey, const QString& table, bool showTree,
                         QString& picked) override
    {
        return Before().ShowTypeSetPick(caller, listKey, table, showTree, picked);
    }
    void ShowFindOrder(forms::Form* caller, long orderType) override { Before().ShowFindOrder(caller, orderType); }
    void ShowImpData(forms::Form* caller, grid::GridModel* grid, long gridType, const QString& table, long objID,
                     const QString& keyColumn) override
    {
        ShowImpBarCodes(caller, grid, gridType, table, objID, keyColumn);
    }

private:
    BillWindows& Before()
    {
        static BillWindows plain;
        return before ? *before : plain;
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
