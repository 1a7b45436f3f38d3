#include "verticals/forms/Module.h"
#include "verticals/forms/AutoCalcInstall.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "records/InputEquipment.h"
#include "verticals/AssetData.h"
#include "verticals/ContractProgress.h"
#include "verticals/AssetRules.h"
#include "verticals/EquipAnalyses.h"
#include "verticals/EquipServices.h"
#include "verticals/EquipPlans.h"
#include "verticals/forms/EquipPrintGrid.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelAnalyses.h"
#include "verticals/HotelTables.h"
#include "verticals/forms/HotelJFPage.h"
#include "verticals/PayrollData.h"
#include "verticals/Rollups.h"
#include "verticals/forms/dlgWzdGZ.h"
#include "verticals/forms/EquipStats.h"
#include "verticals/forms/HotelOrderLines.h"
#include "verticals/forms/HotelOrder.h"
#include "verticals/forms/frmHotelRooms.h"
#include "platform/ui/Shell.h"
#include <cmath>
#include <limits>

namespace {

// The input form's field rules ask the equipment's statistics of the
// equipment services installed here.
class InputEquipmentOfServices : public InputEquipment {
public:
    Result CalcEquipTJ(db::Connection& c, const QString& key, long equipID, int year, int month, long leaveOut,
                       std::optional<double>& value) override
    {
        value.reset();
        // An unknown key leaves v untouched: no value then.
        double v = std::numeric_limits<double>::quiet_NaN();
        const Result r = EquipmentServices().CalcEquipTJ(c, key, equipID, year, month, leaveOut, &v);
        if (r && !std::isnan(v))
            value = v;
        return r;
    }
};

// The windows of the verticals that the main window's commands open: the
// payroll period window (command 1308).
class VerticalWindows : public VerticalWindowService {
public:
    WzdGZWindow& WzdGZ() override { return wzdGZ; }
    // The plan states refreshed before the plan reports open.
    void UpdateJHStateAll(const QString& planTable) override
    {
        if (db::Connection* c = gDbAdo())
            (void)plans::UpdateJHStateAll(*c, planTable); // a failure is logged
    }

private:
    WzdGZOfPayroll wzdGZ;
};

} // namespace

void VerticalsModule::Install(Services& services)
{
    static VerticalWindows windows;
    services.Provide<VerticalWindowService>(&windows);
    // The bill form's hospitality mode; what it does not build itself goes
    // to the service installed before it.
    static HotelOrderMode hotelMode;
    static bool hotelInstalled = false;
    if (!hotelInstalled) {
        hotelInstalled = true;
        hotelMode.before = InstallHotelMode(&hotelMode);
    }
    // The next step of a stay (open -> add consumption -> check out).
    InstallHotelNextOpener([](long next, long orderType, std::shared_ptr<clsHotel> rec) -> Result {
        if (!rec || next == 0)
            return Result::Ok();
        return OpenHotelOrderOfType(next, orderType, rec);
    });
    // Contract progress and profit: a concluded payment approval refreshes its contract.
    InstallContractProgress();
    InstallAssetRules(std::make_unique<AssetSheetRules>());
    // The roll-ups after saves and deletes of detail records.
    InstallRollups();
    // The print of selected asset documents from the input form's detail grid.
    InstallEquipPrint();
    InstallEquipmentServices(std::make_unique<InputEquipmentOfServices>());
    // The equipment day counts of the report window.
    InstallEquipStats();
    // The time-billing settings' page of the options dialog.
    AddHotelJFPage();
    // The report window's hospitality analyses.
    InstallHotelAnalyses();
    SetHotelAnlySettingsSource([](db::Connection&) { return gstrHotelJF(); });
    // The consumption-line commands and prints of the bill form's hospitality mode.
    InstallHotelLineCommands();
    // The report window's equipment analyses: costs and the asset registers.
    InstallEquipAnalyses();
    // The daily and on-command calculations of the browse form.
    InstallAutoCalc();
    // A set made before the asset sheets gets their tables when it is opened.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        QObject::connect(&CurrentSession(), &Session::SetOpened, [] {
            if (db::Connection* c = gDbAdo())
                if (const Result r = UpgradeAssetTables(*c, AssetSchemaFile()); !r)
                    WriteErrorLog("mdlVerticals", QStringLiteral("UpgradeAssetTables"), {}, r.reason);
        });
        // And a set made before the hospitality tables gets those; the rate
        // kinds of the "ratetype" list are read from the set.
        QObject::connect(&CurrentSession(), &Session::SetOpened, [] {
            if (db::Connection* c = gDbAdo()) {
                if (const Result r = UpgradeHotelTables(*c, HotelSchemaFile()); !r)
                    WriteErrorLog("mdlVerticals", QStringLiteral("UpgradeHotelTables"), {}, r.reason);
                if (const Result r = LoadHotelRateTypes(*c); !r)
                    WriteErrorLog("mdlVerticals", QStringLiteral("LoadHotelRateTypes"), {}, r.reason);
            }
        });
        // The time-billing settings of the set opened.
        QObject::connect(&CurrentSession(), &Session::SetOpened, [] {
            if (db::Connection* c = gDbAdo())
                if (const Result r = LoadHotelJF(*c); !r)
                    WriteErrorLog("mdlVerticals", QStringLiteral("LoadHotelJF"), {}, r.reason);
        });
        // Likewise the payroll tables for a set made before payroll.
        QObject::connect(&CurrentSession(), &Session::SetOpened, [] {
            if (db::Connection* c = gDbAdo())
                if (const Result r = UpgradePayrollTables(*c, PayrollSchemaFile()); !r)
                    WriteErrorLog("mdlVerticals", QStringLiteral("UpgradePayrollTables"), {}, r.reason);
        });
    }
}

void VerticalsModule::Commands(CommandTable& table)
{
    table.Add(
        cmdHotelRooms,
        [](const CommandCall& call) {
            frmHotelRooms* f = frmHotelRooms::instance();
            if (f->IsLoaded()) {
                f->LoadMainRs();
                f->Show(forms::vbModeless, call.owner);
                return;
            }
            f->Show(forms::vbModeless, call.owner ? call.owner : ui::MainShell().OwnerWindow());
        },
        CommandTable::NeedsOpenSet);
    // A picture the program's icon theme copy holds already.
    table.SetIcon(cmdHotelRooms, QStringLiteral("go-home"));
}
