#include "verticals/forms/AutoCalcInstall.h"
#include "browse/BrowseAutoCalc.h"
#include "controls/DateRange.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/ui/Dialogs.h"
#include "verticals/AutoCalc.h"
#include <QObject>

namespace {

class AutoCalcOfVerticals : public BrowseAutoCalc {
public:
    void ProcAutoCalc(db::Connection& c, const QString& table, bool forced) override { ::ProcAutoCalc(c, table, forced); }
    void ScrapExpiredAssets(db::Connection& c) override { RunScrapExpiredAssets(c); }
    void CalcLentAssetRents(db::Connection& c) override { RunCalcLentAssetRents(c); }
    void BuildAssetUnitRows(db::Connection& c, long assetID, long entry) override
    {
        if (assetID < 1) {
            ui::MsgBox(QStringLiteral("请选定资产！"), ui::vbExclamation);
            return;
        }
        db::Connection* sys = gDbSys();
        if (!sys)
            return;
        RunBuildAssetUnitRows(c, *sys, assetID, entry);
    }
};

} // namespace

void InstallAutoCalc()
{
    static AutoCalcOfVerticals service;
    static bool hooked = false;
    InstallBrowseAutoCalc(&service);
    if (hooked)
        return;
    hooked = true;
    QObject::connect(&CurrentSession(), &Session::SetOpened, [] {
        if (db::Connection* c = gDbAdo())
            LoadAccountingPeriod(*c);
    });
}
