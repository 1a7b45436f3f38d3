#include "designers/forms/Module.h"
#include "designers/forms/DesignerIconTable.h"
#include "bills/order/BillWindows.h"
#include "browse/BrowseListLayout.h"
#include "designers/forms/dlgDBStyle.h"
#include "designers/forms/dlgStyle.h"
#include "designers/forms/dlgTypeSetEx.h"
#include "platform/ui/Shell.h"

namespace {

// The bill windows this module builds: the layout designer; every other
// window is the one installed before.
class DesignerBillWindows : public ForwardingBillWindows {
public:
    bool ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table) override
    {
        return ShowLayoutDesigner(owner, id, id2, table);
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

void DesignersModule::Install(Services& services)
{
    InstallTypeSetExWindow(services);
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
