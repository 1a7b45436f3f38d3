#include "verticals/forms/Module.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "verticals/AssetData.h"
#include "verticals/AssetRules.h"

void VerticalsModule::Install(Services&)
{
    InstallAssetRules(std::make_unique<AssetSheetRules>());
    // A set made before the asset sheets gets their tables when it is opened.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        QObject::connect(&CurrentSession(), &Session::SetOpened, [] {
            if (db::Connection* c = gDbAdo())
                if (const Result r = UpgradeAssetTables(*c, AssetSchemaFile()); !r)
                    WriteErrorLog("mdlVerticals", QStringLiteral("UpgradeAssetTables"), {}, r.reason);
        });
    }
}
