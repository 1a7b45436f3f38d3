/*
 * Keeps one replaceable service behind a static pointer; the base class methods serve as the
 * fall-back and only show a notice.
 */
#include "browse/BrowseAutoCalc.h"
#include "core/NotBuilt.h"

namespace {

BrowseAutoCalc*& Installed()
{
    static BrowseAutoCalc* service = nullptr;
    return service;
}

} // namespace

void BrowseAutoCalc::ProcAutoCalc(db::Connection&, const QString&, bool forced)
{
    // The quiet run stays silent, so opening a list brings up no message.
    if (forced)
        ShowNotBuilt(QStringLiteral("自动计算"));
}

void BrowseAutoCalc::ScrapExpiredAssets(db::Connection&) { ShowNotBuilt(QStringLiteral("自动计算")); }

void BrowseAutoCalc::CalcLentAssetRents(db::Connection&) { ShowNotBuilt(QStringLiteral("自动计算")); }

void BrowseAutoCalc::BuildAssetUnitRows(db::Connection&, long, long) { ShowNotBuilt(QStringLiteral("自动计算")); }

BrowseAutoCalc& BrowseAutoCalcs()
{
    static BrowseAutoCalc fallback;
    return Installed() ? *Installed() : fallback;
}

// The pointer is not owned or deleted here, so the service must outlive its installation.
BrowseAutoCalc* InstallBrowseAutoCalc(BrowseAutoCalc* service)
{
    BrowseAutoCalc* before = Installed();
    Installed() = service;
    return before;
}
