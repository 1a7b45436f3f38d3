#pragma once
// The whole-table calculations the browse form runs: the once-a-day
// calculation of a list when it opens and on command 自动计算 (1515), the
// scrapping of assets past their service life (1467), the rent of lent
// assets (1468) and the unit rows of the current asset (1829). The module
// of the verticals installs them; until then the commands tell the operator
// that they are not built and the opening of a list calculates nothing.
#include <QString>

namespace db { class Connection; }

class BrowseAutoCalc {
public:
    virtual ~BrowseAutoCalc() = default;
    // forced: the command; otherwise the quiet run when the list opens.
    virtual void ProcAutoCalc(db::Connection& c, const QString& table, bool forced);
    virtual void ScrapExpiredAssets(db::Connection& c);
    virtual void CalcLentAssetRents(db::Connection& c);
    // assetID: the ID of the list's current row (0 when it has none).
    virtual void BuildAssetUnitRows(db::Connection& c, long assetID, long entry);
};

// The installed service (a fall-back until one is installed).
BrowseAutoCalc& BrowseAutoCalcs();
// Installs a service (null: the fall-back again); returns the one before.
BrowseAutoCalc* InstallBrowseAutoCalc(BrowseAutoCalc* service);
