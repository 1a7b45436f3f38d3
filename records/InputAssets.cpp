#include "records/InputAssets.h"
#include "core/ErrorLog.h"

namespace {

class NoAssetRules : public InputAssetRules {
public:
    bool IsAssetSheet(long) const override { return false; }
    Result AfterSave(InputContext& ctx) override
    {
        WriteErrorLog("InputAssets", QStringLiteral("AfterSave"), QStringLiteral("grid type %1").arg(ctx.GridType),
                      QStringLiteral("no asset rules installed"));
        return Result::Ok();
    }
    void LineChanged(InputContext&, int, const QString&) override {}
};

std::unique_ptr<InputAssetRules>& Installed()
{
    static std::unique_ptr<InputAssetRules> rules = std::make_unique<NoAssetRules>();
    return rules;
}

}  // namespace

InputAssetRules& AssetRules() { return *Installed(); }

void InstallAssetRules(std::unique_ptr<InputAssetRules> rules)
{
    // Replacing the rules destroys the old object, so a reference taken earlier from AssetRules()
    // must not be kept.
    Installed() = rules ? std::move(rules) : std::make_unique<NoAssetRules>();
}
