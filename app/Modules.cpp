/*
 * Hands one fixed set of module objects, lowest layer first, to InstallModules, provided that no
 * module is installed yet.
 */
#include "app/Modules.h"
#include "accounts/forms/Module.h"
#include "bills/forms/Module.h"
#include "browse/forms/Module.h"
#include "controls/forms/Module.h"
#include "core/LinkNotice.h"
#include "core/ui/PrinterSystem.h"
#include "designers/forms/Module.h"
#include "goods/forms/Module.h"
#include "grids/forms/Module.h"
#include "records/forms/Module.h"
#include "reports/forms/Module.h"
#include "security/forms/Module.h"
#include "shell/ShellModule.h"
#include "trees/forms/Module.h"
#include "verticals/forms/Module.h"

namespace {

// The core's hooks: the installed printers of the printer selection, and the
// notice of a lost database server (told once, in plain words).
class CoreModule : public Module {
public:
    QString Name() const override { return QStringLiteral("core"); }
    // The Services argument stays unused: both hooks are set through free functions.
    void Install(Services&) override
    {
        UseInstalledPrinters();
        InstallLinkNotice();
    }
};

} // namespace

QList<Module*> BuiltModules()
{
    // Static locals are built on the first call and live until the program exits, so the returned
    // pointers stay valid and repeated calls give the same objects; callers must not delete them.
    static CoreModule core;
    static GridsModule grids;
    static ControlsModule controls;
    static RecordsModule records;
    static ReportsModule reports;
    static TreesModule trees;
    static SecurityModule security;
    static GoodsModule goods;
    static BillsModule bills;
    static BrowseModule browse;
    static DesignersModule designers;
    static VerticalsModule verticals;
    static AccountsModule accounts;
    static ShellModule shell;
    // A module declared above but left out here is constructed yet never reaches InstallModules.
    return {&core, &grids, &controls, &records, &reports, &trees, &security, &goods, &bills, &browse, &designers, &verticals, &accounts, &shell};
}

void InstallBuiltModules()
{
    // A single installed module is enough to skip the whole list, so a partial set is not
    // completed.
    if (!InstalledModules().isEmpty())
        return;
    InstallModules(BuiltModules());
}
