#pragma once
// The stock-take fill of an asset stock-take sheet (grid type 5036): the
// sub-record grid replaced by every piece of equipment the sheet's
// department uses (v_EquipMent, UseDepartMent equal to the DepartMent
// field's text, trimmed; bound), each line pointing to its equipment by
// ObjID, its counted quantity (AmountEx) 0 until it is scanned or typed.
// The lines are new: their own ID cells stay empty until the save gives
// them one.
#include "core/Result.h"
#include "records/InputContext.h"

namespace inputstocktake {

// The message when the layout has no department field.
QString NoDepartmentText();

// Fills ctx.SubGrid as above; rows holds the count of lines. Fails with
// NoDepartmentText() when the layout has no DepartMent field (nothing
// changed), or with the database's reason when the statement cannot run
// (logged as "[数据库应该升级]" with the statement; the grid keeps its rows).
// The line quantities are recomputed by the asset rules and the header
// totals follow.
Result FillDepartmentAssets(InputContext& ctx, int* rows = nullptr);

}  // namespace inputstocktake
