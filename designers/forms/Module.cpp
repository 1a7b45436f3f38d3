#include "designers/forms/Module.h"
#include "designers/forms/DesignerIconTable.h"
#include "bills/order/BillWindows.h"
#include "browse/BrowseListLayout.h"
#include "designers/forms/dlgDBStyle.h"
#include "designers/forms/dlgStyle.h"
#include "platform/ui/Shell.h"

namespace {

// The bill windows this module builds: the layout designer; every other
// window is the one installed before.
class DesignerBillWindows : public BillWindows {
public:
    BillWindows* before = nullptr;

    void ShowGoodsFinder(forms::Form* caller, const clsMtlPtr& line, bool modal) override
    {
        Before().ShowGoodsFinder(caller, line, modal);
    }
    bool ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table) override
    {
        return ShowLayoutDesigner(owner, id, id2, table);
    }
    void GridImportMtl(forms::Form* parent, grid::GridModel* grid, long gridType, const QString& table, long objID) override
    {
        Before().GridImportMtl(parent, grid, gridType, table, objID);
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
        Before().ShowImpData(caller, grid, gridType, table, objID, keyColumn);
    }

private:
    BillWindows& Before()
    {
        static BillWindows plain;
        return before ? *before : plain;
    }
};

// The designer in group mode: the group's layout chosen among the group
// type and its variants.
bool chooseGroupLayout(QWidget* owner, const GroupLayoutAsk& ask, long* chosen)
{
    *chosen = 0;
    dlgDBStyle form(owner ? owner : ui::MainShell().OwnerWindow());
    form.InitEx(ask.gridType, ask.softID, QStringLiteral("DBTblDftRpt"));
    form.SetGroupType(ask.gridTypeOrg, ask.current, ask.groupName);
    form.Show(forms::vbModal, owner ? owner : ui::MainShell().OwnerWindow());
    if (form.mRet != 1)
        return false;
    *chosen = form.GetSelObj();
    return true;
}

} // namespace

bool ShowLayoutDesigner(QWidget* owner, long id, long id2, const QString& reportTable)
{
    QWidget* over = owner ? owner : ui::MainShell().OwnerWindow();
    dlgDBStyle form(over);
    if (reportTable == QLatin1String("OrderDftRpt"))
        form.Init(id, id2, reportTable);
    else
        form.InitEx(id, id2, reportTable);
    form.Show(forms::vbModal, over);
    return form.mRet == 1;
}

void DesignersModule::Install(Services&)
{
    static DesignerBillWindows bills;
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
    InstallGroupLayoutChooser(chooseGroupLayout);
}

void DesignersModule::Commands(CommandTable& table)
{
    // Definitions are changed by a logged-in operator only.
    table.Add(cmdOrderStyle, [](const CommandCall& call) { ShowOrderStyleEditor(call.owner); },
              CommandTable::NeedsOpenSet);
    table.SetIcon(cmdOrderStyle, QString::fromLatin1(designericons::kTable[0].icon));
}
