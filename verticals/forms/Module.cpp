#include "verticals/forms/Module.h"
#include "verticals/AssetRules.h"

void VerticalsModule::Install(Services&)
{
    InstallAssetRules(std::make_unique<AssetSheetRules>());
}
