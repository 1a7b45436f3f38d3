#pragma once
// The rules of the equipment module's sheets entered in the record input
// form, by the sheet's grid type: after a sheet is saved (inside the save's
// transaction) the equipment rows, plans, monthly statistics, maintenance
// marks and scrapping records follow what the sheet says; while its lines
// are edited, each line's inward and outward quantities and amounts.
#include "records/InputAssets.h"
#include <QDate>
#include <QList>

class AssetSheetRules : public InputAssetRules {
public:
    bool IsAssetSheet(long gridType) const override;
    // A failed statement or a field the sheet's rules need missing from its
    // layout fails the whole (the caller rolls the save back); the operator's
    // Cancel on the scrapping question applies nothing and is no failure.
    Result AfterSave(InputContext& ctx) override;
    // Recomputes the derived cells of one line after its AmountEx, Price or
    // BJMoney changed (an empty key: a line just inserted). A line that
    // cannot be computed (AmountEx empty or not a number, no such row) is
    // left as it is, with a line in the error log.
    void LineChanged(InputContext& ctx, int row, const QString& colKey) override;
};

// The months a repair touches, from the month of its start to the month of
// its end (the start's month alone when the end is missing or earlier), as
// year * 100 + month.
QList<int> RepairMonths(const QDate& start, const QDate& end);
