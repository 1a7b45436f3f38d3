#pragma once
// The rules of the equipment module's sheets entered in the record input
// form (repair, use, issue, stock-in, scrapping ... sheets, known by their
// grid type): the state of the equipment rows after a sheet is saved, and
// the line amounts of the sheet's sub-record rows. The equipment module
// installs them; until then none apply and the save writes one log line.
#include "core/Result.h"
#include "records/InputContext.h"
#include <memory>

class InputAssetRules {
public:
    virtual ~InputAssetRules() = default;
    // Whether the grid type is an asset sheet these rules know.
    virtual bool IsAssetSheet(long gridType) const = 0;
    // After the record and its sub-rows are written, inside the save's
    // transaction: the equipment rows, plans and statistics brought in line.
    virtual Result AfterSave(InputContext& ctx) = 0;
    // A cell of the sub-record grid changed: the line's split quantities and amounts.
    virtual void LineChanged(InputContext& ctx, int row, const QString& colKey) = 0;
};

// The installed rules (never null: a stand-in that knows no sheet and logs).
InputAssetRules& AssetRules();
// Installs the rules (null: the stand-in again).
void InstallAssetRules(std::unique_ptr<InputAssetRules> rules);
