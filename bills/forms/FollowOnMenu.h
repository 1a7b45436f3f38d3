#pragma once
// The follow-on commands of the bill form: the bill-type items of the "Oper"
// drop-down of its main tool bar, and the generation of a follow-on bill
// from the bill shown (or of an issue bill from the goods-use report) with
// what the operator is told and the bill form that opens on the made bill.
//
// A generation is one bill operation: the bill is made and stored in one
// transaction (bills/record/FollowOn.h); while it runs nothing is shown;
// after a failure, rolled back, the operator is told the reason; after the
// commit the message of the pair is shown and the made bill opens.
#include "bills/record/clsOrder.h"
#include <QString>

namespace cmdbars { class Toolbar; }
namespace grid { class GridModel; }

// Adds the follow-on items of the bill type to the end of the drop-down of
// the button "Oper" (4701 empties it first); a type without items hides the
// button. A tool bar without "Oper" is left alone.
void LoadOperMenu(cmdbars::Toolbar& bar, long orderType);

// Shows "Oper", hides it again for a type outside 4701..4704; for 4702 enables
// the production items by the production state of the bill (a bill without
// production record counts as not finished).
void UpdateOperMenu(cmdbars::Toolbar& bar, long orderType, const clsOrder* cOrder);

// The target type of a build key of the drop-down (lower-cased compare):
// "buildcgrkd" 31, "buildcklld" 51, "buildxsckd" 41, "buildcgdd" 1,
// "buildscddtocgdd" 1, "buildxsddtoscdd" 6, "buildsczld" 10, "buildcgthd" 33,
// "buildxsthd" 42; 0 for any other key.
long RelOrderTargetOfKey(const QString& key);

// Makes the follow-on bill of targetType from the bill and the lines of the
// grid (the grid is not changed), in one transaction on the open set;
// dateText (the form's date) numbers it. Afterwards: the failure's reason,
// or the pair's message and the made bill opened (OpenOrderForm, as the pair
// opens it); a source with nothing left open is told so. True when a bill
// was made.
bool BuildRelOrder(const clsOrderPtr& cOrder, long targetType, const grid::GridModel& grid, const QString& dateText);

// Makes the issue bill of the goods-use report's grid (one line per row) in
// one transaction and opens it (definition 2451, modeless). True when made.
bool BuildOrderByMtlUse(const QString& unused, const grid::GridModel& grid);
